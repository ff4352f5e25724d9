// Documents, nodes and node lists: ownership, tree changes, XPath, saving.
#include "lz_xml.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QString>
#include <algorithm>
#include <cstring>

#include "lz_files.h"
#include "lz_xml_internal.h"
#include "lz_xml_selector.h"

namespace gs {
namespace detail {

// ---- ownership ----------------------------------------------------------

DocGroup::~DocGroup() {
  if (parent_ != nullptr) return;  // joined: the root owns everything
  // Nodes outside every tree are freed first (they use their document's
  // dictionary), each loose root once; a loose node that went back into a
  // tree, or into another loose tree, goes with that tree.
  std::sort(loose.begin(), loose.end());
  // unique drops repeats, because a node loosened, put back and loosened again is listed once for
  // each Loosen call.
  loose.erase(std::unique(loose.begin(), loose.end()), loose.end());
  std::vector<xmlNodePtr> roots;
  for (xmlNodePtr n : loose)
    if (n->parent == nullptr) roots.push_back(n);
  // Freeing a loose root frees its whole subtree, so listed descendants of it are not freed a
  // second time.
  for (xmlNodePtr n : roots) xmlFreeNode(n);
  // Every document a state ever held is freed here, including ones replaced by a later load.
  for (auto& state : states)
    for (xmlDocPtr d : state->docs) xmlFreeDoc(d);
}

// Follows parent_ links from g to the group at the top, which owns everything joined with g.
std::shared_ptr<DocGroup> DocGroup::Root(const std::shared_ptr<DocGroup>& g) {
  std::shared_ptr<DocGroup> root = g;
  while (root->parent_ != nullptr) root = root->parent_;
  // Shorten the path for the next lookup; `current` keeps each step alive
  // while the one before lets go of it.
  for (std::shared_ptr<DocGroup> current = g; current->parent_ != nullptr && current->parent_ != root;) {
    std::shared_ptr<DocGroup> next = current->parent_;
    current->parent_ = root;
    current = std::move(next);
  }
  return root;
}

std::shared_ptr<DocGroup> DocGroup::Join(const std::shared_ptr<DocGroup>& a, const std::shared_ptr<DocGroup>& b) {
  std::shared_ptr<DocGroup> ra = Root(a);
  std::shared_ptr<DocGroup> rb = Root(b);
  if (ra == rb) return ra;
  // b's root hands its states and loose nodes to a's root and then points at it. Its own
  // destructor therefore frees nothing, and a's root frees it all. When a and b already share a
  // root, that root is returned unchanged.
  for (auto& s : rb->states) ra->states.push_back(std::move(s));
  rb->states.clear();
  ra->loose.insert(ra->loose.end(), rb->loose.begin(), rb->loose.end());
  rb->loose.clear();
  rb->parent_ = ra;
  return ra;
}

// Linear search over every document of every state. The callers in this file run it on the root,
// where all joined states end up.
DocState* DocGroup::StateOf(xmlDocPtr doc) const {
  for (const auto& s : states)
    if (std::find(s->docs.begin(), s->docs.end(), doc) != s->docs.end()) return s.get();
  return nullptr;
}

namespace {

// Casts between libxml2's unsigned xmlChar strings and char strings. X points into s, so s must
// outlive the pointer.
inline const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }
inline const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// libxml2 begins xmlDoc with the same fields as xmlNode, so a document can be passed where a node
// is expected.
xmlNodePtr AsNode(xmlDocPtr d) { return reinterpret_cast<xmlNodePtr>(d); }

xmlDocPtr NewEmptyDoc() {
  // An allocation failure is raised as gs::Error, not returned as null.
  xmlDocPtr d = xmlNewDoc(BAD_CAST "1.0");
  if (d == nullptr) throw gs::Error("Out of memory while creating an XML document");
  // Names share one dictionary, like the documents the parser makes, so
  // nodes move between them cheaply.
  d->dict = xmlDictCreate();
  return d;
}

[[noreturn]] void Fail(const std::string& message) { throw gs::Error(message); }

void RequireNode(xmlNodePtr n, const char* what) {
  // what names the operation in the message, e.g. "XML: cloning on an empty node".
  if (n == nullptr) Fail(std::string("XML: ") + what + " on an empty node");
}

// Takes a node out of its tree and keeps it with the group until the last
// handle goes; removed nodes may still be held.
void Loosen(const std::shared_ptr<DocGroup>& group, xmlNodePtr n) {
  // Unlinking keeps the node's doc pointer and names. The node is listed on the root group so it
  // lives until the whole group ends.
  xmlUnlinkNode(n);
  DocGroup::Root(group)->loose.push_back(n);
}

// True when candidate is node itself or any of its ancestors, found by walking parent links to the
// top.
bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node) {
  for (xmlNodePtr p = node; p != nullptr; p = p->parent)
    if (p == candidate) return true;
  return false;
}

// Links node into parent before ref (at the end for null) without
// libxml2's merging of neighbouring text nodes, which would free a node a
// handle may hold.
void Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr ref) {
  // Only the parent and sibling links change. The node must already be unlinked and belong to
  // parent's document.
  node->parent = parent;
  if (ref != nullptr) {
    node->next = ref;
    node->prev = ref->prev;
    if (ref->prev != nullptr)
      ref->prev->next = node;
    else
      parent->children = node;
    ref->prev = node;
  } else {
    node->next = nullptr;
    node->prev = parent->last;
    if (parent->last != nullptr)
      parent->last->next = node;
    else
      parent->children = node;
    parent->last = node;
  }
}

// Raises gs::Error for each rule the insertion would break, before anything in the tree changes.
void CheckInsertion(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref) {
  RequireNode(parent, "insert");
  if (child == nullptr) Fail("XML: there is no node to insert");
  if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE &&
      parent->type != XML_DOCUMENT_FRAG_NODE)
    Fail("XML: this node cannot have children");
  switch (child->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE: break;
    default: Fail("XML: this kind of node cannot be inserted as a child");
  }
  // Linking a node under its own subtree would make a cycle in the parent links.
  if (IsAncestorOrSelf(child, parent)) Fail("XML: a node cannot be inserted into itself or its descendant");
  if (ref != nullptr && ref->parent != parent) Fail("XML: the reference node is not a child of this node");
  if (parent->type == XML_DOCUMENT_NODE) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE ||
        child->type == XML_ENTITY_REF_NODE)
      Fail("XML: a document cannot hold text");
    if (child->type == XML_ELEMENT_NODE) {
      xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
      // The current root may be inserted again, so it can change its place among the document's
      // children.
      if (root != nullptr && root != child) Fail("XML: a document has only one root element");
    }
  }
}

// A document node stands for its own document; every other node names its document in doc.
xmlDocPtr DocOf(xmlNodePtr n) { return n->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(n) : n->doc; }

// Sets an attribute's value literally (no entity parsing). Documents keep
// no identifier table (see the parser), so no key goes stale.
void SetAttributeValue(xmlAttrPtr a, const std::string& value) {
  // The old value nodes are freed outright, not loosened.
  if (a->children != nullptr) xmlFreeNodeList(a->children);
  a->children = a->last = nullptr;
  // An empty value leaves the attribute with no child node at all.
  if (value.empty()) return;
  xmlNodePtr t = xmlNewDocText(a->doc, X(value));
  if (t == nullptr) Fail("Out of memory while setting an attribute");
  t->parent = reinterpret_cast<xmlNodePtr>(a);
  a->children = a->last = t;
}

// Example: "p:a" gives ("p", "a"), "a" gives ("", "a"), and ":a" also gives ("", "a").
std::pair<std::string, std::string> SplitQName(const std::string& qname) {
  const size_t colon = qname.find(':');
  if (colon == std::string::npos) return {"", qname};
  return {qname.substr(0, colon), qname.substr(colon + 1)};
}

bool QNameIs(const xmlNs* ns, const xmlChar* name, const std::string& qname) {
  if (ns != nullptr && ns->prefix != nullptr) {
    // With a prefix, "x:id" matches prefix x and name id. Without one, the whole qname must equal
    // the name, so "x:id" never matches an unprefixed attribute.
    const size_t plen = strlen(C(ns->prefix));
    return qname.size() > plen && qname.compare(0, plen, C(ns->prefix)) == 0 && qname[plen] == ':' &&
           qname.compare(plen + 1, std::string::npos, C(name)) == 0;
  }
  return qname == C(name);
}

// Parses SelectionNamespaces: blank-separated xmlns:p="uri" (or 'uri').
std::vector<std::pair<std::string, std::string>> ParseSelectionNamespaces(const std::string& value) {
  // Example: xmlns:a="urn:a" xmlns='urn:d' gives the single pair ("a", "urn:a").
  std::vector<std::pair<std::string, std::string>> result;
  size_t p = 0;
  auto skipBlanks = [&] {
    while (p < value.size() && strchr(" \t\r\n", value[p]) != nullptr && value[p] != 0) ++p;
  };
  auto bad = [&]() -> void { Fail("XML: malformed SelectionNamespaces value: " + value); };
  for (;;) {
    skipBlanks();
    if (p >= value.size()) break;
    // Every declaration must begin with xmlns; any other text raises gs::Error naming the whole
    // value.
    if (value.compare(p, 5, "xmlns") != 0) bad();
    p += 5;
    std::string prefix;
    if (p < value.size() && value[p] == ':') {
      const size_t start = ++p;
      while (p < value.size() && value[p] != '=' && strchr(" \t\r\n", value[p]) == nullptr) ++p;
      prefix = value.substr(start, p - start);
      if (prefix.empty()) bad();
    }
    skipBlanks();
    if (p >= value.size() || value[p] != '=') bad();
    ++p;
    skipBlanks();
    if (p >= value.size() || (value[p] != '"' && value[p] != '\'')) bad();
    // The value ends at the next copy of its own opening quote, so a double-quoted value may
    // contain single quotes.
    const size_t close = value.find(value[p], p + 1);
    if (close == std::string::npos) bad();
    // The default namespace has no use in XPath 1.0; it is accepted and ignored.
    if (!prefix.empty()) result.emplace_back(prefix, value.substr(p + 1, close - p - 1));
    p = close + 1;
  }
  return result;
}

// Why libxml2 rejected an XPath: it reports XPath errors by their code,
// with no message text of its own.
std::string XPathReason(const xmlError& error) {
  // Each known XPath code gets a fixed reason. Any other code falls back to libxml2's message with
  // trailing breaks and blanks trimmed, or to "error N" when none is left.
  switch (error.code) {
    case XML_XPATH_NUMBER_ERROR: return "a number is not written right";
    case XML_XPATH_UNFINISHED_LITERAL_ERROR: return "a quoted text is not closed";
    case XML_XPATH_START_LITERAL_ERROR: return "a quoted text was expected";
    case XML_XPATH_VARIABLE_REF_ERROR: return "a variable must begin with $";
    case XML_XPATH_UNDEF_VARIABLE_ERROR: return "undefined variable";
    case XML_XPATH_INVALID_PREDICATE_ERROR: return "invalid predicate";
    case XML_XPATH_EXPR_ERROR: return "invalid expression";
    case XML_XPATH_UNCLOSED_ERROR: return "missing closing brace";
    case XML_XPATH_UNKNOWN_FUNC_ERROR: return "unknown function";
    case XML_XPATH_INVALID_OPERAND: return "invalid operand";
    case XML_XPATH_INVALID_TYPE: return "a value of the wrong type";
    case XML_XPATH_INVALID_ARITY: return "wrong number of arguments";
    case XML_XPATH_INVALID_CTXT_SIZE: return "invalid context size";
    case XML_XPATH_INVALID_CTXT_POSITION: return "invalid context position";
    case XML_XPATH_MEMORY_ERROR: return "out of memory";
    case XML_XPATH_UNDEF_PREFIX_ERROR: return "undefined namespace prefix";
    case XML_XPATH_ENCODING_ERROR: return "the text is not UTF-8";
    case XML_XPATH_INVALID_CHAR_ERROR: return "a character that XML does not allow";
    default: break;
  }
  std::string message = error.message != nullptr ? error.message : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message.empty() ? "error " + std::to_string(error.code) : message;
}

// Where in the expression libxml2 stopped: "at character N" (1-based,
// counting characters, not bytes) or "at the end".
std::string XPathErrorPlace(const xmlError& error) {
  // str1 holds the expression and int1 the byte offset where evaluation stopped; without either,
  // no place is given.
  if (error.str1 == nullptr || error.int1 < 0) return {};
  const std::string expression = error.str1;
  const size_t stop = static_cast<size_t>(error.int1);
  if (stop >= expression.size()) return "at the end";
  // UTF-8 continuation bytes do not start a character.
  const auto characters = std::count_if(expression.begin(), expression.begin() + static_cast<std::ptrdiff_t>(stop),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return "at character " + std::to_string(characters + 1);
}

void CollectXPathError(void* userData, xmlErrorPtr error) {
  auto* message = static_cast<std::string*>(userData);
  // Only the first error is kept; later reports in the same evaluation are dropped until the
  // caller clears the string.
  if (!message->empty() || error == nullptr) return;
  const std::string place = XPathErrorPlace(*error);
  *message = XPathReason(*error) + (place.empty() ? std::string() : " " + place);
}

}  // namespace
}  // namespace detail

using detail::DocGroup;
using detail::DocState;

// ---- handles ------------------------------------------------------------

XmlNode XmlAccess::Node(const std::shared_ptr<DocGroup>& group, xmlNodePtr node) {
  if (node == nullptr) return {};
  if (node->type == XML_DOCUMENT_NODE) {
    DocState* state = DocGroup::Root(group)->StateOf(reinterpret_cast<xmlDocPtr>(node));
    // Only the document that is current in its state becomes an XmlDocument handle. A document
    // replaced by a later load comes back as a plain node handle.
    if (state != nullptr && state->doc() == reinterpret_cast<xmlDocPtr>(node)) return Document(group, state);
  }
  return XmlNode(group, node, nullptr);
}

XmlDocument XmlAccess::Document(const std::shared_ptr<DocGroup>& group, DocState* state) {
  return XmlDocument(group, state);
}

// A document handle has no node_ of its own; its node is whatever document its state's doc()
// returns.
_xmlNode* XmlNode::raw() const { return doc_ != nullptr ? detail::AsNode(doc_->doc()) : node_; }

XmlNode XmlNodeList::item(int32_t i) const {
  // An index out of range gives a null handle, not an error.
  if (i < 0 || i >= length()) return {};
  return XmlAccess::Node(group_, nodes_[i]);
}

// ---- nodes --------------------------------------------------------------

XmlNodeType XmlNode::nodeType() const {
  xmlNodePtr n = raw();
  if (n == nullptr) return XmlNodeType::Null;
  // libxml2 numbers the kinds up to XML_NOTATION_NODE as DOM does, so those values cast straight
  // across. HTML documents and DTDs, numbered above that, are mapped by hand, and every other kind
  // becomes Null.
  switch (n->type) {
    case XML_DTD_NODE: return XmlNodeType::DocumentType;
    case XML_HTML_DOCUMENT_NODE: return XmlNodeType::Document;
    default:
      return n->type <= XML_NOTATION_NODE ? static_cast<XmlNodeType>(n->type) : XmlNodeType::Null;
  }
}

std::string XmlNode::nodeName() const {
  xmlNodePtr n = raw();
  if (n == nullptr) return {};
  // DOM's fixed names for text, CDATA, comment, document and fragment nodes. Elements and
  // attributes get their prefixed name, e.g. prefix "x" and name "a" give "x:a".
  switch (n->type) {
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
      std::string name;
      if (n->ns != nullptr && n->ns->prefix != nullptr) name = detail::C(n->ns->prefix) + std::string(":");
      return name + detail::C(n->name);
    }
    default: return n->name != nullptr ? detail::C(n->name) : "";
  }
}

std::string XmlNode::baseName() const {
  xmlNodePtr n = raw();
  // Only elements, attributes, processing instructions and entity references report a base name;
  // other kinds give an empty string.
  if (n == nullptr || n->name == nullptr) return {};
  if (n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE && n->type != XML_PI_NODE &&
      n->type != XML_ENTITY_REF_NODE)
    return {};
  return detail::C(n->name);
}

std::string XmlNode::prefix() const {
  xmlNodePtr n = raw();
  if (n == nullptr || (n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE)) return {};
  return n->ns != nullptr && n->ns->prefix != nullptr ? detail::C(n->ns->prefix) : "";
}

std::string XmlNode::namespaceURI() const {
  xmlNodePtr n = raw();
  if (n == nullptr || (n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE)) return {};
  return n->ns != nullptr && n->ns->href != nullptr ? detail::C(n->ns->href) : "";
}

std::string XmlNode::xml() const {
  xmlNodePtr n = raw();
  std::string out;
  if (n == nullptr) return out;
  // A whole document comes out about as long as it went in: one allocation.
  if (doc_ != nullptr) out.reserve(doc_->sourceSize + doc_->sourceSize / 16);
  detail::AppendNodeXml(out, n);
  return out;
}

std::string XmlNode::xmlInPlace() const {
  std::string out;
  if (raw() != nullptr) detail::AppendNodeXmlInPlace(out, raw());
  return out;
}

std::string XmlNode::text() const { return raw() != nullptr ? detail::NodeText(raw()) : std::string(); }

void XmlNode::setText(const std::string& value) const {
  xmlNodePtr n = raw();
  detail::RequireNode(n, "setting text");
  switch (n->type) {
    case XML_ELEMENT_NODE: {
      while (n->children != nullptr) detail::Loosen(group_, n->children);
      if (value.empty()) return;
      xmlNodePtr t = xmlNewDocText(n->doc, detail::X(value));
      if (t == nullptr) detail::Fail("Out of memory while setting text");
      detail::Link(n, t, nullptr);
      return;
    }
    // Fail never returns, so this case does not fall through to setNodeValue.
    case XML_DOCUMENT_NODE: detail::Fail("XML: the text of a document cannot be set");
    default: setNodeValue(value);
  }
}

std::string XmlNode::nodeValue() const { return raw() != nullptr ? detail::NodeValue(raw()) : std::string(); }

void XmlNode::setNodeValue(const std::string& value) const {
  xmlNodePtr n = raw();
  detail::RequireNode(n, "setting a value");
  switch (n->type) {
    // An attribute's value is replaced as a single text child.
    case XML_ATTRIBUTE_NODE: detail::SetAttributeValue(reinterpret_cast<xmlAttrPtr>(n), value); return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // xmlNodeSetContent copies the text of these kinds as it stands.
      xmlNodeSetContent(n, detail::X(value));
      return;
    default: detail::Fail("XML: this kind of node has no value to set");
  }
}

XmlNode XmlNode::parentNode() const {
  xmlNodePtr n = raw();
  // An attribute has no parent node here, although libxml2 links it to its element.
  if (n == nullptr || n->type == XML_ATTRIBUTE_NODE) return {};
  return XmlAccess::Node(group_, n->parent);
}

namespace {

// Only these kinds have children in the tree: an entity reference points
// at its declaration and a document type holds declarations, which every
// reference shares and which must not be edited as nodes.
bool HasTreeChildren(xmlNodePtr n) {
  return n != nullptr &&
         (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE);
}

}  // namespace

XmlNode XmlNode::firstChild() const {
  xmlNodePtr n = raw();
  // Kinds without tree children give a null first child even where libxml2 links something under
  // children.
  return HasTreeChildren(n) ? XmlAccess::Node(group_, n->children) : XmlNode();
}

XmlNode XmlNode::lastChild() const {
  xmlNodePtr n = raw();
  return HasTreeChildren(n) ? XmlAccess::Node(group_, n->last) : XmlNode();
}

XmlNode XmlNode::previousSibling() const {
  xmlNodePtr n = raw();
  if (n == nullptr || n->type == XML_ATTRIBUTE_NODE) return {};
  return XmlAccess::Node(group_, n->prev);
}

XmlNode XmlNode::nextSibling() const {
  xmlNodePtr n = raw();
  if (n == nullptr || n->type == XML_ATTRIBUTE_NODE) return {};
  return XmlAccess::Node(group_, n->next);
}

bool XmlNode::hasChildNodes() const { return !firstChild().isNull(); }

XmlNodeList XmlNode::childNodes() const {
  xmlNodePtr n = raw();
  XmlNodeList list;
  // valid_ marks a real list even when it holds no nodes. The list is a snapshot of the children
  // at this moment and does not follow later changes to the tree.
  list.valid_ = true;
  list.group_ = group_;
  if (HasTreeChildren(n))
    for (xmlNodePtr c = n->children; c != nullptr; c = c->next) list.nodes_.push_back(c);
  return list;
}

XmlDocument XmlNode::ownerDocument() const {
  xmlNodePtr n = raw();
  if (n == nullptr || n->type == XML_DOCUMENT_NODE) return {};
  // Looked up through the root, since the node's document may have come into this group by a Join.
  DocState* state = DocGroup::Root(group_)->StateOf(n->doc);
  return state != nullptr ? XmlAccess::Document(group_, state) : XmlDocument();
}

XmlNodeList XmlNode::attributes() const {
  xmlNodePtr n = raw();
  XmlNodeList list;
  list.valid_ = true;
  list.group_ = group_;
  if (n != nullptr && n->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next)
      list.nodes_.push_back(reinterpret_cast<xmlNodePtr>(a));
  return list;
}

XmlNode XmlNode::getAttributeNode(const std::string& name) const {
  xmlNodePtr n = raw();
  if (n == nullptr || n->type != XML_ELEMENT_NODE) return {};
  for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next)
    if (detail::QNameIs(a->ns, a->name, name)) return XmlAccess::Node(group_, reinterpret_cast<xmlNodePtr>(a));
  return {};
}

std::string XmlNode::getAttribute(const std::string& name) const { return getAttributeNode(name).nodeValue(); }

void XmlNode::setAttribute(const std::string& name, const std::string& value) const {
  xmlNodePtr n = raw();
  detail::RequireNode(n, "setting an attribute");
  if (n->type != XML_ELEMENT_NODE) detail::Fail("XML: only elements have attributes");
  // An attribute that already has that qualified name keeps its place and takes the new value.
  XmlNode existing = getAttributeNode(name);
  if (!existing.isNull()) {
    existing.setNodeValue(value);
    return;
  }
  const auto [prefix, local] = detail::SplitQName(name);
  if (local.empty()) detail::Fail("XML: empty attribute name");
  // The prefix is resolved against the declarations in scope at this element.
  xmlNsPtr ns = prefix.empty() ? nullptr : xmlSearchNs(n->doc, n, detail::X(prefix));
  // An unknown prefix stays part of the name, as the caller wrote it.
  xmlAttrPtr a = xmlNewDocProp(n->doc, detail::X(ns != nullptr ? local : name), nullptr);
  if (a == nullptr) detail::Fail("Out of memory while adding an attribute");
  a->ns = ns;
  a->parent = n;
  // Appended by hand after the last attribute, so the new attribute comes last.
  if (n->properties == nullptr) {
    n->properties = a;
  } else {
    xmlAttrPtr last = n->properties;
    while (last->next != nullptr) last = last->next;
    last->next = a;
    a->prev = last;
  }
  // The value is set only after the attribute is linked. An empty value gives an attribute with no
  // text node.
  detail::SetAttributeValue(a, value);
}

void XmlNode::removeAttribute(const std::string& name) const {
  XmlNode a = getAttributeNode(name);
  // Loosened like a removed child, so a handle still held to the attribute stays usable.
  if (!a.isNull()) detail::Loosen(group_, a.raw());
}

XmlNode XmlNode::appendChild(const XmlNode& newChild) const { return insertBefore(newChild, XmlNode()); }

XmlNode XmlNode::insertBefore(const XmlNode& newChild, const XmlNode& refChild) const {
  xmlNodePtr n = raw();
  xmlNodePtr child = newChild.raw();
  xmlNodePtr ref = refChild.raw();
  detail::CheckInsertion(n, child, ref);
  // Inserting a node before itself changes nothing.
  if (child == ref) return newChild;
  // Joining first makes the node's old group and this one share a root. Everything is then freed
  // together, and either handle's group resolves to that root.
  DocGroup::Join(group_, newChild.group_);
  xmlDocPtr target = detail::DocOf(n);
  // Out of its old place first; should the move fail, it stays loose.
  if (child->parent != nullptr) detail::Loosen(group_, child);
  if (child->doc != target) {
    // Moves the subtree into this document: names into its dictionary,
    // namespace references re-bound to declarations in scope at the new
    // place or declared on the moved node.
    if (xmlDOMWrapAdoptNode(nullptr, child->doc, child, target, n, 0) != 0)
      detail::Fail("XML: the node could not be moved into this document");
    detail::Link(n, child, ref);
  } else {
    detail::Link(n, child, ref);
    // Within the same document only the namespace references need rebinding to the declarations at
    // the new place.
    xmlDOMWrapReconcileNamespaces(nullptr, child, 0);
  }
  return XmlAccess::Node(group_, child);
}

XmlNode XmlNode::removeChild(const XmlNode& oldChild) const {
  xmlNodePtr n = raw();
  detail::RequireNode(n, "removing a child");
  // Attributes are never removed here; removeAttribute handles them.
  if (oldChild.raw() == nullptr || oldChild.raw()->parent != n || oldChild.raw()->type == XML_ATTRIBUTE_NODE)
    detail::Fail("XML: the node to remove is not a child of this node");
  detail::Loosen(group_, oldChild.raw());
  return XmlAccess::Node(group_, oldChild.raw());
}

XmlNode XmlNode::replaceChild(const XmlNode& newChild, const XmlNode& oldChild) const {
  xmlNodePtr n = raw();
  if (oldChild.raw() == nullptr || oldChild.raw()->parent != n)
    detail::Fail("XML: the node to replace is not a child of this node");
  if (newChild.raw() == oldChild.raw()) return oldChild;
  // Inserting before oldChild and then removing it puts the new node in its place. The old child
  // is returned loose but still alive.
  insertBefore(newChild, oldChild);
  return removeChild(oldChild);
}

XmlNode XmlNode::cloneNode(bool deep) const {
  xmlNodePtr n = raw();
  detail::RequireNode(n, "cloning");
  if (n->type == XML_DOCUMENT_NODE) detail::Fail("XML: a document cannot be cloned here");
  xmlNodePtr copy;
  if (n->type == XML_ATTRIBUTE_NODE) {
    // Built by hand: libxml2's copy drops the namespace of an attribute
    // copied on its own.
    auto* a = reinterpret_cast<xmlAttrPtr>(n);
    xmlAttrPtr c = xmlNewDocProp(a->doc, a->name, nullptr);
    if (c != nullptr) {
      c->ns = a->ns;
      detail::SetAttributeValue(c, detail::NodeValue(n));
    }
    copy = reinterpret_cast<xmlNodePtr>(c);
  } else {
    // Passing 2 copies the node with its attributes and namespaces but no children; passing 1
    // copies the whole subtree.
    copy = xmlDocCopyNode(n, n->doc, deep ? 1 : 2);
  }
  if (copy == nullptr) detail::Fail("XML: the node could not be copied");
  // The copy belongs to no tree yet, so it joins the loose nodes and lives until it is inserted or
  // the group ends.
  DocGroup::Root(group_)->loose.push_back(copy);
  return XmlAccess::Node(group_, copy);
}

namespace {

// An XPath context over doc with the document's SelectionNamespaces whose
// errors are collected in Message.
xmlXPathContextPtr selectionContext(xmlDocPtr doc, const std::shared_ptr<DocGroup>& group, std::string* Message) {
  // Errors go to CollectXPathError, which writes into *Message, so Message must outlive the
  // context.
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  if (ctx == nullptr) detail::Fail("Out of memory while evaluating XPath");
  ctx->error = detail::CollectXPathError;
  ctx->userData = Message;
  // Only prefixes set through SelectionNamespaces are known; a prefixed path without them fails as
  // an undefined namespace prefix.
  if (const DocState* state = DocGroup::Root(group)->StateOf(doc))
    for (const auto& [prefix, uri] : state->selectionNamespaces)
      xmlXPathRegisterNs(ctx, detail::X(prefix), detail::X(uri));
  return ctx;
}

}  // namespace

XmlNodeList XmlNode::selectNodes(const std::string& xpath) const {
  xmlNodePtr n = raw();
  detail::RequireNode(n, "selectNodes");
  std::string message;
  xmlXPathContextPtr ctx = selectionContext(detail::DocOf(n), group_, &message);
  // Relative paths are evaluated from this node.
  ctx->node = n;
  xmlXPathObjectPtr result = xmlXPathEvalExpression(detail::X(xpath), ctx);
  // Freed before the checks, since the result points into the tree, not into the context.
  xmlXPathFreeContext(ctx);
  // A collected message counts as a failure even when libxml2 still returned a result.
  if (result == nullptr || !message.empty()) {
    if (result != nullptr) xmlXPathFreeObject(result);
    throw gs::Error("XPath error: " + (message.empty() ? std::string("invalid expression") : message) + ": " +
                    xpath);
  }
  // Expressions such as count(...) yield numbers or strings and are refused here.
  if (result->type != XPATH_NODESET) {
    xmlXPathFreeObject(result);
    throw gs::Error("XPath error: the expression does not select nodes: " + xpath);
  }
  XmlNodeList list;
  list.valid_ = true;
  list.group_ = group_;
  if (xmlNodeSetPtr set = result->nodesetval) {
    list.nodes_.reserve(set->nodeNr);
    // Namespace nodes are copies that die with the result; they are left out.
    for (int i = 0; i < set->nodeNr; ++i)
      if (set->nodeTab[i]->type != XML_NAMESPACE_DECL) list.nodes_.push_back(set->nodeTab[i]);
  }
  xmlXPathFreeObject(result);
  return list;
}

XmlNode XmlNode::selectSingleNode(const std::string& xpath) const { return selectNodes(xpath).item(0); }

XmlNodeSelector::XmlNodeSelector(const XmlDocument& doc)
    : group_(XmlAccess::Group(doc)), context_(selectionContext(doc.rawDoc(), group_, &message_)) {}

XmlNodeSelector::~XmlNodeSelector() {
  // Each cached expression and the shared context are freed once, when the selector goes.
  for (auto& [xpath, expression] : compiled_) xmlXPathFreeCompExpr(expression);
  xmlXPathFreeContext(context_);
}

XmlNodeList XmlNodeSelector::selectNodes(const XmlNode& node, const std::string& xpath) {
  xmlNodePtr n = node.raw();
  detail::RequireNode(n, "selectNodes");
  // An expression the engine refuses goes the plain way, which names the
  // reason and the place in the expression as every selection does.
  const auto plainly = [&] { return node.selectNodes(xpath); };
  // Cleared on every call, because the shared context keeps collecting into message_ for the
  // selector's whole life.
  message_.clear();
  // Compiled expressions are cached by their exact text and searched linearly. The cache only
  // grows while the selector lives.
  auto known = std::find_if(compiled_.begin(), compiled_.end(), [&](const auto& entry) { return entry.first == xpath; });
  if (known == compiled_.end()) {
    xmlXPathCompExprPtr expression = xmlXPathCtxtCompile(context_, detail::X(xpath));
    if (expression == nullptr || !message_.empty()) {
      if (expression != nullptr) xmlXPathFreeCompExpr(expression);
      // A failed expression is not cached, so it is compiled again on its next use.
      return plainly();
    }
    compiled_.emplace_back(xpath, expression);
    known = compiled_.end() - 1;
  }
  // The context's node is set anew on each call. Its namespaces are the ones the document had when
  // the selector was made, so SelectionNamespaces set later do not reach it.
  context_->node = n;
  xmlXPathObjectPtr result = xmlXPathCompiledEval(known->second, context_);
  if (result == nullptr || !message_.empty() || result->type != XPATH_NODESET) {
    if (result != nullptr) xmlXPathFreeObject(result);
    return plainly();
  }
  std::vector<xmlNodePtr> nodes;
  if (xmlNodeSetPtr set = result->nodesetval) {
    nodes.reserve(set->nodeNr);
    // Namespace nodes are copies that die with the result; they are left out.
    for (int i = 0; i < set->nodeNr; ++i)
      if (set->nodeTab[i]->type != XML_NAMESPACE_DECL) nodes.push_back(set->nodeTab[i]);
  }
  xmlXPathFreeObject(result);
  return XmlAccess::List(group_, std::move(nodes));
}

XmlNode XmlNodeSelector::selectSingleNode(const XmlNode& node, const std::string& xpath) {
  return selectNodes(node, xpath).item(0);
}

XmlNodeList XmlAccess::List(const std::shared_ptr<detail::DocGroup>& group, std::vector<xmlNodePtr> nodes) {
  XmlNodeList list;
  list.valid_ = true;
  list.group_ = group;
  list.nodes_ = std::move(nodes);
  return list;
}

// ---- documents ----------------------------------------------------------

XmlDocument XmlDocument::create() {
  // A new document starts in a group of its own, with one state holding one empty document.
  auto group = std::make_shared<DocGroup>();
  auto state = std::make_unique<DocState>();
  state->docs.push_back(detail::NewEmptyDoc());
  DocState* raw = state.get();
  group->states.push_back(std::move(state));
  return XmlDocument(group, raw);
}

namespace {

// Makes the parsed document the current one of the state (an empty one
// when the parse failed), keeping the earlier document for nodes still held.
bool TakeParse(DocState* state, detail::ParseResult&& parsed) {
  // A failed parse still gets a fresh empty document, so documentElement is then null and
  // parseError holds the reason.
  const bool ok = parsed.doc != nullptr;
  state->docs.push_back(ok ? parsed.doc : detail::NewEmptyDoc());
  state->parseError = std::move(parsed.error);
  state->declaredEncoding = ok ? std::move(parsed.declaredEncoding) : std::string();
  state->sourceSize = ok ? parsed.sourceSize : 0;
  // Element ends are taken even from a failed parse, while encoding and source size are reset.
  state->elementEnds = std::move(parsed.elementEnds);
  return ok;
}

}  // namespace

bool XmlDocument::load(const std::string& path) const {
  if (doc_ == nullptr) detail::Fail("XML: load on an empty document handle");
  // Only loadXML passes recordElementEnds; a file load uses just the white-space setting.
  return TakeParse(doc_, detail::ParseFile(path, doc_->preserveWhiteSpace));
}

bool XmlDocument::loadXML(const std::string& text) const {
  if (doc_ == nullptr) detail::Fail("XML: loadXML on an empty document handle");
  return TakeParse(doc_, detail::ParseMemory(text, doc_->preserveWhiteSpace, doc_->recordElementEnds));
}

XmlParseError XmlDocument::parseError() const { return doc_ != nullptr ? doc_->parseError : XmlParseError(); }

XmlNode XmlDocument::documentElement() const {
  if (doc_ == nullptr) return {};
  return XmlAccess::Node(group_, xmlDocGetRootElement(doc_->doc()));
}

_xmlDoc* XmlDocument::rawDoc() const { return doc_ != nullptr ? doc_->doc() : nullptr; }

void XmlDocument::setProperty(const std::string& name, const std::string& value) const {
  if (doc_ == nullptr) detail::Fail("XML: setProperty on an empty document handle");
  if (name == "SelectionNamespaces") {
    doc_->selectionNamespaces = detail::ParseSelectionNamespaces(value);
    // The text is kept as written, so getProperty returns it unchanged.
    doc_->selectionNamespacesText = value;
  } else if (name == "AllowDocumentFunction") {
    // Only "true" or "1" switches it on; any other value switches it off.
    doc_->allowDocumentFunction = value == "true" || value == "1";
  } else {
    detail::Fail("XML: unknown document property: " + name);
  }
}

std::string XmlDocument::getProperty(const std::string& name) const {
  if (doc_ == nullptr) return {};
  if (name == "SelectionNamespaces") return doc_->selectionNamespacesText;
  if (name == "AllowDocumentFunction") return doc_->allowDocumentFunction ? "true" : "false";
  // Fail never returns, so no value is needed after it.
  detail::Fail("XML: unknown document property: " + name);
}

void XmlDocument::setPreserveWhiteSpace(bool preserve) const {
  if (doc_ != nullptr) doc_->preserveWhiteSpace = preserve;
}

bool XmlDocument::preserveWhiteSpace() const { return doc_ != nullptr && doc_->preserveWhiteSpace; }

void XmlDocument::setRecordElementEnds(bool record) const {
  if (doc_ != nullptr) doc_->recordElementEnds = record;
}

const std::vector<std::pair<_xmlNode*, size_t>>& XmlDocument::elementEndsInText() const {
  static const std::vector<std::pair<_xmlNode*, size_t>> none;
  // An empty handle gets a shared empty list, so the returned reference is always valid.
  return doc_ != nullptr ? doc_->elementEnds : none;
}

size_t XmlDocument::elementEndInText(const XmlNode& element) const {
  const xmlNodePtr n = element.raw();
  // npos for an empty handle, a null node, or a node of another or an older document.
  if (doc_ == nullptr || n == nullptr || n->doc != doc_->doc()) return std::string::npos;
  for (const auto& [recorded, end] : doc_->elementEnds)
    if (recorded == n) return end;
  return std::string::npos;
}

namespace {

// A node freshly created by libxml2 joins the loose list; null here means the creation failed.
XmlNode Loose(const std::shared_ptr<DocGroup>& group, xmlNodePtr n) {
  if (n == nullptr) detail::Fail("Out of memory while creating a node");
  DocGroup::Root(group)->loose.push_back(n);
  return XmlAccess::Node(group, n);
}

}  // namespace

XmlNode XmlDocument::createElement(const std::string& name) const {
  return createElementNS("", name);
}

XmlNode XmlDocument::createElementNS(const std::string& namespaceURI, const std::string& qualifiedName) const {
  if (doc_ == nullptr) detail::Fail("XML: createElement on an empty document handle");
  const auto [prefix, local] = detail::SplitQName(qualifiedName);
  if (local.empty()) detail::Fail("XML: empty element name");
  xmlDocPtr doc = doc_->doc();
  // Without a namespace, the whole qualified name, prefix included, becomes the element's name.
  if (namespaceURI.empty()) return Loose(group_, xmlNewDocNode(doc, nullptr, detail::X(qualifiedName), nullptr));
  xmlNodePtr el = xmlNewDocNode(doc, nullptr, detail::X(local), nullptr);
  if (el == nullptr) detail::Fail("Out of memory while creating an element");
  // The element carries the declaration of its namespace, marked as implied:
  // the writer leaves it out where the element's place already declares it.
  el->ns = xmlNewNs(el, detail::X(namespaceURI), prefix.empty() ? nullptr : detail::X(prefix));
  // xmlNewNs gives null for the reserved prefix "xml" or an invalid one.
  if (el->ns == nullptr) detail::Fail("XML: invalid namespace prefix: " + prefix);
  detail::MarkImplied(el->ns);
  return Loose(group_, el);
}

XmlNode XmlDocument::createAttribute(const std::string& name) const {
  if (doc_ == nullptr) detail::Fail("XML: createAttribute on an empty document handle");
  xmlDocPtr doc = doc_->doc();
  const auto [prefix, local] = detail::SplitQName(name);
  if (prefix == "xml") {
    xmlAttrPtr a = xmlNewDocProp(doc, detail::X(local), nullptr);
    // The "xml" prefix binds to libxml2's built-in namespace, found through the document.
    if (a != nullptr) a->ns = xmlSearchNs(doc, detail::AsNode(doc), BAD_CAST "xml");
    return Loose(group_, reinterpret_cast<xmlNodePtr>(a));
  }
  // Any other prefix stays part of the name, with no namespace.
  return Loose(group_, reinterpret_cast<xmlNodePtr>(xmlNewDocProp(doc, detail::X(name), nullptr)));
}

XmlNode XmlDocument::createTextNode(const std::string& text) const {
  if (doc_ == nullptr) detail::Fail("XML: createTextNode on an empty document handle");
  return Loose(group_, xmlNewDocText(doc_->doc(), detail::X(text)));
}

XmlNode XmlDocument::createComment(const std::string& text) const {
  if (doc_ == nullptr) detail::Fail("XML: createComment on an empty document handle");
  return Loose(group_, xmlNewDocComment(doc_->doc(), detail::X(text)));
}

XmlNode XmlDocument::createProcessingInstruction(const std::string& target, const std::string& data) const {
  if (doc_ == nullptr) detail::Fail("XML: createProcessingInstruction on an empty document handle");
  return Loose(group_, xmlNewDocPI(doc_->doc(), detail::X(target), detail::X(data)));
}

namespace {

bool IsUtf8Name(const std::string& encoding) {
  std::string e;
  // Case, dashes and underscores are ignored, so "utf-8", "UTF_8" and "utf8" all become "UTF8".
  for (char c : encoding)
    if (c != '-' && c != '_') e.push_back(static_cast<char>(toupper(static_cast<unsigned char>(c))));
  return e == "UTF8";
}

// The text in the named encoding; characters it cannot hold become
// character references. UTF-8 text is handed back as it is.
std::string Encode(std::string text, const std::string& encoding) {
  // An empty encoding name counts as UTF-8, so the text goes out unchanged.
  if (encoding.empty() || IsUtf8Name(encoding)) return text;
  xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.c_str());
  if (handler == nullptr) throw gs::Error("XML: the document's encoding is not supported: " + encoding);
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlOutputBufferPtr out = xmlOutputBufferCreateBuffer(buffer, handler);
  if (out == nullptr) {
    xmlBufferFree(buffer);
    throw gs::Error("Out of memory while encoding a document");
  }
  // Closing flushes the converter into buffer. The bytes are copied out and the buffer freed
  // before any error is raised, so the buffer is freed on both paths.
  const int written = xmlOutputBufferWrite(out, static_cast<int>(text.size()), text.data());
  const int closed = xmlOutputBufferClose(out);
  std::string bytes(detail::C(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  xmlBufferFree(buffer);
  if (written < 0 || closed < 0) throw gs::Error("XML: the document could not be written as " + encoding);
  return bytes;
}

}  // namespace

void XmlDocument::save(const std::string& path) const {
  if (doc_ == nullptr) detail::Fail("XML: save on an empty document handle");
  std::string text;
  // The declaration names the encoding the loaded document declared, and Encode then converts to
  // that same encoding.
  detail::AppendDocumentXml(text, doc_->doc(), detail::DeclarationMode::WithEncoding, doc_->declaredEncoding);
  QString error;
  if (!WriteFileAtomically(QString::fromStdString(path), Encode(std::move(text), doc_->declaredEncoding), &error))
    throw gs::Error("The file could not be written: " + path + ": " + error.toStdString());
}

}  // namespace gs
