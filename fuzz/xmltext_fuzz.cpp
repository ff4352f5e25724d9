// Feeds arbitrary text and positions to the routines that read and change
// XML markup as raw text (the editors call them on every caret move, on
// text that is often not well-formed), and checks what must hold for every
// input.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "lz_xmltext.h"

namespace {

bool IsAscii(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Positions from a little before the text to a little past its end.
int Position(fuzz::Input& in, const std::string& s) { return in.Byte() * static_cast<int>(s.size() + 4) / 255 - 2; }

void Caret(fuzz::Input& in, const std::string& s) {
  const int j = Position(in, s);
  int16_t type = 0;
  const std::string tag = TagFromPos(s, j, type);
  fuzz::Check(tag.empty() || (tag.front() == '<' && tag.back() == '>'));
  (void)TagType(tag);
  (void)ElementName(tag);
  (void)IsTag(tag, type);
  (void)GetTagFromInitialPos(s, j);
  (void)GetActEleStartPos(s, j);
  (void)GetActEleEndPos(s, j);
  (void)IsInTag(s, j);
  // Caret positions count UTF-16 units; in ASCII text they are bytes.
  const int open = IsInTag_(s, j);
  if (IsAscii(s)) fuzz::Check(open == -1 || (open >= 1 && open <= static_cast<int>(s.size()) && s[open - 1] == '<'));
  std::string t, e, n, v;
  (void)IsInAttributeValue_(s, j, t, e, n, v);
  (void)GetXPath_(s, j, in.Byte() % 4, in.Byte() % 2 == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const std::string names = in.Piece();
  const std::string s = in.Rest();
  fuzz::Input positions(data, size);
  for (int i = 0; i < 4; ++i) Caret(positions, s);

  (void)GetEleEndPos(s, names, Position(positions, s));
  (void)GetLastXPathElement(s);
  std::string start, end;
  (void)GetEleContents(s, start, end);

  const std::string safe = MakeReplaceSafe(s);
  // The markers are plain text: a text with "#" of its own may not come back.
  if (s.find('#') == std::string::npos) fuzz::Check(RestoreContents(safe) == s);

  fuzz::Check(DelAllTags(s).find('<') == std::string::npos);
  const std::string escaped = MakeXmlSafe(s);
  fuzz::Check(escaped.find('<') == std::string::npos && escaped.find('>') == std::string::npos);
  (void)DelTags(s, names);
  (void)DelElements(s, names);
  (void)S_DelAttrs(names, s);
  return 0;
}
