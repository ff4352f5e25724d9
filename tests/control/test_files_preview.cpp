// The preview switch, the style box and the hand-over of files from the
// file view and the file lists to the inspector.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>

#include "files_fixture.h"
#include "lz_synedit.h"
#include "uniteditor.h"

namespace {

class Preview : public FilesPageTest {
 protected:
  // Setting the filter before showing the window means the file view lists both files when it
  // first appears, and clicks need the shown window so items have real rectangles.
  void SetUp() override {
    FilesPageTest::SetUp();
    touch(data + "one.txt", "first file");
    touch(data + "two.txt", "second file");
    Form1->FilterComboBox1->setCurrentText("*.txt");
    Form1->show();
  }
  // Clicks the centre of the row's rectangle on the viewport, because an item view takes its mouse
  // events on its viewport and not on the list widget itself.
  void clickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  // SLV_FindItem turns a caption into a top-level index, and a caption that is not listed gives a
  // null item, which the assertion reports with the caption. The assertion only leaves this
  // helper, so the calling test runs on.
  void clickFile(const QString& caption) {
    QTreeWidgetItem* item = Form1->ShellListView1->topLevelItem(SLV_FindItem(Form1->ShellListView1, caption));
    ASSERT_NE(item, nullptr) << caption.toStdString();
    QTest::mouseClick(Form1->ShellListView1->viewport(), Qt::LeftButton, {},
                      Form1->ShellListView1->visualItemRect(item).center());
  }
  // The inspector's first text page; each test reads it to see which file, if any, was handed
  // over.
  QString register1() const { return frPreview->smPreview1->WideText(); }
};

}  // namespace

// bottom() is y + height - 1, so the panel ends 5 pixels below the last control: the style box
// while the preview is on, the annotation-editor box while it is off. Before the first toggle the
// style box reaches below the panel's edge.
TEST_F(Preview, TheSwitchShowsTheInspectorAndTheStyleBox) {
  EXPECT_LT(Form1->Panel7->height(), Form1->cbPreviewStyle->geometry().bottom());
  action(Form1->pmShellListView, "Toggle Preview")->trigger();
  EXPECT_TRUE(Form1->cbPreview->isChecked());
  EXPECT_TRUE(frPreview->isVisible());
  EXPECT_EQ(Form1->Panel7->height(), Form1->cbPreviewStyle->geometry().bottom() + 1 + 5);
  action(Form1->pmShellListView, "Toggle Preview")->trigger();
  EXPECT_FALSE(Form1->cbPreview->isChecked());
  EXPECT_EQ(Form1->Panel7->height(), Form1->cbAnnotationEditor->geometry().bottom() + 1 + 5);
}

TEST_F(Preview, ArrowingThroughList1ShowsEachFileAndKeepsTheFocusInTheList) {
  Form1->pcFileLists->setCurrentWidget(Form1->tsFileList2);
  Form1->lbFileList->addItems({data + "one.txt", data + "two.txt"});
  // With the switch off, a click only makes the row current, so the inspector stays empty.
  clickRow(Form1->lbFileList, 0);
  EXPECT_EQ(register1(), "") << "nothing is previewed while the switch is off";

  Form1->cbPreview->setChecked(true);
  clickRow(Form1->lbFileList, 0);
  EXPECT_EQ(register1(), "first file");
  EXPECT_EQ(frPreview->lbFN1->text(), data + "one.txt");
  // Key_Down moves the current row from 0 to 1. The preview follows the current row, yet it must
  // leave the focus in the list so the next arrow still works.
  Form1->lbFileList->setFocus();
  QTest::keyClick(Form1->lbFileList, Qt::Key_Down);
  EXPECT_EQ(register1(), "second file");
  EXPECT_EQ(Form1->focusWidget(), Form1->lbFileList);

  // The third tab's list hands files over the same way, and none of these steps raises a message.
  Form1->pcFileLists->setCurrentWidget(Form1->tsFilelist3);
  Form1->lbFileList2->addItem(data + "one.txt");
  clickRow(Form1->lbFileList2, 0);
  EXPECT_EQ(register1(), "first file");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Preview, DoubleClickInList1PreviewsOnTheFirstTextPageAlsoWithTheSwitchOff) {
  Form1->pcFileLists->setCurrentWidget(Form1->tsFileList2);
  Form1->lbFileList->addItem(data + "two.txt");
  // The image page is chosen first, to show that the double click switches back to the first text
  // page.
  frPreview->PageControl1->setCurrentWidget(frPreview->tsImage);
  const QPoint at = Form1->lbFileList->visualItemRect(Form1->lbFileList->item(0)).center();
  // A plain click comes before the double click, so the row is current as it would be for a user.
  QTest::mouseClick(Form1->lbFileList->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(Form1->lbFileList->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(frPreview->isVisible());
  EXPECT_EQ(frPreview->PageControl1->currentWidget(), frPreview->tsText1);
  EXPECT_EQ(register1(), "second file");
}

TEST_F(Preview, FileViewSelectionsArePreviewedAndAVanishedFileIsNamed) {
  Form1->cbPreview->setChecked(true);
  selectFile("two.txt");
  EXPECT_EQ(register1(), "second file");

  clickFile("one.txt");
  EXPECT_EQ(register1(), "first file");
  EXPECT_EQ(Form1->focusWidget(), Form1->ShellListView1);

  // clickFile asserts that the item is found, so the caption must still be listed after the file
  // is removed. The click then reports the full path with " not found".
  QFile::remove(data + "two.txt");
  clickFile("two.txt");
  EXPECT_EQ(dialogs.lastMessage(), data + "two.txt not found");
}

TEST_F(Preview, TheStyleBoxKeepsItsItemsByKeysAndTheFileDialog) {
  QComboBox* box = Form1->cbPreviewStyle;
  // The box starts from a known pair of items so that the whole list can be compared.
  box->clear();
  box->addItems({"None", "Persian DMG --> Persian"});
  const auto itemsOf = [box] {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  };
  box->setCurrentText("/x/style.xsl");
  box->setFocus();
  QWidget* typing = Form1->focusWidget();  // where the user's keys land
  ASSERT_NE(typing, nullptr);
  // Return twice with the same text: the first adds the path, and the second finds it already
  // there.
  QTest::keyClick(typing, Qt::Key_Return);
  QTest::keyClick(typing, Qt::Key_Return);
  EXPECT_EQ(itemsOf(), QStringList({"None", "Persian DMG --> Persian", "/x/style.xsl"})) << "added once";

  // Delete removes the current item, here "None" at index 0.
  box->setCurrentIndex(0);
  QTest::keyClick(typing, Qt::Key_Delete);
  EXPECT_EQ(itemsOf(), QStringList({"Persian DMG --> Persian", "/x/style.xsl"}));

  touch(data + "show.xsl", "<x/>");
  // The double click on the line edit opens the file dialog, and the fake dialog answers with this
  // path. An existing file becomes the current text and is added at the end. A missing file
  // changes nothing.
  dialogs.answerText(data + "show.xsl");
  QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
  EXPECT_EQ(box->currentText(), data + "show.xsl");
  EXPECT_EQ(itemsOf().last(), data + "show.xsl");
  dialogs.answerText(data + "missing.xsl");
  QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
  EXPECT_EQ(box->currentText(), data + "show.xsl") << "a file that does not exist is not taken";
}

TEST_F(Preview, DoubleClickInTheFileViewOpensAnEditorOnlyWithThePreviewOff) {
  // Each double click is preceded by a single click at the same point, after the item has been
  // scrolled into sight.
  const auto doubleClick = [](const QString& caption) {
    QTreeWidgetItem* item = Form1->ShellListView1->topLevelItem(SLV_FindItem(Form1->ShellListView1, caption));
    ASSERT_NE(item, nullptr);
    // As a user scrolls a file into sight in a small window.
    Form1->ShellListView1->scrollToItem(item);
    const QPoint at = Form1->ShellListView1->visualItemRect(item).center();
    QTest::mouseClick(Form1->ShellListView1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Form1->ShellListView1->viewport(), Qt::LeftButton, {}, at);
  };
  Form1->cbPreview->setChecked(true);
  doubleClick("one.txt");
  // FindFreeEditor still giving 1 means the first slot was not taken, so no editor opened.
  EXPECT_EQ(Form1->FindFreeEditor(), 1) << "no editor window while the preview is on";

  Form1->cbPreview->setChecked(false);
  doubleClick("two.txt");
  ASSERT_NE(Form1->EditorForm(1), nullptr);
  EXPECT_EQ(Form1->EditorForm(1)->windowTitle(), "EDITOR: two.txt");
}

// The file view and the lists never show a pipe, but a bookmark or a
// recent file may name one: it is refused at once, before any window opens
// (reading it would wait for a writer for ever).
TEST_F(Preview, APipeIsRefusedAtOnceWithAMessage) {
  const QString pipe = data + "pipe.xml";
  // The fifo is made with owner read and write only. Opening it would block until a writer
  // appears.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString expected = pipe + " is not a regular file (a pipe, a device or a folder) and is not opened.";
  // Both entry points give the same refusal text, and EditorNumber staying at 0 shows no editor
  // window was made.
  Form1->OpenFileFromFN(pipe.toStdString(), "", "");
  EXPECT_EQ(dialogs.lastMessage(), expected);
  EXPECT_EQ(Form1->EditorNumber(), 0);
  // The list is cleared so that the next check sees only PreviewFile's message.
  dialogs.messages.clear();
  Form1->PreviewFile(pipe);
  EXPECT_EQ(dialogs.lastMessage(), expected);
  // Listing the folder names it nowhere.
  Form1->ShellTreeView1->SetPath(data);
  // A negative index from SLV_FindItem means no item has that caption.
  EXPECT_LT(SLV_FindItem(Form1->ShellListView1, "pipe.xml"), 0);
}
