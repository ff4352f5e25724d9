// The side editors of an editor window (stylesheet, CSS, HTML, script):
// loading their files (a stylesheet brings its CSS and script along), the
// navigation lists built from their texts, the small popup tools, and the
// wiring of the stylesheet runs' buttons, menu items and fields.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWebEngineView>

#include "control_hooks.h"
#include "lz_browser.h"
#include "lz_clipboard.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_synedit_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_xslt_text.h"
#include "unitcolor.h"
#include "unitmain.h"
#include "unitprot.h"

namespace {

// Converts the field's text to a std::string.
std::string textOf(const QLineEdit* edit) { return edit->text().toStdString(); }

// Copies the pane's lines in order, so the xslt helpers can search them without touching the
// editor.
std::vector<std::string> paneLines(const TSynEdit* pane) {
  std::vector<std::string> lines;
  for (int i = 0; i < pane->Lines().Count(); ++i) lines.push_back(pane->Lines().Strings(i));
  return lines;
}

void caretToLine(TSynEdit* pane, int line) {
  if (line < 0) return;
  pane->SetCaretXY(1, line + 1);
  Syn_ScrollToMiddle(pane);
}

// The file a side file field names, resolved against another file's folder
// when it is relative.
std::string besides(const std::string& path, const std::string& file) {
  // An empty path or one starting with '/' is returned unchanged; any other path is joined to the
  // folder of file.
  return path.empty() || path[0] == '/' ? path : MkPath_({ExtractFileDirectory_(file), path});
}

}  // namespace

// ---------------------------------------------------------------- loading

void TfrEditor::WatchSideFileField(QLineEdit* Field, const std::function<void()>& Load) {
  // Typing waits for Enter or for leaving the field; a text set by the
  // program (a load, a dialog, F2) loads at once.
  connect(Field, &QLineEdit::textChanged, this, [Field, Load] {
    // QLineEdit::setText clears the modified flag and typing sets it, so this test tells a set by
    // the program from keystrokes.
    if (!Field->isModified()) Load();
  });
  connect(Field, &QLineEdit::editingFinished, this, [Field, Load] {
    // editingFinished fires on Enter and again on losing focus; clearing the flag first makes the
    // second signal skip, so one edit loads once.
    if (!Field->isModified()) return;
    Field->setModified(false);
    Load();
  });
}

// The flag is cleared first so the textChanged handler loads at once. setText emits nothing when
// the text is unchanged, so the signal is emitted by hand to reload the same file.
void TfrEditor::SetSideFileField(QLineEdit* Field, const std::string& Path) {
  const QString path = QString::fromStdString(Path);
  Field->setModified(false);
  if (Field->text() == path) {
    Field->textChanged(path);
    return;
  }
  Field->setText(path);
}

// Returns true when nothing is unsaved or the user answers No, which discards the changes. On Yes
// it saves to OldFile and returns false if there is no file or the save fails, which stops the
// caller from loading.
bool TfrEditor::MaySwapSideFile(TSynEdit* Pane, bool& Changed, const std::string& OldFile, const QString& Question) {
  if (!Changed || !YesNoDlg(Question)) return true;
  // The unsaved text goes to the file it came from, never to the new one.
  if (NotStrExists(OldFile)) {
    MessBox("The changes have no file to go to; they stay in the pane.");
    return false;
  }
  const bool xml = HasExt(OldFile, {"xml", "xsl", "xslt"});
  if (!SavePaneFile(Pane, OldFile, xml)) return false;
  Changed = false;
  return true;
}

// A path that does not exist is tried under the application's xsl folder. The field is set to that
// path, or emptied if that fails too, and the new text calls this handler again through
// textChanged.
void TfrEditor::edXSLFNChange() {
  std::string path = textOf(edXSLFN);
  if (StrExists(path) && !FileExists_(path)) {
    const std::string own = MakeApplicationPath({"xsl", path});
    SetSideFileField(edXSLFN, FileExists_(own) ? own : std::string());
    return;
  }
  if (!FileExists_(path)) return;
  if (!MaySwapSideFile(smXSL, smXSLChanged, loadedXSLFN_, "There are changes. Do you want to save first?")) return;
  // The stylesheet's own text, whitespace kept (an xsl:text blank survives).
  if (!LoadPaneFile(smXSL, path, true)) return;
  // Recorded only after a successful load, so a later swap saves unsaved text to the file it was
  // read from.
  loadedXSLFN_ = path;
  RedoXSLNodesList();
  smXSLChanged = false;
  if (Form1) Form1->Add2RecentFiles(path, 1);

  // Setting the CSS and script fields starts their own loads through WatchSideFileField.
  const std::string css = Syn_GetCSSPath(smXSL);
  if (StrExists(css)) {
    const std::string cssPath = besides(css, path);
    if (FileExists_(cssPath))
      SetSideFileField(edCSSFN, cssPath);
    else
      MessBox("Could not find " + cssPath);
  } else {
    // Without a CSS reference in the stylesheet, auto-saving CSS is switched off.
    cbAutoSaveCSS->setChecked(false);
  }
  const std::string js = Syn_GetJSPath(smXSL);
  if (StrExists(js)) {
    const std::string jsPath = besides(js, path);
    if (FileExists_(jsPath))
      SetSideFileField(edJSFN, jsPath);
    else
      MessBox("Could not find " + jsPath);
  } else if (frProt) {
    frProt->AddItem("Could not find javascript in XSLT");
  }
}

void TfrEditor::edCSSFNChange() {
  const std::string path = textOf(edCSSFN);
  if (!FileExists_(path) ||
      !MaySwapSideFile(smCSS, smCSSChanged, loadedCSSFN_, "There are changes. Do you want to save first?"))
    return;
  if (!LoadPaneFile(smCSS, path, false)) return;
  loadedCSSFN_ = path;
  lbCSSLabels->clear();
  // The labels come back as one text, one label per CRLF line; empty lines are dropped.
  lbCSSLabels->addItems(QString::fromStdString(ExtractCSSLabels(smCSS)).split("\r\n", Qt::SkipEmptyParts));
  smCSSChanged = false;
  if (Form1) Form1->Add2RecentFiles(path, 1);
}

void TfrEditor::edJSFNChange() {
  const std::string path = textOf(edJSFN);
  if (!FileExists_(path) || !MaySwapSideFile(smJS, smJSChanged, loadedJSFN_,
                                             "There are Javascript changes. Do you want to save first?"))
    return;
  if (!LoadPaneFile(smJS, path, false)) return;
  loadedJSFN_ = path;
  // Only the list filling matters here; the returned string is empty.
  ExtractJSFuncs(smJS);
  smJSChanged = false;
}

// ---------------------------------------------------------------- lists

void TfrEditor::RedoXSLNodesList() {
  lbXSLTemplates->clear();
  for (const std::string& match : gs::xslt::TemplateMatches(smXSL->Text()))
    lbXSLTemplates->addItem(QString::fromStdString(match));
}

std::string TfrEditor::ExtractCSSLabels(TSynEdit* SE) { return gs::xslt::ExtractCSSLabels(SE->Text()); }

// Each item keeps its line in Qt::UserRole so a click jumps there without searching. Entries
// marked as bindings go to lbJQuery, the rest to lbJSFuncs.
std::string TfrEditor::ExtractJSFuncs(TSynEdit* SE) {
  lbJSFuncs->clear();
  lbJQuery->clear();
  for (const gs::xslt::ScriptEntry& entry : gs::xslt::ScriptEntries(paneLines(SE))) {
    auto* item = new QListWidgetItem(QString::fromStdString(entry.label));
    item->setData(Qt::UserRole, entry.line);
    (entry.binding ? lbJQuery : lbJSFuncs)->addItem(item);
  }
  return std::string();
}

void TfrEditor::FindAllClasses(const std::string& S) {
  gs::setClipboardText(QString::fromStdString(gs::xslt::FindAllClasses(S)));
  MessBox("Results are in clipboard.");
}

void TfrEditor::ChooseColour(TSynEdit* Pane) {
  const std::string rgb = Syn_CheckForRGB(Pane);
  if (StrExists(rgb) && frColor) frColor->InitRGB(QString::fromStdString(rgb), Pane, true);
}

void TfrEditor::OpenEmptyEditor() {
  if (Form1) Form1->OpenEmptyEditor(std::string(), nullptr);
}

// ---------------------------------------------------------------- wiring

void TfrEditor::ConnectXsltControls() {
  // Resolved at each trigger, not at wiring time, so commands act on whichever editor is active
  // then.
  auto activePage = [this] { return GetEditor(FindActiveEditorNumber()); };
  connect(miCompleteTransform, &QAction::triggered, this, [this, activePage] { DoCompleteTransform(activePage()); });
  connect(btTransform, &QPushButton::clicked, this, [this, activePage] { DoCompleteTransform(activePage()); });
  connect(miPartialTransform, &QAction::triggered, this, [this, activePage] {
    // The partial transform is skipped when there is no active page; the complete transform is
    // handed the page as found.
    if (TSynEdit* page = activePage()) DoPartialTransform(page);
  });
  connect(buttonApplyXSLT, &QPushButton::clicked, this, [this] { buttonApplyXSLTClick(); });
  connect(MenuItem16, &QAction::triggered, this, [this] { RetransformAllInDirectory(); });
  // Shows the HTML pane's text in the browser tab with about:blank as its base address.
  connect(Button29, &QPushButton::clicked, this, [this] {
    PageControl2->setCurrentWidget(tsBrowser);
    static_cast<gs::BrowserPage*>(EnsureChromium1()->page())
        ->LoadHtml(QString::fromStdString(smHTML->Text()), QUrl("about:blank"));
  });

  connect(MenuItem11, &QAction::triggered, this, [this] { ChooseColour(smXSL); });
  connect(MenuItem18, &QAction::triggered, this, [this] { ChooseColour(smCSS); });
  connect(MenuItem15, &QAction::triggered, this, [this] { smXSL->ReplaceWholeText(IndentXML(smXSL->Text())); });
  connect(MenuItem20, &QAction::triggered, this, [this] { FindAllClasses(smXSL->Text()); });
  connect(MenuItem19, &QAction::triggered, this, [this] { FindAllClasses(smHTML->Text()); });
  connect(MenuItem40, &QAction::triggered, this, [this] { RedoXSLNodesList(); });
  connect(MenuItem33, &QAction::triggered, this, [this] {
    lbCSSLabels->clear();
    lbCSSLabels->addItems(QString::fromStdString(ExtractCSSLabels(smCSS)).split("\r\n", Qt::SkipEmptyParts));
  });
  connect(MenuItem50, &QAction::triggered, this, [this] { ExtractJSFuncs(smJS); });
  for (QAction* item : {MenuItem29, MenuItem30, MenuItem31})
    connect(item, &QAction::triggered, this, [this] { GoToXMLEditor(); });

  // Template and CSS lines are searched by the item's text at click time, so they follow edits
  // made since the list was built.
  connect(lbXSLTemplates, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    caretToLine(smXSL, gs::xslt::FindTemplateLine(paneLines(smXSL), item->text().toStdString()));
  });
  connect(lbCSSLabels, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    caretToLine(smCSS, gs::xslt::FindCSSLabelLine(paneLines(smCSS), item->text().toStdString()));
  });
  // Script items jump to the line stored when the list was last built, which stays as it was until
  // the list is rebuilt.
  for (QListWidget* list : {lbJSFuncs, lbJQuery})
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { caretToLine(smJS, item->data(Qt::UserRole).toInt()); });
  // F7 in any of these lists returns to the XML editor.
  for (QListWidget* list : {lbXSLTemplates, lbCSSLabels, ListBox1})
    gs::OnKeyDown(list, [this](QKeyEvent* e) {
      if (e->key() == Qt::Key_F7) GoToXMLEditor();
    });

  WatchSideFileField(edXSLFN, [this] { edXSLFNChange(); });
  WatchSideFileField(edCSSFN, [this] { edCSSFNChange(); });
  WatchSideFileField(edJSFN, [this] { edJSFNChange(); });
  // The stylesheet field's dialog starts in "xsl"; the other fields start with no folder.
  gs::OnDoubleClick(edXSLFN, [this] { OpenDialog2Edit("xsl", "*.*", edXSLFN); });
  for (QLineEdit* field : {edCSSFN, edJSFN, edHTMLFN})
    gs::OnDoubleClick(field, [field] { OpenDialog2Edit(std::string(), "*.*", field); });
  // F2 names the HTML output after the XML file with the html extension. It then reads the XSLT
  // processing instruction from the first editor's lines before substituting the output path.
  gs::OnKeyDown(edHTMLFN, [this](QKeyEvent* e) {
    if (e->key() != Qt::Key_F2) return;
    e->accept();
    edHTMLFN->setText(QString::fromStdString(ReplExt(textOf(edXMLFN), "html")));
    if (Form1) Form1->ReadXSLT_PI(smEditor[0]->Lines().ToStringList(), SubstInPathX, SubstInPathY);
    SubstituteHTMLOutputPath();
  });
  gs::OnKeyDown(edBrowseFN, [this](QKeyEvent* e) {
    // Enter loads the typed address into the browser.
    if (gs::IsEnter(e)) ChromiumLoad(textOf(edBrowseFN));
  });
}
