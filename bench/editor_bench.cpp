// editor_bench check FILE: opens it and checks that the pages hold the
// file's whole text, no line lost; prints the line count and page size.
// Exits 1 otherwise.
// editor_bench firstopen FILE: the first opening of FILE in this fresh
// process, as a user waits for it; prints "<seconds> <resident MB before>
// <peak resident MB> <resident MB after the window closed>".
// editor_bench fulltext FILE CALLS: after opening, prints the microseconds
// per GetFullText call on the unchanged document and per call after an
// edit of one line (which has to join the pages again).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_window.h"
#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace {

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMegabytes(const char* key) {
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double kb = 0;
  const size_t length = strlen(key);
  while (fgets(line, sizeof line, status))
    if (strncmp(line, key, length) == 0 && line[length] == ':') kb = atof(line + length + 1);
  fclose(status);
  return kb / 1024.0;
}

// Forgets the peak so far: the next VmHWM is the peak from now on.
void resetPeak() {
  FILE* clear = fopen("/proc/self/clear_refs", "w");
  if (!clear) return;
  fputs("5", clear);
  fclose(clear);
}

// A file's text as the pages give it back: CR LF after every line.
std::string asPageText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 20);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Opens documents as the program does, with its allocator setting.
  gs::StartAsTheProgram(argv);
  const bool check = argc == 3 && strcmp(argv[1], "check") == 0;
  const bool fulltext = argc == 4 && strcmp(argv[1], "fulltext") == 0;
  const bool firstOpen = argc == 3 && strcmp(argv[1], "firstopen") == 0;
  if (!check && !fulltext && !firstOpen) {
    fprintf(stderr, "usage: editor_bench firstopen FILE | check FILE | fulltext FILE CALLS\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  QTemporaryDir folder;
  gs::bench::StartControlWindow(folder);

  if (firstOpen) {
    QCoreApplication::processEvents();
    const double before = statusMegabytes("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    TfrEditor* editor = gs::bench::OpenInEditor(folder, argv[2]);
    QCoreApplication::processEvents();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const double peak = statusMegabytes("VmHWM");
    if (!editor) return 1;
    editor->SetChangedStatus(false);
    editor->close();
    Form1->Timer1Timer();
    QCoreApplication::processEvents();
    printf("%.3f %.0f %.0f %.0f\n", seconds, before, peak, statusMegabytes("VmRSS"));
    delete Form1;
    return 0;
  }
  TfrEditor* editor = gs::bench::OpenInEditor(folder, argv[2]);
  if (!editor) return 1;
  if (check) {
    std::string file;
    QFile source(QString::fromLocal8Bit(argv[2]));
    if (source.open(QIODevice::ReadOnly)) file = source.readAll().toStdString();
    const std::string expected = asPageText(file);
    const std::string pages = editor->GetFullText(false);
    printf("%d lines in pages of %d\n", editor->AllLinesNumber(), editor->InitialSplitSize);
    editor->SetChangedStatus(false);
    delete Form1;
    return pages == expected && !pages.empty() ? 0 : 1;
  }

  const int calls = atoi(argv[3]);
  QElapsedTimer timer;
  size_t total = editor->GetFullText(false).size();
  timer.start();
  for (int i = 0; i < calls; ++i) total += editor->GetFullText(false).size();
  const double unchanged = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / calls;
  timer.restart();
  for (int i = 0; i < calls; ++i) {
    editor->SetAbsoluteLine(0, i % 2 ? "<?xml version=\"1.0\"?>" : "<?xml version=\"1.0\" ?>");
    total += editor->GetFullText(false).size();
  }
  const double edited = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / calls;
  printf("%.1f %.1f %zu\n", unchanged, edited, total);
  editor->SetChangedStatus(false);
  delete Form1;
  return 0;
}
