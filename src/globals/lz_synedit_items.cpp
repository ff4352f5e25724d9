#include "lz_synedit_items.h"

#include "lz_synedit.h"

namespace {

// The marker that ties an item to its line; it draws nothing.
constexpr int KItemMarker = 1;

// Text with every line break written CR LF; Breaks counts them.
std::string WithCrLf(const std::string& s, int& Breaks) {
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
}

TSynEditLineItems::~TSynEditLineItems() = default;

void TSynEditLineItems::Clear() {
  pane_->markerDeleteAll(KItemMarker);
  pane_->SetText(std::string());
  handles_.clear();
  items_.clear();
}

void TSynEditLineItems::Append(std::vector<Line>& lines) {
  if (lines.empty()) return;
  std::string joined;
  std::vector<int> offsets;
  offsets.reserve(lines.size());
  int offset = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    offsets.push_back(offset);
    int breaks = 0;
    joined += WithCrLf(lines[i].text, breaks);
    offset += breaks + 1;
    if (i + 1 < lines.size()) joined += "\r\n";
  }
  const int first = pane_->Lines().Count();
  pane_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
  pane_->Lines().Add(joined);
  pane_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
  pane_->ClearUndo();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].item) continue;
    const int handle = pane_->markerAdd(first + offsets[i], KItemMarker);
    if (handle < 0) continue;
    handles_.push_back(handle);
    items_.push_back(std::move(lines[i].item));
  }
}

const tListItem* TSynEditLineItems::ItemAt(int Line) const {
  // The first handle whose line is not above Line.
  size_t lo = 0, hi = handles_.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (pane_->markerLine(handles_[mid]) < Line)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < handles_.size() && pane_->markerLine(handles_[lo]) == Line) return items_[lo].get();
  return nullptr;
}
