// The results list of a dictionary window and record retrieval: filling
// the list from a local node list or a remote answer, drawing its lines,
// loading the selected record into the entry editor, moving through the
// list, the linked example records, the list's popup menu and the query
// history's double-click.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include "dict_records.h"
#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_time.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitdictfuncs.h"
#include "unitprot.h"

using gs::dict::ItemOf;
using gs::dict::PanelText;
using gs::dict::SetPanel;
using gs::dict::TextOf;

namespace gs::dict {

// Null when the row has no tListItem.
tListItem* ItemOf(const QListWidget* list, int row) { return dynamic_cast<tListItem*>(LB_Object(list, row)); }

}  // namespace gs::dict

namespace {

// Lines drawn by the kind of their record; a released record gets a tick.
class DictResultsDelegate : public QStyledItemDelegate {
 public:
  explicit DictResultsDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  // Lines without a tListItem are drawn the default way. S3 chooses the background: one colour for
  // entry, one for mwu, and a third for every other kind. Selection overrides the colour. An I1 of
  // 0 draws a tick at the left, and the text starts 15 pixels in.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const tListItem* item = ItemOf(list_, index.row());
    if (!item) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QColor background = item->S3 == "entry" ? QColor(254, 253, 199)
                        : item->S3 == "mwu" ? QColor(232, 254, 184)
                                            : QColor(202, 233, 255);
    QColor text = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
      background = QColor(250, 213, 255);
      text = Qt::black;
    }
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    if (item->I1 == 0) painter->drawText(option.rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, "\u2713");
    painter->drawText(option.rect.adjusted(15, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    painter->restore();
  }

 private:
  QListWidget* list_;
};

// The first element of kind Name (in the TEI namespace or none) among the
// children of Parent with attribute type = Type (any type when empty).
gs::XmlNode childElement(const gs::XmlNode& parent, const char* name, const char* type) {
  // Names are compared by baseName, the name without prefix. An empty type accepts any type
  // attribute.
  for (gs::XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (child.nodeType() != gs::XmlNodeType::Element || child.baseName() != name) continue;
    if (*type && child.getAttribute("type") != type) continue;
    return child;
  }
  return {};
}

// Gives the orth text inside the first form of the given type, or empty when either element is
// missing.
std::string orthOf(const gs::XmlNode& entry, const char* formType) {
  const gs::XmlNode form = childElement(entry, "form", formType);
  if (form.isNull()) return {};
  const gs::XmlNode orth = childElement(form, "orth", "");
  return orth.isNull() ? std::string() : orth.text();
}

// The text of the first descendant gram with type "pos".
std::string posOf(const gs::XmlNode& node) {
  // The search is depth-first in document order, so the first match in reading order wins.
  for (gs::XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (child.nodeType() != gs::XmlNodeType::Element) continue;
    if (child.baseName() == "gram" && child.getAttribute("type") == "pos") return child.text();
    const std::string inner = posOf(child);
    if (!inner.empty()) return inner;
  }
  return {};
}

// The tListItem travels with the row, and ItemOf reads it back from there.
void addRow(QListWidget* list, const std::string& text, tListItem* item) {
  LB_AddObject(list, QString::fromStdString(text), item);
}

}  // namespace

// Both lists and the stored line records are cleared first. Sorting and repaints stay off while
// the list fills.
void TfrEditor::ResultList2LB(const gs::XmlNodeList& LI, QListWidget* LB) {
  ClearLB(lbDictEntryLinks);
  ClearLB(LB);
  DictLineRecords.clear();
  LB->setSortingEnabled(false);
  LB->setUpdatesEnabled(false);
  for (const gs::XmlNode& node : LI) {
    const std::string id = node.getAttribute("xml:id");
    const std::string name = node.baseName();
    tListItem* item = nullptr;
    std::string display;
    if (name == "entry") {
      std::string kind = "entry";
      std::string lemma = orthOf(node, "lemma");
      if (NotStrExists(lemma)) {
        lemma = orthOf(node, "multiWordUnit");
        // With no lemma form, a multiWordUnit form marks the line as mwu.
        kind = "mwu";
      }
      // Forms without a type, as most dictionaries write them: the line
      // shows the entry's first orth.
      if (NotStrExists(lemma)) {
        const std::string headword = gs::dict::Headword(node);
        if (StrExists(headword)) {
          lemma = headword;
          kind = "entry";
        }
      }
      const std::string stem = orthOf(node, "stem");
      const std::string pos = posOf(node);
      // For example, stem "geh", lemma "gehen" and pos "verb" give "geh: gehen [verb]".
      display = stem.empty() ? lemma : stem + ": " + lemma;
      if (!pos.empty()) display += " [" + pos + "]";
      const std::string xml = node.xml();
      // S1 holds the ID, S2 the record's XML, S3 the kind and S4 "locDict".
      item = new tListItem(id, xml, kind, "locDict", "", GetReleasedStatus(xml), -1, -1, -1, -1);
    } else if (name == "cit") {
      const gs::XmlNode quote = childElement(node, "quote", "");
      const std::string xml = node.xml();
      display = quote.isNull() ? std::string() : quote.text();
      item = new tListItem(id, xml, "cit", "locDict", "", GetReleasedStatus(xml), -1, -1, -1, -1);
    }
    // Elements other than entry and cit get no line.
    if (!item) continue;
    // Every line keeps its record: the first one shows without the
    // identifier index (a whole-document scan), and a record without
    // xml:id is found again only by its place.
    item->S5 = gs::dict::LineRecordKey(DictLineRecords.size());
    DictLineRecords.push_back(node);
    addRow(LB, display, item);
  }
  LB->setUpdatesEnabled(true);
  // The list is sorted after filling, and then the first row is selected.
  SortDictResults(LB, cbSorted->isChecked(), true);
  DictLBFocus();
}

bool TfrEditor::DictResults2ListBox(const std::string& S, QListWidget* LB) {
  const gs::dict::ResultsAnswer answer = gs::dict::ReadResultsAnswer(S);
  // A malformed answer leaves the list unchanged and returns false.
  if (!answer.wellFormed) {
    MessBox("The answer of the dictionary service is not well-formed: " + answer.problem);
    return false;
  }
  const int count = static_cast<int>(answer.results.size());
  bool parse = true;
  // Above 300 results the user is asked first. Declining shows only the IDs, without the display
  // template.
  if (count > 300)
    parse = YesNoDlg("Result set contains " + std::to_string(count) + " items. Do you want to parse input?");
  ClearLB(lbDictEntryLinks);
  ClearLB(LB);
  LB->setSortingEnabled(false);
  LB->setUpdatesEnabled(false);
  const std::string templ = GetDisplayStringTemplate();
  QPointer<TfrEditor> self(this);
  for (int i = 0; i < count; ++i) {
    const gs::dict::ResultRecord& result = answer.results[i];
    // A result without an ID becomes no line; its XML is shown as a message instead.
    if (result.id.empty()) {
      MessBox(result.xml);
    } else {
      std::string id = result.id;
      const std::string display = parse ? CreateDictLBDisplayString__(result.record, templ, id) : id;
      addRow(LB, display,
             new tListItem(id, result.record, result.type, "remoteDict", "", GetReleasedStatus(result.record), -1, -1,
                           -1, -1));
    }
    Do__(sbDictItem->Panel(1), i, count, 100, true);
    // Showing progress may let the window close. When it is gone, false is returned without
    // touching its members.
    if (!self) return false;
  }
  LB->setUpdatesEnabled(true);
  SortDictResults(LB, cbSorted->isChecked(), true);
  DictLBFocus();
  return true;
}

void TfrEditor::DictLBFocus() {
  if (lbDictResults->count() > 0) lbDictResults->setCurrentRow(0);
  DisplayDictItem();
}

// For example, the third of 17 lines shows "3:17".
void TfrEditor::DisplayDictItem() {
  const int row = lbDictResults->currentRow();
  if (row < 0) return;
  SetPanel(sbDictItem, 1, std::to_string(row + 1) + ":" + std::to_string(lbDictResults->count()));
}

std::string TfrEditor::GetDisplayStringTemplate() const {
  // A DocType 1 window reads the template from its main editor, or gets an empty one when it has
  // none.
  if (DocType == 1) return frMainDictEditor ? TextOf(frMainDictEditor->edDisplayStringTemplate) : std::string();
  if (DocType == 0 || DocType == 2) return TextOf(edDisplayStringTemplate);
  return {};
}

// Gives the first line whose S1 equals ID. An empty ID would match the first line without an ID,
// which is why LoadedRecordLine handles that case apart.
int TfrEditor::FindLBPos(const std::string& ID) const {
  for (int i = 0; i < lbDictResults->count(); ++i)
    if (const tListItem* item = ItemOf(lbDictResults, i); item && item->S1 == ID) return i;
  return -1;
}

int TfrEditor::LoadedRecordLine() const {
  const std::string id = PanelText(sbDictID, 2);
  // A loaded record without an ID is found through its line's place key, which must point at the
  // loaded node.
  if (!id.empty()) return FindLBPos(id);
  if (DictLoadedRecord.isNull()) return -1;
  for (int i = 0; i < lbDictResults->count(); ++i) {
    const tListItem* item = ItemOf(lbDictResults, i);
    const int place = item && item->S1.empty() ? gs::dict::LineRecordIndex(item->S5) : -1;
    if (place >= 0 && place < static_cast<int>(DictLineRecords.size()) && DictLineRecords[place] == DictLoadedRecord)
      return i;
  }
  return -1;
}

void TfrEditor::LoadDictRecordText(const std::string& Text, bool KeepCaret) {
  TSynEdit* entry = smEditor[0];
  const QPoint caret = entry->CaretXY();
  LoadFullText(Text, std::string(), false);
  // The caret is put back only when asked, which the local loads do.
  if (KeepCaret) entry->SetCaretXY(caret);
}

void TfrEditor::GetDictEntry(bool FocusEditor) {
  if (lbDictResults->count() == 0) return;
  // When writing the current record back fails, its line is selected again so that the list
  // matches the editor, and nothing is loaded.
  if (bXMLEditorChanged && !ReturnDictEntry(true)) {
    const int row = LoadedRecordLine();
    if (row >= 0) lbDictResults->setCurrentRow(row);
    MessBox("Could not retrieve entry: maybe the current entry is not wellformed.");
    return;
  }
  const int row = lbDictResults->currentRow();
  const tListItem* item = ItemOf(lbDictResults, row);
  if (row < 0 || !item) {
    MessBox("Could not determine itemType.");
    return;
  }
  const std::string id = item->S1, kind = item->S3;
  // A line with no kind loads nothing, yet the position panel is still updated and the editor is
  // still marked unchanged.
  if (StrExists(kind)) {
    if (DocType == 2) {
      if (!id.empty()) LoadRemoteRecord(id, kind);
    } else if (DocType == 0 || DocType == 1) {
      LoadLocalRecord(item);
    }
    if (FocusEditor) smEditor[0]->setFocus();
    if (cbBrowserEditing->isChecked()) CreateHTMLEditor(smEditor[0]->Text());
    if (cbBrowseDictEntry->isChecked()) {
      CacheDictLinks(smEditor[0]->Text());
      BrowseDictEntry(smEditor[0]->Text());
    }
  }
  DisplayDictItem();
  SetChangedStatus(false);
}

void TfrEditor::LoadRemoteRecord(const std::string& ID, const std::string& Kind) {
  // entry maps to entry, and cit or example to example. Any other kind loads nothing.
  const std::string type = Kind == "entry" ? "entry" : (Kind == "cit" || Kind == "example") ? "example" : "";
  if (type.empty()) return;
  const gs::HttpResult answer =
      GetKVRRecord(*IdHTTP1, gs::dict::RecordUrl(TextOf(edBasexRest), TextOf(edTablename), type, ID), TextOf(edUser),
                   SHA256Encrypt(TextOf(edPW)), TextOf(edRequestContentType), TextOf(edRequestTransferEncoding));
  if (frProt)
    frProt->AddItem("getKVR:" + ExtractStrBetween(answer.body, "xml:id=\"", "\"", false) + ":" +
                    PanelText(sbDictID, 2));
  if (!answer.ok || NotStrExists(answer.body)) {
    // The record in the editor stays; its line is selected again.
    const int row = FindLBPos(PanelText(sbDictID, 2));
    if (row >= 0) lbDictResults->setCurrentRow(row);
    return;
  }
  LoadDictRecordText(FormatDictEntry(answer.body), false);
  SetPanel(sbDictID, 1, type);
  SetPanel(sbDictID, 2, ID);
}

// Lines with an ID prefer their stored node while it still carries that ID, and otherwise use the
// index. Lines without an ID rely only on the stored node, which must still be in the tree.
gs::XmlNode TfrEditor::LineRecord(const tListItem* Item) {
  if (!Item) return {};
  const int place = gs::dict::LineRecordIndex(Item->S5);
  const gs::XmlNode record =
      place >= 0 && place < static_cast<int>(DictLineRecords.size()) ? DictLineRecords[place] : gs::XmlNode();
  if (!Item->S1.empty()) return gs::dict::RecordWithId(*this, Item->S1, record);
  return gs::dict::InTree(record) ? record : gs::XmlNode();
}

void TfrEditor::LoadLocalRecord(const tListItem* Item) {
  const gs::XmlNode node = LineRecord(Item);
  if (node.isNull()) {
    SbMessage("The record of this line is no longer in the dictionary.");
    return;
  }
  LoadDictRecordText(FormatDictEntry(node.xml()), true);
  DictLoadedRecord = node;
  // The panel may be left empty. LoadedRecordLine then finds the line by its place.
  SetPanel(sbDictID, 2, Item->S1);
}

void TfrEditor::ForgetLoadedRecord() {
  DictLoadedRecord = gs::XmlNode();
  SetPanel(sbDictID, 2, std::string());
}

void TfrEditor::GotoNextDictEntry() { MoveInDictResults(1); }

void TfrEditor::GotoPrevDictEntry() { MoveInDictResults(-1); }

// The editor text is checked before the write-back. Label1 is cleared only on forward moves.
void TfrEditor::MoveInDictResults(int Step) {
  const DictOperation operation(this);
  if (!operation.Started()) return;
  std::string msg;
  int32_t line = 0, pos = 0;
  if (!X_IsWellFormed(smEditor[0]->Text(), msg, line, pos)) {
    Label1->setText(QString::fromStdString(gs::TrimBlanks(msg) + " (" + std::to_string(line) + "," +
                                           std::to_string(pos) + ")"));
    return;
  }
  if (Step > 0) Label1->clear();
  if (!ReturnDictEntry(true)) return;
  const int count = lbDictResults->count();
  if (count == 0) return;
  // The step is clamped to the list. With 5 lines on row 4, next stays on 4 and reloads it. From
  // no selection (-1), previous goes to 0.
  lbDictResults->setCurrentRow(std::clamp(lbDictResults->currentRow() + Step, 0, count - 1));
  GetDictEntry(true);
}

// Example pointers are ptr or ref elements, with or without the tei prefix. A leading '#' is
// removed from the target, and a pointer without a target is reported and skipped.
void TfrEditor::CacheDictLinks(const std::string& XML) {
  ClearLB(lbDictEntryLinks);
  const gs::XmlDocument doc = X_CreateDoc_TX(XML, true);
  if (!X_IsLoaded(doc)) return;
  const gs::XmlNodeList pointers = doc.selectNodes(
      "//tei:ptr[@type=\"example\"] | //tei:ref[@type=\"example\"] | //ptr[@type=\"example\"] | "
      "//ref[@type=\"example\"]");
  for (const gs::XmlNode& pointer : pointers) {
    std::string target = pointer.getAttribute("target");
    if (!target.empty() && target[0] == '#') target.erase(0, 1);
    if (target.empty()) {
      MessBox("Missing target.\r\n" + pointer.xml());
      continue;
    }
    if (DocType == 2) {
      const gs::HttpResult answer =
          GetKVRRecord(*IdHTTP1, gs::dict::RecordUrl(TextOf(edBasexRest), TextOf(edTablename), "example", target),
                       TextOf(edUser), SHA256Encrypt(TextOf(edPW)), TextOf(edRequestContentType),
                       TextOf(edRequestTransferEncoding));
      if (frProt) frProt->AddItem("getKVR:" + ExtractStrBetween(answer.body, "xml:id=\"", "\"", false));
      if (!answer.ok || NotStrExists(answer.body)) {
        MessBox("Could not resolve " + target);
        continue;
      }
      // The record's XML is the item's first value, which BrowseDictEntry reads back as S1.
      addRow(lbDictEntryLinks, target, new tListItem(AsExampleRecord(answer.body), "", ""));
    } else {
      const gs::XmlNode record = FindDictRecord(target);
      if (!record.isNull()) addRow(lbDictEntryLinks, target, new tListItem(record.xml(), "", "cit", "locDict", "", -1, -1, -1, -1, -1));
    }
  }
}

// For entries, every ptr or ref whose target has a cached link line is replaced by the cached
// record text. The others stay as they are, so CacheDictLinks must run first.
void TfrEditor::BrowseDictEntry(const std::string& XML) {
  const gs::XmlDocument doc = X_CreateDoc_TX(XML, true);
  if (!X_IsLoaded(doc)) return;
  // An entry shows the example records its pointers name, as cached.
  if (doc.documentElement().baseName() == "entry") {
    for (const gs::XmlNode& pointer : doc.selectNodes("//tei:ptr | //tei:ref | //ptr | //ref")) {
      std::string target = pointer.getAttribute("target");
      if (!target.empty() && target[0] == '#') target.erase(0, 1);
      const int row = FindInLB(target, lbDictEntryLinks);
      if (row < 0) continue;
      if (tListItem* cached = gs::dict::ItemOf(lbDictEntryLinks, row)) X_ReplaceNode_Text(doc, pointer, cached->S1);
    }
  }
  // Without a stylesheet nothing is shown and the results line is left as it was.
  if (NotStrExists(smXSL->Text())) {
    MessBox("No style to transform");
    return;
  }
  TransformDisplayText(doc.documentElement().xml(), std::string());
  UpdateDictResultsItem(lbDictResults, lbDictResults->currentRow(), XML, GetDisplayStringTemplate());
}

// Text that does not parse is returned unchanged. An entry without a type attribute gets
// type="example"; an existing type is kept.
std::string TfrEditor::AsExampleRecord(const std::string& Record) {
  // An example stored as an entry is marked as one, unless it says what
  // it is itself.
  const gs::XmlDocument doc = X_CreateDoc_TX(Record, true);
  const gs::XmlNode root = X_IsLoaded(doc) ? doc.documentElement() : gs::XmlNode();
  if (root.isNull() || root.baseName() != "entry" || !root.getAttributeNode("type").isNull()) return Record;
  root.setAttribute("type", "example");
  return root.xml();
}

// This is the reverse of DictQueryHistoryItem. The split is at the first colon, so "Lemma:
// //a[b:c]" gives template "Lemma" and query "//a[b:c]". A line without a colon becomes the
// template name and empties the query box.
void TfrEditor::lbDictQueryHistoryDblClick() {
  const QListWidgetItem* line = lbDictQueryHistory->currentItem();
  if (!line || line->text().trimmed().isEmpty()) return;
  const QString text = line->text();
  const int colon = text.indexOf(':');
  cbQueryTemplates->setCurrentText((colon < 0 ? text : text.left(colon)).trimmed());
  smDictQuery->ReplaceWholeText((colon < 0 ? QString() : text.mid(colon + 1)).trimmed().toStdString());
  pcDictResults->setCurrentWidget(tsDictResults);
  smDictQuery->setFocus();
}

void TfrEditor::cbSortedChange() {
  // Unchecking keeps the current order. Checking sorts, selects the first line and loads it under
  // the operation guard.
  if (!cbSorted->isChecked()) return;
  SortDictResults(lbDictResults, true, true);
  DictLBFocus();
  const DictOperation operation(this);
  if (operation.Started()) GetDictEntry(true);
}

void TfrEditor::cbWithReleasedChange() {
  // Only trims the line texts and repaints.
  for (int i = 0; i < lbDictResults->count(); ++i)
    lbDictResults->item(i)->setText(lbDictResults->item(i)->text().trimmed());
  lbDictResults->viewport()->update();
}

void TfrEditor::MenuItem_sort_itemsClick() {
  // After sorting, the line of the record in the editor is selected again.
  SortDictResults(lbDictResults, true, false);
  const int row = FindLBPos(PanelText(sbDictID, 2));
  if (row >= 0) lbDictResults->setCurrentRow(row);
}

void TfrEditor::MenuItem_ress_2_clpbrdClick() {
  std::string records;
  // The S2 records are joined with CRLF, and the leading one is trimmed away.
  for (int i = 0; i < lbDictResults->count(); ++i)
    if (const tListItem* item = ItemOf(lbDictResults, i)) records += "\r\n" + item->S2;
  gs::setClipboardText(QString::fromStdString(gs::TrimBlanks(records)));
}

void TfrEditor::MenuItem_save_as_tei_dictClick() {
  std::string name = TextOf(edTablename) + "_" + NormalizedNow_ISO() + ".xml";
  // The name is the table and a timestamp, with colons, hyphens and both kinds of slash turned
  // into underscores.
  for (const char* part : {":", "-", "/", "\\"}) name = R_(part, "_", name);
  // Progress goes to the position panel: panel 2 of sbDictID names the
  // record in the editor and must keep it.
  SaveRemoteDictionary(*IdHTTP1, lbDictResults, MakeApplicationPath({"data", "dicttemp", name}), TextOf(edBasexRest),
                       TextOf(edTablename), TextOf(edUser), SHA256Encrypt(TextOf(edPW)), sbDictItem->Panel(1));
}

void TfrEditor::ConnectDictResults() {
  lbDictResults->setItemDelegate(new DictResultsDelegate(lbDictResults));
  // A click loads the record without moving the focus. Activation by Enter or double-click also
  // focuses the editor. Both run under the operation guard.
  connect(lbDictResults, &QListWidget::itemClicked, this, [this] {
    const DictOperation operation(this);
    if (operation.Started()) GetDictEntry(false);
  });
  connect(lbDictResults, &QListWidget::itemActivated, this, [this] {
    const DictOperation operation(this);
    if (operation.Started()) GetDictEntry(true);
  });
  connect(lbDictQueryHistory, &QListWidget::itemActivated, this, [this] { lbDictQueryHistoryDblClick(); });
  connect(cbSorted, &QCheckBox::toggled, this, [this] { cbSortedChange(); });
  connect(cbWithReleased, &QCheckBox::toggled, this, [this] { cbWithReleasedChange(); });
  connect(MenuItem_sort_items, &QAction::triggered, this, [this] { MenuItem_sort_itemsClick(); });
  connect(MenuItem_ress_2_clpbrd, &QAction::triggered, this, [this] { MenuItem_ress_2_clpbrdClick(); });
  connect(MenuItem_save_as_tei_dict, &QAction::triggered, this, [this] { MenuItem_save_as_tei_dictClick(); });
  connect(btPrevDictRecord, &QPushButton::clicked, this, [this] { GotoPrevDictEntry(); });
  connect(btNextDictRecord, &QPushButton::clicked, this, [this] { GotoNextDictEntry(); });
  connect(miPrevitem, &QAction::triggered, this, [this] { GotoPrevDictEntry(); });
  connect(miNextItem, &QAction::triggered, this, [this] { GotoNextDictEntry(); });
}
