/*
 * A separate window edits a piece of an editor window's text in two panes, a TSynEdit on the "XML"
 * tab and a plain-text memo on the "Memo" tab. GetText fills both panes and sets the mode: in text
 * mode F1 writes a pane's text over the target page's selection; in line mode the window remembers
 * a page and a line index, copies the pane's first line into that line on each key release, and
 * Step moves through lines, crossing into neighbouring pages. Key handling comes from the TSynEdit
 * callbacks and from an event filter for the memo. ActEditorForm, mode_, linePage_ and line_ are
 * shared by all of these.
 */
#include "unitseceditor.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include "lz_globals.h"
#include "lz_keys_translation.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "unitmain.h"

// The single instance, null until it is created elsewhere.
TfrSecEditor* frSecEditor = nullptr;

namespace {

// Pane background in text mode; the next colour marks line mode.
const QColor kTextModeColour = Qt::white;
const QColor kLineModeColour(253, 248, 181);
constexpr const char* kFixedPitch = "Courier New";

QString q(const std::string& s) { return QString::fromStdString(s); }

// The memo holds LF breaks; the panes and the document CR LF.
QString memoText(const std::string& text) { return q(text).replace("\r\n", "\n").replace('\r', '\n'); }
// memoText turns CR LF into LF before any lone CR, so "a\r\nb\rc" becomes "a\nb\nc" without
// doubled breaks; paneText turns each LF back into CR LF, so "a\nb" leaves as "a\r\nb".
std::string paneText(const QPlainTextEdit* memo) { return memo->toPlainText().replace("\n", "\r\n").toStdString(); }

}  // namespace

// FormCreate needs the widgets, so the design is built first.
TfrSecEditor::TfrSecEditor() : TForm("frSecEditor", "Second editor") {
  BuildDesign();
  FormCreate();
}

TfrSecEditor::~TfrSecEditor() { FormDestroy(); }

void TfrSecEditor::BuildDesign() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  Panel1 = gs::named(new QFrame, "Panel1");
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(0, 0, 0, 0);
  Button1 = gs::addButton(buttons, "Button1", "Previous Line (PageDown)");
  Button3 = gs::addButton(buttons, "Button3", "Next Line (PageUp)");
  Button4 = gs::addButton(buttons, "Button4", "Switch Control (F2)");
  buttons->addStretch();
  column->addWidget(Panel1);

  PageControl1 = gs::named(new QTabWidget, "PageControl1");
  tsSynEdit = gs::addPage(PageControl1, "tsSynEdit", "XML");
  // Made without a parent; adding it to the tab's layout gives it one.
  smSecEditor = new TSynEdit(nullptr, "smSecEditor");
  smSecEditor->SetHighlighter(TSynHighlighter::Xml);
  smSecEditor->SetGutterVisible(false);
  (new QVBoxLayout(tsSynEdit))->addWidget(smSecEditor);
  tsMemo = gs::addPage(PageControl1, "tsMemo", "Memo");
  meSecEditor = gs::named(new QPlainTextEdit, "meSecEditor");
  (new QVBoxLayout(tsMemo))->addWidget(meSecEditor);
  tsConfig = gs::addPage(PageControl1, "tsConfig", "Config");
  edFontSize = gs::addEdit(gs::formOn(tsConfig), "edFontSize", "Font Size ");
  column->addWidget(PageControl1, 1);

  // Panel 0 shows the memo's cursor position.
  sb1 = new TStatusBar(nullptr, "sb1");
  sb1->SetPanelWidth(0, 100);
  column->addWidget(sb1);
  setCentralWidget(central);

  // The TSynEdit routes its keys through these callbacks; the memo's keys come only through
  // eventFilter. Both are filtered for key releases, which drive the line mirroring.
  smSecEditor->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) { smSecEditorKeyDown(key, shift); };
  smSecEditor->OnKeyPress = [this](TSynEdit*, QString& key) { smSecEditorKeyPress(key); };
  smSecEditor->installEventFilter(this);
  meSecEditor->installEventFilter(this);
  connect(Button1, &QPushButton::clicked, this, &TfrSecEditor::MoveDown);
  connect(Button3, &QPushButton::clicked, this, &TfrSecEditor::MoveUp);
  connect(Button4, &QPushButton::clicked, this, &TfrSecEditor::SwitchControl);
  connect(edFontSize, &QLineEdit::textChanged, this, &TfrSecEditor::edFontSizeChange);
}

// Both panes start at size 12; then the stored size, defaulting to "12", is applied.
void TfrSecEditor::FormCreate() {
  smSecEditor->SetFontNameSize(kFixedPitch, 12);
  meSecEditor->setFont(QFont(kFixedPitch, 12));
  GetConfKey_(this, edFontSize, "12");
  edFontSizeChange();
}

void TfrSecEditor::FormDestroy() {
  WriteFormVals(this, false);
  SetConfKey_(this, edFontSize, false);
}

void TfrSecEditor::edFontSizeChange() {
  // Only sizes from 1 to 500 apply, and the memo's current size is skipped. Typing "14" applies
  // size 1 on the first keystroke, then 14.
  const int64_t size = STI(edFontSize->text().trimmed());
  if (size < 1 || size > 500 || size == meSecEditor->font().pointSize()) return;
  QFont font = meSecEditor->font();
  font.setPointSize(static_cast<int>(size));
  meSecEditor->setFont(font);
  smSecEditor->SetFontNameSize(kFixedPitch, static_cast<int>(size));
}

void TfrSecEditor::DealWithVisuals(int Type) {
  // Any other Type leaves the mode, colours and buttons as they are.
  if (Type != KTextMode && Type != KLineMode) return;
  mode_ = static_cast<TMode>(Type);
  const QColor colour = mode_ == KLineMode ? kLineModeColour : kTextModeColour;
  smSecEditor->SetColor(colour);
  QPalette palette = meSecEditor->palette();
  palette.setColor(QPalette::Base, colour);
  meSecEditor->setPalette(palette);
  Panel1->setVisible(mode_ == KLineMode);
}

TSynEdit* TfrSecEditor::TargetPage(bool Report) const {
  // ActEditorForm is a QPointer, so a closed target window yields nullptr here.
  TSynEdit* page = ActEditorForm ? ActEditorForm->GetEditor(ActEditorForm->FindActiveEditorNumber()) : nullptr;
  if (!page && Report) MessBox("No assigned editor found");
  return page;
}

void TfrSecEditor::SetPaneTexts(const std::string& Text) {
  smSecEditor->SetText(Text);
  meSecEditor->setPlainText(memoText(Text));
}

void TfrSecEditor::GetText(int Top, int Type, TfrEditor* ActEditorForm, const std::string& Text) {
  // Only the vertical position changes.
  move(x(), Top);
  this->ActEditorForm = ActEditorForm;
  SetPaneTexts(Text);
  DealWithVisuals(Type);
  // Line mode keeps to the line it took, wherever the target's caret goes.
  linePage_ = nullptr;
  line_ = -1;
  if (mode_ == KLineMode) {
    if (TSynEdit* page = TargetPage(false)) {
      linePage_ = page;
      line_ = page->CaretY() - 1;
    }
  }
  show();
  raise();
  activateWindow();
  if (PageControl1->currentWidget() == tsMemo)
    meSecEditor->setFocus();
  else
    smSecEditor->setFocus();
}

void TfrSecEditor::ReturnText(const std::string& Text) {
  TSynEdit* page = TargetPage(false);
  // Nothing is written without a selection. The window hides only while a target window is set.
  if (page && page->SelAvail()) page->SetWideSelText(ExtTrim(q(Text), "\r\n"));
  if (ActEditorForm) hide();
}

void TfrSecEditor::MirrorLine(const std::string& FirstLine) {
  // A stale index, for example after lines were deleted from the page, is skipped rather than
  // written.
  if (mode_ != KLineMode || !linePage_ || line_ < 0 || line_ >= linePage_->Lines().Count()) return;
  // An unchanged line is left alone, so no undo step is added.
  if (linePage_->Lines().Strings(line_) == FirstLine) return;
  const QPoint caret = linePage_->CaretXY();
  // The replacement is grouped into one undo step, and the caret is put back where it was.
  linePage_->BeginUndoBlock();
  linePage_->Lines().SetString(line_, FirstLine);
  linePage_->EndUndoBlock();
  linePage_->SetCaretXY(caret);
}

// ActEditorForm must be set here; Step checks it through TargetPage. The loop switches to Page
// only if it is one of the window's editors.
void TfrSecEditor::TakeLine(TSynEdit* Page, int Index) {
  linePage_ = Page;
  line_ = Index;
  for (int p = 0; p < ActEditorForm->MaxEditors; ++p)
    if (ActEditorForm->GetEditor(p) == Page) ActEditorForm->SwichToEditor(p, false);
  Page->SetCaretY(Index + 1);
  ActEditorForm->DisplayCaretPos(Page);
  SetPaneTexts(Page->Lines().Strings(Index));
}

void TfrSecEditor::Step(int Delta) {
  TSynEdit* active = TargetPage(true);
  if (!active) return;
  // Steps start from the taken line when there is one, else from the active page's caret line.
  TSynEdit* page = linePage_ ? linePage_.data() : active;
  int index = (linePage_ ? line_ : active->CaretY() - 1) + Delta;
  // number stays -1 when the page is not among the window's editors; then no neighbour is used and
  // the index is clamped. If the page appears more than once, the last match counts.
  int number = -1;
  for (int p = 0; p < ActEditorForm->MaxEditors; ++p)
    if (ActEditorForm->GetEditor(p) == page) number = p;
  // Past a page's end the step goes on in the neighbouring page that holds
  // part of the document; the document's first and last lines stop it.
  if (index < 0) {
    TSynEdit* previous = number > 0 ? ActEditorForm->GetEditor(number - 1) : nullptr;
    if (previous && previous->Lines().Count() > 0) {
      page = previous;
      index = previous->Lines().Count() - 1;
    } else {
      index = 0;
    }
  } else if (index >= page->Lines().Count()) {
    TSynEdit* next = number >= 0 && number + 1 < ActEditorForm->MaxEditors ? ActEditorForm->GetEditor(number + 1)
                                                                             : nullptr;
    if (next && next->Lines().Count() > 0) {
      page = next;
      index = 0;
    } else {
      // An empty page gives index 0, not -1.
      index = std::max(page->Lines().Count() - 1, 0);
    }
  }
  TakeLine(page, index);
}

void TfrSecEditor::MoveUp() { Step(-1); }
void TfrSecEditor::MoveDown() { Step(1); }

void TfrSecEditor::SwitchControl() {
  // Memo to XML: the text gets CR LF breaks and the caret keeps its block and column, one-based in
  // the TSynEdit.
  if (PageControl1->currentWidget() == tsMemo) {
    const QTextCursor cursor = meSecEditor->textCursor();
    smSecEditor->SetText(paneText(meSecEditor));
    smSecEditor->SetCaretXY(cursor.positionInBlock() + 1, cursor.blockNumber() + 1);
    PageControl1->setCurrentWidget(tsSynEdit);
    smSecEditor->setFocus();
    return;
  }
  const QPoint caret = smSecEditor->CaretXY();
  meSecEditor->setPlainText(memoText(smSecEditor->Text()));
  // A caret line beyond the memo's blocks gives an invalid block, and the memo's cursor is left as
  // it is.
  const QTextBlock block = meSecEditor->document()->findBlockByNumber(caret.y() - 1);
  if (block.isValid()) {
    QTextCursor cursor(block);
    // A block's length counts its separator, so length-1 is the end of the line's text: caret
    // column 20 on a 5-character line lands at position 5.
    cursor.setPosition(block.position() + std::min(caret.x() - 1, block.length() - 1));
    meSecEditor->setTextCursor(cursor);
  }
  PageControl1->setCurrentWidget(tsMemo);
  meSecEditor->setFocus();
}

// ---------------------------------------------------------------- keys

void TfrSecEditor::smSecEditorKeyDown(uint16_t& Key, TShiftState Shift) {
  // Without a target window no key is handled here, not even Escape.
  if (!ActEditorForm) return;
  const std::string key = CreateKeyString(Key, Shift);
  if (Key == vk::Escape) {
    hide();
  } else if ((Key == vk::Up || Key == vk::Down) && mode_ == KLineMode) {
    Step(Key == vk::Up ? -1 : 1);
  } else if (key == "CTRL+S") {
    ActEditorForm->saveDocument(std::string());
  } else if (key == "CTRL+W") {
    ActEditorForm->CheckWellformedness();
  } else if (key == "F1") {
    ReturnText(smSecEditor->Text());
  } else if (key == "F2") {
    SwitchControl();
  } else if (key == "F6") {
    ActEditorForm->GotoSnippets();
  } else if (key == "F8" || key == "CTRL+F8") {
    // The target window previews its document, or the fragment at its caret.
    TSynEdit* page = ActEditorForm->GetEditor(ActEditorForm->FindActiveEditorNumber());
    if (key == "F8")
      ActEditorForm->DoCompleteTransform(page);
    else if (page)
      ActEditorForm->DoPartialTransform(page);
  } else if (key == "F11") {
    if (QLabel* panel = ActEditorForm->sbMainEditor->Panel(2); panel && Form1)
      SetText(panel, q(Form1->SwitchKeyAssignments(panel->text().toStdString())));
  } else {
    return;
  }
  // Handled keys are zeroed so the pane does not act on them too; unhandled keys return above
  // unchanged.
  Key = 0;
}

void TfrSecEditor::smSecEditorKeyPress(QString& Key) {
  // Without a target page, the typed character is dropped after the message.
  TSynEdit* page = TargetPage(true);
  if (!page) {
    Key.clear();
    return;
  }
  if (!Form1) return;
  // The language comes from the page and from the key-language text in the target's status panel
  // 2.
  const std::string lang = ActEditorForm->DetermineLang(page, ActEditorForm->sbMainEditor->Panel(2)->text().toStdString());
  Syn_StandardKeyPress(smSecEditor, lang, Key, Form1->SlTranslationKeys);
}

// The memo has a smaller set of keys: no save, check, preview or key switch.
void TfrSecEditor::meSecEditorKeyDown(uint16_t& Key, TShiftState Shift) {
  const std::string key = CreateKeyString(Key, Shift);
  if (Key == vk::Escape) {
    hide();
  } else if ((Key == vk::Up || Key == vk::Down) && mode_ == KLineMode) {
    Step(Key == vk::Up ? -1 : 1);
  } else if (key == "F1") {
    ReturnText(paneText(meSecEditor));
  } else if (key == "F2") {
    SwitchControl();
  } else {
    return;
  }
  Key = 0;
}

void TfrSecEditor::meSecEditorKeyUp() {
  // Line mode copies the memo's first line into the taken line; panel 0 then shows the cursor's
  // character position.
  if (mode_ == KLineMode) MirrorLine(meSecEditor->document()->firstBlock().text().toStdString());
  SetText(sb1->Panel(0), QString::number(meSecEditor->textCursor().position()));
}

bool TfrSecEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == meSecEditor && event->type() == QEvent::KeyPress) {
    const auto* press = static_cast<QKeyEvent*>(event);
    // The key press is turned into a virtual key. A key zeroed by meSecEditorKeyDown is consumed,
    // so the memo never inserts it.
    uint16_t key = VirtualKeyFromEvent(press);
    if (key != 0) {
      meSecEditorKeyDown(key, ShiftStateFromEvent(press));
      if (key == 0) return true;
    }
  }
  if (event->type() == QEvent::KeyRelease) {
    if (watched == meSecEditor) meSecEditorKeyUp();
    // For the TSynEdit pane, its first line is copied on key release, as with the memo.
    if (watched == smSecEditor && mode_ == KLineMode) MirrorLine(smSecEditor->Lines().Strings(0));
  }
  return TForm::eventFilter(watched, event);
}
