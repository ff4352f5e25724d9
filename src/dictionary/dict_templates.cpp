/*
 * Turns templates, clipboard text and the lines of a snippet pane into record text without any
 * window. Each routine takes strings or a vector of lines, returns a new string and keeps no state
 * between calls. EntryTemplateText picks one named template out of a template collection, and the
 * two Import routines then fill that record's placeholders from clipboard text split by
 * ClipboardLines. SnippetAround, SnippetKeyAt and NodeTemplateLine read a pane's lines, scanning
 * up or down from a given 0-based line.
 */
#include "dict_templates.h"

#include <QString>
#include <algorithm>

#include "lz_ling_ids.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "dict_records.h"

namespace gs::dict {

namespace {

// SnippetAround ends its block at lines this accepts.
bool isBlank(const std::string& line) { return NotStrExists(line); }

// The value of Name="..." in Text, after a blank; empty when absent.
std::string attributeValue(const std::string& text, const std::string& name) {
  // The leading blank keeps one name from matching inside another. For name "pn" the search text `
  // pn="` finds nothing in ` pname="x"`, because "a" follows "pn" there.
  return ExtractStrBetween(text, " " + name + "=\"", "\"", false);
}

}  // namespace

std::string RecordType(const std::string& S) {
  const std::string root = RecordRootName(S);
  if (root == "teiHeader") return "header";
  if (root == "cit") return "example";
  return root;
}

std::string EntryTemplateText(const std::string& Templates, const std::string& Name, const std::string& ID) {
  // Wrapping the collection in a "<_>" root lets several top-level templates parse as one
  // document.
  const XmlDocument doc = X_CreateDoc_TX("<_>" + Templates + "</_>", true);
  std::string text;
  if (X_IsLoaded(doc)) {
    // Any node with a name attribute is a candidate, and the first whose name matches exactly
    // wins.
    for (const XmlNode& node : doc.selectNodes("//node()[@name]")) {
      if (node.getAttribute("name") != Name) continue;
      text = node.xml();
      break;
    }
  }
  const size_t emptyId = text.find("xml:id=\"\"");
  // Nine is the length of `xml:id=""`, and only its first occurrence is filled.
  if (emptyId != std::string::npos) text.replace(emptyId, 9, "xml:id=\"" + ID + "\"");
  text = R_(" name=\"" + Name + "\"", "", text);
  // A template that was not found, or a collection that did not load, leaves text empty. Empty
  // text also fails this test, so those cases give KTeiNamespaceNeeded as well.
  if (text.find("xmlns=\"" + TEI_NAMESPACE + "\"") == std::string::npos) return KTeiNamespaceNeeded;
  return text;
}

std::vector<std::string> ClipboardLines(const std::string& Clipboard) {
  std::vector<std::string> lines;
  size_t start = 0;
  // i runs one past the end so that the last line, which may have no newline, takes the same
  // branch. For "a\r\nb\n" the lines are "a" and "b": the CR is dropped and the empty text after
  // the final LF is not added. An empty line in the middle is kept.
  for (size_t i = 0; i <= Clipboard.size(); ++i) {
    if (i < Clipboard.size() && Clipboard[i] != '\n') continue;
    std::string line = Clipboard.substr(start, i - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (i < Clipboard.size() || !line.empty()) lines.push_back(line);
    start = i + 1;
  }
  return lines;
}

std::string ImportNounVerbClipboard(const std::string& Record, const std::string& Clipboard,
                                    const std::string& Citation) {
  // rfind from position 0 tests whether the clipboard begins with type="vesk. Any other clipboard
  // returns Record unchanged.
  if (Clipboard.rfind("type=\"vesk", 0) != 0) return Record;
  const std::vector<std::string> lines = ClipboardLines(Clipboard);
  std::string page, pron, plain;
  // With three lines or fewer, page, pronunciation and plain form stay empty, but the placeholders
  // below are still replaced.
  if (lines.size() > 3) {
    page = ExtractStrBetween(lines[0], "n=\"", "\"", false);
    pron = lines[1];
    plain = RemoveDiacritics(QString::fromStdString(pron)).toStdString();
  }
  // Replacements run innermost first: entry tags become note tags, then pos tags get type veskPos,
  // turning the clipboard's entries into a note.
  const std::string note =
      R_("<pos", "<pos type=\"veskPos\"", R_("</entry", "</note", R_("<entry", "<note", Clipboard)));
  std::string text = R_("{pron}", pron, Record);
  // {caret} is written again after the plain form, so the caret marker survives the fill.
  text = R_("{caret}", plain + "{caret}", text);
  text = R_("{bibl}", Citation + page, text);
  // The note goes on its own line just before the record's closing entry tag.
  return R_("</entry>", note + "\r\n</entry>", text);
}

std::string ImportExampleClipboard(const std::string& Record, const std::string& Clipboard) {
  const std::vector<std::string> lines = ClipboardLines(Clipboard);
  std::string source, translation;
  // No break: a later heading overwrites an earlier one, so the last heading wins. The line after
  // it is taken untrimmed, and a heading on the last line gives an empty value.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = gs::TrimBlanks(lines[i]);
    const std::string next = i + 1 < lines.size() ? lines[i + 1] : std::string();
    if (line == "Ausgangstext") source = next;
    // The literal is split after the escaped bytes because otherwise the hex escape would go on to
    // swallow the following "b", which is a hex digit.
    if (line == "\xC3\x9C" "bersetzungsergebnisse") translation = next;
  }
  return R_("{clipboard2}", translation, R_("{clipboard}", source, Record));
}

std::string SnippetAround(const std::vector<std::string>& Lines, int Line) {
  const int count = static_cast<int>(Lines.size());
  if (Line < 0 || Line >= count) return {};
  // Upwards to the nearest blank line, or to the pane's first line.
  int start = -1;
  for (int i = Line; i >= std::max(0, Line - 30); --i) {
    if (isBlank(Lines[static_cast<size_t>(i)])) {
      start = i + 1;
      break;
    }
    if (i == 0) start = 0;
  }
  if (start < 0) return {};
  std::string snippet;
  // Collects downwards until a blank line, the end, or Line+30, ending each line with CR LF.
  for (int i = start; i < count && i <= Line + 30 && !isBlank(Lines[static_cast<size_t>(i)]); ++i)
    snippet += Lines[static_cast<size_t>(i)] + "\r\n";
  const std::string pn = attributeValue(snippet, "pn"), pname = attributeValue(snippet, "pname");
  // The removal text is built from the first pn and pname values found in the snippet.
  snippet = R_(" pn=\"" + pn + "\"", "", snippet);
  snippet = R_(" pname=\"" + pname + "\"", "", snippet);
  return R_("  ", " ", snippet);
}

std::string SnippetKeyAt(const std::vector<std::string>& Lines, int Line) {
  // Starts at the last line when Line is past the end. A negative Line or empty Lines gives an
  // empty result.
  for (int i = std::min(Line, static_cast<int>(Lines.size()) - 1); i >= 0; --i) {
    const std::string& line = Lines[static_cast<size_t>(i)];
    if (line.find(" pn=\"") != std::string::npos) return attributeValue(line, "pn");
  }
  return {};
}

std::string NodeTemplateLine(const std::vector<std::string>& Lines, const std::string& SID) {
  std::string result;
  // No break: each matching line replaces the earlier result, so the last match counts. A matching
  // line without a blank gives an empty result.
  for (const std::string& raw : Lines) {
    const std::string line = gs::TrimBlanks(raw);
    if (!SSOS(SID, line, false)) continue;
    const size_t blank = line.find(' ');
    result = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  }
  return result;
}

}  // namespace gs::dict
