/*
 * Resolves macro source and target names to editor windows, the clipboard, the three text
 * registers, engine state variables and files, reads and writes their text, and supplies the path,
 * option-list and line helpers the operations share. GetSourceText classifies a name with
 * ClassifySource and returns a MacroSource holding the text, the file it belongs to and a failed
 * flag; Res2Target maps a target with GetTargetConst and hands the result to the host, the engine
 * state or writeDocument. The register file labels are host state shared by Res2Target, SetFN and
 * GetFN. File writes keep an existing file's format, and a new file is first tried through
 * WriteNewFile.
 */
#include "macro_io.h"

#include <QString>
#include <algorithm>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit_xml.h"
#include "lz_xml.h"
#include "macro_engine.h"

namespace gs {
namespace {

bool sameTrimmedNoCase(const std::string& a, const std::string& b) { return UCTrimComp(a, b); }

bool beginsNoCase(const std::string& s, const std::string& prefix) {
  // The size test comes first so the substr never takes a shorter prefix; both sides are
  // upper-cased, so "editor:Main" matches "EDITOR:".
  return s.size() >= prefix.size() && UC_(s.substr(0, prefix.size())) == UC_(prefix);
}

// Only a leading '/' counts, so a drive path such as "C:/a.xml" is not absolute here; callers pass
// paths through ScriptPath first, so backslashes are already '/'.
bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string readFileText(MacroEngine& engine, const std::string& path, bool xml, bool& ok) {
  std::string text, error;
  DocumentFormat format;
  // The detected format is discarded; on failure the error is logged and callers clear whatever
  // text was left.
  ok = ReadDocumentText(path, xml, text, format, error);
  if (!ok) engine.LogFor("cannot read " + path + ": " + error);
  return text;
}

MacroSource editorSource(MacroEngine& engine, const std::string& caption, const std::string& opts) {
  MacroHost& host = engine.Host();
  MacroSource source;
  // A missing editor is logged and gives empty text with failed left false; only the XML parse
  // below sets failed.
  if (!host.EditorExists(caption)) {
    engine.LogFor("no editor window \"" + caption + "\"");
    return source;
  }
  // Annotations are included unless the options contain "noAnnotations" as a case-sensitive
  // substring.
  source.text = host.EditorText(caption, !HasOption(opts, "noAnnotations"));
  if (HasOption(opts, "addTEIPreserveSpace")) {
    // The text must parse before xml:space can be set on the document element; a parse failure
    // sets failed so the operation leaves its target alone.
    if (!engine.ParseSource(source.text, true)) {
      source.failed = true;
      return source;
    }
    source.text = X_SetXMLSpace(source.text, "{documentElement}", true);
  }
  source.fileName = host.EditorFileName(caption);
  return source;
}

// 1..3 for "{txt1}".."{txt3}" (trimmed, any case), else 0.
int braceRegister(const std::string& Register) {
  // Only the braced forms count: "txt1" gives 0 here, while RegisterOfName accepts it.
  for (int n = 1; n <= 3; ++n)
    if (UCTrimComp(Register, "{txt" + std::to_string(n) + "}")) return n;
  return 0;
}

}  // namespace

MacroSourceKind ClassifySource(const std::string& Source) {
  struct Name {
    const char* name;
    MacroSourceKind kind;
  };
  static const Name exact[] = {
      {"{lastEditor}", MacroSourceKind::LastEditor}, {"main", MacroSourceKind::HtmlPane},
      {"html", MacroSourceKind::HtmlPane},           {"{clipboard}", MacroSourceKind::Clipboard},
      {"{txt1}", MacroSourceKind::Register1},        {"txt1", MacroSourceKind::Register1},
      {"{txt2}", MacroSourceKind::Register2},        {"txt2", MacroSourceKind::Register2},
      {"{txt3}", MacroSourceKind::Register3},        {"txt3", MacroSourceKind::Register3},
      {"browser", MacroSourceKind::Browser},         {"globvar", MacroSourceKind::GlobVar},
      {"v1", MacroSourceKind::V1},                   {"{v1}", MacroSourceKind::V1},
      {"v2", MacroSourceKind::V2},                   {"{v2}", MacroSourceKind::V2},
      {"{globalDoc}", MacroSourceKind::GlobalDoc},
  };
  // Exact, case-sensitive comparison: "Main" or "{LastEditor}" fall through to the later tests and
  // end as Unknown unless they form an absolute path.
  for (const Name& n : exact)
    if (Source == n.name) return n.kind;
  // The whole Source, prefix included, is the caption editorSource looks up.
  if (beginsNoCase(Source, "EDITOR:")) return MacroSourceKind::Editor;
  // Normalising first lets "\data\a.xml" become "/data/a.xml" and count as absolute; relative
  // paths never classify as files.
  const std::string path = ScriptPath(Source);
  if (isAbsolute(path) && HasExt(path, {"xml"})) return MacroSourceKind::XmlFile;
  if (isAbsolute(path) && HasExt(path, {"txt"})) return MacroSourceKind::TxtFile;
  return MacroSourceKind::Unknown;
}

int GetTargetConst(const std::string& Target) {
  static const std::pair<const char*, int> names[] = {
      {"{clipboard}", KTargetClipboard}, {"{lastEditor}", KTargetLastEditor}, {"globvar", KTargetGlobVar},
      {"{html}", KTargetHtml},           {"{txtFile}", KTargetTxtFile},       {"{xmlFile}", KTargetXmlFile},
      {"txt1", KTargetTxt1},             {"{txt1}", KTargetTxt1},             {"txt2", KTargetTxt2},
      {"{txt2}", KTargetTxt2},           {"txt3", KTargetTxt3},               {"{txt3}", KTargetTxt3},
  };
  int kind = KTargetNone;
  // Every entry is tested without an early return; the names are distinct, so at most one matches,
  // and none leaves KTargetNone (-1). Only the braced "{html}" is a target, unlike the source name
  // "html".
  for (const auto& [name, value] : names)
    if (sameTrimmedNoCase(Target, name)) kind = value;
  // The prefix test is not trimmed, so " editor:x" with a leading blank stays KTargetNone.
  if (beginsNoCase(Target, "editor:")) kind = KTargetEditor;
  return kind;
}

bool HasOption(const std::string& Options, const std::string& Word) {
  // Any substring matches, so a word inside a longer one counts, e.g. "sort" inside "unsorted".
  return Options.find(Word) != std::string::npos;
}

int RegisterOfName(const std::string& Name) {
  for (int n = 1; n <= 3; ++n) {
    const std::string plain = "txt" + std::to_string(n);
    // Example: " TXT2 " matches "txt2" on the second pass and gives 2.
    if (sameTrimmedNoCase(Name, plain) || sameTrimmedNoCase(Name, "{" + plain + "}")) return n;
  }
  return 0;
}

MacroSource GetSourceText(MacroEngine& Engine, const std::string& Source, const std::string& Opts) {
  MacroState& state = Engine.State();
  MacroHost& host = Engine.Host();
  MacroSource source;
  // Cases that only break return the default MacroSource: empty text, no file name, failed false.
  switch (ClassifySource(Source)) {
    case MacroSourceKind::LastEditor: return editorSource(Engine, state.lastEditorCaption, Opts);
    case MacroSourceKind::Editor: return editorSource(Engine, Source, Opts);
    case MacroSourceKind::HtmlPane:
      // Both "main" and "html" read the HTML of the last editor, whatever its caption.
      if (host.EditorExists(state.lastEditorCaption))
        source.text = host.EditorHtmlText(state.lastEditorCaption);
      else
        Engine.LogFor("no editor window \"" + state.lastEditorCaption + "\" for " + Source);
      break;
    case MacroSourceKind::Clipboard: source.text = host.ClipboardText(); break;
    case MacroSourceKind::Register1: source.text = host.RegisterText(1); break;
    case MacroSourceKind::Register2: source.text = host.RegisterText(2); break;
    case MacroSourceKind::Register3: source.text = host.RegisterText(3); break;
    case MacroSourceKind::Browser: source.text = host.BrowserPageSource(); break;
    case MacroSourceKind::GlobVar: source.text = state.globVar; break;
    case MacroSourceKind::V1: source.text = state.v1; break;
    case MacroSourceKind::V2: source.text = state.v2; break;
    case MacroSourceKind::GlobalDoc:
      // An unloaded global document gives empty text.
      if (X_IsLoaded(state.actXD)) source.text = state.actXD.xml();
      break;
    case MacroSourceKind::XmlFile:
    case MacroSourceKind::TxtFile: {
      const std::string path = ScriptPath(Source);
      // A missing file is logged and gives empty text with failed false, even for an XML path.
      if (!FileExists_(path)) {
        Engine.LogFor("file not found: " + path);
        break;
      }
      // The name is classified again only to choose XML or plain-text reading.
      const bool xml = ClassifySource(Source) == MacroSourceKind::XmlFile;
      bool ok = false;
      source.text = readFileText(Engine, path, xml, ok);
      if (!ok) {
        source.text.clear();
        // A read failure marks failed only for XML; an unreadable .txt file gives empty text and
        // the operation goes on.
        source.failed = xml;
        break;
      }
      // The XML is parsed only to check it; the parsed document is not kept.
      if (xml && !Engine.ParseSource(source.text, true)) {
        source.text.clear();
        source.failed = true;
      }
      break;
    }
    case MacroSourceKind::Unknown: Engine.LogFor("unknown source \"" + Source + "\""); break;
  }
  return source;
}

void Res2Target(MacroEngine& Engine, const std::string& Res, const std::string& Target, const std::string& Opts,
                const std::string& FN, const std::string& SplitSize) {
  MacroState& state = Engine.State();
  MacroHost& host = Engine.Host();
  const int kind = GetTargetConst(Target);
  switch (kind) {
    case KTargetNone: Engine.LogFor("unknown target \"" + Target + "\""); break;
    case KTargetClipboard: host.SetClipboardText(Res); break;
    case KTargetLastEditor:
    case KTargetEditor: {
      const std::string caption = kind == KTargetLastEditor ? state.lastEditorCaption : Target;
      // SplitSize is passed through to the host; for KTargetEditor the caption is the whole
      // Target, "editor:" prefix included.
      if (!host.SetEditorText(caption, Res, SplitSize)) Engine.LogFor("no editor window \"" + caption + "\"");
      break;
    }
    case KTargetGlobVar: state.globVar = Res; break;
    case KTargetHtml: host.SetBrowserHtml(Res); break;
    case KTargetTxtFile:
      // FN is the source's file name, so a file target rewrites that file, with a backup, only
      // when its extension matches.
      if (HasExt(FN, {"txt"}))
        WriteTextFile(Engine, Res, FN, true);
      else
        Engine.LogFor("{txtFile} needs a source file ending in .txt, not \"" + FN + "\"");
      break;
    case KTargetXmlFile:
      if (HasExt(FN, {"xml"}))
        WriteXmlFile(Engine, Res, FN, true);
      else
        Engine.LogFor("{xmlFile} needs a source file ending in .xml, not \"" + FN + "\"");
      break;
    case KTargetTxt1:
    case KTargetTxt2:
    case KTargetTxt3: {
      // The three register kinds are consecutive (4, 5, 6), so KTargetTxt3 gives 6 - 4 + 1 = 3.
      const int n = kind - KTargetTxt1 + 1;
      // A blank FN leaves the preview file name and the register label as they were.
      if (StrExists(FN)) {
        host.SetPreviewFileName(FN);
        host.SetRegisterLabel(n, FN);
      }
      const bool add = HasOption(Opts, "add"), sort = HasOption(Opts, "sort");
      // Adding without sorting touches only the register's end.
      if (add && !sort)
        host.AppendToRegister(n, Res, state.bShowMacroProgress);
      else
        host.WriteRegister(n, add ? host.RegisterText(n) + "\r\n" + Res : Res, sort, Opts, state.bShowMacroProgress);
      break;
    }
    default: break;
  }
}

void SetFN(MacroEngine& Engine, const std::string& FN, const std::string& Register) {
  MacroHost& host = Engine.Host();
  // Names other than "{txt1}".."{txt3}" are ignored without a log entry.
  const int n = braceRegister(Register);
  if (n == 0) return;
  host.SetRegisterLabel(n, FN);
  // A lower register's file makes the higher ones' names stale.
  for (int higher = n + 1; higher <= 3; ++higher) host.SetRegisterLabel(higher, std::string());
}

std::string RegisterFN(MacroEngine& Engine, const std::string& Register) {
  const int n = braceRegister(Register);
  return n == 0 ? std::string() : Engine.Host().RegisterLabel(n);
}

std::string GetFN(MacroEngine& Engine, const std::string& Register) {
  const int n = braceRegister(Register);
  if (n == 0) return {};
  const std::string label = RegisterFN(Engine, Register);
  // A blank label is replaced by the preview file's name and stored as the label, even when that
  // name is empty, so a later RegisterFN returns it too.
  if (StrExists(label)) return label;
  MacroHost& host = Engine.Host();
  const std::string preview = host.PreviewFileName();
  host.SetRegisterLabel(n, preview);
  return preview;
}

std::string ScriptPath(const std::string& Path) {
  std::string path = Path;
  // Backslashes become '/' before collapsing, so "a\\b" and "a//b" both give "a/b"; a leading "//"
  // also collapses to "/".
  std::replace(path.begin(), path.end(), '\\', '/');
  std::string collapsed;
  collapsed.reserve(path.size());
  for (const char c : path)
    if (!(c == '/' && !collapsed.empty() && collapsed.back() == '/')) collapsed.push_back(c);
  return collapsed;
}

std::string DoPlaceholderReplacements(const MacroState& State, const std::string& S) {
  // The order matters: each value is substituted before later placeholders are searched, so a
  // "{v1}" inside actFN is itself replaced by v1 in the next step. "{dir}" comes from actFN too.
  std::string path = R_("{actfile}", State.actFN, S);
  path = R_("{v1}", State.v1, path);
  path = R_("{v2}", State.v2, path);
  path = R_("{dir}", ExtractFileDirectory_(State.actFN), path);
  path = R_("{globVar}", State.globVar, path);
  return R_("{progDir}", MakeApplicationPath({}), path);
}

std::string DoPathReplacements(const MacroState& State, const std::string& S) {
  // Normalising after the substitutions collapses any doubled separators they produce.
  return ScriptPath(DoPlaceholderReplacements(State, S));
}

bool CheckParameterOptions(const std::string& Input, const std::string& Options) {
  // Example: Input "Add,sort" against Options "add,sort,noDuplicates" gives true; "add,x" gives
  // false at "X".
  if (Input.empty()) return true;
  std::vector<std::string> allowed;
  size_t start = 0;
  while (true) {
    const size_t comma = Options.find(',', start);
    // Items are upper-cased but not trimmed, so " sort" differs from "sort"; an empty item in
    // Input passes only if Options has one too.
    allowed.push_back(UC_(Options.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  start = 0;
  while (true) {
    const size_t comma = Input.find(',', start);
    const std::string item = UC_(Input.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (std::find(allowed.begin(), allowed.end(), item) == allowed.end()) return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

std::string NormaliseKeys(const std::string& OldIDs) {
  std::vector<std::string> keys;
  size_t start = 0;
  // The "<=" lets a trailing comma yield one more, empty, piece, which the blank check drops: "a,"
  // gives "a".
  while (start <= OldIDs.size()) {
    const size_t comma = OldIDs.find(',', start);
    const std::string key = TrimBlanks(OldIDs.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!key.empty()) keys.push_back(key);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  auto lower = [](const std::string& s) { return QString::fromStdString(s).toLower(); };
  // Example: "B, a, A" sorts stably by lower case to a, A, B, and unique then keeps the first of
  // the case-equal run, giving "a,B".
  std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  keys.erase(std::unique(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) { return lower(a) == lower(b); }),
             keys.end());
  std::string joined;
  for (const std::string& key : keys) joined += (joined.empty() ? "" : ",") + key;
  return joined;
}

std::vector<std::string> TextLines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    // Example: "a\r\nb\n\nc" gives "a", "b", "", "c"; "a\n" gives only "a", and an empty text
    // gives no lines.
    if (Text[i] != '\r' && Text[i] != '\n') continue;
    lines.push_back(Text.substr(start, i - start));
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < Text.size()) lines.push_back(Text.substr(start));
  return lines;
}

std::string WithCrLfLineEnds(const std::string& Text) {
  std::string out;
  // The reserve leaves room for about one extra byte per 32, for LF or CR ends that grow to CR LF;
  // the string still grows beyond that when needed.
  out.reserve(Text.size() + Text.size() / 32);
  AppendWithCrLfBreaks(out, Text);
  return out;
}

std::vector<std::string> NonBlankPieces(const std::string& List) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t comma = List.find(',', start);
    const std::string piece = List.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Kept pieces are not trimmed; StrExists decides only which pieces are dropped.
    if (StrExists(piece)) pieces.push_back(piece);
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

void SortLinesNoCase(std::vector<std::string>& Lines, bool NoDuplicates) {
  std::vector<std::pair<QString, std::string>> keyed;
  keyed.reserve(Lines.size());
  // Each line's case-folded key is computed once; the line itself is moved in, so Lines holds
  // moved-from strings until it is cleared below.
  for (std::string& line : Lines) keyed.emplace_back(QString::fromStdString(line).toCaseFolded(), std::move(line));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (NoDuplicates)
    keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                keyed.end());
  Lines.clear();
  for (auto& [key, line] : keyed) Lines.push_back(std::move(line));
}

std::string JoinLinesCrLf(const std::vector<std::string>& Lines) {
  std::string text;
  // The last line is followed by CR LF too; no lines give an empty string.
  for (const std::string& line : Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string ProgressText(int64_t Position, int64_t Count) {
  return Int2Str(Position) + ":" + Int2Str(Count) + " (" + SPercent_(Count, Position) + ")";
}

std::string OutputPath(const std::string& Path) {
  const std::string path = ScriptPath(Path);
  // A relative path is joined under the program folder after normalising, e.g. "out/a.xml".
  return isAbsolute(path) ? path : MakeApplicationPath({path});
}

void WriteExportFile(const std::string& FN, const std::string& Bytes) {
  // Most exports make new files (one per entry, per corpus file): those need
  // neither a temporary copy nor a flush. Anything else (an existing file, a
  // missing folder, a failed write) takes the careful way below.
  if (WriteNewFile(FN, Bytes)) return;
  // The careful path creates the folders first, then writes atomically and throws Error with the
  // system's message on failure.
  EnsureDirectories(FN);
  QString error;
  if (!WriteFileAtomically(QString::fromStdString(FN), Bytes, &error))
    throw Error("Could not write " + FN + ": " + error.toStdString());
}

namespace {

// Writes Text in the format the file already has. An existing file is
// replaced after its dated backup (when asked) through a temporary copy; a
// new one has nothing earlier to lose and is written straight, without a
// temporary copy or a flush to disk (a run over a thousand files would
// otherwise wait for the disk a thousand times).
bool writeDocument(MacroEngine& engine, const std::string& text, const std::string& fn, bool xml, bool backup) {
  const bool exists = FileExists_(fn);
  std::string bytes, refusal;
  // An existing file's format is kept; a new file uses the default DocumentFormat. A refused
  // encoding is shown in a message box and nothing is written.
  if (!EncodeDocumentText(text, exists ? FormatOfFile(fn, xml) : DocumentFormat(), xml, bytes, refusal)) {
    MessBox(refusal);
    return false;
  }
  if (!exists) {
    EnsureDirectories(fn);
    // If the direct write of a new file fails, control falls through to WriteDocumentBytes.
    if (WriteNewFile(fn, bytes)) return true;
  }
  // A backup folder is passed only when a backup is asked for and the file existed before this
  // call.
  WriteDocumentBytes(bytes, fn, backup && exists ? std::optional<std::string>(engine.Host().BackupFolder()) : std::nullopt);
  return true;
}

}  // namespace

bool WriteXmlFile(MacroEngine& Engine, const std::string& Xml, const std::string& FN, bool Backup) {
  // The text is checked before anything is encoded or written; any nonzero error code refuses it.
  if (gs::CheckWellFormedText(Xml).errorCode != 0) {
    MessBox("Input is not wellformed.");
    return false;
  }
  return writeDocument(Engine, Xml, FN, true, Backup);
}

void WriteTextFile(MacroEngine& Engine, const std::string& Text, const std::string& FN, bool Backup) {
  // The result is dropped; an encoding refusal has already been shown in a message box.
  writeDocument(Engine, Text, FN, false, Backup);
}

}  // namespace gs
