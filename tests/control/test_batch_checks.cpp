// Validation and well-formedness over the file view, the in-document
// references of one file, the bookmarked files and copying between the
// file lists.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "batch_fixture.h"
#include "lz_clipboard.h"

namespace {

// Accepts only a TEI root in the TEI namespace whose children are p elements with text, so any
// other child fails.
const QByteArray KSchema =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.tei-c.org/ns/1.0\" "
    "xmlns=\"http://www.tei-c.org/ns/1.0\" elementFormDefault=\"qualified\">"
    "<xs:element name=\"TEI\"><xs:complexType><xs:sequence>"
    "<xs:element name=\"p\" type=\"xs:string\" maxOccurs=\"unbounded\"/>"
    "</xs:sequence></xs:complexType></xs:element></xs:schema>";

class Checks : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    bad = write("view/bad.xml", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n<p>a</p>\n  <foo/>\n</TEI>\n");
    broken = write("view/broken.xml", "<TEI>\n<p>\n</TEI>\n");
    ok = write("view/ok.xml", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n<p>a</p>\n</TEI>\n");
    Form1->edSchemaPath->setText(write("schema.xsd", KSchema));
    showFolder(work + "view/");
    // Log lines written during set-up are cleared, so each test starts from an empty log.
    frProt->lbProt->clear();
  }
  void showFolder(const QString& path) {
    Form1->FilterComboBox1->setCurrentText("*.xml");
    Form1->ShellTreeView1->SetPath(path);
  }
  static QString parseReason(const QString& path) {
    // Takes the reason from the XML library's own parser, so the expectations do not depend on its
    // wording.
    const gs::XmlDocument doc = X_CreateDoc();
    doc.load(path.toStdString());
    return QString::fromStdString(doc.parseError().reason);
  }
  QString bad, broken, ok;
};

}  // namespace

TEST_F(Checks, ValidationLogsOneLineThatOpensEachFailingFile) {
  int panelDuringRun = 0;
  // Runs while the validation is processing events, so it records Panel1's height during the run;
  // 42 is expected then and 1 afterwards.
  QTimer::singleShot(0, Form1, [&] { panelDuringRun = frProt->Panel1->height(); });
  action(Form1->pmShellListView, "Validate files")->trigger();
  const QStringList log = logged();
  // One start line, one line each for bad and broken, one end line; ok produces no line.
  ASSERT_EQ(log.size(), 4) << log.join("\n").toStdString();
  EXPECT_EQ(log[0], "Validation started: 3 to be done");
  // The reason names the element without its namespace; line and position
  // are those of the element in the file.
  EXPECT_TRUE(log[1].startsWith("file: \"" + bad + "\":  ")) << log[1].toStdString();
  EXPECT_TRUE(log[1].contains("'foo'")) << log[1].toStdString();
  EXPECT_FALSE(log[1].contains("{http://www.tei-c.org/ns/1.0}"));
  EXPECT_TRUE(log[1].endsWith(" ## 3:3")) << log[1].toStdString();
  EXPECT_EQ(log[2], "file: \"" + broken + "\":  " + parseReason(broken) + " ## 3:7");
  EXPECT_EQ(log[3], "Validation done");
  EXPECT_EQ(TfrProt::LoggedFilePath(log[1]), bad);
  EXPECT_EQ(panelDuringRun, 42);
  EXPECT_EQ(frProt->Panel1->height(), 1);
  EXPECT_EQ(panel0(Form1->sbShellListView), "2:3   ok.xml");
  EXPECT_EQ(panel0(frProt->sb1), "2:3   ok.xml");
  EXPECT_FALSE(Form1->GlobalGo);
  EXPECT_TRUE(Form1->btGlobalStop->isHidden());
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Checks, ValidationWithoutASchemaSaysThatOnlyWellFormednessWasChecked) {
  // An empty schema path gives a message and falls back to checking well-formedness only.
  Form1->edSchemaPath->setText("");
  Form1->BulkValidate();
  EXPECT_EQ(dialogs.messages, QStringList{"No path to schema"});
  const QStringList log = logged();
  ASSERT_EQ(log.size(), 4) << log.join("\n").toStdString();
  EXPECT_EQ(log[1], "No usable schema: only well-formedness is checked");
  EXPECT_TRUE(log[2].startsWith("file: \"" + broken + "\"")) << log[2].toStdString();
  EXPECT_EQ(log[3], "Validation done: only well-formedness was checked");

  // A file that is no schema is no usable schema either.
  frProt->lbProt->clear();
  dialogs.messages.clear();
  Form1->edSchemaPath->setText(ok);
  Form1->BulkValidate();
  EXPECT_EQ(logged().value(1), "No usable schema: only well-formedness is checked");
}

TEST_F(Checks, StopEndsTheValidationAfterTheCurrentFileAndAnEmptyFolderIsDoneAtOnce) {
  // The stop is queued, so it arrives once the run processes events after starting.
  QTimer::singleShot(0, Form1, [] { frProt->btStopClick(); });
  Form1->BulkValidate();
  // Only the start line and one report, which names bad, come before the end line.
  EXPECT_EQ(logged(), (QStringList{logged().value(0), logged().value(1), "Validation done"}));
  EXPECT_TRUE(logged().value(1).contains(bad));

  frProt->lbProt->clear();
  QDir().mkpath(work + "empty");
  showFolder(work + "empty/");
  Form1->BulkValidate();
  // An empty folder logs zero to be done and ends at once.
  EXPECT_EQ(logged(), (QStringList{"Validation started: 0 to be done", "Validation done"}));
}

TEST_F(Checks, StopDuringValidationEndsTheLogAtOnce) {
  // Many small failing files: the checks run ahead of the log.
  for (int i = 0; i < 300; ++i) write(QString("many/f%1.xml").arg(i, 3, 10, QChar('0')), "<TEI>\n<p>\n</TEI>\n");
  showFolder(work + "many/");
  bool stopped = false;
  int linesAtStop = 0;
  QObject::connect(frProt->lbProt->model(), &QAbstractItemModel::rowsInserted, Form1, [&] {
    // STOP is clicked once the log shows three reports.
    if (frProt->lbProt->count() != 4 || stopped) return;
    // The stop button must be visible to the control window while the run is going.
    ASSERT_TRUE(Form1->btGlobalStop->isVisibleTo(Form1));
    Form1->btGlobalStop->click();
    stopped = true;
    linesAtStop = frProt->lbProt->count();
  });
  Form1->BulkValidate();
  ASSERT_TRUE(stopped);
  const QStringList log = logged();
  EXPECT_EQ(log.last(), "Validation done");
  // After the click the log got at most the report of the file shown when
  // it came, then its last line; not those of the files checked ahead.
  EXPECT_LE(log.size(), linesAtStop + 2);
  // A full run would log 302 lines: start, 300 reports, end.
  EXPECT_LT(log.size(), 302);
}

TEST_F(Checks, WellFormednessIsCheckedForEveryFileOfTheView) {
  action(Form1->pmShellListView, "Check wellformedness of files")->trigger();
  EXPECT_EQ(logged(),
            (QStringList{"Checking wellformedness", broken + ": " + parseReason(broken) + " ## 3:7",
                         "Wellformedness checked"}));
  // After the run no batch is marked as running.
  EXPECT_FALSE(Form1->BatchRunning());
}

TEST_F(Checks, InternalTargetsThatNameNoIdentifierGoToTheClipboard) {
  // The ids are a and B; #b differs from B in letter case, x is no internal target, "#" names
  // nothing, and #zz appears twice.
  write("view/refs.xml",
        "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p xml:id=\"a\"/><p xml:id=\"B\"/>"
        "<ref target=\"#a\"/><ref target=\"#b\"/><ref target=\"#a #b\"/><ref target=\"x\"/><ref target=\"#\"/>"
        "<ref target=\"#zz\"/><ref target=\"#zz\"/></TEI>");
  Form1->ShellListViewUpdate_();
  Form1->ShellListView1->SetItemIndex(SLV_FindItem(Form1->ShellListView1, "refs.xml"));
  gs::setClipboardText("before");
  action(Form1->pmShellListView, "Check internal @targets")->trigger();
  // Duplicates are kept: zz is listed twice.
  EXPECT_EQ(gs::clipboardText(), "7\r\n\r\n\r\na #b\r\nzz\r\nzz");
  EXPECT_TRUE(dialogs.messages.isEmpty());

  Form1->ShellListView1->SetItemIndex(SLV_FindItem(Form1->ShellListView1, "broken.xml"));
  // On a file that does not parse the clipboard is emptied rather than kept.
  Form1->MenuItem2Click();
  EXPECT_EQ(gs::clipboardText(), "");

  gs::setClipboardText("kept");
  // With no file selected the clipboard keeps its text.
  Form1->ShellListView1->SetItemIndex(-1);
  Form1->MenuItem2Click();
  EXPECT_EQ(gs::clipboardText(), "kept");
}

TEST_F(Checks, BookmarksThatNameNoFileAreMarked) {
  QDir().mkpath(work + "folder");
  // A heading, an existing file, a missing file, a folder, a blank line and an existing file with
  // a suffix.
  Form1->smBookmarks->SetText(("// Heading\r\n" + ok + "\r\n" + work + "missing.xml\r\n" + work + "folder\r\n" +
                               "   \r\n" + ok + " (Splitsize:2000)")
                                  .toStdString());
  action(Form1->pmRecentFiles, "Check existence of files")->trigger();
  // Only the missing file and the folder get "!!! "; the heading, the blank line and the entry
  // with the suffix stay as they were.
  const QString once = "// Heading\r\n" + ok + "\r\n!!! " + work + "missing.xml\r\n!!! " + work + "folder\r\n" +
                       "   \r\n" + ok + " (Splitsize:2000)";
  EXPECT_EQ(Form1->smBookmarks->WideText(), once);
  Form1->MenuItem33Click();
  // A second check adds a second mark to lines already marked.
  EXPECT_TRUE(Form1->smBookmarks->WideText().contains("!!! !!! " + work + "missing.xml"));
  // Each check is one undo step.
  Form1->smBookmarks->undo();
  EXPECT_EQ(Form1->smBookmarks->WideText(), once);
}

TEST_F(Checks, OverwriteLeftWithRightCopiesAfterABackup) {
  const QString left = write("left.txt", "old");
  const QString right = write("right.txt", "new");
  setList1({left});
  Form1->lbFileList2->addItems({right, work + "gone.txt", left});
  Form1->lbFileList->setCurrentRow(0);
  Form1->lbFileList2->setCurrentRow(1);
  // Row 1 is gone.txt, which does not exist, so the left file is not overwritten.
  action(Form1->pmLBFilelist2, "Overwrite left with right file")->trigger();
  EXPECT_EQ(read(left), "old");
  // Row 2 is the left file itself: nothing is copied and no backup folder is made.
  Form1->lbFileList2->setCurrentRow(2);
  Form1->MenuItem37Click();
  EXPECT_EQ(read(left), "old");
  EXPECT_FALSE(QDir(work + "backup").exists());

  Form1->lbFileList2->setCurrentRow(0);
  Form1->MenuItem37Click();
  EXPECT_EQ(read(left), "new");
  // The backup folder holds exactly one file, with the left file's old content.
  const QStringList kept = QDir(work + "backup").entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(read(work + "backup/" + kept[0]), "old");

  // Without a selection in both lists nothing happens.
  Form1->lbFileList->clearSelection();
  write("right.txt", "newer");
  Form1->MenuItem37Click();
  EXPECT_EQ(read(left), "new");
}

TEST_F(Checks, ThePopupsOfferTheChecks) {
  const QStringList view = actionTexts(Form1->pmShellListView);
  // The internal-targets check sits just before the filename-to-clipboard item.
  EXPECT_EQ(view.indexOf("Check internal @targets") + 1, view.indexOf("Filename to clipboard (CTRL+F2)"));
  EXPECT_EQ(view.mid(view.size() - 2), (QStringList{"Validate files", "Check wellformedness of files"}));
  EXPECT_EQ(actionTexts(Form1->pmLBFilelist2), QStringList{"Overwrite left with right file"});
  EXPECT_TRUE(actionTexts(Form1->pmRecentFiles).contains("Check existence of files"));
}
