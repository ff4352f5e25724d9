// The List tab's controls: the fields that build the list, the list with
// its popup and status bars, and the panes of the selected line's XML and
// of the filter list.
#include <QComboBox>
#include <QFormLayout>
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

using gs::addEdit;
using gs::addPage;
using gs::named;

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
