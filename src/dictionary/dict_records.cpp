/*
 * Builds and rewrites dictionary record text: the change record stamped before a record's root end
 * tag, removal of the entry form's n numbers, parsing helpers, headword lookup, results-line keys,
 * backup paths and the header's statistics. Line edits go through linesOf and joined, which rejoin
 * every line with CR LF. Parsing helpers return the input text unchanged, or an empty value, when
 * it does not parse. AddStatusToRecord relies on comparable() flattening an existing fs into the
 * same single-line shape that ChangeRecord builds, so that a repeated save is recognised.
 */
#include "dict_records.h"

#include "dict_nodes.h"

#include <cstdlib>
#include <vector>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_strings.h"
#include "lz_xmltext.h"

namespace gs::dict {

namespace {

// The lines of a text as TextLines cuts them, with an empty last line where
// the text ends with a break, so that joined() gives the break back.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string_view line : TextLines(text)) lines.emplace_back(line);
  // An empty text yields one empty line, and a text ending in a break yields an extra empty line,
  // so joined() ends it with CR LF again.
  if (text.empty() || text.back() == '\n' || text.back() == '\r') lines.emplace_back();
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each break is written as CR LF, whatever break the input used.
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

bool startsWithNoCase(const std::string& text, const std::string& start) {
  // The text is trimmed first, so an indented line still matches its start.
  return SSOS(start, gs::TrimBlanks(text), false);
}

// A change record as the records' own fs elements compare: on one line,
// without the TEI namespace declaration, double blanks halved.
std::string comparable(std::string fs) {
  fs = R_("\t", "", R_("\n", "", R_("\r", "", fs)));
  fs = R_(" xmlns=\"" + TEI_NAMESPACE + "\"", "", fs);
  return R_("  ", " ", fs);
}

}  // namespace

std::string ChangeRecord(const std::string& Who, const std::string& Date, const std::string& Status) {
  std::string record = "<fs type=\"change\"><f name=\"who\"><symbol value=\"" + MakeXmlAttributeSafe(Who) +
                       "\"/></f><f name=\"when\"><symbol value=\"" + MakeXmlAttributeSafe(Date) + "\"/></f></fs>";
  // The status f goes just before the closing </fs>, after who and when.
  if (Status != "(status)")
    record = R_("</fs>", "<f name=\"status\"><symbol value=\"" + MakeXmlAttributeSafe(Status) + "\"/></f></fs>", record);
  return record;
}

std::string RecordRootName(const std::string& Record) {
  // A start beginning "<?" or "<!" (declaration, comment, DOCTYPE) is skipped. For example, "<?xml
  // ...?>\r\n<entry xml:id=...>" gives "entry", and a text with no "<" gives empty.
  size_t at = Record.find('<');
  while (at != std::string::npos && at + 1 < Record.size() && (Record[at + 1] == '?' || Record[at + 1] == '!'))
    at = Record.find('<', at + 1);
  if (at == std::string::npos) return {};
  const size_t end = Record.find_first_of(" \t\r\n>/", at + 1);
  return Record.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

StatusStamp AddStatusToRecord(const std::string& Record, const std::string& Who, const std::string& Date,
                              const std::string& Status) {
  // A blank status or "(no status)" gives the record back with an empty change record.
  if (NotStrExists(Status) || Status == "(no status)") return {Record, {}};
  const std::string change = ChangeRecord(Who, Date, Status);
  // Parsed without whitespace-only text, so that a laid-out fs compares on
  // one line.
  const XmlDocument doc = X_CreateDoc_TX(Record, true);
  if (X_IsLoaded(doc))
    for (const XmlNode& fs : doc.selectNodes("//tei:fs"))
      if (UCTrimComp(comparable(fs.xml()), change)) return {Record, {}};
  const std::string root = RecordRootName(Record);
  if (root == "teiHeader") return {Record, {}};
  // Unlike the parsed match above, a verbatim match leaves the text as it is but still reports the
  // change.
  if (Record.find(change) != std::string::npos) return {Record, change};

  // Nested closing cits are split so that the outer end tag stands on a line of its own.
  std::vector<std::string> lines = linesOf(R_("</cit></cit>", "</cit>\r\n   </cit>", Record));
  const std::string endTag = "</" + root + ">";
  const int last = static_cast<int>(lines.size()) - 1;
  // Only the last 20 lines are searched, from the end. With 25 lines, indices 24 down to 5 are
  // checked. If no end tag is found, the rejoined text comes back unstamped, though the change is
  // still returned.
  for (int i = last; i >= 0 && i > last - 20; --i) {
    if (lines[static_cast<size_t>(i)].find(endTag) == std::string::npos) continue;
    // The change record goes on its own line, indented by three blanks, followed by CR LF and the
    // end tag.
    lines[static_cast<size_t>(i)] = R_(endTag, "   " + change + "\r\n" + endTag, lines[static_cast<size_t>(i)]);
    break;
  }
  return {joined(lines), change};
}

std::string CleanRecord(const std::string& Record) {
  const XmlDocument doc = ParseRecordText(Record);
  if (!X_IsLoaded(doc)) return Record;
  // Only a record the entry form numbered carries form numbers (its root
  // says so); any other record's n attributes are its own (sense/@n).
  if (doc.documentElement().getAttributeNode(KOwnNumberAttribute).isNull()) return Record;
  // Every n is removed before the kept values are restored; the reverse order would strip the
  // restored values as well.
  for (const XmlNode& node : doc.selectNodes("//*[@n]")) node.removeAttribute("n");
  // The own values that the numbering kept aside come back.
  for (const XmlNode& node : doc.selectNodes(std::string("//*[@") + KOwnNumberAttribute + "]")) {
    const std::string own = node.getAttribute(KOwnNumberAttribute);
    node.removeAttribute(KOwnNumberAttribute);
    // An empty kept value leaves the element without n.
    if (!own.empty()) node.setAttribute("n", own);
  }
  return doc.xml();
}

XmlDocument ParseRecordText(const std::string& Record) {
  XmlDocument doc = XmlDocument::create();
  // Keeping whitespace lets CleanRecord give the record back with its layout; the namespace
  // property binds the tei prefix used in XPath.
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  doc.loadXML(Record);
  return doc;
}

XmlNode ParseTeiRecord(const std::string& Xml) {
  XmlDocument doc = XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  // The wrapper puts the record's unprefixed elements into the TEI namespace and lets a fragment
  // with several roots parse. Only the first element child is returned, and leading text is
  // skipped.
  if (!doc.loadXML("<r xmlns=\"" + TEI_NAMESPACE + "\">" + Xml + "</r>")) return {};
  for (XmlNode child = doc.documentElement().firstChild(); !child.isNull(); child = child.nextSibling())
    if (child.nodeType() == XmlNodeType::Element) return child;
  return {};
}

std::string FirstXmlId(const std::string& Record) {
  const XmlDocument doc = X_CreateDoc_TX(Record, true);
  if (!X_IsLoaded(doc)) return {};
  // This is the first xml:id attribute in document order, on any element.
  const XmlNode id = doc.selectSingleNode("//@xml:id");
  return id.isNull() ? std::string() : id.text();
}

namespace {

// The first element child of Parent named Name (any namespace) whose type
// is Type (any type when Type is null).
XmlNode childNamed(const XmlNode& Parent, const char* Name, const char* Type) {
  for (XmlNode child = Parent.firstChild(); !child.isNull(); child = child.nextSibling())
    if (child.nodeType() == XmlNodeType::Element && child.baseName() == Name &&
        (!Type || child.getAttribute("type") == Type))
      return child;
  return {};
}

XmlNode firstDescendantNamed(const XmlNode& Parent, const char* Name) {
  for (XmlNode child = Parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (child.nodeType() != XmlNodeType::Element) continue;
    if (child.baseName() == Name) return child;
    // The search is depth-first, so the first match in document order wins.
    if (const XmlNode inner = firstDescendantNamed(child, Name); !inner.isNull()) return inner;
  }
  return {};
}

}  // namespace

std::string Headword(const XmlNode& Entry) {
  for (const char* type : {"lemma", "multiWordUnit"}) {
    const XmlNode form = childNamed(Entry, "form", type);
    const XmlNode orth = form.isNull() ? XmlNode() : childNamed(form, "orth", nullptr);
    // A lemma orth without text falls through to the multiWordUnit form, and then to any orth.
    if (!orth.isNull() && StrExists(orth.text())) return orth.text();
  }
  const XmlNode orth = firstDescendantNamed(Entry, "orth");
  return orth.isNull() ? std::string() : orth.text();
}

bool InTree(const XmlNode& Node) {
  XmlNode up = Node;
  while (!up.isNull() && up.nodeType() != XmlNodeType::Document) up = up.parentNode();
  return !up.isNull();
}

namespace {
const std::string KLineRecordMark = "#record:";
}

std::string LineRecordKey(size_t Index) { return KLineRecordMark + std::to_string(Index); }

int LineRecordIndex(const std::string& Key) {
  // LineRecordKey(3) gives "#record:3". A key without the mark gives -1, and "#record:x" gives 0
  // through atoi.
  if (Key.rfind(KLineRecordMark, 0) != 0) return -1;
  return std::atoi(Key.c_str() + KLineRecordMark.size());
}

std::string LineIndentOf(const XmlNode& Node) {
  const XmlNode before = Node.isNull() ? XmlNode() : Node.previousSibling();
  // Only a whitespace text node right before Node counts.
  if (before.isNull() || before.nodeType() != XmlNodeType::Text) return {};
  const std::string blanks = before.nodeValue();
  if (!gs::TrimBlanks(blanks).empty()) return {};
  const size_t lineBreak = blanks.rfind('\n');
  // For "\r\n    " before the node this gives "    "; whitespace without a line break gives empty.
  return lineBreak == std::string::npos ? std::string() : blanks.substr(lineBreak + 1);
}

std::string XmlDeclarationOf(const std::string& Text) {
  // The declaration must stand at offset 0, and it ends at the first "?>".
  if (Text.rfind("<?xml", 0) != 0) return {};
  const size_t end = Text.find("?>");
  return end == std::string::npos ? std::string() : Text.substr(0, end + 2);
}

std::string DictBackupPath(const std::string& DictFile, const std::string& Stamp) {
  const std::string name = ExtractFileName_(DictFile);
  // rfind takes the last dot: "a.b.xml" with stamp S gives "a.b_S.xml". A leading dot counts as no
  // extension, so ".lex" gives ".lex_S".
  const size_t dot = name.rfind('.');
  const std::string stamped = dot == std::string::npos || dot == 0
                                  ? name + "_" + Stamp
                                  : name.substr(0, dot) + "_" + Stamp + name.substr(dot);
  return MkPath({ExtractFileDirectory_(DictFile), "backup", stamped});
}

std::string LocalStatistics(const XmlDocument& Dict, const std::string& When) {
  if (Dict.isNull()) return {};
  // A record counts as released when any symbol at any depth below it has the value "released".
  const std::string released = "[.//tei:symbol[@value=\"released\"]]";
  const std::string mwu = "//tei:entry[tei:form[@type=\"multiWordUnit\"]]";
  const std::pair<const char*, std::string> measures[] = {
      {"records", "//tei:div/tei:entry | //tei:div/tei:cit"},
      {"entries", "//tei:div/tei:entry"},
      {"lemmas", "//tei:entry[tei:form[@type=\"lemma\"]]"},
      {"releasedLemmas", "//tei:entry" + released},
      {"mwus", mwu},
      {"releasedMWUs", mwu + released},
      {"releasedLemmasMWUs", "//tei:entry" + released + " | " + mwu + released},
      {"cits", "//tei:div/tei:cit"},
      {"releasedCits", "//tei:div/tei:cit" + released},
      {"released", "//tei:entry" + released + " | //tei:div/tei:cit" + released},
  };
  std::string change = "<change when=\"" + When + "\">\r\n";
  for (const auto& [type, path] : measures)
    change += "<measure type=\"" + std::string(type) + "\" quantity=\"" + std::to_string(Dict.selectNodes(path).length()) +
              "\"/>\r\n";
  return change + "</change>";
}

HeaderStatistics InsertStatistics(const std::string& Header, const std::string& Answer, const std::string& Date) {
  HeaderStatistics result;
  // Empty when attributes are filled before the "Z\"" replacement runs.
  std::string answer = R_("Z\"", "\"", R_("when=\"\"", "when=\"" + Date + "\"", Answer));
  std::vector<std::string> answerLines = linesOf(answer);
  // Measures are wrapped only when the answer holds no "<item" anywhere.
  if (answer.find("<item") == std::string::npos)
    for (std::string& line : answerLines)
      if (line.find("<measu") != std::string::npos) line = "     <item>" + gs::TrimBlanks(line) + "</item>";
  // The answer is set before the header check, so the caller gets it even when nothing is
  // inserted.
  result.answer = joined(answerLines);
  result.header = Header;
  std::string msg;
  int32_t line = 0, pos = 0;
  // A header that is not well formed comes back as it was, with inserted false.
  if (!X_IsWellFormed(Header, msg, line, pos)) return result;
  const std::vector<std::string> headerLines = linesOf(Header);
  std::vector<std::string> out;
  for (size_t i = 0; i < headerLines.size(); ++i) {
    out.push_back(headerLines[i]);
    // The answer goes in after every "</change" line that is directly followed by a
    // "</revisionDesc" line, both compared trimmed and without regard to case.
    if (i + 1 < headerLines.size() && startsWithNoCase(headerLines[i], "</change") &&
        startsWithNoCase(headerLines[i + 1], "</revisionDesc")) {
      out.insert(out.end(), answerLines.begin(), answerLines.end());
      result.inserted = true;
    }
  }
  result.header = joined(out);
  return result;
}

}  // namespace gs::dict
