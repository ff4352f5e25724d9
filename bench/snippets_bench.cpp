// snippets_bench keyup FILE KEYS: FILE opened in one page; prints the
// microseconds per typed key (press and release, so the key-up handler
// runs) in a text node in the middle of the page, after a first key there.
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
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lz_globals.h"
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

int keyUp(TfrEditor* editor, int keys) {
  // The whole document in one page.
  editor->LoadFullText(editor->GetFullText(false), "100000000", false);
  TSynEdit* page = editor->GetEditor(0);
  // A line in the middle that holds text between tags.
  int line = page->Lines().Count() / 2;
  for (; line < page->Lines().Count(); ++line)
    if (page->Lines()[line].find("</") != std::string::npos) break;
  const std::string text = page->Lines()[line];
  const size_t end = text.find("</");
  if (end == std::string::npos) return 1;
  page->SetCaretXY(static_cast<int>(QString::fromStdString(text.substr(0, end)).size()) + 1, line + 1);
  // The first key in the middle of a page styles the text up to there and
  // indexes the page's lines once; the figure is the cost of each key after.
  typeKey(page, Qt::Key_A, "a");
  typeKey(page, Qt::Key_Backspace, QString());
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < keys; ++i) {
    if (i % 2 == 0)
      typeKey(page, Qt::Key_A, "a");
    else
      typeKey(page, Qt::Key_Backspace, QString());
  }
  printf("%.1f\n", static_cast<double>(timer.nsecsElapsed()) / 1000.0 / keys);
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
  // As the program itself does (src/app/main.cpp): large allocations on huge pages.
  gs::RestartWithLargePages(argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "keyup" && argc == 4) || (mode == "append" && argc == 4) || (mode == "elements" && argc == 3))) {
    fprintf(stderr, "usage: snippets_bench keyup FILE KEYS | append FILE RUNS | elements XSD\n");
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
    result = mode == "keyup" ? keyUp(editor, atoi(argv[3])) : append(editor, argv[2], atoi(argv[3]));
    editor->SetChangedStatus(false);
  }
  delete Form1;
  return result;
}
