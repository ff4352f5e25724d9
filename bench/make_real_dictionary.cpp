// make_real_dictionary MEGABYTES OUT DICTIONARY...: writes a TEI dictionary
// of at least MEGABYTES (10^6 bytes) made of the entries of real
// dictionaries: the first one's header, then the entries of all of them in
// turn, again and again, each repetition's xml:id values made unique, then
// the first one's ending. Entries keep their own lines and indentation, so
// the result is shaped as a user's dictionary is.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tei_entries.h"

namespace {

using bench::entriesOf;
using bench::readFile;

std::string withUniqueIds(const std::string& entry, int round) {
  if (round == 0) return entry;
  std::string out;
  size_t at = 0, found;
  while ((found = entry.find("xml:id=\"", at)) != std::string::npos) {
    const size_t close = entry.find('"', found + 8);
    out.append(entry, at, close - at);
    out += "_r" + std::to_string(round);
    at = close;
  }
  out.append(entry, at, std::string::npos);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: make_real_dictionary MEGABYTES OUT DICTIONARY...\n");
    return 2;
  }
  const size_t target = static_cast<size_t>(std::stod(argv[1]) * 1e6);
  const std::string first = readFile(argv[3]);
  const size_t bodyOpen = first.find("<body");
  const size_t bodyClose = first.rfind("</body>");
  if (bodyOpen == std::string::npos || bodyClose == std::string::npos) {
    fprintf(stderr, "%s has no <body>\n", argv[3]);
    return 1;
  }
  std::vector<std::string> entries;
  for (int i = 3; i < argc; ++i) {
    const std::vector<std::string> own = entriesOf(readFile(argv[i]));
    entries.insert(entries.end(), own.begin(), own.end());
  }
  if (entries.empty()) return 1;
  std::ofstream out(argv[2], std::ios::binary);
  const size_t headEnd = first.find('\n', bodyOpen) + 1;
  out << first.substr(0, headEnd);
  size_t written = headEnd;
  for (int round = 0; written < target; ++round) {
    for (const std::string& entry : entries) {
      const std::string text = withUniqueIds(entry, round);
      out << text;
      written += text.size();
      if (written >= target) break;
    }
  }
  const size_t closeLine = first.rfind('\n', bodyClose) + 1;
  out << first.substr(closeLine);
  return out.good() ? 0 : 1;
}
