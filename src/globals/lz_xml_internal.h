// Inside the XML layer: how documents are owned and shared, the parser
// entry points and the serialiser. Not for callers outside lz_xml*.cpp.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lz_xml.h"

namespace gs::detail {

// Elements of a parsed text with the byte offset just past each one's end
// tag, in the order the end tags stand.
using ElementEnds = std::vector<std::pair<xmlNodePtr, size_t>>;

// One document handle's state: its libxml2 documents (the last is the
// current one; a reload keeps the earlier ones for the nodes still held
// from them) and its properties.
struct DocState {
  std::vector<xmlDocPtr> docs;
  std::vector<std::pair<std::string, std::string>> selectionNamespaces;  // prefix, uri
  std::string selectionNamespacesText;
  bool allowDocumentFunction = false;
  bool preserveWhiteSpace = false;
  bool recordElementEnds = false;
  XmlParseError parseError;
  std::string declaredEncoding;  // as the last parsed declaration named it
  size_t sourceSize = 0;         // bytes of the last parse
  ElementEnds elementEnds;       // of the current document, when recorded

  xmlDocPtr doc() const { return docs.back(); }
};

// Documents that have exchanged nodes live and die together: each handle
// holds a group, groups that meet are joined (the joined one points at the
// surviving root and hands over what it owns), and the root frees every
// document and every node taken out of a tree when the last handle goes.
class DocGroup {
 public:
  DocGroup() = default;
  DocGroup(const DocGroup&) = delete;
  DocGroup& operator=(const DocGroup&) = delete;
  ~DocGroup();

  // The surviving root of the group g belongs to.
  static std::shared_ptr<DocGroup> Root(const std::shared_ptr<DocGroup>& g);
  // Joins the groups of a and b; returns the root.
  static std::shared_ptr<DocGroup> Join(const std::shared_ptr<DocGroup>& a, const std::shared_ptr<DocGroup>& b);

  // Only meaningful on a root.
  std::vector<std::unique_ptr<DocState>> states;
  // Nodes taken out of a tree or made outside one; those still outside a
  // tree when the group dies are freed with it.
  std::vector<xmlNodePtr> loose;

  DocState* StateOf(xmlDocPtr doc) const;

 private:
  std::shared_ptr<DocGroup> parent_;
};

// A parsed document (null when the text or file is not well-formed) with
// the first error and the encoding the declaration named.
struct ParseResult {
  xmlDocPtr doc = nullptr;  // null when it did not parse
  XmlParseError error;
  std::string declaredEncoding;
  size_t sourceSize = 0;  // bytes parsed: a good guess at the size of the xml
  ElementEnds elementEnds;  // when asked for
};

// With recordEnds, the result lists where each element of the text ends
// (not those read from an entity's replacement text).
ParseResult ParseMemory(const std::string& text, bool preserveWhiteSpace, bool recordEnds);
ParseResult ParseFile(const std::string& path, bool preserveWhiteSpace);

// A namespace declaration that code added only to give a new element its
// namespace; the writer omits it where the place already declares it.
void MarkImplied(xmlNsPtr ns);

// Serialising (lz_xml_write.cpp)
enum class DeclarationMode { AsParsed, WithEncoding };
void AppendNodeXml(std::string& out, xmlNodePtr node);
// The node as its document's xml writes it where it stands: the namespace
// declarations its ancestors write are not repeated.
void AppendNodeXmlInPlace(std::string& out, xmlNodePtr node);
void AppendDocumentXml(std::string& out, xmlDocPtr doc, DeclarationMode mode, const std::string& encoding);
std::string NodeText(xmlNodePtr node);
std::string NodeValue(xmlNodePtr node);

}  // namespace gs::detail

namespace gs {

// Builds handles for the layer's own code.
struct XmlAccess {
  static XmlNode Node(const std::shared_ptr<detail::DocGroup>& group, xmlNodePtr node);
  static XmlDocument Document(const std::shared_ptr<detail::DocGroup>& group, detail::DocState* state);
  static const std::shared_ptr<detail::DocGroup>& Group(const XmlNode& n) { return n.group_; }
  static detail::DocState* State(const XmlDocument& d) { return d.doc_; }
  static XmlNodeList List(const std::shared_ptr<detail::DocGroup>& group, std::vector<xmlNodePtr> nodes);
};

}  // namespace gs
