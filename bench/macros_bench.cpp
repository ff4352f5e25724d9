// macros_bench: macro runs in the real windows (offscreen), one run per
// process, as a user waits for them. Every mode prints
// "<seconds> <peak resident MB>".
//   gen-tei SOURCE DIR N        N TEI files of about 20 KB made of SOURCE's entries
//   gen-vertical DIR N          N vertical corpus files (about 2,000 tokens each)
//   gen-text FILE WORDS         a TEI text of WORDS words in paragraphs
//   loop DIR                    F8 over file list 1 (every *.xml of DIR):
//                               restartFromHere(); loadDocument({filelist}, {globalDoc}); restartMacro();
//   f7 DIR                      F7 with an empty script over the same list
//   stats DIR                   doStatistics of //tei:orth over the list, to the clipboard
//   wf FILE                     doWFStatistics over the paragraphs of FILE
//   entries FILE OUTDIR         teiDict2Entries
//   noske DIR                   noske2fsm over the list (files under DIR/noske/)
//   extract DIR                 every tei:orth of the list added to register 2:
//                               restartFromHere(); loadDocument({filelist}, {txt1});
//                               extractXPath({txt1}, {txt2}, insertLBs add, //tei:orth); restartMacro();
//   savefile DIR OUTDIR         each file of the list loaded into register 1 and
//                               saved into OUTDIR with saveFile (fileType xml)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "bench_window.h"
#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "lz_xml.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitprot.h"

namespace {

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

int genTei(const std::string& source, const std::string& dir, int n) {
  gs::XmlDocument doc = gs::XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  if (!doc.load(source)) return 1;
  const gs::XmlNodeList entries = doc.selectNodes("//tei:entry");
  if (entries.length() == 0) return 1;
  QDir().mkpath(QString::fromStdString(dir));
  int next = 0;
  for (int f = 0; f < n; ++f) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
                       "<teiHeader><fileDesc><titleStmt><title>part " + std::to_string(f) +
                       "</title></titleStmt></fileDesc></teiHeader>\n<text><body>\n";
    while (text.size() < 20000) text += entries.item(next++ % entries.length()).xml() + "\n";
    text += "</body></text></TEI>\n";
    char name[32];
    snprintf(name, sizeof name, "/d%05d.xml", f);
    writeFile(dir + name, text);
  }
  return 0;
}

const char* const kWords[] = {"the", "dog", "barks", "at", "a", "cat", "which", "runs", "away", "quickly",
                              "Hund", "Katze", "läuft", "kitab", "كتاب", "hamba", "bona", "dla", "ngoba", "kahle"};

int genVertical(const std::string& dir, int n) {
  QDir().mkpath(QString::fromStdString(dir + "/noske"));
  std::mt19937 random(7);
  for (int f = 0; f < n; ++f) {
    std::string text = "<doc id=\"d" + std::to_string(f) + "\">\n";
    for (int s = 0; s < 200; ++s) {
      text += "<s>\n";
      for (int t = 0; t < 10; ++t) text += std::string(kWords[random() % 20]) + "\tX\tlemma\n";
      text += "</s>\n";
    }
    text += "</doc>\n";
    char name[32];
    snprintf(name, sizeof name, "/noske/v%05d.xml", f);
    writeFile(dir + name, text);
  }
  return 0;
}

int genText(const std::string& file, long words) {
  std::mt19937 random(11);
  std::string text = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>\n";
  for (long w = 0; w < words;) {
    text += "<p>";
    for (int i = 0; i < 50 && w < words; ++i, ++w) text += std::string(kWords[random() % 20]) + (i % 9 == 8 ? ", " : " ");
    text += ".</p>\n";
  }
  text += "</body></text></TEI>\n";
  writeFile(file, text);
  return 0;
}

QStringList xmlFiles(const QString& dir) {
  QStringList files;
  for (const QString& name : QDir(dir).entryList({"*.xml"}, QDir::Files, QDir::Name)) files << dir + "/" + name;
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (mode == "gen-tei" && argc == 5) return genTei(argv[2], argv[3], atoi(argv[4]));
  if (mode == "gen-vertical" && argc == 4) return genVertical(argv[2], atoi(argv[3]));
  if (mode == "gen-text" && argc == 4) return genText(argv[2], atol(argv[3]));

  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  gs::bench::QuietDialogs quiet;
  gs::setDialogPort(&quiet);
  QTemporaryDir program;
  gs::SetProgramFolder(program.path());
  QDir().mkpath(program.path() + "/conf/globs");
  writeFile(program.path().toStdString() + "/conf/globs/globs.cnf", "Form1.edSplitPos=4000\r\n");
  TForm1::SplashPauseMs = 0;
  Form1 = new TForm1();
  frPreview = new TfrPreview();
  frMacros = new TfrMacros();
  frProt = new TfrProt();
  const QString dir = QString::fromLocal8Bit(argv[2]);
  std::string script;
  if (mode == "loop") script = "restartFromHere(); loadDocument({filelist}, {globalDoc}); restartMacro();";
  if (mode == "stats") script = "doStatistics({fileList}, {clipBoard}, //tei:orth, , 4);";
  if (mode == "wf") script = "doWFStatistics(" + std::string(argv[2]) + ", {clipboard}, //tei:p, \\32\\,., , {lem} {freq}, );";
  if (mode == "entries" && argc == 4) script = "teiDict2Entries(" + std::string(argv[2]) + ", " + argv[3] + ", );";
  if (mode == "extract")
    script = "restartFromHere(); loadDocument({filelist}, {txt1}); "
             "extractXPath({txt1}, {txt2}, insertLBs add, //tei:orth); restartMacro();";
  if (mode == "savefile" && argc == 4)
    script = "restartFromHere(); loadDocument({filelist}, {txt1}); saveFile({txt1}, " + std::string(argv[3]) +
             ", , , xml, ); restartMacro();";
  if (mode == "noske") script = "noske2fsm({fileList}, /noske/, /fsmIn/, /fsmOut/, flookup, /lex/zu.fst);";
  const QStringList files = mode == "noske" ? xmlFiles(dir + "/noske") : xmlFiles(dir);
  if (mode != "wf" && mode != "entries") Form1->lbFileList->addItems(files);
  Form1->FileListHandedOut = false;
  frMacros->smMacros->SetText(script);

  QElapsedTimer timer;
  timer.start();
  if (mode == "f7") {
    uint16_t key = vk::F1 + 6;
    frMacros->smMacros->OnKeyDown(frMacros->smMacros, key, {});
  } else {
    frMacros->ExecMacros(script, 0);
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  printf("%.3f %.1f\n", seconds, gs::bench::ResidentMegabytes("VmHWM:"));
  delete frProt;
  delete frMacros;
  delete frPreview;
  delete Form1;
  return 0;
}
