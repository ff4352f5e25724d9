#include "lz_synedit_xml.h"

#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"

namespace {

const std::string kXsltNamespace = "http://www.w3.org/1999/XSL/Transform";

bool isWhitespaceOnly(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Removes the whitespace-only text nodes the layer's own parse would drop,
// keeping those under xml:space="preserve" and inside xsl:text.
void dropIgnorableWhitespace(const gs::XmlNode& element, bool preserve) {
  const std::string space = element.getAttribute("xml:space");
  if (space == "preserve") preserve = true;
  if (space == "default") preserve = false;
  const bool keep = preserve || (element.namespaceURI() == kXsltNamespace && element.baseName() == "text");
  gs::XmlNode child = element.firstChild();
  while (child) {
    const gs::XmlNode next = child.nextSibling();
    if (child.nodeType() == gs::XmlNodeType::Element)
      dropIgnorableWhitespace(child, preserve);
    else if (!keep && child.nodeType() == gs::XmlNodeType::Text && isWhitespaceOnly(child.nodeValue()))
      element.removeChild(child);
    child = next;
  }
}

gs::XmlDocument keepingSignificantWhitespace(const gs::XmlDocument& doc, bool loaded) {
  if (loaded && doc.documentElement()) dropIgnorableWhitespace(doc.documentElement(), false);
  return doc;
}

}  // namespace

gs::XmlDocument ParseKeepingSignificantWhitespace(const std::string& Xml) {
  const gs::XmlDocument doc = gs::XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  return keepingSignificantWhitespace(doc, doc.loadXML(Xml));
}

gs::XmlDocument LoadKeepingSignificantWhitespace(const std::string& FilePath) {
  const gs::XmlDocument doc = gs::XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  return keepingSignificantWhitespace(doc, doc.load(FilePath));
}

std::string NotWellFormedMessage(const std::string& Prefix, const gs::XmlParseError& Error) {
  return Prefix + "\r\n" + Error.reason + ": " + std::to_string(Error.line) + " " + std::to_string(Error.linepos);
}

bool LoadPlainText(TSynEdit* Pane, const std::string& FilePath) {
  if (Pane->Lines().LoadFromFile(QString::fromStdString(FilePath))) return true;
  MessBox("Could not read " + FilePath);
  return false;
}

void SaveXmlDocument(const gs::XmlDocument& Doc, const std::string& FilePath) {
  EnsureDirectories(FilePath);
  Doc.save(FilePath);
  MessBox("Saved to " + FilePath);
}

namespace {

bool saveXmlText(const std::string& text, const std::string& FilePath) {
  const gs::XmlDocument doc = ParseKeepingSignificantWhitespace(text);
  if (!X_IsLoaded(doc) || !doc.documentElement()) {
    MessBox("Input is not wellformed.");
    return false;
  }
  SaveXmlDocument(doc, FilePath);
  return true;
}

}  // namespace

bool Syn_SaveXML(const TStringList& Lines, const std::string& FilePath) {
  std::string text = Lines.Text();
  if (!text.empty()) text.resize(text.size() - 2);
  return saveXmlText(text, FilePath);
}

bool Syn_SaveXML(const TSynEditLines& Lines, const std::string& FilePath) {
  std::string text = Lines.Text();
  if (!text.empty()) text.resize(text.size() - 2);
  return saveXmlText(text, FilePath);
}
