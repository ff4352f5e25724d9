// String lists: ordered texts with an optional object per item, and the
// routines around them.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "lz_tso.h"

enum class TDuplicates { dupAccept, dupIgnore };

// An ordered list of byte texts (UTF-8), each with an optional object that
// the list does not own (DestroyStringList frees the tListItem ones).
// Comparison ignores letter case unless CaseSensitive is set; a sorted list
// keeps its order on Add and finds items by binary search.
class TStringList {
 public:
  TStringList() = default;
  TStringList(bool sorted, TDuplicates duplicates);

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

  const std::string& operator[](int i) const { return items_[i].text; }
  const std::string& Strings(int i) const { return items_[i].text; }
  void SetString(int i, const std::string& s);
  TObject* Objects(int i) const { return items_[i].object; }
  void SetObject(int i, TObject* o) { items_[i].object = o; }
  // The object of item i as a tListItem, or nullptr.
  tListItem* Item(int i) const { return dynamic_cast<tListItem*>(items_[i].object); }

  // Returns the new index; -1 when a sorted list without duplicates drops it.
  int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* o);
  void Insert(int index, const std::string& s);
  void InsertObject(int index, const std::string& s, TObject* o);
  void Delete(int index);
  void Clear();
  void Move(int from, int to);
  void Exchange(int a, int b);
  void AddStrings(const TStringList& other);

  int IndexOf(const std::string& s) const;
  int IndexOfObject(const TObject* o) const;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool cs);
  void Sort();

  // Every item followed by CR LF.
  std::string Text() const;
  // Replaces the items by the lines of s: CR LF, LF and CR each end a line;
  // a trailing line break does not add an empty item.
  void SetText(const std::string& s);
  QString WideText() const { return QString::fromStdString(Text()); }

  // "name=value" access over the items.
  std::string Names(int i) const;
  std::string ValueFromIndex(int i) const;
  int IndexOfName(const std::string& name) const;
  std::string Values(const std::string& name) const;
  void SetValue(const std::string& name, const std::string& value);

  // Reads the file (a UTF-8 byte-order mark is skipped); false when it
  // cannot be read. Saves every item followed by CR LF; false on failure.
  bool LoadFromFile(const QString& path);
  bool SaveToFile(const QString& path) const;

  int CompareStrings(const std::string& a, const std::string& b) const;

  std::vector<std::string> ToVector() const;

 private:
  struct Entry {
    std::string text;
    TObject* object = nullptr;
  };
  bool FindSorted(const std::string& s, int& index) const;

  std::vector<Entry> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
  bool caseSensitive_ = false;
};

// A new, empty list; sorted when BSorted; a sorted list accepts duplicates
// when BDuplicates and drops them otherwise. Items compare without case.
TStringList* CreateStringList(bool BSorted = false, bool BDuplicates = true);
// Frees the tListItem objects of SL, then SL itself, and sets SL to nullptr.
void DestroyStringList(TStringList*& SL);
// The lines as a sorted string list keeps them (without regard to case;
// without KeepDuplicates only the first of equal lines), joined by CR LF
// with no break after the last.
std::string SortedLinesJoined(const std::vector<std::string>& Lines, bool KeepDuplicates);
int FindFirstLineWith(const TStringList* SL, const std::string& S);
bool IsInSL(const std::string& S, const TStringList* SL);
// Cuts S at every code unit of Sep; empty pieces are not added.
TStringList* String2StringList(const QString& S, const QString& Sep, bool IncSep);
