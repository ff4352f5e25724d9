// Where macro operations read their input and write their result: the
// source and target names, the file names kept with the text registers,
// path placeholders and option lists. The name rules live here, in one
// place: source names are compared exactly (but for the "EDITOR:" prefix),
// target names trimmed and without regard to case, options with a
// case-sensitive "contains".
#pragma once

#include <string>
#include <vector>

namespace gs {

class MacroEngine;
struct MacroState;

// ---- names
enum class MacroSourceKind {
  LastEditor,  // "{lastEditor}"
  HtmlPane,    // "main", "html": the HTML pane of the last editor
  Clipboard,
  Register1,
  Register2,
  Register3,
  Browser,     // the browser window's page source
  GlobVar,
  V1,
  V2,
  GlobalDoc,
  Editor,      // "EDITOR:" (any case) and the rest of a caption
  XmlFile,     // an absolute path with the extension xml
  TxtFile,     // an absolute path with the extension txt
  Unknown,
};
MacroSourceKind ClassifySource(const std::string& Source);

// Target kinds, as numbered by the macro language.
constexpr int KTargetNone = -1, KTargetLastEditor = 1, KTargetEditor = 2, KTargetGlobVar = 3, KTargetTxt1 = 4,
              KTargetTxt2 = 5, KTargetTxt3 = 6, KTargetHtml = 7, KTargetXmlFile = 8, KTargetTxtFile = 9,
              KTargetClipboard = 10;
int GetTargetConst(const std::string& Target);

// True when the option word occurs anywhere in Options (case-sensitive).
bool HasOption(const std::string& Options, const std::string& Word);

// 1..3 for the register names "txt1".."txt3" or "{txt1}".."{txt3}" (trimmed,
// any case), 0 otherwise.
int RegisterOfName(const std::string& Name);

// ---- reading and writing
struct MacroSource {
  std::string text;
  // The file the text belongs to (an editor's file), or empty.
  std::string fileName;
  // The text should have been XML and is not: the failure is logged and
  // the operation leaves its target alone.
  bool failed = false;
};
MacroSource GetSourceText(MacroEngine& Engine, const std::string& Source, const std::string& Opts = {});
void Res2Target(MacroEngine& Engine, const std::string& Res, const std::string& Target, const std::string& Opts,
                const std::string& FN, const std::string& SplitSize = {});

// The file names kept with the registers ("{txt1}".."{txt3}" only).
// GetFN falls back to the inspector's file (and keeps it as the label);
// RegisterFN gives the register's own label only.
void SetFN(MacroEngine& Engine, const std::string& FN, const std::string& Register);
std::string GetFN(MacroEngine& Engine, const std::string& Register);
std::string RegisterFN(MacroEngine& Engine, const std::string& Register);

// ---- paths and lists
// "{actfile}", "{v1}", "{v2}", "{dir}", "{globVar}" and "{progDir}"
// replaced (case-sensitive, in this order), then the path normalised as
// ScriptPath does.
std::string DoPathReplacements(const MacroState& State, const std::string& S);
// The same placeholders filled in, the text left as it is otherwise (for
// web addresses, whose "//" must stay).
std::string DoPlaceholderReplacements(const MacroState& State, const std::string& S);
// A path as a script writes it, for this system: "\" read as "/", doubled
// separators collapsed.
std::string ScriptPath(const std::string& Path);
// True when every item of the comma list Input occurs among the items of
// Options, letter case ignored; an empty Input gives true.
bool CheckParameterOptions(const std::string& Input, const std::string& Options);
// The comma list without blank items, trimmed, sorted without regard to
// case, without duplicates, joined by ",".
std::string NormaliseKeys(const std::string& OldIDs);
// The lines of a text: CR LF, LF and CR each end a line; a break at the very
// end adds no empty line.
std::vector<std::string> TextLines(const std::string& Text);
// The text with every line end (LF, CR or CR LF) written CR LF.
std::string WithCrLfLineEnds(const std::string& Text);
// The pieces of a comma list as they stand, blank ones dropped.
std::vector<std::string> NonBlankPieces(const std::string& List);
// Sorts lines without regard to letter case; lines that differ only in
// case keep their order. With NoDuplicates only the first of such lines
// stays.
void SortLinesNoCase(std::vector<std::string>& Lines, bool NoDuplicates);
// Each line followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& Lines);
// "pos:count (percent)" as progress panels show it.
std::string ProgressText(int64_t Position, int64_t Count);

// A path an operation writes to: as ScriptPath gives it, and a relative
// one under the program folder (never the process's working folder).
std::string OutputPath(const std::string& Path);
// Writes the bytes as they are, making the folder first; a new file is
// written directly, an existing one replaced through a temporary file. A
// failed write throws gs::Error naming the system's reason.
void WriteExportFile(const std::string& FN, const std::string& Bytes);

// Writes XML text to a file in the format the file already has (a new
// file: UTF-8 with LF), after a dated backup of an existing file when
// Backup; text that does not parse is refused with "Input is not
// wellformed.". True when written; a failed write throws gs::Error.
bool WriteXmlFile(MacroEngine& Engine, const std::string& Xml, const std::string& FN, bool Backup);
// Writes plain text the same way (no parse).
void WriteTextFile(MacroEngine& Engine, const std::string& Text, const std::string& FN, bool Backup);

}  // namespace gs
