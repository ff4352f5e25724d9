// Transforming texts: sentences and tokens, stylesheets over texts, files
// and the global document, lines rewritten by regular expressions, empty
// lines dropped and coordinates in XML nodes converted.
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_geo.h"
#include "lz_globals.h"
#include "lz_ling_tokenise.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit_xml.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "lz_xslt.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

std::string joinedCrLf(const std::vector<std::string>& lines) { return JoinLinesCrLf(lines); }

// Argument slots: a[0] is the source, a[1] the target, a[2] and a[3] go to ChunkSentences, and
// a[4] picks the host's sentence separators. A source that fails to load, or that ParseSource
// rejects, ends the operation with the target unwritten.
void ChunkSents(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed || !engine.ParseSource(source.text, true)) return;
  TStringList separators;
  for (const std::string& separator : engine.Host().SentenceSeparators(a[4])) separators.Add(separator);
  std::string msg;
  // Any message from ChunkSentences counts as failure. It is logged with the last file name, and
  // the result is dropped.
  const std::string result = ChunkSentences(source.text, a[2], a[3], msg, &separators, nullptr);
  if (StrExists(msg)) {
    engine.Host().Log("chunkSentences: " + msg);
    engine.Host().Log("  fn: " + engine.State().lastFile);
    return;
  }
  Res2Target(engine, result, a[1], std::string(), source.fileName);
}

void Tokenise(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  TStringList* tokens = Tokenise_(QString::fromStdString(source.text), QString::fromStdString(a[2]));
  std::vector<std::string> lines;
  const bool noWhitespace = HasOption(a[3], "noWhitespace");
  // The loop guards against a null list from Tokenise_, which gives an empty result.
  for (int i = 0; tokens && i < tokens->Count(); ++i) {
    std::string token = tokens->Strings(i);
    // With noWhitespace, each token is trimmed and a leading "##" removed and trimmed again;
    // tokens left empty are dropped. For example, "  ## foo " gives "foo", and "##" gives nothing.
    if (noWhitespace) {
      token = TrimBlanks(token);
      if (token.rfind("##", 0) == 0) token = TrimBlanks(token.substr(2));
      if (token.empty()) continue;
    }
    lines.push_back(token);
  }
  DestroyStringList(tokens);
  Res2Target(engine, joinedCrLf(lines), a[1], std::string(), source.fileName);
}

void TokeniseSents(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed || !engine.ParseSource(source.text, true)) return;
  const std::string result = TokeniseSentences(source.text, a[2], a[3], a[4], a[5], a[6], true, true, nullptr);
  Res2Target(engine, result, a[1], std::string(), source.fileName);
}

// The first two arguments, resolved by ScriptPath, go to X_Transform_Doc, and the third names the
// output file.
void TransformFile(MacroEngine&, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string outFN = ScriptPath(a[2]);
  const std::string result = X_Transform_Doc(ScriptPath(a[0]), ScriptPath(a[1]));
  // The transformation result is checked for well-formedness before writing. A non-zero error code
  // shows a message box and writes no file.
  if (gs::CheckWellFormedText(result).errorCode != 0) {
    MessBox("Input is not wellformed.");
    return;
  }
  WriteExportFile(outFN, result);
  MessBox("Saved to " + outFN);
}

// The regular-expression replacement text with "$n" written as Qt's "\n".
QString qtReplacement(const std::string& y) {
  QString replacement = QString::fromStdString(y);
  // Turns "$n" into "\n" for a single digit, so "a$1b" becomes "a\1b", which QString::replace with
  // a QRegularExpression reads as a back-reference to group 1.
  replacement.replace(QRegularExpression("\\$(\\d)"), "\\\\1");
  return replacement;
}

// An invalid pattern throws an Error carrying the pattern and Qt's error text, so the run ends
// instead of going on with an expression that cannot match.
QRegularExpression checkedExpression(const std::string& pattern) {
  QRegularExpression expression(QString::fromStdString(pattern));
  if (!expression.isValid())
    throw Error("Invalid regular expression " + pattern + ": " + expression.errorString().toStdString());
  return expression;
}

void TransformLines(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string& condition = a[4];
  // Later options override earlier ones, so allLinesHave wins over prevLineHas, which wins over
  // nextLineHas. Without any of them no line is rewritten, and the lines are only rejoined with CR
  // LF.
  enum class Kind { None, Next, Previous, All } kind = Kind::None;
  if (HasOption(condition, "nextLineHas")) kind = Kind::Next;
  if (HasOption(condition, "prevLineHas")) kind = Kind::Previous;
  if (HasOption(condition, "allLinesHave")) kind = Kind::All;
  const size_t open = condition.find('(');
  // The test pattern is the condition's text after its first "(", with ")" replaced by nothing
  // through R_. For example, "nextLineHas(^Total)" gives "^Total".
  const std::string pattern = open == std::string::npos ? std::string() : R_(")", "", condition.substr(open + 1));
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  std::vector<std::string> lines = TextLines(source.text);
  // prevLineHas only logs; the unchanged lines are still written to the target.
  if (kind == Kind::Previous) engine.LogFor("prevLineHas is not supported; the lines stay as they are");
  if (kind == Kind::Next || kind == Kind::All) {
    // Both expressions are compiled only when a rewrite can happen, so an invalid pattern throws
    // only for nextLineHas or allLinesHave.
    const QRegularExpression test = checkedExpression(pattern), x = checkedExpression(a[2]);
    const QString y = qtReplacement(a[3]);
    auto rewrite = [&](std::string& line) { line = QString::fromStdString(line).replace(x, y).toStdString(); };
    // For nextLineHas, line n is rewritten when line n+1 matches, and line n+1 is tested before
    // its own rewrite. The last line has no next line and never changes. For allLinesHave, each
    // line that itself matches is rewritten.
    for (size_t n = 0; n < lines.size(); ++n) {
      if (kind == Kind::Next) {
        if (n + 1 < lines.size() && test.match(QString::fromStdString(lines[n + 1])).hasMatch()) rewrite(lines[n]);
      } else if (test.match(QString::fromStdString(lines[n])).hasMatch()) {
        rewrite(lines[n]);
      }
    }
  }
  Res2Target(engine, joinedCrLf(lines), a[1], std::string(), source.fileName);
}

void TransformText(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  // The stylesheet path is resolved and checked before the source is read, so a missing stylesheet
  // shows a message and reads nothing.
  const std::string &opts = a[3], xsltFN = ScriptPath(a[2]);
  if (!FileExists_(xsltFN)) {
    MessBox("Could not find xslt");
    return;
  }
  const MacroSource source = GetSourceText(engine, a[0], opts);
  if (source.failed || !engine.ParseSource(source.text, true)) return;
  std::string xsl, error;
  DocumentFormat format;
  // A stylesheet that cannot be read throws with the reader's error text.
  if (!ReadDocumentText(xsltFN, true, xsl, format, error)) throw Error("Could not read " + xsltFN + ": " + error);
  // Splitting the output into lines and rejoining them gives it CR LF breaks.
  const std::string output = joinedCrLf(TextLines(X_Transform_Text(source.text, xsl)));
  Res2Target(engine, output, a[1], opts, source.fileName, a[4]);
  // The check runs after the target is written, so the warning does not undo the write. For
  // example, 10 input lines and 9 output lines give the warning.
  if (HasOption(opts, "warnOnLessLines") && TextLines(output).size() < TextLines(source.text).size())
    MessBox("Warning: there are less lines in output than in input.");
}

void DelEmptyLines(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  std::vector<std::string> kept;
  // StrExists decides which lines count as empty; the kept lines are joined with CR LF.
  for (const std::string& line : TextLines(source.text))
    if (StrExists(line)) kept.push_back(line);
  Res2Target(engine, joinedCrLf(kept), a[1], std::string(), source.fileName);
}

// "<doc" as a start tag (followed by a blank, "/" or ">") gets the id.
std::string withDocID(const std::string& line, const std::string& id) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    // Every matching start tag in the line gets the id, not just the first. "<docs>" stays as it
    // is, and so does "<doc" at the very end of a line, since no character follows it.
    if (line.compare(i, 4, "<doc") == 0 && i + 4 < line.size() &&
        (line[i + 4] == ' ' || line[i + 4] == '/' || line[i + 4] == '>')) {
      out += "<doc id=\"" + MakeXmlAttributeSafe(id) + "\"";
      // Together with the loop's ++i this skips the four characters of "<doc", which were already
      // written along with the id.
      i += 3;
      continue;
    }
    out += line[i];
  }
  return out;
}

// The index of the line that holds the first start tag, past the XML
// declaration, processing instructions, comments and a document type
// declaration (which an ordinary transformation output begins with);
// Lines.size() when there is none.
size_t firstElementLine(const std::vector<std::string>& Lines) {
  // closing carries across lines, so a comment or instruction spread over several lines is skipped
  // until its end. For example, {"<?xml version=\"1.0\"?>", "<!-- c", "-->", "<root>"} gives 3.
  const char* closing = nullptr;  // the end of the comment or instruction we are in
  for (size_t i = 0; i < Lines.size(); ++i) {
    const std::string& line = Lines[i];
    for (size_t p = 0; p < line.size(); ++p) {
      if (closing) {
        const size_t end = line.find(closing, p);
        if (end == std::string::npos) break;
        // p lands on the last character of the closing text; the loop's ++p then moves past it.
        p = end + std::strlen(closing) - 1;
        closing = nullptr;
      } else if (line[p] == '<' && p + 1 < line.size()) {
        const char next = line[p + 1];
        if (line.compare(p, 4, "<!--") == 0) {
          closing = "-->";
          p += 3;
        } else if (next == '?') {
          closing = "?>";
          ++p;
        } else if (next != '!' && next != '/' && !std::isspace(static_cast<unsigned char>(next))) {
          return i;
        }
      }
    }
  }
  return Lines.size();
}

void TransformDoc(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &src = a[0], &trg = a[1], xsltFN = ScriptPath(a[2]), &options = a[3];
  MacroState& state = engine.State();
  if (src == "{globalDoc}") {
    // The loaded stylesheet and its name stay in the state across calls. It is reloaded only with
    // enforceLoad or when the resolved file name differs from the cached one. The name is recorded
    // only after a load succeeds.
    if (HasOption(options, "enforceLoad") || state.actStyleFN != xsltFN) {
      state.actStyle = NewGlobalDocument();
      if (!state.actStyle.load(xsltFN))
        throw Error("Could not load the stylesheet " + xsltFN + ": " + TrimBlanks(state.actStyle.parseError().reason));
      state.actStyleFN = xsltFN;
    }
    // An empty global document logs and returns before slGlobal is touched.
    if (!X_IsLoaded(state.actXD)) {
      engine.LogFor("the global document is empty");
      return;
    }
    // Any other src value is not read at all. The options below then work on slGlobal as an
    // earlier call left it.
    state.slGlobal = TextLines(X_Transform_Text(state.actXD.xml(), state.actStyle.xml()));
  }
  std::vector<std::string>& lines = state.slGlobal;
  // Both act on the document element's start tag, not on the declaration
  // line before it.
  const bool addDocID = HasOption(options, "addDocID"), normaliseKeys = HasOption(options, "normaliseKeys");
  const size_t first = addDocID || normaliseKeys ? firstElementLine(lines) : lines.size();
  // This is logged only when there are lines to search.
  if ((addDocID || normaliseKeys) && first == lines.size() && !lines.empty())
    engine.LogFor("the result has no element line for addDocID or normaliseKeys");
  // The id is the file-name part of state.actFN.
  if (addDocID && first < lines.size()) lines[first] = withDocID(lines[first], ExtractFileName_(state.actFN));
  if (normaliseKeys && first < lines.size()) {
    // The keys value runs from keys=" to the next quote, and R_ puts its normalised form into that
    // line.
    const std::string keys = ExtractStrBetween(lines[first], "keys=\"", "\"", false);
    if (StrExists(keys)) lines[first] = R_(keys, NormaliseKeys(keys), lines[first]);
  }
  // trimLines, deleteEmptyLines and repairGs act in this order.
  if (HasOption(options, "trimLines"))
    for (std::string& line : lines) line = TrimBlanks(line);
  if (HasOption(options, "deleteEmptyLines"))
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return NotStrExists(l); }),
                lines.end());
  if (HasOption(options, "repairGs"))
    for (std::string& line : lines) line = R_("<g />", "<g/>", line);
  // Any target but {globalDoc} leaves the changes in slGlobal and writes nothing further.
  if (trg != "{globalDoc}") return;
  const std::string text = joinedCrLf(lines);
  // An ill-formed result leaves the global document as it was.
  if (!engine.ParseSource(text, true)) return;
  state.actXD = NewGlobalDocument();
  state.actXD.loadXML(text);
}

void TransformNodes(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &xpath = a[2], &opts = a[4];
  // Only the DMSs2Decimal mode exists; without it nothing is read or written.
  if (!HasOption(a[3], "DMSs2Decimal")) return;
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  const XmlDocument doc = engine.ParseSource(source.text, true);
  if (!doc) return;
  // The separator goes to DMSS2Decimal: "," by default, or a blank with sepBlank.
  const std::string separator = HasOption(opts, "sepBlank") ? " " : ",";
  // Each node that the XPath in a[2] selects is converted in place; nodes with empty text are
  // skipped.
  for (const XmlNode& node : doc.selectNodes(xpath)) {
    const std::string text = node.text();
    if (text.empty()) continue;
    if (HasOption(opts, "debug")) engine.Host().Log(text);
    const std::string decimal = DMSS2Decimal(TrimBlanks(text), separator);
    // A text that does not convert stays as it was.
    if (decimal.empty())
      engine.LogFor("not converted: \"" + text + "\"");
    else
      node.setText(decimal);
  }
  // The whole document, with its converted nodes, goes to the target.
  Res2Target(engine, doc.xml(), a[1], opts, source.fileName);
}

}  // namespace

// The index in Table.ops is the operation's number; each entry receives the engine and the
// statement's raw argument text.
void RegisterTransformOperations(MacroOperationTable& Table) {
  Table.ops[0] = ChunkSents;
  Table.ops[8] = DelEmptyLines;
  Table.ops[38] = TokeniseSents;
  Table.ops[39] = TransformText;
  Table.ops[40] = TransformFile;
  Table.ops[41] = TransformDoc;
  Table.ops[43] = TransformNodes;
  Table.ops[113] = Tokenise;
  Table.ops[118] = TransformLines;
}

}  // namespace gs
