// The editor window's control panel (the text controls and the dictionary
// controls, one tab each), the lemma column left of the entry editor, the
// dictionary page with its tabs and the entry editor's popup menu.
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

using gs::addButton;
using gs::addCheck;
using gs::addEdit;
using gs::addItem;
using gs::addPage;
using gs::addSeparator;
using gs::formOn;
using gs::named;

namespace {

// A page of pcDict that is one text pane.
TSynEdit* paneOn(QWidget* page, const char* name) {
  // Makes an XML-highlighted pane and installs a new column as the page's only layout. The page
  // must not have a layout yet.
  auto* pane = new TSynEdit(nullptr, name);
  pane->SetHighlighter(TSynHighlighter::Xml);
  (new QVBoxLayout(page))->addWidget(pane);
  return pane;
}

}  // namespace

void TfrEditor::BuildControlPanel(QVBoxLayout* column) {
  Panel28 = named(new QFrame, "Panel28");
  auto* panel = new QVBoxLayout(Panel28);
  panel->setContentsMargins(0, 0, 0, 0);
  PageControl6 = named(new QTabWidget, "PageControl6");
  // A Maximum vertical policy keeps the tab widget no taller than its size hint, leaving the
  // height to the row below.
  PageControl6->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  panel->addWidget(PageControl6);
  column->addWidget(Panel28);

  tsTextControls = addPage(PageControl6, "tsTextControls", "Text");
  auto* text = new QHBoxLayout(tsTextControls);
  text->setContentsMargins(2, 2, 2, 2);
  btTransform = addButton(text, "btTransform", "Transform");
  btValidate = addButton(text, "btValidate", "Validate");
  text->addStretch();

  tsDictControls = addPage(PageControl6, "tsDictControls", "Dict.");
  auto* dict = new QHBoxLayout(tsDictControls);
  dict->setContentsMargins(2, 2, 2, 2);
  cbDictStatus = named(new QComboBox, "cbDictStatus");
  cbDictStatus->addItems({"released", "**", "*", "(status)", "(no status)"});
  // The combo is not editable, so this selects the existing "(no status)" entry, index 4.
  cbDictStatus->setCurrentText("(no status)");
  dict->addWidget(cbDictStatus);
  btBrowseDictEntry = addButton(dict, "btBrowseDictEntry", "Browse entry");
  btCreateSecDictEditor = addButton(dict, "btCreateSecDictEditor", "Duplicate editor");
  btCreateEntryID = addButton(dict, "btCreateEntryID", "Entry ID");
  btCreateSenseIDs = addButton(dict, "btCreateSenseIDs", "Sense IDs");
  btDictCodeSnippets = addButton(dict, "btDictCodeSnippets", "Dict. snippets");
  Label1 = named(new QLabel("-"), "Label1");
  // Stretch 1 makes the label fill the space between the buttons, which pushes Button33 to the
  // right end.
  dict->addWidget(Label1, 1);
  Button33 = addButton(dict, "Button33", "Button33");
}

// BuildDesign adds Panel24 to the row and ties Splitter7 to it, so it calls this before either of
// those steps. Panel24 only wraps Panel25, which holds the column.
void TfrEditor::BuildLemmaColumn() {
  Panel24 = named(new QFrame, "Panel24");
  auto* outer = new QVBoxLayout(Panel24);
  outer->setContentsMargins(0, 0, 0, 0);
  Panel25 = named(new QFrame, "Panel25");
  outer->addWidget(Panel25);
  auto* column = new QVBoxLayout(Panel25);
  column->setContentsMargins(2, 0, 2, 0);
  auto* moves = new QHBoxLayout;
  btPrevDictRecord = addButton(moves, "btPrevDictRecord", "Prev.");
  btNextDictRecord = addButton(moves, "btNextDictRecord", "Next");
  column->addLayout(moves);
  smDictQuery = new TSynEdit(nullptr, "smDictQuery");
  // Stretch 1 lets the query pane take the height between the move buttons and the status bar. No
  // highlighter is set on it.
  column->addWidget(smDictQuery, 1);
  // Three parts.
  sbDictItem = new TStatusBar(nullptr, "sbDictItem", 3);
  sbDictItem->setSizeGripEnabled(false);
  column->addWidget(sbDictItem);
}

void TfrEditor::BuildDictionaryPage() {
  // Lays out tsDict, which this file does not create, so tsDict must exist and have no layout
  // before this runs.
  auto* column = new QVBoxLayout(tsDict);
  pcDict = named(new QTabWidget, "pcDict");
  column->addWidget(pcDict);

  tsDictProfile = addPage(pcDict, "tsDictProfile", "Profile");
  QFormLayout* profile = formOn(tsDictProfile);
  edDictProfileFN = addEdit(profile, "edDictProfileFN", "Profile ");
  edDictFN = addEdit(profile, "edDictFN", "Dictionary ");
  smDictProfile = new TSynEdit(nullptr, "smDictProfile");
  smDictProfile->SetHighlighter(TSynHighlighter::Xml);
  // addRow with a single widget makes the pane span both form columns below the labelled fields.
  profile->addRow(smDictProfile);

  tsDictQueryTemplates = addPage(pcDict, "tsDictQueryTemplates", "Query templates");
  auto* queries = new QVBoxLayout(tsDictQueryTemplates);
  cbQueryTemplates = named(new QComboBox, "cbQueryTemplates");
  // Editable, so a template can be typed even if it is not in the list.
  cbQueryTemplates->setEditable(true);
  queries->addWidget(cbQueryTemplates);
  cbDisplayTokensVertically = named(new QCheckBox("Display tokens horizontally"), "cbDisplayTokensVertically");
  queries->addWidget(cbDisplayTokensVertically);
  queries->addStretch();

  tsDictConfig = addPage(pcDict, "tsDictConfig", "Dict. config.");
  QFormLayout* config = formOn(tsDictConfig);
  edBasexRest = addEdit(config, "edBasexRest", "Service URL ");
  edTablename = addEdit(config, "edTablename", "Dictionary ");
  edUser = addEdit(config, "edUser", "User ");
  edPW = addEdit(config, "edPW", "Password ");
  // Password echo mode masks what is shown in the field.
  edPW->setEchoMode(QLineEdit::Password);
  edRequestContentType = addEdit(config, "edRequestContentType", "Content type ");
  edRequestTransferEncoding = addEdit(config, "edRequestTransferEncoding", "Transfer encoding ");
  cbBrowserEditing = addCheck(config, "cbBrowserEditing", "Edit entries in the browser");

  tsDictSnippets = addPage(pcDict, "tsDictSnippets", "Dict. snippets");
  // The list on the left keeps its natural width; stretch 1 gives the pane the rest.
  auto* snippets = new QHBoxLayout(tsDictSnippets);
  lbDictSnippets = named(new QListWidget, "lbDictSnippets");
  snippets->addWidget(lbDictSnippets);
  smDictSnippets = new TSynEdit(nullptr, "smDictSnippets");
  smDictSnippets->SetHighlighter(TSynHighlighter::Xml);
  snippets->addWidget(smDictSnippets, 1);

  tsDictEntryTemplates = addPage(pcDict, "tsDictEntryTemplates", "Entry templates");
  smEntryTemplates = paneOn(tsDictEntryTemplates, "smEntryTemplates");

  tsDictShortCuts = addPage(pcDict, "tsDictShortCuts", "Short cuts");
  // Built by hand rather than with paneOn, because this pane gets no highlighter.
  smDictShortCuts = new TSynEdit(nullptr, "smDictShortCuts");
  (new QVBoxLayout(tsDictShortCuts))->addWidget(smDictShortCuts);

  tsDictHeader = addPage(pcDict, "tsDictHeader", "Header");
  smHeader = paneOn(tsDictHeader, "smHeader");

  tsTextImport = addPage(pcDict, "tsTextImport", "Text");
  auto* import = new QVBoxLayout(tsTextImport);
  smImportText = new TSynEdit(nullptr, "smImportText");
  import->addWidget(smImportText, 1);
  // Two parts.
  sbImportTextMessages = new TStatusBar(nullptr, "sbImportTextMessages", 2);
  sbImportTextMessages->setSizeGripEnabled(false);
  import->addWidget(sbImportTextMessages);
}

void TfrEditor::BuildDictPopup() {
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
  // The separator names go N12, N14, N13 down the menu. They are object names, so they keep these
  // values whatever their order.
  addSeparator(pmSMDictEditor, "N12");
  miCheckWellformedness = addItem(pmSMDictEditor, "miCheckWellformedness", "Check wellformedness");
  miValidate = addItem(pmSMDictEditor, "miValidate", "Validate");
  miCheckDuplicateAttributes2 = addItem(pmSMDictEditor, "miCheckDuplicateAttributes2", "Check for duplicate IDs");
  miCheckExamplePointers =
      addItem(pmSMDictEditor, "miCheckExamplePointers", "Check integrity of example ref's");
  addSeparator(pmSMDictEditor, "N14");
  miCreateEntryID = addItem(pmSMDictEditor, "miCreateEntryID", "Create entry ID");
  miCreateSenseIDs = addItem(pmSMDictEditor, "miCreateSenseIDs", "Do sense IDs");
  addSeparator(pmSMDictEditor, "N13");
  MenuItem85 = addItem(pmSMDictEditor, "MenuItem85", "Dict2CB");
}
