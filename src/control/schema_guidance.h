// What a TEI schema (an XML Schema document) says about an element: its
// documentation, the attributes it allows and the child elements its
// content model allows. The schema is read once into an index when it is
// first asked about, so a look-up while the user types costs a few map
// finds instead of XPath scans over the whole schema.
//
// TEI schemas collect attributes in attribute groups ("att.global.attributes"
// gathering "att.global.attribute.xmlid", ...) and content in model groups
// ("model.phrase") and macro types ("macro.paraContent"); the look-ups follow
// these references until only attribute and element names are left.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lz_xml.h"

struct _xmlNode;

namespace gs {

inline const std::string XSD_NAMESPACE = "http://www.w3.org/2001/XMLSchema";

// Loads the schema file Path into Schema (XPath prefix "xs" bound). Without
// SemicolonAllowed every "xml:" of the schema's text reads "xml_", so that
// the attributes of the XML namespace are listed as xml_id, xml_lang. The
// document remembers the file and the form it holds (see HoldsSchemaFile)
// and keeps Path as its location, so validation against it compiles the
// file itself. False when the file does not parse; Schema is then empty.
bool LoadSchemaFile(const XmlDocument& Schema, const std::string& Path, bool SemicolonAllowed);
// True when Schema holds the file Path in the given form, loaded by
// LoadSchemaFile.
bool HoldsSchemaFile(const XmlDocument& Schema, const std::string& Path, bool SemicolonAllowed);

class SchemaGuide {
 public:
  explicit SchemaGuide(const XmlDocument& Schema);

  // The documentation text of the first declaration of that name; empty
  // when there is none.
  std::string ElementExplanation(const std::string& Ele) const;
  std::string AttributeExplanation(const std::string& Attr) const;
  // Names one a line (each followed by CR LF), sorted and unique without
  // regard to letter case; empty for an element the schema does not declare.
  std::string PermissibleAttributes(const std::string& Ele) const;
  std::string PermissibleElements(const std::string& Ele) const;

 private:
  using Nodes = std::vector<_xmlNode*>;
  // A reference found in a declaration: a final name, or a group or type
  // whose own references are followed.
  // Element refs may name the head of a substitution group (how trang
  // writes some TEI model classes): its members stand in for it, and an
  // abstract head is no name of its own.
  enum class RefKind { Name, Element, AttributeGroup, ModelGroup, ComplexType };
  struct Ref {
    RefKind kind;
    std::string name;
  };

  void Index(_xmlNode* node);
  // The attribute references below the children of each declaration.
  std::vector<Ref> AttributeRefs(const Nodes& declarations, bool directChildrenOnly) const;
  // The content references below the children of each declaration.
  std::vector<Ref> ContentRefs(const Nodes& declarations) const;
  // The names reached from Start, each group or type followed once.
  std::string Resolve(std::vector<Ref> start, bool attributes) const;
  // The local name of a QName written in a reference when it names a
  // declaration of this schema; empty otherwise.
  std::string OwnName(_xmlNode* node, const std::string& qname) const;

  XmlDocument schema_;  // keeps the indexed nodes alive
  std::string targetNamespace_;
  std::map<std::string, Nodes> elements_, attributeGroups_, modelGroups_, complexTypes_;
  std::map<std::string, std::string> elementDocs_, attributeDocs_;
  std::map<std::string, std::vector<std::string>> substitutes_;  // head -> members
  std::set<std::string> abstractElements_;
  mutable std::map<std::string, std::string> attributeLists_, elementLists_;
};

// The guides of the last few schema documents indexed. A document that was
// loaded anew since gets a new guide.
class SchemaGuideCache {
 public:
  // Null for a null or empty schema document.
  const SchemaGuide* For(const XmlDocument& Schema);

 private:
  struct Entry {
    const void* tree;  // the document's tree the guide was made from
    std::unique_ptr<SchemaGuide> guide;
  };
  static constexpr size_t KMaxEntries = 4;
  std::deque<Entry> entries_;
};

}  // namespace gs
