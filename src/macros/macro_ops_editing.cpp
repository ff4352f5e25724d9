// Editing operations over a source's text: XML indented or a dictionary
// entry laid out, a string replaced (by a replacement computed from the
// text, the date or the inspector's file name), lines sorted, attributes
// set with running values and elements numbered with identifiers.
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_time.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

void formatXML(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string& opts = a[2];
  const MacroSource source = GetSourceText(engine, a[0], opts);
  if (source.failed) return;
  const std::string result = HasOption(opts, "dictionary") ? FormatDictEntry(source.text) : IndentXML(source.text);
  Res2Target(engine, result, a[1], std::string(), source.fileName);
}

// The two-character sequences backslash r and backslash n as CR and LF.
std::string withBreakEscapes(const std::string& s) { return R_("\\n", "\n", R_("\\r", "\r", s)); }

// The replacement y stands for against Source: a y that begins with "{" is
// cut into pieces at each "}", and each piece gives the text of the first
// node its "{xPath:...}" selects, or itself with "{today}", "{fp}", "{fd}"
// or "{fn}" filled in (the first of these it holds). Braces are dropped at
// the end.
std::string CreateReplaceString(MacroEngine& engine, const std::string& y, const std::string& source) {
  if (y.empty() || y[0] != '{') return withBreakEscapes(R_("}", "", R_("{", "", y)));
  const std::string previewFN = ScriptPath(engine.Host().PreviewFileName());
  XmlDocument doc;
  bool parsed = false;
  std::string result;
  size_t start = 0;
  while (start < y.size()) {
    const size_t close = y.find('}', start);
    std::string piece = y.substr(start, close == std::string::npos ? std::string::npos : close - start + 1);
    start = close == std::string::npos ? y.size() : close + 1;
    if (NotStrExists(piece)) continue;
    if (piece.rfind("{xPath:", 0) == 0) {
      if (!parsed) {
        doc = engine.ParseSource(source, true);
        parsed = true;
      }
      const std::string xpath = R_("}", "", piece.substr(piece.find(':') + 1));
      const XmlNode node = doc ? doc.documentElement().selectSingleNode(xpath) : XmlNode();
      result += node.isNull() ? std::string() : node.text();
    } else if (StrHasStr(piece, "{today}")) {
      result += R_("{today}", NormalizedToday_ISO(), piece);
    } else if (StrHasStr(piece, "{fp}")) {
      result += R_("{fp}", ExtractFileDirectory_(previewFN), piece);
    } else if (StrHasStr(piece, "{fd}")) {
      result += R_("{fd}", ExtractFileDirectory_(previewFN), piece);
    } else if (StrHasStr(piece, "{fn}")) {
      result += R_("{fn}", ExtractFileName_(previewFN), piece);
    } else {
      result += piece;
    }
  }
  return withBreakEscapes(R_("}", "", R_("{", "", result)));
}

void replaceString(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &src = a[0], trg = a[1] == "-same-" ? a[0] : a[1], &opts = a[5];
  const std::string x = withBreakEscapes(a[2]);
  if (x.empty()) {
    engine.LogFor("no search text given; nothing changes");
    return;
  }
  const MacroSource source = GetSourceText(engine, src, opts);
  if (source.failed) return;
  // Lines end in CR LF here, whatever the file had, so that a search for
  // "\r\n" finds every line end.
  const std::string text = WithCrLfLineEnds(source.text);
  const std::string y = CreateReplaceString(engine, a[3], text);
  Res2Target(engine, R_(x, y, text), trg, std::string(), source.fileName);
}

void sortLines(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  std::vector<std::string> lines = TextLines(source.text);
  SortLinesNoCase(lines, HasOption(a[2], "noDuplicates"));
  Res2Target(engine, JoinLinesCrLf(lines), a[1], std::string(), source.fileName);
}

void setAttrs(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &nodeXPath = a[2], &attrName = a[3], &valTemplate = a[4];
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  const XmlDocument doc = engine.ParseSource(source.text, true);
  if (!doc) return;
  int64_t value = STI(a[5]);
  const int64_t increment = STI(a[6]);
  for (const XmlNode& node : doc.selectNodes(nodeXPath)) {
    X_SetAttVal(node, attrName, R_("{rn}", Int2Str(value), valTemplate));
    value += increment;
  }
  Res2Target(engine, doc.xml(), a[1], std::string(), source.fileName);
}

void setIDs(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &xpath = a[2], &prefix = a[3];
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  const XmlDocument doc = engine.ParseSource(source.text, true);
  if (!doc) return;
  int64_t counter = StrExists(a[4]) ? STI(a[4]) : 0;
  const int width = StrExists(a[5]) ? static_cast<int>(STI(a[5])) : 0;
  for (const XmlNode& node : doc.selectNodes(xpath)) X_SetAttVal(node, "xml:id", prefix + FormattedIntToStr_(counter++, width, '0'));
  Res2Target(engine, doc.xml(), a[1], std::string(), source.fileName);
}

}  // namespace

void RegisterEditingOperations(MacroOperationTable& Table) {
  Table.ops[25] = replaceString;
  Table.ops[32] = setIDs;
  Table.ops[48] = sortLines;
  Table.ops[52] = setAttrs;
  Table.ops[151] = formatXML;
}

}  // namespace gs
