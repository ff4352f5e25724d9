// The macro window: the script pane with its file, the templates page, the
// keys that start runs and the Stop button. The interpreter itself
// (macro_engine.h) is free of windows; this window binds it to the real
// windows through its host.
#pragma once

#include <memory>
#include <string>

#include "lz_keys.h"
#include "lz_widgets_app.h"
#include "macro_engine.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QAction;
class TStatusBar;
class TSynEdit;

namespace gs {
class QtMacroHost;
}

class TfrMacros : public TForm {
  Q_OBJECT
 public:
  TfrMacros();
  ~TfrMacros() override;
  void FormCreate();
  void FormDestroy();

  // The command-name table (unitmacros_funcs.cpp); no window state, so the
  // control window can use them before this window exists.
  // The id of the command named before the first "(" of S, -1 when none.
  static int Func2ID(const std::string& S);
  // The names offered to the user, one a line, CR LF between them.
  static std::string ListOfFuncs();

  // Runs a script text from the given pane line (the editor's execMacro and
  // the keys here). Clears the stop flag first; refused (false, with a
  // status text) while another run is under way.
  bool ExecMacros(const std::string& Macros, int StartLine);
  // Word-form statistics; the editor window calls it with its own controls.
  void DoWFStatistics(const std::string& Src, const std::string& Trg, const std::string& ChunkingXPath,
                      const std::string& Punctuations, const std::string& Opts, const std::string& OutputFormat,
                      const std::string& MatchStringsPath);

  // Handlers
  void edMacrosFNChange();
  void edMacrosFNDblClick();
  void edMacrosFNKeyDown(QKeyEvent* Key);
  void smMacrosKeyDown(uint16_t& Key, TShiftState Shift);
  void smTemplatesKeyDown(uint16_t& Key, TShiftState Shift);
  // "Check functions": the statements whose name the command-name table
  // does not know.
  void MenuItem1Click();
  void btStopClick();

  gs::MacroEngine& Engine() { return *engine_; }

  // Controls (object names are settings keys)
  QTabWidget* PageControl1 = nullptr;
  QWidget* tsmacros = nullptr;
  QWidget* tsCompList = nullptr;
  QWidget* tsTemplates = nullptr;
  QLineEdit* edMacrosFN = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* btStop = nullptr;
  // The script pane; its marker margin shows the statement being run.
  TSynEdit* smMacros = nullptr;
  QMenu* pmMacros = nullptr;
  QAction* MenuItem1 = nullptr;
  TSynEdit* smItemList = nullptr;
  TSynEdit* smTemplates = nullptr;
  TStatusBar* sb1 = nullptr;

  // The changed flag of the script pane that the shared key handler keeps.
  bool smMacrosChanged = false;

 private:
  void BuildDesign();
  // Loads a script file into the pane, asking first when the pane holds
  // unsaved edits; Xml: only a well-formed XML file, else it says why.
  void LoadScriptFile(const std::string& Path, bool Xml);
  bool MayReplaceScript();
  // The file the field names, as a path of this system.
  std::string ScriptPathOfField() const;
  // F5 without a selection: the statement at the caret.
  void RunStatementAtCaret();
  // F7: the whole script once per file of file list 1.
  void RunOverFileList();
  void ShowStopButton();

  std::unique_ptr<gs::QtMacroHost> host_;
  std::unique_ptr<gs::MacroEngine> engine_;

 public:
  // Macro state other windows read and write (the editor's snippets fill
  // "{id}" from globVar; the editor records itself as the last editor).
  std::string& globVar;
  std::string& lastEditorCaption;
  bool& globalStop;
};

extern TfrMacros* frMacros;
