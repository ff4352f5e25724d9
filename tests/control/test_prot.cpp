// The log window: time-stamped lines newest first, the logged-file marker,
// the clipboard copy and the dated log file written at exit.
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "control_fixture.h"
#include "lz_time.h"
#include "uniteditor.h"
#include "unitprot.h"

// Each test gets a fresh log under a pinned clock. Deleting it is what writes the dated log file,
// so tests that inspect the file delete frProt themselves and set it to null first.
class LogWindow : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    // Pinning the clock fixes every stamp at "2024-03-05 14:07:09: " and the file name at
    // log_2024_03_05_14_07_09.txt.
    gs::PinClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    frProt = new TfrProt();
  }
  void TearDown() override {
    delete frProt;
    frProt = nullptr;
    ControlWindowTest::TearDown();
  }
  QStringList lines() const {
    QStringList all;
    for (int i = 0; i < frProt->lbProt->count(); ++i) all << frProt->lbProt->item(i)->text();
    return all;
  }
  QStringList logFiles() const {
    return QDir(programPath("conf/globs")).entryList({"log_*.txt"}, QDir::Files);
  }
};

// Each line gets the stamp and goes to the top. Empty and whitespace-only lines are dropped, and
// both the const char* and std::string forms are accepted.
TEST_F(LogWindow, AddsStampedLinesNewestFirstAndDropsBlankOnes) {
  frProt->AddItem("first");
  frProt->AddItem("");
  frProt->AddItem(" \t ");
  frProt->AddItem(std::string("second"));
  frProt->AddItem("third: file: \"x\"");
  EXPECT_EQ(lines(), QStringList({"2024-03-05 14:07:09: third: file: \"x\"", "2024-03-05 14:07:09: second",
                                  "2024-03-05 14:07:09: first"}));
  EXPECT_TRUE(frProt->isHidden()) << "logging does not show the window";
  // A fresh log keeps Panel1 collapsed to height 1 and its stop button hidden.
  EXPECT_EQ(frProt->Panel1->height(), 1);
  EXPECT_TRUE(frProt->btStop->isHidden());
}

// Many lines, added to a hidden or a shown log, one of them far wider than
// the rest: the list holds every line newest first, the log file the same,
// and a shown log lets the user scroll to the end of the widest line.
TEST_F(LogWindow, ManyLinesKeepTheirOrderAndTextShownOrHidden) {
  const struct {
    int count;
    bool shown;
  } cases[] = {{1, false}, {2500, false}, {2500, true}};
  QStringList expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << (c.shown ? " lines, shown" : " lines, hidden"));
    // Lines that other windows log as they start are flushed first, then cleared, so only this
    // case's lines are compared.
    QCoreApplication::processEvents();  // lines other windows log as they start
    frProt->lbProt->clear();
    if (c.shown) frProt->show();
    const int wide = c.count / 2;
    expected.clear();
    for (int i = 0; i < c.count; ++i) {
      // The wide line is 300 copies of one character, far wider than the short file lines.
      const QString text = i == wide ? QString("Loading: ") + QString(300, QChar(0x0645)) : QString("Loading: f%1.xml").arg(i);
      frProt->AddItem(text);
      // Prepending mirrors the newest-first order.
      expected.prepend("2024-03-05 14:07:09: " + text);
      // Processing events every 500 lines lets a shown list lay out while it fills.
      if (i % 500 == 0) QCoreApplication::processEvents();
    }
    EXPECT_EQ(lines(), expected);
    if (!c.shown) continue;
    // The widest line is found while the window waits for input.
    const QFontMetrics metrics(frProt->lbProt->font());
    // The list is reversed, so the wide line sits at row count-1-wide. With 2500 lines, wide is
    // 1250 and the row is 1249.
    const int widest = metrics.horizontalAdvance(expected[c.count - 1 - wide]);
    // The scroll maximum plus the viewport width must reach the line's advance, so its end can be
    // scrolled into view.
    EXPECT_TRUE(gs::test::WaitUntil([&] {
      return frProt->lbProt->horizontalScrollBar()->maximum() + frProt->lbProt->viewport()->width() >= widest;
    }));
    EXPECT_EQ(frProt->lbProt->indexAt(QPoint(2, 2)).row(), 0) << "the newest line is on top";
    frProt->hide();
  }
  // Deleting the log writes the file from what the list holds then: only the last case's 2500
  // lines, each followed by CRLF.
  delete frProt;
  frProt = nullptr;
  const QStringList files = logFiles();
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(QString::fromUtf8(gs::test::ReadFile(programPath("conf/globs/" + files[0]))),
            expected.join("\r\n") + "\r\n");
}

TEST_F(LogWindow, FindsTheLoggedFilePath) {
  const struct {
    const char* line;
    const char* path;
  } cases[] = {
      {"2024-03-05 14:07:09: Saved file: \"/data/a b.xml\" (3 entries)", "/data/a b.xml"},
      {"file: \"/x.xml\"", "/x.xml"},
      {"file: \"/unclosed.xml", "/unclosed.xml"},
      {"file: /no-quote.xml", ""},
      {"nothing logged here", ""},
  };
  // The path runs from `file: "` to the next quote, or to the end when unclosed. Without the
  // quote, nothing is found.
  for (const auto& c : cases) EXPECT_EQ(TfrProt::LoggedFilePath(c.line), c.path) << c.line;
}

TEST_F(LogWindow, DoubleClickOpensTheLoggedFileInAnEditorWindow) {
  writeStore({"Form1.edSplitPos=4000"});
  createControlWindow();
  const QString path = writeProgramFile("docs/logged.xml", "<a/>");
  // The double click opens the logged path in editor form 1, captioned "EDITOR: " plus the file
  // name.
  frProt->AddItem("Written file: \"" + path + "\"");
  frProt->lbProt->setCurrentRow(0);
  frProt->lbProtDblClick();
  ASSERT_NE(Form1->EditorForm(1), nullptr);
  EXPECT_EQ(Form1->EditorForm(1)->edXMLFN->text(), path);
  EXPECT_EQ(Form1->EditorForm(1)->Caption(), "EDITOR: logged.xml");
}

TEST_F(LogWindow, DoubleClickOnAMissingFileSaysSo) {
  frProt->AddItem("Written file: \"/no/such/file.xml\"");
  frProt->AddItem("plain line");
  // Row 1 is the older, file line, since the newest is on top. The plain line gives an empty path,
  // so its message ends after "Could not find ".
  frProt->lbProt->setCurrentRow(1);
  frProt->lbProtDblClick();
  frProt->lbProt->setCurrentRow(0);
  frProt->lbProtDblClick();
  EXPECT_EQ(dialogs.messages, QStringList({"Could not find /no/such/file.xml", "Could not find "}));
}

TEST_F(LogWindow, CopiesTheSelectedLinesInListOrder) {
  for (const char* s : {"a", "b", "c"}) frProt->AddItem(s);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText("old");
  frProt->MenuItem2Click();
  EXPECT_EQ(clipboard->text(), "") << "no selection puts an empty text on the clipboard";

  // Selected bottom-first but copied top-first: lines are joined by CRLF in list order, with no
  // trailing CRLF.
  frProt->lbProt->item(2)->setSelected(true);
  frProt->lbProt->item(0)->setSelected(true);
  frProt->MenuItem2Click();
  EXPECT_EQ(clipboard->text(), "2024-03-05 14:07:09: c\r\n2024-03-05 14:07:09: a");
}

TEST_F(LogWindow, ClearEmptiesTheList) {
  frProt->AddItem("a");
  // Button1Click and MenuItem1Click both empty the list.
  frProt->Button1Click();
  EXPECT_EQ(frProt->lbProt->count(), 0);
  frProt->AddItem("b");
  frProt->MenuItem1Click();
  EXPECT_EQ(frProt->lbProt->count(), 0);
}

TEST_F(LogWindow, StopClearsTheControlWindowsStopFlag) {
  createControlWindow();
  Form1->GlobalGo = true;
  // Stop clears Form1's GlobalGo flag.
  frProt->btStopClick();
  EXPECT_FALSE(Form1->GlobalGo);
}

TEST_F(LogWindow, WritesItsLinesToADatedFileAtDestructionOnlyWhenNotEmpty) {
  // An empty log writes no file.
  delete frProt;
  frProt = nullptr;
  EXPECT_TRUE(logFiles().isEmpty());

  frProt = new TfrProt();
  frProt->AddItem("one");
  frProt->AddItem("two");
  delete frProt;
  frProt = nullptr;
  ASSERT_EQ(logFiles(), QStringList({"log_2024_03_05_14_07_09.txt"}));
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/globs/log_2024_03_05_14_07_09.txt")),
            "2024-03-05 14:07:09: two\r\n2024-03-05 14:07:09: one\r\n");
}

TEST_F(LogWindow, DeleteRemovesTheSelectedLines) {
  for (const char* s : {"a", "b", "c"}) frProt->AddItem(s);
  frProt->lbProt->item(0)->setSelected(true);
  frProt->lbProt->item(2)->setSelected(true);
  // Delete removes rows 0 ("c") and 2 ("a"), leaving "b".
  QTest::keyClick(frProt->lbProt, Qt::Key_Delete);
  EXPECT_EQ(lines(), QStringList({"2024-03-05 14:07:09: b"}));
}
