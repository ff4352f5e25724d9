// The XML layer: documents, nodes and node lists over libxml2 with the
// behaviour the whole program relies on, and the X_ routines every window
// calls.
//
// Behaviour callers rely on:
// - Parsing drops whitespace-only text nodes, except inside elements under
//   xml:space="preserve" (and keeps dropping them again below an element
//   that resets it with xml:space="default"); a document's preserveWhiteSpace
//   switch keeps them all.
// - Text given to loadXML is UTF-8 whatever its declaration says; files are
//   read in the encoding they declare.
// - Parsing reads nothing but the document: no network, no external DTD
//   subset, no external entity. Documents whose entity references would
//   expand them past ten times their size (and past 64 MB) are refused, as
//   are elements nested more than 2,048 levels deep.
// - An undeclared prefix makes a document not well-formed.
// - xml(): double-quoted attributes, <a/> for empty elements, the namespace
//   declarations a node needs when written on its own (xmlns="" where an
//   element without namespace sits under a default namespace), non-ASCII
//   characters as themselves. A document's xml starts with
//   <?xml version="1.0"?> when the source had a declaration and ends every
//   top-level node with CR LF.
// - text(): the trimmed text of the descendants, comments and processing
//   instructions skipped; setText() never parses entities.
// - XPath 1.0 with the prefixes of the document's SelectionNamespaces
//   property; an XPath error arrives as gs::Error.
//
// Ownership: XmlDocument, XmlNode and XmlNodeList are cheap handles. A node
// keeps its document alive; documents that exchange nodes share their
// lifetime, so a node moved into another document never dangles. Nodes
// removed from a tree stay valid until the last handle of their documents
// goes. "const" on a handle applies to the handle, not to the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lz_types.h"

struct _xmlNode;
struct _xmlDoc;

// The TEI namespace and the SelectionNamespaces value that binds it to "tei".
inline const std::string TEI_NAMESPACE = "http://www.tei-c.org/ns/1.0";
inline const std::string TEI_SELECTION_NAMESPACES = "xmlns:tei=\"http://www.tei-c.org/ns/1.0\"";

namespace gs {

namespace detail {
class DocGroup;
struct DocState;
}  // namespace detail

class XmlDocument;
class XmlNodeList;

// DOM node kinds with their DOM numbers.
enum class XmlNodeType : int {
  Null = 0,
  Element = 1,
  Attribute = 2,
  Text = 3,
  CData = 4,
  EntityReference = 5,
  Entity = 6,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
  DocumentType = 10,
  DocumentFragment = 11,
  Notation = 12,
};

// The first error of a parse. errorCode 0 means the parse succeeded; line
// and linepos count from 1; srcText is the source line of the error.
struct XmlParseError {
  int32_t errorCode = 0;
  std::string reason;
  int32_t line = 0;
  int32_t linepos = 0;
  std::string srcText;
};

// Checks UTF-8 text for well-formedness (namespaces included) with the
// parser and limits of loadXML, building no tree. errorCode 0: well-formed.
XmlParseError CheckWellFormedText(const std::string& utf8);

// Appends Value escaped as the document writer escapes an attribute value
// it writes in double quotes, so that text edited in place matches what a
// serialised document would hold.
void AppendXmlAttributeValue(std::string& Out, const std::string& Value);

class XmlNode {
 public:
  XmlNode() = default;
  bool isNull() const { return raw() == nullptr; }
  explicit operator bool() const { return raw() != nullptr; }
  bool operator==(const XmlNode& other) const { return raw() == other.raw(); }

  XmlNodeType nodeType() const;
  // Qualified name; "#text", "#comment", "#cdata-section", "#document" for
  // the nameless kinds.
  std::string nodeName() const;
  std::string baseName() const;  // local name
  std::string prefix() const;
  std::string namespaceURI() const;

  std::string xml() const;
  // The xml as the document's xml writes this node where it stands: without
  // the namespace declarations its ancestors write.
  std::string xmlInPlace() const;
  std::string text() const;
  // Element: replaces the content by one text node (none for an empty
  // text). Attribute, text, comment, CDATA, processing instruction: the
  // value. The text is taken literally; "&amp;" stays five characters.
  void setText(const std::string& value) const;
  // The value of an attribute, text, CDATA, comment or processing
  // instruction; empty for other kinds.
  std::string nodeValue() const;
  // Throws gs::Error on elements, documents and other kinds without a value.
  void setNodeValue(const std::string& value) const;

  XmlNode parentNode() const;  // an attribute's parent is null, as in the DOM
  XmlNode firstChild() const;
  XmlNode lastChild() const;
  XmlNode previousSibling() const;
  XmlNode nextSibling() const;
  bool hasChildNodes() const;
  XmlNodeList childNodes() const;
  XmlDocument ownerDocument() const;

  // Attributes of an element, by qualified name ("xml:id", "type").
  XmlNodeList attributes() const;
  XmlNode getAttributeNode(const std::string& name) const;
  std::string getAttribute(const std::string& name) const;
  // Creates the attribute when missing; "xml:..." lands in the XML
  // namespace, another prefix in the namespace it has in scope.
  void setAttribute(const std::string& name, const std::string& value) const;
  // An absent attribute is no error.
  void removeAttribute(const std::string& name) const;

  // Tree changes, as in the DOM. A node from another document moves over
  // (its namespaces reconciled); a node that is already in a tree is taken
  // out first. Wrong insertions (a node into itself or its descendant, an
  // attribute or document as a child, a second root element) throw
  // gs::Error. Each returns the node it inserted or removed.
  XmlNode appendChild(const XmlNode& newChild) const;
  // A null refChild appends.
  XmlNode insertBefore(const XmlNode& newChild, const XmlNode& refChild) const;
  XmlNode removeChild(const XmlNode& oldChild) const;
  XmlNode replaceChild(const XmlNode& newChild, const XmlNode& oldChild) const;
  // A copy in the same document, outside the tree.
  XmlNode cloneNode(bool deep) const;

  // XPath 1.0 from this node with the prefixes of the owner document's
  // SelectionNamespaces. A malformed expression, an unbound prefix or a
  // result that is not a node set throws gs::Error.
  XmlNodeList selectNodes(const std::string& xpath) const;
  XmlNode selectSingleNode(const std::string& xpath) const;

  // The libxml2 node (for a document its current xmlDoc), for the XSLT and
  // validation layers; valid while this handle lives.
  _xmlNode* raw() const;

 protected:
  XmlNode(std::shared_ptr<detail::DocGroup> group, _xmlNode* node, detail::DocState* doc)
      : group_(std::move(group)), node_(node), doc_(doc) {}
  friend class XmlDocument;
  friend class XmlNodeList;
  friend struct XmlAccess;

  std::shared_ptr<detail::DocGroup> group_;
  _xmlNode* node_ = nullptr;
  // Set for a document: its tree is found through its state, so every copy
  // of the handle sees a reload.
  detail::DocState* doc_ = nullptr;
};

class XmlDocument : public XmlNode {
 public:
  XmlDocument() = default;
  // A new empty document, no property set (X_CreateDoc).
  static XmlDocument create();

  // Replace the content by the parsed file or text. False when it did not
  // parse; the document is then empty and parseError() tells why. A missing
  // or unreadable file is a parse error too.
  bool load(const std::string& path) const;
  bool loadXML(const std::string& text) const;
  XmlParseError parseError() const;

  // Writes the document to path in the encoding its declaration names
  // (UTF-8 without one), through a temporary file renamed over the target.
  // Throws gs::Error when it cannot be written.
  void save(const std::string& path) const;

  XmlNode documentElement() const;

  // "SelectionNamespaces" (xmlns:p="uri" declarations separated by blanks;
  // a malformed value throws gs::Error) and "AllowDocumentFunction"
  // ("true"/"false", read by the XSLT layer). Other names throw gs::Error.
  void setProperty(const std::string& name, const std::string& value) const;
  std::string getProperty(const std::string& name) const;
  // Keeps whitespace-only text nodes on the next load; off by default.
  void setPreserveWhiteSpace(bool preserve) const;
  bool preserveWhiteSpace() const;
  // Records, on the next loadXML, where each element ends in the text; off
  // by default.
  void setRecordElementEnds(bool record) const;
  // The byte offset in the text last given to loadXML (with the record on)
  // just past the element's end tag: after the ">" of "</a>", or of "<a/>".
  // npos for any node that did not stand in that text (made or moved in by
  // code, read from an entity's replacement text) or when not recorded.
  size_t elementEndInText(const XmlNode& element) const;
  // Every recorded end at once: (element, offset) in the order the
  // elements ended; empty when none were recorded.
  const std::vector<std::pair<_xmlNode*, size_t>>& elementEndsInText() const;

  // New nodes belong to the document but stand outside its tree until
  // inserted. A prefixed element name needs its namespace: createNode.
  XmlNode createElement(const std::string& name) const;
  // An element in namespaceURI (empty: none) with a qualified name.
  XmlNode createElementNS(const std::string& namespaceURI, const std::string& qualifiedName) const;
  XmlNode createAttribute(const std::string& name) const;
  XmlNode createTextNode(const std::string& text) const;
  XmlNode createComment(const std::string& text) const;
  XmlNode createProcessingInstruction(const std::string& target, const std::string& data) const;

  // The libxml2 document, for the XSLT and validation layers.
  _xmlDoc* rawDoc() const;

 private:
  XmlDocument(std::shared_ptr<detail::DocGroup> group, detail::DocState* state)
      : XmlNode(std::move(group), nullptr, state) {}
  friend class XmlNode;
  friend struct XmlAccess;
};

// A fixed list of nodes in document order (as selectNodes found them). A
// default-made list is null: "no list", as against an empty one.
class XmlNodeList {
 public:
  XmlNodeList() = default;
  bool isNull() const { return !valid_; }
  explicit operator bool() const { return valid_; }
  int32_t length() const { return static_cast<int32_t>(nodes_.size()); }
  XmlNode item(int32_t i) const;  // null outside 0..length-1

  class const_iterator {
   public:
    const_iterator(const XmlNodeList* list, int32_t i) : list_(list), i_(i) {}
    XmlNode operator*() const { return list_->item(i_); }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    const XmlNodeList* list_;
    int32_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, length()}; }

 private:
  friend class XmlNode;
  friend struct XmlAccess;
  std::shared_ptr<detail::DocGroup> group_;
  std::vector<_xmlNode*> nodes_;
  bool valid_ = false;
};

}  // namespace gs

// ---- the X_ routines --------------------------------------------------

// Documents
gs::XmlDocument X_CreateDoc();
// Null unless FileExists_(FN); a file that does not parse leaves its error
// in the document.
gs::XmlDocument X_CreateDoc_FN(const std::string& FN);
gs::XmlDocument X_CreateDoc_TX(const std::string& Txt);
// Binds the tei prefix whatever the flag says.
gs::XmlDocument X_CreateDoc_TX(const std::string& Txt, bool WithTeiNamespace);
// Tei parsed as the content of an element in the TEI namespace; the first
// node inside it (a text node when Tei begins with text). Null when Tei is
// empty or does not parse.
gs::XmlNode X_CreateTeiFragment(const std::string& Tei);

// Tests
bool X_IsLoaded(const gs::XmlDocument& Doc);
// False for a null node; else whether the node's xml parses on its own.
bool X_IsWellFormed(const gs::XmlNode& No);
// True when Xml parses (Msg, Line, LinePos untouched); else they describe
// the first error.
bool X_IsWellFormed(const std::string& Xml, std::string& Msg, int32_t& Line, int32_t& LinePos);
void X_DealWithError(const gs::XmlParseError& PE, bool& Result, std::string& Msg, int32_t& Line,
                     int32_t& LinePos);

// Files
// The document's xml, or an empty text when FN is missing, not absolute or
// not well-formed.
std::string X_LoadDoc(const std::string& FN);
// The same with whitespace-only text kept when KeepWhitespace: the file's
// own layout, and the blanks between inline elements, as documents are
// edited.
std::string X_LoadDoc(const std::string& FN, bool KeepWhitespace);
// Parses Xml; refuses text that does not parse with "Input is not
// wellformed."; else makes the target's folder, writes the file (declared
// encoding) and, with ShowMessage, says "Saved to " + TargetFN. The
// four-argument form asks "File exists. Do you want to overwrite?" when the
// target exists and writes only on Yes. True when the file was written; a
// failed write throws gs::Error.
bool X_SaveDoc(const std::string& Xml, const std::string& TargetFN, bool ShowMessage);
bool X_SaveDoc(const std::string& Xml, const std::string& TargetFN, bool ShowMessage, bool WarnOverwrite);

// Selecting from text (parsed anew on every call, tei prefix bound)
// Null list when S does not parse.
gs::XmlNodeList X_SelectNodes(const std::string& S, const std::string& XPath);
// KTxt: text, KXml: xml of the first node; empty otherwise.
std::string X_SelectNode(const std::string& S, const std::string& XPath, int32_t Type);
// Separator + text (or xml) of every selected node, the whole trimmed of
// blanks and control characters.
std::string X_SelectTextNodes(const std::string& S, const std::string& XPath, const std::string& Separator);
std::string X_SelectXmlNodes(const std::string& S, const std::string& XPath, const std::string& Separator);
// From the document element of the parsed Xml; empty when it does not parse.
std::string X_SelectSingleNode(const std::string& Xml, const std::string& XPath, int32_t Type);
// The same with NamespaceDecl as SelectionNamespaces; an empty one binds no
// prefix at all.
std::string X_SelectSingleNode(const std::string& Xml, const std::string& XPath, const std::string& NamespaceDecl,
                               int32_t Type);

// Selecting from nodes: KTxt text, KXml xml, KVal nodeValue of the first
// node XPath finds under No; empty for a null node, nothing found or
// another Type.
std::string X_SelectSingleNode(const gs::XmlNode& No, const std::string& XPath, int32_t Type);
// Type "txt", "xml" or "val" (case-sensitive).
std::string X_SelectSingleNode(const gs::XmlNode& No, const std::string& XPath, const std::string& Type);
// Value of attribute Name ("xml:id" works); empty when absent or No is null.
std::string X_SelectAttribute(const gs::XmlNode& No, const std::string& Name);

// Changing documents and nodes
void X_AssignText(const gs::XmlDocument& Doc, const std::string& XPath, const std::string& Text);
// An empty Val removes the attribute.
void X_SetAttVal(const gs::XmlNode& No, const std::string& Name, const std::string& Val);
void X_RemoveAttr(const gs::XmlNode& No, const std::string& AttrName);
// Gives every node XPath selects xml:id = Pref + counter (from Start, 0
// when blank; padded with zeros to Zeros digits when Zeros is given).
// Text that does not parse comes back unchanged; it also goes on the
// clipboard, with a message.
std::string X_SetIDs(const std::string& Text, const std::string& XPath, const std::string& Pref,
                     const std::string& Start, const std::string& Zeros);
// Puts NoNew (from any document) in NoOld's place.
void X_ReplaceNode(const gs::XmlNode& NoOld, const gs::XmlNode& NoNew);
// Takes off Node's own default-namespace declaration when its parent has
// the same default namespace in scope (a node parsed apart and put into a
// document declares it once more).
void X_DropRepeatedDefaultNamespace(const gs::XmlNode& Node);
// Puts the document element of Text (tei prefix bound) in No's place.
// Text that does not parse throws gs::Error before the document changes.
gs::XmlDocument X_ReplaceNode_Text(const gs::XmlDocument& Doc, const gs::XmlNode& No, const std::string& Text);
gs::XmlDocument X_ReplaceNode_Text(const gs::XmlDocument& Doc, const std::string& XPath, const std::string& Text);
// Sets (Value true) or removes xml:space="preserve" on every node "//" +
// Element selects, or on the root for "{documentElement}"; empty result
// when Xml does not parse.
std::string X_SetXMLSpace(const std::string& Xml, const std::string& Element, bool Value);
// Xml without comments; Xml unchanged when it does not parse.
std::string X_DelComments(const std::string& S);
// S without the nodes that each comma-separated XPath selects (no prefix
// bound); empty when S does not parse.
std::string X_DelElements(const std::string& S, const std::string& XPaths);
// Removes every prefixed namespace declaration written as
//  xmlns:p="uri" (blank in front, double quotes) from the text.
std::string RemoveNamespaceDecls(const std::string& Xml);
