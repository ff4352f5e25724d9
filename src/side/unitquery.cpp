// The query window's design, its life cycle (stored fields and the two
// log files) and the keys and buttons of its pages.
#include "unitquery.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "control_hooks.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_tso.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"

// Global instance of the query window, nullptr until one is assigned.
TfrQuery1* frQuery1 = nullptr;

namespace {

// Both log files are kept in the application's "conf" folder (see logPath). Their panes are loaded
// in FormCreate and saved in FormDestroy.
const char* const KQueryLogFile = "queries.txt";
const char* const KReplaceLogFile = "replaceQueries.txt";

// Joins the application path with "conf" and the file name. Both log files therefore share one
// folder.
std::string logPath(const char* name) { return MakeApplicationPath({"conf", name}); }

// Rows of the result list in the colour of the window or file they came
// from; the selected row in white on blue.
class ResultRowDelegate : public QStyledItemDelegate {
 public:
  explicit ResultRowDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  // Maps a hit's window number (tListItem I3) to its row colour: 1 light blue, 2 pink, 3..12
  // green, and any other value pale yellow. File hits pass a colour cycling 0..4 here, so files
  // show yellow, blue, pink, green, green in turn.
  static QColor Background(int window) {
    switch (window) {
      case 1: return QColor(225, 236, 244);
      case 2: return QColor(244, 225, 237);
      default: return window >= 3 && window <= 12 ? QColor(223, 247, 212) : QColor(251, 253, 203);
    }
  }

  // Draws the text itself, left and top aligned on one line, so every row keeps the single height
  // that uniform item sizes assume.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Skips rows outside the list, so the index never reaches LB_Object out of range.
    if (index.row() < 0 || index.row() >= list_->count()) return;
    const bool selected = option.state & QStyle::State_Selected;
    // The cast gives null when a row's object is not a tListItem; that row gets -1, the yellow
    // default.
    const auto* hit = dynamic_cast<const tListItem*>(LB_Object(list_, index.row()));
    painter->fillRect(option.rect, selected ? QColor(0, 0, 255) : Background(hit ? hit->I3 : -1));
    painter->setPen(selected ? QColor(Qt::white) : QColor(0, 0, 255));
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
  }

 private:
  QListWidget* list_;
};

}  // namespace

// The order matters: ConnectHandlers needs the widgets BuildDesign creates, and FormCreate fills
// those widgets from the stored settings and log files.
TfrQuery1::TfrQuery1() : TForm("frQuery1", "Query") {
  BuildDesign();
  ConnectHandlers();
  FormCreate();
}

// Destroying the window stores its fields and writes both logs.
TfrQuery1::~TfrQuery1() { FormDestroy(); }

// ------------------------------------------------------------------ design

void TfrQuery1::BuildDesign() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  auto* targetRow = new QHBoxLayout;
  targetRow->addWidget(new QLabel("Target "));
  // Editable, but typed text is never added as an item; ExecQuery and doReplace read currentText,
  // so a caption can be typed or picked.
  cbTargetForms = gs::named(new QComboBox, "cbTargetForms");
  cbTargetForms->setEditable(true);
  cbTargetForms->setInsertPolicy(QComboBox::NoInsert);
  targetRow->addWidget(cbTargetForms, 1);
  column->addLayout(targetRow);

  // Tabs appear in the order the pages are built: Query, Query Log, Replace, Attributes Replace,
  // IDs, Replace log.
  PageControl1 = gs::named(new QTabWidget, "PageControl1");
  column->addWidget(PageControl1, 1);
  BuildQueryPage();
  BuildLogPage(tsQueryProt, smQueries, "tsQueryProt", "Query Log", "smQueries");
  BuildReplacePage();
  BuildIdPages();
  BuildLogPage(tsReplaceLog, smReplaceQueries, "tsReplaceLog", "Replace log", "smReplaceQueries");
  setCentralWidget(central);

  // Two panels: 0 for counts and progress, 1 for a file name or caption.
  sb1 = new TStatusBar(this, "sb1", 2);
  sb1->SetPanelWidth(0, 150);
  sb1->SetPanelWidth(1, 50);
  setStatusBar(sb1);
}

void TfrQuery1::BuildQueryPage() {
  tsQuery = gs::addPage(PageControl1, "tsQuery", "Query");
  auto* column = new QVBoxLayout(tsQuery);
  auto* form = new QFormLayout;
  edQuery = gs::addEdit(form, "edQuery", "Query ");
  column->addLayout(form);
  auto* checks = new QHBoxLayout;
  cbDelTags = gs::named(new QCheckBox("Hide tags"), "cbDelTags");
  cbCaseInsensitive = gs::named(new QCheckBox("Case insensitive"), "cbCaseInsensitive");
  cbSearchInTokens = gs::named(new QCheckBox("In tokens only"), "cbSearchInTokens");
  for (QCheckBox* box : {cbDelTags, cbCaseInsensitive, cbSearchInTokens}) checks->addWidget(box);
  checks->addStretch();
  column->addLayout(checks);
  auto* buttons = new QHBoxLayout;
  Button2 = gs::addButton(buttons, "Button2", "Query (Enter)");
  btStop = gs::addButton(buttons, "btStop", "STOP");
  // Stays hidden except while QueryFiles runs over the folder view's files.
  btStop->hide();
  buttons->addStretch();
  column->addLayout(buttons);

  lbRes = gs::named(new QListWidget, "lbRes");
  // Every row has the same height, so the list can lay out many hits without measuring each row.
  lbRes->setUniformItemSizes(true);
  lbRes->setItemDelegate(new ResultRowDelegate(lbRes));
  // Right-clicks raise customContextMenuRequested, which pops up pmLbRes at the click point.
  lbRes->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addWidget(lbRes, 1);
  pmLbRes = gs::named(new QMenu(this), "pmLbRes");
  MenuItem1 = gs::named(pmLbRes->addAction("To clipboard"), "MenuItem1");
}

// Page and Pane are references, so the caller's member fields are set for the two log pages.
void TfrQuery1::BuildLogPage(QWidget*& Page, TSynEdit*& Pane, const char* PageName, const QString& Caption,
                             const char* PaneName) {
  Page = gs::addPage(PageControl1, PageName, Caption);
  auto* column = new QVBoxLayout(Page);
  column->addWidget(new QLabel("Trigger query = F5"));
  // Built without a parent; adding it to the page's layout gives it the page as parent.
  Pane = new TSynEdit(nullptr, PaneName);
  Pane->SetGutterVisible(false);
  column->addWidget(Pane, 1);
}

void TfrQuery1::BuildReplacePage() {
  tsReplace = gs::addPage(PageControl1, "tsReplace", "Replace");
  auto* column = new QVBoxLayout(tsReplace);
  auto* form = new QFormLayout;
  edX = gs::addEdit(form, "edX", "Replace ");
  edReplaceBy = gs::addEdit(form, "edReplaceBy", "By ");
  cbHideFormAfterReplace = gs::addCheck(form, "cbHideFormAfterReplace", "Hide Form after Replace");
  // Checked by default, before FormCreate reads the stored settings.
  cbHideFormAfterReplace->setChecked(true);
  cbInAllEntries = gs::addCheck(form, "cbInAllEntries", "In all entries");
  column->addLayout(form);
  auto* buttons = new QHBoxLayout;
  Button1 = gs::addButton(buttons, "Button1", "Replace (Enter)");
  buttons->addStretch();
  column->addLayout(buttons);
  lbQueries = gs::named(new QListWidget, "lbQueries");
  column->addWidget(lbQueries, 1);
}

void TfrQuery1::BuildIdPages() {
  tsAttributesReplace = gs::addPage(PageControl1, "tsAttributesReplace", "Attributes Replace");
  QFormLayout* attributes = gs::formOn(tsAttributesReplace);
  LabeledEdit1 = gs::addEdit(attributes, "LabeledEdit1", "Replace ");
  edByInAttributes = gs::addEdit(attributes, "edByInAttributes", "By ");
  edInXPath = gs::addEdit(attributes, "edInXPath", "In xPath ");
  // Default XPath for the attribute page.
  edInXPath->setText("//@ana");

  TabSheet1 = gs::addPage(PageControl1, "TabSheet1", "IDs");
  QFormLayout* ids = gs::formOn(TabSheet1);
  edSetIDsPrefix = gs::addEdit(ids, "edSetIDsPrefix", "Value templ. ");
  edSetIDName = gs::addEdit(ids, "edSetIDName", "ID name ");
  edSetIDsXPath = gs::addEdit(ids, "edSetIDsXPath", "xPath ");
}

namespace {

// A key of a control and what it does; a key that matches is consumed.
struct KeyAction {
  // Decides whether the key belongs to this action. The first action in the list that matches
  // takes the key.
  std::function<bool(const QKeyEvent*)> matches;
  std::function<void()> run;
};

// Tries the actions in list order. Only the first match runs and accepts the key; a key that
// matches none is left unaccepted.
void OnKeys(QWidget* Control, std::vector<KeyAction> Actions) {
  // The list is moved into the handler, so the handler owns it for as long as it exists.
  gs::OnKeyDown(Control, [Actions = std::move(Actions)](QKeyEvent* key) {
    for (const KeyAction& action : Actions) {
      if (!action.matches(key)) continue;
      key->accept();
      action.run();
      return;
    }
  });
}

bool IsEnterKey(const QKeyEvent* key) { return gs::IsEnter(key); }
std::function<bool(const QKeyEvent*)> Plain(Qt::Key Wanted) {
  // Matches only with no modifiers at all, so Shift+Delete, for example, does not delete a stored
  // pair.
  return [Wanted](const QKeyEvent* key) { return key->key() == Wanted && key->modifiers() == Qt::NoModifier; };
}
std::function<bool(const QKeyEvent*)> Ctrl(Qt::Key Wanted) {
  return [Wanted](const QKeyEvent* key) { return key->key() == Wanted && gs::CtrlAlone(key); };
}

}  // namespace

void TfrQuery1::ConnectHandlers() {
  // Escape matches with any modifiers held.
  const auto escape = [](const QKeyEvent* key) { return key->key() == Qt::Key_Escape; };
  const auto hide = [this] { HideWindow(); };

  // Query page
  const auto runQuery = [this] { ExecQuery(true); };
  // Enter runs the query with focus transfer: when there are hits, the window shows with the focus
  // in lbRes.
  OnKeys(edQuery, {{IsEnterKey, runQuery}, {escape, hide}});
  // The box passes the keys on to its edit field itself, so its own keys
  // are caught on the box.
  OnKeys(cbTargetForms,
         {{IsEnterKey, runQuery}, {escape, hide}, {Plain(Qt::Key_F2), [this] { FillTargetForms(); }}});
  connect(Button2, &QPushButton::clicked, this, runQuery);
  // Only clears the flag. QueryFiles checks it before each file, after it has let pending events
  // through.
  connect(btStop, &QPushButton::clicked, this, [this] { bGlobalGo = false; });

  connect(lbRes, &QListWidget::itemClicked, this, [this] { GotoResult(); });
  connect(lbRes, &QListWidget::itemDoubleClicked, this, [this] { OpenFileOfResult(); });
  // Enter opens a hit only when a row is current; otherwise the key goes on to the next action or
  // is not taken.
  OnKeys(lbRes, {{[this](const QKeyEvent* key) { return gs::IsEnter(key) && lbRes->currentRow() >= 0; },
                  [this] { OpenSelectedResult(); }},
                 {escape, hide},
                 {Ctrl(Qt::Key_F), [this] { edQuery->setFocus(); }}});
  // Moving with the keys follows the hits. A key that only dismissed a
  // message about the hit leaves the row where it was and goes nowhere.
  gs::OnKeyUp(lbRes, [this](QKeyEvent*) {
    // lastNavigatedRow_ is reset to -1 by ExecQuery, so the first key released after a new query
    // always navigates.
    if (lbRes->currentRow() != lastNavigatedRow_) GotoResult();
  });
  connect(lbRes, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmLbRes->popup(lbRes->viewport()->mapToGlobal(at)); });
  connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });

  // Plain F5 only. Setting key to 0 consumes it before the editor acts on it.
  smQueries->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) {
    if (key != vk::F5 || shift != TShiftState()) return;
    key = 0;
    RunQueryLogLine();
  };

  // Replace page
  const auto replace = [this] { doReplace(); };
  // In both fields, Enter replaces, Escape hides the window and Ctrl+V goes to
  // PasteEscapedIntoSearch instead of the plain paste.
  for (QLineEdit* field : {edX, edReplaceBy})
    OnKeys(field, {{IsEnterKey, replace}, {escape, hide}, {Ctrl(Qt::Key_V), [this] { PasteEscapedIntoSearch(); }}});
  connect(Button1, &QPushButton::clicked, this, replace);
  connect(lbQueries, &QListWidget::itemClicked, this, [this] { lbQueriesClick(); });
  connect(lbQueries, &QListWidget::itemDoubleClicked, this, replace);
  // Delete removes the current pair and keeps a row selected. For example, with 5 rows and row 4
  // deleted, count becomes 4 and min(4, 3) selects row 3.
  OnKeys(lbQueries, {{Plain(Qt::Key_Delete), [this] {
                        const int row = lbQueries->currentRow();
                        if (row < 0) return;
                        delete lbQueries->takeItem(row);
                        if (lbQueries->count() > 0) lbQueries->setCurrentRow(std::min(row, lbQueries->count() - 1));
                      }}});

  // IDs page
  for (QLineEdit* field : {edSetIDsPrefix, edSetIDName, edSetIDsXPath})
    OnKeys(field, {{IsEnterKey, [this] { SetIDs(); }}});
}

// ------------------------------------------------------------- life cycle

void TfrQuery1::FormCreate() {
  // Restores the stored control values and the stored pairs of lbQueries.
  ReadConfVals(this, lbQueries);
  // A field without a stored value starts empty.
  for (QLineEdit* field : {edSetIDsPrefix, edSetIDsXPath, edSetIDName})
    field->setText(QString::fromStdString(GetConfVal(objectName().toStdString() + "." + field->objectName().toStdString())));
  // Each log file on its own: one that is missing or unreadable leaves its
  // pane empty.
  smQueries->Lines().LoadFromFile(QString::fromStdString(logPath(KQueryLogFile)));
  // Each load stands alone, so a missing replace log does not affect the query log pane.
  smReplaceQueries->Lines().LoadFromFile(QString::fromStdString(logPath(KReplaceLogFile)));
  // No navigation has happened yet in this window.
  LastFormCaption.clear();
}

void TfrQuery1::FormDestroy() {
  // Deletes the item objects of both pending and listed hits before the settings are written.
  ClearResults();
  WriteFormVals(this, false);
  WriteConfVals(this, lbQueries, false);
  for (QLineEdit* field : {edSetIDsPrefix, edSetIDsXPath, edSetIDName}) SetConfKey_(this, field, false);
  // Each log on its own: a write that fails leaves that file as it was.
  EnsureDirectories(logPath(KQueryLogFile));
  smQueries->Lines().SaveToFile(QString::fromStdString(logPath(KQueryLogFile)));
  smReplaceQueries->Lines().SaveToFile(QString::fromStdString(logPath(KReplaceLogFile)));
}

// ------------------------------------------------------------ side texts

TfrQuery1::SidePane TfrQuery1::SideTextOf(const TfrEditor* Form, int SubType) {
  // Returns both members nullptr for any code other than the five side texts. QueryForm then
  // searches the document instead.
  switch (SubType) {
    case KCss: return {Form->smCSS, Form->tsCSS};
    case KXsl: return {Form->smXSL, Form->tsXSL};
    case KHtml: return {Form->smHTML, Form->tsHTML};
    case KSnippets: return {Form->smCodeSnippets, Form->tsXMLSnippets};
    case KJs: return {Form->smJS, Form->tsJS};
    default: return {};
  }
}
