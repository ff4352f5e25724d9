#include "macro_registers.h"

#include <algorithm>
#include <string_view>

#include "lz_doctext.h"
#include "lz_sls.h"
#include "macro_io.h"

namespace gs {
namespace {

std::string_view withoutFinalBreak(std::string_view text) {
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
    text.remove_suffix(2);
  else if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string RegisterLinesOf(const std::string& Text) {
  if (withoutFinalBreak(Text).empty()) return {};
  // Every line, the last included, ends with CR LF.
  std::string lines = WithCrLfLineEnds(Text);
  if (lines.size() < 2 || lines.compare(lines.size() - 2, 2, "\r\n") != 0) lines += "\r\n";
  return lines;
}

void AddToRegisterLines(std::string& Lines, const std::string& Text) {
  // A register that grows by many additions (a run adding to it file
  // after file) would be copied into new memory at every doubling, and
  // every page of the new memory faulted in: it is given room for much
  // more at once. Room not written to takes no memory from the system.
  constexpr size_t KRoomStep = size_t{64} << 20;
  const size_t needed = Lines.size() + Text.size() + Text.size() / 16 + 6;
  if (needed > Lines.capacity()) Lines.reserve(std::max(2 * needed, needed + KRoomStep));
  Lines += "\r\n";
  if (withoutFinalBreak(Text).empty()) {
    Lines += "\r\n";
    return;
  }
  AppendWithCrLfBreaks(Lines, Text);
  if (Lines.compare(Lines.size() - 2, 2, "\r\n") != 0) Lines += "\r\n";
}

std::string SortedRegisterLines(const std::string& Lines) {
  const std::string joined = SortedLinesJoined(TextLines(Lines), false);
  return joined.empty() ? std::string() : joined + "\r\n";
}

int64_t RegisterLineCount(std::string_view Lines) {
  return static_cast<int64_t>(std::count(Lines.begin(), Lines.end(), '\n'));
}

}  // namespace gs
