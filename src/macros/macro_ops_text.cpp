// Text and XML operations: XPath extraction, removal of comments,
// elements, lines and empty lines, attributes on selected nodes, an
// identifier on the root element, trimming, line filters, numbered lines
// and one value of the global document read into a variable.
//
// Every tree built here keeps whitespace-only text: what it gives back is
// written to a target as a document's text.
#include <algorithm>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

// Each operation reads its source through GetSourceText, changes the text or its parsed tree, and
// hands the result with a file name to Res2Target. replaceRunningNum instead fills globVar or the
// clipboard. selectSingleNode reads the engine's loaded document into a variable. The tree
// operations parse with ParseSource and return without writing when parsing fails; deleteComments,
// by contrast, passes unparsable text through. deleteLines takes its match entries from a
// register's lines through matchList, and RegisterTextOperations binds each function to its slot
// in the operation table.
void extractXPath(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &opts = a[2], &xpath = a[3];
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  const XmlDocument doc = engine.ParseSource(source.text, true);
  if (!doc) return;
  // The separator goes before each node, so with insertLBs the result begins with a line break,
  // and without it the nodes run together.
  const char* separator = HasOption(opts, "insertLBs") ? "\r\n" : "";
  std::string result;
  for (const XmlNode& node : doc.selectNodes(xpath)) {
    result += separator;
    result += node.xml();
  }
  Res2Target(engine, result, a[1], opts, source.fileName);
}

void deleteComments(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  XmlDocument doc = XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  // Text that does not parse is passed on as it is.
  if (!doc.loadXML(source.text)) {
    Res2Target(engine, source.text, a[1], std::string(), source.fileName);
    return;
  }
  for (const XmlNode& comment : doc.selectNodes("//comment()")) comment.parentNode().removeChild(comment);
  Res2Target(engine, doc.xml(), a[1], std::string(), source.fileName);
}

void deleteEmptyLines(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  // Line ends are made CR LF first, so text with LF-only ends also matches the doubled break.
  Res2Target(engine, R_("\r\n\r\n", "\r\n", WithCrLfLineEnds(source.text)), a[1], std::string(), source.fileName);
}

void deleteElements(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &opts = a[2], &names = a[3];
  // The mode is checked before the source is read, so a wrong mode reads nothing and writes
  // nothing.
  if (opts != "string" && opts != "xPath") {
    engine.LogFor("the mode \"" + opts + "\" is neither string nor xPath; nothing is written");
    return;
  }
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  if (opts == "string") {
    Res2Target(engine, DelElements(source.text, names), a[1], std::string(), source.fileName);
    return;
  }
  const XmlDocument doc = engine.ParseSource(source.text, true);
  if (!doc) return;
  // Double quotes in the list become apostrophes before it is split; each non-blank piece is an
  // XPath applied in turn to the tree as the earlier pieces left it.
  for (const std::string& xpath : NonBlankPieces(R_("\"", "'", names))) {
    // A node inside one removed before goes with it.
    for (const XmlNode& node : doc.selectNodes(xpath)) {
      const XmlNode parent = node.parentNode();
      // A selected node without a parent, such as the document node, is left in place.
      if (!parent.isNull()) parent.removeChild(node);
    }
  }
  Res2Target(engine, doc.xml(), a[1], std::string(), source.fileName);
}

void doAttribute(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &xpath = a[2], &attrName = a[3], &attrVal = a[4], &opts = a[5];
  // An empty source argument ends the operation silently, before any read.
  if (NotStrExists(a[0])) return;
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  const XmlDocument doc = engine.ParseSource(source.text, true);
  if (!doc) return;
  // With no node selected, the parsed document is still written to the target.
  for (const XmlNode& node : doc.selectNodes(xpath)) X_SetAttVal(node, attrName, attrVal);
  Res2Target(engine, doc.xml(), a[1], opts, source.fileName);
}

void setDocID(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  const std::string fileName = GetFN(engine, a[0]);
  // Empty text ends silently; a missing file name is logged.
  if (NotStrExists(source.text)) return;
  if (NotStrExists(fileName)) {
    engine.LogFor("\"" + a[0] + "\" has no file name to take the id from");
    return;
  }
  const XmlDocument doc = engine.ParseSource(source.text, true);
  if (!doc) return;
  // The attribute is set on the root element, wherever its start tag stands.
  doc.documentElement().setAttribute("id", ExtractFileName_(fileName));
  Res2Target(engine, doc.xml(), a[1], a[2], fileName);
}

void trimLines(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  std::vector<std::string> lines = TextLines(source.text);
  for (std::string& line : lines) line = TrimBlanks(line);
  // Lines are rejoined with CR LF, whatever ends they had.
  Res2Target(engine, JoinLinesCrLf(lines), a[1], a[2], GetFN(engine, a[0]));
}

void extractLines(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string type = TrimBlanks(a[2]);
  const std::vector<std::string> terms = NonBlankPieces(a[3]);
  const bool noTags = UCTrimComp(type, "noTags"), contains = UCTrimComp(type, "contains"),
             without = UCTrimComp(type, "without");
  // An unknown type is logged but does not stop the run: no line is appended, so the target
  // receives empty text.
  if (!noTags && !contains && !without) engine.LogFor("unknown type \"" + a[2] + "\": no line is taken");
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  std::string result;
  // Each taken line is preceded by CR LF, so a non-empty result starts with a line break.
  const auto append = [&result](const std::string& line) {
    result += "\r\n";
    result += line;
  };
  for (const std::string& line : TextLines(source.text)) {
    if (noTags) {
      const std::string trimmed = TrimBlanks(line);
      // After trimming, a line must be non-empty and must not start with '<'; the untrimmed line
      // is what is kept.
      if (!trimmed.empty() && trimmed[0] != '<') append(line);
    }
    // A line is taken once for each term it has (or lacks).
    for (const std::string& term : terms)
      if ((contains && StrHasStr(line, term)) || (without && !StrHasStr(line, term))) append(line);
  }
  Res2Target(engine, result, a[1], std::string(), source.fileName);
}

void copyContent(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  Res2Target(engine, source.text, a[1], a[2], source.fileName);
}

// More numbered lines than this would take the memory of the machine.
constexpr int64_t KMaxRunningNumbers = 1000000;

void replaceRunningNum(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &templ = a[0], trg = TrimBlanks(a[1]);
  const int64_t start = STI(a[2]), end = STI(a[3]), digits = STI(a[4]);
  const bool toGlobVar = UCTrimComp(trg, "{globVar}"), toClipboard = UCTrimComp(trg, "{clipboard}");
  if (!toGlobVar && !toClipboard) {
    engine.LogFor("the target \"" + a[1] + "\" is neither {globVar} nor {clipboard}");
    return;
  }
  // The difference is capped, not the count: start 1 and end 1000000 give one million lines and
  // pass, while start 0 and end 1000000 are refused; an end below start yields an empty target.
  if (end >= start && end - start >= KMaxRunningNumbers) {
    engine.LogFor("from " + a[2] + " to " + a[3] + " are more than " + Int2Str(KMaxRunningNumbers) + " lines");
    return;
  }
  std::string lines;
  for (int64_t n = start; n <= end; ++n) {
    std::string number = Int2Str(n);
    if (digits > 0 && static_cast<int64_t>(number.size()) < digits)
      number.insert(0, static_cast<size_t>(digits) - number.size(), '0');
    lines += R_("{rn}", number, templ);
    // Every line, the last included, ends with CR LF.
    lines += "\r\n";
  }
  if (toGlobVar)
    engine.State().globVar = lines;
  else
    engine.Host().SetClipboardText(lines);
}

void selectSingleNode(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &xpath = a[0], &type = a[1], &trg = a[2];
  MacroState& state = engine.State();
  std::string value;
  // Without a loaded global document, or with no match, the value is empty and still overwrites
  // the target variable.
  if (X_IsLoaded(state.actXD)) {
    const XmlNode node = state.actXD.selectSingleNode(xpath);
    if (!node.isNull()) value = type == "xml" ? node.xml() : node.text();
  }
  // Names here have no braces and are matched exactly, unlike setValue's {globvar}, {v1} and {v2}.
  std::string* variable = trg == "globvar" ? &state.globVar : trg == "v1" ? &state.v1 : trg == "v2" ? &state.v2 : nullptr;
  if (variable) *variable = value;
  // The log line is written even for an unknown target, before the error.
  engine.Host().Log("extracted: " + value + " --> " + trg);
  if (!variable) engine.LogFor("the target \"" + trg + "\" is none of globvar, v1, v2");
}

// The entries of a register, one a line, sorted without regard to case,
// without duplicates and blank lines (a blank entry would match every line).
std::vector<std::string> matchList(MacroEngine& engine, const std::string& matchTarget) {
  const int n = matchTarget == "{txt1}" ? 1 : matchTarget == "{txt2}" ? 2 : matchTarget == "{txt3}" ? 3 : 0;
  // Any other name gives no entries, so deleteLines then empties no line.
  if (n == 0) return {};
  std::vector<std::string> entries;
  for (const std::string& line : TextLines(engine.Host().RegisterText(n)))
    if (StrExists(line)) entries.push_back(line);
  SortLinesNoCase(entries, true);
  return entries;
}

void deleteLines(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string& opts = a[2];
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  const std::vector<std::string> entries = matchList(engine, a[3]);
  const bool normalise = HasOption(opts, "normaliseFNs"), match = HasOption(opts, "matchInFNs");
  std::vector<std::string> lines = TextLines(source.text);
  MacroHost& host = engine.Host();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Progress counts from one, reaching n of n on the last line.
    host.ShowLogProgress(ProgressText(static_cast<int64_t>(i) + 1, static_cast<int64_t>(lines.size())));
    host.Pump();
    // Stop pressed while the lines are gone through: nothing is written.
    if (engine.State().globalStop) return;
    // Without matchInFNs no line is tested, and the text is only rejoined with CR LF.
    if (!match) continue;
    std::string copy = lines[i];
    // normaliseFNs normalises the line and strips hyphens and underscores; the entries are not
    // changed, so they match only if already written in that form.
    if (normalise) copy = R_("_", "", R_("-", "", NormaliseFN(copy)));
    // A matched line is emptied, not removed: "a\r\nb\r\nc" with b matched becomes "a\r\n\r\nc".
    if (std::any_of(entries.begin(), entries.end(), [&](const std::string& e) { return StrHasStr(copy, e); }))
      lines[i].clear();
  }
  Res2Target(engine, JoinLinesCrLf(lines), a[1], std::string(), source.fileName);
}

}  // namespace

void RegisterTextOperations(MacroOperationTable& Table) {
  Table.ops[6] = deleteComments;
  Table.ops[7] = deleteElements;
  Table.ops[9] = deleteEmptyLines;
  Table.ops[10] = doAttribute;
  Table.ops[14] = extractLines;
  Table.ops[15] = extractXPath;
  Table.ops[23] = replaceRunningNum;
  // replaceSingleNumberInLine (24) is accepted and does nothing.
  Table.ops[30] = selectSingleNode;
  Table.ops[31] = setDocID;
  Table.ops[44] = trimLines;
  Table.ops[45] = copyContent;
  Table.ops[49] = deleteLines;
}

}  // namespace gs
