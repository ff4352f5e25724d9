/*
 * Checks how key presses become the program's key strings. Modifiers become ALT+, CTRL+ and SHIFT+
 * prefixes in that order, and keys are named by the character of their Windows virtual-key code.
 * Number-pad and function keys map to their own codes. Browser key messages of the form
 * keyMessage:key:ctrl:alt:rest give the same strings and hand back what follows.
 */
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "lz_keys.h"

TEST(KeyStrings, ModifierPrefixesAndKeyNames) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers mods;
    std::string expected;
  } cases[] = {
      {Qt::Key_Q, Qt::ControlModifier, "CTRL+Q"},
      {Qt::Key_F3, Qt::NoModifier, "F3"},
      {Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, "CTRL+SHIFT+F5"},
      {Qt::Key_A, Qt::ShiftModifier, "A"},
      {Qt::Key_F12, Qt::AltModifier | Qt::ControlModifier, "ALT+CTRL+F12"},
      {Qt::Key_F12, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier, "F12"},
      {Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, "ALT+SHIFT+X"},
      {Qt::Key_7, Qt::AltModifier, "ALT+7"},
      {Qt::Key_S, Qt::ControlModifier | Qt::MetaModifier, "S"},
      {Qt::Key_Ampersand, Qt::ShiftModifier, "7"},
      // Named by the character of their Windows code.
      {Qt::Key_Return, Qt::NoModifier, "\r"},
      {Qt::Key_Delete, Qt::NoModifier, "."},
      {Qt::Key_PageUp, Qt::AltModifier, "ALT+!"},
      {Qt::Key_Left, Qt::NoModifier, "%"},
      {Qt::Key_Up, Qt::NoModifier, "&"},
      {Qt::Key_Right, Qt::NoModifier, "'"},
      {Qt::Key_Down, Qt::NoModifier, "("},
      {Qt::Key_Space, Qt::ControlModifier, "CTRL+ "},
      {Qt::Key_Semicolon, Qt::NoModifier, "\xC2\xBA"},
  };
  // Shift alone adds no prefix, and all three modifiers together, or Ctrl with Meta, drop every
  // prefix. Shift+& is named 7, the key it is typed with. Delete is code 46, the character '.',
  // and Page Up is 33, '!'.
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.mods);
    EXPECT_EQ(CreateKeyString(&event), c.expected) << c.expected;
  }
}

TEST(KeyStrings, NumberPadAndFunctionKeyCodes) {
  // Number-pad digits map to 96 to 105, so 0 is 96 and 9 is 105.
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_0, true), 96);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_9, true), 105);
  // Number-pad 1 is code 97, the character 'a'.
  EXPECT_EQ(CreateKeyString(VirtualKeyFromQt(Qt::Key_1, true), TShiftState()), "a");
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Asterisk, true), 106);
  // Off the number pad, the asterisk maps to the code of '8'.
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Asterisk, false), '8');
  // F1 to F12 map to 112 to 123.
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_F1, false), 112);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_F12, false), 123);
  EXPECT_EQ(CreateKeyString(124, TShiftState()), "|") << "F13 is named by its character";
  EXPECT_EQ(VirtualKeyFromQt(0x0634, false), 0) << "a letter of another script has no code";
}

TEST(KeyStrings, BrowserKeyMessages) {
  struct Case {
    std::string message, expected, rest;
  } cases[] = {
      {"keyMessage:F5:true:false:x", "CTRL+F5", "x"},
      {"keyMessage:Q:true:true:a:b", "ALT+CTRL+Q", "a:b"},
      {"keyMessage:s:false:true:", "ALT+s", ""},
      {"keyMessage:F1:TRUE:yes:r", "F1", "r"},
      {"keyMessage:K", "K", ""},
  };
  // The ctrl and alt parts count only when they are exactly "true" in lower case. Everything after
  // the fourth colon, further colons included, goes to rest. A message with only a key gives the
  // bare key.
  for (const Case& c : cases) {
    // Starting from "stale" shows that rest is overwritten even when nothing follows.
    std::string rest = "stale";
    EXPECT_EQ(CreateKeyString_(c.message, rest), c.expected) << c.message;
    EXPECT_EQ(rest, c.rest) << c.message;
  }
}
