// New documents from the control window's TEI template, alone or in a new
// project folder ("environment") laid out in the traditional or the
// numbered way, with copies of the CSS file, the script file and the
// stylesheets of the program's templates folder.
//
// A new document is a load: the pages start afresh with no undo history,
// the document counts as unchanged, and its file format is UTF-8 with LF.
// Whatever the window held before goes only when the user agrees.
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "lz_dialogs.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_xml.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "unitmain.h"
#include "unitprot.h"

namespace {

std::string templatePath() { return Form1 ? Form1->edTEITEmplate->text().toStdString() : std::string(); }

void log(const std::string& line) {
  if (frProt) frProt->AddItem(line);
}

// Text up to the end of its first Lines lines, rewritten, then the rest.
std::string rewriteFirstLines(const std::string& text, int lines,
                              const std::function<std::string(const std::string&)>& rewrite) {
  size_t end = 0;
  for (int i = 0; i < lines && end < text.size(); ++i) {
    const size_t br = text.find('\n', end);
    end = br == std::string::npos ? text.size() : br + 1;
  }
  return rewrite(text.substr(0, end)) + text.substr(end);
}

// The folders a builder makes; those that could not be made are reported
// together, and the builder goes on without them.
class FolderMaker {
 public:
  void make(const std::string& path) {
    EnsureDirectories(path, "isDir");
    if (!DE_(path)) failed_ += "\r\n" + path;
  }
  void reportFailures() const {
    if (!failed_.empty()) MessBox("Could not create the folders:" + failed_);
  }

 private:
  std::string failed_;
};

// Copies Name from the program's templates folder into Folder, asking
// before it replaces a file there. The copy's path (also when the user kept
// the file there or the template is missing, as the fields name the place
// the project expects); empty when the write failed, which is reported.
std::string copyTemplate(const char* name, const std::string& folder, bool* copied = nullptr) {
  const std::string target = MkPath_({folder, name});
  try {
    const bool made = CopyFile(MakeApplicationPath({"templates", name}), target, true);
    if (copied) *copied = made;
  } catch (const std::exception& e) {
    MessBox(e.what());
    return {};
  }
  return target;
}

// The numbered layout's HTML stylesheet links into its own CSS folder; a
// stylesheet that no longer parses stays as it was copied.
void renameCssFolder(const std::string& stylesheet) {
  std::string text, error;
  gs::DocumentFormat format;
  if (!gs::ReadDocumentText(stylesheet, true, text, format, error)) {
    MessBox(error);
    return;
  }
  const std::string renamed = gs::RenameCssFolderForNumberedLayout(text);
  if (renamed == text) return;
  try {
    SaveXmlText(renamed, stylesheet, false);
  } catch (const std::exception& e) {
    MessBox(e.what());
  }
}

}  // namespace

void TfrEditor::MenuItem1Click() {
  const std::string templ = templatePath();
  if (!FileExists_(templ)) {
    MessBox("Could not find the template " + templ);
    return;
  }
  if (!MayDiscardChanges(templ)) return;
  LoadFile(templ, "4000", true);
  DocFormat = gs::DocumentFormat();
  // A name the user replaces: saving asks for the real one.
  edXMLFN->setText("{chooseADirectory}/newTEIDocument.xml");
}

bool TfrEditor::InsertTemplateInEditor(const std::function<std::string(const std::string&)>& FirstPageRewrite) {
  const std::string templ = templatePath();
  if (!FileExists_(templ)) {
    if (Form1) {
      Form1->PageControl1->setCurrentWidget(Form1->tsConfig);
      if (QWidget* page = Form1->edTEITEmplate->parentWidget()) Form1->pcConfig->setCurrentWidget(page);
      Form1->show();
      Form1->raise();
      Form1->edTEITEmplate->setFocus();
    }
    MessBox("No template found");
    return false;
  }
  // The template as the XML layer reads it, its own line breaks and blanks
  // between elements kept, then indented.
  const gs::XmlDocument document = X_CreateDoc();
  document.setPreserveWhiteSpace(true);
  if (!document.load(templ)) {
    const gs::XmlParseError error = document.parseError();
    MessBox("The template " + templ + " is not well-formed.\r\n" + error.reason + " (line " +
            std::to_string(error.line) + ", column " + std::to_string(error.linepos) + ")");
    return false;
  }
  std::string text = IndentXML(document.xml());
  if (FirstPageRewrite) text = rewriteFirstLines(text, InitialSplitSize, FirstPageRewrite);
  SetHighlighter(TSynHighlighter::Xml);
  LoadFullText(text, std::string(), lbAnnotations->count() > 0);
  DocFormat = gs::DocumentFormat();
  SwichToEditor(0, KMakeActive);
  return true;
}

void TfrEditor::createTRaditionalEnvironment() { CreateEnvironment(gs::KTraditionalLayout, false); }

void TfrEditor::createQORVENEnvironment() { CreateEnvironment(gs::KNumberedLayout, true); }

void TfrEditor::CreateEnvironment(const gs::ProjectLayout& Layout, bool NumberedLayout) {
  const std::string templ = templatePath();
  if (!FileExists_(templ)) {
    MessBox(templ + " (TEI template) not found");
    return;
  }
  if (!MayDiscardChanges(templ)) return;
  log("Starting with template: " + templ);

  const std::string current = edXMLFN->text().toStdString();
  gs::FileDialogRequest request;
  request.caption = "Folder of the new project";
  request.folder = FileExists_(current) ? QString::fromStdString(ExtractFileDirectory_(current)) : StartDir();
  log("XMLFN: " + current);
  const std::string project = gs::dialogs().directory(request).toStdString();
  if (project.empty()) return;
  const auto in = [&project](const std::string& folder) { return MkPath_({project, folder}); };

  FolderMaker folders;
  folders.make(project);
  folders.make(in(Layout.html));
  const std::string texts = in(Layout.texts);
  const std::string listed = Form1 ? Form1->smAutoCreateDirs->Text() : std::string();
  if (NumberedLayout) {
    // The numbered layout always has its documents folder.
    folders.make(texts);
  } else if (NotStrExists(listed)) {
    folders.make(texts);
  } else if (!DE_(texts)) {
    TStringList lines;
    lines.SetText(listed);
    for (int i = 0; i < lines.Count(); ++i)
      if (StrExists(lines[i])) folders.make(in(gs::TrimBlanks(lines[i])));
  }
  const std::string document = MkPath_({texts, gs::KProjectDocumentName});
  const std::string css = in(Layout.css), scripts = in(Layout.scripts), stylesheets = in(Layout.stylesheets);
  for (const std::string& folder : {css, scripts, in(Layout.images), stylesheets}) folders.make(folder);
  folders.reportFailures();

  if (DE_(css)) {
    const std::string copy = copyTemplate(gs::KProjectCssFile, css);
    if (!copy.empty()) edCSSFN->setText(QString::fromStdString(copy));
  }
  if (DE_(scripts)) {
    const std::string copy = copyTemplate(gs::KProjectScriptFile, scripts);
    if (!copy.empty()) edJSFN->setText(QString::fromStdString(copy));
  }
  if (DE_(stylesheets)) {
    std::string htmlStylesheet;
    bool htmlStylesheetCopied = false;
    for (const char* name : gs::KProjectStylesheetFiles) {
      const bool isHtml = std::string(name) == gs::KProjectHtmlStylesheet;
      const std::string copy = copyTemplate(name, stylesheets, isHtml ? &htmlStylesheetCopied : nullptr);
      if (isHtml) htmlStylesheet = copy;
    }
    if (!htmlStylesheet.empty()) edXSLFN->setText(QString::fromStdString(htmlStylesheet));
    // Only a stylesheet copied now: one the user kept stays theirs.
    if (NumberedLayout && htmlStylesheetCopied) renameCssFolder(htmlStylesheet);
  }

  const bool inserted = NumberedLayout ? InsertTemplateInEditor(gs::RenameFoldersForNumberedLayout)
                                       : InsertTemplateInEditor();
  if (!inserted) return;
  edXMLFN->setText(QString::fromStdString(document));
  edXMLFN->setFocus();
  MessBox("Change file name and save (CTRL+S)");
  bLoadXSLT = true;
}
