/*
 * Attaches object pointers to list-box rows, handles the shared list-box keys, clean-up and
 * lookup, and provides a list box that keeps itself sorted. Each pointer is stored as a quintptr
 * under kObjectRole in the row's item data. swapRows moves the pointer together with the text, so
 * a moved row keeps its object. ClearLB is the place here that frees these objects. TSortedListBox
 * re-sorts whenever its model reports inserted rows; sorting_ stops its own re-insertions from
 * triggering another sort.
 */
#include "lz_lbs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <algorithm>

#include "lz_tso.h"

namespace {

// Item data role that carries a row's object pointer.
constexpr int kObjectRole = Qt::UserRole + 0x4C42;

// Swaps text and object data in place instead of moving the items, so the selection stays at the
// old positions; callers therefore reselect afterwards.
void swapRows(QListWidget* list, int a, int b) {
  QListWidgetItem* first = list->item(a);
  QListWidgetItem* second = list->item(b);
  const QString text = first->text();
  const QVariant object = first->data(kObjectRole);
  first->setText(second->text());
  first->setData(kObjectRole, second->data(kObjectRole));
  second->setText(text);
  second->setData(kObjectRole, object);
}

void selectOnly(QListWidget* list, int row) {
  list->clearSelection();
  if (row >= 0 && row < list->count()) list->setCurrentRow(row);
}

void deleteSelectedRows(QListWidget* list) {
  QList<int> rows;
  for (const QListWidgetItem* item : list->selectedItems()) rows << list->row(item);
  // With zero or one selected row, that row is removed and the row now at its index becomes
  // current: the next row, or none when the last row was deleted.
  if (rows.size() <= 1) {
    const int row = rows.isEmpty() ? -1 : rows.front();
    if (row < 0) return;
    delete list->takeItem(row);
    selectOnly(list, row);
    return;
  }
  // Rows are sorted and deleted from the highest index down, so earlier removals do not shift
  // indexes still to be removed. For example, with rows 2 and 5 selected, 5 goes first, then 2.
  std::sort(rows.begin(), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete list->takeItem(*it);
  // Deleted from the bottom up, the last deleted row is the top one: the
  // row that now stands at its position becomes current.
  if (list->count() > 0 && list->currentRow() >= 0) selectOnly(list, std::min(rows.front(), list->count() - 1));
  list->viewport()->update();
}

}  // namespace

TObject* LB_Object(const QListWidget* ListBox, int Row) {
  if (!ListBox || Row < 0 || Row >= ListBox->count()) return nullptr;
  // Reads back the pointer stored by LB_SetObject. A row that never got one holds a null QVariant,
  // whose quintptr value is 0, giving nullptr.
  return reinterpret_cast<TObject*>(ListBox->item(Row)->data(kObjectRole).value<quintptr>());
}

void LB_SetObject(QListWidget* ListBox, int Row, TObject* Object) {
  if (!ListBox || Row < 0 || Row >= ListBox->count()) return;
  ListBox->item(Row)->setData(kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(Object)));
}

int LB_AddObject(QListWidget* ListBox, const QString& Text, TObject* Object) {
  ListBox->addItem(Text);
  const int row = ListBox->count() - 1;
  LB_SetObject(ListBox, row, Object);
  return row;
}

void LB_AddObjects(QListWidget* ListBox, const std::vector<std::pair<QString, TObject*>>& Rows) {
  for (const auto& [text, object] : Rows) {
    // The data is set before addItem, so a rowsInserted handler such as TSortedListBox's already
    // sees each row's object.
    auto* item = new QListWidgetItem(text);
    item->setData(kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    ListBox->addItem(item);
  }
}

void SBH_KeyDown(QObject* Sender, uint16_t Key, TShiftState Shift) {
  auto* list = qobject_cast<QListWidget*>(Sender);
  if (!list || list->count() == 0) return;
  const int row = list->currentRow();
  // Moving a row requires the current row to be selected as well, not only current.
  const bool selected = row >= 0 && list->item(row)->isSelected();
  // Alt is checked with testFlag, so Alt together with other modifiers still moves rows; Ctrl+A
  // and Ctrl+V need Ctrl alone.
  if (Key == vk::Prior && Shift.testFlag(ssAlt)) {
    if (selected && row > 0) {
      swapRows(list, row, row - 1);
      selectOnly(list, row - 1);
    }
  } else if (Key == vk::Next && Shift.testFlag(ssAlt)) {
    if (selected && row < list->count() - 1) {
      swapRows(list, row, row + 1);
      selectOnly(list, row + 1);
    }
  } else if (Key == vk::Delete) {
    deleteSelectedRows(list);
  } else if (Key == 'A' && Shift == TShiftState(ssCtrl)) {
    list->selectAll();
  } else if (Key == 'V' && Shift == TShiftState(ssCtrl)) {
    // Pasted text becomes a row without an object.
    list->addItem(QGuiApplication::clipboard()->text());
  }
}

void ClearLB(QListWidget* ListBox) {
  if (!ListBox) return;
  // Objects are freed before clear(), which removes the items holding the only record of the
  // pointers; a row without an object gives nullptr, and deleting nullptr does nothing.
  for (int i = 0; i < ListBox->count(); ++i) delete LB_Object(ListBox, i);
  ListBox->clear();
}

void ClearListBoxes(QWidget* Window) {
  if (!Window) return;
  // findChildren searches recursively, so list boxes inside nested containers are cleared too.
  for (QListWidget* list : Window->findChildren<QListWidget*>()) ClearLB(list);
}

int FindInLB(const QString& Text, const QListWidget* ListBox) {
  if (!ListBox) return -1;
  for (int i = 0; i < ListBox->count(); ++i)
    if (ListBox->item(i)->text() == Text) return i;
  return -1;
}

int FindInLB(const std::string& Text, const QListWidget* ListBox) {
  return FindInLB(QString::fromStdString(Text), ListBox);
}

TSortedListBox::TSortedListBox(QWidget* parent, const QString& name) : QListWidget(parent) {
  setObjectName(name);
  // Every insertion path ends in the model's rowsInserted signal, so this one connection covers
  // addItem, addItems and insertItem alike.
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { RowsAdded(first, last); });
}

// Case-insensitive comparison: equal texts give false both ways, so the stable sort keeps them in
// arrival order.
bool TSortedListBox::Before(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

void TSortedListBox::AddOrderedItems(const QStringList& texts) {
  // sorting_ makes RowsAdded return at once, so the batch skips the order check; the caller
  // vouches for the order.
  sorting_ = true;
  addItems(texts);
  sorting_ = false;
}

void TSortedListBox::RowsAdded(int first, int last) {
  if (sorting_) return;
  // The rows around the new ones are in order already.
  const int from = std::max(first - 1, 0), to = std::min(last + 1, count() - 1);
  bool inOrder = true;
  for (int row = from; row < to && inOrder; ++row) inOrder = !Before(item(row + 1)->text(), item(row)->text());
  if (inOrder) return;
  sorting_ = true;
  QList<QListWidgetItem*> rows;
  rows.reserve(count());
  // Rows are taken from the end so the remaining indexes stay valid; reversing restores the old
  // order, so the stable sort keeps equal texts as they were.
  for (int row = count() - 1; row >= 0; --row) rows.append(takeItem(row));
  std::reverse(rows.begin(), rows.end());
  std::stable_sort(rows.begin(), rows.end(),
                   [](const QListWidgetItem* a, const QListWidgetItem* b) { return Before(a->text(), b->text()); });
  // Re-adding fires rowsInserted again; sorting_ keeps that from re-entering this method.
  for (QListWidgetItem* row : rows) addItem(row);
  sorting_ = false;
}
