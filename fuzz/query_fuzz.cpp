// Feeds arbitrary text to the query window's query language (atoms between
// "+", line blocks, case-folded search, XPath) over arbitrary document
// text, and checks what must hold: atoms are never blank, every block hit
// and line hit lies inside the text, and a rejected query is named, never
// a crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "lz_doctext.h"
#include "lz_strings.h"
#include "lz_types.h"
#include "query_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int flags = in.Byte();
  const std::string query = in.Piece();
  const std::string text = in.Rest();

  const std::vector<std::string> atoms = gs::QueryAtoms(query);
  for (const std::string& atom : atoms) fuzz::Check(!gs::TrimBlanks(atom).empty());
  const std::vector<std::string_view> lines = gs::TextLines(text);
  gs::BlockQueryOptions options;
  options.caseInsensitive = flags & 1;
  options.inTokensOnly = flags & 2;
  options.hideTags = flags & 4;
  try {
    for (const gs::BlockHit& hit : gs::FindLineBlocks(lines, atoms, options)) fuzz::Check(hit.lastLine < lines.size());
  } catch (const gs::Error&) {
    fuzz::Check(options.inTokensOnly);
  }
  for (const size_t line : gs::LinesHoldingQuery(text, query)) {
    fuzz::Check(line < lines.size());
    (void)gs::HitRowText(lines[line], flags & 8);
  }
  const std::string problem = gs::XPathProblem(query);
  try {
    (void)gs::XPathHitTexts(text, query);
  } catch (const gs::Error&) {
    fuzz::Check(!problem.empty());
  }
  return 0;
}
