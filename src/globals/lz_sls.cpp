/*
 * Implements TStringList, a vector of text/object entries with an optional sorted mode, and the
 * helpers that create, fill and free such lists. Every lookup and ordering goes through
 * CompareStrings. So CaseSensitive decides both the order of a sorted list and what IndexOf,
 * IndexOfName and duplicate detection treat as equal, and changing it on a sorted list re-sorts.
 * In sorted mode, AddObject and IndexOf use FindSorted's binary search, which needs the items to
 * be in CompareStrings order. SetString, Insert, Move and Exchange write positions directly.
 */
#include "lz_sls.h"

#include "lz_doctext.h"
#include "lz_files.h"

#include <algorithm>

namespace {

bool isAscii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Folds only a-z to upper case and then compares bytes. When one text is a prefix of the other,
// the shorter sorts first: "ab" comes before "ABC".
int asciiCompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca -= 32;
    if (cb >= 'a' && cb <= 'z') cb -= 32;
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

TStringList::TStringList(bool sorted, TDuplicates duplicates) : sorted_(sorted), duplicates_(duplicates) {}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  // Plain byte order, reduced to -1, 0 or 1.
  if (caseSensitive_) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  // The ASCII path avoids converting both texts to QString on every comparison of a sort or
  // search.
  if (isAscii(a) && isAscii(b)) return asciiCompareNoCase(a, b);
  return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive);
}

// This is a lower-bound search. index becomes the first position whose item is not less than s,
// which is where s would be inserted. For items a, b, b, c and s = "b", index is 1 and the result
// is true.
bool TStringList::FindSorted(const std::string& s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = CompareStrings(items_[mid].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      // After an equal item the search keeps going left, so index ends on the first of the equal
      // items.
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

void TStringList::SetString(int i, const std::string& s) { items_[i].text = s; }

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, TObject* o) {
  if (!sorted_) {
    items_.push_back({s, o});
    return Count() - 1;
  }
  int index = 0;
  if (FindSorted(s, index)) {
    // With dupIgnore an equal item already present means nothing is added, and -1 is returned.
    if (duplicates_ == TDuplicates::dupIgnore) return -1;
    // Duplicates go after their equals, keeping the order of arrival.
    while (index < Count() && CompareStrings(items_[index].text, s) == 0) ++index;
  }
  items_.insert(items_.begin() + index, {s, o});
  return index;
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, TObject* o) {
  // An index out of range goes to the nearer end. No sorted order is kept.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, {s, o});
}

void TStringList::Delete(int index) {
  // An index out of range is ignored.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

void TStringList::Clear() { items_.clear(); }

void TStringList::Move(int from, int to) {
  // to is the index the item has after the move, counted after its removal.
  if (from == to || from < 0 || from >= Count() || to < 0 || to >= Count()) return;
  Entry e = items_[from];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, e);
}

void TStringList::Exchange(int a, int b) { std::swap(items_[a], items_[b]); }

void TStringList::AddStrings(const TStringList& other) {
  // Each item goes through AddObject, so a sorted target places it in order and may drop it as a
  // duplicate.
  for (const Entry& e : other.items_) AddObject(e.text, e.object);
}

int TStringList::IndexOf(const std::string& s) const {
  if (sorted_) {
    int index = 0;
    // The binary search gives the first of several equal items.
    return FindSorted(s, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(items_[i].text, s) == 0) return i;
  return -1;
}

int TStringList::IndexOfObject(const TObject* o) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].object == o) return i;
  return -1;
}

void TStringList::SetSorted(bool sorted) {
  // Switching sorting on sorts the items once. Switching it off keeps their present order.
  if (sorted && !sorted_) {
    sorted_ = true;
    Sort();
  }
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool cs) {
  caseSensitive_ = cs;
  // The order depends on the comparison, so a sorted list is re-sorted under the new rule.
  if (sorted_) Sort();
}

void TStringList::Sort() {
  // stable_sort keeps equal items in their present order, which keeps duplicates in order of
  // arrival.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Entry& a, const Entry& b) { return CompareStrings(a.text, b.text) < 0; });
}

std::string TStringList::Text() const {
  size_t total = 0;
  // Each item needs its own bytes plus two for CR LF.
  for (const Entry& e : items_) total += e.text.size() + 2;
  std::string out;
  out.reserve(total);
  for (const Entry& e : items_) {
    out += e.text;
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(const std::string& s) {
  Clear();
  for (const std::string_view line : gs::TextLines(s)) Add(std::string(line));
}

std::string TStringList::Names(int i) const {
  const std::string& t = items_[i].text;
  // The name runs up to the first '=': "a=b=c" has name "a" and value "b=c". An item without '='
  // has an empty name and an empty value.
  const size_t p = t.find('=');
  return p == std::string::npos ? std::string() : t.substr(0, p);
}

std::string TStringList::ValueFromIndex(int i) const {
  const std::string& t = items_[i].text;
  const size_t p = t.find('=');
  return p == std::string::npos ? std::string() : t.substr(p + 1);
}

int TStringList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& t = items_[i].text;
    const size_t p = t.find('=');
    // Names are compared with CompareStrings, so by default "Key" finds "key=1". The scan is
    // linear even in a sorted list.
    if (p != std::string::npos && CompareStrings(t.substr(0, p), name) == 0) return i;
  }
  return -1;
}

std::string TStringList::Values(const std::string& name) const {
  const int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValue(const std::string& name, const std::string& value) {
  const int i = IndexOfName(name);
  if (i >= 0)
    items_[i].text = name + "=" + value;
  else
    Add(name + "=" + value);
}

bool TStringList::LoadFromFile(const QString& path) {
  std::string bytes;
  if (!gs::ReadFileBytes(path, bytes)) return false;
  // The loaded lines replace all existing items.
  SetText(bytes);
  return true;
}

bool TStringList::SaveToFile(const QString& path) const { return gs::WriteFileAtomically(path, Text()); }

std::vector<std::string> TStringList::ToVector() const {
  std::vector<std::string> v;
  v.reserve(items_.size());
  for (const Entry& e : items_) v.push_back(e.text);
  return v;
}

TStringList* CreateStringList(bool BSorted, bool BDuplicates) {
  return new TStringList(BSorted, BDuplicates ? TDuplicates::dupAccept : TDuplicates::dupIgnore);
}

void DestroyStringList(TStringList*& SL) {
  if (!SL) return;
  // Item gives nullptr for an object that is not a tListItem, and deleting nullptr does nothing,
  // so such objects are left to their owners.
  for (int i = 0; i < SL->Count(); ++i) delete SL->Item(i);
  delete SL;
  SL = nullptr;
}

std::string SortedLinesJoined(const std::vector<std::string>& Lines, bool KeepDuplicates) {
  TStringList* sorted = CreateStringList(true, KeepDuplicates);
  for (const std::string& line : Lines) sorted->Add(line);
  std::string joined = sorted->Text();
  // Text ends every item with CR LF; removing the last two bytes leaves no break after the last
  // line.
  if (!joined.empty()) joined.resize(joined.size() - 2);
  DestroyStringList(sorted);
  return joined;
}

int FindFirstLineWith(const TStringList* SL, const std::string& S) {
  if (!SL || S.empty()) return -1;
  // Unlike IndexOf, this is a case-sensitive byte substring test. An empty S finds nothing.
  for (int i = 0; i < SL->Count(); ++i)
    if ((*SL)[i].find(S) != std::string::npos) return i;
  return -1;
}

bool IsInSL(const std::string& S, const TStringList* SL) { return SL && SL->IndexOf(S) >= 0; }

// Each code unit of Sep cuts the text. With IncSep the separator stays at the end of the piece it
// closes. For example, "a,,b" with "," gives "a,", ",", "b", or just "a" and "b" without IncSep.
TStringList* String2StringList(const QString& S, const QString& Sep, bool IncSep) {
  auto* list = new TStringList();
  QString piece;
  for (const QChar c : S) {
    if (Sep.contains(c)) {
      if (IncSep) piece += c;
      if (!piece.isEmpty()) list->Add(piece.toStdString());
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.isEmpty()) list->Add(piece.toStdString());
  return list;
}
