// Quality checks over files: validation and well-formedness of every file
// the file view shows, the in-document references of one file, the
// bookmarked files, and copying a file of list 2 over one of list 1.
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <atomic>

#include "batch_xml.h"
#include "lz_background.h"
#include "schema_guidance.h"
#include "lz_clipboard.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_widgets_statusbar.h"
#include "lz_xslt.h"
#include "unitmain.h"
#include "unitprot.h"

namespace {

// The file a bookmark line names, as the bookmark page opens it: the
// program folder for "{appPath}", without a trailing " (Splitsize:...)".
std::string BookmarkedPath(const std::string& Line) {
  std::string path = R_("{appPath}", StartDir().toStdString(), gs::TrimBlanks(Line));
  const size_t paren = path.find(" (");
  if (paren != std::string::npos) path.erase(paren);
  return path;
}

}  // namespace

void TForm1::ConnectCheckHandlers() {
  auto* targets = new QAction("Check internal @targets", pmShellListView);
  connect(targets, &QAction::triggered, this, [this] { MenuItem2Click(); });
  pmShellListView->insertAction(MenuAction(pmShellListView, "Filename to clipboard (CTRL+F2)"), targets);
  pmShellListView->addAction("Validate files", this, [this] { BulkValidate(); });
  pmShellListView->addAction("Check wellformedness of files", this, [this] { MenuItem23Click(); });

  pmRecentFiles->addAction("Check existence of files", this, [this] { MenuItem33Click(); });

  connect(MenuItem37, &QAction::triggered, this, [this] { MenuItem37Click(); });
}

void TForm1::ShellListShowWorkProgress(int Item_) {
  const QString text =
      QString("%1:%2   %3").arg(Item_).arg(ShellListView1->Count()).arg(ShellListView1->Caption(Item_));
  SetText(sbShellListView->Panel(0), text);
  if (frProt) SetText(frProt->sb1->Panel(0), text);
  PumpBatchEvents();
}

void TForm1::BulkValidate() {
  BatchRun run(this, "Validation", true);
  if (run.Refused()) return;
  const std::vector<std::string> files = FileViewPaths();
  if (frProt) {
    frProt->show();
    frProt->Panel1->setFixedHeight(42);
  }
  LogBatchStep("Validation started: " + Int2Str(files.size()) + " to be done");
  raise();
  activateWindow();
  const std::string schemaPath = edSchemaPath->text().toStdString();
  XsdTei = LoadTEISchema(XsdTei, schemaPath, true);
  // Compiled once for the whole run, beside the window: compiling a schema
  // like tei_all.xsd takes a while.
  if (gs::HoldsSchemaFile(XsdTei, schemaPath, true)) {
    NoteTEISchemaUse();
    RunBesideBatch([&] { gs::CompileSchemaFile(schemaPath); });
  }
  const gs::SchemaValidator validator(XsdTei);
  if (!validator.Usable()) LogBatchStep("No usable schema: only well-formedness is checked");

  // The files are checked on a helper thread while this one shows each
  // file's progress and logs its report, so the two go on at once. STOP
  // ends the checks after the file being checked and the reports after the
  // file shown; one clicked while the schema compiled (seen as the first
  // file's progress shows) ends them after the first.
  if (!files.empty()) ShellListShowWorkProgress(0);
  struct FileCheck {
    bool valid = true;
    gs::XmlParseError error;
  };
  std::vector<FileCheck> checks(files.size());
  std::atomic<bool> stop{!GlobalGo};
  bool reportsEnded = false;
  gs::RunItemsBesidePump(
      files.size(),
      [&](size_t i) {
        checks[i].valid = validator.CheckFile(files[i], checks[i].error);
        return !stop;
      },
      [&](size_t i) {
        // Files the helper checked ahead of a STOP are not reported: the
        // log ends with the file shown when STOP came.
        if (reportsEnded) return;
        ShellListShowWorkProgress(static_cast<int>(i));
        if (!checks[i].valid) LogBatchStep(gs::batch::ValidationReportLine(files[i], checks[i].error));
        reportsEnded = !GlobalGo;
      },
      [&] {
        PumpBatchEvents();
        if (!GlobalGo) stop = true;
      });
  LogBatchStep(validator.Usable() ? "Validation done" : "Validation done: only well-formedness was checked");
  if (frProt) frProt->Panel1->setFixedHeight(1);
}

void TForm1::MenuItem23Click() {
  BatchRun run(this, "Wellformedness check", false);
  if (run.Refused()) return;
  const std::vector<std::string> files = FileViewPaths();
  if (frProt) frProt->show();
  LogBatchStep("Checking wellformedness");
  for (size_t i = 0; i < files.size(); ++i) {
    ShellListShowWorkProgress(static_cast<int>(i));
    const gs::XmlDocument doc = X_CreateDoc();
    doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
    if (!doc.load(files[i])) {
      LogBatchStep(gs::batch::WellFormednessReportLine(files[i], doc.parseError()));
      PumpBatchEvents();
    }
  }
  LogBatchStep("Wellformedness checked");
}

void TForm1::MenuItem2Click() {
  const int row = ShellListView1->ItemIndex();
  if (row < 0) return;
  const gs::XmlDocument doc = X_CreateDoc_FN(FileViewPath(row).toStdString());
  if (doc.isNull() || !X_IsLoaded(doc)) {
    gs::setClipboardText(QString());
    return;
  }
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  gs::setClipboardText(QString::fromStdString(gs::batch::InternalTargetsReport(doc)));
}

void TForm1::MenuItem33Click() {
  TSynEditLines& lines = smBookmarks->Lines();
  std::string text;
  bool marked = false;
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = lines[i];
    const std::string trimmed = gs::TrimBlanks(line);
    // Headings begin with "//".
    if (!trimmed.empty() && trimmed.rfind("//", 0) != 0 && !FileExists_(BookmarkedPath(line))) {
      line = "!!! " + line;
      marked = true;
    }
    text += (i ? L1 : std::string()) + line;
  }
  if (marked) smBookmarks->ReplaceWholeText(text);
}

void TForm1::MenuItem37Click() {
  const int left = SelectedRow(lbFileList);
  const int right = SelectedRow(lbFileList2);
  if (left < 0 || right < 0) return;
  const std::string from = lbFileList2->item(right)->text().toStdString();
  const std::string to = lbFileList->item(left)->text().toStdString();
  if (!FileExists_(from) || from == to || gs::batch::SameFile(from, to)) return;
  // The file that is replaced is kept as a dated backup.
  if (FileExists_(to)) Syn_Backup(edBackupPath->text().toStdString(), to);
  CopyFile(from, to);
}
