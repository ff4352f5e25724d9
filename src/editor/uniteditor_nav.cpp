// Moves from an editor window into the side windows and back: the Unicode
// chart, the structure outline and its links into the document, and the
// second editor on a selection or a line.
#include <QFrame>
#include <QTableWidget>
#include <string_view>

#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "uniteditor.h"
#include "unitmain.h"
#include "unitseceditor.h"
#include "unitstructure.h"
#include "unitunicode.h"

void TfrEditor::GoToUnicodeTable() {
  if (!frUnicode) return;
  frUnicode->show();
  frUnicode->raise();
  frUnicode->activateWindow();
  frUnicode->sg1->setFocus();
  if (!Form1) return;
  Form1->LastEditorForm = this;
  Form1->LastSynEdit = GetEditor(FindActiveEditorNumber());
}

void TfrEditor::ShowDocumentStructure(TfrEditor* Ed, const std::string& Text) {
  if (!frStructure) return;
  frStructure->TargetForm = Ed;
  frStructure->ShowStructure(Text);
}

void TfrEditor::NavigToID(const std::string& SID) {
  const std::string wanted = "xml:id=\"" + SID + "\"";
  for (int p = 0; p < MaxEditors; ++p) {
    TSynEdit* page = GetEditor(p);
    if (!page) break;
    const std::string_view text = page->TextView();
    const size_t at = text.find(wanted);
    if (at == std::string_view::npos) continue;
    // Lines end with CR LF: the line of a place is the number of LFs before it.
    const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    page->SetCaretXY(1, line + 1);
    SwichToEditor(p, KDontMakeActive);
    Syn_ScrollToMiddle(page);
    DisplayCaretPos(page);
    return;
  }
}

void TfrEditor::UseSecEditor() {
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  if (!page || !frSecEditor) return;
  const bool wholeLine = !page->SelAvail();
  const std::string text = wholeLine ? page->LineText() : page->SelText();
  // Under the caret of the first page, whichever page is active.
  TSynEdit* first = GetEditor(0);
  const long caretY =
      first->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
                           first->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
  const int top = Panel3->height() + y() + Panel10->height() + 60 + static_cast<int>(caretY) + 30;
  frSecEditor->GetText(top, wholeLine ? 1 : 0, this, text);
}
