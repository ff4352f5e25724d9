// The schema index: one walk over the schema's declarations, then look-ups
// that follow group and type references with each one visited once, so a
// group that refers to itself (directly or round about) ends the walk
// instead of keeping it going.
#include "schema_guidance.h"

#include <libxml/tree.h>

#include <algorithm>
#include <set>
#include <utility>

#include "lz_sls.h"
#include "lz_strings.h"

namespace gs {

namespace {

// What a loaded schema document holds is marked in the document itself:
// its location is the file, and its private pointer names the form. A
// document loaded anew (or by anyone else) carries neither mark.
char colonFormMark;
char underscoreFormMark;
// Only the two addresses matter, as distinct marks for the two forms; the chars themselves are
// never read.
const void* FormMark(bool SemicolonAllowed) { return SemicolonAllowed ? &colonFormMark : &underscoreFormMark; }

// A null libxml string, such as a missing href or URL, reads as the empty string.
std::string AsString(const xmlChar* s) { return s != nullptr ? reinterpret_cast<const char*>(s) : std::string(); }

bool IsXsd(const xmlNode* node, const char* localName) {
  // Matches on the namespace URI, not the prefix, so "xs:element", "xsd:element" and an unprefixed
  // element under a default XSD namespace all count.
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr && AsString(node->ns->href) == XSD_NAMESPACE &&
         xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(localName));
}

bool HasAttribute(const xmlNode* node, const char* name) {
  return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// The value comes back as a copy that must be freed. A missing attribute and an empty one both
// give "", and only HasAttribute tells them apart.
std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string result = AsString(value);
  xmlFree(value);
  return result;
}

// The trimmed text of the node's descendants.
std::string TextOf(const xmlNode* node) {
  // Concatenates the text of every descendant, so a documentation element holding markup gives its
  // plain text.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = TrimBlanks(AsString(content));
  xmlFree(content);
  return text;
}

// Calls visit for every element below each declaration, in document
// order: from its children on (FromDepth 1), or below its children
// (FromDepth 2).
template <typename Visit>
void Descendants(const std::vector<xmlNode*>& declarations, int FromDepth, Visit visit) {
  // Iterative depth-first walk with an explicit stack. Children are pushed last to first, so the
  // first child pops first and document order holds. Example: for
  // <xs:element><xs:complexType><xs:attribute/></xs:complexType></xs:element>, depth 2 skips the
  // complexType itself and visits the attribute.
  for (xmlNode* declaration : declarations) {
    for (xmlNode* child = declaration->children; child != nullptr; child = child->next) {
      std::vector<xmlNode*> stack;
      if (FromDepth == 1) stack.push_back(child);
      else
        for (xmlNode* n = child->last; n != nullptr; n = n->prev) stack.push_back(n);
      while (!stack.empty()) {
        xmlNode* n = stack.back();
        stack.pop_back();
        // Text and comment nodes are dropped without visiting.
        if (n->type != XML_ELEMENT_NODE) continue;
        visit(n);
        for (xmlNode* c = n->last; c != nullptr; c = c->prev) stack.push_back(c);
      }
    }
  }
}

// Below the children of each declaration (descendants at depth two and
// more): an element's content model and attributes sit inside its type.
template <typename Visit>
void BelowChildren(const std::vector<xmlNode*>& declarations, Visit visit) {
  Descendants(declarations, 2, visit);
}

}  // namespace

bool LoadSchemaFile(const XmlDocument& Schema, const std::string& Path, bool SemicolonAllowed) {
  bool loaded = Schema.load(Path);
  // Binds the "xs" prefix used by XPath queries on this document.
  Schema.setProperty("SelectionNamespaces", "xmlns:xs=\"" + XSD_NAMESPACE + "\"");
  // Attributes of the XML namespace then read as xml_id, xml_lang.
  if (loaded && !SemicolonAllowed) loaded = Schema.loadXML(R_("xml:", "xml_", Schema.xml()));
  if (!loaded) return false;
  // Both forms end here, so the location is Path whichever load produced the tree. The old URL
  // string belongs to the document, which is why it is freed before being replaced.
  xmlDocPtr doc = Schema.rawDoc();
  if (doc->URL != nullptr) xmlFree(const_cast<xmlChar*>(doc->URL));
  doc->URL = xmlStrdup(reinterpret_cast<const xmlChar*>(Path.c_str()));
  doc->_private = const_cast<void*>(FormMark(SemicolonAllowed));
  return true;
}

bool HoldsSchemaFile(const XmlDocument& Schema, const std::string& Path, bool SemicolonAllowed) {
  const xmlDocPtr doc = Schema.isNull() ? nullptr : Schema.rawDoc();
  // Path is compared as an exact string, so another spelling of the same file counts as not held.
  return doc != nullptr && doc->_private == FormMark(SemicolonAllowed) && AsString(doc->URL) == Path;
}

SchemaGuide::SchemaGuide(const XmlDocument& Schema) : schema_(Schema) {
  xmlNode* root = xmlDocGetRootElement(Schema.rawDoc());
  // A schema without a root leaves every map empty. Every look-up then returns "".
  if (root == nullptr) return;
  // Empty when the root has no targetNamespace. OwnName then accepts only names that resolve to no
  // namespace.
  targetNamespace_ = Attribute(root, "targetNamespace");
  Index(root);
}

// Walks siblings and, recursively, their children, so named declarations at every depth are
// indexed, not just top-level ones. Several declarations of one name all go into that name's
// vector.
void SchemaGuide::Index(xmlNode* node) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (HasAttribute(node, "name")) {
      const std::string name = Attribute(node, "name");
      if (IsXsd(node, "element")) {
        elements_[name].push_back(node);
        // Compared with the exact text "true".
        if (Attribute(node, "abstract") == "true") abstractElements_.insert(name);
        // An absent substitutionGroup, or a head in another namespace, gives "" and records
        // nothing.
        const std::string head = OwnName(node, TrimBlanks(Attribute(node, "substitutionGroup")));
        if (!head.empty()) substitutes_[head].push_back(name);
        // Only the first declaration of a name contributes documentation. The first
        // xs:documentation in document order below its children is taken.
        if (!elementDocs_.count(name)) {
          xmlNode* documentation = nullptr;
          BelowChildren({node}, [&](xmlNode* n) {
            if (documentation == nullptr && IsXsd(n, "documentation")) documentation = n;
          });
          if (documentation != nullptr) elementDocs_[name] = TextOf(documentation);
        }
      } else if (IsXsd(node, "attribute")) {
        // The loop stops once the name has documentation, so later declarations of the same
        // attribute add none. Only annotation children directly under the declaration are
        // searched.
        for (xmlNode* a = node->children; a != nullptr && !attributeDocs_.count(name); a = a->next) {
          if (!IsXsd(a, "annotation")) continue;
          for (xmlNode* d = a->children; d != nullptr; d = d->next) {
            if (IsXsd(d, "documentation")) {
              attributeDocs_[name] = TextOf(d);
              break;
            }
          }
        }
      } else if (IsXsd(node, "attributeGroup")) {
        attributeGroups_[name].push_back(node);
      } else if (IsXsd(node, "group")) {
        modelGroups_[name].push_back(node);
      } else if (IsXsd(node, "complexType")) {
        complexTypes_[name].push_back(node);
      }
    }
    Index(node->children);
  }
}

// Resolves the prefix against namespaces in scope at node. With no prefix, the default namespace
// applies. Example, with targetNamespace TEI and xmlns:tei bound to it: "tei:p" gives "p".
// "xs:string" gives "", and so does an unbound prefix.
std::string SchemaGuide::OwnName(xmlNode* node, const std::string& qname) const {
  const size_t colon = qname.find(':');
  const std::string prefix = colon == std::string::npos ? std::string() : qname.substr(0, colon);
  const std::string local = colon == std::string::npos ? qname : qname.substr(colon + 1);
  const xmlNs* ns = xmlSearchNs(node->doc, node,
                                prefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(prefix.c_str()));
  if (ns == nullptr && !prefix.empty()) return {};
  const std::string uri = ns != nullptr ? AsString(ns->href) : std::string();
  return uri == targetNamespace_ ? local : std::string();
}

// True is used for an attribute group's own children. False is used for an element declaration,
// whose attributes sit inside its type at any depth.
std::vector<SchemaGuide::Ref> SchemaGuide::AttributeRefs(const Nodes& declarations, bool directChildrenOnly) const {
  std::vector<Ref> refs;
  auto take = [&](xmlNode* n) {
    if (IsXsd(n, "attributeGroup") && HasAttribute(n, "ref")) {
      const std::string group = OwnName(n, Attribute(n, "ref"));
      if (!group.empty()) refs.push_back({RefKind::AttributeGroup, group});
    } else if (IsXsd(n, "attribute")) {
      // Names and references of attributes as written: "xml:id" (or
      // "xml_id") stays as it is.
      for (const char* which : {"ref", "name"}) {
        const std::string name = TrimBlanks(Attribute(n, which));
        if (!name.empty()) refs.push_back({RefKind::Name, name});
      }
    }
  };
  if (directChildrenOnly) {
    for (xmlNode* declaration : declarations) {
      for (xmlNode* child = declaration->children; child != nullptr; child = child->next) take(child);
    }
  } else {
    BelowChildren(declarations, take);
  }
  return refs;
}

std::vector<SchemaGuide::Ref> SchemaGuide::ContentRefs(const Nodes& declarations) const {
  std::vector<Ref> refs;
  const auto take = [&](xmlNode* n) {
    RefKind kind;
    const char* attribute = "ref";
    // Only references count here: an element with a name but no ref gives "" and is left out.
    if (IsXsd(n, "extension")) {
      kind = RefKind::ComplexType;
      attribute = "base";
    } else if (IsXsd(n, "element")) {
      kind = RefKind::Element;
    } else if (IsXsd(n, "group")) {
      kind = RefKind::ModelGroup;
    } else {
      return;
    }
    const std::string name = OwnName(n, Attribute(n, attribute));
    if (!name.empty()) refs.push_back({kind, name});
  };
  // An element's content model sits inside its type; a model group or a
  // macro type may hold a reference as its own child (trang writes
  // <xs:complexType><xs:group ref=.../>).
  for (xmlNode* declaration : declarations) Descendants({declaration}, IsXsd(declaration, "element") ? 2 : 1, take);
  return refs;
}

std::string SchemaGuide::Resolve(std::vector<Ref> start, bool attributes) const {
  // One list collects names from every branch, so a name reached twice appears once.
  TStringList names(true, TDuplicates::dupIgnore);
  std::set<std::pair<RefKind, std::string>> followed;
  std::vector<Ref> work = std::move(start);
  while (!work.empty()) {
    const Ref ref = std::move(work.back());
    work.pop_back();
    if (ref.kind == RefKind::Name) {
      names.Add(ref.name);
      continue;
    }
    // Keyed on kind and name together, so a group and a type sharing a name are each followed.
    // Whatever is followed once is skipped after that. Example: if model.phrase holds a ref to hi
    // and to model.phrase itself, the second visit is dropped and the walk ends with "hi".
    if (!followed.insert({ref.kind, ref.name}).second) continue;
    if (ref.kind == RefKind::Element) {
      // Substitution members go back on the work list as elements, so chained groups are followed
      // too. The followed set keeps a loop among them from repeating.
      if (!abstractElements_.count(ref.name)) names.Add(ref.name);
      const auto members = substitutes_.find(ref.name);
      if (members == substitutes_.end()) continue;
      for (const std::string& member : members->second) work.push_back({RefKind::Element, member});
      continue;
    }
    const std::map<std::string, Nodes>& table = ref.kind == RefKind::AttributeGroup ? attributeGroups_
                                                : ref.kind == RefKind::ModelGroup   ? modelGroups_
                                                                                    : complexTypes_;
    const auto found = table.find(ref.name);
    if (found == table.end()) continue;
    // In attribute mode only attribute groups and names arise, so complexTypes_ is consulted only
    // for content.
    std::vector<Ref> more = attributes ? AttributeRefs(found->second, true) : ContentRefs(found->second);
    std::move(more.begin(), more.end(), std::back_inserter(work));
  }
  return names.Text();
}

std::string SchemaGuide::ElementExplanation(const std::string& Ele) const {
  const auto found = elementDocs_.find(Ele);
  return found != elementDocs_.end() ? found->second : std::string();
}

std::string SchemaGuide::AttributeExplanation(const std::string& Attr) const {
  const auto found = attributeDocs_.find(TrimBlanks(Attr));
  return found != attributeDocs_.end() ? found->second : std::string();
}

std::string SchemaGuide::PermissibleAttributes(const std::string& Ele) const {
  const auto cached = attributeLists_.find(Ele);
  // Results are cached per name, including the empty result for an undeclared element. Ele is used
  // untrimmed here, unlike in AttributeExplanation.
  if (cached != attributeLists_.end()) return cached->second;
  const auto declared = elements_.find(Ele);
  // References from every declaration of the name are merged into one list.
  std::string list = declared != elements_.end() ? Resolve(AttributeRefs(declared->second, false), true) : "";
  return attributeLists_[Ele] = std::move(list);
}

std::string SchemaGuide::PermissibleElements(const std::string& Ele) const {
  const auto cached = elementLists_.find(Ele);
  if (cached != elementLists_.end()) return cached->second;
  const auto declared = elements_.find(Ele);
  std::string list = declared != elements_.end() ? Resolve(ContentRefs(declared->second), false) : "";
  return elementLists_[Ele] = std::move(list);
}

const SchemaGuide* SchemaGuideCache::For(const XmlDocument& Schema) {
  // Returns null when there is no document or it has no root element.
  if (Schema.isNull() || Schema.documentElement().isNull()) return nullptr;
  // Keyed on the raw tree pointer, so a document reloaded into a new tree gets a new entry.
  const void* tree = Schema.rawDoc();
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [tree](const Entry& e) { return e.tree == tree; });
  // A hit is not moved to the front, so entries leave in order of creation, not of use.
  if (found != entries_.end()) return found->guide.get();
  // With four entries held, the oldest is dropped and its guide destroyed. A pointer For returned
  // for it earlier no longer points to a live guide.
  if (entries_.size() == KMaxEntries) entries_.pop_back();
  entries_.push_front({tree, std::make_unique<SchemaGuide>(Schema)});
  return entries_.front().guide.get();
}

}  // namespace gs
