/*
 * Turns what a browser-based entry form sends into data and edits. Console messages are split into
 * kind, name, node number and value. A "return:" message is applied to a freshly parsed entry,
 * which is then re-serialised. A display template is evaluated against an entry, and link
 * addresses are sorted into the program's special kinds. No function keeps state between calls, so
 * they may be called in any order.
 */
#include "entry_form.h"

#include <QString>
#include <limits>

#include "dict_records.h"
#include "lz_keys.h"
#include "lz_strings.h"
#include "lz_xml.h"

namespace gs::entryform {
namespace {

// Compares only the first Prefix.size() bytes, case-folded through QString; a shorter S never
// matches.
bool startsWithNoCase(const std::string& S, const std::string& Prefix) {
  return S.size() >= Prefix.size() && QString::fromStdString(S.substr(0, Prefix.size()))
                                              .compare(QString::fromStdString(Prefix), Qt::CaseInsensitive) == 0;
}

// Text before the first Sep (the whole when there is none); Rest gets what
// follows it.
std::string cut(const std::string& S, char Sep, std::string& Rest) {
  const size_t at = S.find(Sep);
  if (at == std::string::npos) {
    Rest.clear();
    return S;
  }
  Rest = S.substr(at + 1);
  return S.substr(0, at);
}

int64_t digitsNumber(const std::string& S) {
  // At most 12 digits keeps n below 10^12, well inside int64_t. An empty string or any non-digit
  // gives -1.
  if (S.empty() || S.size() > 12) return -1;
  int64_t n = 0;
  for (char c : S) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "name_n": Name before the first "_", the number after it.
void readNameAndNumber(const std::string& Joined, ConsoleMessage& Out) {
  std::string number;
  Out.name = cut(Joined, '_', number);
  // "note_12" gives name "note" and n 12. "note_" and "a_1_2" give -1, because the rest is empty
  // or holds a non-digit.
  Out.n = Joined.find('_') == std::string::npos ? -1 : digitsNumber(number);
}

XmlNode parentElement(const XmlNode& Node) {
  const XmlNode parent = Node.parentNode();
  // The root element's parent is the document, so the root yields a null node, and setDiffering
  // then changes nothing.
  return !parent.isNull() && parent.nodeType() == XmlNodeType::Element ? parent : XmlNode();
}

// Sets attribute Name of Target to Value when it differs; with MustExist
// a missing attribute means no change. True when it changed.
bool setDiffering(const XmlNode& Target, const std::string& Name, const std::string& Value, bool MustExist) {
  if (Target.isNull()) return false;
  const XmlNode attribute = Target.getAttributeNode(Name);
  // A missing attribute stops here only with MustExist. An existing attribute stops here when it
  // already holds Value, so an unchanged value never reports a change.
  if (attribute.isNull() ? MustExist : attribute.nodeValue() == Value) return false;
  Target.setAttribute(Name, Value);
  return true;
}

}  // namespace

ConsoleMessage ParseConsoleMessage(const std::string& Message) {
  ConsoleMessage out;
  std::string rest;
  if (startsWithNoCase(Message, "keyMessage:")) {
    out.kind = MessageKind::Key;
    out.keyString = CreateKeyString_(Message, out.id);
  } else if (startsWithNoCase(Message, "duplicate:")) {
    // The case-blind test claims every spelling of the prefix, but only the exact lower-case one
    // is read; "Duplicate:" returns kind Other.
    if (Message.compare(0, 10, "duplicate:") != 0) return out;
    out.kind = MessageKind::Duplicate;
    readNameAndNumber(cut(Message.substr(10), ':', rest), out);
  } else if (startsWithNoCase(Message, "return:")) {
    out.kind = MessageKind::Return;
    // The value is everything after the first ':' that follows the prefix, colons included:
    // "return:ptr_4:a:b" gives field "ptr", n 4 and value "a:b".
    readNameAndNumber(cut(Message.substr(7), ':', out.value), out);
  }
  return out;
}

int64_t EntryNodeCount(const std::string& Entry) {
  const XmlDocument doc = gs::dict::ParseRecordText(Entry);
  if (doc.documentElement().isNull()) return -1;
  // Counts every node, not only elements; -1 when the entry has no document element.
  return doc.selectNodes("//node()").length();
}

ReturnEdit ApplyReturnMessage(const std::string& Entry, const ConsoleMessage& Message) {
  ReturnEdit edit;
  if (Message.kind != MessageKind::Return || Message.n < 0) return edit;
  const XmlDocument doc = gs::dict::ParseRecordText(Entry);
  if (doc.documentElement().isNull()) return edit;
  const XmlNodeList nodes = doc.selectNodes("//node()");
  // The n attribute must equal this decimal form exactly, so "07" never matches node 7, and only
  // the first element in document order with that number is used.
  const std::string number = std::to_string(Message.n);
  for (const XmlNode& node : nodes) {
    if (node.nodeType() != XmlNodeType::Element || node.getAttribute("n") != number) continue;
    edit.nodeFound = true;
    // An empty field only marks the window changed.
    if (Message.name.empty()) return edit;
    const std::string& field = Message.name;
    // seltype may add a missing type attribute to the parent. The other named fields change only
    // attributes that already exist. Any other name replaces the node's text.
    if (field == "seltype")
      edit.changed = setDiffering(parentElement(node), "type", Message.value, false);
    else if (field == "xmlid")
      edit.changed = setDiffering(node, "xml:id", Message.value, true);
    else if (field == "xmllang")
      edit.changed = setDiffering(parentElement(node), "xml:lang", Message.value, true);
    else if (field == "ptr")
      edit.changed = setDiffering(node, "target", Message.value, true);
    else if (field == "anatype")
      edit.changed = setDiffering(parentElement(node), "ana", Message.value, true);
    else if (node.text() != Message.value) {
      node.setText(Message.value);
      edit.changed = true;
    }
    // The whole document element is re-serialised, not only the edited node.
    if (edit.changed) edit.xml = doc.documentElement().xml();
    return edit;
  }
  return edit;
}

std::string EntryDisplayString(const std::string& DisplayTemplate, const std::string& Entry) {
  const XmlDocument doc = X_CreateDoc_TX(Entry, true);
  const bool parsed = !doc.isNull() && !doc.documentElement().isNull();
  std::string display;
  std::string rest = R_("/concat(", "", DisplayTemplate);
  while (true) {
    std::string remaining;
    // Checked before cutting, so the piece after the last comma is still read before the loop
    // ends.
    const bool last = rest.find(',') == std::string::npos;
    std::string piece = TrimBlanks(R_(")", "", R_("(", "", TrimBlanks(cut(rest, ',', remaining)))));
    if (!piece.empty() && piece[0] == '"') {
      display += R_("\"", "", piece);
    } else if (!piece.empty() && parsed) {
      // Paths start from the document's child nodes, so "tei:form" reads a form child of the root
      // element. Only the first node found adds its text. An unparsed entry still shows its
      // literals.
      const XmlNode found = doc.selectSingleNode("node()/" + piece);
      if (!found.isNull()) display += found.text();
    }
    if (last) break;
    rest = remaining;
  }
  return display;
}

Link ClassifyLink(const std::string& Address) {
  Link link;
  std::string rest;
  // Tested before the general "catch" form, which would otherwise take "browser" as a program
  // name; 13 is the length of "catchbrowser:".
  if (startsWithNoCase(Address, "catchbrowser:")) {
    link.kind = LinkKind::DetachedBrowser;
    link.address = Address.substr(13);
  } else if (startsWithNoCase(Address, "catch") && Address.find(':') != std::string::npos) {
    // The program is the text between "catch" and the first colon: "catchviewer:c:/a.txt" gives
    // program "viewer" and address "c:/a.txt". "catch:x" has no program and stays Ordinary.
    link.program = cut(Address.substr(5), ':', rest);
    if (link.program.empty()) return link;
    link.kind = LinkKind::OutsideProgram;
    link.address = rest;
  } else if (startsWithNoCase(Address, "goto:")) {
    link.kind = LinkKind::GoToId;
    link.id = Address.substr(5);
  }
  return link;
}

bool IsPassableAddress(const std::string& Address) {
  for (const char* scheme : {"http://", "https://", "file://"})
    if (startsWithNoCase(Address, scheme)) return true;
  return false;
}

}  // namespace gs::entryform
