/*
 * Turns Qt key events into Windows-style virtual-key codes and shift states, and into key strings
 * such as "CTRL+SHIFT+A". VirtualKeyFromQt checks letter, digit and function-key ranges first,
 * then the keypad, named and character tables. Under xcb, a key no table knows falls back to its
 * physical key position. CreateKeyString_ builds the same kind of string from a colon-separated
 * message.
 */
#include "lz_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>
#include <utility>

namespace {

// US-layout punctuation and shifted digits: the key's unshifted character
// decides the virtual-key code, as it does on Windows.
constexpr std::pair<int, uint16_t> kCharacterKeys[] = {
    {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},       {Qt::Key_Equal, 187},       {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},        {Qt::Key_Minus, 189},       {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},     {Qt::Key_Greater, 190},     {Qt::Key_Slash, 191},       {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192},  {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},         {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},    {Qt::Key_Exclam, '1'},      {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},      {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},    {Qt::Key_ParenLeft, '9'},   {Qt::Key_ParenRight, '0'},
};

// Backtab maps to Tab as well; the shift state is reported separately.
constexpr std::pair<int, uint16_t> kNamedKeys[] = {
    {Qt::Key_Backspace, vk::Back}, {Qt::Key_Tab, vk::Tab},        {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Return, vk::Return},  {Qt::Key_Enter, vk::Return},   {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control}, {Qt::Key_Alt, vk::Menu},      {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},        {Qt::Key_Escape, vk::Escape},  {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},   {Qt::Key_PageDown, vk::Next},  {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},      {Qt::Key_Left, vk::Left},      {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},    {Qt::Key_Down, vk::Down},      {Qt::Key_Print, 44},
    {Qt::Key_Insert, vk::Insert},  {Qt::Key_Delete, vk::Delete},  {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},        {Qt::Key_ScrollLock, 145},
};

// Number-pad operators (with Qt::KeypadModifier).
constexpr std::pair<int, uint16_t> kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Comma, 110},    {Qt::Key_Slash, 111},
};

// Linear search with the first match winning. It returns 0 for a key not in the table, which
// callers treat as no code.
template <size_t N>
uint16_t lookup(const std::pair<int, uint16_t> (&table)[N], int key) {
  for (const auto& [qtKey, code] : table)
    if (qtKey == key) return code;
  return 0;
}

// X11 key codes of the letter and digit keys on the physical keyboard. A
// non-Latin layout (Persian, Arabic) reports its own letters as Qt keys;
// the physical key then gives the letter a Windows key code would carry.
uint16_t virtualKeyFromX11KeyCode(quint32 code) {
  static constexpr const char* rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // The X11 code of each row's first key: 10 gives '1', 24 gives 'Q', 38 gives 'A' and 52 gives
  // 'Z'.
  static constexpr quint32 firstCode[] = {10, 24, 38, 52};
  for (int r = 0; r < 4; ++r) {
    const std::string_view row = rows[r];
    if (code >= firstCode[r] && code < firstCode[r] + row.size()) return static_cast<uint16_t>(row[code - firstCode[r]]);
  }
  return 0;
}

}  // namespace

uint16_t VirtualKeyFromQt(int qtKey, bool keypad) {
  // The Qt codes of A..Z and 0..9 equal their ASCII characters, which are also the virtual-key
  // codes.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint16_t>(qtKey);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return static_cast<uint16_t>(keypad ? vk::Numpad0 + (qtKey - Qt::Key_0) : qtKey);
  // F1..F24 run contiguously in both code sets, so F5 is vk::F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<uint16_t>(vk::F1 + (qtKey - Qt::Key_F1));
  // The keypad table comes first, so the pad's plus gives 107 instead of 187.
  if (keypad)
    if (const uint16_t code = lookup(kKeypadKeys, qtKey)) return code;
  if (const uint16_t code = lookup(kNamedKeys, qtKey)) return code;
  return lookup(kCharacterKeys, qtKey);
}

uint16_t VirtualKeyFromEvent(const QKeyEvent* event) {
  if (!event) return 0;
  const uint16_t code = VirtualKeyFromQt(event->key(), event->modifiers() & Qt::KeypadModifier);
  if (code != 0) return code;
  // Only under xcb is the native scan code an X11 key code that the row table fits.
  if (QGuiApplication::platformName() == "xcb") return virtualKeyFromX11KeyCode(event->nativeScanCode());
  return 0;
}

TShiftState ShiftStateFromQt(int qtModifiers) {
  TShiftState state;
  if (qtModifiers & Qt::ShiftModifier) state |= ssShift;
  if (qtModifiers & Qt::AltModifier) state |= ssAlt;
  if (qtModifiers & Qt::ControlModifier) state |= ssCtrl;
  if (qtModifiers & Qt::MetaModifier) state |= ssOther;
  return state;
}

TShiftState ShiftStateFromEvent(const QKeyEvent* event) {
  return event ? ShiftStateFromQt(event->modifiers()) : TShiftState();
}

std::string CreateKeyString(uint16_t Key, TShiftState Shift) {
  std::string prefix;
  // Only these five exact combinations get a prefix. Shift alone, Meta, or Ctrl+Alt+Shift give
  // none.
  if (Shift == TShiftState(ssAlt)) prefix = "ALT+";
  else if (Shift == (ssAlt | ssShift)) prefix = "ALT+SHIFT+";
  else if (Shift == TShiftState(ssCtrl)) prefix = "CTRL+";
  else if (Shift == (ssCtrl | ssShift)) prefix = "CTRL+SHIFT+";
  else if (Shift == (ssAlt | ssCtrl)) prefix = "ALT+CTRL+";
  // Only F1..F12 get an "F" name; higher function keys take the character path below.
  if (Key >= vk::F1 && Key <= vk::F12) return prefix + "F" + std::to_string(Key - vk::F1 + 1);
  // The character of the code, in UTF-8: OEM codes above 127 give Latin-1
  // letters (186 is U+00BA), as the stored tables have them.
  return prefix + QString(QChar(Key)).toStdString();
}

std::string CreateKeyString(const QKeyEvent* event) {
  return CreateKeyString(VirtualKeyFromEvent(event), ShiftStateFromEvent(event));
}

std::string CreateKeyString_(const std::string& Message, std::string& Rest) {
  std::array<std::string, 4> fields;
  size_t start = 0;
  // Splits off up to four colon-separated fields. For example, "k:A:true:false:x" gives the fields
  // "k", "A", "true", "false" and leaves Rest as "x". fields[0] is never read.
  for (std::string& field : fields) {
    const size_t colon = Message.find(':', start);
    field = Message.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // Once no colon is left, start jumps to the end, so any further fields and Rest are empty.
    start = colon == std::string::npos ? Message.size() : colon + 1;
  }
  Rest = Message.substr(start);
  // Only the exact text "true" counts; "True" or "1" do not.
  const bool ctrl = fields[2] == "true";
  const bool alt = fields[3] == "true";
  const std::string prefix = ctrl && alt ? "ALT+CTRL+" : alt ? "ALT+" : ctrl ? "CTRL+" : "";
  return prefix + fields[1];
}
