#include "snippet_text.h"

#include <algorithm>
#include <cctype>

#include "lz_files.h"
#include "lz_strings.h"
#include "lz_types.h"
#include "lz_xml.h"
#include "lz_xslt.h"

namespace gs {

namespace {

// A document that keeps its whitespace-only text, with the tei prefix bound.
XmlDocument keepingDocument() {
  XmlDocument doc = XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  return doc;
}

bool startsWith(const std::string& text, size_t at, const char* prefix) {
  return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Where the root element's start tag begins in well-formed Text: after the
// declaration, comments, instructions and the DOCTYPE (with its internal
// subset).
size_t rootStart(const std::string& text) {
  size_t at = 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    if (startsWith(text, at, "<!--")) {
      at = text.find("-->", at + 4);
      if (at == std::string::npos) return std::string::npos;
      at += 3;
    } else if (startsWith(text, at, "<?")) {
      at = text.find("?>", at + 2);
      if (at == std::string::npos) return std::string::npos;
      at += 2;
    } else if (startsWith(text, at, "<!")) {
      // A DOCTYPE: its internal subset in brackets may hold ">".
      int depth = 0;
      size_t j = at + 2;
      for (; j < text.size(); ++j) {
        if (text[j] == '[') ++depth;
        if (text[j] == ']') --depth;
        if (text[j] == '>' && depth <= 0) break;
      }
      at = j + 1;
    } else {
      return at;
    }
  }
  return std::string::npos;
}

// Where the text after the root element begins in well-formed Text: only
// blanks, comments and instructions may follow the root.
size_t rootEnd(const std::string& text) {
  size_t end = text.size();
  for (;;) {
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (end >= 3 && text.compare(end - 3, 3, "-->") == 0) {
      const size_t open = text.rfind("<!--", end - 3);
      if (open == std::string::npos) return end;
      end = open;
    } else if (end >= 2 && text.compare(end - 2, 2, "?>") == 0) {
      const size_t open = text.rfind("<?", end - 2);
      if (open == std::string::npos) return end;
      end = open;
    } else {
      return end;
    }
  }
}

bool isBlankText(const XmlNode& node) {
  if (node.isNull() || node.nodeType() != XmlNodeType::Text) return false;
  return NotStrExists(node.nodeValue());
}

}  // namespace

std::string SnippetTemplate(const std::string& Collection, const std::string& Key) {
  const std::string key = R_("#", "", Key);
  const XmlDocument doc = keepingDocument();
  if (!doc.loadXML("<_>" + Collection + "</_>")) return {};
  for (const XmlNode& node : doc.selectNodes("//*[@pn]")) {
    if (node.getAttribute("pn") != key) continue;
    node.removeAttribute("pn");
    node.removeAttribute("pname");
    // Lines of the panes end with CR LF, as the collection's did.
    return R_("\n", "\r\n", node.xml());
  }
  return {};
}

std::string SnippetLabelInLine(const std::string& Line) {
  if (std::count(Line.begin(), Line.end(), '#') != 2) return {};
  const size_t first = Line.find('#');
  const size_t second = Line.find('#', first + 1);
  return Line.substr(first, second - first + 1);
}

bool IsRealLabel(const std::string& Label) {
  if (NotStrExists(Label) || Label.size() >= 10) return false;
  const bool semicolon = StrHasStr(Label, ";");
  if (semicolon && (StrHasStr(Label, "&#") || StrHasStr(Label, "#x"))) return false;
  // Markup or an attribute value between the signs (<w ana="#a">#</w>).
  return Label.find_first_of("<>\"'") == std::string::npos;
}

int SnippetLineIndex(const std::string& Text, const std::string& Key, const std::string& Name) {
  const std::string key = R_("#", "", Key);
  const std::string byKey = "pn=\"" + key + "\"";
  const std::string byName = "pname=\"" + Name + "\"";
  const bool withKey = StrExists(key), withName = StrExists(Name);
  if (!withKey && !withName) return -1;
  size_t start = 0;
  for (int index = 0; start <= Text.size(); ++index) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    const std::string line = Text.substr(start, end - start);
    if ((withKey && StrHasStr(line, byKey, KNoCase)) || (withName && StrHasStr(line, byName, KNoCase))) return index;
    start = end + 1;
  }
  return -1;
}

std::string PrepareSnippet(const std::string& Label, const std::string& S,
                           const std::function<std::string(const std::string&)>& MakeId) {
  std::string result = S;
  if (StrExists(Label)) result = R_(Label, "", result);
  result = Escaped2ASCII(TrimBlanks(result));
  if (!StrHasStr(result, "{id}")) return result;
  // The identifier template is the first xml:id value; only a template
  // holding "{id}" is replaced, so a short plain value ("d") cannot hit
  // other text.
  const std::string id = ExtractStrBetween(result, "xml:id=\"", "\"", false);
  if (StrHasStr(id, "{id}")) result = R_(id, MakeId(id), result);
  return R_(" >", ">", result);
}

std::string InstructionPath(const std::string& Name, const std::string& Folder, const std::string& DocFolder,
                            const std::string& AppPath) {
  const std::string name = R_("{appPath}", AppPath, Name);
  if (NotStrExists(name)) return {};
  const std::string folder = R_("{appPath}", AppPath, Folder);
  return MkPath_({NotStrExists(folder) ? DocFolder : folder, name});
}

SnippetAppend AppendSnippet(const std::string& Document, const std::string& XPath, const std::string& Snippet,
                            bool Indent) {
  SnippetAppend outcome;
  const XmlDocument doc = keepingDocument();
  if (!doc.loadXML(Document)) return outcome;
  XmlNode target;
  try {
    target = doc.selectSingleNode(XPath);
  } catch (const Error& e) {
    outcome.message = e.what();
    return outcome;
  }
  if (target.isNull() || target.nodeType() != XmlNodeType::Element) return outcome;
  const XmlParseError alone = CheckWellFormedText(Snippet);
  if (alone.errorCode != 0) {
    outcome.message = alone.reason;
    return outcome;
  }
  // Parsed where it will stand: the snippet's unprefixed elements take the
  // element's default namespace instead of being marked xmlns="".
  const std::string ns = target.prefix().empty() ? target.namespaceURI() : std::string();
  const XmlDocument fragment = keepingDocument();
  if (!fragment.loadXML("<_ xmlns=\"" + ns + "\">" + Snippet + "</_>")) {
    outcome.message = fragment.parseError().reason;
    return outcome;
  }
  XmlNode element = fragment.documentElement().firstChild();
  while (!element.isNull() && element.nodeType() != XmlNodeType::Element) element = element.nextSibling();
  if (element.isNull()) return outcome;

  // On a line of its own: before the whitespace that ends the element,
  // after a copy of it.
  const XmlNode closing = target.lastChild();
  if (isBlankText(closing)) {
    target.insertBefore(doc.createTextNode(closing.nodeValue()), closing);
    target.insertBefore(element, closing);
  } else {
    target.appendChild(element);
  }
  const size_t start = rootStart(Document);
  const size_t end = rootEnd(Document);
  if (start == std::string::npos || end < start) return outcome;
  std::string text = Document.substr(0, start) + doc.documentElement().xml() + Document.substr(end);
  if (Indent) text = IndentXML(text);
  outcome.text = std::move(text);
  return outcome;
}

std::string ReplaceLiterally(const std::string& Text, const std::string& X, const std::string& Y) {
  return X.empty() ? Text : R_(X, Y, Text);
}

}  // namespace gs
