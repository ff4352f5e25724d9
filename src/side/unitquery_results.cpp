// The hits of the query window: going to a hit in its editor window or its
// file, opening a file hit, copying the rows, and running a line of the
// query log again.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "lz_clipboard.h"
#include "lz_files.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitquery.h"

// The row's attached object as a tListItem, or nullptr when the row has none or one of another
// type. The code reads I1 as the zero-based line, I2 as the page (-2 for a file hit), I3 as the
// window, I4 as the subtype and S1 as the path.
const tListItem* TfrQuery1::ResultItem(int Row) const { return dynamic_cast<const tListItem*>(LB_Object(lbRes, Row)); }

// Window number -1 stands for TargetForm; other numbers are looked up through Form1, giving
// nullptr when Form1 is absent.
TfrEditor* TfrQuery1::HitWindow(int FormNm) const {
  if (FormNm == -1) return TargetForm;
  return Form1 ? Form1->EditorForm(FormNm) : nullptr;
}

void TfrQuery1::GotoResult() {
  const int row = lbRes->currentRow();
  const tListItem* hit = ResultItem(row);
  if (!hit) return;
  lastNavigatedRow_ = row;
  const int line = hit->I1 + 1;
  // I2 of -2 marks a hit in the file S1, which goes to the preview; any other value is a page of
  // the window I3.
  if (hit->I2 != -2) {
    NavigToEditorLine(hit->I3, hit->I2, line, hit->I4, lbRes);
  } else if (frPreview) {
    const std::string path = hit->S1;
    frPreview->PreviewLoad(path, std::string(), "txt1", line);
    // Text files land in the first register without a caret line of their
    // own; the hit's line is shown there too.
    if (HasExt(path, {"txt", "html", "htm"}) && frPreview->edPreviewFN->text().toStdString() == path) {
      frPreview->smPreview1->SetCaretXY(1, line);
      Syn_ScrollToMiddle(frPreview->smPreview1);
    }
    lbRes->setFocus();
    SetText(sb1->Panel(1), QString::fromStdString(path));
  }
  // Panel 0 shows the row's place in the list: the third of ten rows reads "3:10".
  SetText(sb1->Panel(0), QString("%1:%2").arg(row + 1).arg(lbRes->count()));
}

void TfrQuery1::NavigToEditorLine(int Form, int Ed, int Line, int SubType, QWidget* ActControl) {
  TfrEditor* window = HitWindow(Form);
  if (!window) return;
  // The window is brought forward only when its caption differs from the one reached last, which
  // is stored at the end of this method.
  if (window->Caption() != LastFormCaption) {
    window->show();
    window->raise();
  }
  // When the subtype has a side text, its tab is shown; otherwise the XML tab opens on page Ed.
  const SidePane side = SideTextOf(window, SubType);
  TSynEdit* editor = side.text;
  if (editor) {
    window->PageControl1->setCurrentWidget(side.tab);
  } else {
    window->PageControl1->setCurrentWidget(window->tsXML);
    window->SwichToEditor(Ed, false);
    editor = window->GetEditor(Ed);
  }
  if (!editor) return;
  editor->SetCaretXY(1, Line);
  Syn_ScrollToMiddle(editor);
  // Caret display, token browser and annotation link are updated only for a main page, not for a
  // side text.
  if (!side.text) {
    window->DisplayCaretPos(editor);
    window->DisplayTokensInBrowser(editor);
    window->CheckForAnnotationLink(editor, false);
  }
  // The query window returns to the front, with the focus on ActControl, so the next hit can be
  // chosen from the list.
  show();
  raise();
  activateWindow();
  if (ActControl) ActControl->setFocus();
  LastFormCaption = window->Caption();
  SetText(sb1->Panel(1), LastFormCaption);
}

void TfrQuery1::OpenSelectedResult() {
  const tListItem* hit = ResultItem(lbRes->currentRow());
  if (!hit) return;
  // A file hit hides the window first, then opens the file in the main window.
  if (hit->I2 == -2) {
    HideWindow();
    OpenFileOfResult();
    return;
  }
  // The hit's fields are read before GotoResult and HideWindow run.
  const int window = hit->I3, subType = hit->I4, page = hit->I2;
  GotoResult();
  HideWindow();
  // The hit's own window comes to the front, with the focus in the text
  // the hit is in.
  TfrEditor* editor = HitWindow(window);
  if (!editor) return;
  editor->show();
  editor->raise();
  editor->activateWindow();
  TSynEdit* text = SideTextOf(editor, subType).text;
  if (!text) text = editor->GetEditor(page);
  if (text) text->setFocus();
}

void TfrQuery1::OpenFileOfResult() {
  const tListItem* hit = ResultItem(lbRes->currentRow());
  if (!hit || hit->I2 != -2 || !Form1) return;
  Form1->OpenFileFromFN(hit->S1, Form1->edSplitPos->text().toStdString(), std::string());
}

void TfrQuery1::MenuItem1Click() {
  QString text;
  // Each row is followed by CR LF, so the text ends with a break; an empty list copies an empty
  // text.
  for (int i = 0; i < lbRes->count(); ++i) text += lbRes->item(i)->text() + "\r\n";
  gs::setClipboardText(text);
}

void TfrQuery1::RunQueryLogLine() {
  const std::string line = smQueries->LineText();
  // A line containing "x:" is a replace entry, split at "y:": "x:ab y:cd" gives "x:ab " and "cd",
  // and R_ then strips the markers before the fields are filled. Without "y:", the replacement is
  // empty.
  if (StrHasStr(line, "x:")) {
    PageControl1->setCurrentWidget(tsReplace);
    const size_t y = line.find("y:");
    const std::string search = y == std::string::npos ? line : line.substr(0, y);
    const std::string replacement = y == std::string::npos ? std::string() : line.substr(y + 2);
    edX->setText(QString::fromStdString(R_("x:", "", search)));
    edReplaceBy->setText(QString::fromStdString(R_("y:", "", replacement)));
    doReplace();
    return;
  }
  // Any other line is taken as a query text and run at once.
  PageControl1->setCurrentWidget(tsQuery);
  edQuery->setText(QString::fromStdString(line));
  ExecQuery(true);
}
