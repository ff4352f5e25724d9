// Stylesheet runs of an editor window: the document (or a fragment around
// the caret, or a selection) through the window's stylesheet, by libxslt in
// the process or by Saxon as an outside Java program, the HTML written
// beside the document and shown in the window's browser; "Apply XSLT" and
// "Retransform all in directory".
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QWebEngineView>
#include <QHash>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>

#include "lz_background.h"
#include "lz_browser.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_synedit_xml.h"
#include "lz_time.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_keys.h"
#include "uniteditor_xslt_text.h"
#include "unitbrowser.h"
#include "unitmain.h"
#include "unitprot.h"

namespace {

std::string textOf(const QLineEdit* edit) { return edit->text().toStdString(); }

void showTab(QTabWidget* tabs, QWidget* page) {
  const int index = tabs->indexOf(page);
  if (index < 0) return;
  tabs->setTabVisible(index, true);
  tabs->setCurrentIndex(index);
}

std::vector<std::string> paneLines(const TSynEdit* pane) {
  std::vector<std::string> lines;
  for (int i = 0; i < pane->Lines().Count(); ++i) lines.push_back(pane->Lines().Strings(i));
  return lines;
}

// A file for Saxon to read: beside the file it stands for, so that the
// stylesheet's and the document's relative references resolve, under a
// name no other file has (made exclusively), removed with the object.
// The folder is named with its links resolved, as Saxon's confinement
// names it. Without a folder, in the user's temporary folder.
std::unique_ptr<QTemporaryFile> sideFile(const std::string& nextTo, const char* extension) {
  QString folder = QFileInfo(QString::fromStdString(ExtractFileDirectory_(nextTo))).canonicalFilePath();
  if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) folder = QDir::tempPath();
  auto file = std::make_unique<QTemporaryFile>(folder + "/temp_XXXXXX." + extension);
  if (!file->open()) return nullptr;
  return file;
}

// The XML text's bytes in the encoding its declaration names; false with
// the reason when it is not well-formed or cannot be encoded.
bool xmlBytes(const std::string& text, std::string& bytes, std::string& reason) {
  const gs::XmlParseError error = gs::CheckWellFormedText(text);
  if (error.errorCode != 0) {
    reason = NotWellFormedMessage("Input is not wellformed.", error);
    return false;
  }
  return gs::EncodeDocumentText(text, gs::DocumentFormat{}, true, bytes, reason);
}

bool writeBytes(const std::string& path, const std::string& bytes, std::string& reason) {
  QString error;
  if (gs::WriteFileAtomically(QString::fromStdString(path), bytes, &error)) return true;
  reason = "Could not write " + path + ": " + error.toStdString();
  return false;
}

// The output files the runs of this session wrote, as they were just after
// the write: a file that still is just that is the program's own output and
// is replaced without a backup; any other file there is the user's.
struct WrittenOutput {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {};
};
std::map<std::string, WrittenOutput>& writtenOutputs() {
  static std::map<std::string, WrittenOutput> outputs;
  return outputs;
}

std::optional<WrittenOutput> outputStamp(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return WrittenOutput{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool sameStamp(const WrittenOutput& a, const WrittenOutput& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

// Writes a run's output to path. A file there that no run of this session
// wrote is first kept as a dated backup (in BackupFolder, as the batch
// transform keeps it), named in Backup. False with the reason otherwise.
bool writeOutput(const std::string& path, const std::string& bytes, const std::string& BackupFolder,
                 std::string& Backup, std::string& reason) {
  Backup.clear();
  const std::string file = gs::ResolvedPath(path);
  const std::optional<WrittenOutput> now = outputStamp(file);
  const auto written = writtenOutputs().find(file);
  const bool own = now && written != writtenOutputs().end() && sameStamp(*now, written->second);
  if (!now || own) {
    if (!writeBytes(path, bytes, reason)) return false;
  } else {
    try {
      reason = ReplaceDocumentBytes(bytes, path, BackupFolder, &Backup);
    } catch (const std::exception& e) {
      reason = e.what();
    }
    if (!reason.empty()) {
      reason = "Could not write " + path + ": " + reason;
      return false;
    }
  }
  if (const std::optional<WrittenOutput> after = outputStamp(file)) writtenOutputs()[file] = *after;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- browser

QWebEngineView* TfrEditor::EnsureChromium1() {
  if (Chromium1) return Chromium1;
  Chromium1 = new QWebEngineView(pnChromium1);
  Chromium1->setObjectName("Chromium1");
  Chromium1->setPage(new gs::BrowserPage(Chromium1));
  pnChromium1->layout()->addWidget(Chromium1);
  ConnectEmbeddedBrowser(Chromium1);
  return Chromium1;
}

void TfrEditor::ChromiumLoad(const std::string& URL) {
  const QString address = QString::fromStdString(URL).trimmed();
  const QUrl url = address.startsWith('/') ? QUrl::fromLocalFile(address) : QUrl::fromUserInput(address);
  static_cast<gs::BrowserPage*>(EnsureChromium1()->page())->LoadAddress(url);
  smLoadItems->Lines().Insert(0, URL);
}

void TfrEditor::ShowHtmlFromMemory(const std::string& Html) {
  showTab(PageControl2, tsBrowser);
  // Relative references of the output (CSS, scripts, images) are read from
  // the document's folder.
  const std::string folder = ExtractFileDirectory_(textOf(edXMLFN));
  const QUrl base = DE_(folder) ? QUrl::fromLocalFile(QString::fromStdString(folder) + "/") : QUrl("source://html#");
  static_cast<gs::BrowserPage*>(EnsureChromium1()->page())->LoadHtml(QString::fromStdString(Html), base);
}

// ---------------------------------------------------------------- one run

void TfrEditor::ShowXSLErrors(const std::string& Text) {
  smXSLErrors->ReplaceWholeText(Text);
  if (StrExists(gs::TrimBlanks(Text))) showTab(PageControl1, tsXSLErrors);
}

std::string TfrEditor::FindJavaPath() const {
  return gs::xslt::FindJavaPath(Form1 ? paneLines(Form1->smExternalBrowsers) : std::vector<std::string>());
}

bool TfrEditor::NamedByDocument(const std::string& XslPath) const {
  const std::string reference = Syn_GetXSLTPath(smEditor[0]);
  if (NotStrExists(reference) || NotStrExists(XslPath)) return false;
  const std::string named =
      reference[0] == '/' ? reference : MkPath({ExtractFileDirectory_(textOf(edXMLFN)), reference});
  const QString canonical = QFileInfo(QString::fromStdString(named)).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(QString::fromStdString(XslPath)).canonicalFilePath();
}

bool TfrEditor::RunSaxon(const std::string& XMLFN, const std::string& XSLFN, std::string& Output, bool Confined) {
  Output.clear();
  const std::string jar = gs::xslt::SaxonJarPath();
  if (!FileExists_(jar)) {
    ShowXSLErrors("Saxon not found: " + jar);
    return false;
  }
  const std::string java = FindJavaPath();
  const std::string program = gs::xslt::ResolveProgram(java);
  if (program.empty()) {
    ShowXSLErrors("Java not found: " + java + " (install the package default-jre-headless)");
    return false;
  }
  // Saxon gets the files by their paths with links resolved: Java's
  // security manager compares paths as written.
  const auto resolved = [](const std::string& path) {
    const std::string real = gs::ResolvedPath(path);
    return real.empty() ? path : real;
  };
  const std::string xml = resolved(XMLFN), xsl = resolved(XSLFN);
  const std::string documentFolder = gs::ResolvedPath(ExtractFileDirectory_(textOf(edXMLFN)));

  // A stylesheet the document names reads in the document's folder only
  // and writes nothing; Java's security manager holds it there. The
  // manager follows a link as the path it is written, so a folder holding
  // a link that leads out is not given to it at all.
  QTemporaryFile policyFile(QDir::tempPath() + "/gs_saxon_XXXXXX.policy");
  if (Confined) {
    if (documentFolder.empty()) {
      ShowXSLErrors("Saxon does not run: the folder of the document " + textOf(edXMLFN) + " cannot be found.");
      return false;
    }
    std::string linkOut;
    gs::RunBesideEvents([&] { linkOut = gs::xslt::LinkLeadingOut({documentFolder}); });
    if (!linkOut.empty()) {
      ShowXSLErrors("Saxon does not run: the document's folder " + documentFolder + " holds the link\r\n   " + linkOut +
                    "\r\nwhich leads out of it. The stylesheet the document names may read only in that folder.");
      return false;
    }
    std::string refusal;
    const std::string policy = gs::xslt::SaxonPolicy({{xml, xsl}, {documentFolder}}, refusal);
    if (policy.empty() || !policyFile.open() ||
        policyFile.write(policy.data(), static_cast<qint64>(policy.size())) != static_cast<qint64>(policy.size()) ||
        !policyFile.flush()) {
      ShowXSLErrors(refusal.empty() ? "Could not write Saxon's security policy: " + policyFile.errorString().toStdString()
                                    : refusal);
      return false;
    }
  }

  // Both channels are read as they come (a full pipe would stop Saxon),
  // the windows keep drawing, and Cancel ends the run.
  QProcess saxon;
  if (DE_(documentFolder)) saxon.setWorkingDirectory(QString::fromStdString(documentFolder));
  QByteArray out, err;
  QEventLoop loop;
  connect(&saxon, &QProcess::readyReadStandardOutput, &loop, [&] { out += saxon.readAllStandardOutput(); });
  connect(&saxon, &QProcess::readyReadStandardError, &loop, [&] { err += saxon.readAllStandardError(); });
  connect(&saxon, &QProcess::finished, &loop, &QEventLoop::quit);
  connect(&saxon, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) loop.quit();
  });
  bool cancelled = false;
  const QMetaObject::Connection cancel = connect(btCancelTransform, &QPushButton::clicked, &loop, [&] {
    cancelled = true;
    saxon.kill();
  });
  const QPointer<TfrEditor> self(this);
  btCancelTransform->show();
  ShowProgress("Saxon is transforming " + QString::fromStdString(ExtractFileName_(XMLFN)) + " ...");
  saxon.start(QString::fromStdString(program),
              gs::xslt::SaxonArguments(jar, xml, xsl, Confined ? policyFile.fileName().toStdString() : ""));
  if (saxon.state() != QProcess::NotRunning) loop.exec();
  saxon.waitForFinished(1000);
  if (!self) return false;
  disconnect(cancel);
  btCancelTransform->hide();
  SbMessage(QString());
  out += saxon.readAllStandardOutput();
  err += saxon.readAllStandardError();

  std::string errors = gs::xslt::ReadableSaxonErrors(err.toStdString());
  if (saxon.error() == QProcess::FailedToStart) errors = "Could not start " + program + ": " + saxon.errorString().toStdString();
  else if (cancelled) errors += "\r\nThe transformation was cancelled.";
  else if (saxon.exitStatus() != QProcess::NormalExit || saxon.exitCode() != 0)
    errors += "\r\nSaxon ended with exit code " + std::to_string(saxon.exitCode()) + ".";
  const bool ok = !cancelled && saxon.error() != QProcess::FailedToStart && saxon.exitStatus() == QProcess::NormalExit &&
                  saxon.exitCode() == 0;
  ShowXSLErrors(errors);
  if (ok) Output = out.toStdString();
  return ok;
}

std::string TfrEditor::ExecSaxonTransformation(const std::string& XMLFN, const std::string& XSLFN) {
  std::string output;
  RunSaxon(XMLFN, XSLFN, output, NamedByDocument(XSLFN));
  return output;
}

bool TfrEditor::TransformWithSaxon(const std::string& XML, const std::string& XSL, std::string& Output,
                                   std::string& DocumentName, bool Confined) {
  const std::string xmlName = R_("\\", "/", textOf(edXMLFN));
  const std::string xslName = textOf(edXSLFN);
  gs::xslt::StylesheetValues values{std::string(), ExtractFileName_(textOf(edXMLFN)),
                                    ExtractFileDirectory_(textOf(edXMLFN)), Form1 ? textOf(Form1->edFontsize) : ""};
  std::string xmlBytesOut, xslBytesOut, reason;
  std::unique_ptr<QTemporaryFile> xmlFile, xslFile;
  if (cbUseApplicationPath->isChecked()) {
    // The program's own pair of files, kept after the run.
    DocumentName = MakeApplicationPath({"data", "temp.xml"});
    const std::string xslPath = MakeApplicationPath({"data", "temp.xsl"});
    values.basePath = ExtractFileDirectory_(DocumentName);
    if (!xmlBytes(gs::xslt::PrepareXSLT(XSL, values), xslBytesOut, reason) || !xmlBytes(XML, xmlBytesOut, reason) ||
        !writeBytes(xslPath, xslBytesOut, reason) || !writeBytes(DocumentName, xmlBytesOut, reason)) {
      ShowXSLErrors(reason);
      return false;
    }
    return RunSaxon(DocumentName, xslPath, Output, Confined);
  }
  xmlFile = sideFile(xmlName, "xml");
  xslFile = sideFile(xslName, "xsl");
  if (!xmlFile || !xslFile) {
    ShowXSLErrors("Could not create the temporary files beside " + xmlName + " and " + xslName);
    return false;
  }
  DocumentName = xmlFile->fileName().toStdString();
  values.basePath = ExtractFileDirectory_(DocumentName);
  if (!xmlBytes(gs::xslt::PrepareXSLT(XSL, values), xslBytesOut, reason) || !xmlBytes(XML, xmlBytesOut, reason)) {
    ShowXSLErrors(reason);
    return false;
  }
  xslFile->write(xslBytesOut.data(), static_cast<qint64>(xslBytesOut.size()));
  xmlFile->write(xmlBytesOut.data(), static_cast<qint64>(xmlBytesOut.size()));
  if (!xslFile->flush() || !xmlFile->flush()) {
    ShowXSLErrors("Could not write the temporary files: " + xmlFile->errorString().toStdString());
    return false;
  }
  return RunSaxon(DocumentName, xslFile->fileName().toStdString(), Output, Confined);
}

bool TfrEditor::TransformInProcess(const std::string& XML, const std::string& XSL, std::string& Output,
                                   bool Confined) {
  const gs::xslt::StylesheetValues values{std::string(), ExtractFileName_(textOf(edXMLFN)),
                                          ExtractFileDirectory_(textOf(edXMLFN)),
                                          Form1 ? textOf(Form1->edFontsize) : ""};
  rbMSXML->setChecked(true);
  const gs::XmlParseError error = gs::CheckWellFormedText(XML);
  if (error.errorCode != 0) {
    ShowXSLErrors(NotWellFormedMessage("Input is not wellformed.", error));
    return false;
  }
  try {
    // The stylesheet the document names reads in the document's folder
    // only: the folder its xslt instruction sends the output to is the
    // document's choice, not the user's.
    std::optional<gs::XsltReadConfinement> confinement;
    if (Confined) confinement.emplace(std::vector<std::string>{ExtractFileDirectory_(textOf(edXMLFN))});
    Output = X_Transform_Text(XML, gs::xslt::PrepareXSLT(XSL, values), true);
    return true;
  } catch (const gs::Error& e) {
    ShowXSLErrors(e.what());
    return false;
  }
}

namespace {

bool OutputLeavesDocumentsFolder(const std::string& DocumentName, const std::string& HtmlPath) {
  const std::string documentFolder = gs::ResolvedPath(ExtractFileDirectory_(DocumentName));
  return documentFolder.empty() || !gs::LiesInside(gs::ResolvedPath(HtmlPath), documentFolder);
}

}  // namespace

bool TfrEditor::MayWriteOutputThere(const std::string& DocumentName, const std::string& HtmlPath) {
  if (!OutputLeavesDocumentsFolder(DocumentName, HtmlPath)) return true;
  const std::string documentFolder = gs::ResolvedPath(ExtractFileDirectory_(DocumentName));
  const std::string target = gs::ResolvedPath(HtmlPath);
  const std::string outputFolder = ExtractFileDirectory_(target);
  // Asked once a session for each document and folder.
  static QHash<QString, bool> answers;
  const QString key = QString::fromStdString(gs::ResolvedPath(DocumentName) + "\n" + outputFolder);
  auto known = answers.constFind(key);
  if (known == answers.constEnd())
    known = answers.insert(
        key, YesNoDlg("The xslt instruction of " + ExtractFileName_(DocumentName) +
                      " sends its HTML output out of the document's folder, into\r\n   " + outputFolder +
                      "\r\nWrite the output " + ExtractFileName_(target) + " there?"));
  if (*known) return true;
  ShowXSLErrors(smXSLErrors->Text() + "The output was not written: " + outputFolder +
                " lies outside the document's folder " + documentFolder +
                " and writing there was declined. It is shown from memory.\r\n");
  return false;
}

void TfrEditor::TransformDisplayText(const std::string& XML, const std::string& SID) {
  // A run lets the windows work meanwhile; a second one waits for it.
  if (transformRunning_) return;
  const QScopedValueRollback<bool> running(transformRunning_, true);
  const std::string xml = cbRemovePreserveFromXML->isChecked() ? gs::xslt::RemovePreserve(XML) : XML;
  PageControl1->setTabVisible(PageControl1->indexOf(tsXSLErrors), false);
  smXSLErrors->ReplaceWholeText(std::string());
  if (DocType == 1 && frMainDictEditor) smXSL->ReplaceWholeText(frMainDictEditor->smXSL->Text());
  std::string xsl = smXSL->Text();
  if (cbRemovePreserveFromXSL->isChecked()) xsl = gs::xslt::RemovePreserve(xsl);
  if (Form1) Form1->ReadXSLT_PI(smEditor[0]->Lines().ToStringList(), SubstInPathX, SubstInPathY);

  const QPointer<TfrEditor> self(this);
  std::string output, documentName;
  const bool saxon = rbSaxon->isChecked();
  ShowProgress("Transforming ...");
  const bool confined = NamedByDocument(textOf(edXSLFN));
  const bool ok = saxon ? TransformWithSaxon(xml, xsl, output, documentName, confined)
                        : TransformInProcess(xml, xsl, output, confined);
  if (!self) return;
  SbMessage(QString());
  // A failed run keeps the last output; the errors say why.
  if (!ok) return;
  smHTML->ReplaceWholeText(output);
  smHTMLChanged = false;

  // A dictionary keeps its records its own way; only a text has a file to
  // save here. DocType is read unsigned: a text document's -1 counts as
  // greater than the dictionary kinds 0 to 2.
  const bool textDocument = static_cast<uint32_t>(DocType) > 2;
  if (textDocument && !FileExists_(textOf(edXMLFN)) && YesNoDlg("File has not been saved. Do you want to save?"))
    genericSave();
  // Saxon's temporary document is gone after the run: an unsaved document
  // is shown from memory.
  const std::string name = FileExists_(textOf(edXMLFN))                   ? textOf(edXMLFN)
                           : saxon && cbUseApplicationPath->isChecked() ? documentName
                                                                          : std::string();
  std::string refusal;
  const std::string htmlPath = name.empty() ? std::string() : gs::xslt::HtmlOutputPath(name, SubstInPathX, SubstInPathY, refusal);
  edHTMLFN->setText(QString::fromStdString(htmlPath));
  if (!refusal.empty()) ShowXSLErrors(smXSLErrors->Text() + refusal);

  const std::string folder = ExtractFileDirectory_(htmlPath);
  std::string reason, backup;
  if (!htmlPath.empty() && DE_(folder)) {
    if (!MayWriteOutputThere(name, htmlPath)) {
      ShowHtmlFromMemory(output);
      if (StrExists(gs::TrimBlanks(smXSLErrors->Text()))) showTab(PageControl1, tsXSLErrors);
      return;
    }
    if (cbAutoSaveCSS->isChecked() && StrExists(textOf(edCSSFN))) {
      std::string cssRefusal;
      if (SaveDocumentFile(smCSS->Text(), FormatOfFile(textOf(edCSSFN), false), false, textOf(edCSSFN), std::nullopt,
                           cssRefusal))
        smCSSChanged = false;
    }
    if (!writeOutput(htmlPath, output, Form1 ? textOf(Form1->edBackupPath) : std::string(), backup, reason)) {
      ShowXSLErrors(smXSLErrors->Text() + reason);
      ShowHtmlFromMemory(output);
      return;
    }
    if (!backup.empty()) {
      const std::string note = "The file " + gs::ResolvedPath(htmlPath) + " that the output replaced is kept as " + backup;
      SbMessage(QString::fromStdString(note));
      if (frProt) frProt->AddItem(note);
    }
    // Written where the document's instruction sent it, the page is still
    // shown over the document's folder: a page reads the folder it is served
    // from, and that folder was the document's choice.
    if (OutputLeavesDocumentsFolder(name, htmlPath)) {
      ShowHtmlFromMemory(output);
      if (StrExists(gs::TrimBlanks(smXSLErrors->Text()))) showTab(PageControl1, tsXSLErrors);
      return;
    }
    QUrl address = QUrl::fromLocalFile(QString::fromStdString(htmlPath));
    address.setQuery(QString::fromStdString(NormalizedNow()));
    address.setFragment(QString::fromStdString(SID));
    // An empty fragment is still written: the address ends with "#".
    QString text = address.toString();
    if (SID.empty() && !text.endsWith('#')) text += '#';
    edBrowseFN->setText(text);
    if (cbShowInDetachedBrowser->isChecked() && frBrowser) {
      frBrowser->URL2Browser(text, true);
    } else {
      showTab(PageControl2, tsBrowser);
      ChromiumLoad(text.toStdString());
    }
  } else {
    if (!htmlPath.empty() && textDocument) MessBox("Directory (" + folder + ") does not exist");
    ShowHtmlFromMemory(output);
  }
  if (StrExists(gs::TrimBlanks(smXSLErrors->Text()))) showTab(PageControl1, tsXSLErrors);
}

// ---------------------------------------------------------------- commands

std::string TfrEditor::GetElementsBeforeAfter(TSynEdit* Page, const std::string& Ele, const std::string& Max) const {
  return gs::xslt::ElementsBeforeAfter([this](int line) { return GetAbsoluteLine(line - 1); },
                                       GetCurrAbsoluteLineNumber(Page), AllLinesNumber(), Ele, Max);
}

void TfrEditor::AfterTransform(TSynEdit* Page) {
  showTab(PageControl2, tsBrowser);
  QApplication::processEvents();
  if (Page) Page->setFocus();
}

void TfrEditor::DoCompleteTransform(TSynEdit* Page) {
  if (!Page) {
    MessBox("You haven't entered the editor yet.");
    return;
  }
  const std::string reference = Syn_GetXSLTPath(smEditor[0]);
  if (NotStrExists(reference)) {
    showTab(PageControl1, tsXSL);
    MessBox("There is no XSLT filename");
    edXSLFN->setFocus();
    return;
  }
  if (NotStrExists(textOf(edXSLFN))) {
    const std::string path =
        reference[0] == '/' ? reference : MkPath({ExtractFileDirectory_(textOf(edXMLFN)), reference});
    if (!FileExists_(path)) return;
    SetSideFileField(edXSLFN, path);
  }
  if (NotStrExists(smXSL->Text())) {
    MessBox("No XSLT data");
    return;
  }
  int line = -1;
  const std::string anchor = Syn_PrevXMLID(Page, line);
  const QPointer<TSynEdit> page(Page);
  TransformDisplayText(GetFullText(true), anchor);
  AfterTransform(page);
}

void TfrEditor::DoPartialTransform(TSynEdit* Page) {
  if (!Page || !Form1) return;
  int line = -1;
  const std::string anchor = Syn_PrevXMLID(Page, line);
  const std::string fragment =
      GetElementsBeforeAfter(Page, textOf(Form1->edFragmentElements), textOf(Form1->edMaxBeforeAfter));
  const QPointer<TSynEdit> page(Page);
  TransformDisplayText(gs::xslt::WrapFragment(fragment), anchor);
  AfterTransform(page);
}

void TfrEditor::TransformSnippet(const std::string& XslFN, [[maybe_unused]] const std::string& Opts) {
  SynEd = GetEditor(FindActiveEditorNumber());
  if (!SynEd || NotStrExists(SynEd->SelText())) return;
  std::string xsl, reason;
  gs::DocumentFormat format;
  if (!gs::ReadDocumentText(XslFN, true, xsl, format, reason)) return;
  try {
    const std::string result = X_Transform_Text(SynEd->SelText(), xsl, true);
    if (gs::CheckWellFormedText(result).errorCode == 0) SynEd->SetSelText(result);
  } catch (const gs::Error&) {
    // A selection that does not transform stays as it is.
  }
}

void TfrEditor::NavigToIDInBrowser(TSynEdit* Page) {
  if (!Page) return;
  int line = -1;
  const std::string id = Syn_PrevXMLID(Page, line);
  if (NotStrExists(id)) return;
  const QString address = edBrowseFN->text().section('#', 0, 0) + "#" + QString::fromStdString(id);
  edBrowseFN->setText(address);
  ChromiumLoad(address.toStdString());
}

void TfrEditor::buttonApplyXSLTClick() {
  const bool dictionary = DocType >= 0 && DocType <= 2;
  if (rbBrowser->isChecked()) {
    TransformDisplayText(GetFullText(!dictionary), std::string());
    showTab(PageControl2, tsBrowser);
    QApplication::processEvents();
    return;
  }
  // Saxon reads the files: edits not saved yet would silently not count.
  if (bXMLEditorChanged || smXSLChanged) {
    switch (YesNoAbortDlg("The document or the stylesheet has unsaved changes. Save them before the transformation?")) {
      case mrYes:
        if (bXMLEditorChanged) genericSave();
        if (smXSLChanged && SaveXmlPane(smXSL, textOf(edXSLFN), false)) smXSLChanged = false;
        break;
      case mrNo: break;
      default: return;
    }
  }
  std::string result;
  if (RunSaxon(textOf(edXMLFN), textOf(edXSLFN), result, NamedByDocument(textOf(edXSLFN))) &&
      StrExists(result))
    SetFullText(result, std::string(), true);
  QApplication::processEvents();
}

void TfrEditor::RetransformAllInDirectory() {
  if (!Form1) return;
  std::vector<std::string> files;
  for (int i = 0; i < Form1->lbFileList->count(); ++i) files.push_back(Form1->lbFileList->item(i)->text().toStdString());
  if (files.empty()) return;
  const std::string xsl = smXSL->Text();
  const bool confined = NamedByDocument(textOf(edXSLFN));
  const QPointer<TfrEditor> self(this);
  pb1->setRange(0, static_cast<int>(files.size()) - 1);
  // Each output is written while the next files are transformed: a write
  // mostly waits for the disk (its sync), and several such waits overlap.
  // What a file ends with (nothing, or a message) is taken in the files'
  // order; the bar shows the last file done and, like the window, is
  // brought up to date every 20 ms rather than for each file.
  constexpr int KWriters = 4;
  constexpr size_t KPendingOutputs = 32;
  gs::OrderedJobs outputs(KWriters, KPendingOutputs);
  int done = -1;
  const auto take = [&](const std::string& message) {
    ++done;
    if (!message.empty()) MessBox(message);
  };
  QElapsedTimer sincePump;
  sincePump.start();
  const auto pump = [&] {
    if (!self || sincePump.elapsed() < 20) return;
    pb1->setValue(done);
    QApplication::processEvents();
    sincePump.restart();
  };
  for (const std::string& file : files) {
    const std::string output = ReplExt(file, "html");
    std::string text, reason;
    gs::DocumentFormat format;
    std::function<std::string()> finish = [] { return std::string(); };
    // A listed file that is itself an output is never overwritten. The
    // output is HTML: written as the processor made it, like a preview's.
    if (output != file && gs::ReadDocumentText(file, true, text, format, reason)) {
      try {
        // The stylesheet a document names reads in each file's folder only.
        std::optional<gs::XsltReadConfinement> confinement;
        if (confined) confinement.emplace(std::vector<std::string>{ExtractFileDirectory_(file)});
        finish = [output, html = X_Transform_Text(text, xsl, true)] {
          std::string failure;
          writeBytes(output, html, failure);
          return failure;
        };
      } catch (const gs::Error& e) {
        finish = [message = file + ": " + e.what()] { return message; };
      }
    }
    outputs.Add(std::move(finish), take, pump);
    outputs.TakeDone(take);
    pump();
    if (!self) return;
  }
  outputs.TakeAll(take, pump);
  if (self) pb1->setValue(done);
}

void TfrEditor::SubstituteHTMLOutputPath() {
  if (StrExists(SubstInPathX) && StrExists(SubstInPathY))
    edHTMLFN->setText(QString::fromStdString(R_(SubstInPathX, SubstInPathY, textOf(edHTMLFN))));
}

namespace gs {

void AddTransformCommands(std::map<int, EditorCommand>& Commands) {
  Commands[69] = {false, [](const EditorCommandCall& c) { c.Editor.NavigToIDInBrowser(c.SynEd); }};
  Commands[71] = {true, [](const EditorCommandCall& c) { c.Editor.DoPartialTransform(c.SynEd); }};
  Commands[93] = {true, [](const EditorCommandCall& c) { c.Editor.DoCompleteTransform(c.SynEd); }};
  Commands[152] = {true, [](const EditorCommandCall& c) { c.Editor.TransformSnippet(c.Args[0], c.Args[1]); }};
}

}  // namespace gs
