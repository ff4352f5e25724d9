/*
 * Each edit parses the record text anew, finds its node by the n attribute that NumberRecordNodes
 * writes, changes the tree and returns the whole record as XML in a NodeEdit. N therefore only
 * finds the right node in a record numbered by NumberRecordNodes. On any early return, changed
 * stays false and text stays empty, so the caller keeps its record. Message is set only where the
 * user should hear why nothing happened.
 */
#include "dict_nodes.h"

#include "dict_records.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xml.h"

namespace gs::dict {

namespace {

// Separates the sections of a trace.
const char* const KThreeBreaks = "\r\n\r\n\r\n";

bool parsed(const XmlDocument& doc) { return X_IsLoaded(doc) && !doc.documentElement().isNull(); }

// A negative number stands for no node and is not looked up; otherwise the first node in document
// order whose n matches is returned.
XmlNode numbered(const XmlDocument& doc, int n) {
  return n < 0 ? XmlNode() : doc.selectSingleNode("//node()[@n=\"" + std::to_string(n) + "\"]");
}

// The record's XML as it goes back to the editor: no empty default
// namespace declarations.
std::string recordText(const XmlDocument& doc) {
  return R_(" xmlns=\"\"", "", doc.documentElement().xml());
}

// The neighbouring element or non-blank text node.
XmlNode sibling(const XmlNode& node, bool next) {
  // Any node other than a blank text node ends the walk. A comment or a non-blank text between two
  // elements is returned, and SwapNodes then refuses because "#comment" or "#text" is not the
  // element's name.
  for (XmlNode s = next ? node.nextSibling() : node.previousSibling(); !s.isNull();
       s = next ? s.nextSibling() : s.previousSibling()) {
    if (s.nodeType() == XmlNodeType::Text && NotStrExists(s.nodeValue())) continue;
    return s;
  }
  return {};
}

// Puts New into Parent before Ref, or at its end when Ref is no child of it.
void insertInto(const XmlNode& parent, const XmlNode& newNode, const XmlNode& ref) {
  // A null reference makes insertBefore append. A reference that belongs to another parent would
  // otherwise make the call fail.
  parent.insertBefore(newNode, !ref.isNull() && ref.parentNode() == parent ? ref : XmlNode());
}

}  // namespace

int FocusNodeNumber(const std::string& FocusID) {
  // With no "_" the find gives npos and the whole string is read, so "7" gives 7 and "12_orth"
  // gives 12.
  return static_cast<int>(STI(FocusID.substr(0, FocusID.find('_'))));
}

NodeEdit SwapNodes(const std::string& Record, int N, bool Next) {
  NodeEdit edit;
  const XmlDocument doc = ParseRecordText(Record);
  if (!parsed(doc)) return edit;
  XmlNode node = numbered(doc, N);
  if (node.isNull()) return edit;
  const std::string name = node.baseName();
  // Any other element moves as its parent, so a numbered orth inside a form swaps the whole form.
  if (name != "ptr" && name != "usg" && name != "sense") node = node.parentNode();
  // The root, whose parent is the document, has no siblings to swap with.
  if (node.isNull() || node.parentNode().isNull() || node.parentNode().nodeType() == XmlNodeType::Document) return edit;
  const XmlNode other = sibling(node, Next);
  if (other.isNull()) return edit;
  if (other.nodeName() != node.nodeName()) {
    edit.message = "Can only swap nodes with same name";
    return edit;
  }
  node.setAttribute("name", "focus");
  const XmlNode parent = node.parentNode();
  // Down: the following sibling is moved in front of the node. Up: the node is moved in front of
  // the preceding sibling. The blank text nodes between them stay where they were.
  if (Next)
    parent.insertBefore(other, node);
  else
    parent.insertBefore(node, other);
  edit.changed = true;
  edit.text = recordText(doc);
  return edit;
}

NodeEdit DeleteNode(const std::string& Record, int N) {
  NodeEdit edit;
  const XmlDocument doc = ParseRecordText(Record);
  if (!parsed(doc)) return edit;
  XmlNode node = numbered(doc, N);
  if (node.isNull()) return edit;
  edit.trace = "NO: " + node.xml() + KThreeBreaks;
  // A quote is removed with the element that holds it. The trace keeps both the quote and that
  // element.
  if (node.baseName() == "quote") {
    node = node.parentNode();
    edit.trace += "NO:par: " + node.xml() + KThreeBreaks;
  }
  const XmlNode parent = node.parentNode();
  // The root cannot be removed; the trace is kept but changed stays false.
  if (parent.isNull() || parent.nodeType() == XmlNodeType::Document) return edit;
  parent.removeChild(node);
  edit.trace += "XD: " + doc.xml() + KThreeBreaks;
  edit.changed = true;
  edit.text = recordText(doc);
  return edit;
}

NodeEdit InsertNodeTemplate(const std::string& Record, const std::string& Template, int N) {
  NodeEdit edit;
  if (NotStrExists(Template)) {
    edit.message = "No template string";
    return edit;
  }
  edit.trace = "N: " + std::to_string(N);
  std::string templ = R_("{caret}", "", Template);
  std::string marker;
  // The marker is cut out of the template. "{xPath:par}" leaves "par}" after the colon and "par"
  // after the pop. A marker without a colon, "{xPath}", becomes empty, and one without "}" ends
  // the edit.
  const size_t at = templ.find("{xPath");
  if (at != std::string::npos) {
    const size_t end = templ.find('}', at);
    if (end == std::string::npos) return edit;
    marker = templ.substr(at, end - at + 1);
    templ.erase(at, end - at + 1);
    marker = marker.substr(marker.find(':') == std::string::npos ? marker.size() - 1 : marker.find(':') + 1);
    marker.pop_back();
  }
  // The new node lands in the TEI namespace of the record.
  const XmlNode newNode = ParseTeiRecord(templ + "\r\n");
  const XmlDocument doc = ParseRecordText(Record);
  if (newNode.isNull() || !parsed(doc)) return edit;
  // The N trace is dropped once both the template and the record parse.
  edit.trace.clear();
  newNode.setAttribute("name", "focus");
  XmlNode focus = numbered(doc, N);
  if (focus.isNull()) return edit;
  const auto parentOf = [](const XmlNode& node) {
    const XmlNode parent = node.isNull() ? XmlNode() : node.parentNode();
    return parent.isNull() || parent.nodeType() == XmlNodeType::Document ? XmlNode() : parent;
  };
  if (at == std::string::npos) {
    const XmlNode parent = parentOf(focus);
    if (parent.isNull()) return edit;
    // With no marker the new node becomes the focus node's next sibling, or its parent's last
    // child.
    insertInto(parent, newNode, focus.nextSibling());
  } else if (marker == "par" || marker == "par/par") {
    XmlNode anchor = parentOf(focus);
    if (marker == "par/par") anchor = parentOf(anchor);
    const XmlNode parent = parentOf(anchor);
    if (parent.isNull()) {
      edit.message = "Could not find insert pos";
      return edit;
    }
    insertInto(parent, newNode, anchor.nextSibling());
  } else {
    if (focus.baseName() == "quote" && !parentOf(focus).isNull()) focus = parentOf(focus);
    edit.trace += "ACTNODE: " + focus.xml() + "\r\n\r\n";
    const size_t comma = marker.find(',');
    // ".., after" gives path ".." and side "after". The path is read from the focus node, and the
    // new node goes into the node it selects. Placing before focus or its next sibling only holds
    // when target is focus's parent; otherwise insertInto appends at the end.
    const std::string path = gs::TrimBlanks(marker.substr(0, comma));
    const std::string side = comma == std::string::npos ? std::string() : gs::TrimBlanks(marker.substr(comma + 1));
    XmlNode target;
    try {
      target = focus.selectSingleNode(path);
    } catch (const gs::Error& e) {
      edit.message = e.what();
      return edit;
    }
    // An empty path or a side other than after or before ends the edit without a message.
    if (target.isNull() || (side != "after" && side != "before")) return edit;
    insertInto(target, newNode, side == "after" ? focus.nextSibling() : focus);
  }
  edit.changed = true;
  edit.text = recordText(doc);
  if (marker.find(",before") != std::string::npos || marker.find(", before") != std::string::npos)
    edit.trace += edit.text;
  return edit;
}

std::string NumberRecordNodes(const std::string& Record) {
  const XmlDocument doc = ParseRecordText(Record);
  if (!parsed(doc)) return Record;
  // A record numbered before carries the kept values already: its n
  // attributes are the form's numbers. A record numbered for the first
  // time keeps its own n values aside (the root always says whether it had
  // one), so that storing it gives them back.
  const XmlNode root = doc.documentElement();
  if (root.getAttributeNode(KOwnNumberAttribute).isNull()) {
    // Copies each element's n into own-n before the numbering overwrites it.
    for (const XmlNode& element : doc.selectNodes("//*[@n]"))
      element.setAttribute(KOwnNumberAttribute, element.getAttribute("n"));
    // The empty own-n on a root without n marks the record as numbered, so a second call does not
    // copy the form's numbers over the kept values.
    if (root.getAttributeNode(KOwnNumberAttribute).isNull()) root.setAttribute(KOwnNumberAttribute, "");
  }
  int n = 0;
  // Numbers count every node in document order, text nodes included; attributes are not nodes
  // here. For example, <entry><form>x</form></entry> gives entry 0, form 1 and the text 2, the
  // text keeping no number.
  for (const XmlNode& node : doc.selectNodes("//node()")) {
    if (node.nodeType() == XmlNodeType::Element) node.setAttribute("n", std::to_string(n));
    ++n;
  }
  // The root's XML is returned, without whatever surrounds the root in the document.
  return root.xml();
}

}  // namespace gs::dict
