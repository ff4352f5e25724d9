// The List tab's controls: the fields that build the list, the list with
// its popup and status bars, and the panes of the selected line's XML and
// of the filter list.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "uniteditor_design_parts.h"

using gs::addEdit;
using gs::addPage;
using gs::named;

namespace {

// While the list has uniform item sizes (its rows are one line each, see
// FillList), every row gets the height of a line and the width of the
// widest row. Measuring the text of every row of a list of many thousand
// would hold the window as it is shown, so the first size comes from the
// rows with the most characters, and the others are measured in small
// steps while the window waits for input; a wider row found there widens
// every row, so that the widest can still be scrolled to in full.
class WidestRowDelegate : public QStyledItemDelegate {
 public:
  explicit WidestRowDelegate(QListWidget* List) : QStyledItemDelegate(List), list_(List) {
    const QAbstractItemModel* model = List->model();
    const auto forget = [this] {
      size_ = QSize();
      pass_.stop();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::dataChanged, this, forget);
    pass_.setInterval(0);
    connect(&pass_, &QTimer::timeout, this, [this] { measureNextRows(); });
  }

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (!list_->uniformItemSizes()) return QStyledItemDelegate::sizeHint(Option, Index);
    if (!size_.isValid()) {
      const QSize sample = QStyledItemDelegate::sizeHint(Option, Index);
      font_ = Option.font;
      const QFontMetrics metrics(font_);
      margins_ = sample.width() - metrics.horizontalAdvance(Index.data().toString());
      height_ = sample.height();
      widest_ = widestOfLongestRows(metrics);
      size_ = QSize(widest_ + margins_, height_);
      nextRow_ = 0;
      pass_.start();
    }
    return size_;
  }

 private:
  static constexpr int kLongestRows = 200;
  static constexpr int kRowsAStep = 1000;

  int widestOfLongestRows(const QFontMetrics& Metrics) const {
    std::vector<std::pair<qsizetype, int>> rows;  // (characters, row)
    rows.reserve(static_cast<size_t>(list_->count()));
    for (int row = 0; row < list_->count(); ++row) rows.emplace_back(list_->item(row)->text().size(), row);
    const auto longest = rows.begin() + std::min<long>(kLongestRows, static_cast<long>(rows.size()));
    std::nth_element(rows.begin(), longest, rows.end(), std::greater<>());
    int widest = 0;
    for (auto row = rows.begin(); row != longest; ++row)
      widest = std::max(widest, Metrics.horizontalAdvance(list_->item(row->second)->text()));
    return widest;
  }

  void measureNextRows() {
    const QFontMetrics metrics(font_);
    const int last = std::min(list_->count(), nextRow_ + kRowsAStep);
    int widest = widest_;
    for (; nextRow_ < last; ++nextRow_)
      widest = std::max(widest, metrics.horizontalAdvance(list_->item(nextRow_)->text()));
    if (nextRow_ >= list_->count()) pass_.stop();
    if (widest > widest_) {
      widest_ = widest;
      size_ = QSize(widest_ + margins_, height_);
      emit sizeHintChanged(QModelIndex());
    }
  }

  const QListWidget* list_;
  mutable QSize size_;
  mutable QFont font_;
  mutable int margins_ = 0, height_ = 0, widest_ = 0, nextRow_ = 0;
  mutable QTimer pass_;
};

}  // namespace

void TfrEditor::BuildListPage() {
  tsList = addPage(PageControl2, "tsList", "List");
  auto* column = new QVBoxLayout(tsList);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  column->addLayout(form);
  edListNode = addEdit(form, "edListNode", "List node ");
  cbContentNodes = named(new QComboBox, "cbContentNodes");
  cbContentNodes->setEditable(true);
  cbContentNodes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  form->addRow("Display nodes", cbContentNodes);
  edFilterNode = addEdit(form, "edFilterNode", "Filter node ");
  edListSource = addEdit(form, "edListSource", "List source ");
  edManualListQuery = addEdit(form, "edManualListQuery", "Query ");
  Button4 = named(new QPushButton("Create List"), "Button4");
  form->addRow(Button4);

  lbList = named(new QListWidget, "lbList");
  lbList->setItemDelegate(new WidestRowDelegate(lbList));
  column->addWidget(lbList, 2);
  pmList = named(new QMenu(this), "pmList");
  MenuItem51 = gs::addItem(pmList, "MenuItem51", "Entries to clipboard");
  MenuItem52 = gs::addItem(pmList, "MenuItem52", "Items to clipboard");
  lbList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lbList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmList->popup(lbList->mapToGlobal(at)); });
  sbListLength = new TStatusBar(nullptr, "sbListLength", 2);
  sbListLength->SetPanelWidth(0, 80);
  column->addWidget(sbListLength);
  sbListFN = new TStatusBar(nullptr, "sbListFN", 2);
  sbListFN->SetPanelWidth(0, 30);
  column->addWidget(sbListFN);

  pcList = named(new QTabWidget, "pcList");
  column->addWidget(pcList, 1);
  tsListItem = addPage(pcList, "tsListItem", "List item");
  smList = new TSynEdit(nullptr, "smList");
  smList->SetHighlighter(TSynHighlighter::Xml);
  (new QVBoxLayout(tsListItem))->addWidget(smList);
  tsListFilter = addPage(pcList, "tsListFilter", "Filter list");
  QFormLayout* filter = gs::formOn(tsListFilter);
  edFilterListItems = addEdit(filter, "edFilterListItems", "File ");
  smListFilter = new TSynEdit(nullptr, "smListFilter");
  smListFilter->SetHighlighter(TSynHighlighter::Xml);
  filter->addRow(smListFilter);

  Label3 = named(new QLabel("F5 = go back to corresp. document"), "Label3");
  column->addWidget(Label3);
}
