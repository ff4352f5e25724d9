// files_bench gen DIR: writes a tree of 100,000 empty files in 1,000
//   folders under DIR (ten folders of a hundred sub-folders; in each, 75
//   ".xml" files and 25 ".txt" files).
// files_bench find DIR [RUNS [stringlist]]: the control window's recursive
//   search (FindFilesInDir with the filter "*.xml") over DIR into file list
//   1, or only into its string list, RUNS times in one process; prints
//   "<seconds of the first run> <seconds of the fastest run> <files found>
//   <longest pause of the event loop in ms>". The pause is the longest gap between
//   two ticks of a 1 ms timer while the search runs: how long the window
//   stays without an answer to the user.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_sls.h"
#include "lz_start.h"
#include "lz_widgets_app.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"

namespace {

int Generate(const std::filesystem::path& root) {
  for (int top = 0; top < 10; ++top) {
    for (int sub = 0; sub < 100; ++sub) {
      char folder[32];
      snprintf(folder, sizeof folder, "d%02d/s%03d", top, sub);
      const std::filesystem::path dir = root / folder;
      std::filesystem::create_directories(dir);
      for (int i = 0; i < 100; ++i) {
        char name[32];
        snprintf(name, sizeof name, "f%03d.%s", i, i % 4 == 3 ? "txt" : "xml");
        std::ofstream(dir / name).put('\n');
      }
    }
  }
  return 0;
}

int Find(int argc, char** argv, const QString& folder, int runs, bool stringListOnly) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  QTemporaryDir programFolder;
  gs::SetProgramFolder(programFolder.path());
  TForm1::SplashPauseMs = 0;
  Form1 = new TForm1();
  Form1->FilterComboBox1->setCurrentText("*.xml");
  Form1->ShellTreeView1->SetPath(folder);
  Form1->cbStringListOnly->setChecked(stringListOnly);

  QElapsedTimer sinceTick;
  qint64 longestPause = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] { longestPause = std::max(longestPause, sinceTick.restart()); });

  // The first search of a fresh process also grows its heap; the later ones
  // show a search in a program that has been running.
  double first = 0, best = 1e300;
  for (int run = 0; run < runs; ++run) {
    ticker.start();
    sinceTick.start();
    QElapsedTimer clock;
    clock.start();
    Form1->FindFilesInDir(Form1->lbFileList, Form1->sb5);
    const double seconds = clock.nsecsElapsed() / 1e9;
    longestPause = std::max(longestPause, sinceTick.elapsed());
    ticker.stop();
    if (run == 0) first = seconds;
    best = std::min(best, seconds);
  }
  printf("%.3f %.3f %s %lld\n", first, best, Form1->sb5->Panel(0)->text().toUtf8().constData(),
         static_cast<long long>(longestPause));
  delete Form1;
  Form1 = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  if (argc >= 3 && strcmp(argv[1], "gen") == 0) return Generate(argv[2]);
  if (argc >= 3 && strcmp(argv[1], "find") == 0)
    return Find(argc, argv, QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::max(1, atoi(argv[3])) : 1,
                argc >= 5 && strcmp(argv[4], "stringlist") == 0);
  fprintf(stderr, "usage: files_bench gen DIR | files_bench find DIR [RUNS [stringlist]]\n");
  return 2;
}
