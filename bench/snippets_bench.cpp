// snippets_bench repaint FILE KEYS: FILE opened in one page of a shown
// editor window; types KEYS keys (a letter and Backspace in turn, press and
// release, so the key-up handler runs) in a text node in the middle of the
// page and times each from the key to the page's next repaint. Prints the
// milliseconds "<median> <first> <last>".
// snippets_bench append FILE RUNS: prints the milliseconds of appending a
// snippet to the body by XPath (InsertCodeSnippet: parse, append,
// serialise, write back) and of X_LoadDoc of the same file, each the
// median of RUNS, as "<append> <load>".
// snippets_bench elements XSD: the first element suggestion in a fresh
// process (the schema read, the children of <p> listed); prints
// "<seconds> <rows>".
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_window.h"
#include "lz_globals.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace {

TfrEditor* openInEditor(const QTemporaryDir& folder, const char* file) {
  const QString link = folder.path() + "/doc.xml";
  if (!QFileInfo::exists(link)) QFile::link(QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath(), link);
  const int slot = Form1->FindFreeEditor();
  Form1->OpenFileFromFN(link.toStdString(), std::string(), std::string());
  return Form1->EditorForm(slot);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Types into the page as the user does: a press and a release per key.
void typeKey(TSynEdit* page, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(page, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(page, &release);
}

using gs::bench::PaintCounter;

// Runs the event loop until Counter has seen another paint (or two seconds
// passed); returns the milliseconds since Timer started.
double untilRepainted(const PaintCounter& counter, int before, const QElapsedTimer& timer) {
  while (counter.paints == before && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

int keyToRepaint(TfrEditor* editor, int keys) {
  // The whole document in one page.
  editor->LoadFullText(editor->GetFullText(false), "100000000", false);
  TSynEdit* page = editor->GetEditor(0);
  editor->show();
  if (!gs::bench::CaretBeforeAnEndTagMidway(page)) return 1;
  PaintCounter counter;
  page->viewport()->installEventFilter(&counter);
  QElapsedTimer timer;
  timer.start();
  untilRepainted(counter, 0, timer);
  std::vector<double> times;
  for (int i = 0; i < keys; ++i) {
    const int before = counter.paints;
    timer.restart();
    if (i % 2 == 0)
      typeKey(page, Qt::Key_A, "a");
    else
      typeKey(page, Qt::Key_Backspace, QString());
    times.push_back(untilRepainted(counter, before, timer));
  }
  if (counter.paints < keys) return 1;
  printf("%.3f %.3f %.3f\n", median(times), times.front(), times.back());
  return 0;
}

int append(TfrEditor* editor, const char* file, int runs) {
  editor->smCodeSnippets->SetText("<entry pn=\"e\" xml:id=\"\">\r\n   <form><orth>x</orth></form>\r\n</entry>");
  const std::string original = editor->GetFullText(false);
  std::vector<double> appends, loads;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    editor->InsertCodeSnippet("e", "//tei:body", "", "", "");
    appends.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (editor->GetFullText(false) == original) return 1;
    editor->LoadFullText(original, std::string(), false);
    timer.restart();
    const std::string loaded = X_LoadDoc(file);
    loads.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (loaded.empty()) return 1;
  }
  printf("%.1f %.1f\n", median(appends), median(loads));
  return 0;
}

int elements(TfrEditor* editor, const char* xsd) {
  Form1->edSchemaPath->setText(QString::fromLocal8Bit(xsd));
  editor->LoadFullText("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body><div><p>\r\n"
                       "</p></div></body></text></TEI>\r\n",
                       std::string(), false);
  TSynEdit* page = editor->GetEditor(0);
  page->SetCaretXY(1, 2);
  QListWidget list;
  QElapsedTimer timer;
  timer.start();
  editor->FillTEIElements(page, &list);
  printf("%.3f %d\n", static_cast<double>(timer.nsecsElapsed()) / 1e9, list.count());
  return list.count() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "repaint" && argc == 4) || (mode == "append" && argc == 4) || (mode == "elements" && argc == 3))) {
    fprintf(stderr, "usage: snippets_bench repaint FILE KEYS | append FILE RUNS | elements XSD\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  QTemporaryDir folder;
  gs::SetProgramFolder(folder.path());
  QDir().mkpath(folder.path() + "/conf/globs");
  QFile store(folder.path() + "/conf/globs/globs.cnf");
  store.open(QIODevice::WriteOnly);
  store.write("Form1.edSplitPos=4000\r\n");
  store.close();
  TForm1::SplashPauseMs = 0;
  Form1 = new TForm1();
  int result = 1;
  if (mode == "elements") {
    const int slot = Form1->FindFreeEditor();
    Form1->OpenEmptyEditor(std::string(), nullptr);
    if (TfrEditor* editor = Form1->EditorForm(slot)) result = elements(editor, argv[2]);
  } else if (TfrEditor* editor = openInEditor(folder, argv[2])) {
    result = mode == "repaint" ? keyToRepaint(editor, atoi(argv[3])) : append(editor, argv[2], atoi(argv[3]));
    editor->SetChangedStatus(false);
  }
  delete Form1;
  return result;
}
