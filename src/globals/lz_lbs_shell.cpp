/*
 * Provides a folder tree, a file list for one folder and a mask combo box that feed one another,
 * plus routines run on them. Selecting a node in TShellTreeView passes its path to the linked
 * TShellListView through SetRoot, and TFilterComboBox passes its mask through SetMask; each of
 * these rereads the folder with Refresh. The list also watches its root folder and rereads it
 * after a single-shot timer, keeping the selected file. Links are held in QPointer, so a destroyed
 * partner reads as nullptr and is skipped.
 */
#include "lz_lbs_shell.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include "lz_strings.h"

namespace {

// The slash is appended only when missing, so the root "/" stays "/".
QString withTrailingSlash(const QString& path) { return path.endsWith('/') ? path : path + "/"; }

// Descendants are collapsed before the node itself, so reopening the node later shows its
// subfolders closed.
void collapseWithDescendants(QTreeView* tree, const QModelIndex& node) {
  const QAbstractItemModel* model = tree->model();
  for (int row = 0; row < model->rowCount(node); ++row) {
    const QModelIndex child = model->index(row, 0, node);
    if (tree->isExpanded(child)) collapseWithDescendants(tree, child);
  }
  tree->collapse(node);
}

// The tree shows folders only, yet its model looks up the type and the
// icon of every file of a folder that changes (by the file's content type):
// while a run writes a thousand files in the shown folder, that took a
// third of the run. Files get neither; folders and drives are served as
// before.
class FolderIconProvider : public QFileIconProvider {
 public:
  // Forwards unchanged; it is declared so that overriding the QFileInfo overload does not hide
  // this one.
  QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
  QIcon icon(const QFileInfo& info) const override {
    // Returning an empty icon for a file skips the lookup of its content type.
    return info.isDir() ? QFileIconProvider::icon(info) : QIcon();
  }
  QString type(const QFileInfo& info) const override {
    return info.isDir() ? QFileIconProvider::type(info) : QString();
  }
};

QStringList namePatterns(const QString& mask) {
  QStringList patterns;
  // For example, "*.xml; *.txt;;" gives {"*.xml", "*.txt"}. "*.*" becomes "*" so files without an
  // extension match too, and an empty mask matches everything.
  for (const QString& part : mask.split(';', Qt::SkipEmptyParts)) {
    const QString pattern = part.trimmed();
    if (pattern.isEmpty()) continue;
    patterns << (pattern == "*.*" ? QString("*") : pattern);
  }
  if (patterns.isEmpty()) patterns << "*";
  return patterns;
}

}  // namespace

// ---------------------------------------------------------------- tree

TShellTreeView::TShellTreeView(QWidget* parent, const QString& name)
    : QTreeView(parent), model_(new QFileSystemModel(this)) {
  setObjectName(name);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  // A single provider, static so that it outlives every tree model that points to it.
  static FolderIconProvider folderIcons;
  model_->setIconProvider(&folderIcons);
  model_->setRootPath(QDir::rootPath());
  setModel(model_);
  // Only the name column stays visible; the size, type and date columns are hidden.
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // currentChanged covers clicks, keys and SetPath alike. The linked list moves to the new folder
  // before pathChanged is emitted.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    const QString path = Path();
    if (list_) list_->SetRoot(path);
    emit pathChanged(path);
  });
}

QString TShellTreeView::NodePath(const QModelIndex& node) const {
  if (!node.isValid()) return QString();
  return withTrailingSlash(model_->filePath(node));
}

QString TShellTreeView::Path() const { return NodePath(currentIndex()); }

void TShellTreeView::SetPath(const QString& path) {
  const QString folder = QDir::cleanPath(path);
  // For example, "/tmp/x/" is cleaned to "/tmp/x". A file path or a missing folder clears the
  // current node, which through currentChanged gives the linked list an empty root.
  if (path.isEmpty() || !QFileInfo(folder).isDir()) {
    setCurrentIndex(QModelIndex());
    return;
  }
  const QModelIndex node = model_->index(folder);
  // Ancestors are expanded first so the node is visible when it becomes current and is scrolled
  // to.
  for (QModelIndex parent = node.parent(); parent.isValid(); parent = parent.parent()) expand(parent);
  setCurrentIndex(node);
  scrollTo(node);
}

void TShellTreeView::SetShellListView(TShellListView* list) {
  list_ = list;
  // A newly linked list shows the current folder at once.
  if (list_) list_->SetRoot(Path());
}

// ---------------------------------------------------------------- list

TShellListView::TShellListView(QWidget* parent, const QString& name)
    : QTreeWidget(parent), watcher_(new QFileSystemWatcher(this)), folderChanged_(new QTimer(this)) {
  setObjectName(name);
  setHeaderLabels({"Name", "Size", "Type", "Date Modified"});
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);
  // A batch that writes many files is answered by one reading.
  folderChanged_->setSingleShot(true);
  folderChanged_->setInterval(KFolderChangeDelayMs);
  // Each change restarts the timer, so a burst of changes gives one reread KFolderChangeDelayMs
  // after the last one.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, folderChanged_, qOverload<>(&QTimer::start));
  connect(folderChanged_, &QTimer::timeout, this, &TShellListView::RefreshAfterFolderChange);
}

void TShellListView::SetRoot(const QString& folder) {
  // Only one folder is watched at a time, so the previous root is dropped first.
  if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
  root_ = folder;
  // The root is watched only when it exists as a folder; an empty root leaves the list empty.
  if (!root_.isEmpty() && QFileInfo(root_).isDir()) watcher_->addPath(root_);
  Refresh();
}

void TShellListView::RefreshAfterFolderChange() {
  const int row = ItemIndex();
  const QString selected = row >= 0 ? Caption(row) : QString();
  // Blocks this widget's own signals (such as currentItemChanged) while the list is cleared,
  // reread and reselected.
  const QSignalBlocker quiet(this);
  Refresh();
  // The old selection is found again by file name; when that file is gone, nothing is selected.
  for (int i = 0; i < Count() && !selected.isEmpty(); ++i) {
    if (Caption(i) != selected) continue;
    SetItemIndex(i);
    break;
  }
}

void TShellListView::SetMask(const QString& mask) {
  mask_ = mask;
  Refresh();
}

void TShellListView::Refresh() {
  clear();
  if (root_.isEmpty()) return;
  const QDir dir(root_);
  if (!dir.exists()) return;
  const QLocale locale;
  const QFileInfoList files =
      dir.entryInfoList(namePatterns(mask_), QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  QList<QTreeWidgetItem*> items;
  items.reserve(files.size());
  for (const QFileInfo& file : files) {
    // Sizes round up to whole kilobytes: 1 byte gives "1 KB", 1025 bytes "2 KB", and an empty file
    // "0 KB".
    const QString size = QString::number((file.size() + 1023) / 1024) + " KB";
    // The type is the upper-cased extension, so "report.xml" gives "XML File"; a file without an
    // extension gives "File".
    const QString type = file.suffix().isEmpty() ? QString("File") : file.suffix().toUpper() + " File";
    items << new QTreeWidgetItem(
        QStringList{file.fileName(), size, type, locale.toString(file.lastModified(), QLocale::ShortFormat)});
  }
  // Items are built first and added in one call rather than one at a time.
  addTopLevelItems(items);
}

QString TShellListView::Caption(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(0) : QString();
}

QString TShellListView::FilePath(int row) const {
  // Joins the root and the file name; an out-of-range row gives an empty string.
  return row >= 0 && row < Count() ? QDir(root_).filePath(Caption(row)) : QString();
}

int TShellListView::ItemIndex() const {
  QTreeWidgetItem* item = currentItem();
  // A current item that is not selected counts as no selection, giving -1.
  return item && item->isSelected() ? indexOfTopLevelItem(item) : -1;
}

void TShellListView::SetItemIndex(int row) {
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    setCurrentItem(item);
  } else {
    // Any row out of range, -1 included, clears both the selection and the current item.
    clearSelection();
    setCurrentItem(nullptr);
  }
}

// ---------------------------------------------------------------- filter

TFilterComboBox::TFilterComboBox(QWidget* parent, const QString& name) : QComboBox(parent) {
  setObjectName(name);
  setEditable(true);
  // A typed mask is used, not added to the captions.
  setInsertPolicy(QComboBox::NoInsert);
  // Text the user types marks the line as modified; text set from the
  // list or by the program does not.
  connect(this, &QComboBox::currentTextChanged, this, [this] {
    // Choosing an item or setting text from code leaves the line unmodified, so the mask applies
    // at once; text being typed waits for typingEnded.
    if (!lineEdit()->isModified()) ApplyMask();
  });
  const auto typingEnded = [this] {
    // The flag is reset so that later changes from code apply immediately again.
    lineEdit()->setModified(false);
    ApplyMask();
  };
  connect(lineEdit(), &QLineEdit::editingFinished, this, typingEnded);
  // activated covers choosing an item with mouse or keys, including the same item again.
  connect(this, qOverload<int>(&QComboBox::activated), this, typingEnded);
}

void TFilterComboBox::SetFilter(const QString& filter) {
  // The text shown before the new filter is kept, so a text restored from settings before the
  // filter arrives survives it.
  const QString shown = currentText();
  filter_ = filter;
  QStringList captions;
  masks_.clear();
  const QStringList parts = filter.split('|');
  // Reads caption and mask pairs; a trailing caption without a mask is dropped. For example,
  // "XML|*.xml|All|*.*" gives captions XML and All with masks *.xml and *.*.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    captions << parts[i];
    masks_ << parts[i + 1];
  }
  {
    // Signals stay blocked while the items are rebuilt, so the intermediate states do not each
    // send a mask; ApplyMask runs once afterwards.
    const QSignalBlocker blocker(this);
    clear();
    addItems(captions);
    const int index = findText(shown);
    // A known caption is selected again, and an empty text picks the first item; any other text
    // stays as a typed mask with no item chosen.
    if (index >= 0 || shown.isEmpty()) {
      setCurrentIndex(index >= 0 ? index : (captions.isEmpty() ? -1 : 0));
    } else {
      setCurrentIndex(-1);
      setEditText(shown);
    }
  }
  ApplyMask();
}

QString TFilterComboBox::Mask() const {
  const int index = findText(currentText());
  // When the shown text is a caption, its mask is used; otherwise the text itself is the mask, as
  // with a typed "*.tei;*.xml".
  return index >= 0 && index < masks_.size() ? masks_[index] : currentText();
}

void TFilterComboBox::SetShellListView(TShellListView* list) {
  list_ = list;
  ApplyMask();
}

void TFilterComboBox::ApplyMask() {
  // SetMask rereads the folder, so each call costs one Refresh.
  if (list_) list_->SetMask(Mask());
}

// ---------------------------------------------------------------- routines

void STV_Click(TShellTreeView* Tree, QPersistentModelIndex& LastNode) {
  if (!Tree) return;
  const QModelIndex selected = Tree->currentIndex();
  if (!selected.isValid()) return;
  const QString lastPath = Tree->NodePath(LastNode);
  const QString selectedPath = Tree->NodePath(selected);
  if (Tree->isExpanded(selected)) {
    // An open folder closes unless the last clicked one lies in its branch.
    if (!lastPath.contains(selectedPath)) collapseWithDescendants(Tree, selected);
    return;
  }
  // Clicking outside the last node's branch toggles the last node: it collapses with its
  // subfolders when open and expands otherwise.
  if (LastNode.isValid() && !selectedPath.contains(lastPath)) {
    if (Tree->isExpanded(LastNode))
      collapseWithDescendants(Tree, LastNode);
    else
      Tree->expand(LastNode);
  }
  // Only a closed clicked folder reaches this point; it opens and becomes the new last node.
  Tree->expand(selected);
  LastNode = selected;
}

void STV_ShellListViewUpdate(TShellListView* List, TShellTreeView* Tree) {
  if (!List || !Tree) return;
  const int row = List->ItemIndex();
  const QString path = Tree->Path();
  // Clearing and then restoring the path, with events processed between, makes currentChanged fire
  // twice, so a linked list is emptied and then reread.
  Tree->SetPath(QString());
  QCoreApplication::processEvents();
  Tree->SetPath(path);
  // A list not linked to this tree is given the folder directly.
  if (Tree->ShellListView() != List) List->SetRoot(path);
  // The old row index is selected again; when the list has shrunk past it, the selection is
  // cleared.
  List->SetItemIndex(row);
  QCoreApplication::processEvents();
}

void SLV_ScrollToMiddle(TShellListView* List) {
  if (!List || !List->currentItem()) return;
  List->scrollToItem(List->currentItem(), QAbstractItemView::PositionAtCenter);
}

void STV_ScrollToMiddle(TShellTreeView* Tree) {
  if (!Tree || !Tree->currentIndex().isValid()) return;
  Tree->scrollTo(Tree->currentIndex(), QAbstractItemView::PositionAtCenter);
}

bool SLV_DeleteFile(TShellListView* List, const std::string& FileName) {
  const QString path = QString::fromStdString(FileName);
  // The path is checked with isFile first, so a folder or a missing path is reported rather than
  // removed.
  if (!QFileInfo(path).isFile() || !QFile::remove(path)) {
    MessBox("Could not delete " + FileName);
    return false;
  }
  if (!List) return true;
  // Rows are compared by absolute path, so a relative FileName still finds its row.
  const QString deleted = QFileInfo(path).absoluteFilePath();
  for (int row = 0; row < List->Count(); ++row) {
    if (QFileInfo(List->FilePath(row)).absoluteFilePath() != deleted) continue;
    delete List->takeTopLevelItem(row);
    // The row now at the deleted row's index becomes current: the next file, or none when the last
    // row was deleted.
    List->SetItemIndex(row);
    break;
  }
  return true;
}

int SLV_FindItem(const TShellListView* List, const QString& Caption) {
  if (!List) return -1;
  for (int row = 0; row < List->Count(); ++row)
    if (List->Caption(row) == Caption) return row;
  return -1;
}
