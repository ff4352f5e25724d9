// The control window: the program's main window. It owns the settings
// store for the whole run, holds the program-wide settings on its pages and
// keeps the registry of open editor windows.
#pragma once

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "lz_synedit.h"
#include "lz_synedit_items.h"
#include "lz_widgets_app.h"
#include "lz_xml.h"
#include "schema_guidance.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QProgressBar;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class TFilterComboBox;
class TShellListView;
class TShellTreeView;
class TStatusBar;
class TStringList;
class QWebEngineView;
class TfrEditor;
namespace gs {
class OrderedJobs;
}

class TForm1 : public TForm {
  Q_OBJECT
 public:
  static constexpr int KMaxEditors = 12;

  TForm1();
  ~TForm1() override;

  // Life cycle
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormCloseQuery(bool& CanClose);
  // What keeps the program from closing now: the batch run, a macro run or
  // an editor's command under way ("Validation", "a macro", ...); empty
  // when nothing runs.
  QString RunningWork() const;
  void FormDestroy();
  // Restores the bounds of the eleven windows that remember theirs.
  void AdjustFormSizes();
  // "CLOSE Application": ends the program when every editor agrees.
  void BitBtn1Click();
  // Restores the persisted controls and the panes kept in files.
  void ReadConfVals();
  // Hides the button of registry slot N (1..12); other numbers do nothing.
  void HideEditorButton(int N);
  // The button that stands for registry slot N, or nullptr outside 1..12.
  QPushButton* SlotButton(int N) const;

  // Editor registry (unitmain_editors.cpp)
  void OpenEditor(const std::string& Fn, const std::string& SplitPos, const std::string& XSLTPath,
                  const std::string& Opts, TfrEditor* MainDict);
  void OpenEmptyEditor(const std::string& Opts, TfrEditor* MainDict);
  void OpenFileFromFN(const std::string& Fn, const std::string& SplitPos, const std::string& XSLPath);
  // The editor window of slot N (1..12), or nullptr.
  TfrEditor* EditorForm(int N) const;
  TfrEditor* FileIsOpen(const std::string& Fn) const;
  // The window that holds the local dictionary of the profile file Fn
  // (that profile or another naming the same dictionary file); null when
  // none does or Fn is no profile.
  TfrEditor* DictionaryHolderOf(const std::string& Fn) const;
  // Every editor window's row of buttons to the other windows shows the
  // windows open now.
  void RefreshOtherFormButtons();
  int FindFreeEditor() const;
  int EditorNumber() const;
  int EditorFormFromName(const QString& Name) const;
  int FindFormNumFromCaption(const QString& Caption) const;
  TfrEditor* FindFormFromCaption(const QString& Caption) const;
  QString ListEditorCaptions() const;
  // Every open editor window refreshes its synchronisation box.
  void FillSynchroniseBoxes();
  void ActivateNextEditorForm(const QString& Name, int Type);
  // Opens the query window for the editor window captioned FormCaption
  // (unitmain_query.cpp): Type "query" shows its query page with SelText
  // as the query and runs it at once when SelText is not empty; "replace"
  // its replace page with SelText as the search text; any other Type only
  // the window. SubType is the side text of the calling pane.
  void ShowQuery(const QString& FormCaption, const QString& Type, const QString& SelText, int SubType);
  // Ctrl+F / Ctrl+R in the file view: the query window on the folder's
  // files, on its query page or (without a target window) its replace page.
  void ShowQueryForFiles(bool Replace);
  QPushButton* ShowWindowButton(const std::string& Fn, int I);
  // Records an editor window to be closed; the timer asks it and frees it.
  void SetToBeClosed(TfrEditor* Editor);
  void Timer1Timer();
  // Asks each recorded window and frees those that agree. A window that
  // cannot go at this moment (see EditorMayGoNow) stays recorded for the
  // next tick.
  void CloseAForm();
  // False while a nested event loop runs or the window runs a keyboard
  // command.
  static bool EditorMayGoNow(const TfrEditor* Editor);
  // Sets the dictionary-changed mark of the windows on DictHolder's
  // dictionary document.
  void SetDictChanged(TfrEditor* DictHolder, bool Val);
  void CloseSecDictEditors(TfrEditor* MainEditor);
  void ActualiseSecDictEditors(TfrEditor* MainEditor);
  void Button2Click();

  // Settings-page handlers
  void edSchemaPathKeyDown(QKeyEvent* Key);
  void edActLineColorKeyDown(QKeyEvent* Key);
  void edBackgroundcolourKeyDown(QKeyEvent* Key);
  void cbFontsKeyDown(QKeyEvent* Key);
  void smExternalBrowsersKeyDown(uint16_t& Key);
  void smFeatureStructureTemplKeyDown(uint16_t& Key);
  void smImagePathsKeyDown(uint16_t& Key);
  void smStopPointsKeyUp();
  void smStopPointsKeyDown(uint16_t& Key, TShiftState Shift);
  void edGlobalXSLTChange();

  // Shortcut table and key tables (unitmain_keys.cpp)
  // The command list of the last line of SmShortCuts whose trimmed key
  // equals KeyString (case-sensitive); empty when none.
  std::string GetFunctions(const TSynEdit* SmShortCuts, const std::string& KeyString) const;
  // GetFunctions over smShortCuts split at ";"; the caller frees the list
  // (nullptr when there is no command).
  TStringList* GetFunctions_SL(const std::string& KeyString) const;
  // The key of the last line that assigns Function, for captions.
  std::string GetKeyString(const std::string& Function) const;
  // The replacement text of the last substitution line for Subst.
  std::string FindSubstString(const std::string& Subst) const;
  // The key language after Lang, cycling through SlLangs.
  std::string SwitchKeyAssignments(const std::string& Lang) const;
  // "Check functions": marks lines whose commands are not offered names.
  void CheckFunctions();
  // Fills cbFuncs with the offered command names.
  void InitFuncs();
  void smShortCutsKeyDown(uint16_t& Key, TShiftState Shift);
  void edShortCutsFileKeyDown(QKeyEvent* Key);
  void cbFuncsKeyDown(QKeyEvent* Key);
  void smTranslationKeysKeyDown(uint16_t& Key, TShiftState Shift);
  void smTranslationKeysKeyUp();
  void edKeysFileKeyDown(QKeyEvent* Key);

  // The TEI schema (unitmain_schema.cpp)
  // Schema (made when null) with the schema file Fn loaded when Fn is not
  // the path loaded last or a reload is asked for every time; null when the
  // file is missing. Without SemicolonAllowed "xml:" reads "xml_".
  gs::XmlDocument LoadTEISchema(gs::XmlDocument Schema, const std::string& Fn, bool SemicolonAllowed);
  // XML validated against the schema of edSchemaPath: "Valid", the first
  // error (with Line and LinePos) or "Problem with schema"; empty when no
  // schema is set.
  std::string Validate(const std::string& XML, int32_t& Line, int32_t& LinePos, bool SemiAllowed);
  // The status line while a validation waits for the schema's compile.
  static constexpr const char* KPreparingSchema = "Preparing the TEI schema ...";
  // The compiled form of the TEI schema (hundreds of megabytes for
  // tei_all.xsd) is made only when something needs it: an editor window
  // opens a TEI document, or a validation. It is given back once it has
  // gone unused for SchemaIdleMs while no editor window holds a TEI
  // document and no validation runs; the next need compiles it again.
  static int SchemaIdleMs;
  // Starts compiling the schema of edSchemaPath beside the window, so that
  // a validation soon after waits for little or nothing of it.
  void StartPreparingTEISchema();
  // An editor window has opened its document: a TEI document will want
  // the schema, whose compile starts now.
  void EditorOpenedDocument(TfrEditor* Editor);
  // The compiled schema was needed now: it is kept for SchemaIdleMs more.
  void NoteTEISchemaUse();
  // Gives the compiled schema back when nothing needs it (see
  // SchemaIdleMs); otherwise looks again after SchemaIdleMs.
  void ReleaseIdleTEISchema();
  // Waits, with the busy cursor and the window answering, for the rest of
  // the compile of the schema file Path; at once when it is ready.
  void WaitForTEISchemaCompile(const std::string& Path);
  // Shows the schema field (Config., TEI) with the focus, where F2 puts in
  // the shipped schema, and says that no schema is set.
  void AskForSchemaPath();
  // The path LoadTEISchema loaded last (each schema document also
  // remembers its own).
  std::string LastSchemaPath;
  // What the schema document says; empty for a null schema or a name it
  // does not declare. The lists hold one name a line, sorted and unique,
  // with attribute groups, model groups and macro types resolved.
  std::string GetAttributeExplanation(const gs::XmlDocument& Schema, const std::string& Attr);
  std::string GetElementExplanation(const gs::XmlDocument& Schema, const std::string& Ele);
  std::string GetPermissibleAttributes(const gs::XmlDocument& Schema, const std::string& Ele);
  std::string GetPermissibleElements(const gs::XmlDocument& Schema, const std::string& Ele);
  // The indexes behind those look-ups, one per schema document.
  gs::SchemaGuideCache SchemaGuides;

  // Every open editor window shows the keys of the changed table.
  void smShortCutsChange();

  // New-dictionary wizard (unitmain_wizard.cpp)
  // "Create new dictionary": shows the wizard's page.
  void Button14Click();
  // "Load templates": each template beside the program that exists goes
  // into its pane.
  void Button19Click();
  // "Assign data": the page's values into the dictionary and the profile.
  void Button15Click();
  // "Save new dict.": the dictionary, its profile, its stylesheet and the
  // schemas into the folder; an existing file is replaced only when the
  // user agrees.
  void Button20Click();
  // F2: sample values in every field of the page.
  void edNewDictnameKeyDown(QKeyEvent* Key);
  // Folder dialog for the new dictionary's folder.
  void edNewDictFilePathDblClick();
  // Replaces Source's items by the lines of the language list that
  // Selector's text names and shows the first; a text that names no list
  // leaves the items. A missing list empties the box and is logged.
  void LoadIsoList(QComboBox* Source, QComboBox* Selector);
  // The language code of the line chosen in List.
  std::string GetIsoVal(const QComboBox* List, const QComboBox* ListSelector) const;
  // Saves an entry stylesheet with xml:space="preserve" on its
  // xsl:stylesheet element, then "Saved to " + Fn; text that does not
  // parse is refused with "Input is not wellformed.". True when written.
  bool SaveDictXSL(const std::string& XSL, const std::string& Fn);
  // The stylesheet text of Fn for editing, without xml:space="preserve";
  // empty when the file is missing or not well-formed.
  std::string LoadDictXSL(const std::string& Fn) const;
  // The editor's key handling reports its steps here; nothing is recorded.
  void Log(const std::string& /*LogItem*/, bool /*ShowLog*/) {}

  // Developer controls, hidden when the window is created
  // (unitmain_debug.cpp)
  void HideDeveloperControls();
  void Button3Click();
  void Edit1KeyDown(QKeyEvent* Key);
  void Edit1KeyUp();
  void Edit2KeyDown(QKeyEvent* Key);
  void Edit2KeyUp();
  void edTransTryKeyDown(QKeyEvent* Key);
  void smDebugKeyDown(uint16_t& Key);
  // "Actualise data" of the Profile page: the settings store as it stands.
  void ActualiseData1Click();
  // Variant-form survey of the files of list 1 against the reference
  // dictionary.
  void Button25Click();
  // The reference dictionary of the survey and of Edit2's search: a path
  // kept in the settings store under this key.
  static constexpr const char* KReferenceDictionaryKey = "Form1.ReferenceDictionary";

  // Recent files and bookmarks (unitmain_bookmarks.cpp)
  // Takes Fn out of the recent files; with Type 0 puts it on top and
  // writes the list.
  void Add2RecentFiles(const std::string& Fn, uint16_t Type);
  // Redraws the bookmark page from smBookmarks.
  void CreateBookmarks();
  void OpenDocument(const std::string& Fn);
  void openDirectory(const std::string& Dir);
  // The last applications-list line holding ID ("catch" and ":" removed),
  // letter case ignored on request (program names on Linux are lower case).
  std::string FindExternalBrowserPath(const std::string& ID, bool IgnoreCase = false);
  // A navigation of the bookmark page (Address percent-decoded); true
  // when it is cancelled.
  bool Chromium1BeforeBrowse(const QString& Address);
  void smRecentFilesKeyDown(uint16_t& Key, TShiftState Shift);
  void smBookmarksKeyDown(uint16_t& Key, TShiftState Shift);
  void btLoadLastFileClick();
  // "HELP": the help page in the browser window.
  void bbHelpClick();

  // ---- Batch work over the file lists and the file view
  // One batch run at a time. While a run goes on, another run, edits of
  // list 1 and changes of the folder are refused with a status text.
  class BatchRun {
   public:
    // A stoppable run sets GlobalGo and shows btGlobalStop until it ends.
    BatchRun(TForm1* Form, const QString& Name, bool Stoppable);
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;
    bool Refused() const { return refused_; }

   private:
    TForm1* form_;
    bool stoppable_;
    bool refused_ = false;
  };
  bool BatchRunning() const { return !BatchRunName.isEmpty(); }
  // True, with a status text naming the run, while a batch run goes on.
  bool RefuseWhileBatchRuns();
  // The name of the batch run going on; empty when none.
  QString BatchRunName;

  // Control-window services (unitmain_services.cpp)
  // Saves a picture of the control window ("{controlForm}") or of the
  // editor window with caption Target; see the routine for the rules.
  void DoScreenshot(const std::string& Target, const std::string& OutFN, const std::string& Width,
                    const std::string& Height, const std::string& Delay);
  // How the screenshot delay waits (seconds); tests replace it.
  static std::function<void(int64_t Seconds)> ScreenshotSleep;
  // Seps split at "," and trimmed, or the default sentence separators;
  // the caller frees the list.
  TStringList* CreateSeparatorSL(const std::string& Seps);
  // The clipboard's tab-separated lines as TEI table rows.
  std::string GetTableFromClipboard();
  void btGoToMacrosClick();
  void btCreateDirectoriesClick();
  void DateTimePicker1Change();

  // XPath extraction and XSLT over list 1 (unitmain_batch.cpp)
  void edExtractKeyDown(QKeyEvent* Key);
  void smXSLTTranslationKeyDown(uint16_t& Key, TShiftState Shift);
  // "Apply XSLT"
  void MenuItem3Click();
  // The path segments (and options) of the xslt instruction among the
  // first eleven lines of Sts_; all empty when there is none.
  static void ReadXSLT_PI(const TStringList& Sts_, std::string& SubstInPathX_, std::string& SubstInPathY_);
  static void ReadXSLT_PI(const TStringList& Sts_, std::string& SubstInPathX_, std::string& SubstInPathY_,
                          std::string& ReadOptions_, std::string& SaveOptions_);
  void smTransformResultsClick();
  void smTransformResultsKeyUp();
  void smResultsClick();
  void smResultsKeyUp();
  // The items of the result lines of smTransformResults and smResults.
  std::unique_ptr<TSynEditLineItems> TransformResultItems;
  std::unique_ptr<TSynEditLineItems> ResultItems;

  // Sentence de-duplication (unitmain_dedup.cpp)
  void StartDeduplcation();
  // De-duplicates one file against GlobalMatchList; when changed, its
  // write goes to Writes.
  void DeduplicateFiles(const std::string& FN_, gs::OrderedJobs& Writes);
  void cbDeduplElementKeyDown(QKeyEvent* Key);
  // The texts seen in the current run, case-folded; null between runs.
  // Shared with the comparing work, which a STOP leaves to run out alone.
  std::shared_ptr<std::unordered_set<std::string>> GlobalMatchList;
  // Elements removed in the current run.
  int64_t DeduplRemoved = 0;

  // Checks over files (unitmain_checks.cpp)
  void BulkValidate();
  void ShellListShowWorkProgress(int Item_);
  void MenuItem23Click();  // "Check wellformedness of files"
  void MenuItem2Click();   // "Check internal @targets"
  void MenuItem33Click();  // "Check existence of files"
  void MenuItem37Click();  // "Overwrite left with right file"

  // Renaming, copying and comparing files (unitmain_rename.cpp)
  void CreateNewFilenames();
  void RenameCopyFiles();
  void MenuItem43Click();  // "Check for duplicates"
  void MenuItem42Click();  // "Compare with list 2"
  void edIncValKeyDown(QKeyEvent* Key);
  void smNewFilesKeyUp();

  // Merging files (unitmain_merge.cpp)
  void Button23Click();

  // Pages
  QTabWidget* PageControl1 = nullptr;
  QWidget* tsFiles = nullptr;
  QWidget* tsOpenForms = nullptr;
  QWidget* tsConfig = nullptr;
  QTabWidget* pcConfig = nullptr;
  QWidget* tsVaria = nullptr;
  QWidget* tsNewDict = nullptr;
  QWidget* tsRecentFiles = nullptr;
  QWidget* tsBookmarks = nullptr;
  QWidget* tsInfo = nullptr;
  QWidget* tsProfile = nullptr;
  QWidget* tsDebug = nullptr;

  // Folder browser and file lists (Files page)
  // Fills LB_ with every file under the tree's folder that matches the
  // filter box, recursively; SB_ shows the progress and the count. Does
  // nothing while a search runs.
  void FindFilesInDir(QListWidget* LB_, TStatusBar* SB_);
  // Fills LB_ with the full paths of the file view's files and shows TB_.
  void AllFilesToFileList(QListWidget* LB_, QWidget* TB_);
  // The next file of a macro loop: Type_ "fileList" hands out each item of
  // list 1 once, from the selected one (the first when none is selected),
  // then an empty text until the list is refilled or another item is
  // selected; "files" the file after the file view's selection. I_ and
  // ILen_ get the item's index and the item count (-1 with an empty result).
  std::string GetFileFrom(const std::string& Type_, int32_t& I_, int32_t& ILen_);
  void ShellListViewUpdate_();
  // The selected row of a list box, -1 when no row is selected.
  static int SelectedRow(const QListWidget* LB_);
  void DeleteFileInShellListView_(const std::string& FN_);
  // The in-place rename fields of the file view and of list 1.
  void ShowReplaceEdit(bool MakeVisible_);
  void ShowReplaceEdit1(bool MakeVisible_);
  void HideFNEdits();
  void HideFNEdits1();
  // F7 in the tree: every ".xml" file under its folder appended to list 1.
  void AppendXmlFilesToFileList();
  void ShellListView1KeyDown(QKeyEvent* Key);
  void ShellTreeView1KeyDown(QKeyEvent* Key);
  void lbFileListKeyDown(QKeyEvent* Key);
  // File preview
  void cbPreviewClick();
  void cbPreviewStyleDblClick();
  void cbPreviewStyleKeyDown(QKeyEvent* Key);
  // Hands the file to the inspector's first register with the chosen style.
  void PreviewFile(const QString& Path);

  TShellTreeView* ShellTreeView1 = nullptr;
  TShellListView* ShellListView1 = nullptr;
  TFilterComboBox* FilterComboBox1 = nullptr;
  QTabWidget* pcFileLists = nullptr;  // pages "Shelllist", "Filelist", "Filelist 2"
  QWidget* tsShellList = nullptr;
  QWidget* tsFileList2 = nullptr;
  QWidget* tsFilelist3 = nullptr;
  QListWidget* lbFileList = nullptr;
  QListWidget* lbFileList2 = nullptr;
  QCheckBox* cbStringListOnly = nullptr;
  QPushButton* btAllFilesToList1 = nullptr;
  QLineEdit* edPath = nullptr;
  QLineEdit* edOldFN = nullptr;
  QLineEdit* edNewFN = nullptr;
  QLineEdit* edOldFN1 = nullptr;
  QLineEdit* edNewFN1 = nullptr;
  TStatusBar* sbShellListView = nullptr;
  TStatusBar* sb5 = nullptr;
  TStatusBar* sb6 = nullptr;
  QMenu* pmShellTreeView = nullptr;
  QMenu* pmShellListView = nullptr;
  QMenu* pmLBFileList = nullptr;
  // Popup of list 2: "Overwrite left with right file" (MenuItem37).
  QMenu* pmLBFilelist2 = nullptr;
  QAction* MenuItem37 = nullptr;
  // Main menu
  QMenu* mnApplication = nullptr;
  QMenu* mnForms = nullptr;
  QFrame* Panel7 = nullptr;
  QCheckBox* cbPreview = nullptr;
  QCheckBox* cbAnnotationEditor = nullptr;
  QComboBox* cbPreviewStyle = nullptr;

  // Configuration: Varia
  QLineEdit* edSplitPos = nullptr;
  QLineEdit* edAttributesPath = nullptr;
  QLineEdit* edIDPrefix = nullptr;
  QLineEdit* edIndentBlanksNumber = nullptr;
  QLineEdit* edFragmentElements = nullptr;
  QLineEdit* edMaxBeforeAfter = nullptr;
  QLineEdit* edBackupPath = nullptr;
  QCheckBox* cbSaveGlobalsWithTimeStamp = nullptr;
  TSynEdit* smAutoCreateDirs = nullptr;
  TSynEdit* smImagePaths = nullptr;
  // Configuration: TEI
  QLineEdit* edSchemaPath = nullptr;
  QLineEdit* edTEITEmplate = nullptr;
  QCheckBox* cbEnforceSchemaReload = nullptr;
  // Configuration: Annotations
  QLineEdit* edAnnotXPath = nullptr;
  QLineEdit* edAnnotDisplayXPath = nullptr;
  TSynEdit* smFeatureStructureTempl = nullptr;
  // Configuration: External tools
  TSynEdit* smExternalBrowsers = nullptr;
  // Configuration: Sound
  QRadioButton* rbChrome = nullptr;
  QRadioButton* rbVLC = nullptr;
  // Configuration: View
  QComboBox* cbFonts = nullptr;
  QLineEdit* edFontsize = nullptr;
  QLineEdit* edActLineColor = nullptr;
  QLineEdit* edBackgroundcolour = nullptr;

  // Work pages
  QLineEdit* edGlobalXSLT = nullptr;
  QLineEdit* edExtract = nullptr;
  QLineEdit* edContentNodesTempl = nullptr;
  QLineEdit* edFacsExtension = nullptr;
  QLineEdit* edSelXPath = nullptr;
  QLineEdit* edMergeTemplate = nullptr;
  QLineEdit* edRenameTempl = nullptr;
  QLineEdit* edNewAuthor = nullptr;
  QLineEdit* edNewDictname = nullptr;
  QLineEdit* edNewDictFilePath = nullptr;
  QLineEdit* edNewDictFileName = nullptr;
  QLineEdit* edNewDictPublisher = nullptr;
  QLineEdit* edNewDictPubPlace = nullptr;
  QLineEdit* edNewDictPubDate = nullptr;
  QLineEdit* edKeysFile = nullptr;
  QLineEdit* edShortCutsFile = nullptr;
  TSynEdit* smXSLTTranslation = nullptr;
  TSynEdit* smTranslationKeys = nullptr;
  TStatusBar* sb2 = nullptr;
  TSynEdit* smShortCuts = nullptr;
  QComboBox* cbFuncs = nullptr;
  QMenu* pmShortCuts = nullptr;
  TSynEdit* smStopPoints = nullptr;
  TStatusBar* sb3 = nullptr;
  TSynEdit* smRecentFiles = nullptr;
  TSynEdit* smBookmarks = nullptr;
  QTabWidget* pcBookmarks = nullptr;
  QWidget* tsBookmarksList = nullptr;
  QWebEngineView* Chromium1 = nullptr;  // the bookmark page, made when first drawn
  QMenu* pmRecentFiles = nullptr;      // popup of the recent-file and bookmark panes
  TSynEdit* smProfile = nullptr;  // the settings store as last loaded or saved
  QMenu* pmProfile = nullptr;
  // New dictionary page
  QComboBox* cbSourceLanguageSelector = nullptr;
  QComboBox* cbSourceLanguage = nullptr;
  QComboBox* cbTargetLanguageSelector = nullptr;
  QComboBox* cbTargetLanguage = nullptr;
  QPushButton* Button19 = nullptr;
  QPushButton* Button15 = nullptr;
  QPushButton* Button20 = nullptr;
  QTabWidget* pcNewDict = nullptr;
  TSynEdit* smNewDict = nullptr;
  TSynEdit* smNewDictProfile = nullptr;
  TSynEdit* smNewDictXSL = nullptr;
  // Developer controls: Extract and Debug pages
  QLineEdit* Edit2 = nullptr;
  QPushButton* Button25 = nullptr;
  QLineEdit* edTransTry = nullptr;
  TSynEdit* smDebug = nullptr;

  // Batch pages: Transform, Extract, Deduplicate, Create dir., Merge,
  // Rename / Copy, and the lower pages with the panes of their results.
  QTabWidget* pcResults = nullptr;  // pages "XSLT transform", "Results", "New files"
  QWidget* tsXSLTTransform = nullptr;
  QWidget* tsTransformResults = nullptr;
  TSynEdit* smTransformResults = nullptr;
  QCheckBox* cbLoadWithPreserve = nullptr;
  QWidget* tsDeduplicate = nullptr;
  QComboBox* cbDeduplElement = nullptr;
  QPushButton* Button1 = nullptr;  // "Deduplicate"
  TSynEdit* smResults = nullptr;
  QWidget* TabSheet1 = nullptr;  // "Create dir."
  QDateEdit* DateTimePicker1 = nullptr;
  QLineEdit* edDatePath = nullptr;
  QPushButton* btCreateDirectories = nullptr;
  QLineEdit* edMergedOutFN = nullptr;
  QPushButton* Button23 = nullptr;  // "Merge"
  QLineEdit* edInitialValue = nullptr;
  QLineEdit* edIncVal = nullptr;
  QLineEdit* edDigits = nullptr;
  QLineEdit* edFiller = nullptr;
  QLineEdit* edNewBlank = nullptr;
  QPushButton* Button21 = nullptr;  // "Create new filenames"
  QWidget* tsNewFiles = nullptr;
  TSynEdit* smNewFiles = nullptr;
  TStatusBar* sb7 = nullptr;
  QMenu* pmNewFiles = nullptr;
  QProgressBar* pb2 = nullptr;

  // Window frame
  QLineEdit* Edit1 = nullptr;  // hidden developer edit
  QLabel* Label1 = nullptr;    // attribute name at Edit1's caret
  QPushButton* Button3 = nullptr;
  QPushButton* Button14 = nullptr;  // "Create new dictionary"
  QLabel* Label5 = nullptr;    // version and build date
  QPushButton* btLoadLastFile = nullptr;
  QPushButton* btGlobalStop = nullptr;
  QPushButton* btGoToMacros = nullptr;
  QPushButton* bbHelp = nullptr;
  QPushButton* BitBtn1 = nullptr;
  std::array<QPushButton*, KMaxEditors + 1> SlotButtons{};  // [1..12]: Button4 .. Button13, Button16, Button17

  // Editor registry: the deferred close and "Open empty text editor".
  QTimer* Timer1 = nullptr;
  // Fires SchemaIdleMs after the compiled schema was last needed.
  QTimer* tmSchemaIdle = nullptr;
  QPushButton* Button2 = nullptr;
  std::vector<QPointer<TfrEditor>> ToBeClosed;

  // Fields
  bool FirstShow = true;
  // An activation's work waits for the toolkit to finish the activation.
  bool ActivationPending = false;
  // The translation-key pane holds edits that are not saved yet.
  bool SmTranslationKeysChanged = false;
  // Registry of open editor windows, slots 1..12 (slot 0 unused). A window
  // that is freed elsewhere empties its slot by itself.
  std::array<QPointer<TForm>, KMaxEditors + 1> EditorForms{};
  QString SReplaceName;
  TStringList* SlGlobFiles = nullptr;
  // The last clicked node of the folder tree.
  QPersistentModelIndex Last_No;
  // A recursive search is filling a list.
  bool SearchRunning = false;
  // The last item of list 1 has been handed out by GetFileFrom.
  bool FileListHandedOut = false;
  TStringList* SlFeatureStructures = nullptr;
  TStringList* SlTranslationKeys = nullptr;
  TStringList* SlLangs = nullptr;
  // The loaded TEI schema; null until first needed.
  gs::XmlDocument XsdTei;
  // Stop flag of long loops (de-duplication, bulk validation).
  bool GlobalGo = false;
  // The editor window that last opened the Unicode chart; never a closed one.
  QPointer<TForm> LastEditorForm;
  // That editor's page that opened the chart.
  QPointer<TSynEdit> LastSynEdit;

  // The lines of the reference dictionary that Edit2 searches; read on
  // its first use.
  std::unique_ptr<TStringList> SlDict;

  // Milliseconds the splash window stays on the first showing (tests set 0).
  static int SplashPauseMs;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void BuildEditorRegistry();
  // Frees the window of slot N, empties the slot and hides its button.
  void FreeEditorSlot(int N);
  void BuildDesign();
  void BuildFilesPage();
  // Files page: the list pages, edPath, the rename fields, popups, keys and
  // the main-menu items of the browser.
  void BuildFileListPages(QVBoxLayout* Column);
  void BuildFilesMenus();
  void ConnectFilesHandlers();
  void ConnectPreviewHandlers();
  void RenameInFileView();
  void RenameInFileList();
  // The full path of a file-view row (in the folder the view shows).
  QString FileViewPath(int Row) const;
  QString SelectedFileViewPath() const;
  // Line status of a list in panel 0 of sb5.
  void ShowFileListLine(QListWidget* LB_);
  void AddToFileList(const QString& Path);
  void BuildOpenFormsPage();
  void BuildConfigPages();
  void BuildWorkPages();
  void BuildInfoPages();
  // The batch pages' own controls, popups and handlers (unitmain_batch.cpp).
  void BuildBatchControls();
  void ConnectBatchHandlers();
  void ConnectServiceHandlers();
  void ConnectCheckHandlers();
  void ConnectDedupHandlers();
  void ConnectRenameHandlers();
  void ConnectMergeHandlers();
  // Status text of a refused request while a batch run goes on.
  void ShowBatchBusy();
  // Lets the toolkit handle what is pending: always at the first call of a
  // run, then at most every KBatchPumpMs, so that the windows answer the
  // user while painting them does not cost more than the files.
  void PumpBatchEvents();
  static constexpr int KBatchPumpMs = 25;
  QElapsedTimer BatchPumpClock;
  // Runs Work on a helper thread while this one pumps as above, so that a
  // step that waits for the disk (a write and its sync) or computes long
  // (a schema compile, checking a big document) leaves the windows
  // answering. Work must not touch widgets.
  void RunBesideBatch(const std::function<void()>& Work);
  // pb2 made ready for a run over Count files.
  void StartBatchProgress(size_t Count);
  // The stylesheet file edGlobalXSLT names; empty, after saying so, when
  // it does not exist.
  std::string GlobalXsltPath();
  // One line of a batch run in the log window.
  static void LogBatchStep(const std::string& Line);
  // What a write of a batch run ends with: nothing, or the line saying it
  // was not saved.
  static void LogUnsaved(const std::string& Line);
  // The item of Menu with the caption Text, or nullptr.
  static QAction* MenuAction(const QMenu* Menu, const QString& Text);
  // The paths of list 1 and of the file view as they are now.
  std::vector<std::string> FileList1Paths() const;
  std::vector<std::string> FileViewPaths() const;
  // A list-1 entry that a result line names becomes the selection.
  void SelectResultFile(const TSynEditLineItems* Items, const TSynEdit* Pane);
  void RunExtraction();
  void RunStylesheetTry();
  void BuildNewDictPage();
  void BuildDeveloperControls();
  // Writes one file of a new dictionary unless it exists and the user
  // keeps it; the outcome is added to Report.
  void SaveNewDictFile(const std::string& Path, const std::function<bool()>& Write, bool& Written,
                       QStringList& Report);
  void BuildKeyControls();
  void BuildBookmarkControls();
  void ConnectSettingsHandlers();
  // Writes the persisted controls into the store (without saving it).
  void WriteConfVals();
  void LoadConfPanes();
  void LoadShortCuts();
  void LoadStopPoints();
  void LoadTranslationKeys();
  // Writes the stop-point pane when it is well-formed; false when refused
  // or failed (the failure is reported).
  bool SaveStopPoints(bool Confirm);
  bool SaveTranslationKeys();
  // Writes the panes kept in files; each failure is reported and the next
  // write still runs.
  void WritePaneFiles();
  // Ends the event loop; the windows stay as they are until the window set
  // destroys them.
  void EndProgram();
  // Asks one registry window to close; frees it and empties its slot when it agrees.
  bool CloseEditorSlot(int N);
};

extern TForm1* Form1;
