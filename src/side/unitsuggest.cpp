/*
 * The suggestion pop-up's behaviour: value lists are built by XPath from an XML file or from the
 * document text handed over, kept in slots, shown sorted in the list box, and inserted into the
 * target editor page on Enter. A slot is matched by its source, XPaths, template and prefix;
 * ShowSuggestList finds or builds one through LoadSuggestList, then ShowSlot fills the rows and
 * UppdateCbSlots lists the slots. shownSlot_ ties the rows to a slot, so that sortedOrder_ maps a
 * row back to its entry. building_ refuses a second build or fill while events are handled
 * mid-work, and filling_ tells the form's own row changes from the editor's.
 */
#include "unitsuggest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "lz_background.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "unitmain.h"
#include "unitprot.h"

TfrSuggest* frSuggest = nullptr;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The caption that marks value-list mode; lbSuggestClick and Choose compare the caption with it to
// pick their mode.
constexpr const char* kValueCaption = "Suggest";
// FillRows adds this many rows per slice; 12,000 rows go in as 5000, 5000 and 2000, with events
// handled after each slice.
constexpr qsizetype KRowsPerSlice = 5000;

}  // namespace

// Builds the widgets, then empties every slot.
TfrSuggest::TfrSuggest() : TForm("frSuggest", kValueCaption) {
  BuildDesign();
  FormCreate();
}

// Frees each slot's entry list.
TfrSuggest::~TfrSuggest() { FormDestroy(); }

void TfrSuggest::BuildDesign() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  auto* findRow = new QHBoxLayout;
  findRow->addWidget(new QLabel("Find"));
  Edit1 = gs::named(new QLineEdit, "Edit1");
  findRow->addWidget(Edit1, 1);
  column->addLayout(findRow);

  auto* optionRow = new QHBoxLayout;
  auto* queryType = new QGroupBox("Query type");
  auto* queryTypeRow = new QHBoxLayout(queryType);
  rbInitial = gs::named(new QRadioButton("Initial"), "rbInitial");
  rbRegex = gs::named(new QRadioButton("Regex"), "rbRegex");
  // Initial is the default, so Edit1KeyUp matches by case-insensitive prefix unless Regex is
  // chosen.
  rbInitial->setChecked(true);
  queryTypeRow->addWidget(rbInitial);
  queryTypeRow->addWidget(rbRegex);
  optionRow->addWidget(queryType);
  auto* optionColumn = new QVBoxLayout;
  cbEnsureHashPrefix = gs::named(new QCheckBox("Ensure prefix (hash)"), "cbEnsureHashPrefix");
  // On by default; ShowSuggestList's EnsureHash can override it, and InsertValue puts "#" before
  // the value while it is checked.
  cbEnsureHashPrefix->setChecked(true);
  optionColumn->addWidget(cbEnsureHashPrefix);
  cbSlots = gs::named(new QComboBox, "cbSlots");
  cbSlots->setToolTip("Value lists kept");
  optionColumn->addWidget(cbSlots);
  optionRow->addLayout(optionColumn, 1);
  column->addLayout(optionRow);

  auto* split = new QSplitter(Qt::Vertical);
  lbSuggest = new TSortedListBox(nullptr, "lbSuggest");
  // All rows have the same height, so the view can skip measuring each of the thousands of rows
  // one by one.
  lbSuggest->setUniformItemSizes(true);
  meExplanation = gs::named(new QPlainTextEdit, "meExplanation");
  meExplanation->setReadOnly(true);
  split->addWidget(lbSuggest);
  split->addWidget(meExplanation);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  column->addWidget(split, 1);

  sb1 = new TStatusBar(nullptr, "sb1");
  column->addWidget(sb1);
  setCentralWidget(central);

  // Key presses of the list and the find box go through eventFilter, where Enter and Escape become
  // Choose and Dismiss.
  lbSuggest->installEventFilter(this);
  Edit1->installEventFilter(this);
  // Moving the selection, by key or by Edit1KeyUp, shows the row's explanation.
  connect(lbSuggest, &QListWidget::currentRowChanged, this, [this] { lbSuggestClick(); });
  // activated fires only on the user's choice, never on UppdateCbSlots' programmatic changes.
  connect(cbSlots, &QComboBox::activated, this, [this] { cbSlotsChange(); });
  // Rows the editor puts in carry no record of a value list.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(lbSuggest->model(), signal, this, [this] {
      // ClearList and FillRows set filling_, so their own inserts and removals keep shownSlot_.
      // This is needed because the QSignalBlocker on the list box does not silence its model's
      // signals. Any other change drops the tie, and RowRecord then returns nullptr.
      if (!filling_) shownSlot_ = -1;
    });
}

// An empty source marks a slot as free for FindFreeSlot; in this file only this method empties
// one.
void TfrSuggest::FormCreate() {
  for (int slot = 0; slot < KSlots; ++slot) {
    SuggestListsFNs[slot].clear();
    DestroyStringList(SuggestLists[slot]);
  }
}

void TfrSuggest::FormDestroy() {
  WriteFormVals(this, false);
  for (TStringList*& list : SuggestLists) DestroyStringList(list);
}

// Lines are dropped when the protocol window does not exist.
void TfrSuggest::Log(const std::string& Line) const {
  if (frProt) frProt->AddItem(Line);
}

void TfrSuggest::ShowAt(int X, int Y) {
  move(X, Y);
  show();
}

// ---------------------------------------------------------------- slots

int TfrSuggest::FindSlotWithFN(const std::string& FN, const std::string& DisplayList, const std::string& Value,
                               const std::string& AlternateList, const std::string& ExplanationXPath,
                               const std::string& Prefix) const {
  // A slot matches only when all six strings are equal. The emptiness test keeps a free slot from
  // matching an empty FN. The same file asked for with another Prefix takes a slot of its own.
  for (int slot = 0; slot < KSlots; ++slot)
    if (!SuggestListsFNs[slot].empty() && SuggestListsFNs[slot] == FN && XPathDisplayList[slot] == DisplayList &&
        XPathValue[slot] == Value && XPath2[slot] == AlternateList && XPathExplain[slot] == ExplanationXPath &&
        SlotPrefix[slot] == Prefix)
      return slot;
  return -1;
}

// Slots are never freed after FormCreate, so once every slot holds a distinct list,
// ShowSuggestList reports "no free slot".
int TfrSuggest::FindFreeSlot() const {
  for (int slot = 0; slot < KSlots; ++slot)
    if (SuggestListsFNs[slot].empty()) return slot;
  return -1;
}

std::string TfrSuggest::FillExplanation(const gs::XmlNode& Node, const std::string& Template) {
  std::string explanation = Template;
  // Splitting at "}" ends each piece just before a closing brace. For "Sense: {def} ({@n})" the
  // pieces are "Sense: {def", " ({@n" and ")", giving the XPaths "def" and "@n"; ")" has no "{"
  // and is skipped. A template without "}" is only cleaned below.
  if (StrExists(Template) && StrHasStr(Template, "}")) {
    TStringList* pieces = S2SL_(Template, "}");
    for (int i = 0; pieces && i < pieces->Count(); ++i) {
      const std::string& piece = pieces->Strings(i);
      const size_t open = piece.find('{');
      if (open == std::string::npos) continue;
      const std::string xpath = piece.substr(open + 1);
      try {
        const gs::XmlNode found = Node.selectSingleNode(xpath);
        if (!found.isNull()) explanation = R_("{" + xpath + "}", found.text(), explanation);
      } catch (const gs::Error&) {
        // A placeholder the XPath engine rejects stays as written.
      }
    }
    DestroyStringList(pieces);
  }
  // Escapes become breaks only after the blank cleanup, which would otherwise flatten them.
  explanation = Remove1310DoubleBlanks(explanation);
  return R_("\\n", "\n", R_("\\r", "\r", explanation));
}

namespace {

// One value list as it is built: its entries, its rows sorted as the list
// box shows them, and which entry each row is; or why it could not be
// built.
struct BuiltList {
  // Owned by the caller on success; nullptr, with error set, when the build failed.
  TStringList* entries = nullptr;
  // order[row] is the entry index of that sorted row; rows holds the texts in the same order.
  std::vector<int> order;
  QStringList rows;
  std::string error;
};

// Reads only its arguments and touches no widget, since it runs while the window keeps handling
// events.
BuiltList BuildValueList(const std::string& FN, const std::string& XML, const std::string& ElementXPath,
                         const std::string& Value, const std::string& AlternateXPath,
                         const std::string& ExplanationXPath, const std::string& Prefix) {
  BuiltList built;
  const gs::XmlDocument doc = X_CreateDoc();
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  // An existing file is parsed from disk; any other FN, KSelf included, parses the text XML.
  const bool fromFile = FileExists_(FN);
  if (!(fromFile ? doc.load(FN) : doc.loadXML(XML))) {
    const gs::XmlParseError error = doc.parseError();
    // For example "dict.xml is not wellformed.\r\n" followed by the reason and "line=12  pos=5".
    built.error = (fromFile ? FN : std::string("The document")) + " is not wellformed.\r\n" + error.reason +
                  ": line=" + Int2Str(error.line) + "  pos=" + Int2Str(error.linepos);
    return built;
  }
  TStringList* entries = CreateStringList(false, true);
  try {
    for (const gs::XmlNode& node : doc.selectNodes(ElementXPath)) {
      const std::string value = StrExists(Value) ? X_SelectSingleNode(node, Value, int32_t{KTxt}) : std::string();
      // A node whose value is empty is skipped, so a blank Value yields an empty list rather than
      // an error.
      if (NotStrExists(value)) continue;
      const std::string alternate =
          StrExists(AlternateXPath) ? X_SelectSingleNode(node, AlternateXPath, int32_t{KTxt}) : std::string();
      // InsertValue and ShowExplanation read these as S1 value, S2 alternate, S3 explanation and
      // S4 prefix.
      entries->AddObject(value, new tListItem(value, alternate, TfrSuggest::FillExplanation(node, ExplanationXPath),
                                              Prefix, std::string(), -1, -1, -1, -1, -1));
    }
  } catch (const gs::Error& e) {
    // A rejected XPath discards the partly built list; LoadSuggestList shows the message.
    DestroyStringList(entries);
    built.error = e.what();
    return built;
  }
  // The list box shows the values sorted without regard to case; the order
  // is worked out once per build.
  std::vector<QString> texts(entries->Count());
  for (int i = 0; i < entries->Count(); ++i) texts[i] = q(entries->Strings(i));
  built.order.resize(texts.size());
  std::iota(built.order.begin(), built.order.end(), 0);
  // Stable, so values that Before does not order keep document order. With the case-blind order
  // the list box uses, entries "b", "A", "c" give order 1, 0, 2 and rows "A", "b", "c".
  std::stable_sort(built.order.begin(), built.order.end(),
                   [&](int a, int b) { return TSortedListBox::Before(texts[a], texts[b]); });
  built.rows.reserve(static_cast<qsizetype>(built.order.size()));
  for (int i : built.order) built.rows.append(texts[i]);
  built.entries = entries;
  return built;
}

}  // namespace

bool TfrSuggest::LoadSuggestList(int Slot, const std::string& FN, const std::string& XML,
                                 const std::string& ElementXPath, const std::string& Value,
                                 const std::string& AlternateXPath, const std::string& ExplanationXPath,
                                 const std::string& Prefix) {
  // Refused, with no message, for a slot out of range and while a build or fill is running.
  if (Slot < 0 || Slot >= KSlots || building_) return false;
  SetCaption(kValueCaption);
  Log("loadSugList (fn): " + FN);
  Log("loadSugList (xPath): " + ElementXPath);

  // A large dictionary takes seconds: the list is built beside the window,
  // which answers meanwhile; a second list asked for then is refused.
  BuiltList built;
  {
    // Restores the previous value when the block ends, also when the build throws.
    const QScopedValueRollback<bool> building(building_, true);
    gs::RunBesideEvents([&] {
      built = BuildValueList(FN, XML, ElementXPath, Value, AlternateXPath, ExplanationXPath, Prefix);
    });
  }
  // The slot's settings change only below, so a failed build leaves its previous list and settings
  // in place.
  if (!built.entries) {
    MessBox(built.error);
    return false;
  }

  DestroyStringList(SuggestLists[Slot]);
  SuggestLists[Slot] = built.entries;
  SuggestListsFNs[Slot] = FN;
  XPathDisplayList[Slot] = ElementXPath;
  XPathValue[Slot] = Value;
  XPath2[Slot] = AlternateXPath;
  XPathExplain[Slot] = ExplanationXPath;
  SlotPrefix[Slot] = Prefix;
  sortedOrder_[Slot] = std::move(built.order);
  sortedTexts_[Slot] = std::move(built.rows);
  // If this slot's rows are on show, they are now stale; dropping the tie makes ShowSlot refill
  // them and keeps RowRecord from mapping them onto the new entries.
  if (shownSlot_ == Slot) shownSlot_ = -1;
  return true;
}

void TfrSuggest::UppdateCbSlots(int Slot) {
  // The combo is refilled silently. With lists in slots 0 and 3 and Slot 3, it holds "0" and "3"
  // at index 1; a Slot without a list finds -1 and shows nothing.
  const QSignalBlocker quiet(cbSlots);
  cbSlots->clear();
  for (int slot = 0; slot < KSlots; ++slot)
    if (SuggestLists[slot]) cbSlots->addItem(QString::number(slot));
  cbSlots->setCurrentIndex(cbSlots->findText(QString::number(Slot)));
}

// The next ShowSlot of any slot refills, since no slot is shown now.
void TfrSuggest::ClearList() {
  filling_ = true;
  lbSuggest->clear();
  filling_ = false;
  shownSlot_ = -1;
}

void TfrSuggest::FillRows(int Slot) {
  // A second list asked for meanwhile is refused.
  const QScopedValueRollback<bool> building(building_, true);
  const QScopedValueRollback<bool> filling(filling_, true);
  // Set before the rows go in, so that RowRecord maps rows even while the fill is still running.
  shownSlot_ = Slot;
  {
    // Blocking the list box keeps currentRowChanged from running lbSuggestClick for rows being
    // cleared or added.
    const QSignalBlocker quiet(lbSuggest);
    lbSuggest->clear();
  }
  // The rows go in a few thousand at a time, the window handling its
  // events in between: a whole dictionary's values would hold it.
  const QStringList& rows = sortedTexts_[Slot];
  const std::function<void()> pumpEvents = gs::EventPump();
  for (qsizetype at = 0; at < rows.size(); at += KRowsPerSlice) {
    {
      const QSignalBlocker quiet(lbSuggest);
      lbSuggest->AddOrderedItems(rows.mid(at, KRowsPerSlice));
    }
    pumpEvents();
  }
}

void TfrSuggest::ShowSlot(int Slot) {
  // A list shown already is not built again: a kept list opens at once.
  if (shownSlot_ != Slot || lbSuggest->count() != sortedTexts_[Slot].size()) FillRows(Slot);
  SetCaption(kValueCaption);
  SetText(sb1->Panel(0), q(SuggestListsFNs[Slot]));
  meExplanation->clear();
  // An empty list has no row to choose, and the explanation stays cleared.
  if (lbSuggest->count() == 0) return;
  // The first row is chosen and explained (also when it was chosen before).
  if (lbSuggest->currentRow() == 0)
    lbSuggestClick();
  else
    lbSuggest->setCurrentRow(0);
}

void TfrSuggest::ShowSuggestList(const std::string& FN, const std::string& XML, const std::string& DisplayList,
                                 const std::string& Value, const std::string& AlternateList,
                                 const std::string& ExplanationXPath, const std::string& Prefix,
                                 const std::string& EnsureHash, const std::string& AttrValue) {
  // A list is being built: the call that asked for it shows it.
  if (building_) return;
  show();
  raise();
  // The key that opened the pop-up came from the editor: the next keys
  // (Enter, Escape, a letter) belong to the list.
  activateWindow();
  // InsertValue replaces this quoted value in the caret line; when it is empty, InsertValue
  // replaces the selection instead.
  this->AttrValue = AttrValue;
  meExplanation->clear();
  Log("showSuggestList: " + FN);

  int slot = FindSlotWithFN(FN, DisplayList, Value, AlternateList, ExplanationXPath, Prefix);
  // FN equal to "{self}" marks the document's own text.
  const bool self = FN == KSelf;
  // A document's own list is built afresh each time: the text may have
  // changed. A file's list is kept until the program ends.
  const bool build = slot < 0 || self;
  if (build) {
    ClearList();
    SetText(sb1->Panel(0), "LOADING");
  }
  // Only a new list needs a free slot and an existing file. A KSelf list found again reuses its
  // slot, and a kept file list is shown even if its file has gone since.
  if (slot < 0) {
    slot = FindFreeSlot();
    if (slot < 0) {
      Log("no free slot");
      SetText(sb1->Panel(0), "no free slot");
      return;
    }
    if (!FileExists_(FN) && !self) {
      Log("file not found: " + FN);
      SetText(sb1->Panel(0), q("file not found: " + FN));
      return;
    }
  }
  // LoadSuggestList has already told the user why; the "LOADING" text is cleared.
  if (build && !LoadSuggestList(slot, FN, XML, DisplayList, Value, AlternateList, ExplanationXPath, Prefix)) {
    SetText(sb1->Panel(0), QString());
    return;
  }
  ShowSlot(slot);
  UppdateCbSlots(slot);
  // Any other EnsureHash, such as an empty one, leaves the option as the user set it.
  if (EnsureHash == "true") cbEnsureHashPrefix->setChecked(true);
  if (EnsureHash == "false") cbEnsureHashPrefix->setChecked(false);
  if (lbSuggest->count() > 0) lbSuggest->setFocus();
}

void TfrSuggest::cbSlotsChange() {
  if (building_) return;
  // The combo's texts are slot numbers written by UppdateCbSlots; the range and list checks below
  // guard any other text.
  const int64_t slot = STI(cbSlots->currentText());
  if (slot < 0 || slot >= KSlots || !SuggestLists[slot]) return;
  ShowSlot(static_cast<int>(slot));
}

// ---------------------------------------------------------------- rows

const tListItem* TfrSuggest::RowRecord(int Row) const {
  // nullptr while the editor's rows are shown, and for a row beyond either the slot's order or the
  // list's count; otherwise order[Row] names the entry.
  if (shownSlot_ < 0 || !SuggestLists[shownSlot_] || Row < 0) return nullptr;
  const std::vector<int>& order = sortedOrder_[shownSlot_];
  if (Row >= static_cast<int>(order.size()) || Row >= lbSuggest->count()) return nullptr;
  return SuggestLists[shownSlot_]->Item(order[Row]);
}

void TfrSuggest::ShowExplanation(int Item) {
  const tListItem* record = RowRecord(Item);
  if (!record) return;
  // The explanation is preferred, then the alternate value; a record with neither clears the pane.
  if (StrExists(record->S3))
    meExplanation->setPlainText(q(record->S3));
  else if (StrExists(record->S2))
    meExplanation->setPlainText(q(record->S2));
  else
    meExplanation->clear();
}

// In value mode the row's record explains it. In other modes Form1 explains the row text against
// ActSchema: "ATTRIBUTES" as an attribute, any other caption, "VALUES" included, as an element.
void TfrSuggest::lbSuggestClick() {
  const int row = lbSuggest->currentRow();
  if (row < 0) return;
  const QString caption = Caption();
  if (caption == kValueCaption) {
    ShowExplanation(row);
    return;
  }
  if (!Form1) return;
  const std::string name = lbSuggest->item(row)->text().toStdString();
  const std::string text = caption == "ATTRIBUTES" ? Form1->GetAttributeExplanation(ActSchema, name)
                                                   : Form1->GetElementExplanation(ActSchema, name);
  meExplanation->setPlainText(q(text));
}

void TfrSuggest::Edit1KeyUp() {
  // Runs on each key release in the find box and selects the first matching row from the top.
  const QString text = Edit1->text();
  std::function<bool(const QString&)> matches;
  QRegularExpression pattern;
  if (rbRegex->isChecked()) {
    // Regex matching is case-sensitive; an empty pattern is valid and matches every row, so the
    // first row is chosen.
    pattern.setPattern(text);
    // A pattern that does not compile matches nothing.
    if (!pattern.isValid()) return;
    matches = [&pattern](const QString& row) { return pattern.match(row).hasMatch(); };
  } else {
    // In prefix mode an empty box moves nothing; "ab" selects "Abbey" before "abc" if it comes
    // first.
    if (text.isEmpty()) return;
    matches = [&text](const QString& row) { return row.startsWith(text, Qt::CaseInsensitive); };
  }
  for (int row = 0; row < lbSuggest->count(); ++row) {
    if (!matches(lbSuggest->item(row)->text())) continue;
    lbSuggest->setCurrentRow(row);
    return;
  }
}

// ---------------------------------------------------------------- Enter

TSynEdit* TfrSuggest::TargetPage() const {
  // nullptr also once the target window has been deleted, as the QPointer then reads null.
  return TargetForm ? TargetForm->GetEditor(TargetForm->FindActiveEditorNumber()) : nullptr;
}

void TfrSuggest::InsertValue(TSynEdit* Page, const tListItem& Record) {
  const std::string text = StrExists(Record.S2) ? Record.S2 : Record.S1;
  // The alternate value wins over the value, and the prefix comes before it. With S4 "lex:", S1
  // "run" and the hash option on, the result is "#lex:run".
  const std::string result = (cbEnsureHashPrefix->isChecked() ? "#" : "") + Record.S4 + text;
  if (AttrValue.empty()) {
    Page->SetSelText(result);
    return;
  }
  // The value the pop-up was opened on, wherever it stands quoted in the
  // caret line.
  const int line = Page->CaretY() - 1;
  const std::string old = Page->Lines().Strings(line);
  const std::string changed = R_("\"" + AttrValue + "\"", "\"" + result + "\"", old);
  // If the quoted value is not on the caret line, nothing is inserted.
  if (changed == old) return;
  const QPoint caret = Page->CaretXY();
  // One undo step rewrites the line; the caret is put back where it stood.
  Page->BeginUndoBlock();
  Page->Lines().SetString(line, changed);
  Page->EndUndoBlock();
  Page->SetCaretXY(caret);
}

void TfrSuggest::InsertAttribute(TSynEdit* Page, const QString& Name) {
  const QString line = Page->Lines().WideStrings(Page->CaretY() - 1);
  // CaretX counts from 1, so the character before the caret is at CaretX - 2. For "<p" with the
  // caret after it, " n=\"\"" is inserted, with a blank added.
  const int before = Page->CaretX() - 2;
  const bool blankBefore = before >= 0 && before < line.size() && line[before] == ' ';
  Page->SetWideSelText((blankBefore ? "" : " ") + Name + "=\"\"");
}

void TfrSuggest::InsertElement(TSynEdit* Page, const QString& Name) {
  // A "<" the user typed just before the caret starts the tag already.
  const QString text = Page->WideText();
  const int before = Page->SelStart() - 2;
  const bool openTyped = before >= 0 && before < text.size() && text[before] == '<';
  // With Name "p" and selection "text", the result is "<p>text{caret}</p>", the "<" left out when
  // one was typed.
  const QString element =
      (openTyped ? "" : "<") + Name + ">" + Page->WideSelText() + "{caret}</" + Name + ">";
  // The insertion and Syn_PositionCaret share one undo block, so a single undo takes both back.
  Page->BeginUndoBlock();
  Page->SetWideSelText(element);
  Syn_PositionCaret(Page);
  Page->EndUndoBlock();
}

void TfrSuggest::Choose() {
  const int row = lbSuggest->currentRow();
  TSynEdit* page = TargetPage();
  const QString caption = Caption();
  // Without a page or a selected row nothing is inserted, but the pop-up is still dismissed.
  if (page && row >= 0) {
    const QString name = lbSuggest->item(row)->text();
    if (caption == kValueCaption) {
      if (const tListItem* record = RowRecord(row)) InsertValue(page, *record);
    } else if (caption == "VALUES") {
      page->SetWideSelText(name);
    } else if (caption == "ATTRIBUTES") {
      InsertAttribute(page, name);
    } else {
      InsertElement(page, name);
    }
  }
  Dismiss();
}

// Hides the pop-up and hands the focus back to the target editor page, when there is one.
void TfrSuggest::Dismiss() {
  hide();
  TSynEdit* page = TargetPage();
  if (!page) return;
  TargetForm->activateWindow();
  page->setFocus();
}

void TfrSuggest::lbSuggestKeyDown(uint16_t& Key, TShiftState) {
  if (Key == vk::Escape) {
    // A zeroed Key tells eventFilter that the key was used.
    Key = 0;
    Dismiss();
  } else if (Key == vk::Return) {
    Key = 0;
    Choose();
  }
}

bool TfrSuggest::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == lbSuggest || watched == Edit1)) {
    const auto* press = static_cast<QKeyEvent*>(event);
    uint16_t key = VirtualKeyFromEvent(press);
    // The find box hands Enter and Escape on to the list: a typed prefix
    // and Enter insert the row it found.
    if (watched == Edit1 && key != vk::Return && key != vk::Escape) return TForm::eventFilter(watched, event);
    lbSuggestKeyDown(key, ShiftStateFromEvent(press));
    // Only Enter and Escape are swallowed; other list keys keep their usual effect.
    if (key == 0) return true;
  }
  // The search runs on release, once the pressed key has already changed the text.
  if (event->type() == QEvent::KeyRelease && watched == Edit1) Edit1KeyUp();
  return TForm::eventFilter(watched, event);
}
