// The editor window's annotation list: filled from a document or a
// stand-off file, saved back to that file, copied to the clipboard; the
// links from tokens to its feature structures, one at a time or for the
// whole document; moving from token to token; the token query.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QGuiApplication>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <algorithm>

#include "lz_clipboard.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_ling_translit.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_xml.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "uniteditor.h"
#include "uniteditor_annot_text.h"
#include "unitmain.h"

namespace {

tListItem* entryOf(const QListWidget* list, int row) { return dynamic_cast<tListItem*>(LB_Object(list, row)); }

std::string featureTemplate() { return Form1 ? Form1->smFeatureStructureTempl->Text() : std::string(); }

// The 0-based line that closes the phr opened on line Start of the page,
// -1 when the page holds none.
int phraseEndLine(const TSynEdit* page, int start) {
  int depth = 0;
  for (int i = start; i < page->Lines().Count(); ++i) {
    const std::string line = page->Lines()[i];
    size_t pos = 0;
    while (true) {
      const size_t open = line.find("<phr", pos), close = line.find("</phr>", pos);
      if (open == std::string::npos && close == std::string::npos) break;
      if (open != std::string::npos && (close == std::string::npos || open < close)) {
        const size_t end = line.find('>', open);
        if (end == std::string::npos || line[end - 1] != '/') ++depth;
        pos = open + 4;
      } else {
        pos = close + 6;
        if (--depth == 0) return i;
      }
    }
  }
  return -1;
}

}  // namespace

std::vector<std::string> TfrEditor::AnnotationXmls() const {
  std::vector<std::string> xmls;
  xmls.reserve(static_cast<size_t>(lbAnnotations->count()));
  for (int i = 0; i < lbAnnotations->count(); ++i) {
    const tListItem* entry = entryOf(lbAnnotations, i);
    xmls.push_back(entry ? entry->S1 : std::string());
  }
  return xmls;
}

void TfrEditor::ShowAnnotationsNumber() {
  SetText(sbAnnotationsNumber->Panel(1),
          QString("%1:%2").arg(lbAnnotations->count()).arg(lbAnnotations->currentRow()));
}

void TfrEditor::Annotations2LB(const std::string& S) {
  ClearLB(lbAnnotations);
  annotationsFromStandOffFile_ = false;
  const std::string xpath = gs::TrimBlanks(Form1->edAnnotXPath->text().toStdString());
  if (xpath.empty()) {
    // Said only where there is something to read: every reload and every
    // new document fills the list.
    if (HoldsAnnotationBlock(S)) MessBox("No xPath in config.");
    return;
  }
  bool parsed = false;
  const std::vector<gs::annot::FsEntry> entries =
      gs::annot::ReadFeatureStructures(S, xpath, Form1->edAnnotDisplayXPath->text().toStdString(), parsed);
  if (!parsed) return;
  std::vector<std::pair<QString, TObject*>> rows;
  rows.reserve(entries.size());
  for (const gs::annot::FsEntry& e : entries)
    rows.emplace_back(QString::fromStdString(e.display), new tListItem(e.xml, e.id, std::string()));
  LB_AddObjects(lbAnnotations, rows);
  if (lbAnnotations->count() > 0) lbAnnotations->setCurrentRow(0);
  ShowAnnotationsNumber();
}

void TfrEditor::LoadStandOffFile(const std::string& FileName) {
  // Loading again shows the file once, not its source twice.
  smAnnotationsSource->SetText(std::string());
  std::string text, error;
  gs::DocumentFormat format;
  if (!FileExists_(FileName) || !gs::ReadDocumentText(FileName, true, text, format, error) ||
      gs::CheckWellFormedText(text).errorCode != 0) {
    // A file's entries go with it; the document's own stay, for they are
    // its only copy of its block.
    if (annotationsFromStandOffFile_) {
      ClearLB(lbAnnotations);
      annotationsFromStandOffFile_ = false;
      ShowAnnotationsNumber();
    }
    return;
  }
  smAnnotationsSource->FileFormat = format;
  smAnnotationsSource->SetText(gs::annot::StandOffSource(text));
  if (gs::TrimBlanks(text).empty()) return;
  Annotations2LB(text);
  // These entries go back to their file, never into the document.
  annotationsFromStandOffFile_ = true;
}

void TfrEditor::SaveAnnotations(const std::string& FileName) {
  const QPalette palette = lbAnnotations->palette();
  QPalette red = palette;
  red.setColor(QPalette::Base, Qt::red);
  lbAnnotations->setPalette(red);
  QCoreApplication::processEvents();
  const std::unique_ptr<void, std::function<void(void*)>> restore(this, [this, palette](void*) {
    lbAnnotations->setPalette(palette);
    QCoreApplication::processEvents();
  });

  const std::string source = smAnnotationsSource->Text();
  // Without "</TEI>" the block has no place: saving would write a file
  // without the annotations.
  if (!StrHasStr(source, "</TEI>")) {
    MessBox("The source has no </TEI>: the annotations have no place in it. Nothing was saved.");
    return;
  }
  const std::string result = gs::annot::StandOffFileText(source, AnnotationXmls());
  std::string message;
  int32_t line = 0, linePos = 0;
  if (!X_IsWellFormed(result, message, line, linePos)) {
    MessBox(message + "\r\nLine: " + Int2Str(line) + "\r\nLinepos: " + Int2Str(linePos) +
            "\r\n\r\nData is in clipboard.");
    gs::setClipboardText(QString::fromStdString(result));
    return;
  }
  if (FileExists_(FileName) && !YesNoDlg("File exists. Do you want to overwrite?")) return;
  SaveXmlText(result, FileName, true);
}

void TfrEditor::AnnotationsToClipboard() {
  gs::setClipboardText(QString::fromStdString(gs::annot::ClipboardBlock(AnnotationXmls())));
}

std::string TfrEditor::GetNewAnnotationID() {
  // A deleted entry's number stays taken while tokens still point to it.
  long long largest = gs::annot::LargestAnaNumber(GetFullText(false));
  for (int i = 0; i < lbAnnotations->count(); ++i)
    if (const tListItem* entry = entryOf(lbAnnotations, i))
      largest = std::max(largest, gs::annot::IdNumber(entry->S2));
  return gs::annot::NextAnnotationID(largest);
}

void TfrEditor::AssignNewAnnotationToToken() {
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  if (!page) return;
  const int row = page->CaretY() - 1;
  const std::string line = page->Lines()[row];
  if (StrHasStr(line, "ana=\"", KNoCase)) {
    MessBox("Line already contains @ana");
    return;
  }
  const std::string trimmed = gs::TrimBlanks(line);
  const bool phrase = trimmed.rfind("<phr", 0) == 0;
  if (!phrase && trimmed.rfind("<w ", 0) != 0 && trimmed.rfind("<pc ", 0) != 0) return;

  std::string key;
  if (phrase && ElementName(trimmed) == "phr") {
    const int end = phraseEndLine(page, row);
    if (end < 0) {
      MessBox("The phr element has no end tag on this page: nothing was linked.");
      return;
    }
    for (int i = row + 1; i < end; ++i) key += DelAllTags(gs::TrimBlanks(page->Lines()[i]));
  } else {
    key = gs::annot::TokenText(line);
  }

  std::string id;
  const int found = FindInLB(key, lbAnnotations);
  if (const tListItem* entry = found >= 0 ? entryOf(lbAnnotations, found) : nullptr) {
    id = entry->S2;
  } else {
    id = GetNewAnnotationID();
    const std::string fs = gs::annot::FeatureStructure(featureTemplate(), id, key, true);
    LB_AddObject(lbAnnotations, QString::fromStdString(key), new tListItem(fs, id, std::string()));
    ShowAnnotationsNumber();
  }
  page->Lines().SetString(row, gs::annot::LinkLine(line, id));
}

void TfrEditor::MenuItem53Click() {
  const std::string id = GetNewAnnotationID();
  const std::string fs = gs::annot::FeatureStructure(featureTemplate(), id, std::string(), true);
  LB_AddObject(lbAnnotations, QString(), new tListItem(fs, id, std::string()));
  ShowAnnotationsNumber();
}

void TfrEditor::MenuItem21Click() {
  const int row = lbAnnotations->currentRow();
  if (row < 0) return;
  delete LB_Object(lbAnnotations, row);
  delete lbAnnotations->takeItem(row);
  ShowAnnotationsNumber();
}

void TfrEditor::CreateAnnotations() {
  PageControl2->setCurrentWidget(tsAnnots);
  ClearLB(lbAnnotations);
  annotationsFromStandOffFile_ = false;
  const QScopedValueRollback<bool> busy(commandRunning_, true);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const std::unique_ptr<void, void (*)(void*)> cursor(this, [](void*) { QGuiApplication::restoreOverrideCursor(); });
  ShowProgress("Creating annotations ...");
  SetText(sb5->Panel(1), QString("Creating annotations ..."));

  std::function<std::string(const std::string&)> transliterate;
  if (cbTranscriptionScheme->currentText() == "Persian DMG --> Persian")
    transliterate = [](const std::string& s) { return Pers_Translit_2_Pers(QString::fromStdString(s)); };
  gs::annot::CreatedAnnotations created =
      gs::annot::CreateAnnotations(GetFullText(false), featureTemplate(), transliterate);
  const gs::annot::BlockForm form = rbDivtype->isChecked() ? gs::annot::BlockForm::Div : gs::annot::BlockForm::StandOff;

  if (rbToDocument->isChecked()) {
    std::vector<std::string> xmls;
    xmls.reserve(created.entries.size());
    for (const gs::annot::FsEntry& e : created.entries) xmls.push_back(e.xml);
    if (!gs::annot::WriteCreatedBlock(created.text, form, xmls)) {
      MessBox(form == gs::annot::BlockForm::Div ? "No </body> found: the annotations have no place. Nothing changed."
                                                : "No </text> found: the annotations have no place. Nothing changed.");
      SetText(sb5->Panel(1), QString());
      return;
    }
    SetFullText(created.text, std::string(), false);
  } else {
    // The list holds the structures now: an older block of the document
    // goes, the list's block takes its place when the text is saved.
    std::vector<std::pair<QString, TObject*>> rows;
    rows.reserve(created.entries.size());
    for (gs::annot::FsEntry& e : created.entries)
      rows.emplace_back(QString::fromStdString(e.display), new tListItem(e.xml, e.id, std::string()));
    LB_AddObjects(lbAnnotations, rows);
    annotationBlockForm_ = form;
    SetFullText(HoldsAnnotationBlock(created.text) ? gs::annot::WithoutBlocks(created.text) : created.text,
                std::string(), false);
  }
  ShowAnnotationsNumber();
  SetText(sb5->Panel(1), QString("%1 annotations").arg(created.entries.size()));
  ShowProgress(QString());

  bool renamed = false;
  const std::string name = gs::annot::TokFileName(edXMLFN->text().toStdString(), renamed);
  if (renamed) {
    edXMLFN->setText(QString::fromStdString(name));
    MessBox("Filename was changed. You might want to save.");
  }
}

void TfrEditor::MoveToTokenLine(TSynEdit* Page, int Line, QObject* Sender) {
  Page->SetCaretXY(1, Line + 1);
  DisplayCaretPos(Page);
  CheckForAnnotationLink(Page, true);
  DisplayTokensInBrowser(Page);
  // A feature edit keeps the focus, so that Up and Down go on stepping.
  if (auto* edit = qobject_cast<QLineEdit*>(Sender); edit && std::count(edFeatSruct.begin(), edFeatSruct.end(), edit))
    edit->setFocus();
}

void TfrEditor::FindNextToken(QObject* Sender) {
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  if (!page) return;
  const int last = page->Lines().Count() - 1;
  for (int i = page->CaretY(); i < last; ++i) {
    if (gs::annot::IsTokenOrPhraseLine(page->Lines()[i])) return MoveToTokenLine(page, i, Sender);
  }
}

void TfrEditor::FindPrevToken(QObject* Sender) {
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  if (!page) return;
  for (int i = page->CaretY() - 2; i > 0; --i) {
    if (gs::annot::IsTokenOrPhraseLine(page->Lines()[i])) return MoveToTokenLine(page, i, Sender);
  }
}

void TfrEditor::TokenQuery() {
  ClearLB(lbTokenQueries);
  const QRegularExpression expression(edTokenQuery->text());
  if (!expression.isValid()) {
    MessBox("Not a valid regular expression: " + expression.errorString());
    return;
  }
  const bool inTokens = rbInTokens->isChecked();
  for (int i = 0; i < lbAnnotations->count(); ++i) {
    const tListItem* entry = entryOf(lbAnnotations, i);
    if (!entry) continue;
    const QString display = lbAnnotations->item(i)->text();
    const QString subject = inTokens ? display : QString::fromStdString(entry->S1);
    if (!expression.match(subject).hasMatch()) continue;
    auto* copy = new tListItem(entry);
    copy->I1 = i;
    LB_AddObject(lbTokenQueries, display, copy);
  }
  if (lbTokenQueries->count() > 0) PageControl8->setCurrentWidget(tsTokenQuery);
}

void TfrEditor::lbAnnotationsDblClick() {
  const tListItem* entry = entryOf(lbAnnotations, lbAnnotations->currentRow());
  if (!entry || entry->S2.empty()) return;
  Form1->ShowQuery(Caption(), "query", QString::fromStdString(entry->S2 + "\""), 0);
}
