// The folder tree, the file list that shows the tree's folder and the file
// filter box, with the routines the control window runs on them.
#pragma once

#include <QComboBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QTreeView>
#include <QTreeWidget>

class QFileSystemModel;
class QFileSystemWatcher;
class QTimer;
class TShellListView;

// Folder tree over the file system (folders only, from "/"). Its "path" is
// the selected folder with a trailing "/", or empty when none is selected;
// a linked file list follows it.
class TShellTreeView : public QTreeView {
  Q_OBJECT
  Q_PROPERTY(QString path READ Path WRITE SetPath NOTIFY pathChanged)

 public:
  explicit TShellTreeView(QWidget* parent = nullptr, const QString& name = QString());

  QString Path() const;
  // Selects the folder (expanding its parents) and scrolls it into view;
  // an empty or missing folder clears the selection.
  void SetPath(const QString& path);
  void SetShellListView(TShellListView* list);
  TShellListView* ShellListView() const { return list_; }
  // The folder of a node with a trailing "/" ("/" for the root node).
  QString NodePath(const QModelIndex& node) const;
  QFileSystemModel* FileSystemModel() const { return model_; }

 signals:
  void pathChanged(const QString& path);

 private:
  QFileSystemModel* model_;
  QPointer<TShellListView> list_;
};

// The files of one folder that match the mask, sorted by name without
// regard to case, read at once when the folder or the mask changes, and
// again shortly after files come, go or change in the folder (the selected
// file stays selected then).
class TShellListView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TShellListView(QWidget* parent = nullptr, const QString& name = QString());

  // How long after the last change in the folder the list is read again.
  static constexpr int KFolderChangeDelayMs = 250;

  QString Root() const { return root_; }
  void SetRoot(const QString& folder);
  // File masks separated by ";" ("*.xml;*.txt"); "*.*" matches every file,
  // also one without an extension; letter case is ignored.
  QString Mask() const { return mask_; }
  void SetMask(const QString& mask);
  // Reads the folder again.
  void Refresh();

  int Count() const { return topLevelItemCount(); }
  QString Caption(int row) const;
  // The full path of a row's file.
  QString FilePath(int row) const;
  int ItemIndex() const;
  void SetItemIndex(int row);

 private:
  // Reads the folder again after a change in it, keeping the selected file
  // selected without announcing it as a new selection.
  void RefreshAfterFolderChange();

  QString root_;
  QString mask_ = "*.*";
  QFileSystemWatcher* watcher_;
  QTimer* folderChanged_;
};

// File filter box. Its "filter" reads "caption|mask|caption|mask..."; the
// captions are its items and the chosen item's mask goes to the linked file
// list. A mask typed into the box ("*.tei;*.xml") goes to the list when the
// typing ends (Enter or leaving the box). The shown text can be set before
// the filter (as the settings are restored): a later filter keeps it, as a
// typed mask when it is none of its captions.
class TFilterComboBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QString filter READ Filter WRITE SetFilter)

 public:
  explicit TFilterComboBox(QWidget* parent = nullptr, const QString& name = QString());

  QString Filter() const { return filter_; }
  void SetFilter(const QString& filter);
  // The mask of the chosen item; the shown text itself when it is no caption.
  QString Mask() const;
  // Links the file list (nullptr unlinks) and gives it the current mask.
  void SetShellListView(TShellListView* list);

 private:
  void ApplyMask();

  QString filter_;
  QStringList masks_;
  QPointer<TShellListView> list_;
};

// Accordion behaviour after a click in the folder tree; LastNode is the
// caller's last clicked node, updated here.
void STV_Click(TShellTreeView* Tree, QPersistentModelIndex& LastNode);
// Reads the file list again for the tree's folder and selects the same row.
void STV_ShellListViewUpdate(TShellListView* List, TShellTreeView* Tree);
// Scroll the selected row / node to the middle of the visible rows (to the
// start or end where the list is too short for that).
void SLV_ScrollToMiddle(TShellListView* List);
void STV_ScrollToMiddle(TShellTreeView* Tree);
// Deletes the file without asking; only once it is gone, removes its row
// and selects the row now at the same index. A failure is reported and
// leaves the list as it was; the result tells whether the file was deleted.
bool SLV_DeleteFile(TShellListView* List, const std::string& FileName);
// Index of the first row whose caption equals Caption (case-sensitive), -1
// when none.
int SLV_FindItem(const TShellListView* List, const QString& Caption);
