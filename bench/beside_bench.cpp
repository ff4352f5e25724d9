// beside_bench: long work done beside the window, as a user waits for it,
// with the longest time the event loop went without handling its events
// (a 1 ms ticker). One run per process, offscreen, started as the program
// starts (the allocator setting). Every mode prints "<seconds> <longest
// pause ms>" and what it counted.
//   remote URL TIMEOUT          a dictionary record read (GetKVRRecord) of URL
//                               with the client's time-out TIMEOUT seconds;
//                               prints also the error kind ("ok" when none);
//                               the pause holds the first showing of the
//                               "Dictionary service" wait window
//   outline FILE XSL            the structure window's outline of FILE's text
//                               through XSL, until the page has loaded, the
//                               web engine already running; prints also the
//                               outline's bytes and the longest pause of
//                               closing the window then (2 s watched)
//   outlinestop FILE XSL        the same outline, Stop clicked (or, with
//   outlineclose FILE XSL       outlineclose, the window closed) 1 s into
//                               it: prints the seconds from the click to the
//                               end of the wait and the longest pause from
//                               the click on (2 s watched)
//   suggest FILE ELEMENTS VALUE the suggestion pop-up's value list of FILE;
//                               prints also the rows
//   dedup FILE XPATH            de-duplication of a copy of FILE over XPATH;
//                               prints also the elements removed
//   validate DIR N              validation of N small broken files in DIR,
//                               STOP clicked once ten are reported: prints the
//                               seconds from STOP to the end and the pause of
//                               the whole run
//   command                     macro runCommandLine(sleep 30), Stop clicked
//                               after 0.5 s: prints the seconds from Stop to
//                               the end of the run and the pause
//   lemma DICT TEXT             Enter on the "lemma" query template with TEXT
//                               in a local dictionary window on DICT, until
//                               the first record shows; prints also the hits
//   firstkey FILE               FILE opened in one page of a shown editor
//                               window, the first key typed in a text node
//                               mid-page: prints the seconds to the page's
//                               repaint and the longest pause from the key
//                               on (1 s watched)
//   annotopen FILE              FILE opened with "Open with annotation
//                               editor" ticked (annotation XPaths set) until
//                               its pages are filled
//   firstvalidation DICT XSD    the first validation of DICT against the TEI
//                               schema XSD in a fresh process, as the window
//                               does it: prints the seconds of the schema's
//                               compile and of the check after it, the
//                               result's first line, and the process's
//                               resident megabytes after the validation,
//                               once the unused schema is given back, and
//                               30 s of idle events later
// With GS_PAUSE_TRACE set, every pause over 50 ms is printed to standard
// error with its end on the monotonic clock (to find it in a profile).
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ctime>
#include <string>

#include "bench_window.h"
#include "lz_dialogs.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_http.h"
#include "lz_lbs.h"
#include "lz_lbs_shell.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "unitdictfuncs.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitprot.h"
#include "unitstructure.h"
#include "unitsuggest.h"
#include "uniteditor.h"

namespace {

class Quiet : public gs::DialogPort {
 public:
  void message(const QString& text) override { last = text; }
  // Yes, but a dictionary without identifiers stays as it is.
  bool yesNo(const QString& text) override {
    return !text.startsWith("The entries of this dictionary have no identifiers");
  }
  TModalResult yesNoAbort(const QString&) override { return mrNo; }
  bool inputQuery(const QString&, const QString&, QString&) override { return false; }
  QString openFileName(const gs::FileDialogRequest&) override { return {}; }
  QString saveFileName(const gs::FileDialogRequest&) override { return {}; }
  QString directory(const gs::FileDialogRequest&) override { return {}; }
  QString last;
};

// The longest time the event loop went without handling its events from
// the last Restart on (a 1 ms ticker).
class PauseWatch {
 public:
  PauseWatch() {
    ticker_.setInterval(1);
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
      const qint64 pause = sinceTick_.restart();
      longest_ = std::max(longest_, pause);
      if (pause > 50 && qEnvironmentVariableIsSet("GS_PAUSE_TRACE")) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        fprintf(stderr, "pause %lld ms until %ld.%06ld\n", static_cast<long long>(pause), static_cast<long>(now.tv_sec),
                now.tv_nsec / 1000);
      }
    });
    ticker_.start();
    Restart();
  }
  void Restart() {
    longest_ = 0;
    sinceTick_.start();
  }
  qint64 Longest() const { return std::max(longest_, sinceTick_.elapsed()); }

 private:
  QTimer ticker_;
  QElapsedTimer sinceTick_;
  qint64 longest_ = 0;
};

// Handles events for Ms milliseconds: what a window does after a click
// (deferred deletes, the engine's work) counts too.
void settle(int Ms) {
  QEventLoop waiting;
  QTimer::singleShot(Ms, &waiting, &QEventLoop::quit);
  waiting.exec();
}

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

// Waits for the next load of the structure window's page to end.
bool pageLoaded() {
  QWebEnginePage* page = frStructure->Browser()->page();
  QEventLoop waiting;
  bool loaded = false;
  QObject::connect(page, &QWebEnginePage::loadFinished, &waiting, [&](bool ok) {
    loaded = ok;
    waiting.quit();
  });
  QTimer::singleShot(600000, &waiting, &QEventLoop::quit);
  waiting.exec();
  return loaded;
}

void startStructureWindow(const char* xsl) {
  startWebEngine();
  frStructure = new TfrStructure();
  frStructure->edXSLStructFN->setText(QString::fromStdString(absolute(xsl)));
  frStructure->show();
}

int outline(const char* file, const char* xsl) {
  std::string text;
  if (!gs::ReadFileBytes(QString::fromLocal8Bit(file), text)) return 1;
  startStructureWindow(xsl);
  bool loaded = false;
  qint64 pause = 0;
  const double s = gs::bench::Timed(
      [&] {
        frStructure->ShowStructure(text);
        loaded = pageLoaded();
      },
      pause);
  const size_t bytes = frStructure->smHTML->Text().size();
  PauseWatch closing;
  frStructure->close();
  settle(2000);
  printf("%.4f %lld %zu %lld\n", s, static_cast<long long>(pause), bytes, static_cast<long long>(closing.Longest()));
  return loaded ? 0 : 1;
}

// Stop (or a close of the window) 1 s into the outline.
int outlineStopped(const char* file, const char* xsl, bool byClose) {
  std::string text;
  if (!gs::ReadFileBytes(QString::fromLocal8Bit(file), text)) return 1;
  startStructureWindow(xsl);
  PauseWatch watch;
  QElapsedTimer sinceClick;
  QTimer::singleShot(1000, frStructure, [&] {
    watch.Restart();
    sinceClick.start();
    if (byClose)
      frStructure->close();
    else
      frStructure->btStop->click();
  });
  frStructure->ShowStructure(text);
  const double s = sinceClick.isValid() ? static_cast<double>(sinceClick.nsecsElapsed()) / 1e9 : -1.0;
  settle(2000);
  printf("%.4f %lld\n", s, static_cast<long long>(watch.Longest()));
  return sinceClick.isValid() ? 0 : 1;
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

void copyResource(const QTemporaryDir& folder, const QString& relative) {
  QDir().mkpath(QFileInfo(folder.path() + "/" + relative).path());
  QFile::copy(QCoreApplication::applicationDirPath() + "/" + relative, folder.path() + "/" + relative);
}

// A local dictionary window on DICT through a profile made from the shipped
// template, as a user opens one.
TfrEditor* openDictionary(const QTemporaryDir& folder, const char* dict) {
  copyResource(folder, "xsl/format_dict_entry.xsl");
  copyResource(folder, "templates/dictEntryStyle_template.xsl");
  QFile source(QCoreApplication::applicationDirPath() + "/templates/tei_dict_profile_template.xml");
  if (!source.open(QIODevice::ReadOnly)) return nullptr;
  QString text = QString::fromUtf8(source.readAll());
  text.replace("<f name=\"dictFileName\"><string>dictionary.xml</string>",
               "<f name=\"dictFileName\"><string>" + QString::fromStdString(absolute(dict)) + "</string>");
  const QString path = folder.path() + "/bench_xprofile.xml";
  QFile profile(path);
  if (!profile.open(QIODevice::WriteOnly)) return nullptr;
  profile.write(text.toUtf8());
  profile.close();
  const int slot = Form1->FindFreeEditor();
  Form1->OpenFileFromFN(path.toStdString(), std::string(), std::string());
  return Form1->EditorForm(slot);
}

int lemma(const QTemporaryDir& folder, const char* dict, const char* query) {
  TfrEditor* editor = openDictionary(folder, dict);
  if (!editor || editor->dcDict.isNull()) return 1;
  editor->show();
  settle(500);
  editor->cbQueryTemplates->setCurrentText("lemma");
  editor->smDictQuery->SetText(query);
  qint64 pause = 0;
  const double s = gs::bench::Timed(
      [&] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->smDictQuery, &enter);
      },
      pause);
  const int hits = editor->lbDictResults->count();
  printf("%.4f %lld %d\n", s, static_cast<long long>(pause), hits);
  editor->SetChangedStatus(false);
  return hits > 0 ? 0 : 1;
}

int firstKey(const QTemporaryDir& folder, const char* file) {
  Form1->edSplitPos->setText("100000000");
  TfrEditor* editor = gs::bench::OpenInEditor(folder, file);
  if (!editor) return 1;
  editor->show();
  TSynEdit* page = editor->GetEditor(0);
  if (!gs::bench::CaretBeforeAnEndTagMidway(page)) return 1;
  gs::bench::PaintCounter counter;
  page->viewport()->installEventFilter(&counter);
  settle(1000);
  PauseWatch watch;
  QElapsedTimer sinceKey;
  sinceKey.start();
  const int before = counter.paints;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(page, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(page, &release);
  while (counter.paints == before && sinceKey.elapsed() < 10000) QCoreApplication::processEvents();
  const double s = static_cast<double>(sinceKey.nsecsElapsed()) / 1e9;
  settle(1000);
  printf("%.4f %lld\n", s, static_cast<long long>(watch.Longest()));
  editor->SetChangedStatus(false);
  return counter.paints > before ? 0 : 1;
}

int annotationOpen(const QTemporaryDir& folder, const char* file) {
  Form1->cbAnnotationEditor->setChecked(true);
  Form1->edAnnotXPath->setText("//tei:standOff/tei:fs");
  Form1->edAnnotDisplayXPath->setText(".//tei:string");
  TfrEditor* editor = nullptr;
  qint64 pause = 0;
  const double s = gs::bench::Timed([&] { editor = gs::bench::OpenInEditor(folder, file); }, pause);
  printf("%.4f %lld\n", s, static_cast<long long>(pause));
  return editor ? 0 : 1;
}

long residentMegabytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
  return -1;
}

int firstValidation(const char* dict, const char* xsd) {
  std::string text;
  if (!gs::ReadFileBytes(QString::fromLocal8Bit(dict), text)) return 1;
  const std::string schema = absolute(xsd);
  Form1->edSchemaPath->setText(QString::fromStdString(schema));
  std::string result;
  qint64 pause = 0;
  QElapsedTimer phase;
  double compile = 0;
  const double s = gs::bench::Timed(
      [&] {
        phase.start();
        Form1->WaitForTEISchemaCompile(schema);
        compile = static_cast<double>(phase.nsecsElapsed()) / 1e9;
        int32_t line = 0, pos = 0;
        result = Form1->Validate(text, line, pos, true);
      },
      pause);
  const long validated = residentMegabytes();
  TForm1::SchemaIdleMs = 0;
  Form1->ReleaseIdleTEISchema();
  const long released = residentMegabytes();
  // What was given back stays given back while the program idles.
  QEventLoop idle;
  QTimer::singleShot(30000, &idle, &QEventLoop::quit);
  idle.exec();
  printf("%.4f %lld %.4f %.4f %ld %ld %ld %s\n", s, static_cast<long long>(pause), compile, s - compile, validated,
         released, residentMegabytes(), result.substr(0, result.find_first_of("\r\n")).c_str());
  return result == "Valid" ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  const std::string mode = argc >= 2 ? argv[1] : "";
  const bool known = (mode == "remote" && argc == 4) || (mode == "outline" && argc == 4) ||
                     (mode == "outlinestop" && argc == 4) || (mode == "outlineclose" && argc == 4) ||
                     (mode == "suggest" && argc == 5) || (mode == "dedup" && argc == 4) ||
                     (mode == "validate" && argc == 4) || (mode == "command" && argc == 2) ||
                     (mode == "lemma" && argc == 4) || (mode == "firstkey" && argc == 3) ||
                     (mode == "annotopen" && argc == 3) || (mode == "firstvalidation" && argc == 4);
  if (!known) {
    fprintf(stderr,
            "usage: beside_bench remote URL TIMEOUT | outline FILE XSL | outlinestop FILE XSL | "
            "outlineclose FILE XSL | suggest FILE ELEMENTS VALUE | dedup FILE XPATH | validate DIR N | command | "
            "lemma DICT TEXT | firstkey FILE | annotopen FILE | firstvalidation DICT XSD\n");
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
  std::unique_ptr<PauseWatch> traced;
  if (qEnvironmentVariableIsSet("GS_PAUSE_TRACE")) traced = std::make_unique<PauseWatch>();
  const auto run = [&]() -> int {
    if (mode == "remote") return remote(argv[2], argv[3]);
    if (mode == "outline") return outline(argv[2], argv[3]);
    if (mode == "outlinestop" || mode == "outlineclose")
      return outlineStopped(argv[2], argv[3], mode == "outlineclose");
    if (mode == "suggest") return suggest(argv[2], argv[3], argv[4]);
    if (mode == "dedup") return dedup(folder, argv[2], argv[3]);
    if (mode == "validate") return validate(argv[2], atoi(argv[3]));
    if (mode == "lemma") return lemma(folder, argv[2], argv[3]);
    if (mode == "firstkey") return firstKey(folder, argv[2]);
    if (mode == "annotopen") return annotationOpen(folder, argv[2]);
    if (mode == "firstvalidation") return firstValidation(argv[2], argv[3]);
    return command();
  };
  const int status = run();
  // The figures reach the suite whatever the teardown does; the windows go
  // before the application, the web engine's pages before its profile.
  fflush(stdout);
  traced.reset();
  delete frStructure;
  frStructure = nullptr;
  delete frSuggest;
  frSuggest = nullptr;
  delete Form1;
  Form1 = nullptr;
  return status;
}
