// Text tools of the editor window: wrapping lines, a table from the
// clipboard, special characters, coordinates, word-form statistics, the
// parallel pane, pairing with another editor window, stepping through query
// results and three one-off jobs bound to keyboard commands.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "control_hooks.h"
#include "ling_annotate.h"
#include "ling_markup.h"
#include "lz_clipboard.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_widgets_statusbar.h"
#include "text_tools.h"
#include "uniteditor.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitquery.h"

namespace {

// Captions of the open editor windows but Self, in registry order.
QStringList otherEditorCaptions(const TfrEditor* Self) {
  QStringList captions;
  if (!Form1) return captions;
  // Numbers run from 1 to KMaxEditors inclusive; empty slots come back null and are skipped.
  for (int n = 1; n <= TForm1::KMaxEditors; ++n)
    if (TfrEditor* editor = Form1->EditorForm(n); editor && editor != Self) captions << editor->Caption();
  return captions;
}

// The combo box's items replaced, its text kept.
void setItemsKeepingText(QComboBox* Box, const QStringList& Items) {
  // Read first because clear() empties the edit text; setCurrentText then restores it even if no
  // item matches.
  const QString text = Box->currentText();
  Box->clear();
  Box->addItems(Items);
  Box->setCurrentText(text);
}

}  // namespace

void TfrEditor::MenuItem4Click() {
  TSynEdit* page = ActivePage();
  // The whole text is replaced by what WrapLines returns for the page.
  if (page) page->ReplaceWholeText(WrapLines(page));
}

void TfrEditor::MenuItem12Click() {
  TSynEdit* page = ActivePage();
  // The clipboard table replaces the selection, wrapped in a table element with CRLF breaks.
  if (page && Form1) page->SetSelText("<table>\r\n" + Form1->GetTableFromClipboard() + "\r\n</table>");
}

void TfrEditor::MenuItem13Click() {
  // The first page decides for all: if it shows whitespace, every page hides whitespace and line
  // ends, else every page shows both.
  const bool shown = smEditor[0]->whitespaceVisibility() != QsciScintilla::WsInvisible;
  for (TSynEdit* page : smEditor) {
    page->setWhitespaceVisibility(shown ? QsciScintilla::WsInvisible : QsciScintilla::WsVisible);
    page->setEolVisibility(!shown);
  }
}

void TfrEditor::MenuItem_dms_2_decimalClick() {
  TSynEdit* page = ActivePage();
  if (page && StrExists(page->SelText())) page->SetSelText(gs::texttools::DmsToDecimal(page->SelText()));
}

void TfrEditor::MenuItem_decimal_2_dmsClick() {
  TSynEdit* page = ActivePage();
  if (page && StrExists(page->SelText())) page->SetSelText(gs::texttools::DecimalToDms(page->SelText()));
}

void TfrEditor::Button7Click() {
  if (!frMacros) return;
  // Checked, the source is the literal "{clipboard}" rather than this window's caption; the second
  // argument is always "{clipboard}".
  const std::string source = cbFromClipboard->isChecked() ? "{clipboard}" : Caption().toStdString();
  frMacros->DoWFStatistics(source, "{clipboard}", edStatisticsXPath->text().toStdString(),
                           edPunctuations->text().toStdString(), edStatOpts->text().toStdString(),
                           edStatFormat->text().toStdString(), edMatchStrings->text().toStdString());
  MessBox("Data is in Clipboard");
}

void TfrEditor::FillSynchroniseBox() {
  const QStringList captions = otherEditorCaptions(this);
  cbSynchronisedForm->clear();
  cbSynchronisedForm->addItems(captions);
  // Unlike the Update item, which keeps the typed text, this selects the first other window when
  // there is one.
  if (!captions.isEmpty()) cbSynchronisedForm->setCurrentIndex(0);
}

void TfrEditor::cbSynchronisedFormChange() {
  TfrEditor* other = Form1 ? Form1->FindFormFromCaption(cbSynchronisedForm->currentText()) : nullptr;
  if (!other || other == this) return;
  // Pairing is mutual: the other window's box names this window, and this box takes the other's
  // exact caption.
  other->cbSynchronisedForm->setCurrentText(Caption());
  cbSynchronisedForm->setCurrentText(other->Caption());
}

void TfrEditor::btToggleParallelClick() {
  // LastEditor is set when the parallel pane gains focus, so the button leads back to the first
  // page from there and into the parallel pane otherwise.
  if (LastEditor && LastEditor->objectName() == "smParallelEditor") {
    TSynEdit* first = smEditor[0];
    if (cbJumpOnSameLine->isChecked()) first->SetCaretXY(1, smParallelEditor->CaretY());
    SwichToEditor(0, KMakeActive);
    first->setFocus();
    return;
  }
  GoToParallelEditor();
}

void TfrEditor::GotoNextSearchResult() {
  if (!frQuery1) return;
  QListWidget* results = frQuery1->lbRes;
  const int row = results->currentRow();
  // No current row is -1; with 5 results, row 4 is the last, since 4 + 1 >= 5.
  if (row < 0 || row + 1 >= results->count()) return;
  results->setCurrentRow(row + 1);
  frQuery1->GotoResult();
  // Pending events run first, so the caret line read below is the one GotoResult jumped to.
  QCoreApplication::processEvents();
  TSynEdit* page = ActivePage();
  if (!page) return;
  const QString line = page->Lines().WideStrings(page->CaretY() - 1);
  const int at = line.indexOf(frQuery1->edQuery->text(), 0, Qt::CaseSensitive);
  // indexOf is 0-based, the caret 1-based: a match at index 7 gives column 8; no case-sensitive
  // match gives column 1.
  page->SetCaretX(at < 0 ? 1 : at + 1);
}

void TfrEditor::Button23Click() {
  const std::string& original = GetFullText(false);
  const std::string text = gs::texttools::AssignPlaceIdentifiers(original);
  // An empty result counts as failure: the text stays as it was and the well-formedness check
  // runs.
  if (text.empty()) {
    CheckWellformedness();
    return;
  }
  SetFullText(gs::ling::KeepDeclaration(original, text), std::string(), false);
  MessBox("done");
}

void TfrEditor::CleanUpEntrySeparators() {
  QLabel* panel = sbMainEditor->Panel(3);
  const std::vector<std::string> lines = gs::texttools::CleanEntrySeparators(
      gs::ling::SplitLines(GetFullText(false)), [panel](int64_t at, int64_t total) {
        SetText(panel, at, total);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      });
  SetFullText(gs::ling::JoinLines(lines), std::string(), false);
  MessBox("Done");
}

void TfrEditor::FindNextMarkerLine() {
  TSynEdit* page = ActivePage();
  if (!page) return;
  const int line = gs::texttools::NextMarkerLine(page->Lines().ToStringList().ToVector(), page->CaretY());
  // The caret moves only when a different line comes back, keeping its column.
  if (line != page->CaretY()) page->SetCaretXY(page->CaretX(), line);
}

void TfrEditor::ConnectTextTools() {
  connect(MenuItem4, &QAction::triggered, this, [this] { MenuItem4Click(); });
  connect(MenuItem12, &QAction::triggered, this, [this] { MenuItem12Click(); });
  connect(MenuItem13, &QAction::triggered, this, [this] { MenuItem13Click(); });
  connect(MenuItem_dms_2_decimal, &QAction::triggered, this, [this] { MenuItem_dms_2_decimalClick(); });
  connect(MenuItem_decimal_2_dms, &QAction::triggered, this, [this] { MenuItem_decimal_2_dmsClick(); });
  connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  connect(Button23, &QPushButton::clicked, this, [this] { Button23Click(); });
  // Button33 runs the same job as Button23.
  connect(Button33, &QPushButton::clicked, this, [this] { Button23Click(); });
  connect(MenuItem49, &QAction::triggered, this,
          [this] { setItemsKeepingText(cbSynchronisedForm, otherEditorCaptions(this)); });
  connect(cbSynchronisedForm, &QComboBox::textActivated, this, [this] { cbSynchronisedFormChange(); });
  gs::OnKeyDown(cbSynchronisedForm->lineEdit(), [this](QKeyEvent* key) {
    // F2 in the box's edit field refills the list and selects the first other window.
    if (key->key() != Qt::Key_F2) return;
    key->accept();
    FillSynchroniseBox();
  });
  connect(btToggleParallel, &QPushButton::clicked, this, [this] { btToggleParallelClick(); });
  connect(smParallelEditor, &QsciScintillaBase::SCN_FOCUSIN, this, [this] { LastEditor = smParallelEditor; });
}
