// The folder browser of the control window's Files page: the folder tree
// and the file view, the two file lists of full paths that batch work and
// macros read, recursive searches, renaming in place, their keys, popups
// and status texts, and the main-menu items that open the other windows.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "control_hooks.h"
#include "lz_clipboard.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_widgets_statusbar.h"
#include "unitbrowser.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitprot.h"
#include "unitquery.h"
#include "unitunicode.h"

namespace {

// Conversions between std::string and QString for the calls into the string and file helpers,
// which take std::string, and the Qt widgets, which take QString.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// The edit is a child of the page but is added to no layout, so it sits over the page's other
// widgets instead of taking a place among them. It stays hidden until showOverRow places and shows
// it.
QLineEdit* FloatingEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->hide();
  return edit;
}

// Windows that were never created are skipped. Each call moves the window back to the fixed place
// before showing it.
void ShowWindowAt(QWidget* window, int left, int top) {
  if (!window) return;
  window->move(left, top);
  window->show();
  window->raise();
}

// A rename that did not happen, with the reason the user can act on.
void ReportFailedRename(const std::string& From, const std::string& To) {
  // The target's existence picks the message. An existing target gets a message naming it; any
  // other failure gets the plain one.
  if (FileExists_(To))
    MessBox(To + " exists.\r\n    " + ExtractFileName_(From) + " was not renamed.");
  else
    MessBox("Could not rename " + From + "\r\n    to " + To);
}

// The rename fields show the new name in one edit box over the item's
// row; the old name is kept, unseen, in its own field.
void placeOverRow(QLineEdit* edit, const QAbstractItemView* view, const QRect& row, QWidget* page) {
  // The row rectangle is in viewport coordinates and the edit's parent is the page, hence the
  // mapping. The width is at least 200: a 500-pixel viewport with the row at 0 gives 500, a
  // 150-pixel one gives 200. The height is at least the edit's own size hint, so a thin row still
  // shows a usable box.
  const QPoint topLeft = view->viewport()->mapTo(page, row.topLeft());
  edit->setGeometry(topLeft.x(), topLeft.y(), std::max(200, view->viewport()->width() - row.left()),
                    std::max(row.height(), edit->sizeHint().height()));
}

// Raised so that it lies above the view it covers, and focused so that its Enter and Escape
// handlers receive the keys.
void showOverRow(QLineEdit* edit) {
  edit->show();
  edit->raise();
  edit->setFocus();
}

}  // namespace

// ---------------------------------------------------------------- design

void TForm1::BuildFileListPages(QVBoxLayout* Column) {
  // Builds the two list tabs and the floating rename fields. This uses pcFileLists, tsShellList,
  // ShellTreeView1 and ShellListView1, which must exist before the call.
  tsFileList2 = new QWidget;
  tsFileList2->setObjectName("tsFileList2");
  pcFileLists->addTab(tsFileList2, "Filelist");
  lbFileList = new QListWidget;
  lbFileList->setObjectName("lbFileList");
  // When this is checked, FindFilesInDir leaves its results in SlGlobFiles only and does not fill
  // the list widget.
  cbStringListOnly = new QCheckBox("Store in stringlist only (for larege datasets)");
  cbStringListOnly->setObjectName("cbStringListOnly");
  sb5 = new TStatusBar(nullptr, "sb5");
  auto* list1 = new QVBoxLayout(tsFileList2);
  list1->addWidget(lbFileList, 1);
  list1->addWidget(cbStringListOnly);
  list1->addWidget(sb5);

  tsFilelist3 = new QWidget;
  tsFilelist3->setObjectName("tsFilelist3");
  pcFileLists->addTab(tsFilelist3, "Filelist 2");
  lbFileList2 = new QListWidget;
  lbFileList2->setObjectName("lbFileList2");
  sb6 = new TStatusBar(nullptr, "sb6");
  auto* list2 = new QVBoxLayout(tsFilelist3);
  list2->addWidget(lbFileList2, 1);
  list2->addWidget(sb6);

  // The rename fields float over the rows they rename.
  edOldFN = FloatingEdit(tsShellList, "edOldFN");
  edNewFN = FloatingEdit(tsShellList, "edNewFN");
  edOldFN1 = FloatingEdit(tsFileList2, "edOldFN1");
  edNewFN1 = FloatingEdit(tsFileList2, "edNewFN1");

  // edPath follows the tree's path and navigates it on Enter; those connections are made in
  // ConnectFilesHandlers.
  auto* pathRow = new QHBoxLayout;
  edPath = new QLineEdit;
  edPath->setObjectName("edPath");
  btAllFilesToList1 = new QPushButton("Files --> List 1");
  btAllFilesToList1->setObjectName("btAllFilesToList1");
  pathRow->addWidget(edPath, 1);
  pathRow->addWidget(btAllFilesToList1);
  Column->addLayout(pathRow);

  // With this policy the views emit customContextMenuRequested, which popupAt in BuildFilesMenus
  // turns into the popups.
  for (QWidget* view : std::initializer_list<QWidget*>{ShellTreeView1, ShellListView1, lbFileList, lbFileList2})
    view->setContextMenuPolicy(Qt::CustomContextMenu);
  // One line a path: the lists lay out a hundred thousand rows at once.
  lbFileList->setUniformItemSizes(true);
  lbFileList2->setUniformItemSizes(true);
}

void TForm1::BuildFilesMenus() {
  pmShellTreeView = new QMenu(this);
  pmShellTreeView->setObjectName("pmShellTreeView");
  // FindFilesInDir itself switches to list 1's tab. The list 2 action switches to its own tab
  // after the search has finished.
  pmShellTreeView->addAction("Find files (List 1)", this, [this] {
    FindFilesInDir(lbFileList, sb5);
    pcFileLists->setCurrentWidget(tsFileList2);
  });
  pmShellTreeView->addAction("Find files (List 2)", this, [this] {
    FindFilesInDir(lbFileList2, sb6);
    pcFileLists->setCurrentWidget(tsFilelist3);
  });
  // A toggle: when the tree is linked to the file view it is unlinked, otherwise it is linked
  // again.
  pmShellTreeView->addAction("Unhook file list", this, [this] {
    ShellTreeView1->SetShellListView(ShellTreeView1->ShellListView() ? nullptr : ShellListView1);
  });

  pmShellListView = new QMenu(this);
  pmShellListView->setObjectName("pmShellListView");
  pmShellListView->addAction("All files to filelist 1", this, [this] { AllFilesToFileList(lbFileList, tsFileList2); });
  pmShellListView->addAction("All files to filelist 2", this,
                             [this] { AllFilesToFileList(lbFileList2, tsFilelist3); });
  // Each action on the file view checks for a current row first, so none of them reads the path of
  // a missing row.
  pmShellListView->addAction("Single file to filelist (F6)", this, [this] {
    if (ShellListView1->ItemIndex() >= 0) AddToFileList(SelectedFileViewPath());
  });
  pmShellListView->addAction("Toggle Preview", this, [this] { cbPreview->setChecked(!cbPreview->isChecked()); });
  pmShellListView->addAction("Filename to clipboard (CTRL+F2)", this, [this] {
    if (ShellListView1->ItemIndex() >= 0) gs::setClipboardText(ShellListView1->Caption(ShellListView1->ItemIndex()));
  });
  pmShellListView->addAction("Path + filename to clipboard (F3)", this, [this] {
    if (ShellListView1->ItemIndex() >= 0) gs::setClipboardText(SelectedFileViewPath());
  });
  pmShellListView->addAction("Delete file (Del)", this, [this] {
    if (ShellListView1->ItemIndex() < 0) return;
    const QString path = SelectedFileViewPath();
    if (YesNoDlg("Do you want to delete\r\n   " + path)) DeleteFileInShellListView_(s(path));
  });
  pmShellListView->addAction("Rename (F2)", this, [this] { ShowReplaceEdit(true); });

  pmLBFileList = new QMenu(this);
  pmLBFileList->setObjectName("pmLBFileList");
  pmLBFileList->addAction("Empty list", this, [this] { lbFileList->clear(); });
  pmLBFileList->addAction("Empty list + reload", this, [this] {
    lbFileList->clear();
    AllFilesToFileList(lbFileList2, tsFilelist3);
  });
  // The lines are joined with CRLF, and trimming drops leading or trailing blank lines.
  pmLBFileList->addAction("List to clipboard", this, [this] {
    QStringList lines;
    for (int i = 0; i < lbFileList->count(); ++i) lines << lbFileList->item(i)->text();
    gs::setClipboardText(lines.join("\r\n").trimmed());
    MessBox("Data is in clipboard.");
  });
  // A case-insensitive and stable sort: names that differ only in case keep their relative order.
  // For example "b.xml", "A.xml", "a.xml" becomes "A.xml", "a.xml", "b.xml".
  pmLBFileList->addAction("Resort", this, [this] {
    QStringList items;
    for (int i = 0; i < lbFileList->count(); ++i) items << lbFileList->item(i)->text();
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    lbFileList->clear();
    lbFileList->addItems(items);
  });

  pmLBFilelist2 = new QMenu(this);
  pmLBFilelist2->setObjectName("pmLBFilelist2");
  MenuItem37 = pmLBFilelist2->addAction("Overwrite left with right file");
  MenuItem37->setObjectName("MenuItem37");

  // Item views report the requested position in viewport coordinates, so the viewport maps it to
  // screen coordinates for the popup.
  auto popupAt = [this](QAbstractItemView* view, QMenu* menu) {
    connect(view, &QWidget::customContextMenuRequested, this,
            [view, menu](const QPoint& at) { menu->popup(view->viewport()->mapToGlobal(at)); });
  };
  popupAt(ShellTreeView1, pmShellTreeView);
  popupAt(ShellListView1, pmShellListView);
  popupAt(lbFileList, pmLBFileList);
  popupAt(lbFileList2, pmLBFilelist2);

  // Main menu
  mnApplication = menuBar()->addMenu("Application");
  mnApplication->setObjectName("mnApplication");
  // Through the close query: every editor is asked first.
  mnApplication->addAction("Close", this, [this] { BitBtn1Click(); });
  // A bare action on the menu bar rather than a submenu: one click switches to the page of open
  // files.
  menuBar()->addAction("Files", this, [this] { PageControl1->setCurrentWidget(tsOpenForms); });
  mnForms = menuBar()->addMenu("Forms");
  mnForms->setObjectName("mnForms");
  mnForms->addAction("Macros", this, [] { ShowWindowAt(frMacros, 20, 20); });
  mnForms->addAction("Log", this, [] { ShowWindowAt(frProt, 20, 20); });
  mnForms->addAction("Queries", this, [] { ShowWindowAt(frQuery1, 100, 100); });
  mnForms->addAction("Inspector form", this, [] { ShowWindowAt(frPreview, 20, 20); });
  mnForms->addAction("Unicode charts", this, [] { ShowWindowAt(frUnicode, 100, 100); });
  // The browser window is shown first; the map is loaded only if that window exists.
  mnForms->addAction("Geonames", this, [] {
    ShowWindowAt(frBrowser, 20, 20);
    if (frBrowser) frBrowser->ShowOpenStreetMap();
  });
}

// ---------------------------------------------------------------- handlers

void TForm1::ConnectFilesHandlers() {
  // The menus are built first because the handlers below add to pmShortCuts and rely on the
  // widgets made by BuildFileListPages.
  BuildFilesMenus();

  // The signal fires only on changes, so the current path is also copied in once by hand.
  connect(ShellTreeView1, &TShellTreeView::pathChanged, edPath, &QLineEdit::setText);
  edPath->setText(ShellTreeView1->Path());
  // Only Enter is taken; every other key reaches the edit as usual.
  gs::OnKeyDown(edPath, [this](QKeyEvent* key) {
    if (!gs::IsEnter(key)) return;
    key->accept();
    ShellTreeView1->SetPath(edPath->text());
  });
  connect(ShellTreeView1, &QTreeView::clicked, this, [this] { STV_Click(ShellTreeView1, Last_No); });
  gs::OnKeyDown(ShellTreeView1, [this](QKeyEvent* key) { ShellTreeView1KeyDown(key); });

  gs::OnKeyDown(ShellListView1, [this](QKeyEvent* key) { ShellListView1KeyDown(key); });
  // Moving the current item shows a 0-based index, while a click shows a 1-based row with the
  // caption. For example, the third of ten files shows "2:10" when reached by arrow key and "3:10
  // name" when clicked.
  connect(ShellListView1, &QTreeWidget::currentItemChanged, this, [this] {
    SetText(sbShellListView->Panel(0), QString("%1:%2").arg(ShellListView1->ItemIndex()).arg(ShellListView1->Count()));
  });
  connect(ShellListView1, &QTreeWidget::itemClicked, this, [this] {
    const int row = ShellListView1->ItemIndex();
    SetText(sbShellListView->Panel(0),
            QString("%1:%2   %3").arg(row + 1).arg(ShellListView1->Count()).arg(ShellListView1->Caption(row)));
  });
  connect(btAllFilesToList1, &QPushButton::clicked, this, [this] { AllFilesToFileList(lbFileList, tsFileList2); });

  gs::OnKeyDown(lbFileList, [this](QKeyEvent* key) { lbFileListKeyDown(key); });
  // On key up, so that arrow keys have already moved the row before the line number is shown.
  gs::OnKeyUp(lbFileList, [this](QKeyEvent*) {
    if (SelectedRow(lbFileList) >= 0) ShowFileListLine(lbFileList);
  });
  connect(lbFileList, &QListWidget::clicked, this, [this] {
    if (SelectedRow(lbFileList) >= 0) ShowFileListLine(lbFileList);
  });
  connect(lbFileList2, &QListWidget::clicked, this, [this] {
    if (SelectedRow(lbFileList2) >= 0) ShowFileListLine(lbFileList2);
  });
  // Refilling list 1 or choosing another item starts the macro loop anew.
  auto restartLoop = [this] { FileListHandedOut = false; };
  // GetFileFrom sets FileListHandedOut at the last row. Any change to the list or to its current
  // row clears the flag again.
  connect(lbFileList->model(), &QAbstractItemModel::rowsInserted, this, restartLoop);
  connect(lbFileList->model(), &QAbstractItemModel::rowsRemoved, this, restartLoop);
  connect(lbFileList->model(), &QAbstractItemModel::modelReset, this, restartLoop);
  connect(lbFileList, &QListWidget::currentRowChanged, this, restartLoop);

  // Both view rename fields take Enter to rename and Escape to hide. Escape is handled on key up.
  for (QLineEdit* edit : {edOldFN, edNewFN}) {
    gs::OnKeyDown(edit, [this](QKeyEvent* key) {
      if (!gs::IsEnter(key)) return;
      key->accept();
      RenameInFileView();
    });
    gs::OnKeyUp(edit, [this](QKeyEvent* key) {
      if (key->key() == Qt::Key_Escape) HideFNEdits();
    });
  }
  // Only the visible new-name field renames on Enter; the old-name field reacts to Escape only.
  gs::OnKeyDown(edNewFN1, [this](QKeyEvent* key) {
    if (!gs::IsEnter(key)) return;
    key->accept();
    RenameInFileList();
  });
  for (QLineEdit* edit : {edOldFN1, edNewFN1}) {
    gs::OnKeyUp(edit, [this](QKeyEvent* key) {
      if (key->key() == Qt::Key_Escape) HideFNEdits1();
    });
  }

  pmShortCuts->addAction("Insert list of functions", this, [] {
    gs::setClipboardText(QString::fromStdString(TfrMacros::ListOfFuncs()));
    MessBox("Data is in clipboard.");
  });

  // F2 replaces the whole text with a fixed list of folder names, and any text already there is
  // lost. Other keys are left alone.
  smAutoCreateDirs->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState) {
    if (key != VirtualKeyFromQt(Qt::Key_F2, false)) return;
    key = 0;
    smAutoCreateDirs->SetWideText("009_src_origs\r\n102_derived_tei\r\n103_tei_w\r\n302_annot_ske");
  };

  // Preview handlers are wired last, after every widget on this page has its own handlers.
  ConnectPreviewHandlers();
}

// Only unmodified F7 and F8 are handled. F7 appends the .xml files below the tree's path to list
// 1; F8 shows the captions of the selected tree nodes.
void TForm1::ShellTreeView1KeyDown(QKeyEvent* Key) {
  if (Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return;
  if (Key->key() == Qt::Key_F7) {
    Key->accept();
    AppendXmlFilesToFileList();
  } else if (Key->key() == Qt::Key_F8) {
    Key->accept();
    QStringList captions;
    for (const QModelIndex& node : ShellTreeView1->selectionModel()->selectedRows())
      captions << node.data(Qt::DisplayRole).toString();
    if (!captions.isEmpty()) MessBox(captions.join("\r\n"));
  }
}

// "plain" means no Ctrl, Alt or Shift, and "ctrl" means Ctrl alone. A key that does not match
// returns without being accepted, so the view still handles it.
void TForm1::ShellListView1KeyDown(QKeyEvent* Key) {
  const int row = ShellListView1->ItemIndex();
  const bool ctrl = gs::CtrlAlone(Key);
  const bool plain = !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  switch (Key->key()) {
    case Qt::Key_Delete:
      if (!plain) return;
      Key->accept();
      if (row < 0) return;
      // The dialog runs its own event loop. The row is checked again and the path is read anew
      // after it closes, and nothing is deleted if no row is current by then.
      if (YesNoDlg("Do you really want to delete \r\n    " + SelectedFileViewPath()) &&
          ShellListView1->ItemIndex() >= 0)
        DeleteFileInShellListView_(s(SelectedFileViewPath()));
      return;
    case Qt::Key_F:
    case Qt::Key_R:
      // The query window takes the files of this view as its target.
      if (!ctrl) return;
      Key->accept();
      if (frQuery1) {
        frQuery1->show();
        frQuery1->raise();
      }
      return;
    // Ctrl+F2 copies only the file name, while plain F2 opens the rename field. Any other modifier
    // leaves the key unhandled.
    case Qt::Key_F2:
      if (ctrl) {
        Key->accept();
        if (row >= 0) gs::setClipboardText(ShellListView1->Caption(row));
      } else if (plain) {
        Key->accept();
        ShowReplaceEdit(true);
      }
      return;
    case Qt::Key_F3:
      if (!plain) return;
      Key->accept();
      if (row >= 0) gs::setClipboardText(SelectedFileViewPath());
      return;
    case Qt::Key_F5:
      if (!plain) return;
      Key->accept();
      ShellListViewUpdate_();
      return;
    // Adds the file to list 1 and brings the Files page and list 1's tab to the front.
    case Qt::Key_F6:
      if (!plain) return;
      Key->accept();
      if (row < 0) return;
      AddToFileList(SelectedFileViewPath());
      PageControl1->setCurrentWidget(tsFiles);
      pcFileLists->setCurrentWidget(tsFileList2);
      return;
    default:
      return;
  }
}

// Delete removes the selected item and frees it, since takeItem hands ownership back. The
// selection stays on the same row, or on the new last one: deleting row 4 of five leaves four
// items, so min(4, 3) = 3.
void TForm1::lbFileListKeyDown(QKeyEvent* Key) {
  const int row = SelectedRow(lbFileList);
  const bool plain = !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  if (Key->key() == Qt::Key_Delete && plain) {
    Key->accept();
    if (row < 0) return;
    delete lbFileList->takeItem(row);
    if (lbFileList->count() > 0) lbFileList->setCurrentRow(std::min(row, lbFileList->count() - 1));
  } else if ((Key->key() == Qt::Key_D || Key->key() == Qt::Key_U) && gs::CtrlAlone(Key)) {
    // Ctrl+D moves the item up, Ctrl+U down; never beyond either end.
    Key->accept();
    // For example, row 2 with Ctrl+D gives 1, so the item is taken out and inserted at 1. Row 0
    // with Ctrl+D gives -1 and nothing moves.
    const int other = Key->key() == Qt::Key_D ? row - 1 : row + 1;
    if (row < 0 || other < 0 || other >= lbFileList->count()) return;
    QListWidgetItem* item = lbFileList->takeItem(row);
    lbFileList->insertItem(other, item);
    lbFileList->setCurrentRow(other);
  } else if (Key->key() == Qt::Key_F2 && plain) {
    Key->accept();
    ShowReplaceEdit1(true);
  }
}

// ---------------------------------------------------------------- file lists

int TForm1::SelectedRow(const QListWidget* LB_) {
  // A current item that is not selected counts as no selection, so callers get -1.
  const QListWidgetItem* item = LB_->currentItem();
  return item && item->isSelected() ? LB_->currentRow() : -1;
}

QString TForm1::FileViewPath(int Row) const { return ShellListView1->FilePath(Row); }

QString TForm1::SelectedFileViewPath() const { return FileViewPath(ShellListView1->ItemIndex()); }

void TForm1::ShowFileListLine(QListWidget* LB_) {
  SetText(sb5->Panel(0), QString("Line %1 of %2").arg(SelectedRow(LB_)).arg(LB_->count()));
}

// Always appends to list 1, at its end.
void TForm1::AddToFileList(const QString& Path) { lbFileList->addItem(Path); }

void TForm1::FindFilesInDir(QListWidget* LB_, TStatusBar* SB_) {
  // The guard stops a second search from starting while processEvents below lets menus and keys
  // run. The scope guard resets the flag on every way out.
  if (SearchRunning) return;
  SearchRunning = true;
  const auto done = qScopeGuard([this] { SearchRunning = false; });

  pcFileLists->setCurrentWidget(tsFileList2);
  LB_->clear();
  SlGlobFiles->Clear();

  TStringList allowed;
  // "*.*" means no filter. Any other filter is upper-cased with its stars removed, so "*.xml"
  // gives ".XML".
  const QString filter = FilterComboBox1->currentText();
  if (filter != "*.*") allowed.Add(s(filter.toUpper().remove('*')));
  int counter = 0;
  _ReadDir(SlGlobFiles, filter != "*.*" ? &allowed : nullptr, s(ShellTreeView1->Path()), counter, true, SB_->Panel(0));

  // With "stringlist only" checked, the count comes from SlGlobFiles; otherwise it is the number
  // of rows the list holds.
  int count = SlGlobFiles->Count();
  if (!cbStringListOnly->isChecked()) {
    // Added a thousand at a time, with the count shown and the window kept
    // live in between.
    constexpr int KChunk = 1000;
    LB_->setUpdatesEnabled(false);
    // Repaints are off during the fill. For example, 2500 paths are added as 1000, 1000 and 500.
    // After the first two chunks the count (1000, then 2000) goes to sb5 and events run. After the
    // last chunk 2500 % 1000 is not 0, so only the final text on SB_ shows it.
    for (int start = 0; start < SlGlobFiles->Count(); start += KChunk) {
      QStringList chunk;
      const int end = std::min(start + KChunk, SlGlobFiles->Count());
      chunk.reserve(end - start);
      for (int i = start; i < end; ++i) chunk << q((*SlGlobFiles)[i]);
      LB_->addItems(chunk);
      if (LB_->count() % KChunk == 0) {
        SetText(sb5->Panel(0), static_cast<int64_t>(LB_->count()));
        QCoreApplication::processEvents();
      }
    }
    LB_->setUpdatesEnabled(true);
    count = LB_->count();
  }
  SetText(SB_->Panel(0), static_cast<int64_t>(count));
}

// Appends to list 1 without clearing it. The count goes to the file view's status bar.
void TForm1::AppendXmlFilesToFileList() {
  if (SearchRunning) return;
  SearchRunning = true;
  const auto done = qScopeGuard([this] { SearchRunning = false; });

  TStringList allowed;
  allowed.Add(".xml");
  TStringList found;
  int counter = 0;
  _ReadDir(&found, &allowed, s(ShellTreeView1->Path()), counter, true, nullptr);
  QStringList paths;
  paths.reserve(found.Count());
  for (int i = 0; i < found.Count(); ++i) paths << q(found[i]);
  lbFileList->addItems(paths);
  pcFileLists->setCurrentWidget(tsFileList2);
  SetText(sbShellListView->Panel(0), static_cast<int64_t>(lbFileList->count()));
}

// Replaces the list with the full path of every row in the file view. The selection is cleared so
// that GetFileFrom, which starts at the selected row or at row 0, hands out the list from its
// first entry.
void TForm1::AllFilesToFileList(QListWidget* LB_, QWidget* TB_) {
  LB_->clear();
  QStringList paths;
  for (int row = 0; row < ShellListView1->Count(); ++row) paths << FileViewPath(row);
  LB_->addItems(paths);
  PageControl1->setCurrentWidget(tsFiles);
  pcFileLists->setCurrentWidget(TB_);
  LB_->clearSelection();
  SetText(sb5->Panel(0), static_cast<int64_t>(LB_->count()));
}

// Hands one path per call to a loop; I_ and ILen_ get the row and the count, or -1 and -1 with an
// empty result. "fileList" and "files" are matched trimmed and case-insensitive; any other type
// returns empty.
std::string TForm1::GetFileFrom(const std::string& Type_, int32_t& I_, int32_t& ILen_) {
  I_ = -1;
  ILen_ = -1;
  const QString type = q(Type_).trimmed();
  if (type.compare("fileList", Qt::CaseInsensitive) == 0) {
    const int count = lbFileList->count();
    if (count == 0 || FileListHandedOut) return {};
    // With no selection, SelectedRow gives -1 and the list starts at row 0. For example, three
    // items give rows 0, 1 and 2, and the fourth call returns empty.
    const int row = std::max(SelectedRow(lbFileList), 0);
    const std::string result = s(lbFileList->item(row)->text());
    if (row + 1 < count) {
      lbFileList->setCurrentRow(row + 1);
    } else {
      lbFileList->setCurrentRow(row);
      // The flag is set after setCurrentRow, because a change of row emits currentRowChanged and
      // restartLoop would clear a flag set earlier.
      FileListHandedOut = true;
    }
    I_ = row;
    ILen_ = count;
    return result;
  }
  if (type.compare("files", Qt::CaseInsensitive) == 0) {
    const int count = ShellListView1->Count();
    // An index of -1 (no current row) starts at row 0. Past the last row the result is empty and
    // the index does not wrap.
    const int next = ShellListView1->ItemIndex() + 1;
    if (next >= count) return {};
    ShellListView1->SetItemIndex(next);
    I_ = next;
    ILen_ = count;
    return s(FileViewPath(next));
  }
  return {};
}

// ---------------------------------------------------------------- file view

void TForm1::ShellListViewUpdate_() { STV_ShellListViewUpdate(ShellListView1, ShellTreeView1); }

void TForm1::DeleteFileInShellListView_(const std::string& FN_) { SLV_DeleteFile(ShellListView1, FN_); }

// ---------------------------------------------------------------- renaming

void TForm1::ShowReplaceEdit(bool MakeVisible_) {
  // Both fields get the name from column 0. edOldFN keeps the old name for RenameInFileView. With
  // MakeVisible_ false the field is only placed and filled.
  QTreeWidgetItem* item = ShellListView1->currentItem();
  if (!item || ShellListView1->ItemIndex() < 0) return;
  placeOverRow(edNewFN, ShellListView1, ShellListView1->visualItemRect(item), tsShellList);
  edNewFN->setText(item->text(0));
  edOldFN->setText(item->text(0));
  if (MakeVisible_) showOverRow(edNewFN);
}

// List items are full paths, but only the file-name part goes into the fields. The folder is taken
// from the item again when renaming.
void TForm1::ShowReplaceEdit1(bool MakeVisible_) {
  const int row = SelectedRow(lbFileList);
  if (row < 0) return;
  placeOverRow(edNewFN1, lbFileList, lbFileList->visualItemRect(lbFileList->item(row)), tsFileList2);
  const QString name = q(ExtractFileName_(s(lbFileList->item(row)->text())));
  edNewFN1->setText(name);
  edOldFN1->setText(name);
  if (MakeVisible_) showOverRow(edNewFN1);
}

// Focus goes back to the view, so its keys work again at once.
void TForm1::HideFNEdits() {
  edNewFN->hide();
  edOldFN->hide();
  ShellListView1->setFocus();
}

void TForm1::HideFNEdits1() {
  edNewFN1->hide();
  edOldFN1->hide();
  lbFileList->setFocus();
}

// Both names are joined to the view's root folder. After a rename the view is refreshed first, so
// that the new name can be found and selected among the new rows.
void TForm1::RenameInFileView() {
  const std::string folder = s(ShellListView1->Root());
  const std::string from = MkPath({folder, s(edOldFN->text())});
  const std::string to = MkPath({folder, s(edNewFN->text())});
  // The fields stay open after a failure so that the name can be mended.
  if (!RenameFile_(from, to)) {
    ReportFailedRename(from, to);
    return;
  }
  ShellListViewUpdate_();
  HideFNEdits();
  // The field is hidden but still holds the new name used for the search.
  const int row = SLV_FindItem(ShellListView1, edNewFN->text());
  if (row < 0) return;
  ShellListView1->SetItemIndex(row);
  SLV_ScrollToMiddle(ShellListView1);
}

// The folder comes from the item's own path, so items from different folders each rename in place.
// On success the item holds the new full path at the same position; the list is not sorted again.
void TForm1::RenameInFileList() {
  const int row = SelectedRow(lbFileList);
  if (row < 0) return;
  const std::string folder = ExtractFileDirectory_(s(lbFileList->item(row)->text()));
  const std::string from = MkPath({folder, s(edOldFN1->text())});
  const std::string to = MkPath({folder, s(edNewFN1->text())});
  if (!RenameFile_(from, to)) {
    ReportFailedRename(from, to);
    return;
  }
  lbFileList->item(row)->setText(q(to));
  HideFNEdits1();
}
