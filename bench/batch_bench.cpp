// batch_bench split COUNT OUTDIR DICT...: writes COUNT TEI files
//   part00001.xml ... into OUTDIR, each a small header and the next
//   KEntriesPerFile entries of the dictionaries as they are written there
//   (one dictionary after the other in turn, from the first entries again
//   when all are used), so that ten times the files are ten times the data.
// batch_bench pages COUNT OUTDIR: writes COUNT page files p00001.xml ...,
//   each a page of a transcribed book: three paragraphs with inline markup.
// batch_bench RUN DIR [ARG]: runs one batch run of the control window over
//   the ".xml" files of DIR, in a fresh process, and prints "<seconds of the
//   run> <longest pause of the event loop in ms> <result count>". RUN is
//   extract (//tei:entry with "{@xml:id} = {tei:form/tei:orth}"; count:
//   result lines), apply (ARG: the stylesheet; count: outputs written),
//   dedup (//tei:quote; count: elements removed), validate (ARG: the
//   schema; the file view of DIR; count: log lines), merge (ARG: the
//   template; count: bytes written), rename (copies every file into DIR's
//   sibling folder "<DIR>_renamed" under a new name; count: files copied).
//   The pause is the longest gap between two ticks of a 1 ms timer while
//   the run goes: how long the window stays without answering the user.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "unitmain.h"
#include "unitprot.h"
#include "bench_window.h"

namespace {

constexpr int KEntriesPerFile = 8;

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The entries of a dictionary as written, from "<entry" to "</entry>".
void CollectEntries(const std::string& text, std::vector<std::string>& entries) {
  for (size_t at = text.find("<entry"); at != std::string::npos; at = text.find("<entry", at + 1)) {
    const char next = text[at + 6];
    if (next != ' ' && next != '>' && next != '\n' && next != '\t') continue;
    const size_t end = text.find("</entry>", at);
    if (end == std::string::npos) break;
    entries.push_back(text.substr(at, end + 8 - at));
    at = end;
  }
}

int Split(int count, const std::string& outDir, int dictCount, char** dicts) {
  // The dictionaries' entries in turn, so that every file mixes them.
  std::vector<std::vector<std::string>> perDictionary(dictCount);
  for (int i = 0; i < dictCount; ++i) CollectEntries(ReadAll(dicts[i]), perDictionary[i]);
  std::vector<std::string> entries;
  for (size_t n = 0;; ++n) {
    bool any = false;
    for (const auto& dictionary : perDictionary)
      if (n < dictionary.size()) {
        entries.push_back(dictionary[n]);
        any = true;
      }
    if (!any) break;
  }
  if (entries.empty()) return 1;
  QDir().mkpath(QString::fromStdString(outDir));
  size_t next = 0;
  for (int file = 1; file <= count; ++file) {
    char name[32];
    snprintf(name, sizeof name, "/part%05d.xml", file);
    std::ofstream out(outDir + name, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
           "  <teiHeader>\n    <fileDesc>\n      <titleStmt>\n        <title>Part "
        << file
        << "</title>\n      </titleStmt>\n      <publicationStmt>\n        <p>Split for a benchmark</p>\n"
           "      </publicationStmt>\n      <sourceDesc>\n        <p>FreeDict dictionaries</p>\n"
           "      </sourceDesc>\n    </fileDesc>\n  </teiHeader>\n  <text>\n    <body>\n";
    for (int e = 0; e < KEntriesPerFile; ++e) {
      out << "      " << entries[next] << "\n";
      next = (next + 1) % entries.size();
    }
    out << "    </body>\n  </text>\n</TEI>\n";
  }
  return 0;
}

int Pages(int count, const std::string& outDir) {
  QDir().mkpath(QString::fromStdString(outDir));
  for (int page = 1; page <= count; ++page) {
    char name[32];
    snprintf(name, sizeof name, "/p%05d.xml", page);
    std::ofstream out(outDir + name, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page n=\"" << page << "\">\n";
    for (int p = 0; p < 3; ++p)
      out << "  <p>Line " << p << " of page " << page
          << ": the <hi rend=\"italic\">transcribed</hi> <hi>text</hi> of a scanned book, with its "
             "words as they stand on the page.</p>\n";
    out << "</page>\n";
  }
  return 0;
}

QStringList XmlFiles(const QString& dir) {
  QStringList files;
  for (const QString& name : QDir(dir).entryList({"*.xml"}, QDir::Files, QDir::Name)) files << dir + "/" + name;
  return files;
}

int Run(int argc, char** argv, const std::string& run, const QString& dir, const QString& arg) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  QTemporaryDir programFolder;
  gs::SetProgramFolder(programFolder.path());
  TForm1::SplashPauseMs = 0;
  Form1 = new TForm1();
  frProt = new TfrProt();
  const QStringList files = XmlFiles(dir);
  Form1->lbFileList->addItems(files);
  Form1->pcFileLists->setCurrentWidget(Form1->tsFileList2);

  long long count = 0;
  std::function<void()> work;
  if (run == "extract") {
    Form1->edExtract->setText("//tei:entry");
    Form1->edContentNodesTempl->setText("{@xml:id} = {tei:form/tei:orth}");
    work = [&] {
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      Form1->edExtractKeyDown(&enter);
      count = Form1->smTransformResults->Lines().Count();
    };
  } else if (run == "apply") {
    Form1->edGlobalXSLT->setText(arg);
    work = [&] {
      Form1->MenuItem3Click();
      count = static_cast<long long>(frProt->lbProt->findItems("Writing: ", Qt::MatchContains).size());
    };
  } else if (run == "dedup") {
    Form1->cbDeduplElement->setCurrentText("//tei:quote");
    work = [&] {
      Form1->StartDeduplcation();
      count = Form1->DeduplRemoved;
    };
  } else if (run == "validate") {
    Form1->edSchemaPath->setText(arg);
    Form1->FilterComboBox1->setCurrentText("*.xml");
    Form1->ShellTreeView1->SetPath(dir + "/");
    work = [&] {
      Form1->BulkValidate();
      count = frProt->lbProt->count();
    };
  } else if (run == "merge") {
    Form1->edMergeTemplate->setText(arg);
    Form1->edMergedOutFN->setText("../merged.xml");
    Form1->edFacsExtension->setText("jpg");
    work = [&] {
      Form1->Button23Click();
      count = QFile(dir + "/../merged.xml").size();
    };
  } else if (run == "rename") {
    Form1->edRenameTempl->setText("{fd}_renamed/img_{rn}.xml");
    Form1->edDigits->setText("5");
    work = [&] {
      Form1->CreateNewFilenames();
      Form1->RenameCopyFiles();
      count = static_cast<long long>(XmlFiles(dir + "_renamed").size());
    };
  } else {
    fprintf(stderr, "unknown run %s\n", run.c_str());
    return 2;
  }
  qint64 longestPause = 0;
  const double seconds = gs::bench::Timed(work, longestPause);
  printf("%.3f %lld %lld\n", seconds, static_cast<long long>(longestPause), count);
  delete frProt;
  frProt = nullptr;
  delete Form1;
  Form1 = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  if (argc >= 4 && strcmp(argv[1], "split") == 0) return Split(atoi(argv[2]), argv[3], argc - 4, argv + 4);
  if (argc >= 4 && strcmp(argv[1], "pages") == 0) return Pages(atoi(argv[2]), argv[3]);
  if (argc >= 3)
    return Run(argc, argv, argv[1], QString::fromLocal8Bit(argv[2]), argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString());
  fprintf(stderr, "usage: batch_bench split COUNT OUTDIR DICT... | pages COUNT OUTDIR | RUN DIR [ARG]\n");
  return 2;
}
