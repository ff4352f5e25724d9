// The dictionary workbench's own controls, added to the editor window's
// dictionary layout: the result tabs of the lemma column (Panel24), the
// profile, snippet, header and text-import controls of the dictionary page
// and their popup menus; and the handlers of the entry editor's popup.
// Control names are settings keys; captions are the window's own texts.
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
#include "uniteditor_design_parts.h"
#include "unitmain.h"

using gs::addButton;
using gs::addCheck;
using gs::addEdit;
using gs::addItem;
using gs::addPage;
using gs::named;

namespace {

// Creates an XML-highlighted editor with no parent. The layout it is added to later takes it over.
TSynEdit* xmlPane(const char* name) {
  auto* pane = new TSynEdit(nullptr, name);
  pane->SetHighlighter(TSynHighlighter::Xml);
  return pane;
}

// A panel bar with `panels` sections. The size grip is off because the bar sits inside a column,
// not in a window corner.
TStatusBar* panelBar(const char* name, int panels) {
  auto* bar = new TStatusBar(nullptr, name, panels);
  bar->setSizeGripEnabled(false);
  return bar;
}

}  // namespace

// Builds the results column first, then the page tabs. Both insert into layouts that Panel25 and
// the tab pages must already have.
void TfrEditor::BuildDictWorkbench() {
  BuildDictResultsColumn();
  BuildDictPageTabs();
  // A status typed into the box is written as typed (escaped).
  cbDictStatus->setEditable(true);
}

void TfrEditor::BuildDictResultsColumn() {
  // The lemma column holds the move buttons, the query box and its status
  // bar; the template box moves in above the query box and the result tabs
  // follow below.
  auto* column = qobject_cast<QVBoxLayout*>(Panel25->layout());
  // If Panel25 has no vertical box layout, returns before any result tab, list or menu is created.
  if (!column) return;
  // Index 1 puts the template box directly after the column's first item.
  column->insertWidget(1, cbQueryTemplates);
  // The query box no longer grows and stops at 90 pixels, so the result tabs below take the spare
  // height.
  column->setStretchFactor(smDictQuery, 0);
  smDictQuery->setMaximumHeight(90);

  pcDictResults = named(new QTabWidget, "pcDictResults");
  tsDictResults = addPage(pcDictResults, "tsDictResults", "Results");
  auto* results = new QVBoxLayout(tsDictResults);
  results->setContentsMargins(0, 0, 0, 0);
  lbDictResults = named(new QListWidget, "lbDictResults");
  // Stretch 1 lets the list fill the page above the option checkboxes.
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
  // The tabs take the column's remaining height, and the three-panel ID bar sits below them.
  column->addWidget(pcDictResults, 1);
  sbDictID = panelBar("sbDictID", 3);
  column->addWidget(sbDictID);

  // The menu is a child of the window, so it lives as long as the window. It pops up at the click
  // point mapped to screen coordinates.
  pmDictResults = named(new QMenu(this), "pmDictResults");
  MenuItem_sort_items = addItem(pmDictResults, "MenuItem_sort_items", "Sort items");
  MenuItem_ress_2_clpbrd = addItem(pmDictResults, "MenuItem_ress_2_clpbrd", "Complete results to clipboard");
  MenuItem_save_as_tei_dict = addItem(pmDictResults, "MenuItem_save_as_tei_dict", "Save items as TEI dict");
  lbDictResults->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lbDictResults, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmDictResults->popup(lbDictResults->mapToGlobal(at)); });
}

// Each section inserts into the existing layout of its tab page. When a layout is missing or of
// another kind, that section's controls are still created but not placed.
void TfrEditor::BuildDictPageTabs() {
  // Profile
  auto* profile = qobject_cast<QFormLayout*>(tsDictProfile->layout());
  auto* profileButtons = new QHBoxLayout;
  Button31 = addButton(profileButtons, "Button31", "Compile profile");
  Button32 = addButton(profileButtons, "Button32", "Save profile");
  profileButtons->addStretch();
  // Row index 2 puts the buttons as the profile form's third row.
  if (profile) profile->insertRow(2, profileButtons);
  pmDictProfile = named(new QMenu(this), "pmDictProfile");
  MenuItem77 = addItem(pmDictProfile, "MenuItem77", "Compile profile");
  MenuItem78 = addItem(pmDictProfile, "MenuItem78", "Save profile");
  smDictProfile->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smDictProfile, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmDictProfile->popup(smDictProfile->mapToGlobal(at)); });

  // Query templates: the template box went to the lemma column; the page
  // holds the template editor.
  smQueryTemplates = xmlPane("smQueryTemplates");
  if (auto* queries = qobject_cast<QVBoxLayout*>(tsDictQueryTemplates->layout()))
    queries->insertWidget(queries->indexOf(cbDisplayTokensVertically) + 1, smQueryTemplates, 1);

  // Dict. config.: the profile's settings below the service fields.
  if (auto* config = qobject_cast<QFormLayout*>(tsDictConfig->layout())) {
    // Appended to the form in this order, below the rows the page already has.
    edDisplayLemma = addEdit(config, "edDisplayLemma", "Display lemma ");
    edDisplayStringTemplate = addEdit(config, "edDisplayStringTemplate", "Display string template ");
    edIDXpath = addEdit(config, "edIDXpath", "ID xPath ");
    edMaxUnderscores = addEdit(config, "edMaxUnderscores", "Max. underscores ");
    edEntryIDTemplate = addEdit(config, "edEntryIDTemplate", "Entry ID template ");
    edSenseIDTemplate = addEdit(config, "edSenseIDTemplate", "Sense ID template ");
    edDictRespString = addEdit(config, "edDictRespString", "Resp. ");
    cbBrowseDictEntry = addCheck(config, "cbBrowseDictEntry", "Browse entry");
  }

  // Dict. snippets
  auto* snippets = qobject_cast<QBoxLayout*>(tsDictSnippets->layout());
  auto* snippetColumn = new QVBoxLayout;
  panSnippetsAlert = named(new QFrame, "panSnippetsAlert");
  // A 6-pixel strip that paints its own background, above the snippets editor.
  panSnippetsAlert->setFixedHeight(6);
  panSnippetsAlert->setAutoFillBackground(true);
  snippetColumn->addWidget(panSnippetsAlert);
  if (snippets) {
    // Moves the snippets editor out of the page layout into the new column, which then joins the
    // page with stretch 1.
    snippets->removeWidget(smDictSnippets);
    snippetColumn->addWidget(smDictSnippets, 1);
    snippets->addLayout(snippetColumn, 1);
  }
  sbDictSnippets = panelBar("sbDictSnippets", 1);
  // The status bar goes under the snippets editor inside the same column.
  snippetColumn->addWidget(sbDictSnippets);
  // The button is a child of the snippets editor itself and starts hidden.
  btInsertDictSnippet = named(new QPushButton("Insert snippet (F5)", smDictSnippets), "btInsertDictSnippet");
  btInsertDictSnippet->hide();
  pmDictSnippets = named(new QMenu(this), "pmDictSnippets");
  MenuItem76 = addItem(pmDictSnippets, "MenuItem76", "Extract labels");
  MenuItem2 = addItem(pmDictSnippets, "MenuItem2", "Insert snippet");
  smDictSnippets->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smDictSnippets, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmDictSnippets->popup(smDictSnippets->mapToGlobal(at)); });

  // Entry templates: the names beside the templates.
  lbEntryTemplNames = named(new QListWidget, "lbEntryTemplNames");
  // The names list is capped at 160 pixels; the template editor beside it takes the rest of the
  // row.
  lbEntryTemplNames->setMaximumWidth(160);
  if (auto* entries = qobject_cast<QVBoxLayout*>(tsDictEntryTemplates->layout())) {
    entries->removeWidget(smEntryTemplates);
    auto* row = new QHBoxLayout;
    row->addWidget(lbEntryTemplNames);
    row->addWidget(smEntryTemplates, 1);
    entries->addLayout(row);
  }

  // Header: its three buttons above the header text.
  if (auto* header = qobject_cast<QVBoxLayout*>(tsDictHeader->layout())) {
    auto* headerButtons = new QHBoxLayout;
    Button8 = addButton(headerButtons, "Button8", "Load header");
    Button27 = addButton(headerButtons, "Button27", "Save header");
    btGetStatistics = addButton(headerButtons, "btGetStatistics", "Get statistics");
    headerButtons->addStretch();
    // Index 0 puts the three buttons above everything else on the header page.
    header->insertLayout(0, headerButtons);
  }

  // Text
  cbAutoTriggerQuery = named(new QCheckBox("Auto query"), "cbAutoTriggerQuery");
  // The checkbox becomes the first item of the text-import page.
  if (auto* text = qobject_cast<QVBoxLayout*>(tsTextImport->layout())) text->insertWidget(0, cbAutoTriggerQuery);
}

// Must run after BuildDictWorkbench, because a connect to a control not yet created makes no
// connection.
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
  // Each edit marks the snippets changed, rebuilds the identifier list in lbDictSnippets and
  // passes the profile on.
  connect(smDictSnippets, &QsciScintilla::textChanged, this, [this] {
    smDictSnippetsChanged = true;
    ExtractSnippetIdentifiers(smDictSnippets, lbDictSnippets);
    PorpagateDictProfile();
  });
  connect(MenuItem76, &QAction::triggered, this, [this] { ExtractSnippetIdentifiers(smDictSnippets, lbDictSnippets); });
  connect(btDictCodeSnippets, &QPushButton::clicked, this, [this] { GotoDictSnippets(); });
  connect(MenuItem82, &QAction::triggered, this, [this] { GotoDictSnippets(); });
  connect(miGoToEntryTemplates, &QAction::triggered, this, [this] { GotoDictEntryTemplates(); });
  connect(miDeleteDictRecord, &QAction::triggered, this, [this] { DeleteDictRecord(); });
  connect(miToggleReleased, &QAction::triggered, this, [this] { ToggleReleased(); });
  // A local dictionary's entry is written back, then shown.
  const auto browseEntry = [this] {
    // Only DocType 0 and 1 return the entry and browse it; other types ignore the button and the
    // menu item.
    if (DocType != 0 && DocType != 1) return;
    ReturnDictEntry(true);
    BrowseDictEntry(smEditor[0]->Text());
  };
  // The same lambda serves both the button and the menu item.
  connect(btBrowseDictEntry, &QPushButton::clicked, this, browseEntry);
  connect(miBrowsedictEntry, &QAction::triggered, this, browseEntry);
  connect(miCheckDuplicateAttributes2, &QAction::triggered, this, [this] { miCheckDuplicateAttributes2Click(); });
  connect(miCheckExamplePointers, &QAction::triggered, this, [this] { miCheckExamplePointersClick(); });
  connect(MenuItem85, &QAction::triggered, this, [this] { MenuItem85Click(); });
}
