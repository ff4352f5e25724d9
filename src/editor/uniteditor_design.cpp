// The editor window's designed controls: the frame, the button panel, the
// document pages with their popup menu, the side texts and the menus. The
// side pages are built in uniteditor_design_sides.cpp, the dictionary
// controls in uniteditor_design_dict.cpp. Control names are part of the
// settings keys ("editor<n>.<name>"), so they stay as they are.
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "lz_widgets_splitter.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "uniteditor_design_parts.h"

using gs::addButton;
using gs::addPage;
using gs::named;

namespace gs {

// Gives the action an object name as well as its caption: the caption is what the menu shows, the
// name is what settings keys and lookups by name find. The action is returned so callers can keep
// it in a member.
QAction* addItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  return item;
}

// The separator is named too, so lookups by object name see it; its action is not returned or
// kept.
void addSeparator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); }

// Builds a side-text page as one column: a row with a "File " label and the file field, then the
// pane below it. The field comes back through fileEdit and the pane as the result. The column
// stays the page's layout, so callers can append widgets with page->layout()->addWidget. The page
// must not have a layout yet, because Qt installs only one layout per widget.
TSynEdit* addSideText(QWidget* page, const char* textName, const char* fileName, QLineEdit*& fileEdit,
                      TSynHighlighter colouring) {
  auto* column = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("File "));
  fileEdit = named(new QLineEdit, fileName);
  // Stretch 1 gives the field all of the row's spare width.
  row->addWidget(fileEdit, 1);
  column->addLayout(row);
  auto* text = new TSynEdit(nullptr, textName);
  text->SetHighlighter(colouring);
  // Stretch 1 lets the pane take the page's spare height, so widgets appended later keep their
  // natural height.
  column->addWidget(text, 1);
  return text;
}

}  // namespace gs

using gs::addItem;
using gs::addSideText;

namespace {

// The side pages' width when the window opens; Splitter2 changes it.
constexpr int KSidePagesWidth = 440;

// A popup menu that opens on a right-click in the control.
void popupOn(QWidget* control, QMenu* menu) {
  // With CustomContextMenu the control emits customContextMenuRequested instead of showing its own
  // menu. The position arrives in the control's coordinates, hence mapToGlobal before popup. The
  // menu is the connection's context, so the connection ends when the menu is destroyed.
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                   [control, menu](const QPoint& at) { menu->popup(control->mapToGlobal(at)); });
}

}  // namespace

// BuildButtonPanel and BuildControlPanel fill the column top-down, then the row below them gets
// the rest. BuildDocumentPages and BuildSideTexts add tabs to PageControl1, so they can only run
// after the row has created it. BuildFilesPopup dereferences every field in its list, so it stays
// after the builders that create those fields.
void TfrEditor::BuildDesign() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(2, 2, 2, 2);
  BuildButtonPanel(column);
  BuildControlPanel(column);

  auto* row = new QHBoxLayout;
  // Zero spacing keeps each splitter directly against the panel it resizes.
  row->setSpacing(0);
  BuildLemmaColumn();
  row->addWidget(Panel24);
  // Splitter7 is tied to Panel24, which stands to its left in the row.
  Splitter7 = new TSplitter("Splitter7", Panel24, TSplitter::PanelSide::Left);
  row->addWidget(Splitter7);
  PageControl1 = named(new QTabWidget, "PageControl1");
  // Stretch 1 makes the document pages take whatever width the lemma column, the fixed-width side
  // pages and the suggestion panel leave.
  row->addWidget(PageControl1, 1);
  PageControl2 = named(new QTabWidget, "PageControl2");
  PageControl2->setFixedWidth(KSidePagesWidth);
  Splitter2 = new TSplitter("Splitter2", PageControl2, TSplitter::PanelSide::Right);
  // Splitter2 is added before PageControl2, so it stands on the pages' left edge; that matches the
  // PanelSide::Right it was given.
  row->addWidget(Splitter2);
  row->addWidget(PageControl2);
  pnSuggest = named(new QFrame, "pnSuggest");
  row->addWidget(pnSuggest);
  // Stretch 1 on the row lets the panels above keep their heights while the row takes the rest of
  // the window height.
  column->addLayout(row, 1);
  setCentralWidget(central);

  BuildDocumentPages();
  BuildSideTexts();
  BuildSidePages();
  BuildDictionaryPage();
  BuildDictPopup();
  BuildFilesPopup();
  BuildFormsMenu();
}

void TfrEditor::BuildButtonPanel(QVBoxLayout* column) {
  Panel10 = named(new QFrame, "Panel10");
  auto* buttons = new QHBoxLayout(Panel10);
  buttons->setContentsMargins(0, 0, 0, 0);
  Button1 = addButton(buttons, "Button1", "Cont. form");
  Button5 = addButton(buttons, "Button5", "Bookmarks");
  Button6 = addButton(buttons, "Button6", "Files");
  btSave = addButton(buttons, "btSave", "Save");
  btWellformedness = addButton(buttons, "btWellformedness", "Well-formed");
  btStructure = addButton(buttons, "btStructure", "Structure");
  btQuery = addButton(buttons, "btQuery", "Query");
  btGoToMacros = addButton(buttons, "btGoToMacros", "Macros");
  Button23 = addButton(buttons, "Button23", "Place IDs");
  Button30 = addButton(buttons, "Button30", "Debug");
  btReloadDictEntry = addButton(buttons, "btReloadDictEntry", "Reload dict. entry");
  buttons->addStretch();
  column->addWidget(Panel10);

  auto* fileRow = new QHBoxLayout;
  Panel3 = named(new QFrame, "Panel3");
  // Panel3 is the changed mark, an 18×18 boxed square. autoFillBackground makes a palette
  // background colour set on it actually show.
  Panel3->setFixedSize(18, 18);
  Panel3->setFrameShape(QFrame::Box);
  Panel3->setAutoFillBackground(true);
  fileRow->addWidget(Panel3);
  fileRow->addWidget(new QLabel("File "));
  edXMLFN = named(new QLineEdit, "edXMLFN");
  fileRow->addWidget(edXMLFN, 1);
  column->addLayout(fileRow);

  Panel19 = named(new QFrame, "Panel19");
  auto* others = new QHBoxLayout(Panel19);
  others->setContentsMargins(0, 0, 0, 0);
  // One button per editor page. Names count up from 10, so i = 0 gives "Button10" and i = 11 gives
  // "Button21". No captions are set here.
  for (int i = 0; i < KPageCount; ++i) {
    OtherFormButtons[i] = named(new QPushButton, QString("Button%1").arg(10 + i));
    others->addWidget(OtherFormButtons[i]);
  }
  others->addStretch();
  column->addWidget(Panel19);
}

void TfrEditor::BuildDocumentPages() {
  tsXML = addPage(PageControl1, "tsXML", "XML");
  auto* column = new QVBoxLayout(tsXML);
  column->setContentsMargins(0, 0, 0, 0);
  PageControl3 = named(new QTabWidget, "PageControl3");
  for (int i = 0; i < KPageCount; ++i) {
    tsEd[i] = named(new QWidget, QString("tsEd%1").arg(i + 1));
    auto* pageColumn = new QVBoxLayout(tsEd[i]);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    // The name is the page number padded to three digits: i = 0 gives "smEditor001", i = 11 gives
    // "smEditor012". The tab name tsEd<n> is not padded.
    smEditor[i] = new TSynEdit(nullptr, QString("smEditor%1").arg(i + 1, 3, 10, QChar('0')));
    pageColumn->addWidget(smEditor[i]);
    // The tab caption is the unpadded number, "1" to "12".
    PageControl3->addTab(tsEd[i], QString::number(i + 1));
    // ConnectPage runs once for each pane, right after the pane is created and placed.
    ConnectPage(smEditor[i]);
  }
  column->addWidget(PageControl3, 1);
  pb1 = named(new QProgressBar, "pb1");
  // A thin bar without text: its height is capped at 8 pixels.
  pb1->setTextVisible(false);
  pb1->setMaximumHeight(8);
  column->addWidget(pb1);
  // The main status bar has six parts and the message bar one. Size grips are off because both
  // bars sit inside the page rather than at the window corner.
  sbMainEditor = new TStatusBar(nullptr, "sbMainEditor", 6);
  sbMainEditor->setSizeGripEnabled(false);
  column->addWidget(sbMainEditor);
  sbMainEditorMessages = new TStatusBar(nullptr, "sbMainEditorMessages", 1);
  sbMainEditorMessages->setSizeGripEnabled(false);
  column->addWidget(sbMainEditorMessages);
  BuildPagePopup();
}

// The captions carry the keys the commands usually have; the key table's
// keys replace them (AssignTextShortcutsToControls, pmSMTextEditorPopup).
void TfrEditor::BuildPagePopup() {
  // Parented to the window, so the window owns the popup.
  pmSMTextEditor = named(new QMenu(this), "pmSMTextEditor");
  miSaveDocument = addItem(pmSMTextEditor, "miSaveDocument", "Save document (CTRL+S)");
  miReloadDocument = addItem(pmSMTextEditor, "miReloadDocument", "Reload document");
  miCheckWellformednessText =
      addItem(pmSMTextEditor, "miCheckWellformednessText", "Check wellformedness (CTRL+W)");
  miValidateText = addItem(pmSMTextEditor, "miValidateText", "Validate (ALT+V)");
  miDoIndents = addItem(pmSMTextEditor, "miDoIndents", "Do indents (F3)");
  pmSMTextEditor->addSeparator();
  miShowStructure = addItem(pmSMTextEditor, "miShowStructure", "Show structure (F7)");
  miGoToXMLSnippets = addItem(pmSMTextEditor, "miGoToXMLSnippets", "Go to XML snippets (F6)");
  miPartialTransform = addItem(pmSMTextEditor, "miPartialTransform", "Partial transform (CTRL+F8)");
  miUseSecEditor = addItem(pmSMTextEditor, "miUseSecEditor", "Use sec. editor (F1)");
  miSwitchKeyTable = addItem(pmSMTextEditor, "miSwitchKeyTable", "Switch key table (F11)");
  miShowCoordinatesOnMap = addItem(pmSMTextEditor, "miShowCoordinatesOnMap", "Show coords. on map (CTRL+F6)");
  miInsertBrowserLink = addItem(pmSMTextEditor, "miInsertBrowserLink", "Insert link from browser (ALT+L)");
  pmSMTextEditor->addSeparator();
  // addMenu returns the submenu; naming it "N5" lets lookups by name find it like the other
  // entries.
  N5 = named(pmSMTextEditor->addMenu("LING. STUFF"), "N5");
  miTokeniseSelection = addItem(N5, "miTokeniseSelection", "Tokenise selection (F5)");
  miChunkSelection = addItem(N5, "miChunkSelection", "Markup sentences in selection (Alt + S)");
  miDetokeniseSelection = addItem(N5, "miDetokeniseSelection", "De-tokenise selection (F4)");
  miInsertPHRElement = addItem(N5, "miInsertPHRElement", "Insert phr element");
  miPlayAudioSnippet = addItem(N5, "miPlayAudioSnippet", "Play audio snippet");
}

// Tabs hidden from the start stand between shown ones: a tab bar whose
// last tab is hidden cannot scroll to its other tabs.
void TfrEditor::BuildSideTexts() {
  // The order of addPage calls here is the tab order after XML: XSL, XSL errors, CSS, HTML, JS,
  // Debug, Code snippets, CSS snippets, Attribute assignments.
  tsXSL = addPage(PageControl1, "tsXSL", "XSL");
  smXSL = addSideText(tsXSL, "smXSL", "edXSLFN", edXSLFN, TSynHighlighter::Xml);
  lbXSLTemplates = named(new QListWidget, "lbXSLTemplates");
  // This goes into the column that addSideText left on the page, so the list sits below the XSL
  // pane at its natural height.
  tsXSL->layout()->addWidget(lbXSLTemplates);
  pmXSL = named(new QMenu(this), "pmXSL");
  MenuItem9 = addItem(pmXSL, "MenuItem9", "Go to code cnippets (F6)");
  // pmXSL is attached to smXSL only.
  popupOn(smXSL, pmXSL);

  // No layout is made here; the page stays empty in this file.
  tsXSLErrors = addPage(PageControl1, "tsXSLErrors", "XSL errors");

  tsCSS = addPage(PageControl1, "tsCSS", "CSS");
  smCSS = addSideText(tsCSS, "smCSS", "edCSSFN", edCSSFN, TSynHighlighter::Css);
  lbCSSLabels = named(new QListWidget, "lbCSSLabels");
  tsCSS->layout()->addWidget(lbCSSLabels);

  tsHTML = addPage(PageControl1, "tsHTML", "HTML");
  smHTML = addSideText(tsHTML, "smHTML", "edHTMLFN", edHTMLFN, TSynHighlighter::Html);

  tsJS = addPage(PageControl1, "tsJS", "JS");
  smJS = addSideText(tsJS, "smJS", "edJSFN", edJSFN, TSynHighlighter::JavaScript);
  lbJQuery = named(new QListWidget, "lbJQuery");
  tsJS->layout()->addWidget(lbJQuery);

  // Left without a layout; BuildCssPanes creates one if none exists and puts smDebug in it.
  tsDebug = addPage(PageControl1, "tsDebug", "Debug");

  tsXMLSnippets = addPage(PageControl1, "tsXMLSnippets", "Code snippets");
  smCodeSnippets = addSideText(tsXMLSnippets, "smCodeSnippets", "edSnippetsFN", edSnippetsFN, TSynHighlighter::Xml);

  tsCSSSnippets = addPage(PageControl1, "tsCSSSnippets", "CSS snippets");
  smCSSSnippets =
      addSideText(tsCSSSnippets, "smCSSSnippets", "edCSSSnippetsFN", edCSSSnippetsFN, TSynHighlighter::Xml);

  tsAttributeAssignments = addPage(PageControl1, "tsAttributeAssignments", "Attribute assignments");
  auto* assignments = new QVBoxLayout(tsAttributeAssignments);
  // This page has no file field, so it is built by hand instead of with addSideText.
  smAttributeValues = new TSynEdit(nullptr, "smAttributeValues");
  smAttributeValues->SetHighlighter(TSynHighlighter::Xml);
  assignments->addWidget(smAttributeValues);
}

void TfrEditor::BuildFilesPopup() {
  pmFiles = named(new QMenu(this), "pmFiles");
  MenuItem27 = addItem(pmFiles, "MenuItem27", "Copy path and filename to clipboard");
  MenuItem46 = addItem(pmFiles, "MenuItem46", "Copy filename to clipboard");
  MenuItem41 = addItem(pmFiles, "MenuItem41", "Add to bookmarks");
  // One shared popup serves all these fields. FilesPopupField records which field was
  // right-clicked, so the menu's actions can act on that field's file name. Every field listed
  // must already exist when this runs.
  for (QLineEdit* field : {edXMLFN, edXSLFN, edHTMLFN, edCSSFN, edJSFN, edBrowseFN, edListNode}) {
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint& at) {
      FilesPopupField = field;
      pmFiles->popup(field->mapToGlobal(at));
    });
  }
}

void TfrEditor::BuildFormsMenu() {
  // menuBar() creates the window's menu bar on its first call.
  QMenu* forms = menuBar()->addMenu("Forms");
  struct Item {
    const char* name;
    const char* caption;
  };
  static const Item items[] = {
      {"MenuItem26", "Control form"}, {"MenuItem69", "Bookmarks"},      {"MenuItem68", "Recent files"},
      {"MenuItem35", "Open forms"},   {"MenuItem70", "Macros"},         {"MenuItem71", "Queries"},
      {"MenuItem72", "Log"},          {"MenuItem73", "Geonames"},       {"MenuItem74", "Unicode charts"},
      {"MenuItem75", "Inspector form"}, {"MenuItem8", "Suggest form"},   {"MenuItem45", "Browser"},
  };
  // The returned actions are not stored. Anything that wires them up has to find them by the
  // object names in the table.
  for (const Item& item : items) addItem(forms, item.name, item.caption);
}
