/*
 * Carries out the macro engine's requests on the program's real windows: editors found by caption,
 * the control window, the browser, the log window and the inspector with its three register panes.
 * Register text is not written into the panes at every change. Held keeps a copy of each register
 * for the length of a run, WriteRegister and AppendToRegister change only that copy, and Changed
 * has ShowHeld put the copies, together with progress texts, labels and the run marker, into the
 * windows at most once per interval, using showTimer_ for a showing that is due later. ShowHeld
 * appends just the new tail when the pane still holds what was shown last, and otherwise replaces
 * the pane's whole text. It sets showing_ so that its own writes are not taken for outside edits.
 * Edits made by others to a held pane are merged by ChangedOutside, and RunEnded shows everything
 * and then drops the copies, so the panes are the registers again between runs.
 */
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
#include "macro_registers.h"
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

// Without the control window, or for an empty caption, the result is null and no search is made;
// otherwise it is the editor that FindFormFromCaption finds.
TfrEditor* editorOf(const std::string& caption) {
  return Form1 && !caption.empty() ? Form1->FindFormFromCaption(q(caption)) : nullptr;
}

// The document page with the caret, when a document page is what the
// window shows.
TSynEdit* activeDocumentPage(TfrEditor* editor) {
  // Null for a missing editor, or when another page of it is current, so caret requests fail then.
  if (!editor || editor->PageControl1->currentWidget() != editor->tsXML) return nullptr;
  return editor->GetEditor(editor->FindActiveEditorNumber());
}

// The pane's lines become Lines (held as TSynEditLines::Text gives them):
// only the part that differs is replaced.
void setPaneLines(TSynEdit* pane, const std::string& lines) {
  // With no lines, the pane is emptied and, if it still counts lines, cleared to none.
  if (lines.empty()) {
    pane->ReplaceWholeText(std::string());
    if (pane->Lines().Count() != 0) pane->Lines().Clear();
    return;
  }
  // Lines end in CR LF, so the last two bytes are dropped before the text goes in: "a\r\nb\r\n"
  // becomes "a\r\nb".
  pane->ReplaceWholeText(lines.substr(0, lines.size() - 2));
  // "\r\n" alone leaves the pane with no text; one empty line is added when the pane then counts
  // none, so that it holds the one line.
  if (lines.size() == 2 && pane->Lines().Count() == 0) pane->Lines().Add(std::string());
}

// Adds the lines held past the first Shown bytes to a pane that holds the
// first Shown (its text without the final CR LF) as one undo step, the
// caret and view unchanged. The pane's buffers are given room for twice
// the text when they run out, so a register that grows through a run is
// not copied into new buffers at every showing. Allocated is the room
// given so far.
void appendPaneLines(TSynEdit* pane, const std::string& lines, size_t shown, size_t& allocated) {
  // The pane holds the first shown - 2 bytes, so the slice starts with the CR LF that ends the
  // last shown line and leaves out the final CR LF. Example: with shown 3 ("a\r\n") of
  // "a\r\nb\r\n" (6 bytes), the pane holds "a", the slice from 1 of length 3 is "\r\nb", and the
  // pane becomes "a\r\nb".
  const std::string_view added = std::string_view(lines).substr(shown - 2, lines.size() - shown);
  if (lines.size() > allocated) {
    // Room doubles: at 1000 bytes with nothing allocated yet, 2000 are requested, and the next
    // request comes only once the text passes 2000.
    allocated = 2 * lines.size();
    pane->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(allocated));
  }
  pane->BeginUndoBlock();
  pane->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(added.size()), added.data());
  pane->EndUndoBlock();
}

// Only registers 1 to 3 have a label, and only while the inspector exists.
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

QtMacroHost::QtMacroHost(TfrMacros& Window) : window_(Window) {
  // Single-shot: Changed starts it for the time left until the next showing, and ShowHeld stops
  // it.
  showTimer_.setSingleShot(true);
  // The window is the connection's context, so the timeout stops reaching the host once the window
  // is destroyed.
  QObject::connect(&showTimer_, &QTimer::timeout, &window_, [this] { ShowHeld(); });
}

void QtMacroHost::NotAvailable(const std::string& What) {
  // The log line is prefixed with the engine's current operation.
  Log(window_.Engine().CurrentOperation() + ": " + What + " is not available in this build");
}

void QtMacroHost::Log(const std::string& Line) {
  // Lines are dropped when the log window does not exist.
  if (frProt) frProt->AddItem(Line);
}

void QtMacroHost::ShowProgress(const std::string& Text) {
  // The text is only stored here; the status bar gets it at the next showing, and a newer text
  // before then replaces it.
  progress_ = Text;
  Changed();
}

void QtMacroHost::ShowLogProgress(const std::string& Text) {
  logProgress_ = Text;
  Changed();
}

// Lets queued events, such as a Stop click or a due showTimer_, be handled in the middle of a run.
void QtMacroHost::Pump() { QCoreApplication::processEvents(); }

std::string QtMacroHost::ClipboardText() { return s(QGuiApplication::clipboard()->text()); }

void QtMacroHost::SetClipboardText(const std::string& Text) { gs::setClipboardText(q(Text)); }

// Returns the run's copy of register N, made from the pane on first use, or null for N outside 1
// to 3 or when there is no pane. In the copy, lines is the text as the run sees it, shown is the
// number of bytes of it the pane holds, and whole marks a replacement that has not been shown yet.
QtMacroHost::HeldRegister* QtMacroHost::Held(int N) {
  TSynEdit* pane = frPreview && N >= 1 && N <= 3 ? frPreview->Register(N) : nullptr;
  if (!pane) return nullptr;
  HeldRegister& held = registers_[static_cast<size_t>(N - 1)];
  // A new pane object drops the old copy and is watched for edits made while ShowHeld is not
  // writing.
  if (held.watched != pane) {
    held.held = false;
    held.watched = pane;
    QObject::connect(pane, &QsciScintilla::textChanged, &window_, [this, N] {
      if (!showing_) ChangedOutside(N);
    });
  }
  if (!held.held) {
    // The copy starts as the pane's text, all of it counted as shown.
    held.lines = pane->Lines().Text();
    held.held = true;
    held.whole = false;
    held.shown = held.lines.size();
    held.shownLineCount = RegisterLineCount(held.lines);
  }
  return &held;
}

void QtMacroHost::ChangedOutside(int N) {
  HeldRegister& held = registers_[static_cast<size_t>(N - 1)];
  // Outside a held period there is no copy to merge; the next Held reads the pane anyway.
  if (!held.held) return;
  // A text replaced by the run but not shown yet gives way to the newer
  // change; what the run added at the end stays added below it.
  std::string added = held.whole ? std::string() : held.lines.substr(held.shown);
  // The copy is dropped so that Held takes the edited pane text, and any unshown tail is appended
  // to it and shown. Example: if the run appended "x\r\n", not yet shown, and the user then typed
  // in the pane, the new copy is the pane's text followed by "x\r\n".
  held.held = false;
  held.lines.clear();
  if (added.empty()) return;
  Held(N)->lines += added;
  Changed();
}

std::string QtMacroHost::RegisterText(int N) {
  const HeldRegister* held = Held(N);
  return held ? held->lines : std::string();
}

void QtMacroHost::WriteRegister(int N, const std::string& Text, bool Sort, const std::string&, bool BringToFront) {
  HeldRegister* held = Held(N);
  if (!held) return;
  // Sorting drops duplicates.
  held->lines = Sort ? SortedRegisterLines(RegisterLinesOf(Text)) : RegisterLinesOf(Text);
  // whole makes ShowHeld replace the pane's text rather than append to it.
  held->whole = true;
  // Requests to bring the page to the front add up until the next showing, which acts on them
  // once.
  held->bringToFront |= BringToFront;
  Changed();
}

void QtMacroHost::AppendToRegister(int N, const std::string& Text, bool BringToFront) {
  HeldRegister* held = Held(N);
  if (!held) return;
  // The copy grows at its end and whole keeps its value, so the next showing can append just the
  // new lines.
  AddToRegisterLines(held->lines, Text);
  held->bringToFront |= BringToFront;
  Changed();
}

std::string QtMacroHost::RegisterLabel(int N) {
  // A label that has been set but not yet shown wins over the label's current text.
  if (N >= 1 && N <= 3 && registers_[static_cast<size_t>(N - 1)].label) return *registers_[static_cast<size_t>(N - 1)].label;
  const QLabel* label = registerLabel(N);
  return label ? s(label->text()) : std::string();
}

void QtMacroHost::SetRegisterLabel(int N, const std::string& FileName) {
  // The label check also keeps N within 1 to 3 for the index below.
  if (!registerLabel(N)) return;
  registers_[static_cast<size_t>(N - 1)].label = FileName;
  Changed();
}

std::string QtMacroHost::PreviewFileName() {
  if (previewFileName_) return *previewFileName_;
  return frPreview ? s(frPreview->edPreviewFN->text()) : std::string();
}

void QtMacroHost::SetPreviewFileName(const std::string& FileName) {
  if (!frPreview) return;
  previewFileName_ = FileName;
  Changed();
}

void QtMacroHost::ShowInspector() {
  if (!frPreview) return;
  showInspector_ = true;
  Changed();
}

void QtMacroHost::Changed() {
  // Changes raised while ShowHeld is writing start no new showing.
  if (showing_) return;
  // The copies are shown at once outside a run, before the first showing, or once nextShowMs_ have
  // passed since the last one; otherwise the timer is set for the rest of the interval. Example:
  // with nextShowMs_ at 200 and 50 elapsed, the timer fires in 150.
  if (!window_.Engine().Running() || !sinceShown_.isValid() || sinceShown_.elapsed() >= nextShowMs_) {
    ShowHeld();
    return;
  }
  if (!showTimer_.isActive()) showTimer_.start(static_cast<int>(nextShowMs_ - sinceShown_.elapsed()));
}

void QtMacroHost::ShowHeld() {
  showTimer_.stop();
  QElapsedTimer took;
  took.start();
  // showing_ keeps the panes' textChanged signals from being taken as outside edits while the
  // panes are written.
  showing_ = true;
  for (int n = 1; n <= 3; ++n) {
    HeldRegister& held = registers_[static_cast<size_t>(n - 1)];
    if (held.label) {
      // A pending label is shown and dropped even when its pane is missing.
      if (QLabel* label = registerLabel(n)) label->setText(q(*held.label));
      held.label.reset();
    }
    TSynEdit* pane = frPreview ? frPreview->Register(n) : nullptr;
    // A pane other than the one Held watched has no copy here and is left alone.
    if (!pane || held.watched != pane) continue;
    // There is something to show: a replacement, or bytes past those already shown.
    if (held.held && (held.whole || held.shown != held.lines.size())) {
      // Only what was added goes in when the pane holds the rest.
      if (!held.whole && held.shown > 2 && held.shown < held.lines.size() &&
          pane->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) == static_cast<long>(held.shown - 2)) {
        appendPaneLines(pane, held.lines, held.shown, held.allocated);
        // Only the new tail's lines are counted and added to the running total.
        held.shownLineCount += RegisterLineCount(std::string_view(held.lines).substr(held.shown));
      } else {
        setPaneLines(pane, held.lines);
        held.shownLineCount = RegisterLineCount(held.lines);
      }
      // From here on the pane holds all of lines.
      held.whole = false;
      held.shown = held.lines.size();
      // Painted with the next events, as the pane is.
      TStatusBar* bars[] = {frPreview->sb1, frPreview->sb2, frPreview->sb3};
      // Each register's line count goes to panel 0 of its own status bar.
      bars[n - 1]->Panel(0)->setText(QString::number(held.shownLineCount));
    }
    if (held.bringToFront) {
      QWidget* pages[] = {frPreview->tsText1, frPreview->tsText2, frPreview->tsText3};
      frPreview->PageControl1->setCurrentWidget(pages[n - 1]);
      held.bringToFront = false;
    }
  }
  if (previewFileName_ && frPreview) frPreview->edPreviewFN->setText(q(*previewFileName_));
  // Each pending value is dropped once it has been shown, so it is written at most once.
  previewFileName_.reset();
  if (showInspector_ && frPreview) {
    frPreview->show();
    frPreview->raise();
  }
  showInspector_ = false;
  if (progress_) window_.sb1->Panel(0)->setText(q(*progress_));
  progress_.reset();
  if (logProgress_ && frProt) frProt->sb1->Panel(0)->setText(q(*logProgress_));
  logProgress_.reset();
  // The marker moves only when the run line differs from the marked one: the old marker is deleted
  // by its handle, and marker 0, the number the script pane's margin defines, is added at the new
  // line.
  if (runLine_ && *runLine_ != markedLine_) {
    constexpr int kRunMarker = 0;
    if (markerHandle_ >= 0) window_.smMacros->markerDeleteHandle(markerHandle_);
    markerHandle_ = window_.smMacros->markerAdd(*runLine_, kRunMarker);
    markedLine_ = *runLine_;
  }
  runLine_.reset();
  showing_ = false;
  // A pane that takes long to take in its text (megabytes of lines) is
  // given it less often, so that showing stays a small part of the run.
  nextShowMs_ = std::max<qint64>(ShowIntervalMs, 4 * took.elapsed());
  sinceShown_.start();
}

void QtMacroHost::RunEnded() {
  // A last showing puts everything the run still holds into the windows before the copies are
  // released.
  ShowHeld();
  // Between runs the panes hold the registers; other windows may change them.
  for (HeldRegister& held : registers_) {
    held.held = false;
    // Swapping with an empty string frees the copy's memory as well as its contents. watched is
    // kept, so the same pane is not connected a second time.
    std::string().swap(held.lines);
  }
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
  // A given file name goes into the editor's field first, so saveDocument uses it; an empty name
  // keeps the field as it is.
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
  // Both counts are -1 when the control window is missing.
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
  // Only file list 1 is read, item by item.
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
  // The list made by CreateSeparatorSL is destroyed here after its strings are copied.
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
  // 1 selects file list 1; every other value fills file list 2.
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

// Names in braces pick a fixed window; any other name is taken as an editor caption.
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
  // The size is applied only when width and height are both positive, so {10, 20, 0, 0} moves the
  // window and keeps its size.
  if (Bounds.width > 0 && Bounds.height > 0) window->resize(Bounds.width, Bounds.height);
}

MacroRect QtMacroHost::ScreenBounds(const std::string& Name) {
  const QWidget* window = windowOf(Name);
  // This uses the window's screen, or the primary screen when the name matches no window; the
  // whole screen area is returned, including any task bar.
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->geometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

bool QtMacroHost::OpenWithAssociatedProgram(const std::string& Target) {
  // A target containing "://" is taken as an address; anything else is taken as a local file path
  // and turned into a file URL.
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
  // The second argument is not used.
  if (frBrowser) frBrowser->HTML2Browser(q(Html), true);
}

void QtMacroHost::AddGeoArrows(const std::string& MarkerLines) {
  if (frBrowser) frBrowser->AddGeoArrows(q(MarkerLines));
}

std::string QtMacroHost::ScriptText() { return window_.smMacros->Text(); }

void QtMacroHost::MarkRunLine(int Line) {
  // Only the newest line is kept; the marker moves at the next showing.
  runLine_ = Line;
  Changed();
}

}  // namespace gs
