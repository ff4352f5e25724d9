#include "unitprot.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include "control_hooks.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_time.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"

TfrProt* frProt = nullptr;

namespace {

// The log list. Its lines differ in length, so the view measures each; a
// line put at the top would make it measure every line again (a batch run
// logging a thousand long report lines spent a third of its time there).
// Each line is measured once, as it is added.
class LogLines : public QListWidget {
 public:
  void AddAtTop(const QString& Line) {
    auto* item = new QListWidgetItem(Line);
    insertItem(0, item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    item->setSizeHint(itemDelegate()->sizeHint(option, model()->index(0, 0)));
  }
};

}  // namespace

TfrProt::TfrProt() : TForm("frProt", "Logs") {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel1 = new QFrame;
  Panel1->setObjectName("Panel1");
  auto* buttons = new QHBoxLayout(Panel1);
  btStop = new QPushButton("Stop");
  btStop->setObjectName("btStop");
  Button1 = new QPushButton("Clear");
  Button1->setObjectName("Button1");
  buttons->addWidget(btStop);
  buttons->addWidget(Button1);
  buttons->addStretch();
  column->addWidget(Panel1);

  lbProt = new LogLines;
  lbProt->setObjectName("lbProt");
  lbProt->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbProt->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addWidget(lbProt, 1);
  setCentralWidget(central);
  sb1 = new TStatusBar(this, "sb1");
  setStatusBar(sb1);

  pmLbProt = new QMenu(this);
  pmLbProt->setObjectName("pmLbProt");
  pmLbProt->addAction("Clear", this, [this] { MenuItem1Click(); });
  pmLbProt->addAction("To clipboard", this, [this] { MenuItem2Click(); });

  connect(lbProt, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmLbProt->popup(lbProt->viewport()->mapToGlobal(at)); });
  connect(lbProt, &QListWidget::itemDoubleClicked, this, [this] { lbProtDblClick(); });
  gs::OnKeyDown(lbProt, [this](QKeyEvent* key) {
    SBH_KeyDown(lbProt, VirtualKeyFromEvent(key), ShiftStateFromEvent(key));
  });
  connect(btStop, &QPushButton::clicked, this, [this] { btStopClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  FormCreate();
}

TfrProt::~TfrProt() { FormDestroy(); }

void TfrProt::FormCreate() {
  // The panel's buttons stay out of the user's reach.
  Panel1->setFixedHeight(1);
  btStop->hide();
}

void TfrProt::AddItem(const QString& S) {
  if (NotStrExists(S)) return;
  const QString stamp = QString::fromStdString(R_("T", " ", NormalizedNow_ISO()));
  static_cast<LogLines*>(lbProt)->AddAtTop(stamp + ": " + S);
}

QString TfrProt::LoggedFilePath(const QString& Line) {
  const QString marker = "file: \"";
  const int start = Line.indexOf(marker);
  if (start < 0) return {};
  const int from = start + marker.size();
  const int end = Line.indexOf('"', from);
  return end < 0 ? Line.mid(from) : Line.mid(from, end - from);
}

void TfrProt::lbProtDblClick() {
  const QListWidgetItem* item = lbProt->currentItem();
  const QString path = LoggedFilePath(item ? item->text() : QString());
  if (!FileExists_(path)) {
    MessBox("Could not find " + path);
    return;
  }
  if (Form1) Form1->OpenFileFromFN(path.toStdString(), std::string(), std::string());
}

void TfrProt::btStopClick() {
  if (Form1) Form1->GlobalGo = false;
  QCoreApplication::processEvents();
}

void TfrProt::Button1Click() { lbProt->clear(); }

void TfrProt::MenuItem1Click() { lbProt->clear(); }

void TfrProt::MenuItem2Click() {
  QString text;
  for (int i = 0; i < lbProt->count(); ++i) {
    if (lbProt->item(i)->isSelected()) text += lbProt->item(i)->text() + "\r\n";
  }
  QGuiApplication::clipboard()->setText(text.trimmed());
}

void TfrProt::FormDestroy() {
  WriteFormVals(this, false);
  if (lbProt->count() > 0) WriteLogFile();
}

void TfrProt::WriteLogFile() {
  const std::string path = MakeApplicationPath({"conf", "globs", "log_" + NormalizedNow() + ".txt"});
  EnsureDirectories(path);
  TStringList lines;
  for (int i = 0; i < lbProt->count(); ++i) lines.Add(lbProt->item(i)->text().toStdString());
  if (!lines.SaveToFile(QString::fromStdString(path))) MessBox("Could not write " + path);
}
