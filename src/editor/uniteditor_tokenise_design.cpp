// The controls of the linguistic and text tools, placed beside the designed
// controls they belong with: the buttons and options of the "Ling. funcs."
// groups, the text tools of the page popup, the
// further "LING. STUFF" items, the annotation list's annotation tools and
// the synchronisation box's popup.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <tuple>

#include "lz_widgets_design.h"
#include "uniteditor.h"
#include "uniteditor_design_parts.h"

using gs::addItem;
using gs::named;

namespace {

// The form that holds Field (a group's form on the "Ling. funcs." page).
QFormLayout* formOf(QWidget* Field) { return qobject_cast<QFormLayout*>(Field->parentWidget()->layout()); }

// A row put right below the row of Field.
void insertBelow(QWidget* Field, const QString& Label, QWidget* Control) {
  QFormLayout* form = formOf(Field);
  int row = -1;
  QFormLayout::ItemRole role;
  form->getWidgetPosition(Field, &row, &role);
  if (Label.isEmpty())
    form->insertRow(row + 1, Control);
  else
    form->insertRow(row + 1, Label, Control);
}

void insertBelow(QWidget* Field, QWidget* Control) { insertBelow(Field, QString(), Control); }

}  // namespace

void TfrEditor::BuildLingControls() {
  btChunkAll = named(new QPushButton("Chunk all"), "btChunkAll");
  insertBelow(edSentEleName, btChunkAll);

  cbXMLSpacePreserve = named(new QCheckBox("@xml:space=\"preserve\""), "cbXMLSpacePreserve");
  btTokeniseAll = named(new QPushButton("Tokenise all"), "btTokeniseAll");
  cbJoin = named(new QCheckBox("@join=\"right\""), "cbJoin");
  ToggleBox1 = named(new QPushButton("Create IDs on tokens"), "ToggleBox1");
  ToggleBox1->setCheckable(true);
  insertBelow(edPCEleName, cbXMLSpacePreserve);
  insertBelow(cbXMLSpacePreserve, btTokeniseAll);
  insertBelow(edPunctuations, cbJoin);
  insertBelow(cbJoin, ToggleBox1);

  // The statistics source above its settings.
  auto* source = new QWidget;
  auto* sourceRow = new QHBoxLayout(source);
  sourceRow->setContentsMargins(0, 0, 0, 0);
  Button7 = named(new QPushButton("Count word forms in"), "Button7");
  cbFromClipboard = named(new QCheckBox("From clipboard"), "cbFromClipboard");
  sourceRow->addWidget(Button7);
  sourceRow->addWidget(cbFromClipboard);
  sourceRow->addStretch();
  formOf(edStatisticsXPath)->insertRow(0, source);

  // The groups stand on one form.
  QFormLayout* groups = formOf(edChunkingXPath->parentWidget());
  QFormLayout* noske = gs::groupForm(gs::addGroup(groups, "Noske"));
  Button26 = named(new QPushButton("Export"), "Button26");
  noske->addRow(Button26);
  edNoskeExportPath = gs::addEdit(noske, "edNoskeExportPath", "File name ");

  pmSMTextEditor->insertSeparator(N5->menuAction());
  for (auto [item, name, caption] : {
           std::tuple{&MenuItem4, "MenuItem4", "Wrap lines"},
           std::tuple{&MenuItem12, "MenuItem12", "Insert table from clipboard"},
           std::tuple{&MenuItem13, "MenuItem13", "Toggle display of special characters"},
           std::tuple{&MenuItem_dms_2_decimal, "MenuItem_dms_2_decimal", "Geocoords: DMS --> decimal"},
           std::tuple{&MenuItem_decimal_2_dms, "MenuItem_decimal_2_dms", "Geocoords: decimal --> DMS"},
       }) {
    *item = named(new QAction(caption, pmSMTextEditor), name);
    pmSMTextEditor->insertAction(N5->menuAction(), *item);
  }
  pmSMTextEditor->insertSeparator(N5->menuAction());

  MenuItem55 = addItem(N5, "MenuItem55", "Markup paragraphs in selection");
  MenuItem59 = addItem(N5, "MenuItem59", "Sort selected lines");
  MenuItem61 = addItem(N5, "MenuItem61", "Merge all elements into first element");
  MenuItem60 = addItem(N5, "MenuItem60", "Transcribe selection");

  MenuItem56 = addItem(pmAnnotations, "MenuItem56", "Auto. assign phr + annotation");
  MenuItem63 = addItem(pmAnnotations, "MenuItem63", "Annotate w elements");

  pmSynchronise = named(new QMenu(this), "pmSynchronise");
  MenuItem49 = addItem(pmSynchronise, "MenuItem49", "Update");
  cbSynchronisedForm->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cbSynchronisedForm, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmSynchronise->popup(cbSynchronisedForm->mapToGlobal(at)); });
}
