// Lines of a text pane that carry list items (result lines that lead back
// to the file they came from). Each item is tied to its line by an
// invisible marker, so it follows its line while the user edits the pane:
// lines inserted above move it down; a line whose text is deleted with a
// line break loses its item; two lines joined into one keep the item of
// the first.
#pragma once

#include <QMetaObject>
#include <memory>
#include <string>
#include <vector>

#include "lz_tso.h"

class TSynEdit;

class TSynEditLineItems {
 public:
  struct Line {
    std::string text;
    std::unique_ptr<tListItem> item;  // may be null: a line without item
  };

  explicit TSynEditLineItems(TSynEdit* pane);
  ~TSynEditLineItems();
  TSynEditLineItems(const TSynEditLineItems&) = delete;
  TSynEditLineItems& operator=(const TSynEditLineItems&) = delete;

  // Empties the pane and frees every item.
  void Clear();
  // Appends the lines at the end of the pane in one edit. A line break
  // inside a text makes several pane lines; the item goes with the first.
  // Appending is not undoable: the pane's undo history is emptied, so that
  // an undo never lands between lines and their markers.
  void Append(std::vector<Line>& lines);
  // The item of pane line Line (from 0), or nullptr.
  const tListItem* ItemAt(int Line) const;
  int ItemCount() const { return static_cast<int>(items_.size()); }

 private:
  // Drops the items of the lines a deletion of Length bytes at Position
  // (the pane's byte positions) takes away whole.
  void BeforeDelete(long Position, long Length);
  // The first index of handles_ whose line is not above Line.
  size_t FirstAtOrBelow(long Line) const;

  TSynEdit* pane_;
  QMetaObject::Connection watch_;
  // Marker handles in the order they were added; their lines never
  // decrease along the list, since edits keep the order of lines.
  std::vector<int> handles_;
  std::vector<std::unique_ptr<tListItem>> items_;
};
