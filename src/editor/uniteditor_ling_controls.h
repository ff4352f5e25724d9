// The editor window's controls of its linguistic and text tools: the
// buttons and options of the "Ling. funcs." groups (chunking, tokenisation,
// statistics, NoSketchEngine export), the items of the page popup and its
// "LING. STUFF" menu, and the synchronisation box's popup. They are made
// beside the designed controls they belong with (BuildLingControls).
#pragma once

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

struct EditorLingControls {
  // ---- tsLingFuncs: group "Chunking"
  QPushButton* btChunkAll = nullptr;
  // ---- tsLingFuncs: group "Tokenisation"
  QCheckBox* cbXMLSpacePreserve = nullptr;
  QPushButton* btTokeniseAll = nullptr;
  QCheckBox* cbJoin = nullptr;
  QPushButton* ToggleBox1 = nullptr;  // "Create IDs on tokens", a toggle
  // ---- tsLingFuncs: group "Statistics"
  QPushButton* Button7 = nullptr;  // "Count word forms in"
  QCheckBox* cbFromClipboard = nullptr;
  // ---- tsLingFuncs: group "Noske"
  QPushButton* Button26 = nullptr;  // "Export"
  QLineEdit* edNoskeExportPath = nullptr;

  // ---- pmSMTextEditor: text tools
  QAction* MenuItem4 = nullptr;   // "Wrap lines"
  QAction* MenuItem12 = nullptr;  // "Insert table from clipboard"
  QAction* MenuItem13 = nullptr;  // "Toggle display of special characters"
  QAction* MenuItem_dms_2_decimal = nullptr;
  QAction* MenuItem_decimal_2_dms = nullptr;
  // ---- N5 "LING. STUFF"
  QAction* MenuItem59 = nullptr;  // "Sort selected lines"
  QAction* MenuItem55 = nullptr;  // "Markup paragraphs in selection"
  QAction* MenuItem61 = nullptr;  // "Merge all elements into first element"
  QAction* MenuItem60 = nullptr;  // "Transcribe selection"
  // ---- pmAnnotations: the annotation list's popup
  QAction* MenuItem56 = nullptr;  // "Auto. assign phr + annotation"
  QAction* MenuItem63 = nullptr;  // "Annotate w elements"

  // ---- cbSynchronisedForm's popup
  QMenu* pmSynchronise = nullptr;
  QAction* MenuItem49 = nullptr;  // "Update"
};
