// What the caret of a page points at: the annotation its line links to
// (with the places that use it, through the query window), the tokens
// around it in the browser window, and the elements an attribute value at
// the caret refers to. Also the pages' click, focus and Ctrl + wheel.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_annot_text.h"
#include "unitbrowser.h"
#include "unitmain.h"
#include "unitquery.h"

namespace {

tListItem* entryOf(const QListWidget* list, int row) { return dynamic_cast<tListItem*>(LB_Object(list, row)); }

}  // namespace

void TfrEditor::smEditor001Click(TSynEdit* Sender) {
  LastEditor = Sender;
  DisplayCaretPos(Sender);
  const std::string line = Sender->LineText();
  const int tagStart = IsInTag_(line, Sender->CaretX() - 1);
  if (tagStart >= 0) {
    const int byte = static_cast<int>(gs::Utf8OffsetOfUtf16(line, tagStart));
    RememberActTagAndPos(Sender, ElementName(GetTagFromInitialPos(line, byte + 1)));
  } else {
    RememberActTagAndPos(Sender, std::string());
  }
  ScheduleCaretContext(Sender);
}

void TfrEditor::smEditor001Enter([[maybe_unused]] TSynEdit* Sender) { DisplayOtherForms(); }

void TfrEditor::smEditor001MouseWheel(bool Up, Qt::KeyboardModifiers Modifiers) {
  if (!(Modifiers & Qt::ControlModifier) || !Form1) return;
  const int64_t size = STI(Form1->edFontsize->text()) + (Up ? 1 : -1);
  // A size the panes can show.
  Form1->edFontsize->setText(QString::number(std::clamp<int64_t>(size, 6, 72)));
}

void TfrEditor::ScheduleCaretContext(TSynEdit* Page) {
  caretRestEditor = Page;
  caretRestTimer->start();
}

void TfrEditor::CheckForAnnotationLink(TSynEdit* SynEd_, bool ShowQueryResults) {
  if (!SynEd_ || lbAnnotations->count() == 0) return;
  const std::string id = gs::annot::AnaIdentifier(SynEd_->LineText());
  if (id.empty()) return;
  for (int i = 0; i < lbAnnotations->count(); ++i) {
    const tListItem* entry = entryOf(lbAnnotations, i);
    if (!entry || entry->S2 != id) continue;
    ShowAnnotation(lbAnnotations, i, ShowQueryResults, false);
    SynEd_->setFocus();
    return;
  }
}

void TfrEditor::ShowAnnotation(QListWidget* LB, int Idx, bool ShowQueryResults, bool GoToResult) {
  if (Idx < 0 || Idx >= LB->count()) return;
  if (const tListItem* entry = entryOf(LB, Idx)) {
    // The pane's change is written into the entry of the tab in front:
    // that must be the list the entry is shown from.
    PageControl8->setCurrentWidget(LB == lbTokenQueries ? tsTokenQuery : tsTokens);
    LB->setCurrentRow(Idx);
    const std::string id = entry->S2;
    ReadAndParseAnnotation(gs::TrimBlanks(entry->U1).empty() ? entry->S1 : entry->U1);
    if (ShowQueryResults && frQuery1 && !frQuery1->Running()) {
      const QString query = QString::fromStdString("\"#" + id + "\"");
      frQuery1->FillTargetForms(Caption());
      frQuery1->TargetForm = this;
      frQuery1->edQuery->setText(query);
      frQuery1->ExecQuery(false);
      edQuery->setText(query);
      if (GoToResult) frQuery1->GotoResult();
      lbQueryResults->clear();
      for (int i = 0; i < frQuery1->lbRes->count(); ++i) lbQueryResults->addItem(frQuery1->lbRes->item(i)->text());
    }
  }
  SetText(sb5->Panel(1), QString("%1:%2").arg(LB->count()).arg(LB->currentRow()));
}

void TfrEditor::DisplayTokensInBrowser(TSynEdit* SynEd_) {
  if (!SynEd_ || !cbDisplayTokensVertically->isChecked()) return;
  const int caret = SynEd_->CaretY() - 1;
  const int first = std::max(0, caret - 20), last = std::min(SynEd_->Lines().Count() - 1, caret + 20);
  std::vector<std::string> lines;
  for (int i = first; i <= last; ++i) lines.push_back(SynEd_->Lines()[i]);
  if (!StrExists(sTokenDisplayXSL)) sTokenDisplayXSL = X_LoadDoc(MakeApplicationPath({"xsl", "display_s_w_trans_v001.xsl"}));
  std::string output;
  if (StrExists(sTokenDisplayXSL)) {
    // Tokens that do not make a fragment (a token cut by the window's
    // edge) show nothing until the caret moves on.
    try {
      output = X_Transform_Text(gs::annot::TokenDisplayFragment(lines, caret - first), sTokenDisplayXSL, true);
    } catch (const gs::Error&) {
      output.clear();
    }
  }
  if (frBrowser) frBrowser->HTML2Browser(QString::fromStdString(output), false);
  QCoreApplication::processEvents();
  SynEd_->setFocus();
}

void TfrEditor::ShowReferencedElements([[maybe_unused]] const std::string& S) {
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  if (!page) return;
  std::string tag, ele, name, value;
  if (!IsInAttributeValue_(page->LineText(), page->CaretX() - 1, tag, ele, name, value)) {
    MessBox(std::string());
    return;
  }
  std::string result;
  const gs::XmlDocument doc = X_CreateDoc_TX(GetFullText(true));
  // Identifiers are compared as they stand, never read as XPath.
  const gs::XmlNodeList carriers = X_IsLoaded(doc) ? doc.selectNodes("//*[@xml:id]") : gs::XmlNodeList();
  for (const QString& part : QString::fromStdString(value).split(' ', Qt::SkipEmptyParts)) {
    const std::string piece = part.toStdString();
    for (const gs::XmlNode& node : carriers) {
      if (node.getAttribute("xml:id") != piece) continue;
      result += node.xml();
      break;
    }
  }
  MessBox(result);
}
