// Whole-document commands of an editor window, as a user waits for them.
//
// doccmds_bench writeback FILE ROUNDS: after opening FILE, ROUNDS times in
// turn: the write-back of the whole text with one line changed (SetFullText)
// and the whole text fetched afresh after a one-line edit (GetFullText,
// joining the pages); prints "<median write-back s> <fastest> <slowest>
// <median fetch s> <fastest> <slowest>".
// doccmds_bench duplicates FILE: the first duplicate check of //@xml:id in
// this fresh process (the text fetched, parsed and its identifiers
// compared); prints its seconds.
// doccmds_bench validate FILE SCHEMA: the first validation from the window
// in this fresh process (the text fetched, the schema compiled, the text
// validated); prints its seconds.
// Opening the document is not timed. Exits 1 when the document did not
// open or the write-back lost the edit.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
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
#include "uniteditor.h"
#include "unitmain.h"

namespace {

double seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

// "<median> <fastest> <slowest>".
std::string spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  char line[96];
  snprintf(line, sizeof line, "%.4f %.4f %.4f", values[(values.size() - 1) / 2], values.front(), values.back());
  return line;
}

// The whole text with its line Line (0-based) given one more character.
std::string withEditedLine(const std::string& text, int line, char mark) {
  size_t at = 0;
  for (int i = 0; i < line; ++i) at = text.find('\n', at) + 1;
  std::string edited = text;
  edited.insert(text.find('\r', at), 1, mark);
  return edited;
}

int writeBack(TfrEditor* editor, int rounds) {
  const std::string original = editor->GetFullText(false);
  const int line = editor->AllLinesNumber() / 2;
  std::vector<double> writes, fetches;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    const std::string edited = withEditedLine(original, line, i % 2 ? 'a' : 'b');
    timer.start();
    editor->SetFullText(edited, std::string(), false);
    writes.push_back(seconds(timer));
    if (editor->GetFullText(false) != edited) return 1;
    // A one-line edit, so that the next fetch joins the pages again.
    editor->SetAbsoluteLine(line, editor->GetAbsoluteLine(line) + "x");
    timer.start();
    const size_t size = editor->GetFullText(false).size();
    fetches.push_back(seconds(timer));
    if (size != edited.size() + 1) return 1;
  }
  printf("%s %s\n", spread(writes).c_str(), spread(fetches).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs with the program's own allocator setting (huge pages, one heap
  // for every thread), as a user's session does.
  gs::StartAsTheProgram(argv);
  const bool writeback = argc == 4 && strcmp(argv[1], "writeback") == 0;
  const bool duplicates = argc == 3 && strcmp(argv[1], "duplicates") == 0;
  const bool validate = argc == 4 && strcmp(argv[1], "validate") == 0;
  if (!writeback && !duplicates && !validate) {
    fprintf(stderr, "usage: doccmds_bench writeback FILE ROUNDS | duplicates FILE | validate FILE SCHEMA\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  QTemporaryDir folder;
  gs::bench::StartControlWindow(folder);
  TfrEditor* editor = gs::bench::OpenInEditor(folder, argv[2]);
  if (!editor || editor->AllLinesNumber() == 0) return 1;
  QCoreApplication::processEvents();

  int result = 0;
  if (writeback) {
    result = writeBack(editor, atoi(argv[3]));
  } else {
    QElapsedTimer timer;
    if (duplicates) {
      Form1->edAttributesPath->setText("//@xml:id");
      timer.start();
      editor->MenuItem28->trigger();
    } else {
      Form1->edSchemaPath->setText(QString::fromLocal8Bit(argv[3]));
      timer.start();
      editor->btValidate->click();
    }
    printf("%.3f\n", seconds(timer));
  }
  editor->SetChangedStatus(false);
  delete Form1;
  return result;
}
