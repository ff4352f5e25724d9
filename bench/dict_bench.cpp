// dict_bench: the dictionary workbench as a user waits for it, one
// measurement per fresh process; each mode prints seconds.
//   openquery DICT TEXT   opening a local profile on DICT and Enter on the
//                         "lemma" template with TEXT until the first
//                         record shows: "<total> <the Enter alone> <hits>"
//   listall DICT          the Enter on "all entries" after opening:
//                         "<seconds> <lines>"
//   remote N              filling the results list from a saved remote
//                         answer of N results: "<seconds> <lines>"
//   ids N                 CreateXMLID__ handing out N identifiers: "<seconds>"
//   all DICT              on one open of a copy of DICT, one after the
//                         other: the ten local statistics counts, the
//                         example-pointer check, saving after an edited
//                         record (write-back, backup, serialise, write),
//                         the write-back of an edited record and the move
//                         to the next one, a new record from the "lemma"
//                         template: "<load> <save> <stats> <move> <new
//                         record> <pointers>" (seconds)
//   pointers DICT         the same open and the example-pointer check
//                         alone: "<load> <pointers>"
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "bench_window.h"
#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "lz_synedit.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace {

// Answers every question with Yes, but leaves a dictionary without
// identifiers as it is, and keeps messages off the screen.
class YesDialogs : public gs::DialogPort {
 public:
  void message(const QString& text) override { fprintf(stderr, "message: %s\n", qPrintable(text)); }
  bool yesNo(const QString& text) override { return !text.startsWith("The entries of this dictionary have no identifiers"); }
  TModalResult yesNoAbort(const QString&) override { return mrYes; }
  bool inputQuery(const QString&, const QString&, QString&) override { return false; }
  QString openFileName(const gs::FileDialogRequest&) override { return {}; }
  QString saveFileName(const gs::FileDialogRequest&) override { return {}; }
  QString directory(const gs::FileDialogRequest&) override { return {}; }
};

double secondsOf(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

void copyResource(const QString& folder, const QString& relative) {
  QDir().mkpath(QFileInfo(folder + "/" + relative).path());
  QFile::copy(QCoreApplication::applicationDirPath() + "/" + relative, folder + "/" + relative);
}

// A local profile from the shipped template on the dictionary file Dict.
QString writeProfile(const QString& folder, const QString& dict) {
  QFile source(QCoreApplication::applicationDirPath() + "/templates/tei_dict_profile_template.xml");
  source.open(QIODevice::ReadOnly);
  QString text = QString::fromUtf8(source.readAll());
  text.replace("<f name=\"dictFileName\"><string>dictionary.xml</string>",
               "<f name=\"dictFileName\"><string>" + QFileInfo(dict).absoluteFilePath() + "</string>");
  const QString path = folder + "/bench_xprofile.xml";
  QFile profile(path);
  profile.open(QIODevice::WriteOnly);
  profile.write(text.toUtf8());
  return path;
}

TfrEditor* openProfile(const QString& path) {
  const int slot = Form1->FindFreeEditor();
  Form1->OpenFileFromFN(path.toStdString(), std::string(), std::string());
  return Form1->EditorForm(slot);
}

void runQuery(TfrEditor* editor, const QString& label, const QString& text) {
  editor->cbQueryTemplates->setCurrentText(label);
  editor->smDictQuery->SetText(text.toStdString());
  uint16_t key = vk::Return;
  editor->smDictQueryKeyDown(editor->smDictQuery, key, {});
}

std::string remoteAnswer(int results) {
  std::string answer = "<results xml:space=\"preserve\">";
  for (int i = 0; i < results; ++i) {
    const std::string id = "e" + std::to_string(i);
    answer += "<result id=\"" + id + "\" type=\"entry\">\t<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"" + id +
              "\"><form type=\"lemma\"><orth>word" + std::to_string(i) +
              "</orth></form><gramGrp><gram type=\"pos\">n</gram></gramGrp><sense><cit type=\"translation\"><quote>"
              "translation of the word</quote></cit></sense></entry></result>";
  }
  return answer + "</results>";
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  const bool openQuery = argc == 4 && strcmp(argv[1], "openquery") == 0;
  const bool listAll = argc == 3 && strcmp(argv[1], "listall") == 0;
  const bool remote = argc == 3 && strcmp(argv[1], "remote") == 0;
  const std::string mode = argc >= 2 ? argv[1] : "";
  const bool pointersOnly = argc == 3 && mode == "pointers";
  const bool onDict = (argc == 3 && mode == "all") || pointersOnly;
  const bool ids = argc == 3 && mode == "ids";
  if (!openQuery && !listAll && !remote && !onDict && !ids) {
    fprintf(stderr, "usage: dict_bench openquery DICT TEXT | listall DICT | remote N | all DICT | pointers DICT | ids N\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  YesDialogs dialogs;
  gs::setDialogPort(&dialogs);
  QTemporaryDir folder;
  copyResource(folder.path(), "xsl/format_dict_entry.xsl");
  copyResource(folder.path(), "templates/dictEntryStyle_template.xsl");
  gs::bench::StartControlWindow(folder);
  QCoreApplication::processEvents();

  int status = 0;
  if (onDict) {
    // A copy of the dictionary: the save writes over it.
    const QString copy = folder.path() + "/dict.xml";
    QFile::copy(QString::fromLocal8Bit(argv[2]), copy);
    QElapsedTimer load;
    load.start();
    TfrEditor* editor = openProfile(writeProfile(folder.path(), copy));
    if (!editor || editor->dcDict.isNull()) return 1;
    const double loadSeconds = secondsOf(load);
    runQuery(editor, "lemma", "ka");
    // Each measure on the open dictionary in turn; the edits of save and
    // move stay.
    const auto editRecord = [editor] {
      TSynEdit* entry = editor->GetEditor(0);
      entry->SetSelStart(entry->WideText().indexOf("</entry>") + 1);
      entry->SetSelText("<note>edited</note>");
    };
    const auto timed = [](const std::function<void()>& work) {
      QElapsedTimer timer;
      timer.start();
      work();
      return secondsOf(timer);
    };
    if (pointersOnly) {
      printf("%.3f %.3f\n", loadSeconds, timed([&] { editor->miCheckExamplePointersClick(); }));
    } else {
      const double stats = timed([&] {
        if (editor->GetStatisticsForHeader_Standalone().empty()) status = 1;
      });
      const double pointers = timed([&] { editor->miCheckExamplePointersClick(); });
      editRecord();
      const double save = timed([&] { editor->SaveStandaloneDict(); });
      editRecord();
      const double move = timed([&] { editor->GotoNextDictEntry(); });
      const double added = timed([&] { editor->InsertEntryTemplate("lemma"); });
      printf("%.3f %.3f %.3f %.4f %.4f %.3f\n", loadSeconds, save, stats, move, added, pointers);
    }
    editor->SetChangedStatus(false);
    editor->DictChanged = false;
  } else if (ids) {
    Form1->OpenEmptyEditor(std::string(), nullptr);
    TfrEditor* editor = Form1->EditorForm(1);
    editor->LoadFullText("<TEI><p xml:id=\"s0\"/><p xml:id=\"s1\"/></TEI>", std::string(), false);
    const int count = atoi(argv[2]);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) editor->CreateXMLID__("s{rn}", std::string());
    printf("%.4f\n", secondsOf(timer));
    editor->SetChangedStatus(false);
  } else if (remote) {
    Form1->OpenEmptyEditor(std::string(), nullptr);
    TfrEditor* editor = Form1->EditorForm(1);
    editor->DocType = 2;
    const std::string answer = remoteAnswer(atoi(argv[2]));
    QElapsedTimer timer;
    timer.start();
    editor->DictResults2ListBox(answer, editor->lbDictResults);
    printf("%.4f %d\n", secondsOf(timer), editor->lbDictResults->count());
  } else {
    const QString profile = writeProfile(folder.path(), QString::fromLocal8Bit(argv[2]));
    QElapsedTimer total;
    total.start();
    TfrEditor* editor = openProfile(profile);
    if (!editor || editor->dcDict.isNull()) return 1;
    QElapsedTimer enter;
    enter.start();
    if (openQuery)
      runQuery(editor, "lemma", QString::fromLocal8Bit(argv[3]));
    else
      runQuery(editor, "all entries", QString());
    QCoreApplication::processEvents();
    const double enterSeconds = secondsOf(enter), totalSeconds = secondsOf(total);
    if (editor->lbDictResults->count() == 0 || editor->GetEditor(0)->Text().empty()) status = 1;
    if (openQuery)
      printf("%.3f %.3f %d\n", totalSeconds, enterSeconds, editor->lbDictResults->count());
    else
      printf("%.3f %d\n", enterSeconds, editor->lbDictResults->count());
    editor->SetChangedStatus(false);
  }
  delete Form1;
  gs::setDialogPort(nullptr);
  return status;
}
