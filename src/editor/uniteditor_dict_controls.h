// The editor window's dictionary controls: the "Dict." tab of the control
// panel, the lemma column left of the entry editor, the dictionary page
// with its tabs and the entry editor's popup menu. Object names are the
// member names (settings keys and layout routines use them).
#pragma once

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TStatusBar;
class TSynEdit;

struct EditorDictControls {
  // ---- tsDictControls "Dict." on the control panel
  QWidget* tsDictControls = nullptr;
  QComboBox* cbDictStatus = nullptr;
  QPushButton* btBrowseDictEntry = nullptr;
  QPushButton* btCreateSecDictEditor = nullptr;  // "Duplicate editor"
  QPushButton* btCreateEntryID = nullptr;
  QPushButton* btCreateSenseIDs = nullptr;
  QPushButton* btDictCodeSnippets = nullptr;
  QLabel* Label1 = nullptr;  // message line of the record moves
  QPushButton* Button33 = nullptr;

  // ---- lemma column (Panel24 holding Panel25) left of the entry editor
  QFrame* Panel24 = nullptr;
  QFrame* Panel25 = nullptr;
  QPushButton* btPrevDictRecord = nullptr;
  QPushButton* btNextDictRecord = nullptr;
  TSynEdit* smDictQuery = nullptr;
  TStatusBar* sbDictItem = nullptr;

  // ---- tsDict "Dict." on the side pages, its tabs on pcDict
  QWidget* tsDict = nullptr;
  QTabWidget* pcDict = nullptr;
  // tsDictProfile "Profile"
  QWidget* tsDictProfile = nullptr;
  QLineEdit* edDictProfileFN = nullptr;
  QLineEdit* edDictFN = nullptr;
  TSynEdit* smDictProfile = nullptr;
  // tsDictQueryTemplates "Query templates"
  QWidget* tsDictQueryTemplates = nullptr;
  QComboBox* cbQueryTemplates = nullptr;
  QCheckBox* cbDisplayTokensVertically = nullptr;
  // tsDictConfig "Dict. config.": the remote dictionary service
  QWidget* tsDictConfig = nullptr;
  QLineEdit* edBasexRest = nullptr;
  QLineEdit* edTablename = nullptr;
  QLineEdit* edUser = nullptr;
  QLineEdit* edPW = nullptr;
  QLineEdit* edRequestContentType = nullptr;
  QLineEdit* edRequestTransferEncoding = nullptr;
  QCheckBox* cbBrowserEditing = nullptr;
  // The entries' schema: absolute, or relative to the profile's folder.
  QLineEdit* edDictSchemaPath = nullptr;
  // tsDictSnippets "Dict. snippets"
  QWidget* tsDictSnippets = nullptr;
  QListWidget* lbDictSnippets = nullptr;
  TSynEdit* smDictSnippets = nullptr;
  // tsDictEntryTemplates "Entry templates"
  QWidget* tsDictEntryTemplates = nullptr;
  TSynEdit* smEntryTemplates = nullptr;
  // tsDictShortCuts "Short cuts": the dictionary's key table
  QWidget* tsDictShortCuts = nullptr;
  TSynEdit* smDictShortCuts = nullptr;
  // tsDictHeader "Header"
  QWidget* tsDictHeader = nullptr;
  TSynEdit* smHeader = nullptr;
  // tsTextImport "Text"
  QWidget* tsTextImport = nullptr;
  TSynEdit* smImportText = nullptr;
  TStatusBar* sbImportTextMessages = nullptr;

  // ---- pmSMDictEditor: popup of the entry editor, in its order
  QMenu* pmSMDictEditor = nullptr;
  QAction* miPrevitem = nullptr;
  QAction* miNextItem = nullptr;
  QAction* miBrowsedictEntry = nullptr;
  QAction* miXmlIndents = nullptr;
  QAction* MenuItem82 = nullptr;  // "Go to dict. snippets"
  QAction* miGoToEntryTemplates = nullptr;
  QAction* miSaveDictionary = nullptr;
  QAction* miDeleteDictRecord = nullptr;
  QAction* miToggleReleased = nullptr;
  QAction* miCheckWellformedness = nullptr;
  QAction* miValidate = nullptr;
  QAction* miCheckDuplicateAttributes2 = nullptr;
  QAction* miCheckExamplePointers = nullptr;
  QAction* miCreateEntryID = nullptr;
  QAction* miCreateSenseIDs = nullptr;
  QAction* MenuItem85 = nullptr;  // "Dict2CB"
};
