#include "unitprot.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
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

// The log list. A batch run adds a line for every file, thousands in a
// run, so adding one must not cost more as the list grows:
// - every line has the same height and the width of the widest line, which
//   is measured only when the list is laid out, for the lines added since
//   (a long run logging to a hidden log measures nothing);
// - while the list is shown, it is laid out again at most every 100 ms,
//   not after every line (each layout goes over every line).
class LogLines : public QListWidget {
 public:
  LogLines() {
    setUniformItemSizes(true);
    setItemDelegate(new WidestLineDelegate(this));
    relayout_.setSingleShot(true);
    relayout_.setInterval(100);
    connect(&relayout_, &QTimer::timeout, this, [this] { QListWidget::rowsInserted({}, 0, 0); });
    // Lines put anywhere but at the top (a paste adds at the end) or taken
    // out make the widest line unknown: every line is measured again.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
      if (first != 0) RemeasureAll();
    });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { RemeasureAll(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { RemeasureAll(); });
  }

  // The list's own teardown empties the model: its signals must not reach
  // the part of this object that is already gone.
  ~LogLines() override { model()->disconnect(this); }

  void AddAtTop(const QString& Line) { insertItem(0, new QListWidgetItem(Line)); }

 protected:
  void rowsInserted(const QModelIndex& Parent, int First, int Last) override {
    if (!isVisible()) {
      QListWidget::rowsInserted(Parent, First, Last);
      return;
    }
    if (!relayout_.isActive()) relayout_.start();
  }

 private:
  // Gives every line the size of the widest one, measuring the lines that
  // came on top since the last call.
  class WidestLineDelegate : public QStyledItemDelegate {
   public:
    explicit WidestLineDelegate(LogLines* List) : QStyledItemDelegate(List), list_(List) {}
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
      const int unmeasured = list_->count() - list_->measured_;
      if (unmeasured > 0 || !lineSize_.isValid()) {
        QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        const QFontMetrics metrics(Option.font);
        const int margins = size.width() - metrics.horizontalAdvance(Index.data().toString());
        for (int row = 0; row < unmeasured; ++row)
          list_->widest_ = std::max(list_->widest_, metrics.horizontalAdvance(list_->item(row)->text()));
        list_->measured_ = list_->count();
        lineSize_ = QSize(list_->widest_ + margins, size.height());
      }
      return lineSize_;
    }

   private:
    LogLines* list_;
    mutable QSize lineSize_;
  };

  void RemeasureAll() {
    measured_ = 0;
    widest_ = 0;
  }

  QTimer relayout_;
  int measured_ = 0;
  int widest_ = 0;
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
