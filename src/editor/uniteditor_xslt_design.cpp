// The controls of the stylesheet runs and side editors, added to the tabs
// the window's design made: "Apply XSLT" on the XSL tab, the error pane,
// the CSS tab's "Auto Save" and second list, the HTML tab's "Browse", the
// script lists, the load history on the Debug tab, the embedded browser's
// place and status bar, the side editors' popup menus.
#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "uniteditor_design_parts.h"

using gs::addItem;
using gs::named;

namespace {

QBoxLayout* boxOf(QWidget* page) {
  if (!page->layout()) new QVBoxLayout(page);
  return static_cast<QBoxLayout*>(page->layout());
}

QMenu* popupMenu(QWidget* owner, QWidget* control, const char* name) {
  QMenu* menu = named(new QMenu(owner), name);
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                   [control, menu](const QPoint& at) { menu->popup(control->mapToGlobal(at)); });
  return menu;
}

}  // namespace

void TfrEditor::BuildXsltControls() {
  // XSL: "Apply XSLT" with its target under the stylesheet.
  auto* applyRow = new QHBoxLayout;
  buttonApplyXSLT = named(new QPushButton("Apply XSLT"), "buttonApplyXSLT");
  rbBrowser = named(new QRadioButton("Browse"), "rbBrowser");
  rbReturnToEditor = named(new QRadioButton("Return to editor"), "rbReturnToEditor");
  rbBrowser->setChecked(true);
  applyRow->addWidget(buttonApplyXSLT);
  applyRow->addWidget(rbBrowser);
  applyRow->addWidget(rbReturnToEditor);
  applyRow->addStretch();
  boxOf(tsXSL)->addLayout(applyRow);
  MenuItem11 = addItem(pmXSL, "MenuItem11", "Choose colour (CTRL + O)");
  MenuItem15 = addItem(pmXSL, "MenuItem15", "Indent");
  MenuItem20 = addItem(pmXSL, "MenuItem20", "Find all @classes");
  MenuItem40 = addItem(pmXSL, "MenuItem40", "Extract template nodes");
  MenuItem29 = addItem(pmXSL, "MenuItem29", "Go to XML editor (F7)");
  MenuItem16 = addItem(pmXSL, "MenuItem16", "Retransform all in directory");

  smXSLErrors = new TSynEdit(nullptr, "smXSLErrors");
  boxOf(tsXSLErrors)->addWidget(smXSLErrors);
  PageControl1->setTabVisible(PageControl1->indexOf(tsXSLErrors), false);

  cbAutoSaveCSS = named(new QCheckBox("Auto Save"), "cbAutoSaveCSS");
  boxOf(tsCSS)->insertWidget(1, cbAutoSaveCSS);
  ListBox1 = named(new QListWidget, "ListBox1");
  ListBox1->setMaximumHeight(60);
  boxOf(tsCSS)->addWidget(ListBox1);
  pmCSS = popupMenu(this, smCSS, "pmCSS");
  MenuItem18 = addItem(pmCSS, "MenuItem18", "Show Colour Dialogue (CTRL + O)");
  MenuItem33 = addItem(pmCSS, "MenuItem33", "Redo Labels (F5)");
  MenuItem30 = addItem(pmCSS, "MenuItem30", "Go to XML Editor (F7)");

  Button29 = named(new QPushButton("Browse"), "Button29");
  boxOf(tsHTML)->insertWidget(1, Button29, 0, Qt::AlignLeft);
  pmHTML = popupMenu(this, smHTML, "pmHTML");
  MenuItem19 = addItem(pmHTML, "MenuItem19", "Extract classes");
  MenuItem31 = addItem(pmHTML, "MenuItem31", "Go to XML Editor (F7)");

  // JS: the function and event-binding lists on two tabs.
  pcJSLists = named(new QTabWidget, "pcJSLists");
  tsJSFuncs = named(new QWidget, "tsJSFuncs");
  tsJQuery = named(new QWidget, "tsJQuery");
  lbJSFuncs = named(new QListWidget, "lbJSFuncs");
  boxOf(tsJSFuncs)->addWidget(lbJSFuncs);
  boxOf(tsJS)->removeWidget(lbJQuery);
  boxOf(tsJQuery)->addWidget(lbJQuery);
  pcJSLists->addTab(tsJSFuncs, "JSFuncs");
  pcJSLists->addTab(tsJQuery, "JQuery");
  pcJSLists->setMaximumHeight(160);
  boxOf(tsJS)->addWidget(pcJSLists);
  pmJS = popupMenu(this, smJS, "pmJS");
  MenuItem50 = addItem(pmJS, "MenuItem50", "Extract functions (F5)");

  smLoadItems = new TSynEdit(nullptr, "smLoadItems");
  boxOf(tsDebug)->addWidget(smLoadItems);

  // Browser: the view goes into pnChromium1 when first needed (an engine
  // page costs a process); the stretch under the address row gives way.
  QBoxLayout* browser = boxOf(tsBrowser);
  if (browser->count() > 0 && browser->itemAt(browser->count() - 1)->spacerItem())
    delete browser->takeAt(browser->count() - 1);
  pnChromium1 = named(new QWidget, "pnChromium1");
  auto* view = new QVBoxLayout(pnChromium1);
  view->setContentsMargins(0, 0, 0, 0);
  browser->addWidget(pnChromium1, 1);
  sb1 = new TStatusBar(nullptr, "sb1", 1);
  sb1->setSizeGripEnabled(false);
  browser->addWidget(sb1);

  miCompleteTransform = new QAction("Complete transform (F8)", pmSMTextEditor);
  miCompleteTransform->setObjectName("miCompleteTransform");
  pmSMTextEditor->insertAction(miPartialTransform, miCompleteTransform);
  btCancelTransform = named(new QPushButton("Cancel"), "btCancelTransform");
  btCancelTransform->hide();
  if (auto* pages = qobject_cast<QBoxLayout*>(tsXML->layout())) pages->insertWidget(pages->indexOf(pb1) + 1, btCancelTransform);
}
