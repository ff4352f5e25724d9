// The folder browser and the two file lists of the control window.
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "files_fixture.h"
#include "lz_clipboard.h"
#include "lz_sls.h"
#include "lz_synedit.h"
#include "unitbrowser.h"
#include "unitmacros.h"
#include "unitprot.h"
#include "unitquery.h"
#include "unitunicode.h"

namespace {

class Files : public FilesPageTest {
 protected:
  // Prefixes each name with the data folder, so expectations match the full paths the lists hold.
  QStringList paths(std::initializer_list<const char*> names) const {
    QStringList result;
    for (const char* name : names) result << data + name;
    return result;
  }
  // Sorts a copy, for comparisons that must not depend on the order the folder walk returns files
  // in.
  QStringList sorted(QStringList list) const {
    list.sort();
    return list;
  }
};

}  // namespace

TEST_F(Files, FindFilesInDirSearchesRecursivelyByTheFilterExtension) {
  // Starts on the config page to show that the search switches pages; the "old" item shows the
  // list is emptied before it is filled.
  Form1->PageControl1->setCurrentWidget(Form1->tsConfig);
  Form1->lbFileList->addItem("old");
  Form1->FindFilesInDir(Form1->lbFileList, Form1->sb5);
  // The extension test ignores case; folders beginning with "." are skipped.
  EXPECT_EQ(sorted(items(Form1->lbFileList)), sorted(paths({"a.xml", "B.XML", "sub/d.xml", "sub/deeper/e.Xml"})));
  // The string list holds the same four paths, the status panel shows the count, and the tab
  // holding list 1 becomes current.
  EXPECT_EQ(Form1->SlGlobFiles->Count(), 4);
  EXPECT_EQ(panel0(Form1->sb5), "4");
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFileList2);

  // "*.*" matches every file: six in the data tree, still without the folders beginning with ".".
  Form1->FilterComboBox1->setCurrentText("*.*");
  action(Form1->pmShellTreeView, "Find files (List 2)")->trigger();
  EXPECT_EQ(Form1->lbFileList2->count(), 6);
  EXPECT_EQ(panel0(Form1->sb6), "6");
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFilelist3);

  // Only the string list keeps the result.
  Form1->cbStringListOnly->setChecked(true);
  Form1->FilterComboBox1->setCurrentText("*.txt");
  Form1->FindFilesInDir(Form1->lbFileList, Form1->sb5);
  EXPECT_EQ(Form1->lbFileList->count(), 0);
  EXPECT_EQ(Form1->SlGlobFiles->Count(), 2);
  EXPECT_EQ(panel0(Form1->sb5), "2");
}

TEST_F(Files, ASearchThatRunsCannotBeStartedAgainMeanwhile) {
  // The second request arrives while the first lets the window process its
  // messages.
  bool secondRan = false;
  // A zero timer fires while the first search processes messages; both requests made there return
  // without touching list 2.
  QTimer::singleShot(0, Form1, [&] {
    secondRan = true;
    Form1->FindFilesInDir(Form1->lbFileList2, Form1->sb6);
    Form1->AppendXmlFilesToFileList();
  });
  Form1->FindFilesInDir(Form1->lbFileList, Form1->sb5);
  ASSERT_TRUE(secondRan);
  // Only the first search filled anything.
  EXPECT_EQ(Form1->lbFileList->count(), 4);
  EXPECT_EQ(Form1->lbFileList2->count(), 0);
  EXPECT_EQ(Form1->SlGlobFiles->Count(), 4);

  // Once it has ended, the next search runs.
  Form1->FindFilesInDir(Form1->lbFileList2, Form1->sb6);
  EXPECT_EQ(Form1->lbFileList2->count(), 4);
}

TEST_F(Files, F7AppendsTheXmlFilesUnderTheFolderToList1) {
  Form1->FilterComboBox1->setCurrentText("*.txt");  // F7 looks for ".xml" whatever the filter
  Form1->lbFileList->addItem("kept");
  // Each F7 appends the same four files, so two presses give the kept item plus eight, with no
  // duplicate check.
  press(Form1->ShellTreeView1, Qt::Key_F7);
  press(Form1->ShellTreeView1, Qt::Key_F7);
  EXPECT_EQ(Form1->lbFileList->count(), 9);
  EXPECT_EQ(Form1->lbFileList->item(0)->text(), "kept");
  EXPECT_EQ(sorted(items(Form1->lbFileList).mid(1, 4)), sorted(paths({"a.xml", "B.XML", "sub/d.xml", "sub/deeper/e.Xml"})));
  EXPECT_EQ(panel0(Form1->sbShellListView), "9");
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFileList2);
}

TEST_F(Files, AllFilesOfTheViewGoToAListAndEmptyPlusReloadFillsList2) {
  Form1->PageControl1->setCurrentWidget(Form1->tsConfig);
  Form1->lbFileList->addItems({"x", "y"});
  // The button replaces the list with the files shown in the view, only the top folder's two XML
  // files, and leaves no row selected.
  Form1->btAllFilesToList1->click();
  EXPECT_EQ(items(Form1->lbFileList), paths({"a.xml", "B.XML"}));
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsFiles);
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFileList2);
  EXPECT_EQ(Form1->SelectedRow(Form1->lbFileList), -1);
  EXPECT_EQ(panel0(Form1->sb5), "2");

  Form1->FilterComboBox1->setCurrentText("*.*");
  // Empties list 1 and fills list 2 from the view, which with "*.*" also shows c.txt.
  action(Form1->pmLBFileList, "Empty list + reload")->trigger();
  EXPECT_EQ(Form1->lbFileList->count(), 0);
  EXPECT_EQ(items(Form1->lbFileList2), paths({"a.xml", "B.XML", "c.txt"}));
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFilelist3);
  EXPECT_EQ(panel0(Form1->sb5), "3") << "the count of list 2 shows on list 1's page";
}

TEST_F(Files, FilesOfAnUnhookedViewKeepTheirOwnFolder) {
  // The first trigger unhooks the view, so the tree no longer moves it; the second hooks it again
  // and the view follows the tree to "sub", which has one file.
  action(Form1->pmShellTreeView, "Unhook file list")->trigger();
  EXPECT_EQ(Form1->ShellTreeView1->ShellListView(), nullptr);
  Form1->ShellTreeView1->SetPath(data + "sub");
  EXPECT_EQ(Form1->ShellListView1->Count(), 2) << "the view stays on its folder";
  // Files are taken from the view's folder, not the tree's.
  Form1->AllFilesToFileList(Form1->lbFileList, Form1->tsFileList2);
  EXPECT_EQ(items(Form1->lbFileList), paths({"a.xml", "B.XML"}));

  action(Form1->pmShellTreeView, "Unhook file list")->trigger();
  EXPECT_EQ(Form1->ShellTreeView1->ShellListView(), Form1->ShellListView1);
  EXPECT_EQ(Form1->ShellListView1->Count(), 1);
}

TEST_F(Files, GetFileFromFileListHandsOutEachItemOnceUntilTheListIsRefilled) {
  // An empty list gives an empty string and sets both counters to -1, whatever they held.
  int32_t i = 7, len = 7;
  EXPECT_EQ(Form1->GetFileFrom("fileList", i, len), "");
  EXPECT_EQ(i, -1);
  EXPECT_EQ(len, -1);

  Form1->lbFileList->addItems({"p0", "p1", "p2"});
  const struct {
    const char* type;
    const char* file;
    int index, count;
  } loop[] = {{"fileList", "p0", 0, 3}, {" FILELIST ", "p1", 1, 3}, {"filelist", "p2", 2, 3},
              {"fileList", "", -1, -1}, {"fileList", "", -1, -1}};
  for (const auto& step : loop) {
    EXPECT_EQ(Form1->GetFileFrom(step.type, i, len), step.file) << step.type;
    EXPECT_EQ(i, step.index) << step.file;
    EXPECT_EQ(len, step.count) << step.file;
  }
  EXPECT_EQ(Form1->SelectedRow(Form1->lbFileList), 2) << "the last item stays selected";

  // Choosing an item starts the loop there; refilling starts it anew.
  Form1->lbFileList->setCurrentRow(1);
  EXPECT_EQ(Form1->GetFileFrom("fileList", i, len), "p1");
  EXPECT_EQ(Form1->GetFileFrom("fileList", i, len), "p2");
  EXPECT_EQ(Form1->GetFileFrom("fileList", i, len), "");
  // Refilling restarts the loop at the first item of the new content.
  Form1->AllFilesToFileList(Form1->lbFileList, Form1->tsFileList2);
  EXPECT_EQ(Form1->GetFileFrom("fileList", i, len), (data + "a.xml").toStdString());
  EXPECT_EQ(Form1->GetFileFrom("fileList", i, len), (data + "B.XML").toStdString());
  EXPECT_EQ(Form1->GetFileFrom("fileList", i, len), "");
  // An unknown type gives an empty string.
  EXPECT_EQ(Form1->GetFileFrom("other", i, len), "");
}

TEST_F(Files, GetFileFromFilesWalksTheViewAfterItsSelection) {
  int32_t i = 0, len = 0;
  // Each call moves one item on and returns its full path, with i the index and len the item
  // count; past the end it returns an empty string with both at -1.
  EXPECT_EQ(Form1->GetFileFrom("Files", i, len), (data + "a.xml").toStdString());
  EXPECT_EQ(i, 0);
  EXPECT_EQ(len, 2);
  EXPECT_EQ(Form1->GetFileFrom("files", i, len), (data + "B.XML").toStdString());
  EXPECT_EQ(i, 1);
  EXPECT_EQ(Form1->GetFileFrom("files", i, len), "");
  EXPECT_EQ(i, -1);
  EXPECT_EQ(len, -1);
  EXPECT_EQ(Form1->ShellListView1->ItemIndex(), 1);
}

TEST_F(Files, List1KeysDeleteAndMoveItemsWithinItsEnds) {
  // Delete removes the row and selects the one now at its place or the new last; Ctrl+D moves the
  // item up, Ctrl+U down, the selection follows, and at the ends nothing moves.
  QListWidget* list = Form1->lbFileList;
  const struct {
    QStringList before;
    int row;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList after;
    int selected;
  } cases[] = {
      {{"a", "b", "c"}, 1, Qt::Key_Delete, Qt::NoModifier, {"a", "c"}, 1},
      {{"a", "b", "c"}, 2, Qt::Key_Delete, Qt::NoModifier, {"a", "b"}, 1},
      {{"a"}, 0, Qt::Key_Delete, Qt::NoModifier, {}, -1},
      {{"a", "b", "c"}, 1, Qt::Key_D, Qt::ControlModifier, {"b", "a", "c"}, 0},
      {{"a", "b", "c"}, 0, Qt::Key_D, Qt::ControlModifier, {"a", "b", "c"}, 0},
      {{"a", "b", "c"}, 1, Qt::Key_U, Qt::ControlModifier, {"a", "c", "b"}, 2},
      {{"a", "b", "c"}, 2, Qt::Key_U, Qt::ControlModifier, {"a", "b", "c"}, 2},
  };
  for (const auto& c : cases) {
    list->clear();
    list->addItems(c.before);
    list->setCurrentRow(c.row);
    press(list, c.key, c.modifiers);
    EXPECT_EQ(items(list), c.after) << c.before.join(",").toStdString() << " row " << c.row << " key " << c.key;
    EXPECT_EQ(Form1->SelectedRow(list), c.selected) << c.before.join(",").toStdString() << " key " << c.key;
  }
}

TEST_F(Files, List1PopupCopiesEmptiesAndResortsOnce) {
  QListWidget* list = Form1->lbFileList;
  list->addItems({"b", "C", "a"});
  // The lines are joined by CRLF without a final line end.
  action(Form1->pmLBFileList, "List to clipboard")->trigger();
  EXPECT_EQ(gs::clipboardText(), "b\r\nC\r\na");
  EXPECT_EQ(dialogs.lastMessage(), "Data is in clipboard.");

  // Resort orders ignoring case, so "C" follows "b".
  action(Form1->pmLBFileList, "Resort")->trigger();
  EXPECT_EQ(items(list), QStringList({"a", "b", "C"}));
  list->addItem("B2");
  EXPECT_EQ(items(list).last(), "B2") << "later additions stay unsorted";

  action(Form1->pmLBFileList, "Empty list")->trigger();
  EXPECT_EQ(list->count(), 0);

  // List 2 opens its own popup.
  emit Form1->lbFileList2->customContextMenuRequested(QPoint(2, 2));
  EXPECT_TRUE(Form1->pmLBFilelist2->isVisible());
  EXPECT_EQ(action(Form1->pmLBFilelist2, "Overwrite left with right file")->objectName(), "MenuItem37");
  Form1->pmLBFilelist2->hide();
}

TEST_F(Files, RenamingInTheFileViewNeverReplacesAFile) {
  touch(data + "taken.xml", "taken");
  Form1->ShellListViewUpdate_();
  selectFile("a.xml");
  // F2 shows the new-name field over the row; the hidden old-name field keeps the name being
  // renamed.
  press(Form1->ShellListView1, Qt::Key_F2);
  // One edit box, over the row, holds the new name.
  ASSERT_FALSE(Form1->edNewFN->isHidden());
  EXPECT_TRUE(Form1->edOldFN->isHidden());
  EXPECT_EQ(Form1->edNewFN->text(), "a.xml");
  EXPECT_EQ(Form1->edOldFN->text(), "a.xml");
  const QRect row = Form1->ShellListView1->visualItemRect(Form1->ShellListView1->currentItem());
  const QPoint rowTop = Form1->ShellListView1->viewport()->mapTo(Form1->tsShellList, row.topLeft());
  // The field's top left is the row's top left, mapped from the view's viewport to the page.
  EXPECT_EQ(Form1->edNewFN->geometry().topLeft(), rowTop);

  // Onto an existing name: reported, nothing changes, the fields stay open.
  Form1->edNewFN->setText("taken.xml");
  press(Form1->edNewFN, Qt::Key_Return);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains("taken.xml exists")) << dialogs.messages[0].toStdString();
  EXPECT_EQ(gs::test::ReadFile(data + "taken.xml"), "taken");
  EXPECT_TRUE(QFile::exists(data + "a.xml"));
  EXPECT_FALSE(Form1->edNewFN->isHidden());

  Form1->edNewFN->setText("renamed.xml");
  // The keypad Enter acts like Return.
  press(Form1->edNewFN, Qt::Key_Enter);
  EXPECT_FALSE(QFile::exists(data + "a.xml"));
  EXPECT_TRUE(QFile::exists(data + "renamed.xml"));
  EXPECT_TRUE(Form1->edNewFN->isHidden());
  EXPECT_TRUE(Form1->edOldFN->isHidden());
  ASSERT_GE(Form1->ShellListView1->ItemIndex(), 0);
  EXPECT_EQ(Form1->ShellListView1->Caption(Form1->ShellListView1->ItemIndex()), "renamed.xml");

  // Escape closes the fields without renaming.
  press(Form1->ShellListView1, Qt::Key_F2);
  // Escape hides the field, and no new message appears.
  press(Form1->edNewFN, Qt::Key_Escape);
  EXPECT_TRUE(Form1->edNewFN->isHidden());
  EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(Files, RenamingAList1FileShowsTheNewNameOnlyAfterTheRename) {
  touch(data + "taken.xml", "taken");
  QListWidget* list = Form1->lbFileList;
  list->addItems({data + "c.txt", data + "sub/d.xml"});
  list->setCurrentRow(1);
  press(list, Qt::Key_F2);
  // The fields hold only the file name; the rename happens inside the item's own folder.
  ASSERT_FALSE(Form1->edNewFN1->isHidden());
  EXPECT_TRUE(Form1->edOldFN1->isHidden());
  EXPECT_EQ(Form1->edNewFN1->text(), "d.xml");
  EXPECT_EQ(Form1->edOldFN1->text(), "d.xml");

  // A name taken in the item's own folder ("sub") is refused and reported.
  touch(data + "sub/x.xml", "x");
  Form1->edNewFN1->setText("x.xml");
  press(Form1->edNewFN1, Qt::Key_Return);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(list->item(1)->text(), data + "sub/d.xml");
  EXPECT_EQ(gs::test::ReadFile(data + "sub/x.xml"), "x");

  // A source that has vanished is reported too.
  Form1->edOldFN1->setText("gone.xml");
  Form1->edNewFN1->setText("y.xml");
  press(Form1->edNewFN1, Qt::Key_Return);
  EXPECT_EQ(dialogs.messages.size(), 2);
  EXPECT_EQ(list->item(1)->text(), data + "sub/d.xml");

  Form1->edOldFN1->setText("d.xml");
  Form1->edNewFN1->setText("d2.xml");
  press(Form1->edNewFN1, Qt::Key_Return);
  // The list item shows the new path only once the file is renamed.
  EXPECT_EQ(list->item(1)->text(), data + "sub/d2.xml");
  EXPECT_TRUE(QFile::exists(data + "sub/d2.xml"));
  EXPECT_TRUE(Form1->edNewFN1->isHidden());
  EXPECT_TRUE(Form1->edOldFN1->isHidden());
  EXPECT_EQ(dialogs.messages.size(), 2);
}

TEST_F(Files, FileViewKeysDeleteCopyAndCollect) {
  selectFile("B.XML");
  // F3 copies the full path, Ctrl+F2 only the file name.
  press(Form1->ShellListView1, Qt::Key_F3);
  EXPECT_EQ(gs::clipboardText(), data + "B.XML");
  press(Form1->ShellListView1, Qt::Key_F2, Qt::ControlModifier);
  EXPECT_EQ(gs::clipboardText(), "B.XML");
  EXPECT_TRUE(Form1->edNewFN->isHidden()) << "Ctrl+F2 is no rename";

  Form1->PageControl1->setCurrentWidget(Form1->tsConfig);
  // F6 adds the selected file to list 1 and shows the files page and list 1's tab.
  press(Form1->ShellListView1, Qt::Key_F6);
  EXPECT_EQ(items(Form1->lbFileList), QStringList{data + "B.XML"});
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsFiles);
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFileList2);

  // The next question is answered no, so the file stays; with yes it goes and the view drops to
  // one file.
  dialogs.answerNo();
  press(Form1->ShellListView1, Qt::Key_Delete);
  EXPECT_TRUE(QFile::exists(data + "B.XML"));
  dialogs.answerYes();
  press(Form1->ShellListView1, Qt::Key_Delete);
  EXPECT_FALSE(QFile::exists(data + "B.XML"));
  EXPECT_EQ(dialogs.questions.last(), "Do you really want to delete \r\n    " + data + "B.XML");
  EXPECT_EQ(Form1->ShellListView1->Count(), 1);

  selectFile("a.xml");
  dialogs.answerYes();
  action(Form1->pmShellListView, "Delete file (Del)")->trigger();
  // The popup action asks with its own wording before deleting.
  EXPECT_EQ(dialogs.questions.last(), "Do you want to delete\r\n   " + data + "a.xml");
  EXPECT_FALSE(QFile::exists(data + "a.xml"));
}

TEST_F(Files, StatusTextsOfTheViewAndTheLists) {
  // The window is shown so the mouse clicks reach the view and the lists.
  Form1->show();
  selectFile("B.XML");
  EXPECT_EQ(panel0(Form1->sbShellListView), "1:2");
  QTreeWidgetItem* first = Form1->ShellListView1->topLevelItem(0);
  QTest::mouseClick(Form1->ShellListView1->viewport(), Qt::LeftButton, {},
                    Form1->ShellListView1->visualItemRect(first).center());
  // A click adds the file name to the panel text.
  EXPECT_EQ(panel0(Form1->sbShellListView), "1:2   a.xml");

  Form1->pcFileLists->setCurrentWidget(Form1->tsFileList2);
  Form1->lbFileList->addItems({"x", "y", "z"});
  QTest::mouseClick(Form1->lbFileList->viewport(), Qt::LeftButton, {},
                    Form1->lbFileList->visualItemRect(Form1->lbFileList->item(1)).center());
  EXPECT_EQ(panel0(Form1->sb5), "Line 1 of 3");
  press(Form1->lbFileList, Qt::Key_Down);
  EXPECT_EQ(panel0(Form1->sb5), "Line 2 of 3");

  Form1->pcFileLists->setCurrentWidget(Form1->tsFilelist3);
  Form1->lbFileList2->addItems({"x", "y"});
  QTest::mouseClick(Form1->lbFileList2->viewport(), Qt::LeftButton, {},
                    Form1->lbFileList2->visualItemRect(Form1->lbFileList2->item(0)).center());
  // List 2 writes to the same panel as list 1.
  EXPECT_EQ(panel0(Form1->sb5), "Line 0 of 2");
}

TEST_F(Files, FolderTreeAndPathFieldFollowEachOther) {
  EXPECT_EQ(Form1->edPath->text(), data);
  Form1->edPath->setText(data + "sub");
  // Return moves the tree to the typed folder, with a slash added; the view then shows the one
  // file in "sub".
  press(Form1->edPath, Qt::Key_Return);
  EXPECT_EQ(Form1->ShellTreeView1->Path(), data + "sub/");
  EXPECT_EQ(Form1->ShellListView1->Count(), 1);
  Form1->ShellTreeView1->SetPath(data);
  EXPECT_EQ(Form1->edPath->text(), data);

  // F8 reports the current folder's name.
  press(Form1->ShellTreeView1, Qt::Key_F8);
  EXPECT_EQ(dialogs.lastMessage(), "data");
}

TEST_F(Files, ApplicationCloseAsksTheEditorsFirst) {
  // The stub counts close requests and accepts or refuses as its flag says.
  struct Editor : TForm {
    explicit Editor(bool agrees) : TForm("editor1", "EDITOR: a.xml"), agrees(agrees) {}
    void closeEvent(QCloseEvent* event) override {
      ++asked;
      event->setAccepted(agrees);
    }
    bool agrees;
    int asked = 0;
  };
  QPointer<Editor> refusing = new Editor(false);
  Form1->EditorForms[1] = refusing.data();
  action(Form1->mnApplication, "Close")->trigger();
  // A refusing editor keeps its slot; once it agrees, the next Close deletes it.
  ASSERT_FALSE(refusing.isNull()) << "an editor that refuses stays open";
  EXPECT_EQ(refusing->asked, 1);
  EXPECT_EQ(Form1->EditorForms[1], refusing.data());
  refusing->agrees = true;
  action(Form1->mnApplication, "Close")->trigger();
  EXPECT_TRUE(refusing.isNull());
}

TEST_F(Files, MainMenuShowsPagesAndWindowsAtTheirPlaces) {
  QAction* files = nullptr;
  // The top menu entry is found by its caption.
  for (QAction* a : Form1->menuBar()->actions())
    if (a->text() == "Files") files = a;
  ASSERT_NE(files, nullptr);
  files->trigger();
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsOpenForms);

  // The global windows are made here so the menu can show them; each must appear at the position
  // listed.
  frMacros = new TfrMacros();
  frProt = new TfrProt();
  frQuery1 = new TfrQuery1();
  frUnicode = new TfrUnicode();
  frBrowser = new TfrBrowser();
  const struct {
    const char* item;
    QWidget* window;
    QPoint at;
  } cases[] = {{"Macros", frMacros, {20, 20}},       {"Log", frProt, {20, 20}},
               {"Queries", frQuery1, {100, 100}},    {"Inspector form", frPreview, {20, 20}},
               {"Unicode charts", frUnicode, {100, 100}}, {"Geonames", frBrowser, {20, 20}}};
  for (const auto& c : cases) {
    action(Form1->mnForms, c.item)->trigger();
    EXPECT_TRUE(c.window->isVisible()) << c.item;
    EXPECT_EQ(c.window->pos(), c.at) << c.item;
  }
  // Deleted and reset to null so later tests see no stale windows.
  for (QWidget* window : std::initializer_list<QWidget*>{frMacros, frProt, frQuery1, frUnicode, frBrowser}) delete window;
  frMacros = nullptr;
  frProt = nullptr;
  frQuery1 = nullptr;
  frUnicode = nullptr;
  frBrowser = nullptr;
}

TEST_F(Files, F2InTheAutoCreatePaneGivesTheDefaultFolders) {
  // F2 puts in four default folder names.
  press(Form1->smAutoCreateDirs, Qt::Key_F2);
  EXPECT_EQ(Form1->smAutoCreateDirs->Text(), "009_src_origs\r\n102_derived_tei\r\n103_tei_w\r\n302_annot_ske");
}

TEST_F(Files, ShortcutPopupPutsTheCommandNamesOnTheClipboard) {
  // The clipboard gets the list of command names, and the list is not empty.
  action(Form1->pmShortCuts, "Insert list of functions")->trigger();
  EXPECT_EQ(gs::clipboardText().toStdString(), TfrMacros::ListOfFuncs());
  EXPECT_FALSE(gs::clipboardText().isEmpty());
  EXPECT_EQ(dialogs.lastMessage(), "Data is in clipboard.");
}

TEST_F(Files, TheFilterOffersTeiAndATypedMaskTakesEffectWhenTypingEnds) {
  touch(data + "dict.tei");
  TFilterComboBox* filter = Form1->FilterComboBox1;
  ASSERT_GE(filter->findText("*.tei"), 0);
  // With "*.tei" chosen, only dict.tei is listed.
  filter->setCurrentIndex(filter->findText("*.tei"));
  EXPECT_EQ(Form1->ShellListView1->Count(), 1);

  // Typing waits for Enter; a mask of two patterns lists both kinds.
  filter->setFocus();
  filter->lineEdit()->clear();
  // Typing does not read the folder again; Return applies the mask, and its two patterns list
  // dict.tei and c.txt.
  QTest::keyClicks(filter->lineEdit(), "*.tei;*.txt");
  EXPECT_EQ(Form1->ShellListView1->Count(), 1) << "not read again while typing";
  press(filter->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Form1->ShellListView1->Mask(), "*.tei;*.txt");
  EXPECT_EQ(Form1->ShellListView1->Count(), 2);
  // The separator count stays at 11, as a typed mask adds no entry to the filter.
  EXPECT_EQ(filter->Filter().count('|'), 11) << "a typed mask is no new caption";
}

TEST_F(Files, TheFileViewFollowsChangesInItsFolderAndF5) {
  selectFile("a.xml");
  touch(data + "added.xml");
  // The view sees the new file without F5, within the wait, and keeps the earlier selection.
  EXPECT_TRUE(gs::test::WaitUntil([] { return Form1->ShellListView1->Count() == 3; }));
  EXPECT_EQ(Form1->ShellListView1->Caption(Form1->ShellListView1->ItemIndex()), "a.xml")
      << "the selected file stays selected";

  // F5 reads the folder at once.
  touch(data + "b2.xml");
  // F5 reads the folder at once, without waiting.
  press(Form1->ShellListView1, Qt::Key_F5);
  EXPECT_EQ(Form1->ShellListView1->Count(), 4);
}
