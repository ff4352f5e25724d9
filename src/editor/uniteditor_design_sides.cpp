// The editor window's side pages (PageControl2) outside the dictionary
// share: the configuration, the annotations, the linguistic functions, the
// list, the parallel pane and the browser. The page that both layouts show,
// "Browser", comes last: a tab bar whose last tab is hidden cannot scroll.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "uniteditor.h"
#include "uniteditor_design_parts.h"

using gs::addCheck;
using gs::addEdit;
using gs::addGroup;
using gs::addPage;
using gs::addRadio;
using gs::formOn;
using gs::groupForm;
using gs::named;

namespace gs {

// The group box gets its own QFormLayout as its layout, and groupForm relies on that. The group
// itself is added to the outer form as a full-width row, and its fields widen with the box.
QGroupBox* addGroup(QFormLayout* form, const QString& caption) {
  auto* group = new QGroupBox(caption);
  auto* inner = new QFormLayout(group);
  inner->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  form->addRow(group);
  return group;
}

// The cast holds only for groups whose layout is a QFormLayout, as addGroup makes them. A group
// with any other layout, or none, gives a pointer that cannot be used as a form.
QFormLayout* groupForm(QGroupBox* group) { return static_cast<QFormLayout*>(group->layout()); }

// The radio spans the whole row without a label. Radios placed in the same group box share that
// box as parent, so Qt makes them exclusive to each other.
QRadioButton* addRadio(QFormLayout* form, const char* name, const QString& caption) {
  auto* button = named(new QRadioButton(caption), name);
  form->addRow(button);
  return button;
}

}  // namespace gs

// Each builder appends one tab to PageControl2, so the order of these calls is the order of the
// tabs.
void TfrEditor::BuildSidePages() {
  BuildConfigPage();
  BuildAnnotationsPage();
  BuildLingFuncsPage();
  BuildListPage();
  BuildParallelPage();
  // The dictionary page stands before "Browser" (BuildDictionaryPage).
  tsDict = addPage(PageControl2, "tsDict", "Dict.");
  BuildBrowserPage();
}

void TfrEditor::BuildConfigPage() {
  tsXMLConfig = addPage(PageControl2, "tsXMLConfig", "Config");
  QFormLayout* form = formOn(tsXMLConfig);
  edDictname = addEdit(form, "edDictname", "Dictionary  name ");

  QFormLayout* visuals = groupForm(addGroup(form, "Visuals"));
  edPanelWidth = addEdit(visuals, "edPanelWidth", "Panel width ");
  edLemmaListwidth = addEdit(visuals, "edLemmaListwidth", "Lemma list width ");
  cbTsHTMLVisible = addCheck(visuals, "cbTsHTMLVisible", "HTML tab visible");

  // Only the Synchronize and Varia groups are kept in members and named; the Visuals group is
  // reached only through its form.
  grBoSynchro = named(addGroup(form, "Synchronize"), "grBoSynchro");
  QFormLayout* synchro = groupForm(grBoSynchro);
  cbSynchronisedForm = named(new QComboBox, "cbSynchronisedForm");
  cbSynchronisedForm->setEditable(true);
  synchro->addRow("Synchronize with ", cbSynchronisedForm);
  // Both radios sit in grBoSynchro, so checking Relative unchecks Absolute and the reverse.
  rbAbsoluteSynch = addRadio(synchro, "rbAbsoluteSynch", "Absolute");
  cbRelativeSynch = addRadio(synchro, "cbRelativeSynch", "Relative");
  // Absolute is the choice a new window starts with.
  rbAbsoluteSynch->setChecked(true);

  grBoConfigVaria = named(addGroup(form, "Varia"), "grBoConfigVaria");
  QFormLayout* varia = groupForm(grBoConfigVaria);
  rbSaxon = addRadio(varia, "rbSaxon", "Saxon");
  rbMSXML = addRadio(varia, "rbMSXML", "libxslt");
  // Of the two engines in Varia, the one shown as libxslt starts checked; rbSaxon is exclusive
  // with it.
  rbMSXML->setChecked(true);
  cbUseApplicationPath =
      addCheck(varia, "cbUseApplicationPath", "Use application path ({appPath/}temp.xml + temp.xsl)");
  cbRemovePreserveFromXML = addCheck(varia, "cbRemovePreserveFromXML", "Remove xml:space=\"preserve\" in XML");
  cbRemovePreserveFromXSL = addCheck(varia, "cbRemovePreserveFromXSL", "Remove xml:space=\"preserve\" in XSL");
  cbShowInDetachedBrowser = addCheck(varia, "cbShowInDetachedBrowser", "Show in Detached Browser");
  cbInsertCSSOnSave = addCheck(varia, "cbInsertCSSOnSave", "Insert CSS on save");
}

void TfrEditor::BuildLingFuncsPage() {
  tsLingFuncs = addPage(PageControl2, "tsLingFuncs", "Ling. funcs.");
  // Its groups scroll rather than make the window taller than the screen.
  auto* scroll = new QScrollArea;
  // A resizable scroll widget stretches the groups to the viewport's width, so the fields widen
  // with the page and only the height scrolls.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  (new QVBoxLayout(tsLingFuncs))->addWidget(scroll);
  auto* groups = new QWidget;
  scroll->setWidget(groups);
  QFormLayout* form = formOn(groups);

  QFormLayout* chunking = groupForm(addGroup(form, "Chunking"));
  edChunkingXPath = addEdit(chunking, "edChunkingXPath", "xPath ");
  edSentEleName = addEdit(chunking, "edSentEleName", "Ele. name ");
  edSeparators = addEdit(chunking, "edSeparators", "Separators ");

  QFormLayout* tokenisation = groupForm(addGroup(form, "Tokenisation"));
  edTokenisationXPath1 = addEdit(tokenisation, "edTokenisationXPath1", "xPath ");
  edTokenEleName = addEdit(tokenisation, "edTokenEleName", "Token name ");
  edWhiteSpaceEleName = addEdit(tokenisation, "edWhiteSpaceEleName", "White space ");
  edPCEleName = addEdit(tokenisation, "edPCEleName", "PC");
  edPunctuations = addEdit(tokenisation, "edPunctuations", "Punctuation ");

  QFormLayout* statistics = groupForm(addGroup(form, "Statistics"));
  edStatisticsXPath = addEdit(statistics, "edStatisticsXPath", "xPath ");
  edStatOpts = addEdit(statistics, "edStatOpts", "Stat. options ");
  edStatFormat = addEdit(statistics, "edStatFormat", "Stat. format ");
  edMatchStrings = addEdit(statistics, "edMatchStrings", "Match strings ");

  // The annotation group is appended to the same scrolled form, after Statistics.
  BuildLingFuncsAnnotationGroup(form);
}

void TfrEditor::BuildListPage() {
  tsList = addPage(PageControl2, "tsList", "List");
  QFormLayout* form = formOn(tsList);
  edListNode = addEdit(form, "edListNode", "List node ");
  cbContentNodes = named(new QComboBox, "cbContentNodes");
  cbContentNodes->setEditable(true);
  form->addRow("Display nodes", cbContentNodes);
  edFilterNode = addEdit(form, "edFilterNode", "Filter node ");
  edListSource = addEdit(form, "edListSource", "List source ");
  // The button takes a full row of its own, between the list source and the filter file field.
  Button4 = named(new QPushButton("Create List"), "Button4");
  form->addRow(Button4);
  edFilterListItems = addEdit(form, "edFilterListItems", "Filter list file ");
}

void TfrEditor::BuildParallelPage() {
  tsParallel = addPage(PageControl2, "tsParallel", "Parallel");
  // The button and checkbox form a row at the top, with a stretch keeping them at its left. The
  // parallel editor fills all the height below.
  auto* column = new QVBoxLayout(tsParallel);
  auto* row = new QHBoxLayout;
  btToggleParallel = named(new QPushButton("Jump to other editor"), "btToggleParallel");
  cbJumpOnSameLine = named(new QCheckBox("Jump on same line"), "cbJumpOnSameLine");
  row->addWidget(btToggleParallel);
  row->addWidget(cbJumpOnSameLine);
  row->addStretch();
  column->addLayout(row);
  // The editor starts without a parent. Adding it to the column layout on tsParallel makes the
  // page its parent.
  smParallelEditor = new TSynEdit(nullptr, "smParallelEditor");
  smParallelEditor->SetHighlighter(TSynHighlighter::Xml);
  // With stretch factor 1, the editor takes every pixel the button row does not need.
  column->addWidget(smParallelEditor, 1);
}

void TfrEditor::BuildBrowserPage() {
  tsBrowser = addPage(PageControl2, "tsBrowser", "Browser");
  auto* column = new QVBoxLayout(tsBrowser);
  auto* row = new QHBoxLayout;
  auto* form = new QFormLayout;
  edBrowseFN = addEdit(form, "edBrowseFN", "URL ");
  // The URL form gets stretch 1 in the row, so its field widens while the button keeps its own
  // size at the right.
  row->addLayout(form, 1);
  Button22 = named(new QPushButton("CHROME"), "Button22");
  row->addWidget(Button22);
  column->addLayout(row);
  // The trailing stretch holds the URL row at the top of the page.
  column->addStretch();
}
