// The query window: text, token and XPath queries over the open editor
// windows, one window's document or side text, or the files of the control
// window's folder view; replacements and identifiers on the same targets;
// the hits with their colours and navigation; the query and replace logs.
// Its methods are defined by theme: unitquery.cpp (design, life cycle,
// keys), unitquery_exec.cpp (queries), unitquery_results.cpp (hits and
// logs), unitquery_replace.cpp (replacements and identifiers). The searches
// themselves live in query_search, query_replace and query_ids.
#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lz_widgets_app.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TfrEditor;
class TObject;
class TStatusBar;
class TSynEdit;
class tListItem;

class TfrQuery1 : public TForm {
  Q_OBJECT
 public:
  TfrQuery1();
  ~TfrQuery1() override;
  void FormCreate();
  void FormDestroy();

  // ---- queries (unitquery_exec.cpp)
  // Runs edQuery's text against the target named in cbTargetForms and
  // lists the hits in lbRes; with hits and TransferFocus the window shows
  // with the focus in lbRes.
  void ExecQuery(bool TransferFocus);
  // The target box's items: the open editor windows' captions in slot
  // order, "(all editors)" and "(files)"; it then shows Text (the first
  // item when Text is null).
  void FillTargetForms(const QString& Text = QString());
  // A query, replacement or identifier run is going on; it lets window
  // messages through, and no second run starts meanwhile.
  bool Running() const { return running_; }

  // ---- hits and logs (unitquery_results.cpp)
  // Goes to the hit selected in lbRes: its editor window, page or side
  // text and line, or its file in the inspector.
  void GotoResult();
  // Shows line Line (from 1) of page Ed, or of side text SubType (2..6),
  // of the editor window in registry slot Form (-1: TargetForm), then gives
  // the focus back to ActControl.
  void NavigToEditorLine(int Form, int Ed, int Line, int SubType, QWidget* ActControl);
  // "To clipboard": every row's text, one a line.
  void MenuItem1Click();
  // F5 in the query log: the line under the caret runs again, as a
  // replacement when it holds "x:", else as a query.
  void RunQueryLogLine();

  // ---- replacements and identifiers (unitquery_replace.cpp)
  void doReplace();
  void SetIDs();
  // A click on a stored pair: its search text and replacement go into
  // edX and edReplaceBy.
  void lbQueriesClick();

  // ---- controls
  QComboBox* cbTargetForms = nullptr;
  QTabWidget* PageControl1 = nullptr;
  // "Query"
  QWidget* tsQuery = nullptr;
  QLineEdit* edQuery = nullptr;
  QCheckBox* cbDelTags = nullptr;
  QCheckBox* cbCaseInsensitive = nullptr;
  QCheckBox* cbSearchInTokens = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* btStop = nullptr;
  QListWidget* lbRes = nullptr;
  QMenu* pmLbRes = nullptr;
  QAction* MenuItem1 = nullptr;
  // "Query Log"
  QWidget* tsQueryProt = nullptr;
  TSynEdit* smQueries = nullptr;
  // "Replace"
  QWidget* tsReplace = nullptr;
  QLineEdit* edX = nullptr;
  QLineEdit* edReplaceBy = nullptr;
  QCheckBox* cbHideFormAfterReplace = nullptr;
  QCheckBox* cbInAllEntries = nullptr;
  QPushButton* Button1 = nullptr;
  QListWidget* lbQueries = nullptr;
  // "Attributes Replace": fields kept for the settings, used by no command
  QWidget* tsAttributesReplace = nullptr;
  QLineEdit* LabeledEdit1 = nullptr;
  QLineEdit* edByInAttributes = nullptr;
  QLineEdit* edInXPath = nullptr;
  // "IDs"
  QWidget* TabSheet1 = nullptr;
  QLineEdit* edSetIDsPrefix = nullptr;
  QLineEdit* edSetIDName = nullptr;
  QLineEdit* edSetIDsXPath = nullptr;
  // "Replace log"
  QWidget* tsReplaceLog = nullptr;
  TSynEdit* smReplaceQueries = nullptr;
  // Panel 0: counts and progress; panel 1: a file name or window caption.
  TStatusBar* sb1 = nullptr;

  // ---- fields
  // The window searched or navigated when no slot number applies.
  QPointer<TfrEditor> TargetForm;
  // The target window's active page when the control window opened this
  // window; read by no operation here.
  QPointer<TSynEdit> TargetEditor;
  // Side text of the target: 2 CSS, 3 XSLT, 4 HTML, 5 snippets, 6 JS; any
  // other value the document.
  int iSubType = 0;
  // Caption of the editor window navigation went to last.
  QString LastFormCaption;
  // A run over files may go on; STOP clears it.
  bool bGlobalGo = false;

 private:
  void BuildDesign();
  void BuildQueryPage();
  void BuildLogPage(QWidget*& Page, TSynEdit*& Pane, const char* PageName, const QString& Caption,
                    const char* PaneName);
  void BuildReplacePage();
  void BuildIdPages();
  void ConnectHandlers();
  void HideWindow() { hide(); }

  // Queries
  // Searches one editor window: its side text for iSubType 2..6, else
  // blocks of document lines; hits carry FormNm.
  void QueryForm(TfrEditor* Form, int FormNm, const std::vector<std::string>& Atoms, const std::string& Query);
  // Lines of Text that hold the whole query (upper-cased), as hits.
  void QueryInLines(const std::string& Text, const std::string& FN, const std::string& Query, int EditorNm,
                    int FormNm);
  // The run over the files of the folder view.
  void QueryFiles(const std::string& Query, bool XPath);
  // One hit: the row shows SLine trimmed (without tags under "Hide
  // tags"); it joins lbRes with the next flush.
  void AddToResults(const std::string& SLine, const std::string& FN, int Line, int EditorNm, int FormNm);
  void AddRow(const std::string& Text, tListItem* Item);
  void FlushResults();
  void ClearResults();
 public:
  // An editor window closes: it is no target any more, and the hits that
  // lead into it go.
  void ForgetTarget(const TfrEditor* Editor, const QString& Caption);
 private:
  // Adds Query as the first line of the log pane unless a line equals it
  // (letter case ignored).
  static void AddToLog(TSynEdit* Log, const std::string& Line);

  // The side text of an editor window for a side-text code (2..6) and the
  // tab that shows it; both nullptr for other codes.
  struct SidePane {
    TSynEdit* text = nullptr;
    QWidget* tab = nullptr;
  };
  static SidePane SideTextOf(const TfrEditor* Form, int SubType);

  // Hits
  const tListItem* ResultItem(int Row) const;
  // The editor window of a slot (1..12), or TargetForm for -1.
  TfrEditor* HitWindow(int FormNm) const;
  // Enter in lbRes.
  void OpenSelectedResult();
  // Double-click in lbRes: a file hit opens in an editor window.
  void OpenFileOfResult();

  // Replacements
  void ReplaceInEditor(TfrEditor* Editor, const std::string& Search, const std::string& Replacement,
                       bool SelectionFirst);
  void ReplaceInFiles(const std::string& Search, const std::string& Replacement);
  // The macro window's script: the texts as typed, escapes and all.
  // Every entry the dictionary window's results list names, replaced in the
  // dictionary document (search and replacement as typed).
  void ReplaceInDictEntries(TfrEditor* Dict, const std::string& Search, const std::string& Replacement);
  void ReplaceInMacros(const std::string& Search, const std::string& Replacement);
  // Ctrl+V in edX or edReplaceBy.
  void PasteEscapedIntoSearch();

  // Marks a run for as long as it lasts, also when it ends with an error.
  class RunGuard {
   public:
    explicit RunGuard(bool& Flag) : flag_(Flag) { flag_ = true; }
    ~RunGuard() { flag_ = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

   private:
    bool& flag_;
  };
  bool running_ = false;
  // The row navigation went to last: a key released on it goes nowhere.
  int lastNavigatedRow_ = -1;
  // Hits waiting to join lbRes.
  std::vector<std::pair<QString, TObject*>> pendingRows_;
};

extern TfrQuery1* frQuery1;
