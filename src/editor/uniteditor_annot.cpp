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

// Why no annotation can be made from the feature-structure template (empty
// when it can): a structure without its identifier would leave the
// token's pointer dangling.
std::string templateRefusal(const std::string& Template) {
  const char* where = " (control window, page \"Annotations\" of the configuration; F2 there puts in the default)";
  if (gs::TrimBlanks(Template).empty())
    return std::string("The feature-structure template is empty") + where + ": no annotation was made.";
  if (Template.find("{id}") == std::string::npos)
    return std::string("The feature-structure template has no {id}") + where + ": no annotation was made.";
  return {};
}

// True when the template can make annotations; else says why not.
bool templateUsable() {
  const std::string refusal = templateRefusal(featureTemplate());
  if (!refusal.empty()) MessBox(refusal);
  return refusal.empty();
}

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
  const std::string xpath = gs::TrimBlanks(Form1->edAnnotXPath->text().toStdString());
  bool parsed = false;
  std::vector<gs::annot::FsEntry> entries;
  if (!xpath.empty())
    entries = gs::annot::ReadFeatureStructures(S, xpath, Form1->edAnnotDisplayXPath->text().toStdString(), parsed);
  FillAnnotationList(xpath, parsed, xpath.empty() && HoldsAnnotationBlock(S), AnnotationListRows(entries));
}

void TfrEditor::FillAnnotationList(const std::string& XPath, bool Parsed, bool HoldsBlock,
                                   std::vector<std::pair<QString, TObject*>> Rows) {
  ClearLB(lbAnnotations);
  if (XPath.empty() || !Parsed) {
    for (auto& row : Rows) delete row.second;
    // Said only where there is something to read: every reload and every
    // new document fills the list.
    if (XPath.empty() && HoldsBlock) MessBox("No xPath in config.");
    return;
  }
  // Some thousand rows at a time, each part taking a few milliseconds.
  constexpr size_t KPart = 2000;
  for (size_t first = 0; first < Rows.size(); first += KPart) {
    if (first > 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const size_t end = std::min(Rows.size(), first + KPart);
    LB_AddObjects(lbAnnotations, std::vector<std::pair<QString, TObject*>>(Rows.begin() + static_cast<long>(first),
                                                                           Rows.begin() + static_cast<long>(end)));
  }
  if (lbAnnotations->count() > 0) lbAnnotations->setCurrentRow(0);
  ShowAnnotationsNumber();
}

void TfrEditor::LoadStandOffFile(const std::string& FileName) {
  // Loading again shows the file once, not its source twice.
  smAnnotationsSource->SetText(std::string());
  fileBlocks_.clear();
  std::string text, error;
  gs::DocumentFormat format;
  if (!FileExists_(FileName) || !gs::ReadDocumentText(FileName, true, text, format, error) ||
      gs::CheckWellFormedText(text).errorCode != 0) {
    // A file's entries go with it; the document's own come back.
    if (annotationsFromStandOffFile_) {
      annotationsFromStandOffFile_ = false;
      SetListRows(documentRowsAside_, documentRowsAside_.empty() ? -1 : 0);
      documentRowsAside_.clear();
    }
    return;
  }
  smAnnotationsSource->FileFormat = format;
  // The file's blocks are held apart from its source as the document's
  // are from its pages, so that saving keeps what they hold besides the
  // structures.
  gs::annot::HeldApart apart = gs::annot::HoldBlocksApart(text);
  std::string source;
  for (std::string_view line : apart.kept) (source += line) += "\r\n";
  smAnnotationsSource->SetText(source);
  if (gs::TrimBlanks(text).empty()) return;
  // The document's own entries are kept apart, never replaced: they stay
  // in its text and come back into the list when no file is loaded.
  const std::vector<AnnotationRow> documentRows = DocumentRows();
  const bool hadFile = annotationsFromStandOffFile_;
  Annotations2LB(text);
  if (!hadFile) documentRowsAside_ = documentRows;
  annotationsFromStandOffFile_ = true;
  std::vector<gs::annot::ListedEntry> entries;
  for (const AnnotationRow& row : ListRows()) entries.push_back({row.xml, row.id, row.key});
  int key = 0;
  gs::annot::PairSlots(apart.blocks, entries, key, true);
  for (int i = 0; i < lbAnnotations->count(); ++i)
    if (tListItem* entry = entryOf(lbAnnotations, i)) entry->I2 = entries[static_cast<size_t>(i)].key;
  fileBlocks_ = std::move(apart.blocks);
  if (!documentRowsAside_.empty())
    SbMessage(QString("The list shows the annotations of %1; the document keeps its own %2.")
                  .arg(QString::fromStdString(ExtractFileName_(FileName)))
                  .arg(documentRowsAside_.size()));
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
  std::vector<gs::annot::ListedEntry> entries;
  for (const AnnotationRow& row : ListRows()) entries.push_back({row.xml, row.id, row.key});
  // The file's own blocks go back where they stood, with the list's
  // structures in them; entries no block takes get a block of their own.
  bool placed = true;
  std::string result = fileBlocks_.empty() ? source : gs::annot::WithBlocksBack(source, fileBlocks_, entries, placed);
  if (fileBlocks_.empty() || !placed) {
    std::vector<std::string> xmls;
    for (const gs::annot::ListedEntry& e : entries)
      if (fileBlocks_.empty() || e.key == -1) xmls.push_back(e.xml);
    result = gs::annot::StandOffFileText(result, xmls);
  }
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

  gs::annot::TokenKey key;
  if (phrase && ElementName(trimmed) == "phr") {
    const int end = phraseEndLine(page, row);
    if (end < 0) {
      MessBox("The phr element has no end tag on this page: nothing was linked.");
      return;
    }
    std::string joined;
    for (int i = row + 1; i < end; ++i) joined += DelAllTags(gs::TrimBlanks(page->Lines()[i]));
    key = {gs::annot::WithCharacters(joined, true), gs::annot::WithCharacters(joined, false)};
  } else {
    key = gs::annot::TokenKeyOf(trimmed);
  }
  if (FindInLB(key.display, lbAnnotations) < 0 && !templateUsable()) return;

  // The new entry and the link are one undo step.
  RunAnnotationCommand([&] {
    std::string id;
    const int found = FindInLB(key.display, lbAnnotations);
    if (const tListItem* entry = found >= 0 ? entryOf(lbAnnotations, found) : nullptr) {
      id = entry->S2;
    } else {
      id = GetNewAnnotationID();
      const std::string fs = gs::annot::FeatureStructure(featureTemplate(), id, key.xml, true);
      LB_AddObject(lbAnnotations, QString::fromStdString(key.display), new tListItem(fs, id, std::string()));
      ShowAnnotationsNumber();
    }
    RunDocumentStep({FindActiveEditorNumber()}, [&] { page->Lines().SetString(row, gs::annot::LinkLine(line, id)); });
  });
}

void TfrEditor::MenuItem53Click() {
  if (!templateUsable()) return;
  RunAnnotationCommand([this] {
    const std::string id = GetNewAnnotationID();
    const std::string fs = gs::annot::FeatureStructure(featureTemplate(), id, std::string(), true);
    LB_AddObject(lbAnnotations, QString(), new tListItem(fs, id, std::string()));
    ShowAnnotationsNumber();
  });
}

void TfrEditor::MenuItem21Click() {
  const int row = lbAnnotations->currentRow();
  if (row < 0) return;
  RunAnnotationCommand([this, row] {
    delete LB_Object(lbAnnotations, row);
    delete lbAnnotations->takeItem(row);
    // The query's hits point to entries by their row: the deleted entry's
    // hits go, the later ones follow their entries up.
    for (int hit = lbTokenQueries->count() - 1; hit >= 0; --hit) {
      tListItem* copy = entryOf(lbTokenQueries, hit);
      if (!copy || copy->I1 < row) continue;
      if (copy->I1 > row) {
        --copy->I1;
        continue;
      }
      delete copy;
      delete lbTokenQueries->takeItem(hit);
    }
    ShowAnnotationsNumber();
  });
  // The panel shows the entry now selected, not the one deleted, so that an
  // edit there lands where the list shows it.
  ShowSelectedEntryInPanel();
}

bool TfrEditor::CreateAnnotations() {
  if (!templateUsable()) return false;
  // The new list and the linked text are one undo step.
  bool made = false;
  RunAnnotationCommand([&] { made = CreateAnnotationsStep(); });
  return made;
}

bool TfrEditor::CreateAnnotationsStep() {
  PageControl2->setCurrentWidget(tsAnnots);
  ClearLB(lbAnnotations);
  if (annotationsFromStandOffFile_) {
    // The list now serves the document: the stand-off file's source is
    // let go, so that its save cannot write the document's entries there.
    annotationsFromStandOffFile_ = false;
    documentRowsAside_.clear();
    smAnnotationsSource->SetText(std::string());
    fileBlocks_.clear();
  }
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
      return false;
    }
    SetFullText(created.text, std::string(), false);
  } else {
    // The list holds the structures now: they take the place of the old
    // ones in the document's blocks, and whatever else the blocks hold stays.
    std::vector<std::pair<QString, TObject*>> rows;
    rows.reserve(created.entries.size());
    for (gs::annot::FsEntry& e : created.entries)
      rows.emplace_back(QString::fromStdString(e.display), new tListItem(e.xml, e.id, std::string()));
    LB_AddObjects(lbAnnotations, rows);
    annotationBlockForm_ = form;
    if (HoldsAnnotationBlock(created.text)) {
      // Blocks that stood in the pages are held apart with their old
      // structures marked as replaced.
      gs::annot::HeldApart apart = gs::annot::HoldBlocksApart(created.text);
      std::vector<gs::annot::HeldBlock> held = heldBlocks_ ? *heldBlocks_ : std::vector<gs::annot::HeldBlock>();
      for (gs::annot::HeldBlock& block : apart.blocks) {
        for (gs::annot::FsSlot& slot : block.fsSlots) slot.key = nextAnnotationKey_++;
        held.push_back(std::move(block));
      }
      heldBlocks_ = std::make_shared<const std::vector<gs::annot::HeldBlock>>(std::move(held));
      std::string pages;
      for (std::string_view line : apart.kept) (pages += line) += "\r\n";
      created.text = std::move(pages);
    }
    SetFullText(created.text, std::string(), false);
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
  return true;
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
