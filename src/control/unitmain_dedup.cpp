// Sentence de-duplication over file list 1: every element the XPath of
// cbDeduplElement selects whose text was met before, in this file or an
// earlier one, is removed, and changed files are saved in place.
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <set>
#include <sys/stat.h>
#include <utility>

#include "batch_xml.h"
#include "control_hooks.h"
#include "lz_background.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"
#include "unitprot.h"

namespace {

// Writes under way at once: the disk takes their flushes together.
constexpr int KDedupWritesAtOnce = 4;

// The tree written back as the file had it: its own declaration, encoding
// and line ends (the serialisation writes a plain declaration).
std::string WithOwnDeclaration(const std::string& Serialised, const std::string& Original) {
  if (Serialised.rfind("<?xml ", 0) != 0 || Original.rfind("<?xml ", 0) != 0) return Serialised;
  const size_t ownEnd = Original.find("?>");
  const size_t end = Serialised.find("?>");
  if (ownEnd == std::string::npos || end == std::string::npos) return Serialised;
  return Original.substr(0, ownEnd + 2) + Serialised.substr(end + 2);
}

}  // namespace

void TForm1::ConnectDedupHandlers() {
  cbDeduplElement->setInsertPolicy(QComboBox::NoInsert);
  auto* dedup = new QAction("Deduplicate", pmLBFileList);
  connect(dedup, &QAction::triggered, this, [this] { StartDeduplcation(); });
  // Right after "Apply XSLT".
  pmLBFileList->insertAction(pmLBFileList->actions().value(1), dedup);
  connect(Button1, &QPushButton::clicked, this, [this] { StartDeduplcation(); });
  gs::OnKeyDown(cbDeduplElement, [this](QKeyEvent* key) { cbDeduplElementKeyDown(key); });
}

void TForm1::cbDeduplElementKeyDown(QKeyEvent* Key) {
  if (gs::IsEnter(Key)) {
    Key->accept();
    const QString text = cbDeduplElement->currentText();
    if (cbDeduplElement->findText(text, Qt::MatchExactly) < 0) cbDeduplElement->addItem(text);
  } else if (Key->key() == Qt::Key_Delete && Key->modifiers() == Qt::NoModifier) {
    Key->accept();
    const int selected = cbDeduplElement->currentIndex();
    if (selected >= 0) cbDeduplElement->removeItem(selected);
  }
}

void TForm1::StartDeduplcation() {
  if (NotStrExists(cbDeduplElement->currentText())) {
    MessBox("No element defined");
    return;
  }
  BatchRun run(this, "Deduplication", true);
  if (run.Refused()) return;
  DeduplRemoved = 0;
  GlobalMatchList = std::make_shared<std::unordered_set<std::string>>();
  const std::vector<std::string> files = FileList1Paths();
  const int count = static_cast<int>(files.size());
  StartBatchProgress(files.size());
  // Changed files are written (each flushed to disk) a few at once beside
  // the comparison of the next files; a run ends only when all are written.
  gs::OrderedJobs writes(KDedupWritesAtOnce, KDedupWritesAtOnce);
  const auto pump = [this] { PumpBatchEvents(); };
  // A file listed twice (or under two names) is read again only once its
  // earlier write is done.
  std::set<std::pair<dev_t, ino_t>> read;
  try {
    for (int i = 0; i < count && GlobalGo; ++i) {
      SetText(sbShellListView->Panel(0), QString("%1:%2").arg(i + 1).arg(count));
      pb2->setValue(i);
      PumpBatchEvents();
      struct stat file {};
      if (::stat(files[i].c_str(), &file) == 0 && !read.emplace(file.st_dev, file.st_ino).second)
        writes.TakeAll(LogUnsaved, pump);
      DeduplicateFiles(files[i], writes);
    }
  } catch (const gs::Error& e) {
    // An XPath the processor rejects ends the run.
    writes.TakeAll(LogUnsaved, pump);
    MessBox(std::string(e.what()));
  }
  writes.TakeAll(LogUnsaved, pump);
  GlobalGo = false;
  LogBatchStep("   Deduplication done ");
  // Hundreds of thousands of texts take a while to free.
  RunBesideBatch([this] { GlobalMatchList.reset(); });
}

void TForm1::LogUnsaved(const std::string& Line) {
  if (!Line.empty()) LogBatchStep(Line);
}

void TForm1::DeduplicateFiles(const std::string& FN_, gs::OrderedJobs& Writes) {
  LogBatchStep(" Loading: " + ExtractFileName_(FN_));
  PumpBatchEvents();
  if (!GlobalMatchList || !FileExists_(FN_)) return;
  const auto logStopped = [&] { LogBatchStep("   Stopped: " + ExtractFileName_(FN_) + " was left as it was"); };
  if (!GlobalGo) return logStopped();
  // Reading, parsing and comparing a large file take seconds: beside the
  // window, which keeps answering. STOP ends the wait at once: the file is
  // left as it is and the work, which owns what it uses, runs out unwatched.
  // The file is read as it stands, so that writing it back changes only
  // what was removed.
  struct Outcome {
    std::string changed;
    gs::DocumentFormat format;
    int64_t removed = -1;
    // An XPath the processor rejects: it ends the run.
    std::string xpathError;
  };
  auto outcome = std::make_shared<Outcome>();
  const bool finished = gs::RunBesidePumpUntil(
      [outcome, matches = GlobalMatchList, path = FN_, xpath = cbDeduplElement->currentText().toStdString()] {
        std::string text, error;
        if (!gs::ReadDocumentText(path, true, text, outcome->format, error)) return;
        const gs::XmlDocument doc = X_CreateDoc();
        doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
        doc.setPreserveWhiteSpace(true);
        if (!doc.loadXML(text)) return;
        int64_t removed = 0;
        try {
          removed = gs::batch::RemoveRepeats(doc, xpath, *matches);
        } catch (const gs::Error& e) {
          outcome->xpathError = e.what();
          return;
        }
        if (removed > 0) outcome->changed = WithOwnDeclaration(doc.xml(), text);
        outcome->removed = removed;
      },
      [this] { PumpBatchEvents(); }, [this] { return !GlobalGo; });
  if (!finished) return logStopped();
  if (!outcome->xpathError.empty()) throw gs::Error(outcome->xpathError);
  const int64_t removed = outcome->removed;
  std::string changed = std::move(outcome->changed);
  const gs::DocumentFormat format = outcome->format;
  if (removed < 0) return;
  DeduplRemoved += removed;
  SetText(sb5->Panel(0), QString::fromStdString("    found: " + EIntToStr(DeduplRemoved) + "    global list: " +
                                                EIntToStr(static_cast<int64_t>(GlobalMatchList->size()))));
  PumpBatchEvents();
  if (removed == 0) return;

  Writes.Add(
      [changed = std::move(changed), format, path = FN_, backupFolder = edBackupPath->text().toStdString()] {
        const std::string reason = gs::batch::WriteXmlText(changed, format, path, backupFolder);
        return reason.empty() ? reason : "Not saved: " + ExtractFileName_(path) + ": " + reason;
      },
      LogUnsaved, [this] { PumpBatchEvents(); });
  Writes.TakeDone(LogUnsaved);
}
