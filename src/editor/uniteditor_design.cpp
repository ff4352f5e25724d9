// The editor window's designed controls. Control names are part of the
// settings keys ("editor<n>.<name>"), so they stay as they are.
#include <QCheckBox>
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
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"

using gs::addButton;
using gs::addCheck;
using gs::addEdit;
using gs::addPage;
using gs::named;

namespace {

// A side text with its file field above it.
TSynEdit* sideText(QWidget* page, const char* textName, const char* fileName, QLineEdit*& fileEdit,
                   TSynHighlighter colouring) {
  auto* column = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("File "));
  fileEdit = named(new QLineEdit, fileName);
  row->addWidget(fileEdit, 1);
  column->addLayout(row);
  auto* text = new TSynEdit(nullptr, textName);
  text->SetHighlighter(colouring);
  column->addWidget(text, 1);
  return text;
}

}  // namespace

void TfrEditor::BuildDesign() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(2, 2, 2, 2);
  BuildButtonPanel(column);

  auto* split = new QSplitter(Qt::Horizontal);
  Panel24 = named(new QFrame, "Panel24");
  split->addWidget(Panel24);
  PageControl1 = named(new QTabWidget, "PageControl1");
  split->addWidget(PageControl1);
  PageControl2 = named(new QTabWidget, "PageControl2");
  split->addWidget(PageControl2);
  pnSuggest = named(new QFrame, "pnSuggest");
  split->addWidget(pnSuggest);
  split->setStretchFactor(1, 3);
  split->setStretchFactor(2, 1);
  column->addWidget(split, 1);
  setCentralWidget(central);

  BuildDocumentPages();
  BuildSideTexts();
  BuildOptionPage();
  BuildDictionaryPage();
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
  Button4 = addButton(buttons, "Button4", "Create List");
  Button23 = addButton(buttons, "Button23", "Place IDs");
  Button30 = addButton(buttons, "Button30", "Debug");
  Button33 = addButton(buttons, "Button33", "Test");
  btReloadDictEntry = addButton(buttons, "btReloadDictEntry", "Reload entry");
  btCreateSecDictEditor = addButton(buttons, "btCreateSecDictEditor", "Second display");
  cbDictStatus = named(new QComboBox, "cbDictStatus");
  buttons->addWidget(cbDictStatus);
  buttons->addStretch();
  column->addWidget(Panel10);

  auto* fileRow = new QHBoxLayout;
  Panel3 = named(new QFrame, "Panel3");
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
    smEditor[i] = new TSynEdit(nullptr, QString("smEditor%1").arg(i + 1, 3, 10, QChar('0')));
    pageColumn->addWidget(smEditor[i]);
    PageControl3->addTab(tsEd[i], QString::number(i + 1));
    ConnectPage(smEditor[i]);
  }
  column->addWidget(PageControl3, 1);
  pb1 = named(new QProgressBar, "pb1");
  pb1->setTextVisible(false);
  pb1->setMaximumHeight(8);
  column->addWidget(pb1);
  sbMainEditor = new TStatusBar(nullptr, "sbMainEditor", 6);
  sbMainEditor->setSizeGripEnabled(false);
  column->addWidget(sbMainEditor);
  sbMainEditorMessages = new TStatusBar(nullptr, "sbMainEditorMessages", 1);
  sbMainEditorMessages->setSizeGripEnabled(false);
  column->addWidget(sbMainEditorMessages);

  pmSMTextEditor = named(new QMenu(this), "pmSMTextEditor");
  miSaveDocument = pmSMTextEditor->addAction("Save document");
  miSaveDocument->setObjectName("miSaveDocument");
  miCheckWellformednessText = pmSMTextEditor->addAction("Check wellformedness");
  miCheckWellformednessText->setObjectName("miCheckWellformednessText");
  miDoIndents = pmSMTextEditor->addAction("Do indents");
  miDoIndents->setObjectName("miDoIndents");
}

void TfrEditor::BuildSideTexts() {
  tsXSL = addPage(PageControl1, "tsXSL", "XSL");
  smXSL = sideText(tsXSL, "smXSL", "edXSLFN", edXSLFN, TSynHighlighter::Xml);
  lbXSLTemplates = named(new QListWidget, "lbXSLTemplates");
  tsXSL->layout()->addWidget(lbXSLTemplates);

  tsCSS = addPage(PageControl1, "tsCSS", "CSS");
  smCSS = sideText(tsCSS, "smCSS", "edCSSFN", edCSSFN, TSynHighlighter::Css);
  lbCSSLabels = named(new QListWidget, "lbCSSLabels");
  tsCSS->layout()->addWidget(lbCSSLabels);

  tsHTML = addPage(PageControl1, "tsHTML", "HTML");
  smHTML = sideText(tsHTML, "smHTML", "edHTMLFN", edHTMLFN, TSynHighlighter::Html);

  tsJS = addPage(PageControl1, "tsJS", "JS");
  smJS = sideText(tsJS, "smJS", "edJSFN", edJSFN, TSynHighlighter::JavaScript);
  lbJQuery = named(new QListWidget, "lbJQuery");
  tsJS->layout()->addWidget(lbJQuery);

  tsXMLSnippets = addPage(PageControl1, "tsXMLSnippets", "Snippets");
  smCodeSnippets = sideText(tsXMLSnippets, "smCodeSnippets", "edSnippetsFN", edSnippetsFN, TSynHighlighter::Xml);

  tsCSSSnippets = addPage(PageControl1, "tsCSSSnippets", "CSS snippets");
  smCSSSnippets =
      sideText(tsCSSSnippets, "smCSSSnippets", "edCSSSnippetsFN", edCSSSnippetsFN, TSynHighlighter::Xml);

  tsXSLErrors = addPage(PageControl1, "tsXSLErrors", "XSL errors");
  tsDebug = addPage(PageControl1, "tsDebug", "Debug");
}

void TfrEditor::BuildOptionPage() {
  tsXMLConfig = addPage(PageControl2, "tsXMLConfig", "Config");
  auto* form = new QFormLayout(tsXMLConfig);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  cbContentNodes = named(new QComboBox, "cbContentNodes");
  cbContentNodes->setEditable(true);
  form->addRow("Content nodes ", cbContentNodes);
  edListNode = addEdit(form, "edListNode", "List node ");
  edListSource = addEdit(form, "edListSource", "List source ");
  edFilterNode = addEdit(form, "edFilterNode", "Filter node ");
  edFilterListItems = addEdit(form, "edFilterListItems", "Filter items ");
  edPanelWidth = addEdit(form, "edPanelWidth", "Panel width ");
  edLemmaListwidth = addEdit(form, "edLemmaListwidth", "Lemma list width ");
  edMatchStrings = addEdit(form, "edMatchStrings", "Match strings ");
  edStatFormat = addEdit(form, "edStatFormat", "Stat. format ");
  edStatOpts = addEdit(form, "edStatOpts", "Stat. options ");
  edStatisticsXPath = addEdit(form, "edStatisticsXPath", "Stat. xPath ");
  edChunkingXPath = addEdit(form, "edChunkingXPath", "Chunking xPath ");
  edSentEleName = addEdit(form, "edSentEleName", "Sentence element ");
  edSeparators = addEdit(form, "edSeparators", "Separators ");
  edTokenisationXPath1 = addEdit(form, "edTokenisationXPath1", "Tokenisation xPath ");
  edTokenEleName = addEdit(form, "edTokenEleName", "Token element ");
  edWhiteSpaceEleName = addEdit(form, "edWhiteSpaceEleName", "Whitespace element ");
  edPCEleName = addEdit(form, "edPCEleName", "Punctuation element ");
  edPunctuations = addEdit(form, "edPunctuations", "Punctuations ");
  edRulesPath = addEdit(form, "edRulesPath", "Rules ");
  edDictname = addEdit(form, "edDictname", "Dictionary name ");
  cbInsertCSSOnSave = addCheck(form, "cbInsertCSSOnSave", "Insert CSS on save");
  cbShowInDetachedBrowser = addCheck(form, "cbShowInDetachedBrowser", "Show in detached browser");
  cbRemovePreserveFromXML = addCheck(form, "cbRemovePreserveFromXML", "Remove preserve from XML");
  cbRemovePreserveFromXSL = addCheck(form, "cbRemovePreserveFromXSL", "Remove preserve from XSL");
  cbTsHTMLVisible = addCheck(form, "cbTsHTMLVisible", "HTML tab visible");
  rbSaxon = named(new QRadioButton("Saxon"), "rbSaxon");
  rbMSXML = named(new QRadioButton("MSXML"), "rbMSXML");
  rbMSXML->setChecked(true);
  form->addRow(rbSaxon);
  form->addRow(rbMSXML);
  cbUseApplicationPath = addCheck(form, "cbUseApplicationPath", "Use application path");
  smRules = new TSynEdit(nullptr, "smRules");
  smRules->SetHighlighter(TSynHighlighter::Xml);
  form->addRow(smRules);

  tsAnnots = addPage(PageControl2, "tsAnnots", "Annotations");
  auto* annots = new QVBoxLayout(tsAnnots);
  lbAnnotations = named(new QListWidget, "lbAnnotations");
  annots->addWidget(lbAnnotations);
}

void TfrEditor::BuildDictionaryPage() {
  tsDict = addPage(PageControl2, "tsDict", "Dictionary");
  auto* column = new QVBoxLayout(tsDict);
  pcDict = named(new QTabWidget, "pcDict");
  column->addWidget(pcDict);

  tsDictProfile = addPage(pcDict, "tsDictProfile", "Profile");
  auto* profile = new QFormLayout(tsDictProfile);
  edDictProfileFN = addEdit(profile, "edDictProfileFN", "Profile ");
  edDictFN = addEdit(profile, "edDictFN", "Dictionary ");
  smDictProfile = new TSynEdit(nullptr, "smDictProfile");
  smDictProfile->SetHighlighter(TSynHighlighter::Xml);
  profile->addRow(smDictProfile);

  tsDictQueryTemplates = addPage(pcDict, "tsDictQueryTemplates", "Query templates");
  auto* queries = new QVBoxLayout(tsDictQueryTemplates);
  cbQueryTemplates = named(new QComboBox, "cbQueryTemplates");
  cbQueryTemplates->setEditable(true);
  queries->addWidget(cbQueryTemplates);
  smDictQuery = new TSynEdit(nullptr, "smDictQuery");
  queries->addWidget(smDictQuery, 1);
  cbDisplayTokensVertically = named(new QCheckBox("Display tokens vertically"), "cbDisplayTokensVertically");
  queries->addWidget(cbDisplayTokensVertically);

  tsDictEntryTemplates = addPage(pcDict, "tsDictEntryTemplates", "Entry templates");
  auto* entries = new QVBoxLayout(tsDictEntryTemplates);
  smEntryTemplates = new TSynEdit(nullptr, "smEntryTemplates");
  smEntryTemplates->SetHighlighter(TSynHighlighter::Xml);
  entries->addWidget(smEntryTemplates);

  tsDictSnippets = addPage(pcDict, "tsDictSnippets", "Snippets");
  auto* snippets = new QHBoxLayout(tsDictSnippets);
  lbDictSnippets = named(new QListWidget, "lbDictSnippets");
  snippets->addWidget(lbDictSnippets);
  smDictSnippets = new TSynEdit(nullptr, "smDictSnippets");
  smDictSnippets->SetHighlighter(TSynHighlighter::Xml);
  snippets->addWidget(smDictSnippets, 1);

  tsDictShortCuts = addPage(pcDict, "tsDictShortCuts", "Key table");
  auto* keys = new QVBoxLayout(tsDictShortCuts);
  smDictShortCuts = new TSynEdit(nullptr, "smDictShortCuts");
  keys->addWidget(smDictShortCuts);

  tsTextImport = addPage(pcDict, "tsTextImport", "Text import");
}

void TfrEditor::BuildFormsMenu() {
  QMenu* forms = menuBar()->addMenu("Forms");
  struct Item {
    const char* name;
    const char* caption;
  };
  static const Item items[] = {
      {"MenuItem26", "Control form"}, {"MenuItem69", "Bookmarks"},      {"MenuItem68", "Recent files"},
      {"MenuItem35", "Open forms"},   {"MenuItem70", "Macros"},         {"MenuItem71", "Queries"},
      {"MenuItem72", "Log"},          {"MenuItem74", "Unicode charts"}, {"MenuItem75", "Inspector form"},
      {"MenuItem8", "Suggest form"},
  };
  for (const Item& item : items) forms->addAction(item.caption)->setObjectName(item.name);
}
