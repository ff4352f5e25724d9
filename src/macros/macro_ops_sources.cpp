// The two operations that serve the others: setValue (the variables) and
// loadDocument (the step of a loop over a file list, and the loader of the
// global document).
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

void setValue(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &src = a[0], &trg = a[1], &operation = a[2], &opts = a[3];
  MacroState& state = engine.State();
  std::string* variable = trg == "{globvar}" ? &state.globVar : trg == "{v1}" ? &state.v1 : trg == "{v2}" ? &state.v2 : nullptr;
  if (!variable) return;
  if (operation == "=")
    *variable = src;
  else if (operation == "+")
    *variable = Int2Str(STI(*variable) + STI(src));
  else if (operation == "-")
    *variable = Int2Str(STI(*variable) - STI(src));
  else
    return;
  if (HasOption(opts, "showInLog")) engine.Host().Log(trg + ": " + *variable);
}

// The file's text into register N, with its name on the register's label.
void loadIntoRegister(MacroEngine& engine, const std::string& file, int n) {
  MacroHost& host = engine.Host();
  std::string text, error;
  DocumentFormat format;
  if (!ReadDocumentText(file, HasExt(file, {"xml"}), text, format, error)) {
    engine.LogFor("cannot read " + file + ": " + error);
    return;
  }
  host.SetPreviewFileName(file);
  host.SetRegisterLabel(n, file);
  host.WriteRegister(n, text, false, std::string(), engine.State().bShowMacroProgress);
  if (engine.State().bShowMacroProgress) host.ShowInspector();
}

void loadDocument(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  MacroState& state = engine.State();
  MacroHost& host = engine.Host();
  const std::string src = R_("{progDir}", MakeApplicationPath({}), a[0]);
  const std::string& trg = a[1];
  std::string file;
  int position = -1, count = -1;
  const bool fromFolderView = UCTrimComp(src, "{files}");
  const bool fromFileList = UCTrimComp(src, "{filelist}");
  if (src == "{v1}") {
    file = state.v1;
  } else if (src == "{v2}") {
    file = state.v2;
  } else if (fromFolderView || fromFileList) {
    file = host.NextFile(fromFileList ? "fileList" : "files", position, count);
  } else if (UCTrimComp(src, "{browser}")) {
    Res2Target(engine, host.BrowserPageSource(), trg, std::string(), std::string());
    return;
  } else {
    file = src;
  }
  file = ScriptPath(file);
  if (FileExists_(file)) {
    state.lastFile = file;
    if (UCTrimComp(trg, "{globalDoc}"))
      engine.LoadGlobalDocument(file);
    else if (const int n = RegisterOfName(trg))
      loadIntoRegister(engine, file, n);
  } else {
    // The end of a file list, or a missing file: the run ends here.
    state.globalStop = true;
  }
  if ((fromFolderView || fromFileList) && count > 0) host.ShowProgress(ProgressText(position + 1, count));
}

}  // namespace

void RegisterSourceTargetOperations(MacroOperationTable& Table) {
  Table.ops[34] = setValue;
  Table.ops[19] = loadDocument;
}

}  // namespace gs
