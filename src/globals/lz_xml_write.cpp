// The xml and text of nodes. The serialiser is our own so that a node
// written on its own carries the namespace declarations it needs, empty
// elements read <a/>, attributes are double-quoted and every character that
// is not markup stays itself (UTF-8, never a character reference).
#include <libxml/entities.h>

#include <cctype>

#include "lz_xml_internal.h"

namespace gs::detail {
namespace {

inline const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// The mark of an implied declaration, kept in the declaration's _private.
char kImpliedMark;

// The reference written in place of c, or nullptr where c stands for
// itself. Everywhere &, < and > become entities and CR a character
// reference (a CR is only present when the source wrote it as one), so that
// a re-parse gives it back. In an attribute value, written in double
// quotes, so do the quote, TAB and LF, which attribute-value normalisation
// would otherwise turn into blanks.
template <bool Attribute>
const char* Replacement(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    case '"': return Attribute ? "&quot;" : nullptr;
    case '\t': return Attribute ? "&#9;" : nullptr;
    case '\n': return Attribute ? "&#10;" : nullptr;
    default: return nullptr;
  }
}

template <bool Attribute>
void AppendEscaped(std::string& out, const xmlChar* s) {
  if (s == nullptr) return;
  const char* run = C(s);
  const char* p = run;
  for (; *p != '\0'; ++p) {
    if (const char* rep = Replacement<Attribute>(*p)) {
      out.append(run, p - run);
      out.append(rep);
      run = p + 1;
    }
  }
  out.append(run, p - run);
}

void AppendEscapedText(std::string& out, const xmlChar* s) { AppendEscaped<false>(out, s); }
void AppendEscapedAttribute(std::string& out, const xmlChar* s) { AppendEscaped<true>(out, s); }

// The length of a character or entity reference at p ("&#38;", "&#x3C;",
// "&name;"), 0 when p starts none.
size_t ReferenceLength(const xmlChar* p) {
  const xmlChar* q = p + 1;
  if (*q == '#') {
    ++q;
    const bool hex = *q == 'x';
    if (hex) ++q;
    const xmlChar* digits = q;
    while (hex ? isxdigit(*q) : isdigit(*q)) ++q;
    return q > digits && *q == ';' ? q + 1 - p : 0;
  }
  const xmlChar* name = q;
  while (isalnum(*q) || *q == '_' || *q == '-' || *q == '.' || *q == ':' || *q >= 0x80) ++q;
  return q > name && *q == ';' ? q + 1 - p : 0;
}

// A namespace name as libxml2 keeps it: parsed ones hold references as
// written ("&e;") and "&" and "<" as "&#38;" and "&#60;" (its own writer
// puts them out unchanged); names set by code hold plain characters.
// References are kept, every other markup character is escaped, so both
// kinds read back as they were.
void AppendNamespaceName(std::string& out, const xmlChar* uri) {
  if (uri == nullptr) return;
  for (const xmlChar* p = uri; *p; ++p) {
    const size_t reference = *p == '&' ? ReferenceLength(p) : 0;
    if (reference > 0) {
      out.append(C(p), reference);
      p += reference - 1;
    } else if (const char* rep = Replacement<true>(static_cast<char>(*p))) {
      out.append(rep);
    } else {
      out.push_back(static_cast<char>(*p));
    }
  }
}

void AppendQName(std::string& out, const xmlNs* ns, const xmlChar* name) {
  if (ns != nullptr && ns->prefix != nullptr) {
    out.append(C(ns->prefix));
    out.push_back(':');
  }
  out.append(C(name));
}

void AppendAttributeValue(std::string& out, xmlAttrPtr attr) {
  for (xmlNodePtr c = attr->children; c != nullptr; c = c->next) {
    if (c->type == XML_ENTITY_REF_NODE) {
      out.push_back('&');
      out.append(C(c->name));
      out.push_back(';');
    } else {
      AppendEscapedAttribute(out, c->content);
    }
  }
}

void AppendAttribute(std::string& out, xmlAttrPtr attr) {
  // An attribute in a namespace always carries a prefix here; one without
  // a prefix cannot be written in the default namespace, so it goes bare.
  AppendQName(out, (attr->ns != nullptr && attr->ns->prefix != nullptr) ? attr->ns : nullptr, attr->name);
  out.append("=\"");
  AppendAttributeValue(out, attr);
  out.push_back('"');
}

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Node(xmlNodePtr node) {
    switch (node->type) {
      case XML_ELEMENT_NODE: Element(node); break;
      case XML_ATTRIBUTE_NODE: AppendAttribute(out_, reinterpret_cast<xmlAttrPtr>(node)); break;
      case XML_DOCUMENT_FRAG_NODE:
        for (xmlNodePtr c = node->children; c != nullptr; c = c->next) Node(c);
        break;
      default: Leaf(node); break;
    }
  }

  // Takes in the declarations the ancestors of node write, as a writer of
  // the whole document has them in scope when it reaches node.
  void StandAt(xmlNodePtr node) {
    std::vector<xmlNodePtr> ancestors;
    for (xmlNodePtr a = node->parent; a != nullptr && a->type == XML_ELEMENT_NODE; a = a->parent)
      ancestors.push_back(a);
    const size_t written = out_.size();
    for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) OpenTag(*a);
    out_.resize(written);
  }

 private:
  struct Binding {
    const xmlChar* prefix;  // null: the default namespace
    const xmlChar* uri;     // empty: no namespace
  };

  // Whether prefix means uri where the writer stands: what this output has
  // declared so far, else the built-in meanings (no default namespace, the
  // xml prefix).
  bool Bound(const xmlChar* prefix, const xmlChar* uri) const {
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
      if (xmlStrEqual(it->prefix, prefix)) return xmlStrEqual(it->uri, uri);
    if (prefix == nullptr) return uri == nullptr || *uri == 0;
    if (xmlStrEqual(prefix, BAD_CAST "xml")) return xmlStrEqual(uri, XML_XML_NAMESPACE);
    return false;
  }

  void Declare(const xmlChar* prefix, const xmlChar* uri) {
    out_.append(" xmlns");
    if (prefix != nullptr) {
      out_.push_back(':');
      out_.append(C(prefix));
    }
    out_.append("=\"");
    AppendNamespaceName(out_, uri);
    out_.push_back('"');
    scope_.push_back({prefix, uri != nullptr ? uri : BAD_CAST ""});
  }

  void OpenTag(xmlNodePtr el) {
    out_.push_back('<');
    AppendQName(out_, el->ns, el->name);
    for (xmlNsPtr ns = el->nsDef; ns != nullptr; ns = ns->next)
      if (ns->_private != &kImpliedMark || !Bound(ns->prefix, ns->href)) Declare(ns->prefix, ns->href);
    // What the element and its attributes need beyond that: a node written
    // on its own brings the declarations its ancestors made, and an element
    // without namespace under a default namespace says xmlns="".
    const xmlChar* prefix = el->ns != nullptr ? el->ns->prefix : nullptr;
    const xmlChar* uri = el->ns != nullptr ? el->ns->href : BAD_CAST "";
    if (!Bound(prefix, uri)) Declare(prefix, uri);
    for (xmlAttrPtr a = el->properties; a != nullptr; a = a->next)
      if (a->ns != nullptr && a->ns->prefix != nullptr && !Bound(a->ns->prefix, a->ns->href))
        Declare(a->ns->prefix, a->ns->href);
    for (xmlAttrPtr a = el->properties; a != nullptr; a = a->next) {
      out_.push_back(' ');
      AppendAttribute(out_, a);
    }
  }

  void CloseTag(xmlNodePtr el) {
    out_.append("</");
    AppendQName(out_, el->ns, el->name);
    out_.push_back('>');
  }

  // Iterative, so that no depth of tree can exhaust the stack.
  void Element(xmlNodePtr top) {
    std::vector<size_t> marks;
    xmlNodePtr node = top;
    for (;;) {
      if (node->type == XML_ELEMENT_NODE) {
        marks.push_back(scope_.size());
        OpenTag(node);
        if (node->children != nullptr) {
          out_.push_back('>');
          node = node->children;
          continue;
        }
        out_.append("/>");
        scope_.resize(marks.back());
        marks.pop_back();
      } else {
        Leaf(node);
      }
      while (node != top && node->next == nullptr) {
        node = node->parent;
        CloseTag(node);
        scope_.resize(marks.back());
        marks.pop_back();
      }
      if (node == top) return;
      node = node->next;
    }
  }

  void Leaf(xmlNodePtr node) {
    switch (node->type) {
      case XML_TEXT_NODE: AppendEscapedText(out_, node->content); break;
      case XML_CDATA_SECTION_NODE:
        out_.append("<![CDATA[");
        if (node->content != nullptr) out_.append(C(node->content));
        out_.append("]]>");
        break;
      case XML_COMMENT_NODE:
        out_.append("<!--");
        if (node->content != nullptr) out_.append(C(node->content));
        out_.append("-->");
        break;
      case XML_PI_NODE:
        out_.append("<?");
        out_.append(C(node->name));
        if (node->content != nullptr && *node->content != 0) {
          out_.push_back(' ');
          out_.append(C(node->content));
        }
        out_.append("?>");
        break;
      case XML_ENTITY_REF_NODE:
        out_.push_back('&');
        out_.append(C(node->name));
        out_.push_back(';');
        break;
      case XML_DTD_NODE: Dtd(node); break;
      default: break;  // declarations inside a DTD, namespace nodes: no markup of their own here
    }
  }

  // The document type with its internal subset, as libxml2 writes it.
  void Dtd(xmlNodePtr dtd) {
    xmlBufferPtr buf = xmlBufferCreate();
    if (buf == nullptr) return;
    xmlNodeDump(buf, dtd->doc, dtd, 0, 0);
    out_.append(C(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
  }

  std::string& out_;
  std::vector<Binding> scope_;
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void Trim(std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsXmlSpace(s[b])) ++b;
  while (e > b && IsXmlSpace(s[e - 1])) --e;
  s = s.substr(b, e - b);
}

void AppendEntityText(std::string& out, xmlNodePtr ref) {
  xmlChar* content = xmlNodeGetContent(ref);
  if (content != nullptr) {
    out.append(C(content));
    xmlFree(content);
  }
}

}  // namespace

void MarkImplied(xmlNsPtr ns) { ns->_private = &kImpliedMark; }

void AppendNodeXml(std::string& out, xmlNodePtr node) {
  if (node->type == XML_DOCUMENT_NODE) {
    AppendDocumentXml(out, reinterpret_cast<xmlDocPtr>(node), DeclarationMode::AsParsed, {});
    return;
  }
  Writer(out).Node(node);
}

void AppendNodeXmlInPlace(std::string& out, xmlNodePtr node) {
  Writer writer(out);
  writer.StandAt(node);
  writer.Node(node);
}

void AppendDocumentXml(std::string& out, xmlDocPtr doc, DeclarationMode mode, const std::string& encoding) {
  // libxml2 marks a document read without declaration with standalone -1.
  if (doc->standalone != -1 || (mode == DeclarationMode::WithEncoding && !encoding.empty())) {
    out.append("<?xml version=\"");
    out.append(doc->version != nullptr ? C(doc->version) : "1.0");
    out.push_back('"');
    if (mode == DeclarationMode::WithEncoding && !encoding.empty()) {
      out.append(" encoding=\"");
      out.append(encoding);
      out.push_back('"');
    }
    if (doc->standalone == 1) out.append(" standalone=\"yes\"");
    if (doc->standalone == 0) out.append(" standalone=\"no\"");
    out.append("?>\r\n");
  }
  Writer writer(out);
  for (xmlNodePtr c = doc->children; c != nullptr; c = c->next) {
    writer.Node(c);
    out.append("\r\n");
  }
}

std::string NodeText(xmlNodePtr node) {
  std::string out;
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
      // Text and CDATA of every descendant in document order; comments and
      // processing instructions add nothing.
      xmlNodePtr top = node;
      xmlNodePtr n = node->children;
      while (n != nullptr) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
          if (n->content != nullptr) out.append(C(n->content));
        } else if (n->type == XML_ENTITY_REF_NODE) {
          AppendEntityText(out, n);
        } else if (n->type == XML_ELEMENT_NODE && n->children != nullptr) {
          n = n->children;
          continue;
        }
        while (n != top && n->next == nullptr) n = n->parent;
        if (n == top) break;
        n = n->next;
      }
      break;
    }
    case XML_ENTITY_REF_NODE: AppendEntityText(out, node); break;
    default: out = NodeValue(node); break;
  }
  Trim(out);
  return out;
}

std::string NodeValue(xmlNodePtr node) {
  switch (node->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: {
      if (node->type != XML_ATTRIBUTE_NODE) return node->content != nullptr ? C(node->content) : "";
      std::string out;
      for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (c->type == XML_ENTITY_REF_NODE)
          AppendEntityText(out, c);
        else if (c->content != nullptr)
          out.append(C(c->content));
      }
      return out;
    }
    default: return {};
  }
}

}  // namespace gs::detail

namespace gs {

void AppendXmlAttributeValue(std::string& Out, const std::string& Value) {
  detail::AppendEscapedAttribute(Out, reinterpret_cast<const xmlChar*>(Value.c_str()));
}

}  // namespace gs
