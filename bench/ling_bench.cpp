// Whole-document linguistic commands of an editor window, as a user waits
// for them; ROUNDS of ours and of the reference in turn, the document put
// back between rounds (not timed).
//
// ling_bench tokenise FILE ROUNDS: "Tokenise all" over the sentences (text
// fetched, tokenised, written back) against the tokeniser alone on the
// same text.
// ling_bench ids FILE ROUNDS: "Create IDs on tokens" against the page
// round trip of the same rewrite (the whole text fetched, the renumbered
// text written back).
// ling_bench phrases FILE ROUNDS: "Auto. assign phr + annotation" with the
// entries of the document's stand-off block against the page round trip of
// the same rewrite.
// ling_bench export FILE ROUNDS: the NoSketchEngine export against xsltproc
// with the same stylesheet, writing its file.
// Each prints "<median s> <fastest> <slowest>" for ours, then the same for
// the reference, then the number of token lines (w, seg, pc) of the document (for
// tokenise: of the tokenised document).
// Opening the document is not timed. Exits 1 when the document did not open
// or a command did not do its work.
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_window.h"
#include "ling_markup.h"
#include "lz_dialogs.h"
#include "lz_ling_tokenise.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "uniteditor.h"
#include "unitmain.h"
#include "lz_globals.h"

namespace {

double seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

std::string spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  char line[96];
  snprintf(line, sizeof line, "%.4f %.4f %.4f", values[(values.size() - 1) / 2], values.front(), values.back());
  return line;
}

// Keeps the last message the commands give, answers every question No.
class Messages : public gs::bench::QuietDialogs {
 public:
  std::string last;
  void message(const QString& text) override { last = text.toStdString(); }
};

// The token lines (w, seg, pc) of the document's pages.
long tokenLines(TfrEditor* editor) {
  const std::string text = editor->GetFullText(false);
  long lines = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t first = text.find_first_not_of(" \t", start);
    if (first == std::string::npos) break;
    if (text.compare(first, 3, "<w ") == 0 || text.compare(first, 4, "<pc ") == 0 || text.compare(first, 5, "<seg ") == 0)
      ++lines;
    const size_t end = text.find('\n', first);
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Rounds of Ours and Reference in turn; each returns false when it did not
// do its work. Restore puts the document back after each of them. Lines is
// read once the rounds are done.
int alternate(int rounds, const std::function<bool()>& Ours, const std::function<bool()>& Reference,
              const std::function<void()>& Restore, const long& Lines) {
  std::vector<double> ours, refs;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    timer.start();
    if (!Ours()) return 1;
    ours.push_back(seconds(timer));
    Restore();
    timer.start();
    if (!Reference()) return 1;
    refs.push_back(seconds(timer));
    Restore();
  }
  printf("%s %s %ld\n", spread(ours).c_str(), spread(refs).c_str(), Lines);
  return 0;
}

int tokenise(TfrEditor* editor, Messages& messages, int rounds) {
  editor->edTokenisationXPath1->setText("//tei:s");
  editor->edTokenEleName->setText("w");
  editor->edWhiteSpaceEleName->setText("seg");
  editor->edPCEleName->setText("pc");
  editor->edPunctuations->setText(QString::fromUtf8(gs::ling::KDefaultPunctuations));
  const std::string original = editor->GetFullText(true);
  // The token lines the command writes, counted after its first run.
  long lines = 0;
  return alternate(
      rounds,
      [&] {
        messages.last.clear();
        editor->btTokeniseAll->click();
        return messages.last == "Tokenisation done" && editor->GetFullText(true).find("<w ") != std::string::npos;
      },
      [&] {
        const std::string text = editor->GetFullText(true);
        return TokeniseSentences(text, "//tei:s", "w", "seg", "pc", gs::ling::KDefaultPunctuations, false, false,
                                 nullptr)
                   .find("<w ") != std::string::npos;
      },
      [&] {
        if (lines == 0) lines = tokenLines(editor);
        editor->SetFullText(original, std::string(), true);
      },
      lines);
}

int ids(TfrEditor* editor, Messages& messages, int rounds) {
  editor->edTokenEleName->setText("w");
  editor->edWhiteSpaceEleName->setText("seg");
  editor->edPCEleName->setText("pc");
  const std::string original = editor->GetFullText(true);
  const std::string renumbered = gs::ling::RenumberTokenIds(original, {"w", "seg", "pc"});
  if (renumbered == original) return 1;
  return alternate(
      rounds,
      [&] {
        messages.last.clear();
        editor->ToggleBox1->toggle();
        return messages.last == "IDs done" && editor->GetFullText(true).find("\"id_w_00001\"") != std::string::npos;
      },
      [&] {
        const std::string fetched = editor->GetFullText(true);
        editor->SetFullText(renumbered, std::string(), true);
        return fetched.size() == original.size();
      },
      [&] { editor->SetFullText(original, std::string(), true); }, tokenLines(editor));
}

int phrases(TfrEditor* editor, int rounds) {
  if (editor->lbAnnotations->count() == 0) return 1;
  const std::string original = editor->GetFullText(false);
  editor->MenuItem56Click();
  const std::string annotated = editor->GetFullText(false);
  if (annotated.find("<phr ana=\"#phrase_") == std::string::npos) return 1;
  editor->SetFullText(original, std::string(), false);
  return alternate(
      rounds,
      [&] {
        editor->MenuItem56Click();
        return editor->GetFullText(false).size() == annotated.size();
      },
      [&] {
        const std::string fetched = editor->GetFullText(false);
        editor->SetFullText(annotated, std::string(), false);
        return fetched.size() == original.size();
      },
      [&] { editor->SetFullText(original, std::string(), false); }, tokenLines(editor));
}

int exportVertical(TfrEditor* editor, Messages& messages, const QTemporaryDir& folder, const char* file, int rounds) {
  const QString ours = folder.path() + "/export/ours.vert";
  const QString theirs = folder.path() + "/export/xsltproc.vert";
  const QString stylesheet = folder.path() + "/xsl/tei_2_noske__v002.xsl";
  editor->edNoskeExportPath->setText(ours);
  return alternate(
      rounds,
      [&] {
        messages.last.clear();
        QFile::remove(ours);
        editor->Button26->click();
        return messages.last.rfind("Saved to", 0) == 0 && QFile(ours).size() > 0;
      },
      [&] {
        QFile::remove(theirs);
        QProcess xsltproc;
        xsltproc.start("xsltproc", {"-o", theirs, stylesheet, QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath()});
        return xsltproc.waitForFinished(-1) && xsltproc.exitStatus() == QProcess::NormalExit &&
               xsltproc.exitCode() == 0 && QFile(theirs).size() > 0;
      },
      [] {}, tokenLines(editor));
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  const std::vector<std::string> modes = {"tokenise", "ids", "phrases", "export"};
  if (argc != 4 || std::find(modes.begin(), modes.end(), argv[1]) == modes.end()) {
    fprintf(stderr, "usage: ling_bench tokenise|ids|phrases|export FILE ROUNDS\n");
    return 2;
  }
  const std::string mode = argv[1];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  Messages messages;
  gs::setDialogPort(&messages);
  QTemporaryDir folder;
  gs::bench::StartControlWindow(folder);
  // The export stylesheet, as the program folder holds it.
  QDir().mkpath(folder.path() + "/xsl");
  QDir().mkpath(folder.path() + "/export");
  QFile::copy(QCoreApplication::applicationDirPath() + "/xsl/tei_2_noske__v002.xsl",
              folder.path() + "/xsl/tei_2_noske__v002.xsl");
  // The phrase entries come from the document's stand-off block.
  Form1->edAnnotXPath->setText("//tei:standOff/tei:fs");
  Form1->edAnnotDisplayXPath->setText(".//tei:string");
  Form1->cbAnnotationEditor->setChecked(mode == "phrases");
  TfrEditor* editor = gs::bench::OpenInEditor(folder, argv[2]);
  if (!editor || editor->AllLinesNumber() == 0) return 1;
  QCoreApplication::processEvents();
  const int rounds = atoi(argv[3]);
  int result = 1;
  if (mode == "tokenise") result = tokenise(editor, messages, rounds);
  if (mode == "ids") result = ids(editor, messages, rounds);
  if (mode == "phrases") result = phrases(editor, rounds);
  if (mode == "export") result = exportVertical(editor, messages, folder, argv[2], rounds);
  editor->SetChangedStatus(false);
  delete Form1;
  gs::setDialogPort(nullptr);
  return result;
}
