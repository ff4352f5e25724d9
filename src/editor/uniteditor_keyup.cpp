// Typing support of the editor pages: typed-key substitution in the
// language at the caret, "#label#" expanded into its snippet, the end tag
// renamed with its start tag, and the schema's elements, attributes and
// values offered in the suggestion pop-up.
//
// Every key-up reads the caret line only, never the whole page: a page may
// hold a whole dictionary.
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

#include "lz_globals.h"
#include "lz_graphics.h"
#include "lz_keys_translation.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_widgets_statusbar.h"
#include "lz_xmltext.h"
#include "snippet_text.h"
#include "uniteditor.h"
#include "uniteditor_keys.h"
#include "unitmain.h"
#include "unitsuggest.h"

namespace {

// Colours of the suggestion list: attributes and values, elements.
const QColor KAttributeListColour(0xCB, 0xF9, 0xFE);
const QColor KElementListColour(0xCB, 0xFE, 0xE6);

bool isDictionary(int docType) { return docType >= 0 && docType <= 2; }

// The start tag around the caret of Page: the byte position (from 1) of
// its "<" in the caret line and its element name; 0 and empty when the
// caret is in no start tag.
std::pair<int, std::string> startTagAtCaret(const TSynEdit* Page) {
  const std::string line = Page->LineText();
  const int column = Page->CaretX() - 1;
  if (column < 1) return {0, {}};
  const int unit = IsInTag_(line, column);
  if (unit < 1) return {0, {}};
  const int byte = static_cast<int>(QString::fromStdString(line).left(unit - 1).toUtf8().size()) + 1;
  const std::string tag = GetTagFromInitialPos(line + " ", byte);
  if (TagType(tag) != KStartTag) return {0, {}};
  return {byte, ElementName(tag)};
}

// The "<" of the end tag that closes the start tag at byte TagStart (from
// 1) of line Line (from 0) of Page, nested elements of that name counted,
// as column (UTF-16, from 1) and line (from 1); (-1, -1) when the page has
// none. Reads line by line: a page may hold a whole dictionary.
QPoint endTagAfter(const TSynEdit* Page, int Line, int TagStart, const std::string& Ele) {
  int depth = 1;
  const int count = Page->Lines().Count();
  for (int i = Line; i < count; ++i) {
    // The tag reader leaves the last character unread.
    const std::string s = Page->Lines()[i] + " ";
    size_t from = 0;
    if (i == Line) {
      from = s.find('>', static_cast<size_t>(TagStart - 1));
      if (from == std::string::npos) return QPoint(-1, -1);
    }
    for (size_t j = s.find('<', from); j != std::string::npos; j = s.find('<', j + 1)) {
      const std::string tag = GetTagFromInitialPos(s, static_cast<int>(j) + 1);
      if (tag.empty()) continue;
      const int16_t type = TagType(tag);
      // Tags inside a comment are passed over with it.
      if (type == KCommentTag) {
        j += tag.size() - 1;
        continue;
      }
      if (ElementName(tag) != Ele) continue;
      if (type == KStartTag) ++depth;
      if (type == KEndTag && --depth == 0)
        return QPoint(static_cast<int>(QString::fromStdString(s.substr(0, j)).size()) + 1, i + 1);
    }
  }
  return QPoint(-1, -1);
}

// Whether Now is Before with the name Old of the start tag at byte
// TagStart (from 1) replaced by Name, and nothing else changed: an edit of
// the tag's name, whatever way it was made (typed, pasted, undone).
bool onlyNameChanged(const std::string& Before, const std::string& Now, int TagStart, const std::string& Old,
                     const std::string& Name) {
  const size_t at = static_cast<size_t>(TagStart);
  if (at > Before.size() || Before.compare(at, Old.size(), Old) != 0) return false;
  return Before.substr(0, at) + Name + Before.substr(at + Old.size()) == Now;
}

// The list's lines, trimmed, with the first selected; the colour only
// when there are lines. False when it stays empty.
bool fillList(QListWidget* LB, const std::string& Lines, const QColor& Colour) {
  LB->clear();
  for (const QString& line : QString::fromStdString(gs::TrimBlanks(Lines)).split(QRegularExpression("[\r\n]+"),
                                                                             Qt::SkipEmptyParts))
    LB->addItem(line.trimmed());
  if (LB->count() == 0) return false;
  QPalette palette = LB->palette();
  palette.setColor(QPalette::Base, Colour);
  LB->setPalette(palette);
  LB->setCurrentRow(0);
  return true;
}

}  // namespace

void TfrEditor::smEditor001KeyPress(TSynEdit* Sender, QString& Key) {
  SynEd = Sender;
  if (!Form1) return;
  const std::string lang = DetermineLang(Sender, sbMainEditor->Panel(2)->text().toStdString());
  Syn_StandardKeyPress(Sender, lang, Key, Form1->SlTranslationKeys);
}

void TfrEditor::smEditor001KeyUp(TSynEdit* Sender, [[maybe_unused]] uint16_t& Key,
                                 [[maybe_unused]] TShiftState Shift) {
  // An earlier message goes; one the key's own command wrote stays.
  if (sbMainEditorMessages->Panel(0)->text() == messageAtKeyPress_) SbMessage(QString());
  SynEd = Sender;

  const std::string label = gs::SnippetLabelInLine(Sender->LineText());
  if (gs::IsRealLabel(label)) {
    if (isDictionary(DocType)) {
      const std::string snippet = TemplateFromID(smDictSnippets->Text(), label);
      if (StrExists(snippet)) InsertDictTemplate(snippet, label);
    } else {
      const std::string snippet = TemplateFromID(smCodeSnippets->Text(), label);
      if (StrExists(snippet)) InsertTextSnippet(Sender, label, snippet);
    }
  }

  // The annotation of the caret line and the tokens around it, once the
  // caret rests.
  ScheduleCaretContext(Sender);

  // A key may have moved to another page: the display follows the page
  // in front.
  DisplayCaretPos(GetEditor(FindActiveEditorNumber()));

  // The end tag follows an edit of the start tag's name: the caret stands
  // in the tag remembered last, the text changed since, the name differs.
  const auto [tagStart, name] = startTagAtCaret(Sender);
  const std::string old = sbMainEditor->Panel(5)->text().toStdString();
  const bool sameTag = rememberedTag_.page == SynEdNumber(Sender) && rememberedTag_.line == Sender->CaretY() &&
                       rememberedTag_.tagStart == tagStart && rememberedTag_.revision != TextRevision();
  if (sameTag && StrExists(old) && StrExists(name) && name != old &&
      onlyNameChanged(rememberedTag_.lineText, Sender->LineText(), tagStart, old, name))
    RenameEndTag(Sender, tagStart, old, name);
  RememberActTagAndPos(Sender, name);
}

void TfrEditor::RememberActTagAndPos(TSynEdit* Page, const std::string& Ele) {
  if (!Page) return;
  QPoint end(-1, -1);
  const auto [tagStart, name] = startTagAtCaret(Page);
  // Counted from the start tag itself, so that a nested element of the
  // same name does not end it.
  if (StrExists(Ele))
    end = name == Ele ? endTagAfter(Page, Page->CaretY() - 1, tagStart, Ele) : Syn_FindElementEnd(Page, Ele, "");
  SetText(sbMainEditor->Panel(4), QString("%1:%2").arg(end.x()).arg(end.y()));
  SetText(sbMainEditor->Panel(5), QString::fromStdString(Ele));
  rememberedTag_.page = SynEdNumber(Page);
  rememberedTag_.line = Page->CaretY();
  rememberedTag_.tagStart = StrExists(Ele) ? tagStart : 0;
  rememberedTag_.revision = TextRevision();
  rememberedTag_.lineText = Page->LineText();
  rememberedTag_.endOnPage = end.y() > 0;
}

void TfrEditor::RenameEndTag(TSynEdit* Page, int TagStart, const std::string& Old, const std::string& Name) {
  const std::string oldTag = "</" + Old + ">";
  const std::string newTag = "</" + Name + ">";
  const QPoint caret = Page->CaretXY();
  // The place remembered before the edit; on the start tag's own line the
  // end tag moved by the change of the name's length.
  const QStringList place = sbMainEditor->Panel(4)->text().split(':');
  int column = place.value(0).trimmed().toInt();
  const int row = place.value(1).trimmed().toInt();
  if (row == caret.y())
    column += static_cast<int>(QString::fromStdString(Name).size() - QString::fromStdString(Old).size());
  if (row >= 1 && column >= 1) {
    const QString line = Page->Lines().WideStrings(row - 1);
    if (line.mid(column - 1, static_cast<int>(QString::fromStdString(oldTag).size())) ==
        QString::fromStdString(oldTag)) {
      const int from = Page->RowColToCharPos(QPoint(column, row));
      Page->SetSelection(from, from + static_cast<int>(QString::fromStdString(oldTag).size()));
      Page->SetSelText(newTag);
      Page->SetCaretXY(caret);
      return;
    }
  }
  // The end tag was not on the page: the one that closes the element,
  // nested ones counted, on a later page.
  const int pageNumber = SynEdNumber(Page);
  if (pageNumber < 0 || rememberedTag_.endOnPage) return;
  const std::string line = Page->LineText();
  const size_t lineStart = static_cast<size_t>(Page->CaretBytePos() - Page->LogicalCaretX());
  const size_t tagEnd = line.find('>', static_cast<size_t>(TagStart - 1));
  if (tagEnd == std::string::npos) return;
  const gs::EndTagPlace end = gs::FindEndTag(*this, pageNumber, lineStart + tagEnd + 1, Old);
  TSynEdit* target = GetEditor(end.page);
  if (!target) return;
  const QPoint targetCaret = target->CaretXY();
  target->SetSelectionBytes(static_cast<int>(end.start) + 1, static_cast<int>(end.start + end.length) + 1);
  target->SetSelText(newTag);
  target->SetCaretXY(target == Page ? caret : targetCaret);
}

std::string TfrEditor::StartTagNameAtCaret(const TSynEdit* Page) { return startTagAtCaret(Page).second; }

int TfrEditor::SynEdNumber(const TSynEdit* Page) const {
  for (int i = 0; i < KPageCount; ++i)
    if (smEditor[i] == Page) return i;
  return -1;
}

// ------------------------------------------------------------ suggestions

gs::XmlDocument TfrEditor::SelectSchema_() {
  if (isDictionary(DocType)) return DictSchema;
  if (!Form1) return {};
  if (Form1->XsdTei.isNull()) {
    const std::string path = Form1->edSchemaPath->text().toStdString();
    if (FileExists_(path))
      Form1->XsdTei = Form1->LoadTEISchema(Form1->XsdTei, path, true);
    else
      MessBox("Could not find: " + path);
  }
  return Form1->XsdTei;
}

void TfrEditor::ShowSuggestionsForm(TSynEdit* Page, int Kind) {
  if (!Page || !frSuggest) return;
  // Below the caret's line, in screen coordinates.
  const long pos = Page->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const QPoint caret(static_cast<int>(Page->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
                     static_cast<int>(Page->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)));
  const QPoint below = Page->viewport()->mapToGlobal(caret + QPoint(0, Page->LineHeight()));
  frSuggest->ShowAt(below.x(), below.y());
  frSuggest->TargetForm = this;
  frSuggest->lbSuggest->setFocus();
  frSuggest->ActSchema = SelectSchema_();
  switch (Kind) {
    case 0:
      frSuggest->SetCaption("ATTRIBUTES");
      FillTEIAttributes(Page, frSuggest->lbSuggest);
      break;
    case 1:
      frSuggest->SetCaption("ELEMENTS");
      FillTEIElements(Page, frSuggest->lbSuggest);
      break;
    case 2:
      frSuggest->SetCaption("VALUES");
      FillAttrValues("ana", frSuggest->lbSuggest);
      break;
    default: break;
  }
}

void TfrEditor::FillTEIAttributes(TSynEdit* Page, QListWidget* LB) {
  const std::string line = Page->LineText();
  const int caret = Page->LogicalCaretX();
  int16_t type = KNoTag;
  const std::string tag = caret > 1 ? TagFromPos(line, caret - 1, type) : std::string();
  if (tag.empty()) {
    pnSuggest->hide();
    return;
  }
  // Only right before the tag's ">".
  if (static_cast<size_t>(caret) > line.size() || line[static_cast<size_t>(caret) - 1] != '>') return;
  const gs::XmlDocument schema = SelectSchema_();
  fillList(LB, schema.isNull() || !Form1 ? std::string() : Form1->GetPermissibleAttributes(schema, ElementName(tag)),
           KAttributeListColour);
}

void TfrEditor::FillTEIElements(TSynEdit* Page, QListWidget* LB) {
  std::string path = GetXPath_(Page->Text(), Page->CaretX() - 1, Page->CaretY() - 1, false);
  // The caret's open elements began on an earlier page: the whole text,
  // at the caret's place in it.
  if (NotStrExists(path))
    path = GetXPath_(GetFullText(true), Page->CaretX() - 1, GetCurrAbsoluteLineNumber(Page) - 1, false);
  std::string ele = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  ele = ele.substr(0, ele.find('['));
  const gs::XmlDocument schema = SelectSchema_();
  if (schema.isNull() || !Form1) {
    MessBox("No schema assigned");
  } else if (!fillList(LB, Form1->GetPermissibleElements(schema, ele), KElementListColour)) {
    pnSuggest->hide();
  }
  QCoreApplication::processEvents();
}

void TfrEditor::FillAttrValues(const std::string& Att, QListWidget* LB) {
  if (Att != "ana" || !Form1 || !Form1->SlFeatureStructures) return;
  const TStringList& values = *Form1->SlFeatureStructures;
  if (values.Count() > 0) {
    LB->clear();
    for (int i = 0; i < values.Count(); ++i) LB->addItem(QString::fromStdString(values[i]));
  }
  QPalette palette = LB->palette();
  palette.setColor(QPalette::Base, KAttributeListColour);
  LB->setPalette(palette);
  LB->setCurrentRow(0);
}
