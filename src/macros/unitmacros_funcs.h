// The command-name table: every named command of the program (a key
// assignment, a keyboard command of the editor window, a statement of a
// macro script) resolves to a fixed numeric id through it. The editor's key
// dispatcher and the macro interpreter switch on these ids, so they never
// change.
#pragma once

#include <array>
#include <string>

struct TFuncID {
  const char* Name;
  int ID;
};

// 141 names with ids from 0 to 155, in ascending id order. Four ids carry two
// names; nineteen ids below 156 carry none.
extern const std::array<TFuncID, 141> FuncIDTable;

// The id of the command named before the first "(" of S (trimmed, letter
// case ignored), -1 when none.
int FuncNameToID(const std::string& S);
