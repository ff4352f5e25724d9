#include "unitmacros_host.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "lz_clipboard.h"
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
  // As for loads, a final line break adds no empty line, so that a text
  // read from the register (every line ended) comes back unchanged.
  std::string_view text(Text);
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
    text.remove_suffix(2);
  else if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  pane->ReplaceWholeText(std::string(text));
  if (BringToFront) {
    QWidget* pages[] = {frPreview->tsText1, frPreview->tsText2, frPreview->tsText3};
    frPreview->PageControl1->setCurrentWidget(pages[N - 1]);
  }
  // Sorting drops duplicates.
  if (Sort) Syn_Sort(pane, SortOptions + ",noduplicates");
  TStatusBar* bars[] = {frPreview->sb1, frPreview->sb2, frPreview->sb3};
  SetText(bars[N - 1]->Panel(0), static_cast<int64_t>(pane->Lines().Count()));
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

void QtMacroHost::InsertCodeSnippet(const std::string&, const std::string&, const std::string&, const std::string&,
                                    const std::string&, const std::string&) {
  NotAvailable("the editor's snippet insertion");
}

void QtMacroHost::CreateListInEditor(const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&) {
  NotAvailable("the editor's list page");
}

std::vector<std::pair<std::string, std::string>> QtMacroHost::EditorListItems(const std::string&) {
  NotAvailable("the editor's XPath list");
  return {};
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

void QtMacroHost::FillSynchroniseBoxes() { NotAvailable("the control window's synchronise boxes"); }

std::string QtMacroHost::TableFromClipboard() {
  NotAvailable("the control window's table from the clipboard");
  return {};
}

std::vector<std::string> QtMacroHost::SentenceSeparators(const std::string&) {
  NotAvailable("the control window's sentence separators");
  return {};
}

std::string QtMacroHost::BackupFolder() { return Form1 ? s(Form1->edBackupPath->text()) : std::string(); }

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
