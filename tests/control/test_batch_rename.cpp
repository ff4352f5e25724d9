// New names by a template with a running number, renaming and copying,
// duplicate names and the positional comparison of the two file lists.
#include <sys/stat.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "batch_files.h"
#include "batch_fixture.h"

namespace {

// Tests drive the form as a user would: build fills the five fields and presses Create new
// filenames, the pane shows one new name per line, and rename applies line n to list 1's entry n.
class Rename : public BatchTest {
 protected:
  // The defaults match the form's own, as the first test checks: start 1, step 1, three digits
  // filled with 0.
  void build(const QString& templ, const QString& initial = "1", const QString& step = "1",
             const QString& digits = "3", const QString& filler = "0") {
    Form1->edRenameTempl->setText(templ);
    Form1->edInitialValue->setText(initial);
    Form1->edIncVal->setText(step);
    Form1->edDigits->setText(digits);
    Form1->edFiller->setText(filler);
    Form1->Button21->click();
  }
  // Pane lines are joined with CR LF, as the expected strings show.
  QString pane() const { return Form1->smNewFiles->WideText(); }
  void rename() { action(Form1->pmNewFiles, "Rename files")->trigger(); }
};

}  // namespace

TEST_F(Rename, TheFieldsStartFromTheirDefaults) {
  EXPECT_EQ(Form1->edInitialValue->text(), "1");
  EXPECT_EQ(Form1->edIncVal->text(), "1");
  EXPECT_EQ(Form1->edDigits->text(), "3");
  EXPECT_EQ(Form1->edFiller->text(), "0");
  EXPECT_EQ(Form1->edNewBlank->text(), "_");
  EXPECT_EQ(Form1->Button21->text(), "Create new filenames");
}

TEST_F(Rename, NewNamesAreBuiltAndTheFilesRenamedInPlace) {
  const QString a = write("a.txt", "A");
  const QString b = write("b.txt", "B");
  setList1({a, b});
  Form1->PageControl1->setCurrentWidget(Form1->tsConfig);
  // {fd} carries no trailing separator, so the backslash after it yields a single one; start 7
  // with three digits gives 007 and 008, and building brings the files page, list 1 and the new
  // files pane to the front.
  build("{fd}\\img_{rn}.jpg", "7");
  EXPECT_EQ(pane(), work + "img_007.jpg\r\n" + work + "img_008.jpg");
  EXPECT_EQ(panel0(Form1->sb7), "2");
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsFiles);
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFileList2);
  EXPECT_EQ(Form1->pcResults->currentWidget(), Form1->tsNewFiles);

  // In the same folder the files are moved; when all succeed, list 1 and the pane are emptied and
  // each move is logged.
  rename();
  EXPECT_EQ(read(work + "img_007.jpg"), "A");
  EXPECT_EQ(read(work + "img_008.jpg"), "B");
  EXPECT_FALSE(QFile::exists(a));
  EXPECT_EQ(dialogs.messages, QStringList{"Done"});
  EXPECT_EQ(Form1->lbFileList->count(), 0);
  EXPECT_EQ(pane(), "");
  EXPECT_EQ(logged(), (QStringList{"Renamed: " + a + " -> " + work + "img_007.jpg",
                                   "Renamed: " + b + " -> " + work + "img_008.jpg"}));
}

TEST_F(Rename, RunningNumbers) {
  // A RunningNumber reads as start, step, width and filler, in that order: {1, 5, 3, ""} gives 001
  // and 006.
  struct Case {
    gs::batch::RunningNumber number;
    std::vector<std::string> names;
  } cases[] = {
      {{7, 1, 0, "0"}, {"7", "8"}},
      {{98, 1, 2, "x"}, {"98", "99", "100"}},
      {{1, 5, 3, ""}, {"001", "006"}},
      {{-1, -1, 3, "0"}, {"0-1"}},
      {{1, 1, -1, "0"}, {"1"}},
      {{1, 1, 5, "ß"}, {"ßßßß1"}},
  };
  // Width 0 or below pads nothing; a longer number stays whole (100 at width 2); an empty filler
  // pads with 0; the minus sign counts toward the width, so -1 at width 3 gets one filler, "0-1";
  // the two-byte ß counts as one character, four of them before 1 at width 5.
  for (const Case& c : cases) {
    // All files share one path, since the template {rn} uses nothing of the file.
    std::vector<std::string> files(c.names.size(), "/p/f.txt");
    std::vector<std::string> expected;
    for (const std::string& n : c.names) expected.push_back(n);
    EXPECT_EQ(gs::batch::NewFileNames(files, "{rn}", c.number, "_"), expected) << c.number.initial;
  }
  // A huge width is cut where no file name can follow.
  EXPECT_EQ(gs::batch::PaddedNumber(1, 1LL << 40, "0").size(), size_t(gs::batch::KMaxNumberWidth));
  // The markers and blanks, in their order: the blank replacement reaches
  // the folder and the name.
  EXPECT_EQ(gs::batch::NewFileNames({"/my dir/a b.txt"}, "{fd}/{fn} {rn}", {1, 1, 1, "0"}, "-"),
            std::vector<std::string>{"/my-dir/a-b.txt-1"});
}

TEST_F(Rename, NonNumericFieldsReadAsMinusOne) {
  // Letters in start, step and width all read as -1, so the one name is -1 with no padding, as in
  // the width -1 case above.
  setList1({write("a.txt", "")});
  build("{rn}", "x", "y", "z");
  EXPECT_EQ(pane(), "-1");
}

TEST_F(Rename, F2PutsInTheExampleAndEnterBuilds) {
  setList1({write("a.txt", "")});
  // F2 in the width field fills in the example template; Return in the start field builds with the
  // default three digits.
  QTest::keyClick(Form1->edDigits, Qt::Key_F2);
  EXPECT_EQ(Form1->edRenameTempl->text(), "{fd}/box_015_040__{rn}.jpg");
  QTest::keyClick(Form1->edInitialValue, Qt::Key_Return);
  EXPECT_EQ(pane(), work + "box_015_040__001.jpg");
}

TEST_F(Rename, ANewFolderGetsCopiesAndTheSourcesStay) {
  // The default blank replacement turns "my pages" into my_pages, another folder, so the files are
  // copied, not moved; width 0 gives p1 and p2, and the older p2 is replaced after being backed
  // up.
  const QString a = write("my pages/a.txt", "A");
  const QString b = write("my pages/b.txt", "B");
  write("my_pages/p2.txt", "older");
  setList1({a, b});
  build("{fd}/p{rn}.txt", "1", "1", "0");
  EXPECT_EQ(pane(), work + "my_pages/p1.txt\r\n" + work + "my_pages/p2.txt");
  rename();
  EXPECT_EQ(read(work + "my_pages/p1.txt"), "A");
  EXPECT_EQ(read(work + "my_pages/p2.txt"), "B");
  EXPECT_EQ(read(a), "A");
  // The file a copy replaced is kept as a dated backup.
  const QStringList kept = QDir(work + "my_pages/backup").entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(read(work + "my_pages/backup/" + kept[0]), "older");
  EXPECT_EQ(dialogs.messages, QStringList{"Done\r\n1 file that was there is kept as a backup (the log says where)"});
  EXPECT_EQ(logged().value(1), "Copied: " + b + " -> " + work + "my_pages/p2.txt (the file there before is kept as " +
                                   work + "my_pages/backup/" + kept[0] + ")");
}

// one and two both map to out/a.txt: the first wins and the second stays listed with its new name,
// while c.txt replaces a file whose old content goes to the backup folder; the dialog joins the
// count and the backup note.
TEST_F(Rename, TwoFilesForOneNameAreReportedAndNeitherIsLost) {
  const QString one = write("one/a.txt", "first");
  const QString two = write("two/a.txt", "second");
  const QString three = write("one/c.txt", "third");
  write("out/c.txt", "there before");
  setList1({one, two, three});
  build(work + "out/{fn}");
  rename();
  EXPECT_EQ(read(work + "out/a.txt"), "first") << "the second file does not replace the first one's copy";
  EXPECT_EQ(read(work + "out/c.txt"), "third");
  const QStringList kept = QDir(work + "out/backup").entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(read(work + "out/backup/" + kept[0]), "there before");
  EXPECT_EQ(items(Form1->lbFileList), QStringList{two}) << "the collision stays listed, to be renamed again";
  EXPECT_EQ(pane(), work + "out/a.txt");
  const QStringList log = logged();
  EXPECT_EQ(log.value(0), "Copied: " + one + " -> " + work + "out/a.txt");
  EXPECT_EQ(log.value(1), "Not copied: " + two + " -> " + work + "out/a.txt: the same new name as " + one);
  EXPECT_TRUE(log.value(2).endsWith("(the file there before is kept as " + work + "out/backup/" + kept[0] + ")"))
      << log.value(2).toStdString();
  EXPECT_EQ(dialogs.messages, QStringList{"2 of 3 done; the others are still listed (the log says why)\r\n"
                                          "1 file that was there is kept as a backup (the log says where)"});
}

TEST_F(Rename, WhatFailsStaysListedAndIsReported) {
  const QString a = write("a.txt", "A");
  const QString b = write("b.txt", "B");
  const QString c = write("c.txt", "C");
  const QString gone = work + "gone.txt";
  // A named pipe copied to another folder would wait for a writer.
  const QString pipe = work + "pipe.xml";
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  setList1({a, b, c, gone, pipe});
  // One line per listed file, in order; b's target is c, which is only reached after b, so c still
  // exists when b is tried and is then moved to y.txt.
  Form1->smNewFiles->SetText((work + "x.txt\r\n" + c + "\r\n" + work + "y.txt\r\n" + work + "z.txt\r\n" + work +
                              "out/pipe.xml")
                                 .toStdString());
  rename();
  // b would replace c, the gone file cannot be renamed, the pipe is not
  // copied: all three stay listed.
  EXPECT_EQ(read(work + "x.txt"), "A");
  EXPECT_EQ(read(b), "B");
  EXPECT_FALSE(QFile::exists(c));
  EXPECT_EQ(read(work + "y.txt"), "C");
  EXPECT_FALSE(QFile::exists(work + "out/pipe.xml"));
  EXPECT_EQ(items(Form1->lbFileList), (QStringList{b, gone, pipe}));
  // The pane keeps only the lines of the entries still listed, in the same order.
  EXPECT_EQ(pane(), c + "\r\n" + work + "z.txt\r\n" + work + "out/pipe.xml");
  EXPECT_EQ(dialogs.messages, QStringList{"2 of 5 done; the others are still listed (the log says why)"});
  const QStringList log = logged();
  EXPECT_EQ(log[1], "Not renamed: " + b + " -> " + c + ": the target exists");
  EXPECT_EQ(log[3], "Not renamed: " + gone + " -> " + work + "z.txt: the file is not there");
  EXPECT_EQ(log[4], "Not copied: " + pipe + " -> " + work +
                        "out/pipe.xml: not a regular file (a pipe, a device or a folder)");

  // A pane edited to fewer lines changes nothing.
  dialogs.messages.clear();
  // One line for the three entries still listed: the counts differ, so nothing is touched.
  Form1->smNewFiles->SetText(work.toStdString() + "only.txt");
  rename();
  EXPECT_EQ(dialogs.messages, QStringList{"List length differs"});
  EXPECT_EQ(read(b), "B");
}

// STOP ends the run before the next file: what was not reached stays
// listed with its new name, as it was; what was reached is whole.
TEST_F(Rename, StopLeavesTheFilesNotReachedListedAsTheyWere) {
  // Enough files that the copies are still running when the first zero timer fires.
  constexpr int kFiles = 5000;
  QStringList files;
  for (int i = 0; i < kFiles; ++i) files << write(QString("pages/p%1.xml").arg(i), tei("<p>page</p>"));
  setList1(files);
  build("{fd}_copied/{fn}");
  // As soon as the window handles its events, well before 5,000 copies are
  // made: the copies run at most a few hundred files ahead of the window.
  QTimer::singleShot(0, Form1, [] {
    ASSERT_TRUE(Form1->btGlobalStop->isVisibleTo(Form1));
    Form1->btGlobalStop->click();
  });
  rename();
  const QStringList listed = items(Form1->lbFileList);
  ASSERT_GT(listed.size(), 0);
  ASSERT_LT(listed.size(), kFiles);
  QStringList newNames;
  for (const QString& file : listed) {
    // Each file still listed must lack its copy, so none was half made or made and still listed.
    const QString target = work + "pages_copied/" + QFileInfo(file).fileName();
    EXPECT_FALSE(QFile::exists(target)) << target.toStdString();
    newNames << target;
  }
  EXPECT_EQ(pane(), newNames.join("\r\n"));
  // The copies made are the first files, whole; the sources stay.
  const QStringList copied = QDir(work + "pages_copied").entryList(QDir::Files);
  EXPECT_EQ(copied.size() + listed.size(), kFiles);
  for (const QString& name : copied) EXPECT_EQ(read(work + "pages_copied/" + name), tei("<p>page</p>"));
  // The copies are the first files in list order: the first one listed is the next after them.
  EXPECT_EQ(listed.first(), files[copied.size()]);
  for (const QString& file : files) EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(logged().last(), QString("Stopped: %1 files were left as they were").arg(listed.size()));
  EXPECT_EQ(dialogs.messages, QStringList{QString("%1 of %2 done; the others are still listed (the log says why)")
                                              .arg(copied.size())
                                              .arg(kFiles)});
  EXPECT_FALSE(Form1->BatchRunning());
  EXPECT_TRUE(Form1->btGlobalStop->isHidden());
}

TEST_F(Rename, EmptyOverlongAndRelativeNamesAreRefused) {
  const QString a = write("a.txt", "A");
  const QString b = write("b.txt", "B");
  const QString c = write("c.txt", "C");
  setList1({a, b, c});
  // Three lines: empty, a 300-character file name, and a path behind a duplicate marker; each is
  // refused, so all three files stay as and where they were.
  Form1->smNewFiles->SetText(("\r\n" + work + QString(300, 'n') + ".txt\r\n** 0** " + work + "c.txt").toStdString());
  rename();
  EXPECT_EQ(read(a), "A");
  EXPECT_EQ(read(b), "B");
  EXPECT_EQ(items(Form1->lbFileList), (QStringList{a, b, c}));
  EXPECT_EQ(logged().value(0), "Not copied: " + a + " -> : no new name");
  EXPECT_TRUE(logged().value(1).startsWith("Not renamed: " + b)) << logged().value(1).toStdString();
  EXPECT_EQ(logged().value(2), "Not copied: " + c + " -> ** 0** " + work + "c.txt: not a full path");
  // The marked line is not taken as a relative path, so no folder named after the marker appears.
  EXPECT_FALSE(QDir("** 0** ").exists());
}

TEST_F(Rename, DuplicatesAreMarkedWithoutRegardToCase) {
  // Case is ignored: each later repeat gets "** k** " with k the row of its first occurrence,
  // x.JPG and x.jpg pointing to row 0 and Y.jpg to row 1; the dialog counts the three marked lines
  // and one undo takes the marks back.
  Form1->smNewFiles->SetText("/a/X.jpg\r\n/a/y.jpg\r\n/a/x.JPG\r\n/a/Y.jpg\r\n/a/x.jpg");
  action(Form1->pmNewFiles, "Check for duplicates")->trigger();
  EXPECT_EQ(pane(), "/a/X.jpg\r\n/a/y.jpg\r\n** 0** /a/x.JPG\r\n** 1** /a/Y.jpg\r\n** 0** /a/x.jpg");
  EXPECT_EQ(dialogs.messages, QStringList{"3 items"});
  Form1->smNewFiles->undo();
  EXPECT_EQ(pane(), "/a/X.jpg\r\n/a/y.jpg\r\n/a/x.JPG\r\n/a/Y.jpg\r\n/a/x.jpg");

  dialogs.messages.clear();
  Form1->smNewFiles->SetText("/a/1.jpg\r\n/a/2.jpg");
  Form1->MenuItem43Click();
  EXPECT_EQ(dialogs.messages, QStringList{"Nothing found"});
}

TEST_F(Rename, CompareWithList2SelectsTheFirstDifferenceInBoth) {
  // Rows compare by file name alone, since the folders /a and /b differ in every row; the first
  // different row, 2, is selected in both lists.
  setList1({"/a/1.xml", "/a/2.xml", "/a/3.xml"});
  Form1->lbFileList2->addItems({"/b/1.xml", "/b/2.xml", "/b/4.xml"});
  action(Form1->pmLBFileList, "Compare with list 2")->trigger();
  EXPECT_EQ(Form1->lbFileList->currentRow(), 2);
  EXPECT_EQ(Form1->lbFileList2->currentRow(), 2);
  EXPECT_TRUE(dialogs.messages.isEmpty());

  // With list 2 shorter and each of its rows matching, no difference is reported.
  Form1->lbFileList2->clear();
  Form1->lbFileList2->addItems({"/b/1.xml", "/b/2.xml"});
  Form1->MenuItem42Click();
  EXPECT_EQ(dialogs.messages, QStringList{"Everything ok"});
}

TEST_F(Rename, TheNewFilesPaneShowsItsLine) {
  Form1->smNewFiles->SetText("a\r\nb\r\nc");
  Form1->smNewFiles->SetCaretXY(1, 3);
  QTest::keyClick(Form1->smNewFiles, Qt::Key_End);
  EXPECT_EQ(panel0(Form1->sb7), "Line 3 of 3");
}
