// Key strings: the text that names a key with its modifiers ("CTRL+Q", "F3",
// "ALT+SHIFT+X"), by which the shortcut table and the command dispatchers
// look up commands. Keys are Windows virtual-key codes, so stored tables
// keep working: Qt key events are mapped to them first.
#pragma once

#include <QFlags>
#include <cstdint>
#include <string>

class QKeyEvent;

// The held modifiers of a key event. ssOther stands for any further flag
// (Meta, a mouse button): a key string made with it carries no prefix.
enum TShiftFlag : unsigned { ssShift = 0x1, ssAlt = 0x2, ssCtrl = 0x4, ssOther = 0x8 };
Q_DECLARE_FLAGS(TShiftState, TShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// Virtual-key codes that the shared handlers test by name.
namespace vk {
constexpr uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32,
                   Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                   Insert = 45, Delete = 46, Numpad0 = 96, F1 = 112, F3 = 114, F5 = 116, F9 = 120, F12 = 123;
}

// The Windows virtual-key code of a Qt key (Qt::Key plus Qt::KeypadModifier
// for the number pad); 0 for a key without one. Letters give 'A'..'Z',
// digits '0'..'9' (also when typed with Shift on a US layout), F1..F12 give
// 112..123, the number-pad digits 96..105, punctuation the US OEM codes.
uint16_t VirtualKeyFromQt(int qtKey, bool keypad);
uint16_t VirtualKeyFromEvent(const QKeyEvent* event);
TShiftState ShiftStateFromQt(int qtModifiers);
TShiftState ShiftStateFromEvent(const QKeyEvent* event);

// "F1".."F12" for codes 112..123, otherwise the character of the code,
// after "ALT+", "ALT+SHIFT+", "CTRL+", "CTRL+SHIFT+" or "ALT+CTRL+" when
// exactly those modifiers are held; any other state gives no prefix.
std::string CreateKeyString(uint16_t Key, TShiftState Shift);
std::string CreateKeyString(const QKeyEvent* event);
// A browser key message "tag:key:ctrl:alt:rest": the key name as it
// stands after "ALT+CTRL+", "ALT+" or "CTRL+" ("true" sets a flag); Rest
// gets the text after the fourth ":".
std::string CreateKeyString_(const std::string& Message, std::string& Rest);
