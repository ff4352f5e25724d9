/*
 * Checks the shell views on a temporary folder tree. A TShellTreeView sets the folder shown by a
 * linked TShellListView. A TFilterComboBox sets that list's mask from caption|mask pairs. Saved
 * settings bring back the tree's folder and the filter. The tests also cover STV_Click's
 * one-open-branch behaviour, deleting a file with its row, refreshing the list and centring the
 * selected row. SetUp builds files and folders under a canonical root that ends in a slash, so
 * paths the views report compare equal to it.
 */
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_lbs_shell.h"
#include "lz_globals.h"
#include "lz_widgets_conf.h"

namespace {

void touch(const QString& path) {
  // Parent folders are made first, so nested names such as a/a1/deep/x.txt can be created as empty
  // files.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  // ASSERT inside a void helper only leaves the helper; the test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList captionsOf(const TShellListView& list) {
  QStringList captions;
  for (int i = 0; i < list.Count(); ++i) captions << list.Caption(i);
  return captions;
}

}  // namespace

class ShellViews : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // The canonical path resolves links in the temporary folder's path, and the trailing slash
    // matches what Path() returns.
    root = QDir(folder.path()).canonicalPath() + "/";
    for (const char* name : {"b.xml", "A.XML", "c.txt", "README", "sub/inner.xml", "a/a1/deep/x.txt", "b/b1/y.txt"})
      touch(root + name);
  }
  QString root;
};

TEST_F(ShellViews, TreePathDrivesTheListAndTheFilterItsMask) {
  TShellTreeView tree(nullptr, "ShellTreeView1");
  TShellListView list(nullptr, "ShellListView1");
  TFilterComboBox filter(nullptr, "FilterComboBox1");
  tree.SetShellListView(&list);
  filter.SetShellListView(&list);
  // Captions and masks alternate, split by '|'. The caption Texts stands for two masks joined by
  // ';'.
  filter.SetFilter("*.xml|*.xml|*.*|*.*|Texts|*.txt;*.TXT");
  tree.SetPath(root);
  EXPECT_EQ(tree.Path(), root);
  EXPECT_EQ(tree.property("path").toString(), root);
  EXPECT_EQ(captionsOf(list), QStringList({"A.XML", "b.xml"})) << "masks ignore case; names sort without case";
  filter.setCurrentText("*.*");
  EXPECT_EQ(captionsOf(list), QStringList({"A.XML", "b.xml", "c.txt", "README"})) << "*.* matches a bare name";
  filter.setCurrentText("Texts");
  EXPECT_EQ(filter.Mask(), "*.txt;*.TXT");
  EXPECT_EQ(captionsOf(list), QStringList({"c.txt"}));
  EXPECT_EQ(list.FilePath(0), root + "c.txt");
  // A folder that does not exist leaves the tree's path empty and the list with no rows.
  tree.SetPath(root + "missing");
  EXPECT_EQ(tree.Path(), "");
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ShellViews, SettingsRestoreTheFolderAndTheFilterText) {
  QWidget window;
  window.setObjectName("Form1");
  TShellTreeView tree(&window, "ShellTreeView1");
  TFilterComboBox filter(&window, "FilterComboBox1");
  tree.SetPath(root + "sub");
  filter.SetFilter("*.xml|*.xml|*.txt|*.txt");
  filter.setCurrentText("*.txt");
  // The settings are loaded before anything is saved; the message about the missing settings file
  // is then cleared.
  LoadGlobalConf();
  dialogs.messages.clear();  // no settings file yet
  SetConfKey_(&window, &tree, false);
  SetConfKey_(&window, &filter, false);

  // New widgets with the same object names under the same window read back what the first pair
  // saved.
  TShellTreeView tree2(&window, "ShellTreeView1");
  TFilterComboBox filter2(&window, "FilterComboBox1");
  GetConfKey_(&window, &tree2);
  GetConfKey_(&window, &filter2);
  // The restored path gains a trailing slash.
  EXPECT_EQ(tree2.Path(), root + "sub/");
  EXPECT_EQ(filter2.Filter(), "*.xml|*.xml|*.txt|*.txt");
  EXPECT_EQ(filter2.currentText(), "*.txt") << "the text set before the filter is kept";
  EXPECT_EQ(filter2.Mask(), "*.txt");
  DestroyGlobalConf();
}

// The accordion: a click on a closed folder outside the last clicked
// branch closes that branch; inside it, the branch stays open.
TEST_F(ShellViews, ClickOpensOneBranchAtATime) {
  TShellTreeView tree;
  // last keeps the most recently clicked node from one click to the next.
  QPersistentModelIndex last;
  auto click = [&](const QString& relative) {
    tree.SetPath(root + relative);
    STV_Click(&tree, last);
  };
  auto isOpen = [&](const QString& relative) {
    return tree.isExpanded(tree.FileSystemModel()->index(root + relative));
  };
  click("a");
  EXPECT_TRUE(isOpen("a"));
  click("a/a1");
  EXPECT_TRUE(isOpen("a")) << "a folder inside the last branch leaves it open";
  EXPECT_TRUE(isOpen("a/a1"));
  click("b");
  EXPECT_FALSE(isOpen("a/a1")) << "a folder outside closes the last clicked branch";
  EXPECT_TRUE(isOpen("b"));
  click("b");
  EXPECT_TRUE(isOpen("b")) << "the open folder that holds the last click stays open";
  tree.expand(tree.FileSystemModel()->index(root + "sub"));
  click("sub");
  EXPECT_FALSE(isOpen("sub")) << "another open folder closes";
  // After the click on sub, last still names b/, so a click that closes a folder does not become
  // the last clicked branch.
  EXPECT_EQ(tree.NodePath(last), root + "b/");
}

TEST_F(ShellViews, DeleteRemovesTheFileAndOnlyItsRow) {
  TShellTreeView tree;
  TShellListView list;
  tree.SetShellListView(&list);
  tree.SetPath(root);
  list.SetMask("*.*");
  ASSERT_EQ(captionsOf(list), QStringList({"A.XML", "b.xml", "c.txt", "README"}));
  // Row 3 is selected, and the file removed sits at row 1. Afterwards the selection moves to index
  // 1.
  list.SetItemIndex(3);  // another row is selected than the file deleted
  EXPECT_TRUE(SLV_DeleteFile(&list, (root + "b.xml").toStdString()));
  EXPECT_FALSE(QFile::exists(root + "b.xml"));
  EXPECT_EQ(captionsOf(list), QStringList({"A.XML", "c.txt", "README"}));
  EXPECT_EQ(list.ItemIndex(), 1) << "the row now at the deleted row's index";

  // A missing file gives false, shows "Could not delete" with its path, and leaves every row.
  EXPECT_FALSE(SLV_DeleteFile(&list, (root + "gone.xml").toStdString()));
  EXPECT_EQ(dialogs.lastMessage(), "Could not delete " + root + "gone.xml");
  EXPECT_EQ(list.Count(), 3) << "a failed delete leaves every row";

  // Captions are matched with case, so "readme" is not found.
  EXPECT_EQ(SLV_FindItem(&list, "README"), 2);
  EXPECT_EQ(SLV_FindItem(&list, "readme"), -1);

  touch(root + "new.xml");
  list.SetItemIndex(2);
  // The update reads the folder again and sorts new.xml in among the other rows. It keeps
  // selection index 2 and the tree's path.
  STV_ShellListViewUpdate(&list, &tree);
  EXPECT_EQ(captionsOf(list), QStringList({"A.XML", "c.txt", "new.xml", "README"}));
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(tree.Path(), root);
}

TEST_F(ShellViews, ScrollToMiddleCentresTheSelectedRow) {
  TShellListView list;
  const QString many = root + "many/";
  // The names are padded to three digits, so sorting by name puts f100.txt at row 100.
  for (int i = 0; i < 200; ++i) touch(many + QString("f%1.txt").arg(i, 3, 10, QChar('0')));
  list.SetRoot(many);
  list.resize(300, 200);
  list.show();
  list.SetItemIndex(100);
  SLV_ScrollToMiddle(&list);
  const QRect row = list.visualItemRect(list.topLevelItem(100));
  const int middle = list.viewport()->height() / 2;
  // The row's centre may lie up to one row height from the viewport's middle.
  EXPECT_LE(std::abs(row.center().y() - middle), row.height());
  list.SetItemIndex(2);
  SLV_ScrollToMiddle(&list);
  // Row 2 is too close to the top to be centred, so the view stays at the top.
  EXPECT_EQ(list.visualItemRect(list.topLevelItem(0)).top(), 0) << "near the start it scrolls to the start";
}
