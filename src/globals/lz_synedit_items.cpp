/*
 * Keeps list items tied to lines of the pane. Append writes lines in one edit and puts an
 * invisible marker on each line that carries an item. handles_ and items_ are parallel vectors
 * that share indexes and are ordered by their markers' current lines, and FirstAtOrBelow
 * binary-searches them for ItemAt and BeforeDelete. A modification signal calls BeforeDelete
 * before text goes, while the lines about to vanish can still be measured, so their items are
 * dropped.
 */
#include "lz_synedit_items.h"

#include "lz_synedit.h"

namespace {

// The marker that ties an item to its line; it draws nothing.
constexpr int KItemMarker = 1;

// Text with every line break written CR LF; Breaks counts them.
std::string WithCrLf(const std::string& s, int& Breaks) {
  // Example: "a\rb\r\nc" gives "a\r\nb\r\nc" and adds 2 to Breaks, because a CR LF pair counts
  // once; Breaks is added to, not reset.
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      ++Breaks;
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

TSynEditLineItems::TSynEditLineItems(TSynEdit* pane) : pane_(pane) {
  pane_->markerDefine(QsciScintilla::Invisible, KItemMarker);
  // Only before-delete notifications are used: the positions still refer to the old text, so the
  // line extents of the deleted range can be read.
  watch_ = QObject::connect(pane_, &QsciScintillaBase::SCN_MODIFIED,
                            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                              if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE) BeforeDelete(position, length);
                            });
}

// Disconnecting keeps the lambda, which captures this, from running after destruction.
TSynEditLineItems::~TSynEditLineItems() { QObject::disconnect(watch_); }

// Needs handles_ ordered by line; gives handles_.size() when every marker lies above Line.
size_t TSynEditLineItems::FirstAtOrBelow(long Line) const {
  size_t lo = 0, hi = handles_.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (pane_->markerLine(handles_[mid]) < Line)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void TSynEditLineItems::BeforeDelete(long Position, long Length) {
  if (Length <= 0 || handles_.empty()) return;
  const long end = Position + Length;
  auto sci = [this](unsigned int msg, long arg) { return pane_->SendScintilla(msg, static_cast<unsigned long>(arg)); };
  const long lines = pane_->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  // Scintilla keeps a deleted line's marker on the line it merges into;
  // a line whose whole text goes together with a line break beside it is
  // gone for the user, and so is its item.
  auto goesWhole = [&](long line) {
    const long start = sci(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineEnd = sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (start < Position || lineEnd > end) return false;
    const bool breakBefore = line > 0 && sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, line - 1) >= Position;
    const bool breakAfter = line + 1 < lines && sci(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1) <= end;
    return breakBefore || breakAfter;
  };
  long first = sci(QsciScintillaBase::SCI_LINEFROMPOSITION, Position);
  long last = sci(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
  if (!goesWhole(first)) ++first;
  if (last >= first && !goesWhole(last)) --last;
  if (first > last) return;
  // Because handles_ is sorted by line, the items of lines first..last form one contiguous index
  // range in both vectors.
  const size_t from = FirstAtOrBelow(first);
  const size_t to = FirstAtOrBelow(last + 1);
  handles_.erase(handles_.begin() + static_cast<long>(from), handles_.begin() + static_cast<long>(to));
  items_.erase(items_.begin() + static_cast<long>(from), items_.begin() + static_cast<long>(to));
}

void TSynEditLineItems::Clear() {
  // The vectors are emptied before SetText, so the delete notification that SetText raises finds
  // nothing to drop.
  handles_.clear();
  items_.clear();
  pane_->markerDeleteAll(KItemMarker);
  pane_->SetText(std::string());
}

void TSynEditLineItems::Append(std::vector<Line>& lines) {
  if (lines.empty()) return;
  std::string joined;
  std::vector<int> offsets;
  offsets.reserve(lines.size());
  int offset = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // offsets holds each source line's pane-line offset from the first appended line; the texts
    // "a", "b\nc", "d" give 0, 1, 3.
    offsets.push_back(offset);
    int breaks = 0;
    joined += WithCrLf(lines[i].text, breaks);
    offset += breaks + 1;
    if (i + 1 < lines.size()) joined += "\r\n";
  }
  const int first = pane_->Lines().Count();
  // Undo recording is off for the insertion and the history is cleared afterwards, so no undo can
  // remove the appended text and leave markers and items behind.
  pane_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
  pane_->Lines().Add(joined);
  pane_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
  pane_->ClearUndo();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Items whose marker could not be added stay in lines; the others are moved out, leaving null
    // in the caller's vector. New handles sit on the appended lines, after all earlier ones, which
    // keeps the order.
    if (!lines[i].item) continue;
    const int handle = pane_->markerAdd(first + offsets[i], KItemMarker);
    if (handle < 0) continue;
    handles_.push_back(handle);
    items_.push_back(std::move(lines[i].item));
  }
}

const tListItem* TSynEditLineItems::ItemAt(int Line) const {
  const size_t lo = FirstAtOrBelow(Line);
  // The search gives the first marker not above Line; only an exact line match belongs to Line.
  if (lo < handles_.size() && pane_->markerLine(handles_[lo]) == Line) return items_[lo].get();
  return nullptr;
}
