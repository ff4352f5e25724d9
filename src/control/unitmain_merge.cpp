// Merging the page files of list 1 (the text of a transcribed book, one
// file per scanned page) into one document: a page break pointing at each
// page's image, then the page's paragraphs, put into a template document
// that is saved beside the first page.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <sys/stat.h>

#include "batch_files.h"
#include "batch_xml.h"
#include "control_hooks.h"
#include "lz_background.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xmltext.h"
#include "lz_synedit_xml.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"
#include "unitprot.h"

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// The listed file that Path would replace, or empty. One stat a listed
// file: a merge lists thousands.
std::string ListedFileAt(const std::string& Path, const std::vector<std::string>& Files) {
  struct stat target {};
  if (::stat(Path.c_str(), &target) != 0) return {};
  for (const std::string& file : Files) {
    struct stat listed {};
    if (::stat(file.c_str(), &listed) == 0 && listed.st_dev == target.st_dev && listed.st_ino == target.st_ino)
      return file;
  }
  return {};
}

enum class MergeOutcome { Written, ListedFile, NotWellFormed, NotWritten };

}  // namespace

void TForm1::ConnectMergeHandlers() {
  connect(Button23, &QPushButton::clicked, this, [this] { Button23Click(); });
  // Each of these fields picks the template.
  for (QLineEdit* field : {edMergeTemplate, edSelXPath, edMergedOutFN, edFacsExtension})
    gs::OnDoubleClick(field, [this] { OpenDialog2Edit("xml", "*.*", edMergeTemplate); });
}

void TForm1::Button23Click() {
  const std::string templatePath = s(edMergeTemplate->text());
  if (!FileExists_(templatePath)) {
    MessBox("No template found");
    edMergeTemplate->setFocus();
    return;
  }
  // Without files there is no folder to put the output in.
  if (pcFileLists->currentWidget() != tsFileList2 || lbFileList->count() == 0) {
    MessBox("Files need to be in filelist");
    pcFileLists->setCurrentWidget(tsFileList2);
    return;
  }
  // The template as its file holds it; the output keeps its format.
  std::string templ, error;
  gs::DocumentFormat format;
  if (!gs::ReadDocumentText(templatePath, true, templ, format, error)) {
    MessBox("Could not read the template " + templatePath + ": " + error);
    return;
  }
  if (const gs::XmlParseError e = gs::CheckWellFormedText(templ); e.errorCode != 0) {
    MessBox(NotWellFormedMessage("The template " + templatePath + " is not wellformed.", e));
    return;
  }
  BatchRun run(this, "Merge", false);
  if (run.Refused()) return;

  const std::vector<std::string> files = FileList1Paths();
  const std::string extension = s(edFacsExtension->text());
  const std::string base = ExtractFileDirectory_(files.front());
  // The pages are read on a helper thread, one after another, while this
  // one puts each into the merged text in order; the first page that
  // cannot be taken ends the run without writing anything.
  std::vector<std::string> pages(files.size()), problems(files.size());
  std::string content, problem;
  gs::RunItemsBesidePump(
      files.size(),
      [&](size_t i) {
        pages[i] = gs::batch::MergedPage(files[i], extension, problems[i]);
        return problems[i].empty();
      },
      [&](size_t i) {
        if (!problems[i].empty()) {
          problem = problems[i];
          return;
        }
        content += pages[i];
        std::string().swap(pages[i]);
        SetText(sb5->Panel(0), static_cast<int64_t>(i), static_cast<int64_t>(files.size()));
        LogBatchStep("Merged: " + ExtractFileName_(files[i]));
      },
      [this] { PumpBatchEvents(); });
  if (!problem.empty()) {
    MessBox("Nothing written: " + problem);
    return;
  }

  const std::string outPath = MkPath_({base, s(edMergedOutFN->text())});
  const std::string backupFolder = s(edBackupPath->text());
  // Looking through the listed files, checking the merged document and
  // writing it take long for thousands of pages: beside the window.
  MergeOutcome outcome = MergeOutcome::Written;
  std::string reason;
  RunBesideBatch([&] {
    if (!ListedFileAt(outPath, files).empty()) {
      outcome = MergeOutcome::ListedFile;
      return;
    }
    std::string result = R_("{text}", content, templ);
    result = R_("{base}", MakeXmlAttributeSafe(base), result);
    if (gs::CheckWellFormedText(result).errorCode != 0) {
      outcome = MergeOutcome::NotWellFormed;
      return;
    }
    reason = gs::batch::WriteWellFormedXmlText(result, format, outPath, backupFolder);
    if (!reason.empty()) outcome = MergeOutcome::NotWritten;
  });
  switch (outcome) {
    case MergeOutcome::ListedFile:
      MessBox("Nothing written: the output " + outPath + " is one of the listed files");
      return;
    case MergeOutcome::NotWellFormed:
      MessBox("Input is not wellformed.");
      return;
    case MergeOutcome::NotWritten:
      MessBox("Could not write " + outPath + ": " + reason);
      return;
    case MergeOutcome::Written:
      break;
  }
  LogBatchStep("Saved to " + outPath);
  MessBox("Saved to " + outPath);
}
