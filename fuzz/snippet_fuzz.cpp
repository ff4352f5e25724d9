// Feeds arbitrary text to the readers of snippet panes and template files,
// and checks what must hold: every listed snippet's key is one of its
// attributes, the block around a line and the key at it come from the
// pane's lines, and a template text gives a record or the TEI message.
#include <cstdint>
#include <string>
#include <vector>

#include "dict_snippets.h"
#include "dict_templates.h"
#include "fuzz_input.h"
#include "lz_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int line = in.Byte();
  const std::string name = in.Piece();
  const std::string clipboard = in.Piece();
  const std::string text = in.Rest();

  const gs::dict::SnippetListing listing = gs::dict::ListSnippets(text);
  for (const gs::dict::SnippetLine& snippet : listing.lines) {
    fuzz::Check(snippet.caption.find("#" + snippet.pn + "#") != std::string::npos);
    fuzz::Check(!snippet.xml.empty());
  }

  const std::vector<std::string> lines = gs::dict::ClipboardLines(text);
  const std::string around = gs::dict::SnippetAround(lines, line);
  fuzz::Check(around.size() <= text.size() + 2 * lines.size());
  const std::string key = gs::dict::SnippetKeyAt(lines, line);
  fuzz::Check(key.empty() || text.find(key) != std::string::npos);
  (void)gs::dict::NodeTemplateLine(lines, name);

  const std::string record = gs::dict::EntryTemplateText(text, name, "e1");
  fuzz::Check(record == gs::dict::KTeiNamespaceNeeded || !record.empty());
  (void)gs::dict::RecordType(text);
  (void)gs::dict::ImportNounVerbClipboard(text, clipboard, name);
  (void)gs::dict::ImportExampleClipboard(text, clipboard);
  return 0;
}
