// The control window's batch road over file list 1: pulling values out of
// every listed file by XPath, trying a stylesheet on every file, applying
// a stylesheet file to every file, and the result panes that lead back to
// the files. Also the one guard over all batch runs of the window.
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <unordered_map>
#include <unordered_set>

#include "batch_xml.h"
#include "control_hooks.h"
#include "lz_background.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit_items.h"
#include "lz_synedit_xml.h"
#include "lz_widgets_statusbar.h"
#include "lz_xslt.h"
#include "unitmain.h"
#include "unitprot.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// The leading blank is part of the removed text, so an opening tag written as <p
// xml:space="preserve"> becomes <p>; it is taken out of the stylesheet text and of each document's
// text before a transformation.
const std::string KPreserveAttribute = " xml:space=\"preserve\"";

// While a batch run goes on, the folder tree, the path field and the
// filter box take no input: the run works on what they showed.
class FolderLock : public QObject {
 public:
  // The lock is a child of the watched widget, so Qt deletes it together with that widget; nothing
  // else has to own or free it.
  FolderLock(TForm1* form, QWidget* watched) : QObject(watched), form_(form) { watched->installEventFilter(this); }

 protected:
  // Returning true swallows the event. That happens only when RefuseWhileBatchRuns reports a run,
  // and that call also puts up the busy text. Every other event type (painting, wheel scrolling,
  // hover) passes, so the widgets still redraw while they are locked.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::Drop:
        return form_->RefuseWhileBatchRuns();
      default:
        return false;
    }
  }

 private:
  TForm1* form_;
};

// The line breaks and final break of transformation output, as written.
gs::DocumentFormat OutputFormat(const std::string& text) {
  gs::DocumentFormat format;
  // Any CRLF anywhere decides the format: "a\r\nb\n" gives "\r\n", and "a\nb" gives "\n".
  format.lineBreak = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  // Empty output has no final break; "x\n" or "x\r" has one.
  format.finalLineBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  return format;
}

// The file's text decoded as it stands, or the reason it cannot be read.
bool ReadFileText(const std::string& path, std::string& text, std::string& reason) {
  // A missing file is caught first so that the reason names the path; any other failure from
  // ReadDocumentText gets the path put in front of its own reason.
  if (!FileExists_(path)) {
    reason = "file not found: " + path;
    return false;
  }
  gs::DocumentFormat format;
  if (gs::ReadDocumentText(path, true, text, format, reason)) return true;
  reason = path + ": " + reason;
  return false;
}

// An output that a document's own xslt instruction sends out of the
// document's folder lands there only with the user's Yes, asked once a run
// for each folder (the resolved one, named in the question). Empty when
// the output may be written, else why not.
std::string OutputOutsideRefused(const std::string& document, const std::string& outPath,
                                 std::unordered_map<std::string, bool>& answers) {
  // Both sides are resolved before the containment test, so a path that leads back into the
  // document's folder counts as inside and needs no question.
  const std::string target = gs::ResolvedPath(outPath);
  if (gs::LiesInside(target, gs::ResolvedPath(ExtractFileDirectory_(document)))) return std::string();
  // When ResolvedPath gives empty text, the folder named and remembered comes from the unresolved
  // output path instead.
  const std::string folder = ExtractFileDirectory_(target.empty() ? outPath : target);
  auto known = answers.find(folder);
  // The answers map belongs to the caller for the whole run and is keyed by folder. A second
  // document whose output goes to the same folder reuses the stored Yes or No without asking
  // again.
  if (known == answers.end())
    known = answers
                .emplace(folder, YesNoDlg("The xslt instruction of " + ExtractFileName_(document) +
                                          " sends its HTML output out of the document's folder, into\r\n   " +
                                          folder + "\r\nWrite the outputs of this run that go there?"))
                .first;
  return known->second ? std::string()
                       : "it would go out of the document's folder into " + folder + ", which was declined";
}

}  // namespace

// ---------------------------------------------------------------- the guard

TForm1::BatchRun::BatchRun(TForm1* Form, const QString& Name, bool Stoppable) : form_(Form), stoppable_(Stoppable) {
  // A refused guard touches nothing of the run already going, and its destructor leaves that run's
  // name and stop button alone as well.
  if (form_->BatchRunning()) {
    form_->ShowBatchBusy();
    refused_ = true;
    return;
  }
  form_->BatchRunName = Name;
  // An invalid clock makes the run's first PumpBatchEvents call process events at once.
  form_->BatchPumpClock.invalidate();
  // Only stoppable runs raise GlobalGo and show the stop button; every run started in this file
  // passes false.
  if (stoppable_) {
    form_->GlobalGo = true;
    form_->btGlobalStop->show();
  }
}

TForm1::BatchRun::~BatchRun() {
  if (refused_) return;
  form_->BatchRunName.clear();
  if (stoppable_) {
    form_->GlobalGo = false;
    form_->btGlobalStop->hide();
  }
}

bool TForm1::RefuseWhileBatchRuns() {
  // FolderLock uses the result of this check to decide whether an event is swallowed.
  if (!BatchRunning()) return false;
  ShowBatchBusy();
  return true;
}

void TForm1::PumpBatchEvents() {
  // Events are processed at most once per KBatchPumpMs. The clock restarts after processing, so
  // the interval is counted from the end of the last pump.
  if (BatchPumpClock.isValid() && BatchPumpClock.elapsed() < KBatchPumpMs) return;
  QCoreApplication::processEvents();
  BatchPumpClock.start();
}

void TForm1::RunBesideBatch(const std::function<void()>& Work) {
  // Work is handed to gs::RunBesidePump with the throttled pump as its other step. The window
  // keeps answering while Work runs, and the FolderLock refusals keep showing.
  gs::RunBesidePump(Work, [this] { PumpBatchEvents(); });
}

void TForm1::ShowBatchBusy() {
  // The text goes to both status bars so it is seen whichever page is in front.
  const QString text = "Not now: " + BatchRunName + " is running";
  SetText(sb5->Panel(0), text);
  SetText(sbShellListView->Panel(0), text);
}

void TForm1::StartBatchProgress(size_t Count) {
  // A range of 0..0 would show the bar busy for good.
  pb2->setRange(0, std::max(1, static_cast<int>(Count) - 1));
  // For example, 5 files give the range 0..4, and setValue(4) on the last file fills the bar; 0 or
  // 1 file gives 0..1.
  pb2->setValue(0);
}

std::string TForm1::GlobalXsltPath() {
  // A missing stylesheet is reported here, and the empty result tells the caller to stop before
  // any guard is taken.
  const std::string path = s(edGlobalXSLT->text());
  if (FileExists_(path)) return path;
  MessBox("Can not find xslt: " + path);
  return {};
}

void TForm1::LogBatchStep(const std::string& Line) {
  // With no protocol window the line is dropped.
  if (frProt) frProt->AddItem(Line);
}

QAction* TForm1::MenuAction(const QMenu* Menu, const QString& Text) {
  // The first action whose text matches exactly is returned, or null when none matches.
  for (QAction* a : Menu->actions())
    if (a->text() == Text) return a;
  return nullptr;
}

std::vector<std::string> TForm1::FileList1Paths() const {
  std::vector<std::string> paths;
  paths.reserve(lbFileList->count());
  // The order of list 1 is kept, so index i here is the row the result lines point back to.
  for (int i = 0; i < lbFileList->count(); ++i) paths.push_back(s(lbFileList->item(i)->text()));
  return paths;
}

std::vector<std::string> TForm1::FileViewPaths() const {
  std::vector<std::string> paths;
  paths.reserve(ShellListView1->Count());
  for (int row = 0; row < ShellListView1->Count(); ++row) paths.push_back(s(FileViewPath(row)));
  return paths;
}

// ---------------------------------------------------------------- design

void TForm1::BuildBatchControls() {
  // Mouse input on a scroll area's content arrives at its viewport, so the tree's viewport needs
  // its own lock beside the tree.
  for (QWidget* watched : std::initializer_list<QWidget*>{ShellTreeView1, ShellTreeView1->viewport(), edPath,
                                                          FilterComboBox1})
    new FolderLock(this, watched);
  ConnectServiceHandlers();
  ConnectBatchHandlers();
  ConnectDedupHandlers();
  ConnectCheckHandlers();
  ConnectRenameHandlers();
  ConnectMergeHandlers();
}

void TForm1::ConnectBatchHandlers() {
  // The line stores wrap the result panes and must exist before any handler can append to them.
  TransformResultItems = std::make_unique<TSynEditLineItems>(smTransformResults);
  ResultItems = std::make_unique<TSynEditLineItems>(smResults);

  for (QLineEdit* field : {edExtract, edContentNodesTempl})
    gs::OnKeyDown(field, [this](QKeyEvent* key) { edExtractKeyDown(key); });
  smXSLTTranslation->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) {
    smXSLTTranslationKeyDown(key, shift);
  };

  // If the menu has no actions, value(0) gives null, and inserting before null appends, so "Apply
  // XSLT" still appears.
  QAction* first = pmLBFileList->actions().value(0);
  auto* apply = new QAction("Apply XSLT", pmLBFileList);
  connect(apply, &QAction::triggered, this, [this] { MenuItem3Click(); });
  pmLBFileList->insertAction(first, apply);

  // Clicks on the text land on the pane's viewport, not on the pane itself.
  gs::OnClick(smTransformResults->viewport(), [this] { smTransformResultsClick(); });
  gs::OnKeyUp(smTransformResults, [this](QKeyEvent*) { smTransformResultsKeyUp(); });
  gs::OnClick(smResults->viewport(), [this] { smResultsClick(); });
  gs::OnKeyUp(smResults, [this](QKeyEvent*) { smResultsKeyUp(); });
}

// ---------------------------------------------------------------- extraction

void TForm1::edExtractKeyDown(QKeyEvent* Key) {
  // Any key in either field brings the result tab forward; only Enter starts a run.
  pcResults->setCurrentWidget(tsTransformResults);
  if (!gs::IsEnter(Key)) return;
  // The key is accepted so that Enter goes no further.
  Key->accept();
  RunExtraction();
}

void TForm1::RunExtraction() {
  // The guard lives until the function returns; a refused run leaves the previous result lines in
  // place.
  BatchRun run(this, "Extraction", false);
  if (run.Refused()) return;
  TransformResultItems->Clear();
  const std::vector<std::string> files = FileList1Paths();
  const std::string xpath = s(edExtract->text());
  const std::string templ = s(edContentNodesTempl->text());
  // The placeholders are parsed once, not once per node.
  const std::vector<std::string> placeholders = gs::batch::TemplatePlaceholders(templ);
  StartBatchProgress(files.size());
  // Each file is read and its values filled in on a helper thread while
  // this one shows the lines of the file before. An XPath the processor
  // rejects ends the run: one message, the lines so far stay.
  std::vector<std::vector<std::string>> values(files.size());
  // Only the work step writes failure, and returning false after it ends the run.
  std::string failure;
  gs::RunItemsBesidePump(
      files.size(),
      [&](size_t i) {
        // Every file gets a fresh document, so nothing from one file carries into the next.
        const gs::XmlDocument doc = X_CreateDoc();
        // The selection namespaces let prefixed names in the XPath resolve against TEI documents.
        doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
        // The values are shown: the blanks between inline elements stay.
        doc.setPreserveWhiteSpace(true);
        try {
          // A file that fails to load gives no lines and the run goes on; only a gs::Error stops
          // it.
          if (doc.load(files[i])) {
            gs::XmlNodeSelector selector(doc);
            for (const gs::XmlNode& node : doc.selectNodes(xpath))
              values[i].push_back(gs::batch::FillLineTemplate(templ, placeholders, node, selector));
          }
        } catch (const gs::Error& e) {
          failure = e.what();
          return false;
        }
        return true;
      },
      [&](size_t i) {
        std::vector<TSynEditLineItems::Line> lines;
        lines.reserve(values[i].size());
        for (std::string& value : values[i])
          lines.push_back({std::move(value), std::make_unique<tListItem>(files[i], "", "", static_cast<int32_t>(i), -1)});
        // The slot is emptied once its lines are shown, so memory does not grow with the whole
        // run.
        values[i] = {};
        TransformResultItems->Append(lines);
        pb2->setValue(static_cast<int>(i));
        PumpBatchEvents();
      },
      [this] { PumpBatchEvents(); });
  if (!failure.empty()) MessBox(failure);
}

// ---------------------------------------------------------------- stylesheets

void TForm1::smXSLTTranslationKeyDown(uint16_t& Key, TShiftState Shift) {
  // Without Ctrl nothing is taken. Setting Key to 0 keeps the editor from also acting on E or S.
  if (!(Shift & ssCtrl)) return;
  if (Key == 'E') {
    Key = 0;
    RunStylesheetTry();
  } else if (Key == 'S') {
    Key = 0;
    // The pane is written as it stands, in its file's format.
    SaveXmlPane(smXSLTTranslation, s(edGlobalXSLT->text()), KShowMessage);
  }
}

void TForm1::RunStylesheetTry() {
  // The path is only checked for existence; the try runs the pane's text, so unsaved edits are
  // what get tried.
  const std::string xslPath = GlobalXsltPath();
  if (xslPath.empty()) return;
  BatchRun run(this, "Stylesheet try", false);
  if (run.Refused()) return;
  TransformResultItems->Clear();
  const std::string xsl = smXSLTTranslation->Text();
  const std::vector<std::string> files = FileList1Paths();
  StartBatchProgress(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::string text, reason;
    // A file that cannot be read or transformed ends the try: one message.
    if (!ReadFileText(files[i], text, reason)) {
      MessBox(reason);
      return;
    }
    try {
      const std::string output = X_Transform_Text(text, xsl, true);
      TStringList outputLines;
      outputLines.SetText(output);
      std::vector<TSynEditLineItems::Line> lines;
      for (int n = 0; n < outputLines.Count(); ++n)
        lines.push_back({outputLines[n], std::make_unique<tListItem>(static_cast<int32_t>(i))});
      TransformResultItems->Append(lines);
    } catch (const gs::Error& e) {
      MessBox(files[i] + ": " + e.what());
      return;
    }
    pb2->setValue(static_cast<int>(i));
    PumpBatchEvents();
  }
  // The result tab comes forward only when every file succeeded; an early return leaves the tab as
  // it was.
  pcResults->setCurrentWidget(tsTransformResults);
}

void TForm1::MenuItem3Click() {
  const std::string xslPath = GlobalXsltPath();
  if (xslPath.empty()) return;
  BatchRun run(this, "Apply XSLT", false);
  if (run.Refused()) return;
  std::string xsl, xslReason;
  // Applying uses the stylesheet file on disk, unlike the try, which uses the pane.
  if (!ReadFileText(xslPath, xsl, xslReason)) {
    MessBox("Can not read xslt: " + xslReason);
    return;
  }
  xsl = R_(KPreserveAttribute, "", xsl);

  const std::vector<std::string> files = FileList1Paths();
  // No output ever replaces a listed file.
  std::unordered_set<std::string> inputs;
  // Only files that exist are recorded, because canonicalFilePath is empty for a missing file;
  // symlinks and ".." are resolved, so a second spelling of an input still matches.
  for (const std::string& file : files)
    if (QFileInfo::exists(q(file))) inputs.insert(s(QFileInfo(q(file)).canonicalFilePath()));

  // A file that is there is backed up before its output replaces it; an
  // output this run has written already is not written again.
  const std::string backupFolder = s(edBackupPath->text());
  // The map goes from the cleaned output path to the input that produced it, for the duplicate
  // test and its message.
  std::unordered_map<std::string, std::string> outputs;
  std::unordered_map<std::string, bool> foldersOutside;
  StartBatchProgress(files.size());
  std::string lastFolder;
  int written = 0, replaced = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    // The default output is the input path given the html extension by ReplExt.
    std::string outPath = ReplExt(files[i], "html");
    std::string text, reason, backup;
    // An unreadable file keeps the reason set by ReadFileText and is logged as not written.
    if (ReadFileText(files[i], text, reason)) {
      text = R_(KPreserveAttribute, "", text);
      TStringList head;
      // Only the first lines of the file are searched for the xslt instruction.
      gs::batch::FirstLines(text, head);
      const gs::batch::XsltInstruction pi = gs::batch::ReadXsltInstruction(head);
      // The instruction's in-segment is replaced by its out-segment in the output path. For
      // example, with "/xml/" and "/html/" the path "d/xml/a.html" becomes "d/html/a.html".
      if (!pi.inPathSegment.empty()) outPath = R_(pi.inPathSegment, pi.outPathSegment, outPath);
      const QFileInfo out(q(outPath));
      const auto earlier = outputs.find(s(QDir::cleanPath(q(outPath))));
      // The tests run in order: overwriting a listed input, then clashing with an earlier output
      // of this run, then the outside-folder question, which is asked only when the instruction
      // changed the path and both earlier tests passed.
      if (out.exists() && inputs.count(s(out.canonicalFilePath()))) {
        reason = "it would overwrite the listed file " + outPath;
      } else if (earlier != outputs.end()) {
        reason = "the output of " + earlier->second + " has this name";
      } else if (!pi.inPathSegment.empty()) {
        reason = OutputOutsideRefused(files[i], outPath, foldersOutside);
      }
      if (reason.empty()) {
        try {
          const std::string output = X_Transform_Text(text, xsl, true);
          RunBesideBatch(
              [&] { reason = gs::batch::WriteXmlText(output, OutputFormat(output), outPath, backupFolder, &backup); });
        } catch (const gs::Error& e) {
          reason = e.what();
        }
      }
    }
    const std::string folder = ExtractFileDirectory_(outPath);
    // A folder line is logged only when the folder changes: three outputs into D followed by one
    // into E give two such lines. Files that fail count too.
    if (folder != lastFolder) LogBatchStep("Output goes to " + folder);
    lastFolder = folder;
    if (reason.empty()) {
      ++written;
      // Only written outputs are recorded, so a failed one does not block a later file with the
      // same output name.
      outputs.emplace(s(QDir::cleanPath(q(outPath))), files[i]);
      if (!backup.empty()) ++replaced;
      LogBatchStep("Writing: " + ExtractFileName_(outPath) +
                   (backup.empty() ? std::string() : " (the file there before is kept as " + backup + ")"));
    } else {
      LogBatchStep("Not written: " + ExtractFileName_(outPath) + ": " + reason);
    }
    pb2->setValue(static_cast<int>(i));
    PumpBatchEvents();
  }
  std::string summary = "XSLT applied: " + Int2Str(written) + " of " + Int2Str(files.size()) + " written";
  if (replaced > 0)
    summary += ", " + Int2Str(replaced) +
               (replaced == 1 ? " file there before kept as a backup" : " files there before kept as backups");
  LogBatchStep(summary);
  // The summary is always logged, but the message box appears only when some file was not written.
  if (written < static_cast<int>(files.size())) MessBox(summary + " (the log says why)");
}

void TForm1::ReadXSLT_PI(const TStringList& Sts_, std::string& SubstInPathX_, std::string& SubstInPathY_) {
  std::string readOptions, saveOptions;
  // This overload reads the same instruction and throws away the read and save options.
  ReadXSLT_PI(Sts_, SubstInPathX_, SubstInPathY_, readOptions, saveOptions);
}

void TForm1::ReadXSLT_PI(const TStringList& Sts_, std::string& SubstInPathX_, std::string& SubstInPathY_,
                         std::string& ReadOptions_, std::string& SaveOptions_) {
  const gs::batch::XsltInstruction pi = gs::batch::ReadXsltInstruction(Sts_);
  SubstInPathX_ = pi.inPathSegment;
  SubstInPathY_ = pi.outPathSegment;
  ReadOptions_ = pi.loadOptions;
  SaveOptions_ = pi.saveOptions;
}

// ---------------------------------------------------------------- result lines

void TForm1::SelectResultFile(const TSynEditLineItems* Items, const TSynEdit* Pane) {
  // CaretY counts from 1 and the line items from 0. Lines without an item give null. The bounds
  // check covers a file list that has changed since the run.
  const tListItem* item = Items->ItemAt(Pane->CaretY() - 1);
  if (item && item->I1 >= 0 && item->I1 < lbFileList->count()) lbFileList->setCurrentRow(item->I1);
}

void TForm1::smTransformResultsClick() { SelectResultFile(TransformResultItems.get(), smTransformResults); }

void TForm1::smTransformResultsKeyUp() {
  smTransformResultsClick();
  // The key-up path selects the file like a click and also shows its full path in the status bar.
  const tListItem* item = TransformResultItems->ItemAt(smTransformResults->CaretY() - 1);
  if (item && item->I1 >= 0 && item->I1 < lbFileList->count())
    SetText(sbShellListView->Panel(0), lbFileList->item(item->I1)->text());
}

void TForm1::smResultsClick() { SelectResultFile(ResultItems.get(), smResults); }

void TForm1::smResultsKeyUp() {
  smResultsClick();
  // The status bar shows the caret's line and the pane's line count.
  SetText(sbShellListView->Panel(0),
          QString("Line %1 of %2").arg(smResults->CaretY()).arg(smResults->Lines().Count()));
}
