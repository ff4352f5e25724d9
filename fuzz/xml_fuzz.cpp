// Feeds arbitrary bytes to parsing, serialising and the well-formedness
// tests, and checks what must hold for every input: the tests agree (the
// streaming check reports the tree parse's error), the xml of a parsed
// document parses again to the same text, and the nodes of a parsed
// document can be written, read and removed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lz_xml.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

void ExerciseNodes(const gs::XmlDocument& doc) {
  const gs::XmlNodeList nodes = doc.selectNodes("//node() | //@*");
  for (int i = 0; i < nodes.length() && i < 64; ++i) {
    const gs::XmlNode n = nodes.item(i);
    (void)n.xml();
    (void)n.text();
    (void)n.nodeValue();
    (void)X_IsWellFormed(n);
  }
  // Removing every selected node, ancestors before descendants, then
  // writing what is left and what was removed.
  for (const gs::XmlNode& n : nodes) {
    const gs::XmlNode parent = n.parentNode();
    if (!parent.isNull() && n.nodeType() != gs::XmlNodeType::Attribute) parent.removeChild(n);
  }
  (void)doc.xml();
  if (nodes.length() > 0) (void)nodes.item(nodes.length() - 1).xml();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string msg;
  int32_t line = 0, linePos = 0;
  const bool wellFormed = X_IsWellFormed(text, msg, line, linePos);
  const gs::XmlDocument doc = X_CreateDoc_TX(text, true);
  Check(X_IsLoaded(doc) == wellFormed);
  const gs::XmlParseError streamed = gs::CheckWellFormedText(text);
  Check((streamed.errorCode == 0) == wellFormed);
  if (!wellFormed) Check(streamed.reason == msg && streamed.line == line && streamed.linepos == linePos);
  if (!wellFormed) {
    const gs::XmlParseError pe = doc.parseError();
    Check(pe.errorCode != 0 && !pe.reason.empty() && pe.line >= 0 && pe.linepos >= 0);
    Check(doc.xml().empty());
    return 0;
  }

  const std::string once = doc.xml();
  const gs::XmlDocument again = X_CreateDoc_TX(once);
  Check(X_IsLoaded(again));
  Check(again.xml() == once);
  (void)doc.text();

  const gs::XmlDocument kept = X_CreateDoc();
  kept.setPreserveWhiteSpace(true);
  Check(kept.loadXML(text));
  (void)kept.xml();

  (void)X_DelComments(text);
  ExerciseNodes(doc);
  return 0;
}
