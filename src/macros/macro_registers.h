// The inspector's text registers as a macro run sees them. A register's
// lines are held as its pane gives them back (TSynEditLines::Text): every
// line followed by CR LF, nothing at all for a register without lines.
// The routines here give the lines after each kind of write, so that a run
// can work on the text while the pane takes it in later (macro host).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

// The lines after the register's text is replaced by Text (any line
// breaks; a final line break adds no empty line).
std::string RegisterLinesOf(const std::string& Text);
// Adds Text (a final line break dropped) below the last line, with an
// empty line between.
void AddToRegisterLines(std::string& Lines, const std::string& Text);
// The lines sorted without regard to case, only the first of equal lines
// kept, as the register's sort leaves them.
std::string SortedRegisterLines(const std::string& Lines);
int64_t RegisterLineCount(std::string_view Lines);

}  // namespace gs
