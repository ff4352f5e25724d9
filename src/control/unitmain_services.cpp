// Services of the control window that other windows call (screenshots,
// sentence separators, a TEI table from the clipboard) and its small
// handlers: the "Forms" entries for its own pages, the macro button and the
// dated folder of the page "Create dir.".
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <algorithm>
#include <climits>

#include "batch_xml.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_graphics.h"
#include "lz_lbs_shell.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_time.h"
#include "uniteditor.h"
#include "unitmacros.h"
#include "unitmain.h"

namespace {

// Each separator followed by ","; all but the first with a blank in front.
const char* const KDefaultSeparators = ".\", !\", ?\", ! \", ., !, ?, \u061F, \u06D4,";

int ScreenSize(const std::string& text) {
  return static_cast<int>(std::clamp<int64_t>(STI(text), INT_MIN, INT_MAX));
}

}  // namespace

std::function<void(int64_t Seconds)> TForm1::ScreenshotSleep = [](int64_t Seconds) {
  QThread::sleep(static_cast<unsigned long>(Seconds));
};

void TForm1::DoScreenshot(const std::string& Target, const std::string& OutFN, const std::string& Width,
                          const std::string& Height, const std::string& Delay) {
  const int width = ScreenSize(Width);
  const int height = ScreenSize(Height);
  const int64_t delay = STI(Delay);
  // Nothing else runs meanwhile, so that the window is pictured as it is.
  if (delay > 0) ScreenshotSleep(delay);
  const std::string path = MkPath_({R_("{progDir}", StartDir().toStdString(), OutFN)});
  QWidget* window = nullptr;
  if (QString::fromStdString(Target).trimmed().compare("{controlForm}", Qt::CaseInsensitive) == 0)
    window = this;
  else
    window = FindFormFromCaption(QString::fromStdString(Target));
  if (window) SaveScreenShot(path, window, width, height, KShowMessage);
}

TStringList* TForm1::CreateSeparatorSL(const std::string& Seps) {
  TStringList* list = S2SL(StrExists(Seps) ? Seps : std::string(KDefaultSeparators), ",");
  if (!list) return CreateStringList();
  for (int i = 0; i < list->Count(); ++i) list->SetString(i, gs::TrimBlanks((*list)[i]));
  return list;
}

std::string TForm1::GetTableFromClipboard() {
  return gs::batch::TableRows(QGuiApplication::clipboard()->text().toStdString());
}

void TForm1::btGoToMacrosClick() {
  if (!frMacros) return;
  frMacros->show();
  frMacros->raise();
}

void TForm1::DateTimePicker1Change() {
  edDatePath->setText(QString::fromStdString(
      MkPath({ShellTreeView1->Path().toStdString(), NormalizedDate_ISO(DateTimePicker1->date())})));
  btCreateDirectories->setFocus();
}

void TForm1::btCreateDirectoriesClick() {
  const std::string path = edDatePath->text().toStdString();
  // A relative path would land wherever the program was started.
  if (!QDir::isAbsolutePath(QString::fromStdString(path))) return;
  EnsureDirectories(path, "isDir");
  if (DE_(path)) MessBox("Ok");
}

void TForm1::ConnectServiceHandlers() {
  mnForms->addAction("Recent files", this, [this] {
    PageControl1->setCurrentWidget(tsRecentFiles);
    smRecentFiles->setFocus();
  });
  mnForms->addAction("Open files", this, [this] { PageControl1->setCurrentWidget(tsOpenForms); });
  mnForms->addAction("Bookmarks", this, [this] {
    PageControl1->setCurrentWidget(tsBookmarks);
    smBookmarks->setFocus();
  });
  connect(btGoToMacros, &QPushButton::clicked, this, [this] { btGoToMacrosClick(); });
  connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { DateTimePicker1Change(); });
  connect(btCreateDirectories, &QPushButton::clicked, this, [this] { btCreateDirectoriesClick(); });
}
