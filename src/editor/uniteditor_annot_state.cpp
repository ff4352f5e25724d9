// The document's annotations beside its pages: the blocks held apart as the
// file wrote them, the entries of the list paired with their places in
// those blocks, and undo steps that take back pages and list together.
#include <QListWidget>

#include "lz_doctext.h"
#include "lz_xml.h"
#include "lz_strings.h"
#include "lz_lbs.h"
#include "lz_tso.h"
#include "uniteditor.h"

namespace {

// Returns null when the row's object is not a tListItem, since dynamic_cast yields null for any
// other type.
tListItem* entryOf(const QListWidget* list, int row) { return dynamic_cast<tListItem*>(LB_Object(list, row)); }

// The key of an entry lives in its second integer field.
int& keyOf(tListItem& entry) { return entry.I2; }

}  // namespace

// Builds one display text and one new tListItem per entry, with the entry's xml in S1 and id in
// S2, ready for LB_AddObjects. Keys is optional and paired by index. Entries past its end, or all
// of them when Keys is null, keep the tListItem's own key.
std::vector<std::pair<QString, TObject*>> TfrEditor::AnnotationListRows(
    const std::vector<gs::annot::FsEntry>& Entries, const std::vector<gs::annot::ListedEntry>* Keys) {
  std::vector<std::pair<QString, TObject*>> rows;
  rows.reserve(Entries.size());
  for (size_t i = 0; i < Entries.size(); ++i) {
    auto* entry = new tListItem(Entries[i].xml, Entries[i].id, std::string());
    if (Keys && i < Keys->size()) keyOf(*entry) = (*Keys)[i].key;
    rows.emplace_back(QString::fromStdString(Entries[i].display), entry);
  }
  return rows;
}

// Takes a snapshot of the list by row. A row without a tListItem keeps only its display text and
// the AnnotationRow defaults.
std::vector<TfrEditor::AnnotationRow> TfrEditor::ListRows() const {
  std::vector<AnnotationRow> rows;
  rows.reserve(static_cast<size_t>(lbAnnotations->count()));
  for (int i = 0; i < lbAnnotations->count(); ++i) {
    AnnotationRow row;
    row.display = lbAnnotations->item(i)->text();
    if (tListItem* entry = entryOf(lbAnnotations, i)) {
      row.xml = entry->S1;
      row.id = entry->S2;
      row.key = keyOf(*entry);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Rebuilds the list from rows, giving each a fresh tListItem. A Current outside the new row range,
// such as the -1 stored for a stand-off state, leaves the current row unset.
void TfrEditor::SetListRows(const std::vector<AnnotationRow>& Rows, int Current) {
  ClearLB(lbAnnotations);
  std::vector<std::pair<QString, TObject*>> items;
  items.reserve(Rows.size());
  for (const AnnotationRow& row : Rows) {
    auto* entry = new tListItem(row.xml, row.id, std::string());
    keyOf(*entry) = row.key;
    items.emplace_back(row.display, entry);
  }
  LB_AddObjects(lbAnnotations, items);
  if (Current >= 0 && Current < lbAnnotations->count()) lbAnnotations->setCurrentRow(Current);
  ShowAnnotationsNumber();
}

std::vector<TfrEditor::AnnotationRow> TfrEditor::DocumentRows() const {
  // While a stand-off file fills the list, the document's own entries are kept in
  // documentRowsAside_. Either way the result is the document's entries, not necessarily what the
  // list shows.
  return annotationsFromStandOffFile_ ? documentRowsAside_ : ListRows();
}

std::vector<gs::annot::ListedEntry> TfrEditor::DocumentEntries() const {
  std::vector<gs::annot::ListedEntry> entries;
  for (const AnnotationRow& row : DocumentRows()) entries.push_back({row.xml, row.id, row.key});
  return entries;
}

// PairSlots pairs the blocks' slots with the document's entries and gives them keys, drawing on
// nextAnnotationKey_. The keys are then copied back into the rows they came from.
void TfrEditor::HoldApart(std::vector<gs::annot::HeldBlock> Blocks, bool AtLoad) {
  std::vector<gs::annot::ListedEntry> entries = DocumentEntries();
  gs::annot::PairSlots(Blocks, entries, nextAnnotationKey_, AtLoad);
  // The blocks are stored as a shared pointer to const, so captured undo states can share them
  // without copying.
  heldBlocks_ = std::make_shared<const std::vector<gs::annot::HeldBlock>>(std::move(Blocks));
  // The keys go back to the entries they were given to.
  if (annotationsFromStandOffFile_) {
    // The rows are paired by index, and the shorter side sets the count.
    for (size_t i = 0; i < entries.size() && i < documentRowsAside_.size(); ++i)
      documentRowsAside_[i].key = entries[i].key;
    return;
  }
  for (int i = 0; i < lbAnnotations->count() && i < static_cast<int>(entries.size()); ++i)
    if (tListItem* entry = entryOf(lbAnnotations, i)) keyOf(*entry) = entries[static_cast<size_t>(i)].key;
}

// held compares shared pointers, meaning identity, not contents. Any new HoldApart therefore
// counts as a change even when its blocks read the same.
bool TfrEditor::SameAnnotations(const AnnotationState& A, const AnnotationState& B) {
  return A.held == B.held && A.form == B.form && A.rows == B.rows;
}

bool TfrEditor::HasAnnotationsToPutBack() const {
  // Held blocks alone are enough, even when no entries remain.
  if (heldBlocks_ && !heldBlocks_->empty()) return true;
  return annotationsFromStandOffFile_ ? !documentRowsAside_.empty() : lbAnnotations->count() > 0;
}

// Puts the held blocks back into Text, then places the entries no block took. It first tries a
// block already present in the pages, then inserts a new block in annotationBlockForm_.
std::string TfrEditor::WithAnnotationsPutBack(const std::string& Text, std::vector<gs::annot::BlockLines>* Taken) const {
  const std::vector<gs::annot::ListedEntry> entries = DocumentEntries();
  const bool held = heldBlocks_ && !heldBlocks_->empty();
  bool placed = true;
  std::string text = held ? gs::annot::WithBlocksBack(Text, *heldBlocks_, entries, placed, Taken) : Text;
  if (held && placed) return text;
  // Entries that no held block took: new ones, or all of them when no
  // block was held apart.
  std::vector<gs::annot::ListedEntry> news;
  for (const gs::annot::ListedEntry& e : entries)
    if (e.key == -1 || (!held && e.key >= 0)) news.push_back({e.xml, e.id, -1});
  if (news.empty()) return text;
  if (HoldsAnnotationBlock(text)) {
    // A block left in the pages takes them before its closing tag.
    gs::annot::HeldApart apart = gs::annot::HoldBlocksApart(text);
    // The found blocks lose their fsSlots before they are put back with only the new entries.
    for (gs::annot::HeldBlock& block : apart.blocks) block.fsSlots.clear();
    std::string pages;
    // Every kept line, the last one too, ends in CRLF.
    for (std::string_view line : apart.kept) (pages += line) += "\r\n";
    const std::string withNews = gs::annot::WithBlocksBack(pages, apart.blocks, news, placed);
    if (placed) return withNews;
  }
  std::vector<std::string> xmls;
  for (const gs::annot::ListedEntry& e : news) xmls.push_back(e.xml);
  // If no place is found, the message is shown and the text comes back without the new entries.
  if (!gs::annot::InsertBlock(text, annotationBlockForm_, xmls)) MessBox("Insert pos for annotations not found.");
  return text;
}

// Words a parse error for the user. PageLine receives the error's line in the pages, or 0 when the
// error lies in the held-apart block.
std::string TfrEditor::WellFormednessError(const gs::XmlParseError& Error,
                                           const std::vector<gs::annot::BlockLines>& Blocks, int& PageLine) {
  const std::string reason = gs::TrimBlanks(Error.reason);
  // The held-apart annotation block is not in the pages: an error in it is
  // told by its place in the block; one elsewhere by its line in the pages.
  const gs::annot::PlaceInPages place = gs::annot::PlaceOf(Blocks, Error.line, Error.linepos);
  PageLine = place.inBlock ? 0 : place.line;
  if (place.inBlock)
    return reason + " (in the annotation block held apart from the pages: its line " + std::to_string(place.line) +
           ", pos " + std::to_string(place.pos) + ")";
  return reason + " (line=" + std::to_string(place.line) + "  pos=" + std::to_string(place.pos) + ")";
}

// Returns Refusal unchanged unless the text is XML, blocks were held apart, and the text fails to
// parse.
std::string TfrEditor::SaveRefusal(const std::string& Text, bool Xml, const std::vector<gs::annot::BlockLines>& Blocks,
                                   const std::string& Refusal) {
  // Without a block held apart the parser's line is the page line.
  if (!Xml || Blocks.empty()) return Refusal;
  const gs::XmlParseError error = gs::CheckWellFormedText(Text);
  if (error.errorCode == 0) return Refusal;
  // Only the message is needed here, so the page line is not used.
  int pageLine = 0;
  return "Not wellformed. \r\n" + WellFormednessError(error, Blocks, pageLine);
}

std::shared_ptr<const TfrEditor::AnnotationState> TfrEditor::CaptureAnnotationState() const {
  auto state = std::make_shared<AnnotationState>();
  state->rows = DocumentRows();
  // The list does not show the document's rows in stand-off mode, so no current row is stored
  // then.
  state->current = annotationsFromStandOffFile_ ? -1 : lbAnnotations->currentRow();
  state->held = heldBlocks_;
  state->form = annotationBlockForm_;
  return state;
}

void TfrEditor::RestoreAnnotationState(const AnnotationState& State) {
  // While this flag is set, RunAnnotationCommand and RunHandEdit run their work without recording
  // undo steps.
  restoringAnnotations_ = true;
  heldBlocks_ = State.held;
  annotationBlockForm_ = State.form;
  if (annotationsFromStandOffFile_) {
    documentRowsAside_ = State.rows;
  } else {
    SetListRows(State.rows, State.current);
    // The panel shows the entry as it is now.
    if (entryOf(lbAnnotations, lbAnnotations->currentRow())) ShowSelectedEntryInPanel();
  }
  restoringAnnotations_ = false;
}

void TfrEditor::ShowSelectedEntryInPanel() {
  const tListItem* entry = entryOf(lbAnnotations, lbAnnotations->currentRow());
  // The flag is raised only for the duration of ReadAndParseAnnotation; an empty xml is passed
  // when no entry is current.
  showingAnnotation_ = true;
  ReadAndParseAnnotation(entry ? entry->S1 : std::string());
  showingAnnotation_ = false;
}

// Runs Command as one undo step. The page steps it records are merged into one, and the annotation
// states before and after are attached when they differ.
void TfrEditor::RunAnnotationCommand(const std::function<void()>& Command) {
  if (restoringAnnotations_) {
    Command();
    return;
  }
  const std::shared_ptr<const AnnotationState> before = CaptureAnnotationState();
  const size_t steps = undoSteps_.size();
  Command();
  const std::shared_ptr<const AnnotationState> after = CaptureAnnotationState();
  const bool changed = !SameAnnotations(*before, *after);
  if (undoSteps_.size() > steps) {
    // Whatever the command did to the pages is one step.
    DocumentStep merged = std::move(undoSteps_[steps]);
    // Example: with 4 steps before and 3 recorded by the command, steps 5 and 6 fold into step 4.
    // A page changed twice keeps its first before and its latest after, and editsAtRecord comes
    // from the last step.
    for (size_t i = steps + 1; i < undoSteps_.size(); ++i) {
      for (const PageChange& change : undoSteps_[i].pages) {
        const auto same = std::find_if(merged.pages.begin(), merged.pages.end(),
                                       [&](const PageChange& c) { return c.page == change.page; });
        if (same == merged.pages.end())
          merged.pages.push_back(change);
        else
          same->after = change.after;
      }
      merged.editsAtRecord = undoSteps_[i].editsAtRecord;
    }
    undoSteps_.resize(steps);
    if (changed) {
      merged.annotationsBefore = before;
      merged.annotationsAfter = after;
    }
    undoSteps_.push_back(std::move(merged));
  } else if (changed) {
    // Without page steps, a change to the annotations alone becomes a new step and empties the
    // redo list.
    undoSteps_.push_back({{}, editsOutsideSteps_, before, after, nullptr});
    redoSteps_.clear();
  }
  if (changed) SetChangedStatus(true);
}

// Records typing in one entry's panel as undo steps. In stand-off mode, during a restore, or with
// no entry, the edit just runs.
void TfrEditor::RunHandEdit(const tListItem* Entry, const std::function<void()>& Edit) {
  if (restoringAnnotations_ || annotationsFromStandOffFile_ || !Entry) {
    Edit();
    return;
  }
  // Keystrokes in one entry, nothing else done between them, make one step.
  const bool goesOn = !undoSteps_.empty() && redoSteps_.empty() && undoSteps_.back().handEditEntry == Entry &&
                      undoSteps_.back().pages.empty() && undoSteps_.back().editsAtRecord == editsOutsideSteps_;
  // A continued step needs no new before state, because the step keeps the one from its first
  // keystroke and only its after state moves.
  const std::shared_ptr<const AnnotationState> before = goesOn ? nullptr : CaptureAnnotationState();
  Edit();
  const std::shared_ptr<const AnnotationState> after = CaptureAnnotationState();
  if (goesOn) {
    undoSteps_.back().annotationsAfter = after;
  } else {
    // An edit that leaves the annotations as they were records no step and leaves the changed
    // status alone.
    if (SameAnnotations(*before, *after)) return;
    undoSteps_.push_back({{}, editsOutsideSteps_, before, after, Entry});
    redoSteps_.clear();
  }
  SetChangedStatus(true);
}
