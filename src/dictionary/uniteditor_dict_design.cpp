// The dictionary workbench's controls in the editor window: the results
// column (Panel24), the "Dict." tab above the entry editor, the tabs of the
// dictionary page with their controls and popup menus, and the entry
// editor's popup menu. Control names are settings keys; captions are the
// window's own texts.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "unitmain.h"

using gs::addButton;
using gs::addCheck;
using gs::addEdit;
using gs::addPage;
using gs::named;

namespace {

QAction* addItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  return item;
}

void addSeparator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); }

TSynEdit* xmlPane(const char* name) {
  auto* pane = new TSynEdit(nullptr, name);
  pane->SetHighlighter(TSynHighlighter::Xml);
  return pane;
}

TStatusBar* panelBar(const char* name, int panels) {
  auto* bar = new TStatusBar(nullptr, name, panels);
  bar->setSizeGripEnabled(false);
  return bar;
}

// Moves a page to position index of its tab widget and captions it.
void placeTab(QTabWidget* tabs, QWidget* page, int index, const QString& caption) {
  const int at = tabs->indexOf(page);
  if (at < 0) return;
  tabs->removeTab(at);
  tabs->insertTab(index, page, caption);
}

}  // namespace

void TfrEditor::BuildDictWorkbench() {
  BuildDictResultsColumn();
  BuildDictControlsTab();
  BuildDictPageTabs();
  BuildDictEntryPopup();
}

void TfrEditor::BuildDictResultsColumn() {
  auto* column = new QVBoxLayout(Panel24);
  column->setContentsMargins(2, 0, 2, 0);
  auto* moves = new QHBoxLayout;
  btPrevDictRecord = addButton(moves, "btPrevDictRecord", "Prev.");
  btNextDictRecord = addButton(moves, "btNextDictRecord", "Next");
  column->addLayout(moves);
  column->addWidget(cbQueryTemplates);
  smDictQuery->setMaximumHeight(90);
  column->addWidget(smDictQuery);
  sbDictItem = panelBar("sbDictItem", 3);
  column->addWidget(sbDictItem);

  pcDictResults = named(new QTabWidget, "pcDictResults");
  tsDictResults = addPage(pcDictResults, "tsDictResults", "Results");
  auto* results = new QVBoxLayout(tsDictResults);
  results->setContentsMargins(0, 0, 0, 0);
  lbDictResults = named(new QListWidget, "lbDictResults");
  results->addWidget(lbDictResults, 1);
  auto* options = new QHBoxLayout;
  cbSorted = named(new QCheckBox("Sorted"), "cbSorted");
  cbWithReleased = named(new QCheckBox("Released"), "cbWithReleased");
  options->addWidget(cbSorted);
  options->addWidget(cbWithReleased);
  options->addStretch();
  results->addLayout(options);
  tsDictEntryLinks = addPage(pcDictResults, "tsDictEntryLinks", "Links");
  lbDictEntryLinks = named(new QListWidget, "lbDictEntryLinks");
  (new QVBoxLayout(tsDictEntryLinks))->addWidget(lbDictEntryLinks);
  tsDictQueryHistory = addPage(pcDictResults, "tsDictQueryHistory", "Query history");
  lbDictQueryHistory = named(new QListWidget, "lbDictQueryHistory");
  (new QVBoxLayout(tsDictQueryHistory))->addWidget(lbDictQueryHistory);
  column->addWidget(pcDictResults, 1);
  sbDictID = panelBar("sbDictID", 3);
  column->addWidget(sbDictID);

  pmDictResults = named(new QMenu(this), "pmDictResults");
  MenuItem_sort_items = addItem(pmDictResults, "MenuItem_sort_items", "Sort items");
  MenuItem_ress_2_clpbrd = addItem(pmDictResults, "MenuItem_ress_2_clpbrd", "Complete results to clipboard");
  MenuItem_save_as_tei_dict = addItem(pmDictResults, "MenuItem_save_as_tei_dict", "Save items as TEI dict");
  lbDictResults->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lbDictResults, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmDictResults->popup(lbDictResults->mapToGlobal(at)); });
}

void TfrEditor::BuildDictControlsTab() {
  PageControl6 = named(new QTabWidget, "PageControl6");
  PageControl6->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  tsDictControls = addPage(PageControl6, "tsDictControls", "Dict.");
  auto* row = new QHBoxLayout(tsDictControls);
  row->setContentsMargins(2, 2, 2, 2);
  cbDictStatus->setEditable(true);
  cbDictStatus->addItems({"released", "**", "*", "(status)", "(no status)"});
  cbDictStatus->setCurrentText("(no status)");
  row->addWidget(cbDictStatus);
  btBrowseDictEntry = addButton(row, "btBrowseDictEntry", "Browse entry");
  btCreateSecDictEditor->setText("Duplicate editor");
  row->addWidget(btCreateSecDictEditor);
  btCreateEntryID = addButton(row, "btCreateEntryID", "Entry ID");
  btCreateSenseIDs = addButton(row, "btCreateSenseIDs", "Sense IDs");
  btDictCodeSnippets = addButton(row, "btDictCodeSnippets", "Dict. snippets");
  Label1 = named(new QLabel("-"), "Label1");
  row->addWidget(Label1, 1);
  Button33->setText("Button33");
  row->addWidget(Button33);
  // Above the entry editor; shown only in the dictionary layout.
  if (auto* column = qobject_cast<QVBoxLayout*>(tsXML->layout())) column->insertWidget(0, PageControl6);
  PageControl6->hide();
}

void TfrEditor::BuildDictPageTabs() {
  // Profile
  auto* profile = qobject_cast<QFormLayout*>(tsDictProfile->layout());
  auto* profileButtons = new QHBoxLayout;
  Button31 = addButton(profileButtons, "Button31", "Compile profile");
  Button32 = addButton(profileButtons, "Button32", "Save profile");
  profileButtons->addStretch();
  if (profile) profile->insertRow(2, profileButtons);
  pmDictProfile = named(new QMenu(this), "pmDictProfile");
  MenuItem77 = addItem(pmDictProfile, "MenuItem77", "Compile profile");
  MenuItem78 = addItem(pmDictProfile, "MenuItem78", "Save profile");
  smDictProfile->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smDictProfile, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmDictProfile->popup(smDictProfile->mapToGlobal(at)); });

  // Query templates: the query box and the template list moved to Panel24.
  smQueryTemplates = xmlPane("smQueryTemplates");
  tsDictQueryTemplates->layout()->addWidget(smQueryTemplates);

  // Dict. config.
  tsDictConfig = addPage(pcDict, "tsDictConfig", "Dict. config.");
  QFormLayout* config = gs::formOn(tsDictConfig);
  edBasexRest = addEdit(config, "edBasexRest", "Service URL ");
  edTablename = addEdit(config, "edTablename", "Table ");
  edUser = addEdit(config, "edUser", "User ");
  edPW = addEdit(config, "edPW", "Password ");
  edPW->setEchoMode(QLineEdit::Password);
  edRequestContentType = addEdit(config, "edRequestContentType", "Content type ");
  edRequestTransferEncoding = addEdit(config, "edRequestTransferEncoding", "Transfer encoding ");
  edDisplayLemma = addEdit(config, "edDisplayLemma", "Display lemma ");
  edDisplayStringTemplate = addEdit(config, "edDisplayStringTemplate", "Display string template ");
  edIDXpath = addEdit(config, "edIDXpath", "ID xPath ");
  edMaxUnderscores = addEdit(config, "edMaxUnderscores", "Max. underscores ");
  edEntryIDTemplate = addEdit(config, "edEntryIDTemplate", "Entry ID template ");
  edSenseIDTemplate = addEdit(config, "edSenseIDTemplate", "Sense ID template ");
  edDictRespString = addEdit(config, "edDictRespString", "Resp. ");
  edDictSchemaPath = addEdit(config, "edDictSchemaPath", "Schema ");
  cbBrowseDictEntry = addCheck(config, "cbBrowseDictEntry", "Browse entry");
  cbBrowserEditing = addCheck(config, "cbBrowserEditing", "Browser editing");

  // Dict. snippets
  auto* snippets = qobject_cast<QBoxLayout*>(tsDictSnippets->layout());
  auto* snippetColumn = new QVBoxLayout;
  panSnippetsAlert = named(new QFrame, "panSnippetsAlert");
  panSnippetsAlert->setFixedHeight(6);
  panSnippetsAlert->setAutoFillBackground(true);
  snippetColumn->addWidget(panSnippetsAlert);
  if (snippets) {
    snippets->removeWidget(smDictSnippets);
    snippetColumn->addWidget(smDictSnippets, 1);
    snippets->addLayout(snippetColumn, 1);
  }
  sbDictSnippets = panelBar("sbDictSnippets", 1);
  snippetColumn->addWidget(sbDictSnippets);
  btInsertDictSnippet = named(new QPushButton("Insert snippet (F5)", smDictSnippets), "btInsertDictSnippet");
  btInsertDictSnippet->hide();
  pmDictSnippets = named(new QMenu(this), "pmDictSnippets");
  MenuItem76 = addItem(pmDictSnippets, "MenuItem76", "Extract labels");
  smDictSnippets->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smDictSnippets, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmDictSnippets->popup(smDictSnippets->mapToGlobal(at)); });

  // Entry templates: the names beside the templates.
  lbEntryTemplNames = named(new QListWidget, "lbEntryTemplNames");
  lbEntryTemplNames->setMaximumWidth(160);
  if (auto* entries = qobject_cast<QVBoxLayout*>(tsDictEntryTemplates->layout())) {
    entries->removeWidget(smEntryTemplates);
    auto* row = new QHBoxLayout;
    row->addWidget(lbEntryTemplNames);
    row->addWidget(smEntryTemplates, 1);
    entries->addLayout(row);
  }

  // Header
  tsDictHeader = addPage(pcDict, "tsDictHeader", "Header");
  auto* header = new QVBoxLayout(tsDictHeader);
  auto* headerButtons = new QHBoxLayout;
  Button8 = addButton(headerButtons, "Button8", "Load header");
  Button27 = addButton(headerButtons, "Button27", "Save header");
  btGetStatistics = addButton(headerButtons, "btGetStatistics", "Get statistics");
  headerButtons->addStretch();
  header->addLayout(headerButtons);
  smHeader = xmlPane("smHeader");
  header->addWidget(smHeader, 1);

  // Text
  auto* text = new QVBoxLayout(tsTextImport);
  cbAutoTriggerQuery = named(new QCheckBox("Auto query"), "cbAutoTriggerQuery");
  text->addWidget(cbAutoTriggerQuery);
  smImportText = new TSynEdit(nullptr, "smImportText");
  text->addWidget(smImportText, 1);
  sbImportTextMessages = panelBar("sbImportTextMessages", 2);
  text->addWidget(sbImportTextMessages);

  // The tabs in the order and with the captions of the dictionary page.
  placeTab(pcDict, tsDictProfile, 0, "Profile");
  placeTab(pcDict, tsDictQueryTemplates, 1, "Query templates");
  placeTab(pcDict, tsDictConfig, 2, "Dict. config.");
  placeTab(pcDict, tsDictSnippets, 3, "Dict. snippets");
  placeTab(pcDict, tsDictEntryTemplates, 4, "Entry templates");
  placeTab(pcDict, tsDictShortCuts, 5, "Short cuts");
  placeTab(pcDict, tsDictHeader, 6, "Header");
  placeTab(pcDict, tsTextImport, 7, "Text");
}

void TfrEditor::BuildDictEntryPopup() {
  pmSMDictEditor = named(new QMenu(this), "pmSMDictEditor");
  miPrevitem = addItem(pmSMDictEditor, "miPrevitem", "Prev. item");
  miNextItem = addItem(pmSMDictEditor, "miNextItem", "Next item");
  miBrowsedictEntry = addItem(pmSMDictEditor, "miBrowsedictEntry", "Browse entry");
  miXmlIndents = addItem(pmSMDictEditor, "miXmlIndents", "Do Indents");
  MenuItem82 = addItem(pmSMDictEditor, "MenuItem82", "Go to dict. snippets");
  miGoToEntryTemplates = addItem(pmSMDictEditor, "miGoToEntryTemplates", "Go to entry templates");
  miSaveDictionary = addItem(pmSMDictEditor, "miSaveDictionary", "Save dictionary");
  miDeleteDictRecord = addItem(pmSMDictEditor, "miDeleteDictRecord", "Delete this record");
  miToggleReleased = addItem(pmSMDictEditor, "miToggleReleased", "Toggle released");
  addSeparator(pmSMDictEditor, "N12");
  miCheckWellformedness = addItem(pmSMDictEditor, "miCheckWellformedness", "Check wellformedness");
  miValidate = addItem(pmSMDictEditor, "miValidate", "Validate");
  miCheckDuplicateAttributes2 = addItem(pmSMDictEditor, "miCheckDuplicateAttributes2", "Check for duplicate IDs");
  miCheckExamplePointers = addItem(pmSMDictEditor, "miCheckExamplePointers", "Check integrity of example ref's");
  addSeparator(pmSMDictEditor, "N14");
  miCreateEntryID = addItem(pmSMDictEditor, "miCreateEntryID", "Create entry ID");
  miCreateSenseIDs = addItem(pmSMDictEditor, "miCreateSenseIDs", "Do sense IDs");
  addSeparator(pmSMDictEditor, "N13");
  MenuItem85 = addItem(pmSMDictEditor, "MenuItem85", "Dict2CB");
}

void TfrEditor::UseDictEntryPopup() {
  TSynEdit* page = smEditor[0];
  disconnect(page, &QWidget::customContextMenuRequested, this, nullptr);
  connect(page, &QWidget::customContextMenuRequested, this,
          [this, page](const QPoint& at) { pmSMDictEditor->popup(page->mapToGlobal(at)); });
}

void TfrEditor::ConnectDictWorkbench() {
  ConnectDictProfile();
  ConnectDictQuery();
  ConnectDictResults();
  ConnectDictHeader();
  ConnectDictIDs();
  ConnectDictTemplates();
  ConnectDictControls();
}

void TfrEditor::ConnectDictControls() {
  connect(smDictSnippets, &QsciScintilla::textChanged, this, [this] {
    smDictSnippetsChanged = true;
    ExtractSnippetIdentifiers(smDictSnippets, lbDictSnippets);
    PorpagateDictProfile();
  });
  connect(MenuItem76, &QAction::triggered, this, [this] { ExtractSnippetIdentifiers(smDictSnippets, lbDictSnippets); });
  connect(btCreateSecDictEditor, &QPushButton::clicked, this, [this] {
    if (Form1) Form1->OpenEmptyEditor(std::string(), this);
  });
  connect(btDictCodeSnippets, &QPushButton::clicked, this, [this] { GotoDictSnippets(); });
  connect(MenuItem82, &QAction::triggered, this, [this] { GotoDictSnippets(); });
  connect(miXmlIndents, &QAction::triggered, this, [this] { GenDoIndents(); });
  connect(miSaveDictionary, &QAction::triggered, this, [this] { genericSave(); });
  connect(miCheckWellformedness, &QAction::triggered, this, [this] { CheckWellformedness(); });
  connect(miValidate, &QAction::triggered, this, [this] { ValidateDocument(smEditor[0]); });
  connect(miGoToEntryTemplates, &QAction::triggered, this, [this] { GotoDictEntryTemplates(); });
  connect(miDeleteDictRecord, &QAction::triggered, this, [this] { DeleteDictRecord(); });
  connect(miToggleReleased, &QAction::triggered, this, [this] { ToggleReleased(); });
  connect(miCheckDuplicateAttributes2, &QAction::triggered, this, [this] { miCheckDuplicateAttributes2Click(); });
  connect(miCheckExamplePointers, &QAction::triggered, this, [this] { miCheckExamplePointersClick(); });
  connect(MenuItem85, &QAction::triggered, this, [this] { MenuItem85Click(); });
}
