// The page "Annotations" of the editor window (the annotation list with its
// token query, the feature panel, the feature-structure, source and rules
// panes), the group "Annotations" of the page "Ling. funcs." and the
// annotation item of the menu "LING. STUFF", with their handlers.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "control_hooks.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_lbs.h"
#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "uniteditor_design_parts.h"
#include "unitquery.h"

using gs::addEdit;
using gs::addPage;
using gs::named;

namespace {

// Makes a list widget carrying the given object name; named hands the widget back, so the result
// can be stored directly.
QListWidget* listNamed(const char* name) { return named(new QListWidget, name); }

// A popup menu opened by a right-click on the widget.
void popupOn(QWidget* widget, QMenu* menu, const std::function<void()>& before = {}) {
  // Without the CustomContextMenu policy the widget never emits customContextMenuRequested, and
  // the menu below would never open.
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point arrives in the widget's own coordinates and is mapped to screen coordinates for
  // popup. Because the widget is the connection's context, the connection ends when the widget is
  // destroyed.
  QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget, menu, before](const QPoint& at) {
    // The before callback runs ahead of the popup, so a menu shared by several widgets can first
    // record which one asked for it, as pmLB2 does. An empty callback, the default, is skipped
    // because calling an empty std::function would throw.
    if (before) before();
    menu->popup(widget->mapToGlobal(at));
  });
}

}  // namespace

// Only builds and names the widgets of the page. ConnectAnnotationControls connects to these
// pointers afterwards, so it must run after this.
void TfrEditor::BuildAnnotationsPage() {
  tsAnnots = addPage(PageControl2, "tsAnnots", "Annotations");
  // The page scrolls rather than widen the window past the screen.
  auto* scroll = new QScrollArea;
  // With a resizable widget the splitter follows the viewport's size. Without it, the splitter
  // would keep its size hint and not stretch with the page.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  (new QVBoxLayout(tsAnnots))->addWidget(scroll);
  // The vertical splitter puts the row of list and feature panel above the pane tabs pcAnnots, and
  // the user can drag the border between them.
  auto* split = new QSplitter(Qt::Vertical);
  scroll->setWidget(split);

  auto* upper = new QWidget;
  auto* row = new QHBoxLayout(upper);
  row->setContentsMargins(0, 0, 0, 0);
  split->addWidget(upper);

  // The list with its token query.
  auto* listColumn = new QVBoxLayout;
  // The list column and the feature panel below both get stretch 1, so they share the row's width
  // evenly.
  row->addLayout(listColumn, 1);
  PageControl8 = named(new QTabWidget, "PageControl8");
  listColumn->addWidget(PageControl8);
  tsTokens = addPage(PageControl8, "tsTokens", "Tokens");
  lbAnnotations = listNamed("lbAnnotations");
  // One line of text per entry: the list of a whole corpus is laid out
  // without measuring each of its entries.
  lbAnnotations->setUniformItemSizes(true);
  (new QVBoxLayout(tsTokens))->addWidget(lbAnnotations);
  tsTokenQuery = addPage(PageControl8, "tsTokenQuery", "Query");
  lbTokenQueries = listNamed("lbTokenQueries");
  (new QVBoxLayout(tsTokenQuery))->addWidget(lbTokenQueries);
  auto* queryRow = new QHBoxLayout;
  edTokenQuery = named(new QLineEdit, "edTokenQuery");
  rbInTokens = named(new QRadioButton("in tokens"), "rbInTokens");
  RadioButton2 = named(new QRadioButton("in fs"), "RadioButton2");
  // Both buttons end up under the same parent widget, so auto-exclusivity makes them one choice.
  // "in tokens" is the starting value.
  rbInTokens->setChecked(true);
  queryRow->addWidget(edTokenQuery, 1);
  queryRow->addWidget(rbInTokens);
  queryRow->addWidget(RadioButton2);
  listColumn->addLayout(queryRow);
  sbAnnotationsNumber = new TStatusBar(nullptr, "sbAnnotationsNumber", 2);
  listColumn->addWidget(sbAnnotationsNumber);

  // The feature panel.
  auto* panel = new QVBoxLayout;
  row->addLayout(panel, 1);
  auto* features = new QFormLayout;
  features->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  // Edit i is named edFeatSruct(i+1) and labelled "FS(i+1) ". Index 0 becomes edFeatSruct1, the
  // same number that ConnectAnnotationControls passes to FeatureStructureChange for that edit.
  for (int i = 0; i < 6; ++i) {
    const QString n = QString::number(i + 1);
    featLabels[i] = new QLabel("FS" + n + " ");
    edFeatSruct[i] = named(new QLineEdit, "edFeatSruct" + n);
    featLabels[i]->setBuddy(edFeatSruct[i]);
    features->addRow(featLabels[i], edFeatSruct[i]);
  }
  panel->addLayout(features);
  auto* buttons = new QHBoxLayout;
  Button24 = gs::addButton(buttons, "Button24", "< Prev. token");
  Button25 = gs::addButton(buttons, "Button25", "Next token >");
  panel->addLayout(buttons);
  auto* query = new QFormLayout;
  query->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  edQuery = addEdit(query, "edQuery", "Query ");
  panel->addLayout(query);
  lbQueryResults = listNamed("lbQueryResults");
  panel->addWidget(lbQueryResults, 1);
  auto* closed = new QHBoxLayout;
  // Each of the three columns pairs a field-name edit with its value list. For i = 0 that is
  // edFNClosedList1 over lb2, and for i = 2 it is edFNClosedList3 over lb4.
  for (int i = 0; i < 3; ++i) {
    auto* listColumnI = new QVBoxLayout;
    edFNClosedList[i] = named(new QLineEdit, "edFNClosedList" + QString::number(i + 1));
    // The temporary string lives until the end of the statement, so its c_str stays valid for the
    // whole listNamed call.
    closedLists[i] = listNamed(("lb" + std::to_string(i + 2)).c_str());
    listColumnI->addWidget(edFNClosedList[i]);
    listColumnI->addWidget(closedLists[i]);
    closed->addLayout(listColumnI);
  }
  panel->addLayout(closed, 1);
  // The menu is parented to the window, so it lives as long as the window. One menu serves all
  // three value lists, and the list that opened it is recorded when it pops up.
  pmLB2 = named(new QMenu(this), "pmLB2");
  MenuItem25 = gs::addItem(pmLB2, "MenuItem25", "Get from clipboard");
  MenuItem64 = gs::addItem(pmLB2, "MenuItem64", "Get from annotations");
  // sb5 also receives the progress text of ApplyRule2WS in its panel 1.
  sb5 = new TStatusBar(nullptr, "sb5", 2);
  panel->addWidget(sb5);

  // The panes: the shown structure, the stand-off file's source, the rules.
  pcAnnots = named(new QTabWidget, "pcAnnots");
  split->addWidget(pcAnnots);
  TabSheet1 = addPage(pcAnnots, "TabSheet1", "Feature structures");
  smAnnotations = new TSynEdit(nullptr, "smAnnotations");
  // The three panes (structures, source and rules) all get the XML highlighter.
  smAnnotations->SetHighlighter(TSynHighlighter::Xml);
  (new QVBoxLayout(TabSheet1))->addWidget(smAnnotations);
  tsSource = addPage(pcAnnots, "tsSource", "Source");
  smAnnotationsSource = new TSynEdit(nullptr, "smAnnotationsSource");
  smAnnotationsSource->SetHighlighter(TSynHighlighter::Xml);
  (new QVBoxLayout(tsSource))->addWidget(smAnnotationsSource);
  tsRules = addPage(pcAnnots, "tsRules", "Rules");
  QFormLayout* rules = gs::formOn(tsRules);
  edRulesPath = addEdit(rules, "edRulesPath", "Path ");
  smRules = new TSynEdit(nullptr, "smRules");
  smRules->SetHighlighter(TSynHighlighter::Xml);
  // A row with one widget spans both columns of the form, so the rules editor takes the full width
  // under the path edit.
  rules->addRow(smRules);
  // pmRules opens on a right-click in smRules; that link is made in ConnectAnnotationControls.
  pmRules = named(new QMenu(this), "pmRules");
  MenuItem65 = gs::addItem(pmRules, "MenuItem65", "Apply rule in line to w elements (F5)");
}

// Adds the group to the given form of the page "Ling. funcs." and fills it with the annotation
// button, two radio choices and the transcription scheme.
void TfrEditor::BuildLingFuncsAnnotationGroup(QFormLayout* Form) {
  QFormLayout* group = gs::groupForm(gs::addGroup(Form, "Annotations"));
  auto* button = new QHBoxLayout;
  Button9 = gs::addButton(button, "Button9", "Create annotations");
  group->addRow(button);
  // Two independent choices: the block's form and where the structures go.
  auto* form = new QWidget;
  auto* formRow = new QHBoxLayout(form);
  formRow->setContentsMargins(0, 0, 0, 0);
  rbDivtype = named(new QRadioButton("div-type"), "rbDivtype");
  rbStandoff = named(new QRadioButton("standoff element"), "rbStandoff");
  formRow->addWidget(rbDivtype);
  formRow->addWidget(rbStandoff);
  // Starts on "standoff element" for the form and on "To lb" for the target.
  rbStandoff->setChecked(true);
  group->addRow(form);
  auto* target = new QWidget;
  auto* targetRow = new QHBoxLayout(target);
  targetRow->setContentsMargins(0, 0, 0, 0);
  rbToLB = named(new QRadioButton("To lb"), "rbToLB");
  rbToDocument = named(new QRadioButton("To document"), "rbToDocument");
  targetRow->addWidget(rbToLB);
  targetRow->addWidget(rbToDocument);
  rbToLB->setChecked(true);
  group->addRow(target);
  cbTranscriptionScheme = named(new QComboBox, "cbTranscriptionScheme");
  // Index 0, "None", is the starting scheme.
  cbTranscriptionScheme->addItems({"None", "Persian DMG --> Persian"});
  group->addRow("Transcription Scheme", cbTranscriptionScheme);
}

// Creates the annotation list's menu and the item in N5, so N5 must already exist. Also creates
// the caret-rest timer whose timeout is connected in ConnectAnnotationControls.
void TfrEditor::BuildAnnotationControls() {
  pmAnnotations = named(new QMenu(this), "pmAnnotations");
  MenuItem53 = gs::addItem(pmAnnotations, "MenuItem53", "Add new annotation");
  MenuItem21 = gs::addItem(pmAnnotations, "MenuItem21", "Delete this annotation");
  MenuItem54 = gs::addItem(pmAnnotations, "MenuItem54", "Save annotations");
  MenuItem32 = gs::addItem(pmAnnotations, "MenuItem32", "Annotations to clipboard");
  MenuItem22 = gs::addItem(N5, "MenuItem22", "Add annotation to token in line");
  caretRestTimer = new QTimer(this);
  // A single-shot QTimer fires once, 150 ms after it was started. Starting it again before then
  // restarts the wait, so the handler runs only after the caret has stayed still for that long.
  caretRestTimer->setSingleShot(true);
  caretRestTimer->setInterval(150);
}

// Links every control built by the three build functions to its handler, so it must run after all
// of them.
void TfrEditor::ConnectAnnotationControls() {
  popupOn(lbAnnotations, pmAnnotations);
  // The file written is whatever path edAnnotationPath holds when the item is chosen.
  connect(MenuItem54, &QAction::triggered, this, [this] { SaveAnnotations(edAnnotationPath->text().toStdString()); });
  connect(MenuItem32, &QAction::triggered, this, [this] { AnnotationsToClipboard(); });
  connect(MenuItem53, &QAction::triggered, this, [this] { MenuItem53Click(); });
  connect(MenuItem21, &QAction::triggered, this, [this] { MenuItem21Click(); });
  connect(MenuItem22, &QAction::triggered, this, [this] { AssignNewAnnotationToToken(); });
  connect(Button9, &QPushButton::clicked, this, [this] {
    // The message appears only when CreateAnnotations reports success.
    if (CreateAnnotations()) MessBox("Annotations done");
  });
  connect(Button24, &QPushButton::clicked, this, [this] { FindPrevToken(Button24); });
  connect(Button25, &QPushButton::clicked, this, [this] { FindNextToken(Button25); });

  // The stand-off file.
  connect(edAnnotationPath, &QLineEdit::textChanged, this, [this](const QString& path) {
    // textChanged fires on every keystroke. Loading only once the text names an existing file
    // skips the partial paths typed along the way, while Enter loads the text as it stands.
    if (FileExists_(path)) LoadStandOffFile(path.toStdString());
  });
  gs::OnKeyDown(edAnnotationPath, [this](QKeyEvent* key) {
    if (gs::IsEnter(key)) LoadStandOffFile(edAnnotationPath->text().toStdString());
  });
  gs::OnDoubleClick(edAnnotationPath, [this] {
    // OD_ is given the directory part of the XML file path in edXMLFN, together with the path
    // edit.
    OD_(ExtractFileDirectory_(edXMLFN->text().toStdString()), edAnnotationPath);
  });

  // The list and its token query.
  connect(lbAnnotations, &QListWidget::itemClicked, this,
          [this] { ShowAnnotation(lbAnnotations, lbAnnotations->currentRow(), true, true); });
  connect(lbAnnotations, &QListWidget::itemDoubleClicked, this, [this] { lbAnnotationsDblClick(); });
  connect(lbAnnotations, &QListWidget::currentRowChanged, this, [this] { ShowAnnotationsNumber(); });
  gs::OnKeyDown(edTokenQuery, [this](QKeyEvent* key) {
    if (gs::IsEnter(key)) TokenQuery();
  });
  connect(lbTokenQueries, &QListWidget::itemClicked, this,
          [this] { ShowAnnotation(lbTokenQueries, lbTokenQueries->currentRow(), true, true); });

  // The feature panel.
  for (int i = 0; i < 6; ++i) {
    QLineEdit* edit = edFeatSruct[i];
    connect(edit, &QLineEdit::textChanged, this,
            [this, i](const QString& text) { FeatureStructureChange(std::to_string(i + 1), text.toStdString()); });
    gs::OnKeyDown(edit, [this, edit](QKeyEvent* key) { FeatureEditKeyDown(edit, key); });
    // Only a released key marks an edit as the last one used. The QPointer turns null if that edit
    // is destroyed.
    gs::OnKeyUp(edit, [this, edit](QKeyEvent*) { edLastAnnotationEdit = edit; });
  }
  connect(smAnnotations, &QsciScintilla::textChanged, this, [this] { smAnnotationsChange(); });
  gs::OnKeyDown(edQuery, [this](QKeyEvent* key) {
    if (gs::IsEnter(key)) AnnotationQuery();
  });
  connect(lbQueryResults, &QListWidget::itemClicked, this, [this] {
    // The results list mirrors frQuery1's result list row for row. A click selects the same row
    // there and goes to it; without a query window the click does nothing.
    if (!frQuery1) return;
    frQuery1->lbRes->setCurrentRow(lbQueryResults->currentRow());
    frQuery1->GotoResult();
  });
  for (int i = 0; i < 3; ++i) {
    QListWidget* list = closedLists[i];
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list, i] {
      // The target edit is looked up by the field name typed above the list, with blanks trimmed.
      // If no edit matches, or no item is current, nothing is written.
      QLineEdit* edit = GetEdit(edFNClosedList[i]->text().trimmed().toStdString());
      if (!edit || !list->currentItem()) return;
      edit->setText(list->currentItem()->text());
      edit->setFocus();
    });
    // Records the list that asked for the shared menu, so MenuItem64 knows which list to fill.
    popupOn(list, pmLB2, [this, list] { closedListPopupOwner = list; });
  }
  gs::OnKeyDown(closedLists[0], [this](QKeyEvent* key) {
    // Only the first value list reacts to Delete. Deleting a QListWidgetItem also takes it out of
    // its list.
    if (key->key() == Qt::Key_Delete && closedLists[0]->currentItem()) delete closedLists[0]->currentItem();
  });
  connect(MenuItem64, &QAction::triggered, this, [this] {
    // Only the list that opened the menu is filled, from the field name above it. If the owner has
    // been destroyed, the QPointer is null and no list matches.
    for (int i = 0; i < 3; ++i)
      if (closedListPopupOwner == closedLists[i])
        FillClosedList(closedLists[i], edFNClosedList[i]->text().toStdString());
  });
  connect(MenuItem25, &QAction::triggered, this, [this] {
    // Replaces the first list's items with the clipboard's lines. CRLF, CR and LF all split, so
    // "a\r\nb\n" gives the items "a", "b" and an empty last one.
    closedLists[0]->clear();
    const QString text = QApplication::clipboard()->text();
    for (const QString& line : text.split(QRegularExpression("\r\n|\r|\n"))) closedLists[0]->addItem(line);
  });

  // The rules.
  connect(edRulesPath, &QLineEdit::textChanged, this, [this](const QString& path) {
    // Same rule as for the stand-off path: a rules file loads once the text names an existing
    // file.
    if (FileExists_(path)) LoadRulesFile(path.toStdString());
  });
  gs::OnKeyDown(edRulesPath, [this](QKeyEvent* key) {
    if (gs::IsEnter(key)) {
      LoadRulesFile(edRulesPath->text().toStdString());
    } else if (key->key() == Qt::Key_F2) {
      // F2 is accepted so it goes no further. setText fires textChanged, so the default rules file
      // loads right away if it exists.
      key->accept();
      edRulesPath->setText(QString::fromStdString(MakeApplicationPath({"data", "rules", "rules_001.xml"})));
    }
  });
  // The handler may clear the key to stop the pane from handling it further.
  smRules->OnKeyDown = [this](TSynEdit* pane, uint16_t& key, TShiftState shift) { smRulesKeyDown(pane, key, shift); };
  popupOn(smRules, pmRules);
  // Applies the rule written in the rules pane's current line.
  connect(MenuItem65, &QAction::triggered, this, [this] { ApplyRule2WS(smRules->LineText()); });

  connect(smEditor[0], &QsciScintillaBase::SCN_FOCUSIN, this, [this] { smEditor001Enter(smEditor[0]); });
  // The caret context of the pages waits until the caret rests.
  connect(caretRestTimer, &QTimer::timeout, this, [this] {
    // The editor recorded for the timer may have been destroyed, which leaves the QPointer null.
    // Otherwise the annotation link is checked first and the tokens are shown after it.
    if (!caretRestEditor) return;
    CheckForAnnotationLink(caretRestEditor, true);
    DisplayTokensInBrowser(caretRestEditor);
  });
}
