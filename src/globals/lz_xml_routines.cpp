// The X_ routines: documents from files and text, well-formedness tests,
// selections, node edits and namespace clean-up. Routines that start from
// text parse it anew on every call and keep nothing.
#include <libxml/tree.h>

#include <string>

#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_xml.h"

using gs::XmlDocument;
using gs::XmlNode;
using gs::XmlNodeList;
using gs::XmlParseError;

namespace {

const std::string kDocumentElement = "{documentElement}";

// Points the element Node, its attributes and its descendants that use From
// at To instead.
void RebindNamespace(xmlNodePtr node, xmlNsPtr from, xmlNsPtr to) {
  if (node->ns == from) node->ns = to;
  for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next)
    if (a->ns == from) a->ns = to;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE) RebindNamespace(child, from, to);
}

// Removes Node's own default-namespace declaration when the same default
// namespace is in scope at its parent.
void DropRepeatedDefaultNamespace(xmlNodePtr node) {
  if (node == nullptr || node->type != XML_ELEMENT_NODE || node->parent == nullptr) return;
  xmlNsPtr* link = &node->nsDef;
  while (*link != nullptr && (*link)->prefix != nullptr) link = &(*link)->next;
  xmlNsPtr own = *link;
  if (own == nullptr || own->href == nullptr) return;
  xmlNsPtr inScope = xmlSearchNs(node->doc, node->parent, nullptr);
  if (inScope == nullptr || inScope->href == nullptr || !xmlStrEqual(inScope->href, own->href)) return;
  *link = own->next;
  own->next = nullptr;
  RebindNamespace(node, own, inScope);
  xmlFreeNs(own);
}

// A parsed document with a root element; a document that parsed is
// well-formed as a whole, its root element included.
bool HasWellFormedRoot(const XmlDocument& doc) { return X_IsLoaded(doc) && !doc.documentElement().isNull(); }

std::string ContentOf(const XmlNode& node, int32_t type) {
  if (node.isNull()) return {};
  switch (type) {
    case KTxt: return node.text();
    case KXml: return node.xml();
    case KVal: return node.nodeValue();
    default: return {};
  }
}

std::string JoinSelected(const std::string& S, const std::string& XPath, const std::string& Separator, int32_t type) {
  const XmlNodeList nodes = X_SelectNodes(S, XPath);
  std::string out;
  for (const XmlNode& n : nodes) out += Separator + ContentOf(n, type);
  return gs::TrimBlanks(out);
}

std::string ParseErrorText(const XmlParseError& pe) {
  return pe.reason + ": " + std::to_string(pe.line) + " " + std::to_string(pe.linepos);
}

}  // namespace

// ---- documents ----------------------------------------------------------

XmlDocument X_CreateDoc() { return XmlDocument::create(); }

XmlDocument X_CreateDoc_FN(const std::string& FN) {
  if (!FileExists_(FN)) return {};
  XmlDocument doc = X_CreateDoc();
  doc.load(FN);
  return doc;
}

XmlDocument X_CreateDoc_TX(const std::string& Txt) {
  XmlDocument doc = X_CreateDoc();
  doc.loadXML(Txt);
  return doc;
}

XmlDocument X_CreateDoc_TX(const std::string& Txt, bool /*WithTeiNamespace*/) {
  XmlDocument doc = X_CreateDoc();
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  doc.loadXML(Txt);
  return doc;
}

XmlNode X_CreateTeiFragment(const std::string& Tei) {
  if (Tei.empty()) return {};
  const XmlDocument doc = X_CreateDoc_TX("<r xmlns=\"" + TEI_NAMESPACE + "\">" + Tei + "</r>", true);
  if (!X_IsLoaded(doc)) return {};
  return doc.selectSingleNode("//tei:r/node()");
}

// ---- tests --------------------------------------------------------------

bool X_IsLoaded(const XmlDocument& Doc) { return !Doc.isNull() && Doc.parseError().errorCode == 0; }

bool X_IsWellFormed(const XmlNode& No) {
  if (No.isNull()) return false;
  bool result = false;
  std::string msg;
  int32_t line = 0, linePos = 0;
  X_DealWithError(X_CreateDoc_TX(No.xml()).parseError(), result, msg, line, linePos);
  return result;
}

bool X_IsWellFormed(const std::string& Xml, std::string& Msg, int32_t& Line, int32_t& LinePos) {
  bool result = false;
  X_DealWithError(X_CreateDoc_TX(Xml).parseError(), result, Msg, Line, LinePos);
  return result;
}

void X_DealWithError(const XmlParseError& PE, bool& Result, std::string& Msg, int32_t& Line, int32_t& LinePos) {
  if (PE.errorCode == 0) {
    Result = true;
    return;
  }
  Result = false;
  Msg = PE.reason;
  Line = PE.line;
  LinePos = PE.linepos;
}

// ---- files --------------------------------------------------------------

std::string X_LoadDoc(const std::string& FN) { return X_LoadDoc(FN, false); }

std::string X_LoadDoc(const std::string& FN, bool KeepWhitespace) {
  if (!FileExists_(FN)) return {};
  const XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(KeepWhitespace);
  return doc.load(FN) ? doc.xml() : std::string();
}

bool X_SaveDoc(const std::string& Xml, const std::string& TargetFN, bool ShowMessage) {
  return X_SaveDoc(Xml, TargetFN, ShowMessage, KDontWarnOverwrite);
}

bool X_SaveDoc(const std::string& Xml, const std::string& TargetFN, bool ShowMessage, bool WarnOverwrite) {
  const XmlDocument doc = X_CreateDoc_TX(Xml);
  if (!HasWellFormedRoot(doc)) {
    MessBox("Input is not wellformed.");
    return false;
  }
  if (WarnOverwrite && FileExists_(TargetFN) && !YesNoDlg("File exists. Do you want to overwrite?")) return false;
  EnsureDirectories(TargetFN);
  doc.save(TargetFN);
  if (ShowMessage) MessBox("Saved to " + TargetFN);
  return true;
}

// ---- selecting from text ------------------------------------------------

XmlNodeList X_SelectNodes(const std::string& S, const std::string& XPath) {
  const XmlDocument doc = X_CreateDoc_TX(S, K_WithTeiNamespace);
  if (!X_IsLoaded(doc)) return {};
  return doc.selectNodes(XPath);
}

std::string X_SelectNode(const std::string& S, const std::string& XPath, int32_t Type) {
  const XmlDocument doc = X_CreateDoc_TX(S, K_WithTeiNamespace);
  if (!X_IsLoaded(doc)) return {};
  const XmlNode node = doc.selectSingleNode(XPath);
  return Type == KTxt || Type == KXml ? ContentOf(node, Type) : std::string();
}

std::string X_SelectTextNodes(const std::string& S, const std::string& XPath, const std::string& Separator) {
  return JoinSelected(S, XPath, Separator, KTxt);
}

std::string X_SelectXmlNodes(const std::string& S, const std::string& XPath, const std::string& Separator) {
  return JoinSelected(S, XPath, Separator, KXml);
}

std::string X_SelectSingleNode(const std::string& Xml, const std::string& XPath, int32_t Type) {
  const XmlDocument doc = X_CreateDoc_TX(Xml, K_WithTeiNamespace);
  if (!HasWellFormedRoot(doc)) return {};
  return X_SelectSingleNode(doc.documentElement(), XPath, Type);
}

std::string X_SelectSingleNode(const std::string& Xml, const std::string& XPath, const std::string& NamespaceDecl,
                               int32_t Type) {
  const XmlDocument doc = X_CreateDoc();
  if (!NamespaceDecl.empty()) doc.setProperty("SelectionNamespaces", NamespaceDecl);
  doc.loadXML(Xml);
  if (!HasWellFormedRoot(doc)) return {};
  return X_SelectSingleNode(doc.documentElement(), XPath, Type);
}

// ---- selecting from nodes -----------------------------------------------

std::string X_SelectSingleNode(const XmlNode& No, const std::string& XPath, int32_t Type) {
  if (No.isNull()) return {};
  return ContentOf(No.selectSingleNode(XPath), Type);
}

std::string X_SelectSingleNode(const XmlNode& No, const std::string& XPath, const std::string& Type) {
  if (Type == "xml") return X_SelectSingleNode(No, XPath, int32_t{KXml});
  if (Type == "txt") return X_SelectSingleNode(No, XPath, int32_t{KTxt});
  if (Type == "val") return X_SelectSingleNode(No, XPath, int32_t{KVal});
  return {};
}

std::string X_SelectAttribute(const XmlNode& No, const std::string& Name) {
  if (No.isNull()) return {};
  return No.selectSingleNode("@" + Name).nodeValue();
}

// ---- changing documents and nodes ---------------------------------------

void X_AssignText(const XmlDocument& Doc, const std::string& XPath, const std::string& Text) {
  const XmlNode node = Doc.selectSingleNode(XPath);
  if (!node.isNull()) node.setText(Text);
}

void X_SetAttVal(const XmlNode& No, const std::string& Name, const std::string& Val) {
  if (Val.empty()) {
    X_RemoveAttr(No, Name);
    return;
  }
  if (No.isNull()) throw gs::Error("XML: cannot set the attribute " + Name + " on an empty node");
  const XmlNode attribute = No.selectSingleNode("@" + Name);
  if (!attribute.isNull())
    attribute.setNodeValue(Val);
  else
    No.setAttribute(Name, Val);
}

void X_RemoveAttr(const XmlNode& No, const std::string& AttrName) {
  if (No.nodeType() == gs::XmlNodeType::Element) No.removeAttribute(AttrName);
}

std::string X_SetIDs(const std::string& Text, const std::string& XPath, const std::string& Pref,
                     const std::string& Start, const std::string& Zeros) {
  int32_t counter = StrExists(Start) ? static_cast<int32_t>(STI(Start)) : 0;
  const XmlDocument doc = X_CreateDoc_TX(Text, K_WithTeiNamespace);
  if (!X_IsLoaded(doc)) {
    // The input goes on the clipboard as before, but the caller writes the
    // result back, so it gets the text untouched rather than an empty one.
    gs::setClipboardText(QString::fromStdString(Text));
    MessBox("Input is not wellformed. No IDs were set; the text is on the clipboard." + L1 +
            ParseErrorText(doc.parseError()));
    return Text;
  }
  const int width = StrExists(Zeros) ? static_cast<int>(STI(Zeros)) : 0;
  for (const XmlNode& node : doc.selectNodes(XPath)) {
    X_SetAttVal(node, "xml:id", Pref + FormattedIntToStr_(counter, width, '0'));
    ++counter;
  }
  return doc.xml();
}

void X_ReplaceNode(const XmlNode& NoOld, const XmlNode& NoNew) {
  if (NoOld.isNull() || NoOld == NoNew) return;
  const XmlNode parent = NoOld.parentNode();
  if (parent.isNull()) return;
  parent.insertBefore(NoNew, NoOld);
  parent.removeChild(NoOld);
  // A record parsed on its own declares the namespace its new place already
  // has in scope; written back as it is, every edited record of a
  // dictionary would carry that declaration again.
  DropRepeatedDefaultNamespace(NoNew.raw());
}

void X_DropRepeatedDefaultNamespace(const XmlNode& Node) { DropRepeatedDefaultNamespace(Node.raw()); }

XmlDocument X_ReplaceNode_Text(const XmlDocument& Doc, const XmlNode& No, const std::string& Text) {
  if (No.isNull()) return Doc;
  // Checked before the document is touched, so a bad text changes nothing.
  const XmlDocument replacement = X_CreateDoc_TX(Text, K_WithTeiNamespace);
  if (!HasWellFormedRoot(replacement))
    throw gs::Error("XML: the replacement is not well-formed: " + ParseErrorText(replacement.parseError()));
  X_ReplaceNode(No, replacement.documentElement());
  return Doc;
}

XmlDocument X_ReplaceNode_Text(const XmlDocument& Doc, const std::string& XPath, const std::string& Text) {
  const XmlNode node = Doc.selectSingleNode(XPath);
  if (!node.isNull()) X_ReplaceNode_Text(Doc, node, Text);
  return Doc;
}

std::string X_SetXMLSpace(const std::string& Xml, const std::string& Element, bool Value) {
  const XmlDocument doc = X_CreateDoc_TX(Xml, K_WithTeiNamespace);
  if (!X_IsLoaded(doc)) return {};
  const std::string value = Value ? "preserve" : "";
  if (Element == kDocumentElement) {
    const XmlNode root = doc.documentElement();
    if (!root.isNull()) X_SetAttVal(root, "xml:space", value);
  } else {
    for (const XmlNode& node : doc.selectNodes("//" + Element)) X_SetAttVal(node, "xml:space", value);
  }
  return doc.xml();
}

std::string X_DelComments(const std::string& S) {
  const XmlDocument doc = X_CreateDoc_TX(S);
  // A caller writes the result back: text that does not parse stays as it is.
  if (!X_IsLoaded(doc)) return S;
  for (const XmlNode& comment : doc.selectNodes("//comment()")) comment.parentNode().removeChild(comment);
  return doc.xml();
}

std::string X_DelElements(const std::string& S, const std::string& XPaths) {
  const XmlDocument doc = X_CreateDoc_TX(S);
  if (!X_IsLoaded(doc)) return {};
  // Blank pieces are skipped, the others taken as they stand (a comma
  // inside an expression therefore splits it too).
  TStringList* pieces = S2SL(XPaths, ",");
  const std::vector<std::string> xpaths = pieces != nullptr ? pieces->ToVector() : std::vector<std::string>();
  DestroyStringList(pieces);
  for (const std::string& xpath : xpaths) {
    // A node inside an element removed before is taken out of that removed
    // element; removed nodes live on until the document goes.
    for (const XmlNode& node : doc.selectNodes(xpath)) {
      const XmlNode parent = node.parentNode();
      if (!parent.isNull()) parent.removeChild(node);
    }
  }
  return doc.xml();
}

std::string RemoveNamespaceDecls(const std::string& Xml) {
  std::string result = Xml;
  const std::string marker = "xmlns:";
  size_t from = 0;
  for (;;) {
    const size_t at = result.find(marker, from);
    if (at == std::string::npos) return result;
    const std::string rest = result.substr(at);
    const std::string prefix = ExtractStrBetween(rest, marker, "=", false);
    const std::string head = marker + prefix + "=\"";
    const std::string uri = ExtractStrBetween(result, head, "\"", false);
    const std::string declaration = " " + head + uri + "\"";
    int64_t removed = 0;
    result = ReplaceCounting(declaration, "", result, true, removed);
    // A pass that removes something starts over on the shorter text; an
    // occurrence no pass can remove (no blank in front, single quotes, the
    // word in text) is stepped over. Either way the loop ends.
    from = removed > 0 ? 0 : at + marker.size();
  }
}
