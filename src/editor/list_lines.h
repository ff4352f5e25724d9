// The lines of an editor window's XPath list, without a window: the terms
// of a display template, the display string of one listed node, the lines
// of one document text, and the value that a look-up takes from a line's
// XML.
#pragma once

#include <string>
#include <vector>

namespace gs {
class XmlNode;
class XmlNodeSelector;
}

namespace gs::list {

// What one build of the list asks for.
struct ListRequest {
  // XPath 1.0 that selects the list nodes (tei prefix bound).
  std::string listNode;
  // The display template: terms "{xpath}" between any other text.
  std::string contentNodes;
  // Optional: an XPath evaluated on each node's XML on its own; with it a
  // node is listed only when the text of one of its filter nodes holds one
  // of filterItems.
  std::string filterNode;
  std::vector<std::string> filterItems;
};

struct ListLine {
  std::string display;
  // The listed node's XML, its whitespace as in the document.
  std::string xml;
};

// The terms of a display template, markers included, in order: every
// piece from a "{" through the next "}".
std::vector<std::string> TemplateTerms(const std::string& Template);

// The display string of a listed node: each term's XPath (the term
// without braces, trimmed) is evaluated from the node, and every
// "{" + XPath + "}" of the template becomes the text of the node found; a
// term that finds nothing stays as written. Values naming an item of the
// reference manager's web service are cut to the item key. Selector is
// made on Node's document.
std::string DisplayString(const gs::XmlNode& Node, const std::string& Template, const std::vector<std::string>& Terms,
                          gs::XmlNodeSelector& Selector);

// The item key of a reference manager's item address (the text after its
// last "/"); any other value as it is.
std::string ShortenReferenceItem(const std::string& Value);

// Appends the lines of one document text. A text that does not parse adds
// nothing and is no error; an XPath the engine rejects throws gs::Error,
// the lines found before it staying in Lines.
void AppendLinesOfText(const std::string& Text, const ListRequest& Request, const std::vector<std::string>& Terms,
                       std::vector<ListLine>& Lines);

// Whether a filter node's text holds one of the items (each trimmed; a
// blank item matches nothing).
bool MatchesFilterItems(const std::string& Text, const std::vector<std::string>& Items);

// The text of the first node XPath selects in the XML of a list line,
// trimmed; with Special "isZoteroID" it becomes "zotID:" + the text after
// its last "/". Message names why nothing came: "Input is empty ..." or
// "Nothing found ...".
std::string ValueFromListItem(const std::string& Xml, const std::string& XPath, const std::string& Special,
                              std::string& Message);

// The XML a list line stands for: U1 when it is not blank, otherwise S1.
std::string LineXml(const std::string& U1, const std::string& S1);

}  // namespace gs::list
