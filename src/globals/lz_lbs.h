// List boxes (QListWidget): rows with an optional object each, their
// keyboard handling and clean-up.
#pragma once

#include <QListWidget>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "lz_keys.h"

class QObject;
class QWidget;
class TObject;

// The object attached to a row (nullptr when none or out of range). Rows
// keep it in their item data; the list box owns it: ClearLB frees it.
TObject* LB_Object(const QListWidget* ListBox, int Row);
void LB_SetObject(QListWidget* ListBox, int Row, TObject* Object);
// Adds a row with its object; returns the row's index.
int LB_AddObject(QListWidget* ListBox, const QString& Text, TObject* Object);
// Appends rows with their objects in one go (each row made with its object
// before it joins the list, so long lists fill quickly).
void LB_AddObjects(QListWidget* ListBox, const std::vector<std::pair<QString, TObject*>>& Rows);

// Keyboard handler of a list box, called from its key-down handler; the key
// is not consumed. Alt+Page Up / Alt+Page Down move the selected row up or
// down (with its object); Delete removes the selected row, or every
// selected row of a multi-selection list; Ctrl+A selects every row; Ctrl+V
// adds the clipboard's text as a new last row. Nothing happens when Sender
// is not a list box or the list box is empty. Deleted rows' objects are
// not freed here (only ClearLB frees them).
void SBH_KeyDown(QObject* Sender, uint16_t Key, TShiftState Shift);
// Frees the object of each row, then removes every row.
void ClearLB(QListWidget* ListBox);
// ClearLB on every list box of Window: what its list boxes own goes with
// the window.
void ClearListBoxes(QWidget* Window);
// Index of the first row equal to Text (case-sensitive), -1 when none.
int FindInLB(const QString& Text, const QListWidget* ListBox);
int FindInLB(const std::string& Text, const QListWidget* ListBox);

// A list box whose rows stay sorted by their text without regard to letter
// case, however they are added (addItem, addItems, insertItem); rows with
// equal texts keep the order in which they came. Rows added in order cost
// one comparison each.
class TSortedListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TSortedListBox(QWidget* parent = nullptr, const QString& name = QString());
  // The order the rows follow.
  static bool Before(const QString& a, const QString& b);
  // Adds rows that the caller has put in that order already, after the
  // rows there (which must not come after them).
  void AddOrderedItems(const QStringList& texts);

 private:
  void RowsAdded(int first, int last);
  bool sorting_ = false;
};
