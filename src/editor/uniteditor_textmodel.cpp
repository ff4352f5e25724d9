// The document text of an editor window: twelve pages of lines, the whole
// text in and out, lines addressed across pages, the caret display and the
// re-indentation over all pages.
//
// Splitting and joining work on the whole text at once: the lines are cut
// in one pass, each page gets its text in one call, and no window message
// runs meanwhile, so no other handler can reach the pages half-filled. The
// joined pages are cached under the revision number that every change of a
// page bumps.
#include <QWheelEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "lz_background.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_annot_text.h"
#include "unitmain.h"

namespace {

const std::string KCrLf = "\r\n";

// Pages are filled this many bytes at a time, the window answering between.
constexpr size_t KPageSliceBytes = 1 << 20;

// The number of lines gs::TextLines finds, without making the list: every
// LF ends one, and so does a CR not followed by one. Counted over the bytes
// 4 MB at a time with Between called after each: it runs on the window's
// thread, and a document of tens of megabytes takes longer than the window
// may wait.
size_t countLines(std::string_view text, const std::function<void()>& Between) {
  constexpr size_t KSliceBytes = 4 << 20;
  size_t lines = 0;
  for (size_t from = 0; from < text.size(); from += KSliceBytes) {
    const std::string_view slice = text.substr(from, KSliceBytes);
    lines += static_cast<size_t>(std::count(slice.begin(), slice.end(), '\n'));
    for (size_t cr = slice.find('\r'); cr != std::string_view::npos; cr = slice.find('\r', cr + 1))
      if (from + cr + 1 == text.size() || text[from + cr + 1] != '\n') ++lines;
    Between();
  }
  return lines + (!text.empty() && text.back() != '\n' && text.back() != '\r' ? 1 : 0);
}

// The byte offset after `lines` lines (with their breaks) from `from`.
size_t afterLines(std::string_view text, size_t from, size_t lines) {
  size_t i = from;
  for (; lines > 0 && i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    --lines;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return lines > 0 ? text.size() : i;
}

// The lines of a piece of text, each ended by CR LF, into out.
void assignWithCrLfLines(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() + text.size() / 16 + 2);
  size_t start = 0;
  while (start < text.size()) {
    const size_t brk = text.find_first_of("\r\n", start);
    if (brk == std::string_view::npos) {
      out.append(text.substr(start));
      out += KCrLf;
      break;
    }
    out.append(text.substr(start, brk - start));
    out += KCrLf;
    start = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
  }
}

bool contains(std::string_view line, std::string_view part) { return line.find(part) != std::string_view::npos; }

bool isBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string joinLines(const std::vector<std::string_view>& lines, size_t from, size_t to) {
  size_t size = 0;
  for (size_t i = from; i < to; ++i) size += lines[i].size() + 2;
  std::string text;
  text.reserve(size);
  for (size_t i = from; i < to; ++i) {
    text.append(lines[i]);
    text += KCrLf;
  }
  return text;
}

}  // namespace

// ------------------------------------------------------------------ pages

void TfrEditor::ConnectPage(TSynEdit* page) {
  connect(page, &QsciScintilla::textChanged, this, [this] {
    ++textRevision_;
    // Steps over several pages set the changed mark themselves; any other
    // edit ends what Ctrl+Y could do again.
    if (applyingStep_) return;
    ++editsOutsideSteps_;
    redoSteps_.clear();
    if (!bulkUpdate_ && !bXMLEditorChanged) SetChangedStatus(true);
  });
  // The caret display follows key releases and clicks (not the editor's
  // own caret signal, which it sends while it paints).
  page->installEventFilter(this);
  page->viewport()->installEventFilter(this);
  connect(page, &QsciScintillaBase::SCN_FOCUSIN, this, [this, page] { LastEditor = page; });
  page->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) { smEditor001KeyDown(sender, key, shift); };
  page->OnKeyPress = [this](TSynEdit* sender, QString& key) { smEditor001KeyPress(sender, key); };
  page->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page, &QWidget::customContextMenuRequested, this,
          [this, page](const QPoint& at) { pmSMTextEditor->popup(page->mapToGlobal(at)); });
}

bool TfrEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (TSynEdit* page : smEditor)
      if (watched == page) messageAtKeyPress_ = sbMainEditorMessages->Panel(0)->text();
  } else if (event->type() == QEvent::KeyRelease) {
    for (TSynEdit* page : smEditor) {
      if (watched != page) continue;
      const auto* key = static_cast<QKeyEvent*>(event);
      uint16_t code = VirtualKeyFromEvent(key);
      smEditor001KeyUp(page, code, ShiftStateFromEvent(key));
      SynchroniseForms(page, VirtualKeyFromEvent(key));
    }
  } else if (event->type() == QEvent::MouseButtonRelease) {
    for (TSynEdit* page : smEditor) {
      if (watched != page->viewport()) continue;
      smEditor001Click(page);
      SynchroniseForms(page, 0);
    }
  } else if (event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    for (TSynEdit* page : smEditor) {
      if (watched != page->viewport() || !(wheel->modifiers() & Qt::ControlModifier)) continue;
      // The font size follows, in place of the pane's own zoom.
      smEditor001MouseWheel(wheel->angleDelta().y() > 0, wheel->modifiers());
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

TSynEdit* TfrEditor::GetEditor(int EditorNum) const {
  return EditorNum >= 0 && EditorNum < KPageCount ? smEditor[EditorNum] : nullptr;
}

int TfrEditor::FindActiveEditorNumber() const {
  QWidget* current = PageControl3->currentWidget();
  for (int i = 0; i < KPageCount; ++i)
    if (tsEd[i] == current) return i;
  return -1;
}

void TfrEditor::SwichToEditor(int EditorNum, bool MakeActive) {
  TSynEdit* page = GetEditor(EditorNum);
  if (!page) return;
  PageControl3->setCurrentWidget(tsEd[EditorNum]);
  if (!MakeActive) return;
  page->setFocus();
  LastEditor = page;
}

void TfrEditor::SetHighlighter(TSynHighlighter Hy) {
  for (TSynEdit* page : smEditor) page->SetHighlighter(Hy);
}

void TfrEditor::HideEditorTabs() {
  for (int i = 0; i < KPageCount; ++i) PageControl3->setTabVisible(i, false);
}

void TfrEditor::InitEditors() {
  for (int i = 0; i < MaxEditors; ++i) AssignString2Editor(std::string(), i);
}

bool TfrEditor::AssignString2Editor(const std::string& S, int I, const std::function<void()>& Between) {
  TSynEdit* page = GetEditor(I);
  if (!page || I >= MaxEditors) return false;
  if (Between)
    page->SetTextInSlices(S, KPageSliceBytes, Between);
  else
    page->SetText(S);
  if (StrExists(S)) PageControl3->setTabVisible(I, true);
  if (I != 0) return true;
  // The document's base address, from the first line near the top that
  // names one.
  const int last = std::min(page->Lines().Count(), 561);
  for (int i = 0; i < last; ++i) {
    const std::string line = page->Lines().Strings(i);
    if (!StrHasStr(line, "xml:base", KNoCase)) continue;
    XMLBase = ExtractStrBetween(line, "xml:base=\"", "\"", false);
    break;
  }
  return true;
}

// ------------------------------------------------------------- whole text

namespace {

// A non-blank split size as a number; throws before anything changes.
std::optional<int> parseSplitSize(const std::string& SplitSize) {
  if (!StrExists(SplitSize)) return std::nullopt;
  bool ok = false;
  const int size = QString::fromStdString(SplitSize).trimmed().toInt(&ok);
  if (!ok) throw gs::Error("\"" + SplitSize + "\" is not a valid integer value");
  return size;
}

// Line counts of pages cut every pageSize lines.
std::vector<size_t> fixedPageCounts(size_t lines, size_t pageSize, int pages) {
  std::vector<size_t> counts(static_cast<size_t>(pages), 0);
  for (size_t page = 0, first = 0; first < lines && page < counts.size(); ++page, first += pageSize)
    counts[page] = std::min(pageSize, lines - first);
  return counts;
}

// How often each old line of a rewrite occurs in the old and in the new
// range, and where. One flat table of line hashes with open addressing: a
// document of a million lines needs no allocation per line, and a lookup
// touches one slot of 16 bytes. Line indices fit 32 bits (page line
// numbers are ints).
class LineOccurrences {
 public:
  LineOccurrences(const std::vector<std::string_view>& before, size_t head, size_t oldEnd)
      : before_(before), head_(head) {
    size_t capacity = 16;
    while (capacity < (oldEnd - head) + (oldEnd - head) / 2) capacity *= 2;
    slots_.resize(capacity);
    mask_ = capacity - 1;
    slotOfOld_.resize(oldEnd - head);
    for (size_t i = head; i < oldEnd; ++i) {
      const uint32_t hash = hashOf(before[i]);
      const size_t at = find(before[i], hash);
      Slot& slot = slots_[at];
      if (slot.inOld == 0) {
        slot.hash = hash;
        slot.oldAt = static_cast<uint32_t>(i);
      }
      slot.inOld = static_cast<uint8_t>(std::min(slot.inOld + 1, 2));
      slotOfOld_[i - head] = static_cast<uint32_t>(at);
    }
  }

  // Counts an occurrence of line at index i of the new range.
  void CountNew(std::string_view line, size_t i) {
    Slot& slot = slots_[find(line, hashOf(line))];
    if (slot.inOld == 0) return;
    slot.inNew = static_cast<uint8_t>(std::min(slot.inNew + 1, 2));
    slot.newAt = static_cast<uint32_t>(i);
  }

  // The new index of old line i when that line occurs once in each range.
  std::optional<size_t> UniqueMatch(size_t i) const {
    const Slot& slot = slots_[slotOfOld_[i - head_]];
    if (slot.inOld != 1 || slot.inNew != 1) return std::nullopt;
    return slot.newAt;
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t oldAt = 0, newAt = 0;  // the first old occurrence, the last new one
    uint8_t inOld = 0, inNew = 0;   // 0, 1 or 2 for "more than once"
  };

  static uint32_t hashOf(std::string_view line) {
    const size_t hash = std::hash<std::string_view>{}(line);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
  }

  // The slot that holds line, or the empty slot where it would go.
  size_t find(std::string_view line, uint32_t hash) const {
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.inOld == 0 || (slot.hash == hash && before_[slot.oldAt] == line)) return at;
    }
  }

  const std::vector<std::string_view>& before_;
  const size_t head_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> slotOfOld_;
  size_t mask_ = 0;
};

// Pairs of lines (old index, new index) that occur once in each range and
// stand in the same order in both: the fixed points of a rewrite.
std::vector<std::pair<size_t, size_t>> uniqueLineAnchors(const std::vector<std::string_view>& before,
                                                         const std::vector<std::string_view>& after, size_t head,
                                                         size_t oldEnd, size_t newEnd) {
  LineOccurrences occurrences(before, head, oldEnd);
  for (size_t i = head; i < newEnd; ++i) occurrences.CountNew(after[i], i);
  // Reserved room that is never written costs no memory.
  std::vector<std::pair<size_t, size_t>> pairs;
  pairs.reserve(oldEnd - head);
  for (size_t i = head; i < oldEnd; ++i)
    if (const std::optional<size_t> newAt = occurrences.UniqueMatch(i)) pairs.emplace_back(i, *newAt);
  // Most rewrites keep the order of the lines: then every pair counts.
  if (std::is_sorted(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; }))
    return pairs;
  // The longest run of pairs whose new places rise as well.
  std::vector<size_t> tails, tailIndex, previous(pairs.size(), SIZE_MAX);
  tails.reserve(pairs.size());
  tailIndex.reserve(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    const size_t at = static_cast<size_t>(
        std::lower_bound(tails.begin(), tails.end(), pairs[i].second) - tails.begin());
    if (at > 0) previous[i] = tailIndex[at - 1];
    if (at == tails.size()) {
      tails.push_back(pairs[i].second);
      tailIndex.push_back(i);
    } else {
      tails[at] = pairs[i].second;
      tailIndex[at] = i;
    }
  }
  std::vector<std::pair<size_t, size_t>> anchors;
  anchors.reserve(tails.size());
  for (size_t i = tailIndex.empty() ? SIZE_MAX : tailIndex.back(); i != SIZE_MAX; i = previous[i])
    anchors.push_back(pairs[i]);
  std::reverse(anchors.begin(), anchors.end());
  return anchors;
}

// For two texts of as many lines: whether a line the rewrite replaced
// comes back as the replacement of another line in [head, end). Without
// that, a line that stands once in each text stands at the same index in
// both, so every page boundary stays where it was.
bool replacedLineComesBack(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                           size_t head, size_t end) {
  std::vector<size_t> replaced;
  for (size_t i = head; i < end; ++i)
    if (before[i] != after[i]) replaced.push_back(i);
  // Hashes mark the old lines in a bit table (about 16 bits a line); only
  // new lines that hit a mark, and the old lines that share their marks,
  // are compared as text.
  size_t bits = 1024;
  while (bits < replaced.size() * 16) bits *= 2;
  const std::hash<std::string_view> hash;
  std::vector<uint64_t> oldMarks(bits / 64), hitMarks(bits / 64);
  const auto mark = [bits](std::vector<uint64_t>& marks, size_t h) {
    marks[(h & (bits - 1)) / 64] |= uint64_t{1} << (h % 64);
  };
  const auto marked = [bits](const std::vector<uint64_t>& marks, size_t h) {
    return (marks[(h & (bits - 1)) / 64] >> (h % 64) & 1) != 0;
  };
  for (const size_t i : replaced) mark(oldMarks, hash(before[i]));
  std::vector<size_t> hits;
  for (const size_t i : replaced) {
    const size_t h = hash(after[i]);
    if (!marked(oldMarks, h)) continue;
    hits.push_back(i);
    mark(hitMarks, h);
  }
  if (hits.empty()) return false;
  std::unordered_set<std::string_view> candidates;
  for (const size_t i : replaced)
    if (marked(hitMarks, hash(before[i]))) candidates.insert(before[i]);
  return std::any_of(hits.begin(), hits.end(), [&](size_t i) { return candidates.count(after[i]) > 0; });
}

// Line counts of the pages after a rewrite that moves no line between
// pages: lines before and after the changed ones stay on their pages, and
// a page boundary inside the changed lines follows the nearest line that
// stands once in the old and once in the new text, or keeps its distance
// from it.
std::vector<size_t> keptPageCounts(const std::vector<size_t>& counts, const std::vector<std::string_view>& before,
                                   const std::vector<std::string_view>& after) {
  const size_t shorter = std::min(before.size(), after.size());
  size_t head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  const size_t oldEnd = before.size() - tail, newEnd = after.size() - tail;
  // Lines rewritten in place (a command that edits inside lines): the
  // boundaries the anchors below would find are the old ones.
  if (before.size() == after.size() && !replacedLineComesBack(before, after, head, oldEnd)) return counts;
  const std::vector<std::pair<size_t, size_t>> anchors = uniqueLineAnchors(before, after, head, oldEnd, newEnd);

  // Where an old boundary (the index of a page's first line) falls in the
  // new lines.
  const auto moved = [&](size_t boundary) -> size_t {
    if (boundary <= head) return boundary;
    if (boundary >= oldEnd) return boundary - oldEnd + newEnd;
    const auto next = std::lower_bound(anchors.begin(), anchors.end(), std::make_pair(boundary, size_t{0}));
    if (next != anchors.end() && next->first == boundary) return next->second;
    const size_t floor = next == anchors.begin() ? head : std::prev(next)->second + 1;
    const size_t from = next == anchors.begin() ? head : std::prev(next)->first + 1;
    const size_t ceiling = next == anchors.end() ? newEnd : next->second;
    return std::clamp(floor + (boundary - from), floor, std::max(floor, ceiling));
  };

  std::vector<size_t> result(counts.size(), 0);
  size_t oldStart = 0, newStart = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    const size_t oldNext = oldStart + counts[i];
    const bool last = std::all_of(counts.begin() + static_cast<long>(i) + 1, counts.end(), [](size_t c) { return c == 0; });
    const size_t newNext = last ? after.size() : std::max(newStart, moved(oldNext));
    result[i] = newNext - newStart;
    oldStart = oldNext;
    newStart = newNext;
    if (last) break;
  }
  return result;
}

std::string joinedWithoutLastBreak(const std::vector<std::string_view>& lines, size_t from, size_t to) {
  std::string text = joinLines(lines, from, to);
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

}  // namespace

void TfrEditor::LoadFullText(const std::string& S, const std::string& SplitSize, bool WithAnnotationEditor,
                             gs::annot::HeldApart* Held) {
  ForgetDocumentSteps();
  if (DocType >= 0 && DocType <= 2) {
    PageControl3->setTabVisible(0, true);
    bulkUpdate_ = true;
    smEditor[0]->SetText(S);
    bulkUpdate_ = false;
    SetChangedStatus(false);
    return;
  }
  if (const std::optional<int> size = parseSplitSize(SplitSize)) InitialSplitSize = *size;

  // The lines that go into the pages; without an annotation block to hold
  // out, the text is cut where the pages end without a list of its lines.
  std::vector<std::string_view> lines;
  if (WithAnnotationEditor) {
    gs::annot::HeldApart apart = Held ? std::move(*Held) : gs::annot::HoldBlocksApart(S);
    lines = std::move(apart.kept);
    if (!apart.blocks.empty()) annotationBlockForm_ = apart.blocks.back().form;
    // Blocks paired beside the window with the list's entries are taken as
    // they are.
    if (apart.paired)
      heldBlocks_ = std::make_shared<const std::vector<gs::annot::HeldBlock>>(std::move(apart.blocks));
    else
      HoldApart(std::move(apart.blocks), true);
  } else {
    heldBlocks_.reset();
  }
  // A page of megabytes goes in a slice at a time, the other windows drawing
  // in between; what the user types waits for the last page.
  const std::function<void()> between = gs::EventPumpHoldingInput();
  const size_t count = WithAnnotationEditor ? lines.size() : countLines(S, between);

  // No line is ever left out: when twelve pages of the chosen size are too
  // few, the pages grow to hold the whole text.
  size_t pageSize = static_cast<size_t>(std::max(InitialSplitSize, 1));
  const bool grown = count > pageSize * static_cast<size_t>(MaxEditors);
  if (grown) {
    pageSize = (count + MaxEditors - 1) / MaxEditors;
    InitialSplitSize = static_cast<int>(pageSize);
  }
  const std::vector<size_t> counts = fixedPageCounts(count, pageSize, MaxEditors);

  bulkUpdate_ = true;
  pb1->setRange(0, static_cast<int>(std::max<size_t>(count, 1)));
  pb1->setValue(0);
  size_t firstLine = 0, firstByte = 0;
  // One buffer serves every page: a large document is not allocated afresh
  // page by page.
  std::string text;
  // Progress at most every 100 ms: each showing repaints and lets other
  // windows draw, which for a document of a few MB costs more than filling
  // its pages.
  QElapsedTimer sinceShown;
  for (int page = 0; page < MaxEditors; ++page) {
    const size_t lineCount = counts[static_cast<size_t>(page)];
    if (WithAnnotationEditor) {
      text = joinLines(lines, firstLine, firstLine + lineCount);
    } else {
      const size_t end = afterLines(S, firstByte, lineCount);
      assignWithCrLfLines(std::string_view(S).substr(firstByte, end - firstByte), text);
      firstByte = end;
    }
    AssignString2Editor(text, page, between);
    between();
    firstLine += lineCount;
    pb1->setValue(static_cast<int>(firstLine));
    if (lineCount > 0 && (!sinceShown.isValid() || sinceShown.elapsed() >= 100)) {
      pb1->repaint();
      ShowProgress(QString("Opening: page %1 of %2").arg(page + 1).arg((count + pageSize - 1) / pageSize));
      sinceShown.start();
    }
  }
  bulkUpdate_ = false;
  SetChangedStatus(false);
  SbMessage(grown ? QString("Split size is too small: the pages now hold %1 lines each.").arg(InitialSplitSize)
                  : QString());
}

void TfrEditor::SetFullText(const std::string& S, const std::string& SplitSize, bool WithAnnotationEditor) {
  if (DocType >= 0 && DocType <= 2) {
    PageControl3->setTabVisible(0, true);
    std::vector<std::optional<std::string>> texts(KPageCount);
    std::string text = S;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, KCrLf) == 0) text.resize(text.size() - 2);
    texts[0] = std::move(text);
    WriteBackPages(texts);
    return;
  }
  const std::optional<int> splitSize = parseSplitSize(SplitSize);
  if (splitSize) InitialSplitSize = *splitSize;
  if (!splitSize && WriteBackWithinOnePage(S, WithAnnotationEditor)) return;
  // The text may be the whole text this window handed out; reading the
  // pages below would rewrite it.
  std::string copy;
  const bool handedOut = &S == &cachedText_ || &S == &fullTextVariant_;
  if (handedOut) copy = S;
  const std::string& source = handedOut ? copy : S;
  // Blocks in the text take the place of those held apart before; a text
  // without any leaves those as they are.
  std::vector<gs::annot::HeldBlock> blocks;
  std::vector<std::string_view> lines;
  if (WithAnnotationEditor) {
    gs::annot::HeldApart apart = gs::annot::HoldBlocksApart(source);
    lines = std::move(apart.kept);
    blocks = std::move(apart.blocks);
  } else {
    lines = gs::TextLines(source);
  }
  if (!blocks.empty()) {
    RunAnnotationCommand([&] {
      annotationBlockForm_ = blocks.back().form;
      HoldApart(std::move(blocks), false);
      WritePageLines(lines, splitSize.has_value());
    });
    return;
  }
  WritePageLines(lines, splitSize.has_value());
}

void TfrEditor::WritePageLines(const std::vector<std::string_view>& lines, bool FixedCut) {
  std::vector<size_t> oldCounts(static_cast<size_t>(KPageCount), 0);
  for (int p = 0; p < MaxEditors; ++p) oldCounts[static_cast<size_t>(p)] = smEditor[p]->Lines().Count();
  const std::vector<std::string_view> oldLines = gs::TextLines(JoinedPages());
  const bool noLayout = oldLines.empty();
  const std::vector<size_t> counts =
      FixedCut || noLayout
          ? fixedPageCounts(lines.size(), static_cast<size_t>(std::max(InitialSplitSize, 1)),
                            std::max<int>(MaxEditors, 1))
          : keptPageCounts(oldCounts, oldLines, lines);
  // A fixed cut that would leave lines over puts them on the last page.
  std::vector<size_t> placed = counts;
  const size_t total = std::accumulate(placed.begin(), placed.end(), size_t{0});
  if (total < lines.size()) placed[static_cast<size_t>(MaxEditors - 1)] += lines.size() - total;

  std::vector<std::optional<std::string>> texts(KPageCount);
  size_t first = 0;
  for (int p = 0; p < MaxEditors; ++p) {
    const size_t end = first + placed[static_cast<size_t>(p)];
    texts[static_cast<size_t>(p)] = joinedWithoutLastBreak(lines, first, end);
    first = end;
  }
  WriteBackPages(texts);
  for (int p = 0; p < MaxEditors; ++p)
    if (placed[static_cast<size_t>(p)] > 0) PageControl3->setTabVisible(p, true);
  // An emptied document counts as a fresh one.
  if (lines.empty()) SetChangedStatus(false);
}

bool TfrEditor::WriteBackWithinOnePage(const std::string& S, bool WithAnnotationEditor) {
  // A text this window handed out may be rebuilt by the join below.
  if (S.empty() || &S == &cachedText_ || &S == &fullTextVariant_) return false;
  // A held-apart annotation block is not in the pages: the general road
  // takes it out of the text.
  if (WithAnnotationEditor && (contains(S, "<standOff") || contains(S, "<div type=\"annotations\">"))) return false;
  const std::string& old = JoinedPages();
  if (old.empty()) return false;
  const size_t head = gs::CommonPrefixLength(old, S);
  if (head == old.size() && head == S.size()) return true;
  const size_t tail = gs::CommonSuffixLength(old, S, std::min(old.size(), S.size()) - head);
  const size_t changeEnd = old.size() - tail;
  // The page whose text (not its closing line break) holds the whole
  // change; the pages before it hold the same bytes in both texts.
  size_t start = 0;
  for (int p = 0; p < MaxEditors; ++p) {
    if (smEditor[p]->Lines().Count() == 0) continue;
    const size_t end = start + smEditor[p]->TextView().size();
    if (head < start) return false;
    if (head <= end) {
      if (changeEnd > end) return false;
      std::vector<std::optional<std::string>> texts(KPageCount);
      texts[static_cast<size_t>(p)] = S.substr(start, end + S.size() - old.size() - start);
      WriteBackPages(texts);
      return true;
    }
    start = end + KCrLf.size();
  }
  return false;
}

const std::string& TfrEditor::JoinedPages() const {
  if (cachedRevision_ == textRevision_) return cachedText_;
  size_t size = 0;
  for (int i = 0; i < MaxEditors; ++i) size += smEditor[i]->Lines().Count() == 0 ? 0 : smEditor[i]->length() + 2;
  cachedText_.clear();
  cachedText_.reserve(size);
  cachedPage1Offset_ = 0;
  for (int i = 0; i < MaxEditors; ++i) {
    if (smEditor[i]->Lines().Count() > 0) {
      cachedText_ += smEditor[i]->Text();
      cachedText_ += KCrLf;
    }
    if (i == 0) cachedPage1Offset_ = cachedText_.size();
  }
  cachedRevision_ = textRevision_;
  return cachedText_;
}

const std::string& TfrEditor::GetFullText(bool WithAnnotations, bool WithPIs) const {
  const std::string& joined = JoinedPages();
  const bool addAnnotations = WithAnnotations && HasAnnotationsToPutBack();
  if (WithPIs && !addAnnotations) return joined;
  std::string& text = fullTextVariant_;
  text.clear();
  if (WithPIs) {
    text = joined;
  } else {
    const std::string_view all(joined);
    text.reserve(all.size());
    for (std::string_view line : gs::TextLines(all.substr(0, cachedPage1Offset_))) {
      if (line.substr(0, 2) == "<?") continue;
      text.append(line);
      text += KCrLf;
    }
    text.append(all.substr(cachedPage1Offset_));
  }
  if (addAnnotations) text = WithAnnotationsPutBack(text);
  return text;
}

bool TfrEditor::HoldsAnnotationBlock(std::string_view Text) { return gs::annot::HoldsBlock(Text); }

TStringList* TfrEditor::AddAnnotationsToSL(TStringList* SL) const {
  SL->SetText(WithAnnotationsPutBack(SL->Text()));
  return SL;
}

std::string TfrEditor::UnifiedText(std::vector<gs::annot::BlockLines>* Taken) {
  pb1->setRange(0, std::max(MaxEditors - 1, 0));
  pb1->setValue(MaxEditors - 1);
  pb1->repaint();
  return HasAnnotationsToPutBack() ? WithAnnotationsPutBack(JoinedPages(), Taken) : JoinedPages();
}

TStringList* TfrEditor::UnifyDocument() {
  TStringList* lines = CreateStringList();
  lines->SetCaseSensitive(true);
  lines->SetText(UnifiedText());
  return lines;
}

int TfrEditor::AllLinesNumber() const {
  int count = 0;
  for (int i = 0; i < MaxEditors; ++i) count += smEditor[i]->Lines().Count();
  return count;
}

// --------------------------------------------------------- absolute lines

void TfrEditor::GetEditorAndLineFromAbsLine(int AbsLine, int& EditorNum, int& EditorLine) const {
  EditorNum = EditorLine = -1;
  if (AbsLine < 0) return;
  int before = 0;
  for (int i = 0; i < MaxEditors; ++i) {
    const int lines = smEditor[i]->Lines().Count();
    if (AbsLine < before + lines) {
      EditorNum = i;
      EditorLine = AbsLine - before;
      return;
    }
    before += lines;
  }
}

std::string TfrEditor::GetAbsoluteLine(int I) const {
  int page = -1, line = -1;
  GetEditorAndLineFromAbsLine(I, page, line);
  return page < 0 ? std::string() : smEditor[page]->Lines().Strings(line);
}

void TfrEditor::SetAbsoluteLine(int I, const std::string& Line) {
  int page = -1, line = -1;
  GetEditorAndLineFromAbsLine(I, page, line);
  if (page >= 0) smEditor[page]->Lines().SetString(line, Line);
}

int TfrEditor::FindPrecedingEditorsLineNumber(int EdNum) const {
  if (EdNum < 1 || EdNum > KPageCount) return 0;
  int count = 0;
  for (int i = 0; i < EdNum - 1; ++i) count += smEditor[i]->Lines().Count();
  return count;
}

int TfrEditor::GetCurrAbsoluteLineNumber(TSynEdit* Page) const {
  return FindPrecedingEditorsLineNumber(FindActiveEditorNumber() + 1) + (Page ? Page->CaretY() : 0);
}

void TfrEditor::GotoAbsoluteLine(int Line) {
  int page = -1, line = -1;
  GetEditorAndLineFromAbsLine(Line - 1, page, line);
  if (page < 0) return;
  SwichToEditor(page, KMakeActive);
  TSynEdit* editor = smEditor[page];
  editor->SetCaretXY(1, line + 1);
  Syn_ScrollToMiddle(editor);
  DisplayCaretPos(editor);
}

void TfrEditor::NavigToValError(TSynEdit* Page, int Line, int Pos) {
  if (!Page || Line < 0) return;
  GotoAbsoluteLine(Line);
  if (Pos < 0) return;
  if (TSynEdit* page = GetEditor(FindActiveEditorNumber())) {
    page->SetCaretX(Pos);
    DisplayCaretPos(page);
  }
}

// ------------------------------------------------------- display, indents

void TfrEditor::DisplayCaretPos(TSynEdit* Page) {
  if (!Page) return;
  // The document's line, and on a document of several pages also the
  // page and its own line.
  QString position = QString("%1:%2").arg(Page->CaretX()).arg(GetCurrAbsoluteLineNumber(Page));
  const int pageNumber = FindActiveEditorNumber();
  if (pageNumber > 0 || (MaxEditors > 1 && smEditor[1]->Lines().Count() > 0))
    position += QString(" (page %1, line %2)").arg(pageNumber + 1).arg(Page->CaretY());
  SetText(sbMainEditor->Panel(0), position);
  SetText(sbMainEditor->Panel(1), QString::number(AllLinesNumber()));
  if (Page->Lines().Count() == 0 || Page->SelStartByte() < 1) return;
  const QString line = Page->Lines().WideStrings(Page->CaretY() - 1);
  // Only a blank caret line can stand in a blank page: the whole page is
  // read just then.
  if (line.trimmed().isEmpty() && isBlank(Page->Text())) return;
  const int column = Page->CaretX() - 1;
  if (column >= line.size()) {
    SetText(sbMainEditor->Panel(3), QString());
    return;
  }
  const QChar c = line.at(column);
  SetText(sbMainEditor->Panel(3), QString("%1 (&#%2;)").arg(c).arg(c.unicode()));
}

void TfrEditor::SbMessage(const QString& S) {
  SetText(sbMainEditorMessages->Panel(0), S);
  // Drawn at once, without running other handlers meanwhile.
  sbMainEditorMessages->repaint();
}

void TfrEditor::ShowProgress(const QString& S) {
  SbMessage(S);
  // Other windows draw meanwhile; what the user types waits.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrEditor::GenDoIndents() {
  // A dictionary entry is laid out as a record.
  if (DocType >= 0 && DocType <= 2)
    FormatDictEntry_();
  else
    DoIndents_OverEditors(pb1);
}

void TfrEditor::DoIndents_OverEditors(QProgressBar* PB) {
  // One indenter over all pages: an element opened on a page indents the
  // lines of the pages after it. The result goes back through the
  // write-back, so each page keeps its lines and one Ctrl+Z undoes it.
  XmlLineIndenter indenter(Form1 ? static_cast<int>(STI(Form1->edIndentBlanksNumber->text())) : 0, true);
  const std::string& before = JoinedPages();
  const std::vector<std::string_view> lines = gs::TextLines(before);
  if (PB) PB->setRange(0, static_cast<int>(lines.size()));
  std::string after;
  after.reserve(before.size() + before.size() / 8);
  for (size_t i = 0; i < lines.size(); ++i) {
    indenter.AppendIndented(after, lines[i]);
    after += KCrLf;
    if (PB && i % 1000 == 0) PB->setValue(static_cast<int>(i));
  }
  if (PB) PB->setValue(static_cast<int>(lines.size()));
  if (after != before) SetFullText(after, std::string(), false);
}
