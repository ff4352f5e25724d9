// The editor window's annotation controls: the page "Annotations" beyond
// its list and rules pane (which EditorControls holds), the feature panel,
// and the group "Annotations" of the page "Ling. funcs.".
#pragma once

#include <QPointer>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QWidget;
class TStatusBar;
class TSynEdit;

struct EditorAnnotControls {
  // ---- tsAnnots: PageControl8 with tsTokens "Tokens" and tsTokenQuery "Query"
  QTabWidget* PageControl8 = nullptr;
  QMenu* pmAnnotations = nullptr;
  QAction* MenuItem54 = nullptr;  // "Save annotations"
  QAction* MenuItem32 = nullptr;  // "Annotations to clipboard"
  QAction* MenuItem53 = nullptr;  // "Add new annotation"
  QAction* MenuItem21 = nullptr;  // "Delete this annotation"
  TStatusBar* sbAnnotationsNumber = nullptr;
  QWidget* tsTokenQuery = nullptr;
  QListWidget* lbTokenQueries = nullptr;
  QLineEdit* edTokenQuery = nullptr;
  QRadioButton* rbInTokens = nullptr;    // "in tokens"
  QRadioButton* RadioButton2 = nullptr;  // "in fs"

  // ---- the feature panel
  std::array<QLineEdit*, 6> edFeatSruct{};  // edFeatSruct1 .. edFeatSruct6
  std::array<QLabel*, 6> featLabels{};      // their labels "FS1 " .. "FS6 "
  QPushButton* Button24 = nullptr;          // "< Prev. token"
  QPushButton* Button25 = nullptr;          // "Next token >"
  QLineEdit* edQuery = nullptr;             // "Query "
  QListWidget* lbQueryResults = nullptr;
  std::array<QLineEdit*, 3> edFNClosedList{};  // edFNClosedList1 .. 3
  std::array<QListWidget*, 3> closedLists{};   // lb2, lb3, lb4
  QMenu* pmLB2 = nullptr;
  QAction* MenuItem25 = nullptr;  // "Get from clipboard"
  QAction* MenuItem64 = nullptr;  // "Get from annotations"
  TStatusBar* sb5 = nullptr;

  // ---- the panes under the panel: TabSheet1, tsSource, tsRules (pcAnnots)
  QWidget* TabSheet1 = nullptr;  // "Feature structures"
  TSynEdit* smAnnotations = nullptr;
  QWidget* tsSource = nullptr;  // "Source"
  TSynEdit* smAnnotationsSource = nullptr;
  QMenu* pmRules = nullptr;
  QAction* MenuItem65 = nullptr;  // "Apply rule in line to w elements (F5)"

  // ---- tsLingFuncs, group "Annotations"
  QPushButton* Button9 = nullptr;  // "Create annotations"
  QRadioButton* rbDivtype = nullptr;
  QRadioButton* rbStandoff = nullptr;
  QRadioButton* rbToLB = nullptr;
  QRadioButton* rbToDocument = nullptr;
  QComboBox* cbTranscriptionScheme = nullptr;

  // ---- N5 "LING. STUFF"
  QAction* MenuItem22 = nullptr;  // "Add annotation to token in line"

  // The feature edit in which a key was released last.
  QPointer<QLineEdit> edLastAnnotationEdit;
  // The closed value list on which pmLB2 was opened.
  QPointer<QWidget> closedListPopupOwner;
  // Runs the caret's query mirror and token display once the caret rests.
  QTimer* caretRestTimer = nullptr;
  QPointer<TSynEdit> caretRestEditor;
};
