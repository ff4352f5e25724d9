// Renaming the files of list 1 by a name template with a running number,
// in two steps: the new names are built into the pane "New files", where
// they can be edited and checked, and then applied (a new name in another
// folder copies the file there). Also the positional comparison of the two
// file lists.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "batch_files.h"
#include "lz_background.h"
#include "control_hooks.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"
#include "unitprot.h"

namespace {

const char* const KExampleTemplate = "{fd}/box_015_040__{rn}.jpg";

std::string s(const QString& q) { return q.toStdString(); }

std::vector<std::string> PaneLines(const TSynEdit* pane) {
  std::vector<std::string> lines;
  for (int i = 0; i < pane->Lines().Count(); ++i) lines.push_back(pane->Lines()[i]);
  return lines;
}

// Why a rename did not happen; Errno is what the system said.
std::string RenameFailure(const std::string& From, const std::string& To, int Errno) {
  if (FileExists_(To) || DE_(To)) return "the target exists";
  if (!FileExists_(From)) return "the file is not there";
  return Errno ? std::strerror(Errno) : "the system refused it";
}

// Copies From to To (folders made, an existing To backed up first, its
// backup's path in Backup); empty when done, else the reason. A new To is
// copied straight, so a run over thousands of files does not wait for the
// disk at every file, and is tried first: the usual case costs no checks.
// An existing To is replaced through a temporary file flushed to disk.
std::string CopyToNewPlace(const std::string& From, const std::string& To, const std::string& BackupFolder,
                           std::string& Backup) {
  try {
    if (gs::CopyIntoNewFile(From, To)) return std::string();
    if (!FileExists_(From)) return "the file is not there";
    // A pipe or device would hold the run until its writer comes.
    if (gs::IsThereButNotRegularFile(From)) return "not a regular file (a pipe, a device or a folder)";
    if (FileExists_(To)) {
      Backup = Syn_Backup(BackupFolder, To);
      CopyFile(From, To);
    } else {
      EnsureDirectories(To);
      if (!gs::CopyIntoNewFile(From, To)) CopyFile(From, To);
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  return FileExists_(To) ? std::string() : "the copy was not made";
}

// What became of one file of a run.
struct RenameOutcome {
  bool done = false;   // reached before a Stop
  bool tried = false;  // the new name differs from the old one
  bool copy = false;   // the new name is in another folder
  std::string reason;  // why it was not done; empty when done
  std::string backup;  // where a file the copy replaced is kept
};

}  // namespace

void TForm1::ConnectRenameHandlers() {
  connect(Button21, &QPushButton::clicked, this, [this] { CreateNewFilenames(); });
  for (QLineEdit* field : {edRenameTempl, edIncVal, edFiller, edDigits, edInitialValue})
    gs::OnKeyDown(field, [this](QKeyEvent* key) { edIncValKeyDown(key); });

  pmNewFiles = new QMenu(this);
  pmNewFiles->setObjectName("pmNewFiles");
  pmNewFiles->addAction("Check for duplicates", this, [this] { MenuItem43Click(); });
  pmNewFiles->addAction("Rename files", this, [this] { RenameCopyFiles(); });
  smNewFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smNewFiles, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmNewFiles->popup(smNewFiles->mapToGlobal(at)); });
  gs::OnKeyUp(smNewFiles, [this](QKeyEvent*) { smNewFilesKeyUp(); });

  auto* compare = new QAction("Compare with list 2", pmLBFileList);
  connect(compare, &QAction::triggered, this, [this] { MenuItem42Click(); });
  pmLBFileList->insertAction(MenuAction(pmLBFileList, "Resort"), compare);
}

void TForm1::edIncValKeyDown(QKeyEvent* Key) {
  if (gs::IsEnter(Key)) {
    Key->accept();
    CreateNewFilenames();
  } else if (Key->key() == Qt::Key_F2) {
    Key->accept();
    edRenameTempl->setText(KExampleTemplate);
  }
}

void TForm1::CreateNewFilenames() {
  gs::batch::RunningNumber number;
  number.initial = STI(edInitialValue->text());
  number.step = STI(edIncVal->text());
  number.digits = STI(edDigits->text());
  // An empty filler pads with "0".
  number.filler = edFiller->text().isEmpty() ? std::string("0") : s(edFiller->text().left(1));
  const std::vector<std::string> names =
      gs::batch::NewFileNames(FileList1Paths(), s(edRenameTempl->text()), number, s(edNewBlank->text()));
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i ? L1 : std::string()) + names[i];
  smNewFiles->SetText(gs::TrimBlanks(text));
  SetText(sb7->Panel(0), static_cast<int64_t>(smNewFiles->Lines().Count()));
  PageControl1->setCurrentWidget(tsFiles);
  pcFileLists->setCurrentWidget(tsFileList2);
  pcResults->setCurrentWidget(tsNewFiles);
}

void TForm1::RenameCopyFiles() {
  if (lbFileList->count() != smNewFiles->Lines().Count()) {
    MessBox("List length differs");
    return;
  }
  BatchRun run(this, "Renaming", true);
  if (run.Refused()) return;
  const std::vector<std::string> files = FileList1Paths();
  const std::vector<std::string> names = PaneLines(smNewFiles);
  const std::string backupFolder = s(edBackupPath->text());
  // New names given in this run (as clean paths), with the file that got
  // each: a second file for one of them is a collision and is not written
  // over the first.
  std::unordered_map<std::string, std::string> given;
  std::vector<RenameOutcome> outcomes(files.size());
  // The files are renamed or copied one after another on a helper thread
  // (copies wait for the disk); this one logs each outcome in order and
  // shows the progress. STOP ends the run before the next file.
  std::atomic<bool> stopped{false};
  const auto apply = [&](size_t i) {
    if (stopped.load(std::memory_order_relaxed)) return false;
    const std::string& from = files[i];
    const std::string& to = names[i];
    RenameOutcome& outcome = outcomes[i];
    outcome.done = true;
    if (from == to) return true;
    outcome.tried = true;
    outcome.copy = ExtractFileDirectory_(from) != ExtractFileDirectory_(to);
    const std::string target = s(QDir::cleanPath(QString::fromStdString(to)));
    const auto earlier = given.find(target);
    if (NotStrExists(to)) {
      outcome.reason = "no new name";
    } else if (!QDir::isAbsolutePath(QString::fromStdString(to))) {
      // A relative name would land wherever the program was started.
      outcome.reason = "not a full path";
    } else if (earlier != given.end()) {
      outcome.reason = "the same new name as " + earlier->second;
    } else if (outcome.copy) {
      outcome.reason = CopyToNewPlace(from, to, backupFolder, outcome.backup);
    } else if (!RenameFile_(from, to)) {
      outcome.reason = RenameFailure(from, to, errno);
    }
    if (outcome.reason.empty()) given.emplace(target, from);
    return true;
  };
  int replaced = 0;
  const auto show = [&](size_t i) {
    const RenameOutcome& outcome = outcomes[i];
    if (outcome.tried) {
      const std::string step = files[i] + " -> " + names[i];
      if (outcome.reason.empty()) {
        if (!outcome.backup.empty()) ++replaced;
        LogBatchStep((outcome.copy ? "Copied: " : "Renamed: ") + step +
                     (outcome.backup.empty() ? std::string()
                                             : " (the file there before is kept as " + outcome.backup + ")"));
      } else {
        LogBatchStep((outcome.copy ? "Not copied: " : "Not renamed: ") + step + ": " + outcome.reason);
      }
    }
    pb2->setValue(static_cast<int>(i));
  };
  StartBatchProgress(files.size());
  gs::RunItemsBesidePump(files.size(), apply, show, [&] {
    PumpBatchEvents();
    if (!GlobalGo) stopped = true;
  });
  // What failed or was not reached stays listed, so that it can be mended
  // and run again.
  std::vector<size_t> failed;
  size_t notReached = 0;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    if (!outcomes[i].done) ++notReached;
    if (!outcomes[i].done || !outcomes[i].reason.empty()) failed.push_back(i);
  }
  if (notReached > 0)
    LogBatchStep("Stopped: " + Int2Str(notReached) +
                 (notReached == 1 ? " file was left as it was" : " files were left as they were"));
  lbFileList->clear();
  std::string rest;
  for (size_t n = 0; n < failed.size(); ++n) {
    lbFileList->addItem(QString::fromStdString(files[failed[n]]));
    rest += (n ? L1 : std::string()) + names[failed[n]];
  }
  smNewFiles->SetText(rest);
  std::string report = failed.empty() ? std::string("Done")
                                      : Int2Str(files.size() - failed.size()) + " of " + Int2Str(files.size()) +
                                            " done; the others are still listed (the log says why)";
  if (replaced > 0)
    report += L1 + Int2Str(replaced) + (replaced == 1 ? " file that was there is" : " files that were there are") +
              " kept as a backup (the log says where)";
  MessBox(report);
}

void TForm1::MenuItem43Click() {
  std::vector<std::string> lines = PaneLines(smNewFiles);
  const int marked = gs::batch::MarkDuplicateLines(lines);
  if (marked == 0) {
    MessBox("Nothing found");
    return;
  }
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? L1 : std::string()) + lines[i];
  smNewFiles->ReplaceWholeText(text);
  MessBox(Int2Str(marked) + " items");
}

void TForm1::MenuItem42Click() {
  std::vector<std::string> second;
  for (int i = 0; i < lbFileList2->count(); ++i) second.push_back(s(lbFileList2->item(i)->text()));
  const int at = gs::batch::FirstDifferingName(FileList1Paths(), second);
  if (at < 0) {
    MessBox("Everything ok");
    return;
  }
  lbFileList->setCurrentRow(at);
  lbFileList2->setCurrentRow(at);
}

void TForm1::smNewFilesKeyUp() {
  SetText(sb7->Panel(0), QString("Line %1 of %2").arg(smNewFiles->CaretY()).arg(smNewFiles->Lines().Count()));
}
