/*
 * Does the XML work of the batch runs on texts and parsed documents. TemplatePlaceholders gives
 * the XPaths that FillLineTemplate then fills for each node. FirstLines gives the lines that
 * ReadXsltInstruction searches. DeduplicationKey and FoldedKey make the keys that RemoveRepeats
 * stores in the caller's Seen set, which can span many documents. The report builders, TableRows
 * and the writers stand alone: WriteXmlText checks well-formedness and then hands over to
 * WriteWellFormedXmlText, which encodes and writes, and reports any failure as a returned string.
 */
#include "batch_xml.h"

#include <QString>
#include <sys/stat.h>

#include <algorithm>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_xml.h"
#include "lz_xmltext.h"

namespace gs::batch {

namespace {

// The value of Name="..." in Line; empty when missing or unclosed.
std::string AttributeValue(const std::string& Line, const std::string& Name) {
  // The first match that stands on its own decides, even when its value is unclosed. With
  // 'xinPathSegment="a" inPathSegment="b"', the first find is passed over and "b" is returned. A
  // name at the very start of Line also counts.
  const std::string opening = Name + "=\"";
  for (size_t at = Line.find(opening); at != std::string::npos; at = Line.find(opening, at + 1)) {
    // The name must stand on its own: "xinPathSegment" is another one.
    if (at > 0 && !std::isspace(static_cast<unsigned char>(Line[at - 1]))) continue;
    const size_t from = at + opening.size();
    const size_t end = Line.find('"', from);
    return end == std::string::npos ? std::string() : Line.substr(from, end - from);
  }
  return {};
}

bool IsBlankText(const std::string& s) {
  // An empty string counts as blank, since all_of holds on an empty range.
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// xml:space of Element and its ancestors: true under "preserve".
bool SpacePreserved(XmlNode Element) {
  // The nearest xml:space that says "preserve" or "default" decides; any other value is passed
  // over and the search goes up. The walk ends at the first node that is not an element, such as
  // the document itself.
  for (; Element && Element.nodeType() == XmlNodeType::Element; Element = Element.parentNode()) {
    const std::string space = Element.getAttribute("xml:space");
    if (space == "preserve") return true;
    if (space == "default") return false;
  }
  return false;
}

// Removes the whitespace-only text nodes under Top that a parse dropping
// them would not have kept; Preserved tells whether Top's own content
// keeps them.
void DropBlankText(const XmlNode& Top, bool Preserved) {
  // An explicit stack of elements replaces recursion, so deep documents cost no call depth. Each
  // entry carries the preserve state it inherits, and the element's own xml:space is applied
  // before its children are looked at.
  std::vector<std::pair<XmlNode, bool>> todo{{Top, Preserved}};
  while (!todo.empty()) {
    auto [element, preserved] = todo.back();
    todo.pop_back();
    const std::string space = element.getAttribute("xml:space");
    if (space == "preserve") preserved = true;
    if (space == "default") preserved = false;
    // next is taken before child may be removed, since a node taken out of the tree no longer
    // leads to its former siblings.
    for (XmlNode child = element.firstChild(); child;) {
      const XmlNode next = child.nextSibling();
      if (child.nodeType() == XmlNodeType::Element)
        todo.emplace_back(child, preserved);
      else if (child.nodeType() == XmlNodeType::Text && !preserved && IsBlankText(child.nodeValue()))
        element.removeChild(child);
      child = next;
    }
  }
}

// A blank text node just before the node, if it holds a line break, is taken as the node's
// indentation and removed with it. A plain " " between inline elements stays. A node without a
// parent is left alone.
void RemoveWithIndentation(const XmlNode& Node) {
  const XmlNode parent = Node.parentNode();
  if (!parent) return;
  const XmlNode before = Node.previousSibling();
  if (before && before.nodeType() == XmlNodeType::Text) {
    const std::string indent = before.nodeValue();
    if (IsBlankText(indent) && indent.find_first_of("\r\n") != std::string::npos) parent.removeChild(before);
  }
  parent.removeChild(Node);
}

}  // namespace

// The template is cut at each "}". "{//a}-{ @n }" gives the pieces "{//a", "-{ @n " and "", and so
// the XPaths "//a" and "@n". "{{x}" gives "x", since further "{" are removed.
std::vector<std::string> TemplatePlaceholders(const std::string& Templ) {
  std::vector<std::string> result;
  TStringList* pieces = S2SL(Templ, "}");
  if (!pieces) return result;
  for (int i = 0; i < pieces->Count(); ++i) {
    const std::string& piece = (*pieces)[i];
    const size_t open = piece.find('{');
    if (open == std::string::npos) continue;
    std::string xpath = R_("{", "", piece.substr(open + 1));
    xpath = TrimBlanks(xpath);
    if (!xpath.empty()) result.push_back(xpath);
  }
  DestroyStringList(pieces);
  return result;
}

std::string FillLineTemplate(const std::string& Templ, const std::vector<std::string>& Placeholders,
                             const XmlNode& Node, XmlNodeSelector& Selector) {
  std::string line = Templ;
  for (const std::string& xpath : Placeholders) {
    const std::string marker = "{" + xpath + "}";
    // Each non-blank match would replace the marker, but after the first one no marker is left, so
    // the first match wins. A marker with no usable match is removed at the end.
    for (const XmlNode& found : Selector.selectNodes(Node, xpath)) {
      const std::string text = found.text();
      if (StrExists(text)) line = R_(marker, text, line);
    }
    line = R_(marker, "", line);
  }
  return line;
}

XsltInstruction ReadXsltInstruction(const TStringList& Lines) {
  XsltInstruction result;
  // Only the first eleven lines are searched, the same count FirstLines gives.
  const int last = std::min(Lines.Count(), 11);
  for (int i = 0; i < last; ++i) {
    const std::string& line = Lines[i];
    if (line.find("<?xslt ") == std::string::npos) continue;
    // The options are taken from every xslt line, and the segments only from one naming
    // inPathSegment, so a later xslt line without segments still overrides the options but keeps
    // the earlier segments.
    result.loadOptions = AttributeValue(line, "loadOptions");
    result.saveOptions = AttributeValue(line, "saveOptions");
    if (line.find("inPathSegment") == std::string::npos) continue;
    result.inPathSegment = R_("\\", "/", AttributeValue(line, "inPathSegment"));
    result.outPathSegment = R_("\\", "/", AttributeValue(line, "outPathSegment"));
  }
  return result;
}

void FirstLines(const std::string& Text, TStringList& Lines) {
  Lines.Clear();
  size_t start = 0;
  while (Lines.Count() < 11 && start < Text.size()) {
    size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = Text.size();
    Lines.Add(Text.substr(start, end - start));
    // CR LF counts as one break, and a lone CR or LF as one each. "a\r\n\nb" gives "a", "" and
    // "b". A break at the very end adds no empty line, since start then reaches the text's size.
    start = end + ((end + 1 < Text.size() && Text[end] == '\r' && Text[end + 1] == '\n') ? 2 : 1);
  }
}

std::string DeduplicationKey(const XmlNode& Node) {
  // A node that is not an element, such as an attribute or text, is keyed by its stripped, lowered
  // XML as it stands. An element is cloned, so dropping blank text leaves the document as it was,
  // and the clone inherits the xml:space of the node's parent.
  if (Node.nodeType() != XmlNodeType::Element) return LowerAscii(DelAllTags(Node.xml()));
  const XmlNode copy = Node.cloneNode(true);
  DropBlankText(copy, SpacePreserved(Node.parentNode()));
  return LowerAscii(DelAllTags(copy.xml()));
}

std::string FoldedKey(const std::string& Key) {
  const bool ascii = std::all_of(Key.begin(), Key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Keys that are all ASCII are only lowered. Others go through Qt's case folding, which handles
  // case beyond A to Z.
  return ascii ? LowerAscii(Key) : QString::fromStdString(Key).toCaseFolded().toStdString();
}

int64_t RemoveRepeats(const XmlDocument& Doc, const std::string& XPath, std::unordered_set<std::string>& Seen) {
  int64_t removed = 0;
  for (const XmlNode& node : Doc.selectNodes(XPath)) {
    const std::string key = DeduplicationKey(node);
    if (NotStrExists(key)) continue;
    // The first node with a key stays and later ones go. Seen outlives the call, so a node already
    // met in an earlier document is removed as well.
    if (Seen.insert(FoldedKey(key)).second) continue;
    RemoveWithIndentation(node);
    ++removed;
  }
  return removed;
}

std::string ValidationReportLine(const std::string& Path, const XmlParseError& Error) {
  // The TEI namespace in braces is cut from the parser's message; the line ends with "##
  // line:position".
  return "file: \"" + Path + "\":  " + R_("{" + TEI_NAMESPACE + "}", "", Error.reason) + " ## " +
         Int2Str(Error.line) + ":" + Int2Str(Error.linepos);
}

std::string WellFormednessReportLine(const std::string& Path, const XmlParseError& Error) {
  return Path + ": " + R_("{" + TEI_NAMESPACE + "}", "", Error.reason) + " ## " + Int2Str(Error.line) + ":" +
         Int2Str(Error.linepos);
}

std::string InternalTargetsReport(const XmlDocument& Doc) {
  std::unordered_set<std::string> ids;
  for (const XmlNode& id : Doc.selectNodes("//@xml:id")) ids.insert(FoldedKey(id.nodeValue()));
  const XmlNodeList targets = Doc.selectNodes("//@target");
  // Every @target counts, but only values holding "#" are checked. "a.xml#e1" checks "e1". A value
  // that ends in "#" gives an empty reference and is skipped.
  std::string report = Int2Str(targets.length()) + L2;
  for (const XmlNode& target : targets) {
    const std::string value = target.nodeValue();
    const size_t hash = value.find('#');
    if (hash == std::string::npos) continue;
    const std::string reference = value.substr(hash + 1);
    if (reference.empty() || ids.count(FoldedKey(reference))) continue;
    report += L1 + reference;
  }
  return report;
}

std::string TableRows(const std::string& Text) {
  TStringList lines;
  lines.SetText(Text);
  std::string result;
  for (int i = 0; i < lines.Count(); ++i) {
    // The text is escaped before the tabs become cell tags, so the inserted markup is not escaped
    // itself.
    std::string row = "<row><cell>" + R_("\t", "</cell><cell>", MakeXmlSafe(lines[i])) + "</cell></row>";
    if (i == 0) row = R_("<cell", "<cell role=\"tableHead\"", row);
    result += row + L1;
  }
  return result;
}

std::string WriteXmlText(const std::string& Text, const DocumentFormat& Format, const std::string& Path,
                         const std::optional<std::string>& BackupFolder, std::string* Backup) {
  const XmlParseError parseError = CheckWellFormedText(Text);
  if (parseError.errorCode != 0)
    return "not well-formed: " + parseError.reason + " (line " + Int2Str(parseError.line) + ", position " +
           Int2Str(parseError.linepos) + ")";
  return WriteWellFormedXmlText(Text, Format, Path, BackupFolder, Backup);
}

std::string WriteWellFormedXmlText(const std::string& Text, const DocumentFormat& Format, const std::string& Path,
                                   const std::optional<std::string>& BackupFolder, std::string* Backup) {
  std::string bytes, error;
  // The encoding is tried before anything is touched: a text the format cannot hold leaves the
  // disk unchanged.
  if (!EncodeDocumentText(Text, Format, true, bytes, error)) return error;
  const bool exists = FileExists_(Path);
  try {
    if (!exists) {
      // The folders are made first, since a new file's folder may not exist yet. If the straight
      // write fails, the path falls through to ReplaceDocumentBytes with no backup folder, as
      // there was no old file.
      EnsureDirectories(Path);
      // A new file has nothing earlier to lose: written straight, without a
      // temporary copy and a flush to disk (a run over a thousand files
      // would otherwise wait for the disk a thousand times).
      if (WriteNewFile(Path, bytes)) return {};
    }
    // The old file becomes the backup (a second name of it where it has no
    // other) once the new bytes are on disk beside it.
    return ReplaceDocumentBytes(bytes, Path, exists ? BackupFolder : std::nullopt, Backup);
  } catch (const std::exception& e) {
    // Any exception becomes the returned reason, so callers only ever check a string.
    return e.what();
  }
}

// One stat a path: a merge over ten thousand files compares each with its
// output, and resolving every path's links took a fifth of the run.
bool SameFile(const std::string& A, const std::string& B) {
  // stat follows symbolic links, and the device with the inode number names one file, so a link
  // and its target, or two hard links, compare equal.
  struct stat a {}, b {};
  return ::stat(A.c_str(), &a) == 0 && ::stat(B.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace gs::batch
