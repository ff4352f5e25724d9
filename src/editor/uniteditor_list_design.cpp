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
#include <QVBoxLayout>
#include <algorithm>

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
// widest row, found with the font's advances once after the rows change:
// showing a list of many thousand rows lays out no row's text, and the
// widest row can still be scrolled to in full.
class WidestRowDelegate : public QStyledItemDelegate {
 public:
  explicit WidestRowDelegate(QListWidget* List) : QStyledItemDelegate(List), list_(List) {
    const QAbstractItemModel* model = List->model();
    const auto forget = [this] { size_ = QSize(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::dataChanged, this, forget);
  }

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (!list_->uniformItemSizes()) return QStyledItemDelegate::sizeHint(Option, Index);
    if (!size_.isValid()) {
      const QSize sample = QStyledItemDelegate::sizeHint(Option, Index);
      const QFontMetrics metrics(Option.font);
      int widest = 0;
      for (int row = 0; row < list_->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(list_->item(row)->text()));
      const int margins = sample.width() - metrics.horizontalAdvance(Index.data().toString());
      size_ = QSize(widest + margins, sample.height());
    }
    return size_;
  }

 private:
  const QListWidget* list_;
  mutable QSize size_;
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
