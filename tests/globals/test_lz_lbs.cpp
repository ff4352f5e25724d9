/*
 * Checks the list-box helpers on a QListWidget. Rows carry objects, and SBH_KeyDown handles Alt
 * with Page Up or Page Down, Delete, Ctrl+A and Ctrl+V. FindInLB looks up rows, and ClearLB
 * empties a list and frees its objects. The local helpers rebuild rows with null objects, read the
 * row texts back, and count destroyed items.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include "lz_lbs.h"
#include "lz_tso.h"

namespace {

QStringList rowsOf(const QListWidget& list) {
  QStringList rows;
  for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
  return rows;
}

// Counts its own destruction, to see which objects a routine frees.
struct CountedItem : tListItem {
  // The counter is held by reference, so it must outlive every item made with it.
  explicit CountedItem(int& freed) : freed_(freed) {}
  ~CountedItem() override { ++freed_; }
  int& freed_;
};

void fill(QListWidget& list, const QStringList& rows) {
  list.clear();
  for (const QString& row : rows) LB_AddObject(&list, row, nullptr);
}

}  // namespace

TEST(ListBoxKeys, AltPageMovesTheSelectedRowWithItsObject) {
  QListWidget list;
  fill(list, {"a", "b", "c"});
  tListItem objectOfB;
  LB_SetObject(&list, 1, &objectOfB);
  list.setCurrentRow(1);
  // Alt+Page Up swaps the current row with the one above; its object moves with it and the
  // selection follows.
  SBH_KeyDown(&list, vk::Prior, ssAlt);
  EXPECT_EQ(rowsOf(list), QStringList({"b", "a", "c"}));
  EXPECT_EQ(LB_Object(&list, 0), &objectOfB);
  EXPECT_EQ(list.currentRow(), 0);
  SBH_KeyDown(&list, vk::Prior, ssAlt);
  EXPECT_EQ(rowsOf(list), QStringList({"b", "a", "c"})) << "the first row cannot go up";
  list.setCurrentRow(2);
  SBH_KeyDown(&list, vk::Next, ssAlt);
  EXPECT_EQ(rowsOf(list), QStringList({"b", "a", "c"})) << "the last row cannot go down";
  list.setCurrentRow(0);
  SBH_KeyDown(&list, vk::Next, ssAlt);
  EXPECT_EQ(rowsOf(list), QStringList({"a", "b", "c"}));
  EXPECT_EQ(LB_Object(&list, 1), &objectOfB);
  // Without Alt, Page Down moves no row.
  SBH_KeyDown(&list, vk::Next, TShiftState());
  EXPECT_EQ(rowsOf(list), QStringList({"a", "b", "c"})) << "Page Down alone changes nothing";
}

TEST(ListBoxKeys, DeleteRemovesTheSelectedRowOrRows) {
  QListWidget list;
  fill(list, {"a", "b", "c"});
  list.setCurrentRow(1);
  // After row 1 goes, "c" moves up to index 1 and becomes current.
  SBH_KeyDown(&list, vk::Delete, TShiftState());
  EXPECT_EQ(rowsOf(list), QStringList({"a", "c"}));
  EXPECT_EQ(list.currentRow(), 1) << "the row now at its index is selected";

  list.setSelectionMode(QAbstractItemView::MultiSelection);
  fill(list, {"r0", "r1", "r2", "r3", "r4"});
  // Rows 0, 2 and 3 are selected. NoUpdate moves the current row without changing that selection,
  // so Delete removes all three and leaves r1 and r4.
  for (int row : {0, 2, 3}) list.item(row)->setSelected(true);
  list.setCurrentRow(3, QItemSelectionModel::NoUpdate);
  SBH_KeyDown(&list, vk::Delete, TShiftState());
  EXPECT_EQ(rowsOf(list), QStringList({"r1", "r4"}));

  // Ctrl+A selects every remaining row, here 2.
  SBH_KeyDown(&list, 'A', ssCtrl);
  EXPECT_EQ(list.selectedItems().size(), 2);

  QApplication::clipboard()->setText("pasted row");
  // Ctrl+V appends the clipboard text as a new last row.
  SBH_KeyDown(&list, 'V', ssCtrl);
  EXPECT_EQ(rowsOf(list).last(), "pasted row");
  QLabel notAList;
  // A widget that is no list box is passed to show that other widgets are accepted.
  SBH_KeyDown(&notAList, vk::Delete, TShiftState());  // ignored without a crash

  QListWidget empty;
  SBH_KeyDown(&empty, 'V', ssCtrl);
  EXPECT_EQ(empty.count(), 0) << "an empty list box is left alone";
}

TEST(ListBoxes, ClearFreesObjectsAndFindIsExact) {
  int freed = 0;
  QListWidget list;
  LB_AddObject(&list, "Alpha", new CountedItem(freed));
  LB_AddObject(&list, "beta", nullptr);
  LB_AddObject(&list, "alpha", new CountedItem(freed));
  // The search is case-sensitive, so "Alpha" at row 0 is passed over and row 2 is found; "ALPHA"
  // matches nothing, and a null list gives -1.
  EXPECT_EQ(FindInLB(QString("alpha"), &list), 2);
  EXPECT_EQ(FindInLB(std::string("ALPHA"), &list), -1);
  EXPECT_EQ(FindInLB(QString("beta"), nullptr), -1);
  ClearLB(&list);
  // Only the two rows with objects free anything; the row with a null object adds nothing to the
  // count.
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(list.count(), 0);
}
