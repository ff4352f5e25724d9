// The "IDs" tab of the query window, without widgets: a value template
// with a running number or a text taken from each node, and an attribute
// set from it on every node an XPath selects in a document's text.
#pragma once

#include <cstdint>
#include <string>

namespace gs {

// A value template: text with one brace part, the first "{" through the
// next "}". Its keyword, compared as a prefix ignoring case in the order
// "rn", "xPath_dmg", "xPath", chooses the kind of value.
struct IdTemplate {
  enum class Kind { None, RunningNumber, NodeTextDmg, NodeText };
  Kind kind = Kind::None;
  std::string bracePart;  // with its braces, as the template holds it
  // Running number: the first number; "rn," followed by no number or -1
  // counts from 0.
  int64_t start = 0;
  // Node text: the XPath whose first node gives the text, and the option
  // words ("lowercase", "uppercase", "nodicaritics").
  std::string xpath;
  std::string options;
};
IdTemplate ParseIdTemplate(const std::string& Template);

// The value of a node's text: blanks, apostrophes, commas and U+2010 as
// "_" (a blank run that breaks a line counts as one blank), then the
// options: lower case, upper case, the identifier form with a number
// appended. Several options apply in that order.
std::string IdTextValue(const std::string& NodeText, const std::string& Options);

struct SetIdsOutcome {
  bool parsed = false;  // the text parsed as XML
  int changed = 0;      // nodes whose attribute got a new value
  // Identifiers (xml:id, id): values that had to be made valid XML names,
  // and nodes left without a value because nothing valid was left.
  int madeValid = 0;
  int refused = 0;
  // The document's new text, only when a value changed: the document as
  // the XML layer writes it, with the text's own XML declaration.
  std::string text;
};

// Gives AttrName on each node NodesXPath selects in Text (the tei prefix
// bound, whitespace kept) a value from the template. Values are unique
// among the values given in this run and the values other nodes already
// carry (letter case ignored): a taken one gets "_1", "_2", ... after its
// number or text. A node whose text is empty keeps its attribute. Values
// of xml:id and id are made valid XML names (NCName: letters of every
// script, digits, "_", "-", "." and marks; a name begins with a letter or
// "_"): other characters are left out. Throws
// gs::Error with a message for a rejected XPath or an attribute name that
// cannot stand in a document, before anything changes.
SetIdsOutcome SetIdsInText(const std::string& Text, const std::string& Template, const std::string& AttrName,
                           const std::string& NodesXPath);

}  // namespace gs
