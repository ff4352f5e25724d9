// The editor window's dictionary workbench controls and fields, held by
// TfrEditor beside its dictionary controls: the result tabs of the lemma
// column (Panel24), the controls the workbench adds to the dictionary
// page's tabs with their popup menus, and the window's dictionary state.
// Object names are the member names (settings keys and layout routines
// use them). The controls are made in uniteditor_dict_design.cpp.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dict_ids.h"
#include "dict_splice.h"
#include "lz_doctext.h"
#include "lz_files.h"

#include "lz_http.h"
#include "lz_xml.h"
#include "unitdictfuncs.h"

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

struct EditorDictWorkbench {
  // ---- result tabs of the lemma column (Panel24)
  QTabWidget* pcDictResults = nullptr;
  QWidget* tsDictResults = nullptr;  // "Results"
  QListWidget* lbDictResults = nullptr;
  QCheckBox* cbSorted = nullptr;        // "Sorted"
  QCheckBox* cbWithReleased = nullptr;  // "Released"
  QWidget* tsDictEntryLinks = nullptr;  // "Links"
  QListWidget* lbDictEntryLinks = nullptr;
  QWidget* tsDictQueryHistory = nullptr;  // "Query history"
  QListWidget* lbDictQueryHistory = nullptr;
  TStatusBar* sbDictID = nullptr;  // 1: kind of the loaded record, 2: its ID at load
  QMenu* pmDictResults = nullptr;
  QAction* MenuItem_sort_items = nullptr;          // "Sort items"
  QAction* MenuItem_ress_2_clpbrd = nullptr;       // "Complete results to clipboard"
  QAction* MenuItem_save_as_tei_dict = nullptr;    // "Save items as TEI dict"

  // ---- "Profile"
  QPushButton* Button31 = nullptr;  // "Compile profile"
  QPushButton* Button32 = nullptr;  // "Save profile"
  QMenu* pmDictProfile = nullptr;
  QAction* MenuItem77 = nullptr;  // "Compile profile"
  QAction* MenuItem78 = nullptr;  // "Save profile"

  // ---- "Query templates"
  TSynEdit* smQueryTemplates = nullptr;

  // ---- "Dict. config."
  QLineEdit* edDisplayLemma = nullptr;
  QLineEdit* edDisplayStringTemplate = nullptr;
  QLineEdit* edIDXpath = nullptr;
  QLineEdit* edMaxUnderscores = nullptr;
  QLineEdit* edEntryIDTemplate = nullptr;
  QLineEdit* edSenseIDTemplate = nullptr;
  QLineEdit* edDictRespString = nullptr;
  QCheckBox* cbBrowseDictEntry = nullptr;

  // ---- "Dict. snippets"
  QPushButton* btInsertDictSnippet = nullptr;  // "Insert snippet (F5)"
  TStatusBar* sbDictSnippets = nullptr;
  QFrame* panSnippetsAlert = nullptr;
  QMenu* pmDictSnippets = nullptr;
  QAction* MenuItem76 = nullptr;  // "Extract labels"
  QAction* MenuItem2 = nullptr;   // "Insert snippet"

  // ---- "Entry templates"
  QListWidget* lbEntryTemplNames = nullptr;

  // ---- "Header"
  QPushButton* Button8 = nullptr;          // "Load header"
  QPushButton* Button27 = nullptr;         // "Save header"
  QPushButton* btGetStatistics = nullptr;  // "Get statistics"

  // ---- "Text"
  QCheckBox* cbAutoTriggerQuery = nullptr;  // "Auto query"

  // ---- dictionary state
  // The window's own local dictionary document (null when it has none).
  gs::XmlDocument dcDict;
  // How the dictionary's file holds its text and its XML declaration as
  // written there, for the save.
  gs::DocumentFormat DictFileFormat;
  std::string DictFileDeclaration;
  // The display stylesheet's path as the profile writes it (with its
  // "{applDir}" marker), written back while the field shows it resolved.
  std::string DictXslPathInProfile;
  // The dictionary file's text as read (the document's element ends are
  // recorded in it) and what changed in the document since: a save writes
  // only what changed, every other byte as read.
  std::string DictFileText;
  gs::dict::DictEdits DictEditsSinceRead;
  // What the dictionary's file and the profile's file held when they were
  // read or last saved: a save checks they are still so.
  gs::FileStamp DictFileStamp;
  gs::FileStamp ProfileFileStamp;
  // The first xml:id of the header as loaded from a local dictionary.
  std::string SHeaderID;
  // The three clients of the remote service: queries and writes, the
  // identifier check, deletions.
  std::unique_ptr<gs::HttpClient> IdHTTP1 = std::make_unique<gs::HttpClient>();
  std::unique_ptr<gs::HttpClient> IdHTTP_checkID = std::make_unique<gs::HttpClient>();
  std::unique_ptr<gs::HttpClient> IdHTTP_delete = std::make_unique<gs::HttpClient>();
  // xml:id -> element of the dictionary document (dcDict).
  std::unordered_map<std::string, gs::XmlNode> DictIdIndex;
  bool DictIdIndexBuilt = false;
  // Every xml:id of the document (filled on first use) and the identifiers
  // handed out since.
  std::unique_ptr<gs::dict::UsedIds> UsedXmlIds;
  // Per identifier template, the first running number not yet tried.
  std::map<std::string, int> NextIdCandidates;
  // The local record in the entry editor, as it stands in the dictionary
  // document; a record without xml:id is found again through it.
  gs::XmlNode DictLoadedRecord;
  // The records of the results lines that have no xml:id: such a line's
  // item names its place here in S5 (see gs::dict::LineRecordKey).
  std::vector<gs::XmlNode> DictLineRecords;
  // The offer to give every entry an identifier was made in this window.
  bool DictIdOfferMade = false;
  // A query, record load or write-back is running; a second one is refused.
  bool DictBusy = false;
  bool smQueryTemplatesChanged = false, smEntryTemplatesChanged = false, smHeaderChanged = false,
       smDictProfileChanged = false, smDictSnippetsChanged = false;
};
