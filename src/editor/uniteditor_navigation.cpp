// Moves between windows and side pages: the window kept in step with this
// one and the next line where the two documents differ, a screenshot, the
// script and CSS editors, look-ups in another window's list, the lemma
// column's remembered width, and the key commands that run them.
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <string_view>

#include "lz_globals.h"
#include "lz_ling_ids.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_splitter.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "uniteditor_keys.h"
#include "unitmain.h"

namespace {

void bringForward(TfrEditor* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

// The lines of a whole text (CR LF after every line) from line From on.
class LineWalk {
 public:
  LineWalk(std::string_view text, int from) : text_(text) {
    for (int i = 0; i < from && pos_ <= text_.size(); ++i) Next();
  }
  // The next line; false at the end.
  bool Next(std::string_view* line = nullptr) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    if (line) *line = text_.substr(pos_, end - pos_);
    pos_ = end + 2;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

void TfrEditor::ConnectNavigation() {
  connect(Splitter2, &TSplitter::moved, this, [this] { Splitter1Moved(); });
  connect(edPanelWidth, &QLineEdit::textChanged, this, [this] { edPanelWidthChange(); });
  connect(Splitter7, &TSplitter::moved, this, [this] { Splitter7Moved(); });
}

TfrEditor* TfrEditor::SynchronisedForm() const {
  if (!Form1 || NotStrExists(cbSynchronisedForm->currentText())) return nullptr;
  TfrEditor* other = Form1->FindFormFromCaption(cbSynchronisedForm->currentText());
  return other == this ? nullptr : other;
}

void TfrEditor::GoToSynchForm() {
  if (TfrEditor* other = SynchronisedForm()) bringForward(other);
}

void TfrEditor::SynchroniseForms(TSynEdit* Sender, uint16_t Key) {
  TfrEditor* other = SynchronisedForm();
  if (!other || !Sender) return;
  if (rbAbsoluteSynch->isChecked()) {
    // The document's line, counted over the pages before the caret's.
    other->GotoAbsoluteLine(GetCurrAbsoluteLineNumber(Sender));
    return;
  }
  const int line = other->GetCurrAbsoluteLineNumber(other->GetEditor(other->FindActiveEditorNumber()));
  if (Key == vk::Up)
    other->GotoAbsoluteLine(line - 1);
  else if (Key == vk::Down)
    other->GotoAbsoluteLine(line + 1);
}

void TfrEditor::FindNextDifferentLine() {
  TfrEditor* other = SynchronisedForm();
  if (!other) return;
  const int total = AllLinesNumber(), otherTotal = other->AllLinesNumber();
  int line = GetCurrAbsoluteLineNumber(GetEditor(FindActiveEditorNumber()));
  int otherLine = other->GetCurrAbsoluteLineNumber(other->GetEditor(other->FindActiveEditorNumber()));
  // Both texts are walked side by side from the lines below the carets;
  // the carets move once, to the lines above the first differing pair (or
  // as far as the shorter text goes).
  LineWalk mine(GetFullText(false, true), line + 1);
  const std::string otherText = other->GetFullText(false, true);
  LineWalk theirs(otherText, otherLine + 1);
  bool differ = false;
  std::string_view a, b;
  while (line + 1 < total && otherLine + 1 < otherTotal && mine.Next(&a) && theirs.Next(&b)) {
    ++line;
    ++otherLine;
    if ((differ = a != b)) break;
  }
  GotoAbsoluteLine(line);
  other->GotoAbsoluteLine(otherLine);
  if (!differ) return;
  const QString mineLine = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
  const QString theirLine = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
  MessBox(mineLine + "\r\n" + theirLine + "\r\n" + S2CharVals(mineLine) + "\r\n" + S2CharVals(theirLine));
}

void TfrEditor::DoScreenShot(int DelaySecs, int Width, int Height, const std::string& OutFN, const std::string& Form) {
  if (Form1)
    Form1->DoScreenshot(Form, OutFN, std::to_string(Width), std::to_string(Height), std::to_string(DelaySecs));
}

void TfrEditor::GoToJSEditor() {
  PageControl1->setCurrentWidget(tsJS);
  smJS->setFocus();
}

void TfrEditor::GoToCSSEditor() {
  PageControl1->setCurrentWidget(tsCSS);
  smCSS->setFocus();
}

void TfrEditor::GoToQueryList(const std::string& SelText, const std::string& Form) {
  TfrEditor* other = Form1 ? Form1->FindFormFromCaption(QString::fromStdString(Form)) : nullptr;
  if (!other) return;
  bringForward(other);
  other->PageControl2->setCurrentWidget(other->tsList);
  other->edManualListQuery->setText(QString::fromStdString(SelText));
  other->edManualListQuery->setFocus();
  other->SetReturnForm(Caption());
}

void TfrEditor::QueryInList(const std::string& SelText, const std::string& Form, const std::string& QueryType) {
  const QString wanted = QString::fromStdString(R_("zotID:", "", SelText));
  TfrEditor* other = Form1 ? Form1->FindFormFromCaption(QString::fromStdString(Form)) : nullptr;
  if (!other) {
    MessBox("Could not find " + Form);
    return;
  }
  other->PageControl2->setCurrentWidget(other->tsList);
  if (QueryType != "ssos") return;
  QListWidget* list = other->lbList;
  for (int row = 0; row < list->count(); ++row) {
    if (!list->item(row)->text().startsWith(wanted)) continue;
    list->setCurrentRow(row);
    other->ShowListLine(row);
    other->SetReturnForm(Caption());
    bringForward(other);
    return;
  }
}

void TfrEditor::SetReturnForm(const QString& Caption) {
  CorrespondingFormCaption = Caption;
  SetText(sbListLength->Panel(1), QString(Caption).remove("EDITOR: "));
}

namespace {

// "Panel width" resizes the main panel only from this width up.
constexpr int KMinMainPanelWidth = 200;

// The widths of a window's row of panels as they stand now, also before
// the window is first shown.
void settleLayout(QMainWindow* window) {
  window->layout()->activate();
  window->centralWidget()->layout()->activate();
}

}  // namespace

void TfrEditor::Splitter1Moved() {
  settleLayout(this);
  edPanelWidth->setText(QString::number(PageControl1->width()));
}

// The side pages give or take what the main panel gains or loses, so the
// window keeps its width.
void TfrEditor::edPanelWidthChange() {
  const int64_t width = STI(edPanelWidth->text());
  if (width <= KMinMainPanelWidth) return;
  settleLayout(this);
  const int64_t both = PageControl1->width() + PageControl2->width();
  PageControl2->setFixedWidth(static_cast<int>(std::max<int64_t>(TSplitter::KMinPanelWidth, both - width)));
}

void TfrEditor::Splitter7Moved() { edLemmaListwidth->setText(QString::number(Panel25->width())); }

namespace gs {

void AddNavigationCommands(std::map<int, EditorCommand>& Commands) {
  const auto selected = [](const EditorCommandCall& c) { return c.SynEd ? c.SynEd->SelText() : std::string(); };
  Commands[11] = {true, [](const EditorCommandCall& c) {  // doScreenShot
                    const TFuncArgs& a = c.Args;
                    const auto number = [](const std::string& text) { return static_cast<int>(STI(text)); };
                    c.Editor.DoScreenShot(number(a[0]), number(a[1]), number(a[2]), a[3], a[4]);
                  }};
  Commands[59] = {true, [](const EditorCommandCall& c) { c.Editor.FindNextDifferentLine(); }};  // findNextDifferentLine
  Commands[60] = {true, [](const EditorCommandCall& c) {  // getXPathFromListItem
                    c.Editor.GetXPathFromListItem(c.Args[0], c.Args[1], c.Args[2]);
                  }};
  Commands[61] = {false, [](const EditorCommandCall& c) { c.Editor.GoToCSSEditor(); }};  // goToCSSEditor
  Commands[62] = {false, [](const EditorCommandCall& c) { c.Editor.GoToJSEditor(); }};   // goToJSEditor
  Commands[64] = {true, [selected](const EditorCommandCall& c) {  // gotoQueryList
                    c.Editor.GoToQueryList(selected(c), c.Args[0]);
                  }};
  Commands[65] = {false, [](const EditorCommandCall& c) { c.Editor.GoToSynchForm(); }};  // goToSynchForm
  Commands[81] = {true, [selected](const EditorCommandCall& c) {  // searchInList
                    c.Editor.QueryInList(selected(c), c.Args[0], c.Args[1]);
                  }};
  Commands[119] = {true, [](const EditorCommandCall& c) { c.Editor.GotoDictSnippets(); }};  // goToDictSnippets
  Commands[139] = {false, [](const EditorCommandCall& c) { c.Editor.GoToDictText(); }};     // goToDictText
}

}  // namespace gs
