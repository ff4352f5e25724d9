#include "snippet_text.h"

#include <algorithm>

#include "element_path.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_strings.h"
#include "lz_types.h"
#include "lz_xml.h"
#include "lz_xml_stream.h"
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

// The line break of the line that ends before `at` (else the first after
// it): what lines inserted there end with. "\n" in a text without breaks.
std::string lineBreakNear(const std::string& text, size_t at) {
  size_t brk = at == 0 ? std::string::npos : text.find_last_of("\r\n", at - 1);
  if (brk == std::string::npos) brk = text.find_first_of("\r\n", at);
  if (brk == std::string::npos) return "\n";
  if (text[brk] == '\n') return brk > 0 && text[brk - 1] == '\r' ? "\r\n" : "\n";
  return brk + 1 < text.size() && text[brk + 1] == '\n' ? "\r\n" : "\r";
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

namespace {

// The element a snippet is appended to, as the splice needs it.
struct AppendTarget {
  size_t end = 0;  // just past its end tag in the document
  std::string qualifiedName;
  // The namespace the snippet's unprefixed elements take: the element's
  // default one, none for a prefixed element.
  std::string snippetNamespace;
  // The whitespace-only text its content ends with, if it does.
  std::optional<std::string> closingBlank;
  // The element itself, or one standing in for it with the same namespaces
  // in scope: where the snippet is written as the document would write it.
  XmlNode place;
};

// How looking for the element went: found, nothing to append to (the text
// does not parse or nothing is selected; silently), or a message to show.
enum class Search { Found, Nothing, Message };

// Looks in the document's tree, kept with its whitespace, for the first
// element XPath selects.
Search targetInTree(const std::string& Document, const std::string& XPath, AppendTarget& target,
                    std::string& message) {
  const XmlDocument doc = keepingDocument();
  doc.setRecordElementEnds(true);
  if (!doc.loadXML(Document)) return Search::Nothing;
  XmlNode element;
  try {
    element = doc.selectSingleNode(XPath);
  } catch (const Error& e) {
    message = e.what();
    return Search::Message;
  }
  if (element.isNull() || element.nodeType() != XmlNodeType::Element) return Search::Nothing;
  // Only an element of the text itself can take the snippet (not one of an
  // entity's replacement text).
  target.end = doc.elementEndInText(element);
  if (target.end == std::string::npos) return Search::Nothing;
  target.qualifiedName = element.nodeName();
  target.snippetNamespace = element.prefix().empty() ? element.namespaceURI() : std::string();
  if (isBlankText(element.lastChild())) target.closingBlank = element.lastChild().nodeValue();
  target.place = element;
  return Search::Found;
}

// Follows a text as it streams past for the first element a simple path
// selects: where it ends, how its content ends, and the start tags of it and
// its ancestors with their namespace declarations, which stand in for its
// place. No tree is built.
class StreamedTarget : public XmlTextEvents {
 public:
  explicit StreamedTarget(const ElementPath& path) : path_(path) { states_.push_back(path.Start()); }

  void ElementStarts(std::string_view uri, std::string_view prefix, std::string_view localName,
                     const Declarations& declarations) override {
    if (InTargetContent()) lastIsText_ = false;
    const size_t depth = states_.size();
    if (tags_.size() < depth) tags_.resize(depth);
    std::string& tag = tags_[depth - 1];
    tag.assign(prefix);
    if (!prefix.empty()) tag += ':';
    tag.append(localName);
    for (const auto& [declared, name] : declarations) {
      // A namespace name holding markup characters is left to the tree.
      if (name.find_first_of("&<\"") != std::string_view::npos) plainNamespaces_ = false;
      tag += declared.empty() ? " xmlns=\"" : " xmlns:";
      if (!declared.empty()) tag.append(declared).append("=\"");
      tag.append(name).append("\"");
    }
    states_.push_back(path_.Enter(states_.back(), uri, localName));
    if (targetDepth_ != 0 || !path_.Selects(states_.back())) return;
    targetDepth_ = depth;
    qualifiedName_.assign(prefix.empty() ? std::string() : std::string(prefix) + ":").append(localName);
    snippetNamespace_ = prefix.empty() ? std::string(uri) : std::string();
    startTags_.assign(tags_.begin(), tags_.begin() + static_cast<long>(depth));
  }

  void ElementEnds(size_t End) override {
    states_.pop_back();
    if (targetDepth_ == 0 || ended_ || states_.size() != targetDepth_) return;
    ended_ = true;
    end_ = End;
    if (lastIsText_ && NotStrExists(run_)) closingBlank_ = run_;
  }

  void Characters(std::string_view chars) override {
    if (!InTargetContent()) return;
    if (!lastIsText_) run_.clear();
    lastIsText_ = true;
    run_.append(chars);
  }

  void OtherContent() override {
    if (InTargetContent()) lastIsText_ = false;
  }

  // Found, or nothing found; none when the tree must decide.
  std::optional<Search> Outcome(AppendTarget& target) const {
    if (!plainNamespaces_) return std::nullopt;
    if (!ended_) return Search::Nothing;
    // The start tags, closed again, make a document in which the innermost
    // element has the target's namespaces in scope, declared where the
    // document declares them.
    std::string stand;
    for (const std::string& tag : startTags_) stand += "<" + tag + ">";
    for (auto tag = startTags_.rbegin(); tag != startTags_.rend(); ++tag)
      stand += "</" + tag->substr(0, tag->find(' ')) + ">";
    const XmlDocument doc = keepingDocument();
    if (!doc.loadXML(stand)) return std::nullopt;
    XmlNode place = doc.documentElement();
    for (size_t i = 1; i < startTags_.size(); ++i) place = place.firstChild();
    target.end = end_;
    target.qualifiedName = qualifiedName_;
    target.snippetNamespace = snippetNamespace_;
    target.closingBlank = closingBlank_;
    target.place = place;
    return Search::Found;
  }

 private:
  // Whether the parse stands in the target's own content (not deeper).
  bool InTargetContent() const { return targetDepth_ != 0 && !ended_ && states_.size() == targetDepth_ + 1; }

  const ElementPath& path_;
  std::vector<ElementPath::State> states_;  // the document's, then one per open element
  std::vector<std::string> tags_;           // start tags (name and declarations) of the open elements
  bool plainNamespaces_ = true;
  size_t targetDepth_ = 0;  // elements open with the target, 0 until found
  bool ended_ = false;
  size_t end_ = 0;
  std::string qualifiedName_, snippetNamespace_;
  std::vector<std::string> startTags_;
  bool lastIsText_ = false;
  std::string run_;  // the text the target's content holds last
  std::optional<std::string> closingBlank_;
};

// The element by a simple path, read from the streaming text; none when the
// path is not simple or the tree must decide.
std::optional<Search> targetByStreaming(const std::string& Document, const std::string& XPath, AppendTarget& target) {
  const std::optional<ElementPath> path = ElementPath::Parse(XPath, {{"tei", TEI_NAMESPACE}});
  if (!path) return std::nullopt;
  StreamedTarget streamed(*path);
  if (StreamXmlText(Document, streamed).errorCode != 0) return Search::Nothing;
  return streamed.Outcome(target);
}

}  // namespace

SnippetAppend AppendSnippet(const std::string& Document, const std::string& XPath, const std::string& Snippet,
                            bool Indent) {
  SnippetAppend outcome;
  AppendTarget target;
  // A simple path is followed through the text as it streams past; any
  // other XPath is evaluated on the tree.
  std::optional<Search> search = targetByStreaming(Document, XPath, target);
  if (!search) search = targetInTree(Document, XPath, target, outcome.message);
  if (*search != Search::Found) return outcome;
  const XmlParseError alone = CheckWellFormedText(Snippet);
  if (alone.errorCode != 0) {
    outcome.message = alone.reason;
    return outcome;
  }
  // Parsed where it will stand: the snippet's unprefixed elements take the
  // element's default namespace instead of being marked xmlns="".
  const XmlDocument fragment = keepingDocument();
  if (!fragment.loadXML("<_ xmlns=\"" + target.snippetNamespace + "\">" + Snippet + "</_>")) {
    outcome.message = fragment.parseError().reason;
    return outcome;
  }
  XmlNode element = fragment.documentElement().firstChild();
  while (!element.isNull() && element.nodeType() != XmlNodeType::Element) element = element.nextSibling();
  if (element.isNull()) return outcome;

  // The snippet goes on a line of its own when the element ends with
  // whitespace: after it comes a copy of that whitespace, so that the end
  // tag keeps its own line and indent.
  std::string inserted = target.place.appendChild(element).xmlInPlace();
  if (target.closingBlank) inserted += *target.closingBlank;
  // Only the inserted text is new: the document's own bytes stay as they
  // are on either side of it. An empty element written <a/> opens and
  // closes around the snippet; any other gets it before its end tag.
  const size_t end = target.end;
  const bool selfClosed = Document.compare(end - 2, 2, "/>") == 0;
  const size_t cut = selfClosed ? end - 2 : Document.rfind('<', end - 1);
  inserted = WithLineBreaks(inserted, lineBreakNear(Document, cut));
  if (selfClosed) inserted = ">" + inserted + "</" + target.qualifiedName + ">";
  std::string text;
  text.reserve(Document.size() + inserted.size());
  text.append(Document, 0, cut);
  text += inserted;
  text.append(Document, selfClosed ? end : cut, std::string::npos);
  if (Indent) text = IndentXML(text);
  outcome.text = std::move(text);
  return outcome;
}

std::string ReplaceLiterally(const std::string& Text, const std::string& X, const std::string& Y) {
  return X.empty() ? Text : R_(X, Y, Text);
}

}  // namespace gs
