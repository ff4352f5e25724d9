// The macro interpreter: run state, the operation table and the runs of
// scripts and statements. Free of windows: everything outside goes through
// a MacroHost.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lz_xml.h"
#include "macro_host.h"
#include "macro_script.h"

class TStringList;

namespace gs {

class MacroEngine;

// The macro state that lives as long as the macro window; runs never reset it.
struct MacroState {
  std::string globVar;
  std::string v1;
  std::string v2;
  // The global document and its file name.
  XmlDocument actXD;
  std::string actFN;
  // The last file loadDocument found.
  std::string lastFile;
  // The caption of the editor window that last showed or ran the macro window.
  std::string lastEditorCaption;
  // Writing to a register brings its page forward; loading into a register
  // shows the inspector.
  bool bShowMacroProgress = true;
  // transformDoc's stylesheet cache and its file name.
  XmlDocument actStyle;
  std::string actStyleFN;
  // The global string list (transformDoc writes it, saveTo reads it).
  std::vector<std::string> slGlobal;
  // saveCaretPos / restoreCaretPos: one slot for all editor windows.
  MacroCaret memCaretPos;
  // While set, no further statement runs.
  bool globalStop = false;
};

// An empty document with the tei prefix bound that keeps whitespace, as the
// global document and the stylesheet cache are made.
XmlDocument NewGlobalDocument();

// One operation of the language: it gets the engine (state, host, sources
// and targets) and the statement's argument text.
using MacroOperation = std::function<void(MacroEngine& Engine, const std::string& ArgText)>;

class MacroEngine {
 public:
  // Every id of the command-name table has a slot.
  static constexpr int KOperationSlots = 156;

  explicit MacroEngine(MacroHost& Host);
  ~MacroEngine();
  MacroEngine(const MacroEngine&) = delete;
  MacroEngine& operator=(const MacroEngine&) = delete;

  MacroState& State() { return state_; }
  MacroHost& Host() { return host_; }

  // ---- runs started by a user (keys of the macro window, the editor's
  // execMacro). Each clears the stop flag first. A run asked for while
  // another is under way (its message pump lets keys through) is refused:
  // false, nothing runs.
  // Runs the script text; StartLine is the pane line where it begins.
  bool RunScript(const std::string& Script, int StartLine);
  // Runs one statement.
  bool RunStatement(const std::string& Statement);
  // Runs the script once for each file of file list 1, each first loaded
  // into the global document; ends once the stop flag is set.
  bool RunScriptOverFileList(const std::string& Script);
  bool Running() const { return running_; }
  // The Stop button: no further statement runs.
  void Stop() { state_.globalStop = true; }

  // The name of the operation being run, for log lines.
  const std::string& CurrentOperation() const { return currentName_; }

  // ---- what operations share
  // Logs "<operation>: " + Text.
  void LogFor(const std::string& Text);
  // Parses Text with the tei prefix bound; when it does not parse, logs
  // "not well-formed: <reason> (<line>, <pos>)" and gives a null document.
  XmlDocument ParseSource(const std::string& Text, bool KeepWhitespace);

  // Loads File into the global document (a file that does not parse is
  // logged and leaves the document empty); actFN names it either way.
  void LoadGlobalDocument(const std::string& File);

  // The loop: the restartMacro operation.
  void RestartMacro();

 private:
  struct Frame;
  // Runs the frames until none is left, the stop flag is set or an
  // operation throws.
  void RunFrames();
  void ExecMacro(const std::string& Statement);
  // The lines of the script pane from a marker whose condition holds to the
  // end, as statements with their pane lines; empty when nothing collects.
  std::shared_ptr<const std::vector<MacroStatement>> CollectLoopBody();
  bool MarkerHolds(const std::string& MarkerLine);
  bool BeginRun();

  MacroHost& host_;
  MacroState state_;
  std::vector<Frame> frames_;
  bool running_ = false;
  std::string currentName_;
  // The last loop body, kept while the pane text that made it is unchanged,
  // so that passes share one statement list.
  std::string lastBodySource_;
  std::shared_ptr<const std::vector<MacroStatement>> lastBody_;
};

// The operation table: slot per command id. The files of the operations
// register theirs when the table is first used.
struct MacroOperationTable {
  std::array<MacroOperation, MacroEngine::KOperationSlots> ops;
};
const MacroOperationTable& MacroOperations();

// How the interpreter treats a command id that has no operation.
enum class MacroIdKind {
  Operation,       // an operation of the language
  EditorCommand,   // a keyboard command of the editor window
  Silent,          // accepted without effect
};
MacroIdKind MacroKindOfId(int ID);

// Registration, one per file of operations.
void RegisterSourceTargetOperations(MacroOperationTable& Table);
void RegisterEditorOperations(MacroOperationTable& Table);
void RegisterConverterOperations(MacroOperationTable& Table);
void RegisterStatisticsOperations(MacroOperationTable& Table);
void RegisterTransformOperations(MacroOperationTable& Table);
void RegisterExportOperations(MacroOperationTable& Table);
void RegisterTextOperations(MacroOperationTable& Table);
void RegisterFileOperations(MacroOperationTable& Table);
void RegisterWindowOperations(MacroOperationTable& Table);
void RegisterEditingOperations(MacroOperationTable& Table);

// How long an outside program of a script (runCommandLine, tidyFile) may
// run before it is stopped: the settings store's key, in seconds
// (fractions allowed), and its value when unset.
inline constexpr const char* KMacroProgramTimeoutKey = "macros.programTimeoutSeconds";
inline constexpr double KMacroProgramTimeoutSeconds = 60;

// The namespace of the project's language-description format (feature-value
// observations), unless the settings store names another under
// "frMacros.LanguageDescriptionNamespace".
inline constexpr const char* KLanguageDescriptionNamespace = "urn:glossmith:language-description";

// Word-form statistics of the source text (the editor window calls it
// with its own controls): tokens counted chunk by chunk, optionally mapped
// to lemmas through a match-strings file; the list goes to the browser
// window and the target.
void DoWFStatistics(MacroEngine& Engine, const std::string& Src, const std::string& Trg,
                    const std::string& ChunkingXPath, const std::string& Punctuations, const std::string& Opts,
                    const std::string& OutputFormat, const std::string& MatchStringsPath);

}  // namespace gs
