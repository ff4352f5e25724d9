// The editor window's controls outside the dictionary share, one block per
// panel or tab in the order the window shows them. Object names are the
// member names: they are part of the settings keys ("editor<n>.<name>")
// and the layout routines find controls by them.
#pragma once

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TSplitter;
class TStatusBar;
class TSynEdit;

inline constexpr int KEditorPageCount = 12;

struct EditorControls {
  // ---- button panel (Panel10) above the document
  QFrame* Panel10 = nullptr;
  QPushButton* Button1 = nullptr;  // "Cont. form"
  QPushButton* Button5 = nullptr;  // "Bookmarks"
  QPushButton* Button6 = nullptr;  // "Files"
  QPushButton* btSave = nullptr;
  QPushButton* btWellformedness = nullptr;
  QPushButton* btStructure = nullptr;
  QPushButton* btQuery = nullptr;
  QPushButton* btGoToMacros = nullptr;
  QPushButton* Button23 = nullptr;  // the free-form command button
  QPushButton* Button30 = nullptr;
  QPushButton* btReloadDictEntry = nullptr;
  QPushButton* BitBtn1 = nullptr;    // "CLOSE Document"
  QPushButton* btBrowser = nullptr;  // "Browser"
  QPushButton* bbHelp = nullptr;     // "HELP"
  // File row: the changed mark and the document's file name.
  QFrame* Panel3 = nullptr;
  QLineEdit* edXMLFN = nullptr;
  // Buttons to the other open editor windows.
  QFrame* Panel19 = nullptr;
  std::array<QPushButton*, KEditorPageCount> OtherFormButtons{};  // Button10 .. Button21

  // ---- control panel (PageControl6 on Panel28); its "Dict." tab is a
  // block of the dictionary share
  QFrame* Panel28 = nullptr;
  QTabWidget* PageControl6 = nullptr;
  // tsTextControls "Text"
  QWidget* tsTextControls = nullptr;
  QPushButton* btTransform = nullptr;
  QPushButton* btValidate = nullptr;

  // ---- the row under the panels: lemma column, Splitter7, document and
  // side texts (PageControl1), Splitter2, side pages (PageControl2),
  // suggestion panel
  TSplitter* Splitter7 = nullptr;
  TSplitter* Splitter2 = nullptr;
  QFrame* pnSuggest = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QTabWidget* PageControl2 = nullptr;

  // ---- tsXML "XML": the twelve pages
  QWidget* tsXML = nullptr;
  QTabWidget* PageControl3 = nullptr;
  std::array<QWidget*, KEditorPageCount> tsEd{};          // tsEd1 .. tsEd12
  std::array<TSynEdit*, KEditorPageCount> smEditor{};     // smEditor001 .. smEditor012
  QProgressBar* pb1 = nullptr;
  TStatusBar* sbMainEditor = nullptr;
  TStatusBar* sbMainEditorMessages = nullptr;

  // ---- pmSMTextEditor: popup of the pages
  QMenu* pmSMTextEditor = nullptr;
  QAction* miSaveDocument = nullptr;
  QAction* miReloadDocument = nullptr;
  QAction* miCheckWellformednessText = nullptr;
  QAction* miValidateText = nullptr;
  QAction* miDoIndents = nullptr;
  QAction* miShowStructure = nullptr;
  QAction* miGoToXMLSnippets = nullptr;
  QAction* miPartialTransform = nullptr;
  QAction* miUseSecEditor = nullptr;
  QAction* miSwitchKeyTable = nullptr;
  QAction* miShowCoordinatesOnMap = nullptr;
  QAction* miInsertBrowserLink = nullptr;
  // N5 "LING. STUFF"
  QMenu* N5 = nullptr;
  QAction* miTokeniseSelection = nullptr;
  QAction* miChunkSelection = nullptr;
  QAction* miDetokeniseSelection = nullptr;
  QAction* miInsertPHRElement = nullptr;
  QAction* miPlayAudioSnippet = nullptr;
  // Whole-document commands and new documents
  QAction* MenuItem37 = nullptr;  // "Save Document as ..."
  QAction* MenuItem48 = nullptr;  // "Whole document to clipboard"
  QAction* MenuItem28 = nullptr;  // "Check for duplicate attributes"
  QAction* MenuItem1 = nullptr;   // "Create New Doc. from Templ."
  QAction* MenuItem36 = nullptr;  // "... (Trad. structure)"
  QAction* MenuItem3 = nullptr;   // "... (QORVEN structure)"

  // ---- side texts on PageControl1, each with its file field
  // tsXSL "XSL", popup pmXSL
  QWidget* tsXSL = nullptr;
  QLineEdit* edXSLFN = nullptr;
  TSynEdit* smXSL = nullptr;
  QListWidget* lbXSLTemplates = nullptr;
  QMenu* pmXSL = nullptr;
  QAction* MenuItem9 = nullptr;  // "Go to code cnippets (F6)"
  // tsXSLErrors "XSL errors"
  QWidget* tsXSLErrors = nullptr;
  // tsCSS "CSS"
  QWidget* tsCSS = nullptr;
  QLineEdit* edCSSFN = nullptr;
  TSynEdit* smCSS = nullptr;
  QListWidget* lbCSSLabels = nullptr;
  // tsHTML "HTML"
  QWidget* tsHTML = nullptr;
  QLineEdit* edHTMLFN = nullptr;
  TSynEdit* smHTML = nullptr;
  // tsJS "JS"
  QWidget* tsJS = nullptr;
  QLineEdit* edJSFN = nullptr;
  TSynEdit* smJS = nullptr;
  QListWidget* lbJQuery = nullptr;
  // tsDebug "Debug"
  QWidget* tsDebug = nullptr;
  // tsXMLSnippets "Code snippets"
  QWidget* tsXMLSnippets = nullptr;
  QLineEdit* edSnippetsFN = nullptr;
  TSynEdit* smCodeSnippets = nullptr;
  // tsCSSSnippets "CSS snippets"
  QWidget* tsCSSSnippets = nullptr;
  QLineEdit* edCSSSnippetsFN = nullptr;
  TSynEdit* smCSSSnippets = nullptr;
  // tsAttributeAssignments "Attribute assignments"
  QWidget* tsAttributeAssignments = nullptr;
  TSynEdit* smAttributeValues = nullptr;

  // ---- tsXMLConfig "Config" on PageControl2
  QWidget* tsXMLConfig = nullptr;
  QLineEdit* edDictname = nullptr;
  // group "Visuals"
  QLineEdit* edPanelWidth = nullptr;
  QLineEdit* edLemmaListwidth = nullptr;
  QCheckBox* cbTsHTMLVisible = nullptr;
  // grBoSynchro: the editor window kept in step with this one
  QGroupBox* grBoSynchro = nullptr;
  QComboBox* cbSynchronisedForm = nullptr;
  QRadioButton* rbAbsoluteSynch = nullptr;
  QRadioButton* cbRelativeSynch = nullptr;
  // grBoConfigVaria: stylesheet runs and saving
  QGroupBox* grBoConfigVaria = nullptr;
  QRadioButton* rbSaxon = nullptr;
  // Captioned by the processor that runs here; name and stored value stay.
  QRadioButton* rbMSXML = nullptr;
  QCheckBox* cbUseApplicationPath = nullptr;
  QCheckBox* cbRemovePreserveFromXML = nullptr;
  QCheckBox* cbRemovePreserveFromXSL = nullptr;
  QCheckBox* cbShowInDetachedBrowser = nullptr;
  QCheckBox* cbInsertCSSOnSave = nullptr;

  // ---- tsAnnots "Annotations": tsTokens "Tokens" and tsRules "Rules"
  QWidget* tsAnnots = nullptr;
  QTabWidget* pcAnnots = nullptr;
  QWidget* tsTokens = nullptr;
  QListWidget* lbAnnotations = nullptr;
  QWidget* tsRules = nullptr;
  QLineEdit* edRulesPath = nullptr;
  TSynEdit* smRules = nullptr;

  // ---- tsLingFuncs "Ling. funcs."
  QWidget* tsLingFuncs = nullptr;
  // group "Chunking"
  QLineEdit* edChunkingXPath = nullptr;
  QLineEdit* edSentEleName = nullptr;
  QLineEdit* edSeparators = nullptr;
  // group "Tokenisation"
  QLineEdit* edTokenisationXPath1 = nullptr;
  QLineEdit* edTokenEleName = nullptr;
  QLineEdit* edWhiteSpaceEleName = nullptr;
  QLineEdit* edPCEleName = nullptr;
  QLineEdit* edPunctuations = nullptr;
  // group "Statistics"
  QLineEdit* edStatisticsXPath = nullptr;
  QLineEdit* edStatOpts = nullptr;
  QLineEdit* edStatFormat = nullptr;
  QLineEdit* edMatchStrings = nullptr;

  // ---- tsList "List"
  QWidget* tsList = nullptr;
  QLineEdit* edListNode = nullptr;
  QComboBox* cbContentNodes = nullptr;
  QLineEdit* edFilterNode = nullptr;
  QLineEdit* edListSource = nullptr;
  QPushButton* Button4 = nullptr;  // "Create List"
  QLineEdit* edFilterListItems = nullptr;

  // ---- tsParallel "Parallel"
  QWidget* tsParallel = nullptr;
  QPushButton* btToggleParallel = nullptr;
  QCheckBox* cbJumpOnSameLine = nullptr;
  TSynEdit* smParallelEditor = nullptr;

  // ---- tsBrowser "Browser"
  QWidget* tsBrowser = nullptr;
  QLineEdit* edBrowseFN = nullptr;
  QPushButton* Button22 = nullptr;  // "CHROME"

  // ---- pmFiles: popup of the file fields
  QMenu* pmFiles = nullptr;
  QAction* MenuItem27 = nullptr;  // "Copy path and filename to clipboard"
  QAction* MenuItem46 = nullptr;  // "Copy filename to clipboard"
  QAction* MenuItem41 = nullptr;  // "Add to bookmarks"
};
