#include "unitmacros_host.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QScreen>
#include <QUrl>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "lz_clipboard.h"
#include "lz_lbs_shell.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_widgets_statusbar.h"
#include "lz_browser.h"
#include "uniteditor.h"
#include "unitmacros.h"
#include "unitbrowser.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitprot.h"

namespace gs {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

TfrEditor* editorOf(const std::string& caption) {
  return Form1 && !caption.empty() ? Form1->FindFormFromCaption(q(caption)) : nullptr;
}

// The document page with the caret, when a document page is what the
// window shows.
TSynEdit* activeDocumentPage(TfrEditor* editor) {
  if (!editor || editor->PageControl1->currentWidget() != editor->tsXML) return nullptr;
  return editor->GetEditor(editor->FindActiveEditorNumber());
}

// As for loads, a final line break adds no empty line, so that a text read
// from a register (every line ended) comes back unchanged.
std::string_view withoutFinalBreak(std::string_view text) {
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
    text.remove_suffix(2);
  else if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

QLabel* registerLabel(int n) {
  if (!frPreview) return nullptr;
  switch (n) {
    case 1: return frPreview->lbFN1;
    case 2: return frPreview->lbFN2;
    case 3: return frPreview->lbFN3;
    default: return nullptr;
  }
}

}  // namespace

void QtMacroHost::NotAvailable(const std::string& What) {
  Log(window_.Engine().CurrentOperation() + ": " + What + " is not available in this build");
}

void QtMacroHost::Log(const std::string& Line) {
  if (frProt) frProt->AddItem(Line);
}

void QtMacroHost::ShowProgress(const std::string& Text) { SetText(window_.sb1->Panel(0), q(Text)); }

void QtMacroHost::ShowLogProgress(const std::string& Text) {
  if (frProt) SetText(frProt->sb1->Panel(0), q(Text));
}

void QtMacroHost::Pump() { QCoreApplication::processEvents(); }

std::string QtMacroHost::ClipboardText() { return s(QGuiApplication::clipboard()->text()); }

void QtMacroHost::SetClipboardText(const std::string& Text) { gs::setClipboardText(q(Text)); }

std::string QtMacroHost::RegisterText(int N) {
  const TSynEdit* pane = frPreview ? frPreview->Register(N) : nullptr;
  return pane ? pane->Lines().Text() : std::string();
}

void QtMacroHost::WriteRegister(int N, const std::string& Text, bool Sort, const std::string& SortOptions,
                                bool BringToFront) {
  TSynEdit* pane = frPreview ? frPreview->Register(N) : nullptr;
  if (!pane) return;
  pane->ReplaceWholeText(std::string(withoutFinalBreak(Text)));
  // Sorting drops duplicates.
  if (Sort) Syn_Sort(pane, SortOptions + ",noduplicates");
  ShowRegisterChange(N, BringToFront);
}

void QtMacroHost::AppendToRegister(int N, const std::string& Text, bool BringToFront) {
  TSynEdit* pane = frPreview ? frPreview->Register(N) : nullptr;
  if (!pane) return;
  const std::string_view text = withoutFinalBreak(Text);
  // One line more, after the line break that ends the old text: an empty
  // line comes between old and new.
  pane->Lines().Add("\r\n" + std::string(text));
  ShowRegisterChange(N, BringToFront);
}

void QtMacroHost::ShowRegisterChange(int N, bool BringToFront) {
  if (BringToFront) {
    QWidget* pages[] = {frPreview->tsText1, frPreview->tsText2, frPreview->tsText3};
    frPreview->PageControl1->setCurrentWidget(pages[N - 1]);
  }
  TStatusBar* bars[] = {frPreview->sb1, frPreview->sb2, frPreview->sb3};
  SetText(bars[N - 1]->Panel(0), static_cast<int64_t>(frPreview->Register(N)->Lines().Count()));
}

std::string QtMacroHost::RegisterLabel(int N) {
  const QLabel* label = registerLabel(N);
  return label ? s(label->text()) : std::string();
}

void QtMacroHost::SetRegisterLabel(int N, const std::string& FileName) {
  if (QLabel* label = registerLabel(N)) label->setText(q(FileName));
}

std::string QtMacroHost::PreviewFileName() { return frPreview ? s(frPreview->edPreviewFN->text()) : std::string(); }

void QtMacroHost::SetPreviewFileName(const std::string& FileName) {
  if (frPreview) frPreview->edPreviewFN->setText(q(FileName));
}

void QtMacroHost::ShowInspector() {
  if (!frPreview) return;
  frPreview->show();
  frPreview->raise();
}

bool QtMacroHost::EditorExists(const std::string& Caption) { return editorOf(Caption) != nullptr; }

std::string QtMacroHost::EditorText(const std::string& Caption, bool WithAnnotations) {
  TfrEditor* editor = editorOf(Caption);
  return editor ? editor->GetFullText(WithAnnotations) : std::string();
}

std::string QtMacroHost::EditorFileName(const std::string& Caption) {
  TfrEditor* editor = editorOf(Caption);
  return editor ? s(editor->edXMLFN->text()) : std::string();
}

bool QtMacroHost::SetEditorText(const std::string& Caption, const std::string& Text, const std::string& SplitSize) {
  TfrEditor* editor = editorOf(Caption);
  if (!editor) return false;
  editor->SetFullText(Text, SplitSize, true);
  return true;
}

std::string QtMacroHost::EditorHtmlText(const std::string& Caption) {
  TfrEditor* editor = editorOf(Caption);
  return editor ? editor->smHTML->Lines().Text() : std::string();
}

bool QtMacroHost::SaveEditorDocument(const std::string& Caption, const std::string& FileName,
                                     const std::string& Options) {
  TfrEditor* editor = editorOf(Caption);
  if (!editor) return false;
  if (!FileName.empty()) editor->edXMLFN->setText(q(FileName));
  editor->saveDocument(Options);
  return true;
}

bool QtMacroHost::EditorCaret(const std::string& Caption, MacroCaret& Caret) {
  const TSynEdit* page = activeDocumentPage(editorOf(Caption));
  if (!page) return false;
  Caret = {page->CaretX(), page->CaretY()};
  return true;
}

bool QtMacroHost::SetEditorCaret(const std::string& Caption, const MacroCaret& Caret, bool ScrollToMiddle) {
  TSynEdit* page = activeDocumentPage(editorOf(Caption));
  if (!page) return false;
  page->SetCaretXY(Caret.x, Caret.y);
  if (ScrollToMiddle) Syn_ScrollToMiddle(page);
  return true;
}

void QtMacroHost::InsertCodeSnippet(const std::string& Caption, const std::string& HashLabel,
                                    const std::string& InsertElement, const std::string& IDTempl,
                                    const std::string& MinLen, const std::string& Options) {
  if (TfrEditor* editor = editorOf(Caption)) editor->InsertCodeSnippet(HashLabel, InsertElement, IDTempl, MinLen, Options);
}

void QtMacroHost::CreateListInEditor(const std::string& Caption, const std::string& ListNode,
                                     const std::string& ContentNodes, const std::string& FilterNode,
                                     const std::string& List) {
  if (TfrEditor* editor = editorOf(Caption)) editor->CreateList(ListNode, ContentNodes, FilterNode, List);
}

std::vector<std::pair<std::string, std::string>> QtMacroHost::EditorListItems(const std::string& Caption) {
  TfrEditor* editor = editorOf(Caption);
  return editor ? editor->ListLines() : std::vector<std::pair<std::string, std::string>>();
}

std::string QtMacroHost::NextFile(const std::string& Type, int& Position, int& Count) {
  Position = Count = -1;
  if (!Form1) return {};
  int32_t position = -1, count = -1;
  const std::string file = Form1->GetFileFrom(Type, position, count);
  Position = position;
  Count = count;
  return file;
}

std::vector<std::string> QtMacroHost::FileList() {
  std::vector<std::string> files;
  if (!Form1) return files;
  for (int i = 0; i < Form1->lbFileList->count(); ++i) files.push_back(s(Form1->lbFileList->item(i)->text()));
  return files;
}

void QtMacroHost::OpenFileFromFN(const std::string& FileName, const std::string& SplitPos, const std::string& XslPath) {
  if (Form1) Form1->OpenFileFromFN(FileName, SplitPos, XslPath);
}

void QtMacroHost::OpenEmptyEditor(const std::string& Options) {
  if (Form1) Form1->OpenEmptyEditor(Options, nullptr);
}

void QtMacroHost::FillSynchroniseBoxes() {
  if (Form1) Form1->FillSynchroniseBoxes();
}

std::string QtMacroHost::TableFromClipboard() { return Form1 ? Form1->GetTableFromClipboard() : std::string(); }

std::vector<std::string> QtMacroHost::SentenceSeparators(const std::string& Seps) {
  std::vector<std::string> separators;
  if (!Form1) return separators;
  TStringList* list = Form1->CreateSeparatorSL(Seps);
  for (int i = 0; i < list->Count(); ++i) separators.push_back((*list)[i]);
  DestroyStringList(list);
  return separators;
}

std::string QtMacroHost::BackupFolder() { return Form1 ? s(Form1->edBackupPath->text()) : std::string(); }

void QtMacroHost::SetRootPath(const std::string& Folder, const std::string& Filter) {
  if (!Form1) return;
  // Set by the program, the text is the mask; linking the file view again
  // makes it read the folder with that mask.
  Form1->FilterComboBox1->setCurrentText(q(Filter));
  Form1->FilterComboBox1->SetShellListView(nullptr);
  Form1->FilterComboBox1->SetShellListView(Form1->ShellListView1);
  Form1->ShellTreeView1->SetPath(q(Folder));
}

void QtMacroHost::SetFilePreview() {
  if (Form1) Form1->cbPreview->setChecked(true);
}

void QtMacroHost::CopyFolderViewToFileList(int List) {
  if (!Form1) return;
  if (List == 1)
    Form1->AllFilesToFileList(Form1->lbFileList, Form1->tsFileList2);
  else
    Form1->AllFilesToFileList(Form1->lbFileList2, Form1->tsFilelist3);
}

std::string QtMacroHost::ExternalProgramPath(const std::string& ID) {
  // Program names on this system are lower case; a listed path may stand
  // in quotes.
  return Form1 ? R_("\"", "", Form1->FindExternalBrowserPath(ID, true)) : std::string();
}

void QtMacroHost::DoScreenshot(const std::string& Window, const std::string& File, const std::string& Width,
                               const std::string& Height, const std::string& Delay) {
  if (Form1) Form1->DoScreenshot(Window, File, Width, Height, Delay);
}

namespace {

QWidget* windowOf(const std::string& name) {
  if (name == "{prot}") return frProt;
  if (name == "{browser}") return frBrowser;
  if (name == "{controlForm}") return Form1;
  if (name == "{inspector}") return frPreview;
  return editorOf(name);
}

}  // namespace

bool QtMacroHost::ShowWindow(const std::string& Name) {
  QWidget* window = windowOf(Name);
  if (!window) return false;
  window->show();
  return true;
}

MacroRect QtMacroHost::WindowBounds(const std::string& Name) {
  const QWidget* window = windowOf(Name);
  if (!window) return {};
  return {window->x(), window->y(), window->width(), window->height()};
}

void QtMacroHost::SetWindowBounds(const std::string& Name, const MacroRect& Bounds) {
  QWidget* window = windowOf(Name);
  if (!window) return;
  window->move(Bounds.left, Bounds.top);
  if (Bounds.width > 0 && Bounds.height > 0) window->resize(Bounds.width, Bounds.height);
}

MacroRect QtMacroHost::ScreenBounds(const std::string& Name) {
  const QWidget* window = windowOf(Name);
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->geometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

bool QtMacroHost::OpenWithAssociatedProgram(const std::string& Target) {
  const QUrl url = Target.find("://") != std::string::npos ? QUrl(q(Target)) : QUrl::fromLocalFile(q(Target));
  return QDesktopServices::openUrl(url);
}

void QtMacroHost::NavigateBrowser(const std::string& Address) {
  if (frBrowser) frBrowser->URL2Browser(q(Address), true);
}

void QtMacroHost::FocusScript() {
  window_.show();
  window_.smMacros->setFocus();
}

std::string QtMacroHost::BrowserPageSource() { return frBrowser ? s(GetSource(frBrowser->Chromium7)) : std::string(); }

void QtMacroHost::SetBrowserHtml(const std::string& Text) {
  if (frBrowser) frBrowser->smHTML->ReplaceWholeText(Text);
}

// The page is shown through the HTML pane, which keeps its text for Retrieve and Browse.
void QtMacroHost::ShowHtmlInBrowser(const std::string& Html, const std::string&) {
  if (frBrowser) frBrowser->HTML2Browser(q(Html), true);
}

void QtMacroHost::AddGeoArrows(const std::string& MarkerLines) {
  if (frBrowser) frBrowser->AddGeoArrows(q(MarkerLines));
}

std::string QtMacroHost::ScriptText() { return window_.smMacros->Text(); }

void QtMacroHost::MarkRunLine(int Line) {
  constexpr int kRunMarker = 0;
  if (Line == markedLine_) return;
  if (markerHandle_ >= 0) window_.smMacros->markerDeleteHandle(markerHandle_);
  markerHandle_ = window_.smMacros->markerAdd(Line, kRunMarker);
  markedLine_ = Line;
}

}  // namespace gs
