// beside_bench: long work done beside the window, as a user waits for it,
// with the longest time the event loop went without handling its events
// (a 1 ms ticker). One run per process, offscreen. Every mode prints
// "<seconds> <longest pause ms>" and what it counted.
//   remote URL TIMEOUT          a dictionary record read (GetKVRRecord) of URL
//                               with the client's time-out TIMEOUT seconds;
//                               prints also the error kind ("ok" when none)
//   outline FILE XSL            the structure window's outline of FILE's text
//                               through XSL, until the page has loaded, the
//                               web engine already running; prints also the
//                               outline's bytes
//   suggest FILE ELEMENTS VALUE the suggestion pop-up's value list of FILE;
//                               prints also the rows
//   dedup FILE XPATH            de-duplication of a copy of FILE over XPATH;
//                               prints also the elements removed
//   validate DIR N              validation of N small broken files in DIR,
//                               STOP clicked once ten are reported: prints the
//                               seconds from STOP to the end and the pause
//   command                     macro runCommandLine(sleep 30), Stop clicked
//                               after 0.5 s: prints the seconds from Stop to
//                               the end of the run and the pause
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_window.h"
#include "lz_dialogs.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_http.h"
#include "lz_lbs.h"
#include "lz_lbs_shell.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "unitdictfuncs.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitprot.h"
#include "unitstructure.h"
#include "unitsuggest.h"

namespace {

class Quiet : public gs::DialogPort {
 public:
  void message(const QString& text) override { last = text; }
  bool yesNo(const QString&) override { return true; }
  TModalResult yesNoAbort(const QString&) override { return mrNo; }
  bool inputQuery(const QString&, const QString&, QString&) override { return false; }
  QString openFileName(const gs::FileDialogRequest&) override { return {}; }
  QString saveFileName(const gs::FileDialogRequest&) override { return {}; }
  QString directory(const gs::FileDialogRequest&) override { return {}; }
  QString last;
};

std::string absolute(const char* file) { return QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath().toStdString(); }

int remote(const char* url, const char* timeout) {
  SetConfVal(gs::KHttpTimeoutKey, timeout, false);
  gs::HttpClient client;
  gs::HttpResult result;
  qint64 pause = 0;
  const double s = gs::bench::Timed([&] { result = GetKVRRecord(client, url, "u", SHA256Encrypt("p"), "", ""); }, pause);
  printf("%.4f %lld %s\n", s, static_cast<long long>(pause),
         result.ok ? "ok" : gs::HttpErrorKindName(result.kind).c_str());
  return 0;
}

// The web engine running, as in the program once the control window has
// shown its bookmark page: the engine's own start is no part of the outline.
void startWebEngine() {
  QWebEnginePage page;
  QEventLoop loaded;
  QObject::connect(&page, &QWebEnginePage::loadFinished, &loaded, &QEventLoop::quit);
  page.setHtml("<html><body>start</body></html>");
  loaded.exec();
}

int outline(const char* file, const char* xsl) {
  std::string text;
  if (!gs::ReadFileBytes(QString::fromLocal8Bit(file), text)) return 1;
  startWebEngine();
  frStructure = new TfrStructure();
  frStructure->edXSLStructFN->setText(QString::fromStdString(absolute(xsl)));
  bool loaded = false;
  qint64 pause = 0;
  const double s = gs::bench::Timed(
      [&] {
        frStructure->ShowStructure(text);
        QWebEnginePage* page = frStructure->Browser()->page();
        QEventLoop waiting;
        QObject::connect(page, &QWebEnginePage::loadFinished, &waiting, [&](bool ok) {
          loaded = ok;
          waiting.quit();
        });
        QTimer::singleShot(600000, &waiting, &QEventLoop::quit);
        waiting.exec();
      },
      pause);
  printf("%.4f %lld %zu\n", s, static_cast<long long>(pause), frStructure->smHTML->Text().size());
  return loaded ? 0 : 1;
}

int suggest(const char* file, const char* elements, const char* value) {
  frSuggest = new TfrSuggest();
  qint64 pause = 0;
  const double s =
      gs::bench::Timed([&] { frSuggest->ShowSuggestList(absolute(file), "", elements, value, "", "", "", "", ""); }, pause);
  const int rows = frSuggest->lbSuggest->count();
  printf("%.4f %lld %d\n", s, static_cast<long long>(pause), rows);
  return rows > 0 ? 0 : 1;
}

int dedup(const QTemporaryDir& folder, const char* file, const char* xpath) {
  const QString copy = folder.path() + "/dedup.xml";
  if (!QFile::copy(QString::fromLocal8Bit(file), copy)) return 1;
  Form1->lbFileList->addItem(copy);
  Form1->cbDeduplElement->setCurrentText(xpath);
  qint64 pause = 0;
  const double s = gs::bench::Timed([&] { Form1->StartDeduplcation(); }, pause);
  printf("%.4f %lld %lld\n", s, static_cast<long long>(pause), static_cast<long long>(Form1->DeduplRemoved));
  return 0;
}

int validate(const char* dir, int count) {
  const QString folder = QFileInfo(QString::fromLocal8Bit(dir)).absoluteFilePath();
  QDir().mkpath(folder);
  for (int i = 0; i < count; ++i) {
    QFile file(folder + QString("/f%1.xml").arg(i, 5, 10, QChar('0')));
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.write("<TEI>\n<p>\n</TEI>\n");
  }
  Form1->FilterComboBox1->setCurrentText("*.xml");
  Form1->ShellTreeView1->SetPath(folder + "/");
  QElapsedTimer sinceStop;
  QObject::connect(frProt->lbProt->model(), &QAbstractItemModel::rowsInserted, Form1, [&] {
    if (frProt->lbProt->count() == 11)
      QTimer::singleShot(0, Form1, [&] {
        Form1->btGlobalStop->click();
        sinceStop.start();
      });
  });
  qint64 pause = 0;
  gs::bench::Timed([&] { Form1->BulkValidate(); }, pause);
  printf("%.4f %lld %d\n", sinceStop.isValid() ? static_cast<double>(sinceStop.nsecsElapsed()) / 1e9 : -1.0,
         static_cast<long long>(pause), frProt->lbProt->count());
  return sinceStop.isValid() ? 0 : 1;
}

int command() {
  frMacros = new TfrMacros();
  QElapsedTimer sinceStop;
  QTimer::singleShot(500, frMacros, [&] {
    frMacros->btStopClick();
    sinceStop.start();
  });
  qint64 pause = 0;
  gs::bench::Timed([&] { frMacros->ExecMacros("runCommandLine(sleep 30, );", 0); }, pause);
  printf("%.4f %lld\n", static_cast<double>(sinceStop.nsecsElapsed()) / 1e9, static_cast<long long>(pause));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  const bool known = (mode == "remote" && argc == 4) || (mode == "outline" && argc == 4) ||
                     (mode == "suggest" && argc == 5) || (mode == "dedup" && argc == 4) ||
                     (mode == "validate" && argc == 4) || (mode == "command" && argc == 2);
  if (!known) {
    fprintf(stderr,
            "usage: beside_bench remote URL TIMEOUT | outline FILE XSL | suggest FILE ELEMENTS VALUE | "
            "dedup FILE XPATH | validate DIR N | command\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  Quiet dialogs;
  gs::setDialogPort(&dialogs);
  QTemporaryDir folder;
  gs::bench::StartControlWindow(folder);
  frProt = new TfrProt();
  QCoreApplication::processEvents();
  if (mode == "remote") return remote(argv[2], argv[3]);
  if (mode == "outline") return outline(argv[2], argv[3]);
  if (mode == "suggest") return suggest(argv[2], argv[3], argv[4]);
  if (mode == "dedup") return dedup(folder, argv[2], argv[3]);
  if (mode == "validate") return validate(argv[2], atoi(argv[3]));
  return command();
}
