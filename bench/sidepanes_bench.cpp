// The side panes of an editor window as a user waits for them, each run the
// first of a fresh process; opening the document is not timed.
//
// sidepanes_bench transform FILE: FILE names its stylesheet by
//   xml-stylesheet; "Complete transform" (F8) with libxslt: the text
//   fetched, the stylesheet loaded, the text transformed, the HTML written
//   (the browser asked to load it, not waited for); prints "<seconds>
//   <HTML bytes> <status shown while at work>".
// sidepanes_bench saxon FILE: the same run with Saxon; prints "<seconds>
//   <HTML bytes>".
// sidepanes_bench cancel FILE DELAYMS: a Saxon run of FILE, Cancel pressed
//   DELAYMS after the start; prints "<seconds from Cancel to the window's
//   answer> <1 when the run reported itself cancelled>".
// sidepanes_bench retransform DIR XSL: "Retransform all in directory" over
//   the *.xml files of DIR listed in the control window; prints "<seconds>
//   <HTML files written> <progress bar's last value> <longest pause ms>".
// sidepanes_bench list FILE NODE TEMPLATE OUT: CreateList over FILE; prints
//   "<seconds> <lines>" and writes the list's lines to OUT afterwards.
// sidepanes_bench listfiles DIR NODE TEMPLATE: CreateList over the files of
//   DIR ("(files)"); prints "<seconds> <lines> <longest pause ms>".
// sidepanes_bench navig FILE ID: NavigToID; prints "<seconds> <caret's
//   absolute line, 1-based>".
// sidepanes_bench diff FILE OTHER: FILE and OTHER in two windows paired
//   for synchronisation, carets on the first line; FindNextDifferentLine;
//   prints "<seconds> <caret's absolute line, 1-based>" and exits 1 when no
//   difference was reported.
// The pause is the longest gap between two ticks of a 1 ms timer during
// the run: how long the window leaves the user without an answer.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "bench_window.h"
#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace {

using gs::bench::Timed;

// Messages are kept (the difference found, a failure) instead of shown.
class KeptMessages : public gs::bench::QuietDialogs {
 public:
  QString last;
  void message(const QString& text) override { last = text; }
};

qint64 FileSize(const QString& path) { return QFileInfo(path).size(); }

// The window's HTML output beside the linked document.
QString HtmlBeside(const QTemporaryDir& folder) { return folder.path() + "/doc.html"; }

int CompleteTransform(const QTemporaryDir& folder, TfrEditor* editor, bool saxon) {
  editor->rbSaxon->setChecked(saxon);
  // The browser is made before: its first start is the engine's, not the run's.
  editor->EnsureChromium1();
  QCoreApplication::processEvents();
  // What the status says while the run works (read at the first tick).
  QString status;
  QTimer::singleShot(0, [&] { status = editor->sbMainEditorMessages->Panel(0)->text(); });
  qint64 pause = 0;
  const double seconds = Timed([&] { editor->DoCompleteTransform(editor->GetEditor(0)); }, pause);
  const qint64 size = FileSize(HtmlBeside(folder));
  if (size <= 0) {
    fprintf(stderr, "no HTML written: %s\n", editor->smXSLErrors->Text().c_str());
    return 1;
  }
  if (saxon) printf("%.3f %lld\n", seconds, static_cast<long long>(size));
  else printf("%.3f %lld \"%s\"\n", seconds, static_cast<long long>(size), status.toStdString().c_str());
  return 0;
}

int CancelSaxon(TfrEditor* editor, int delayMs) {
  editor->rbSaxon->setChecked(true);
  editor->EnsureChromium1();
  // A user can press Cancel only once it shows (the document is written
  // for Saxon first); on a loaded machine that can be after the delay.
  QElapsedTimer sinceCancel;
  QTimer press;
  press.setInterval(10);
  QObject::connect(&press, &QTimer::timeout, [&] {
    if (editor->btCancelTransform->isHidden()) return;
    press.stop();
    sinceCancel.start();
    editor->btCancelTransform->click();
  });
  QTimer::singleShot(delayMs, [&] { press.start(); });
  editor->DoCompleteTransform(editor->GetEditor(0));
  if (!sinceCancel.isValid()) return 1;
  const double seconds = static_cast<double>(sinceCancel.nsecsElapsed()) / 1e9;
  const bool reported = editor->smXSLErrors->Text().find("cancelled") != std::string::npos;
  printf("%.3f %d\n", seconds, reported ? 1 : 0);
  return 0;
}

int Retransform(TfrEditor* editor, const QString& dir, const QString& xsl) {
  QFile stylesheet(xsl);
  if (!stylesheet.open(QIODevice::ReadOnly)) return 1;
  editor->smXSL->ReplaceWholeText(stylesheet.readAll().toStdString());
  const QStringList names = QDir(dir).entryList({"*.xml"}, QDir::Files, QDir::Name);
  Form1->lbFileList->clear();
  for (const QString& name : names) Form1->lbFileList->addItem(dir + "/" + name);
  qint64 pause = 0;
  const double seconds = Timed([&] { editor->RetransformAllInDirectory(); }, pause);
  const int written = static_cast<int>(QDir(dir).entryList({"*.html"}, QDir::Files).size());
  printf("%.3f %d %d %lld\n", seconds, written, editor->pb1->value(), static_cast<long long>(pause));
  return written == names.size() ? 0 : 1;
}

void SetListTemplate(TfrEditor* editor, const char* node, const char* listTemplate) {
  editor->edListNode->setText(QString::fromUtf8(node));
  editor->cbContentNodes->setEditText(QString::fromUtf8(listTemplate));
}

int List(TfrEditor* editor, const char* node, const char* listTemplate, const char* out) {
  SetListTemplate(editor, node, listTemplate);
  qint64 pause = 0;
  const double seconds = Timed(
      [&] { editor->CreateList(node, listTemplate, "", ""); }, pause);
  QFile lines(QString::fromLocal8Bit(out));
  if (!lines.open(QIODevice::WriteOnly)) return 1;
  for (int row = 0; row < editor->lbList->count(); ++row) lines.write((editor->lbList->item(row)->text() + "\n").toUtf8());
  printf("%.3f %d\n", seconds, editor->lbList->count());
  return editor->lbList->count() > 0 ? 0 : 1;
}

int ListFiles(TfrEditor* editor, const QString& dir, const char* node, const char* listTemplate) {
  Form1->FilterComboBox1->setCurrentText("*.xml");
  Form1->ShellTreeView1->SetPath(dir);
  Form1->ShellListView1->Refresh();
  editor->edListSource->setText("(files)");
  SetListTemplate(editor, node, listTemplate);
  qint64 pause = 0;
  const double seconds = Timed([&] { editor->CreateList(node, listTemplate, "", ""); }, pause);
  printf("%.3f %d %lld\n", seconds, editor->lbList->count(), static_cast<long long>(pause));
  return editor->lbList->count() > 0 ? 0 : 1;
}

int Navig(TfrEditor* editor, const std::string& id) {
  QElapsedTimer timer;
  timer.start();
  editor->NavigToID(id);
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  const int line = editor->GetCurrAbsoluteLineNumber(editor->GetEditor(editor->FindActiveEditorNumber()));
  if (editor->GetAbsoluteLine(line - 1).find("xml:id=\"" + id + "\"") == std::string::npos) {
    fprintf(stderr, "the caret is not on the identifier's line\n");
    return 1;
  }
  printf("%.4f %d\n", seconds, line);
  return 0;
}

int Diff(const QTemporaryDir& folder, TfrEditor* editor, const char* other, KeptMessages& messages) {
  // The second window's document, linked under a .xml name of its own.
  const QString link = folder.path() + "/other.xml";
  QFile::link(QFileInfo(QString::fromLocal8Bit(other)).absoluteFilePath(), link);
  const int slot = Form1->FindFreeEditor();
  Form1->OpenFileFromFN(link.toStdString(), std::string(), std::string());
  TfrEditor* second = Form1->EditorForm(slot);
  if (!second || second == editor) return 1;
  editor->cbSynchronisedForm->setEditText(second->Caption());
  editor->GotoAbsoluteLine(1);
  second->GotoAbsoluteLine(1);
  QCoreApplication::processEvents();
  messages.last.clear();
  QElapsedTimer timer;
  timer.start();
  editor->FindNextDifferentLine();
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  const int line = editor->GetCurrAbsoluteLineNumber(editor->GetEditor(editor->FindActiveEditorNumber()));
  printf("%.4f %d\n", seconds, line);
  second->SetChangedStatus(false);
  return messages.last.isEmpty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  const std::string command = argc > 2 ? argv[1] : "";
  const bool known = (argc == 3 && (command == "transform" || command == "saxon")) ||
                     (argc == 4 && (command == "cancel" || command == "retransform" || command == "navig" ||
                                    command == "diff")) ||
                     (argc == 5 && command == "listfiles") || (argc == 6 && command == "list");
  if (!known) {
    fprintf(stderr,
            "usage: sidepanes_bench transform FILE | saxon FILE | cancel FILE DELAYMS | retransform DIR XSL | "
            "list FILE NODE TEMPLATE OUT | listfiles DIR NODE TEMPLATE | navig FILE ID | diff FILE OTHER\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  KeptMessages messages;
  gs::setDialogPort(&messages);
  QTemporaryDir folder;
  gs::bench::StartControlWindow(folder);

  // Folder commands open a small document of their own: the window is what counts.
  const bool overFolder = command == "retransform" || command == "listfiles";
  QString document = QString::fromLocal8Bit(argv[2]);
  if (overFolder) {
    const QStringList names = QDir(document).entryList({"*.xml"}, QDir::Files, QDir::Name);
    if (names.isEmpty()) return 1;
    QFile::copy(document + "/" + names.first(), folder.path() + "/first.xml");
    document = folder.path() + "/first.xml";
  }
  TfrEditor* editor = gs::bench::OpenInEditor(folder, document.toLocal8Bit().constData());
  if (!editor) return 1;
  QCoreApplication::processEvents();

  int result = 1;
  if (command == "transform" || command == "saxon") result = CompleteTransform(folder, editor, command == "saxon");
  else if (command == "cancel") result = CancelSaxon(editor, atoi(argv[3]));
  else if (command == "retransform") result = Retransform(editor, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  else if (command == "list") result = List(editor, argv[3], argv[4], argv[5]);
  else if (command == "listfiles") result = ListFiles(editor, QString::fromLocal8Bit(argv[2]), argv[3], argv[4]);
  else if (command == "navig") result = Navig(editor, argv[3]);
  else if (command == "diff") result = Diff(folder, editor, argv[3], messages);
  if (result != 0 && !messages.last.isEmpty()) fprintf(stderr, "%s\n", messages.last.toStdString().c_str());
  editor->SetChangedStatus(false);
  delete Form1;
  gs::setDialogPort(nullptr);
  return result;
}
