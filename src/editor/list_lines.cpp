/*
 * Turns a list configuration into display lines for a document's nodes. AppendLinesOfText parses
 * the text, selects the list nodes, optionally keeps only those whose filter nodes contain a
 * filter item, and pairs each kept node's display string with its XML. The display string fills
 * the template's {xpath} terms, found by TemplateTerms, with the text of the node each path
 * selects relative to the list node, cutting reference service item addresses to their last path
 * segment. ValueFromListItem reads one value back out of a line's XML.
 */
#include "list_lines.h"

#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xml_selector.h"

namespace gs::list {
namespace {

// Item addresses of the reference manager's web service name its host.
constexpr const char* KReferenceServiceHost = "zotero.org";

// Removes every brace and trims the rest: "{tei:title}" gives "tei:title".
std::string termXPath(const std::string& Term) { return TrimBlanks(R_("}", "", R_("{", "", Term))); }

}  // namespace

std::vector<std::string> TemplateTerms(const std::string& Template) {
  std::vector<std::string> terms;
  size_t from = 0;
  while (true) {
    const size_t open = Template.find('{', from);
    if (open == std::string::npos) break;
    const size_t close = Template.find('}', open + 1);
    // A "{" with no "}" after it ends the scan; terms keep their braces, and "{a{b}" is one term.
    if (close == std::string::npos) break;
    terms.push_back(Template.substr(open, close - open + 1));
    from = close + 1;
  }
  return terms;
}

std::string ShortenReferenceItem(const std::string& Value) {
  // Only values holding the service host are cut, keeping the part after the last "/".
  if (Value.find(KReferenceServiceHost) == std::string::npos) return Value;
  const size_t slash = Value.rfind('/');
  return slash == std::string::npos ? Value : Value.substr(slash + 1);
}

std::string DisplayString(const XmlNode& Node, const std::string& Template, const std::vector<std::string>& Terms,
                          XmlNodeSelector& Selector) {
  std::string display = Template;
  for (const std::string& term : Terms) {
    const std::string xpath = termXPath(term);
    if (xpath.empty()) continue;
    const XmlNode found = Selector.selectSingleNode(Node, xpath);
    // A term whose path selects nothing stays in the display as written.
    if (found.isNull()) continue;
    display = R_("{" + xpath + "}", ShortenReferenceItem(found.text()), display);
  }
  return display;
}

bool MatchesFilterItems(const std::string& Text, const std::vector<std::string>& Items) {
  for (const std::string& item : Items) {
    const std::string trimmed = TrimBlanks(item);
    if (!trimmed.empty() && Text.find(trimmed) != std::string::npos) return true;
  }
  return false;
}

void AppendLinesOfText(const std::string& Text, const ListRequest& Request, const std::vector<std::string>& Terms,
                       std::vector<ListLine>& Lines) {
  XmlDocument doc = XmlDocument::create();
  // A line's XML is shown and edited: it keeps the document's layout.
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  if (!doc.loadXML(Text)) return;
  const bool filtered = StrExists(Request.filterNode);
  XmlNodeSelector selector(doc);
  for (const XmlNode& node : doc.selectNodes(Request.listNode)) {
    std::string xml = node.xml();
    if (filtered) {
      bool keep = false;
      // The filter path is run on the node's own XML text, so it is evaluated against that
      // fragment rather than the whole document.
      for (const XmlNode& filterNode : X_SelectNodes(xml, Request.filterNode))
        if ((keep = MatchesFilterItems(filterNode.text(), Request.filterItems))) break;
      if (!keep) continue;
    }
    Lines.push_back({DisplayString(node, Request.contentNodes, Terms, selector), std::move(xml)});
  }
}

std::string ValueFromListItem(const std::string& Xml, const std::string& XPath, const std::string& Special,
                              std::string& Message) {
  Message.clear();
  const std::string input = TrimBlanks(Xml);
  if (input.empty()) {
    Message = "Input is empty ...";
    return {};
  }
  std::string value = X_SelectNode(input, XPath, KTxt);
  if (value.empty()) {
    Message = "Nothing found ...";
    return {};
  }
  // For this special value only the part after the last "/" is kept, prefixed with "zotID:".
  if (Special == "isZoteroID") value = "zotID:" + ReturnAfterLast(value, "/");
  return TrimBlanks(value);
}

std::string LineXml(const std::string& U1, const std::string& S1) { return StrExists(U1) ? U1 : S1; }

}  // namespace gs::list
