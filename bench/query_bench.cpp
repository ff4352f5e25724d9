// query_bench split COUNT DIR DICTIONARY...: writes COUNT TEI files
//   f00000.xml ... into DIR, each a TEI document holding the next 18
//   entries of the real dictionaries (taken in turn, again and again), with
//   their own lines and indentation.
// query_bench files DIR QUERY: in a fresh process, the query window runs
//   QUERY over the files of DIR ("(files)", the folder view filtered to
//   *.xml); prints "<seconds> <hits> <longest pause in ms>".
// query_bench replace DIR SEARCH REPLACEMENT BACKUPDIR: the same for a
//   replacement over the files (each changed file backed up into BACKUPDIR);
//   prints "<seconds> <files changed> <longest pause in ms>".
// query_bench editor FILE QUERY: opens FILE in an editor window, then runs
//   QUERY over it; prints "<seconds> <hits>" for the query alone.
// The pause is the longest gap between two ticks of a 1 ms timer while the
// run goes on: how long the program leaves the user without an answer.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_window.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_start.h"
#include "lz_widgets_app.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitprot.h"
#include "unitquery.h"
#include "tei_entries.h"

namespace {

using gs::bench::Timed;

using bench::entriesOf;
using bench::readFile;

int Split(int count, const std::string& dir, int dictionaries, char** paths) {
  std::vector<std::vector<std::string>> all;
  for (int i = 0; i < dictionaries; ++i) all.push_back(entriesOf(readFile(paths[i])));
  std::vector<std::string> entries;
  for (size_t i = 0;; ++i) {
    bool any = false;
    for (const auto& list : all) {
      if (i >= list.size()) continue;
      entries.push_back(list[i]);
      any = true;
    }
    if (!any) break;
  }
  if (entries.empty()) return 1;
  QDir().mkpath(QString::fromStdString(dir));
  size_t next = 0;
  for (int f = 0; f < count; ++f) {
    char name[32];
    snprintf(name, sizeof name, "/f%05d.xml", f);
    std::ofstream out(dir + name, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n  <text>\n"
           "    <body>\n";
    for (int e = 0; e < 18; ++e) out << entries[next++ % entries.size()];
    out << "    </body>\n  </text>\n</TEI>\n";
  }
  return 0;
}

// The control window on DIR, with the query window and the inspector.
void OpenFolder(const QString& dir) {
  TForm1::SplashPauseMs = 0;
  Form1 = new TForm1();
  frProt = new TfrProt();
  frPreview = new TfrPreview();
  frQuery1 = new TfrQuery1();
  Form1->FilterComboBox1->setCurrentText("*.xml");
  Form1->ShellTreeView1->SetPath(dir);
  Form1->ShellListView1->Refresh();
  frQuery1->cbTargetForms->setEditText("(files)");
  frQuery1->cbHideFormAfterReplace->setChecked(false);
}

void CloseAll() {
  delete frQuery1;
  delete frPreview;
  delete frProt;
  delete Form1;
  frQuery1 = nullptr;
  frPreview = nullptr;
  frProt = nullptr;
  Form1 = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  if (argc >= 5 && strcmp(argv[1], "split") == 0) return Split(atoi(argv[2]), argv[3], argc - 4, argv + 4);
  const bool files = argc == 4 && strcmp(argv[1], "files") == 0;
  const bool replace = argc == 6 && strcmp(argv[1], "replace") == 0;
  const bool editor = argc == 4 && strcmp(argv[1], "editor") == 0;
  if (!files && !replace && !editor) {
    fprintf(stderr,
            "usage: query_bench split COUNT DIR DICTIONARY... | files DIR QUERY | replace DIR SEARCH REPLACEMENT "
            "BACKUPDIR | editor FILE QUERY\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  QTemporaryDir programFolder;
  gs::SetProgramFolder(programFolder.path());
  qint64 pause = 0;

  if (editor) {
    OpenFolder(programFolder.path());
    Form1->OpenFileFromFN(argv[2], std::string(), std::string());
    TfrEditor* window = Form1->EditorForm(1);
    if (!window) return 1;
    frQuery1->cbTargetForms->setEditText(window->Caption());
    frQuery1->edQuery->setText(argv[3]);
    const double seconds = Timed([] { frQuery1->ExecQuery(false); }, pause);
    printf("%.3f %d\n", seconds, frQuery1->lbRes->count());
    CloseAll();
    return 0;
  }

  OpenFolder(QString::fromLocal8Bit(argv[2]));
  if (files) {
    frQuery1->edQuery->setText(QString::fromLocal8Bit(argv[3]));
    const double seconds = Timed([] { frQuery1->ExecQuery(false); }, pause);
    printf("%.3f %d %lld\n", seconds, frQuery1->lbRes->count(), static_cast<long long>(pause));
  } else {
    Form1->edBackupPath->setText(QString::fromLocal8Bit(argv[5]));
    frQuery1->edX->setText(QString::fromLocal8Bit(argv[3]));
    frQuery1->edReplaceBy->setText(QString::fromLocal8Bit(argv[4]));
    const double seconds = Timed([] { frQuery1->doReplace(); }, pause);
    const QString summary = frQuery1->sb1->Panel(0)->text();
    printf("%.3f %s %lld\n", seconds, summary.section(',', 0, 0).section(':', 1).trimmed().toUtf8().constData(),
           static_cast<long long>(pause));
  }
  CloseAll();
  return 0;
}
