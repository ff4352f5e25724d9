#include "lz_xslt.h"

#include <string_view>

#include "lz_types.h"
#include "lz_xmltext.h"

namespace {

constexpr int KIndentWidth = 3;

std::string_view TrimControls(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Start tags in the line open an element, end tags close one; a comment is
// skipped whole so that markup inside it is not counted.
void CountNesting(const std::string& line, int& depth) {
  for (size_t p = line.find('<'); p != std::string::npos; p = line.find('<', p)) {
    const std::string tag = GetTagFromInitialPos(line, static_cast<int>(p) + 1);
    const int16_t kind = TagType(tag);
    if (kind == KStartTag) ++depth;
    else if (kind == KEndTag && depth > 0) --depth;
    p += tag.empty() ? 1 : tag.size();
  }
}

}  // namespace

std::string IndentXML(const std::string& S) {
  std::string out;
  out.reserve(S.size() + S.size() / 4);
  int depth = 0;
  size_t start = 0;
  while (start < S.size()) {
    size_t end = S.find_first_of("\r\n", start);
    if (end == std::string::npos) end = S.size();
    const std::string line(TrimControls(std::string_view(S).substr(start, end - start)));
    if (!line.empty()) {
      const int level = line.compare(0, 2, "</") == 0 ? depth - 1 : depth;
      out.append(static_cast<size_t>(std::max(level, 0) * KIndentWidth), ' ');
      out += line;
      CountNesting(line, depth);
    }
    out += L1;
    start = end + ((end + 1 < S.size() && S[end] == '\r' && S[end + 1] == '\n') ? 2 : 1);
  }
  return out;
}
