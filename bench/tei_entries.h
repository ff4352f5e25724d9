// Reading real TEI dictionaries for the benchmarks that build their data
// from them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

inline std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The entries of a dictionary's body, each from the start of its first
// line (with its indentation) through "</entry>" and a line break.
inline std::vector<std::string> entriesOf(const std::string& text) {
  std::vector<std::string> entries;
  size_t at = 0;
  while ((at = text.find("<entry", at)) != std::string::npos) {
    const char next = text[at + 6];
    if (next != ' ' && next != '>' && next != '\n') {
      at += 6;
      continue;
    }
    const size_t end = text.find("</entry>", at);
    if (end == std::string::npos) break;
    size_t lineStart = text.rfind('\n', at);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    entries.push_back(text.substr(lineStart, end + 8 - lineStart) + "\n");
    at = end + 8;
  }
  return entries;
}

}  // namespace bench
