// Sentence de-duplication over list 1.
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "batch_fixture.h"
#include "batch_xml.h"

namespace {

class Dedup : public BatchTest {
 protected:
  void run(const QString& xpath = "//tei:s") {
    Form1->cbDeduplElement->setCurrentText(xpath);
    Form1->Button1->click();
  }
  // The backups made beside the files.
  QStringList backups() const {
    QStringList found;
    QDirIterator it(work + "backup", QDir::Files);
    while (it.hasNext()) found << QFileInfo(it.next()).fileName();
    found.sort();
    return found;
  }
};

}  // namespace

TEST_F(Dedup, ALaterRepeatIsRemovedWhateverItsCaseAndTheFirstFileStaysUntouched) {
  const QByteArray first = tei("<p><s>The cat sat.</s><s>Alone.</s></p>");
  const QString a = write("a.xml", first);
  // CR LF line ends, the blanks between words and the declaration stay.
  const QString b = write("b.xml",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
                          "<text><body>\r\n<p>\r\n   <s>THE cat <w>sat</w>.</s>\r\n   <s><w>a</w> <w>b</w></s>\r\n"
                          "</p>\r\n</body></text></TEI>\r\n");
  setList1({a, b});
  run();
  EXPECT_EQ(read(a), first);
  EXPECT_EQ(read(b),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>\r\n"
            "<p>\r\n   <s><w>a</w> <w>b</w></s>\r\n</p>\r\n</body></text></TEI>\r\n");
  ASSERT_EQ(backups().size(), 1);
  EXPECT_TRUE(backups()[0].startsWith("b_")) << backups()[0].toStdString();
  EXPECT_EQ(logged(), (QStringList{" Loading: a.xml", " Loading: b.xml", "   Deduplication done "}));
  EXPECT_EQ(panel0(Form1->sb5), "    found: 1    global list: 3");
  EXPECT_EQ(panel0(Form1->sbShellListView), "2:2");
  EXPECT_TRUE(Form1->btGlobalStop->isHidden());
  EXPECT_FALSE(Form1->GlobalGo);
  EXPECT_EQ(Form1->GlobalMatchList, nullptr);
}

// Changed files are written while the next ones are compared: a file
// listed again is read only once its first write is done.
TEST_F(Dedup, AFileListedTwiceIsComparedAgainAsItsFirstPassLeftIt) {
  const QString a = write("a.xml", tei("<p><s>one</s><s>one</s><s>two</s></p>"));
  const QString b = write("b.xml", tei("<p><s>three</s><s>three</s></p>"));
  setList1({a, b, a});
  run();
  // The second pass finds every sentence of a already seen.
  EXPECT_EQ(read(a), tei("<p/>"));
  EXPECT_EQ(read(b), tei("<p><s>three</s></p>"));
  QList<QByteArray> kept;
  for (const QString& name : backups()) kept << read(work + "backup/" + name);
  std::sort(kept.begin(), kept.end());
  QList<QByteArray> expected{tei("<p><s>one</s><s>one</s><s>two</s></p>"), tei("<p><s>one</s><s>two</s></p>"),
                       tei("<p><s>three</s><s>three</s></p>")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(logged(), (QStringList{" Loading: a.xml", " Loading: b.xml", " Loading: a.xml", "   Deduplication done "}));
}

TEST_F(Dedup, TextsCompareAsIfWhitespaceOnlyTextWereDropped) {
  const QString a = write(
      "a.xml", tei("<p><s>one <hi>two</hi></s><s>x  y</s><s>   </s><s>\n  <w>a</w>\n  <w>b</w>\n</s>"
                   "<s>ÄBC</s></p>"));
  const QString b = write(
      "b.xml", tei("<p><s>one two</s><s>x y</s><s>   </s><s><w>a</w><w>b</w></s><s>äbc</s>"
                   "<s xml:space=\"preserve\"><w>a</w> <w>b</w></s></p>"));
  setList1({a, b});
  run();
  // Markup does not count, inner whitespace does; blank sentences stay;
  // non-ASCII letters compare without case; under xml:space="preserve"
  // the blank between the words counts.
  EXPECT_EQ(read(b), tei("<p><s>x y</s><s>   </s><s xml:space=\"preserve\"><w>a</w> <w>b</w></s></p>"));
}

TEST_F(Dedup, StopLeavesTheFileUnderWayAsItWas) {
  QStringList files;
  // Each file repeats a sentence of its own.
  auto twice = [](int i) { return tei(QString("<p><s>s%1</s><s>s%1</s></p>").arg(i).toUtf8()); };
  auto once = [](int i) { return tei(QString("<p><s>s%1</s></p>").arg(i).toUtf8()); };
  for (int i = 1; i <= 5; ++i) files << write(QString("f%1.xml").arg(i), twice(i));
  setList1(files);
  int loaded = 0;
  // STOP is clicked while the third file is loading.
  QObject::connect(frProt->lbProt->model(), &QAbstractItemModel::rowsInserted, Form1, [&] {
    if (frProt->lbProt->item(0)->text().endsWith(" Loading: f3.xml")) {
      loaded = 3;
      EXPECT_TRUE(Form1->btGlobalStop->isVisible() || !Form1->btGlobalStop->isHidden());
      Form1->btGlobalStop->click();
    }
  });
  run();
  ASSERT_EQ(loaded, 3);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(read(files[i - 1]), once(i)) << i;
  for (int i = 3; i <= 5; ++i) EXPECT_EQ(read(files[i - 1]), twice(i)) << i;
  EXPECT_EQ(logged().mid(2), (QStringList{" Loading: f3.xml", "   Stopped: f3.xml was left as it was",
                                          "   Deduplication done "}));
  EXPECT_TRUE(Form1->btGlobalStop->isHidden());

  // The log window's Stop does the same, before the first file is done.
  frProt->lbProt->clear();
  for (int i = 1; i <= 5; ++i) write(QString("f%1.xml").arg(i), twice(i));
  QTimer::singleShot(0, Form1, [] { frProt->btStopClick(); });
  run();
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(read(files[i - 1]), twice(i)) << i;
  EXPECT_EQ(logged(), (QStringList{" Loading: f1.xml", "   Stopped: f1.xml was left as it was",
                                   "   Deduplication done "}));
}

// STOP while a large file is compared ends the wait at once; the file is
// left as it was and the work runs out unwatched.
TEST_F(Dedup, StopWhileALargeFileIsComparedEndsTheRunAtOnce) {
  QByteArray sentences;
  for (int n = 0; n < 200000; ++n) sentences += "<s>sentence " + QByteArray::number(n % 150000) + " کتاب</s>\n";
  const QByteArray large = tei("<p>" + sentences + "</p>");
  const QString file = write("large.xml", large);
  setList1({file});
  bool loading = false, stopped = false;
  QObject::connect(frProt->lbProt->model(), &QAbstractItemModel::rowsInserted, Form1, [&] {
    if (loading || !frProt->lbProt->item(0)->text().endsWith(" Loading: large.xml")) return;
    loading = true;
    // A moment into the work, as a user's click would come.
    QTimer::singleShot(50, Form1, [&] {
      stopped = true;
      Form1->btGlobalStop->click();
    });
  });
  run();
  ASSERT_TRUE(stopped);
  EXPECT_EQ(read(file), large);
  EXPECT_EQ(logged().last(), "   Deduplication done ");
  // Said only when the wait ended while the work still ran.
  EXPECT_TRUE(logged().contains("   Stopped: large.xml was left as it was"));
}

// The writes go on beside the window, which keeps answering meanwhile: a
// close is refused, STOP leaves the file under way as it was, every
// file is whole (de-duplicated or as it was) and no temporary file is left.
TEST_F(Dedup, CloseAndStopWhileFilesAreWrittenLeaveEveryFileWhole) {
  // Files big enough that writing one takes a while.
  auto body = [](int i, bool repeated) {
    QByteArray sentences;
    for (int n = 0; n < 3000; ++n) sentences += QString("<s>file %1 sentence %2</s>\n").arg(i).arg(n).toUtf8();
    return tei("<p>" + sentences + (repeated ? "<s>file " + QByteArray::number(i) + " sentence 7</s>\n" : "") + "</p>");
  };
  QStringList files;
  for (int i = 1; i <= 4; ++i) files << write(QString("f%1.xml").arg(i), body(i, true));
  setList1(files);
  QObject::connect(frProt->lbProt->model(), &QAbstractItemModel::rowsInserted, Form1, [&] {
    if (frProt->lbProt->item(0)->text().endsWith(" Loading: f2.xml")) Form1->btGlobalStop->click();
  });
  int closeTries = 0;
  QTimer closer;
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, Form1, [&] {
    if (!Form1->BatchRunning()) return;
    ++closeTries;
    EXPECT_FALSE(Form1->close());
  });
  closer.start();
  run();
  closer.stop();
  EXPECT_GT(closeTries, 0);
  EXPECT_EQ(read(files[0]), body(1, false));
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(read(files[i - 1]), body(i, true)) << i;
  EXPECT_EQ(QDir(work).entryList({"*.gs-*"}, QDir::Files | QDir::Hidden), QStringList());
  EXPECT_EQ(backups().size(), 1);
  EXPECT_EQ(logged().last(), "   Deduplication done ");
  EXPECT_FALSE(Form1->BatchRunning());
}

TEST_F(Dedup, BadInputIsSkippedAndAFailedSaveIsLogged) {
  const QString good = write("a.xml", tei("<p><s>one</s><s>one</s></p>"));
  const QString broken = write("b.xml", "<TEI><s>one</s>");
  const QString binary = write("c.xml", QByteArray("\xff\xfe\x00\x01\x02", 5));
  write("sub/backup", "a file where the backup folder should go");
  const QString blocked = write("sub/d.xml", tei("<p><s>two</s><s>two</s></p>"));
  const QString empty = write("e.xml", "");
  setList1({good, broken, work + "missing.xml", work, binary, blocked, empty});
  run();
  EXPECT_EQ(read(good), tei("<p><s>one</s></p>"));
  EXPECT_EQ(read(broken), "<TEI><s>one</s>");
  // The backup cannot be made, so the file is not replaced.
  EXPECT_EQ(read(blocked), tei("<p><s>two</s><s>two</s></p>"));
  const QStringList log = logged();
  EXPECT_TRUE(log.filter("Not saved: d.xml: ").size() == 1) << log.join("\n").toStdString();
  EXPECT_EQ(log.last(), "   Deduplication done ");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Dedup, AnXPathErrorOrABlankXPathEndsCleanly) {
  setList1({write("a.xml", tei("<p><s>one</s><s>one</s></p>"))});
  run("   ");
  EXPECT_EQ(dialogs.messages, QStringList{"No element defined"});
  EXPECT_TRUE(logged().isEmpty());

  dialogs.messages.clear();
  run("//tei:s[");
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_FALSE(Form1->BatchRunning());
  EXPECT_TRUE(Form1->btGlobalStop->isHidden());
  EXPECT_EQ(Form1->GlobalMatchList, nullptr);
}

TEST_F(Dedup, ASecondRunWhileOnePumpsIsRefused) {
  setList1({write("a.xml", tei("<p><s>one</s><s>one</s></p>")), write("b.xml", tei("<p><s>one</s></p>"))});
  bool tried = false;
  QTimer::singleShot(0, Form1, [&] {
    tried = true;
    action(Form1->pmLBFileList, "Deduplicate")->trigger();
    EXPECT_EQ(panel0(Form1->sb5), "Not now: Deduplication is running");
    // Closing the program is refused with a message that says why.
    Form1->BitBtn1->click();
    EXPECT_EQ(dialogs.lastMessage(), "Not now: Deduplication is running. Close again when it has ended.");
  });
  run();
  ASSERT_TRUE(tried);
  EXPECT_EQ(read(work + "b.xml"), tei("<p/>"));
}

TEST_F(Dedup, EnterAddsTheTextToTheBoxAndDeleteRemovesTheSelectedItem) {
  QComboBox* box = Form1->cbDeduplElement;
  EXPECT_EQ(box->count(), 2);
  box->setCurrentText("//tei:p");
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(2), "//tei:p");
  box->setCurrentIndex(0);
  QTest::keyClick(box, Qt::Key_Delete);
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(0), "//tei:u");
}

TEST(DeduplicationKey, IsTheTextWithoutMarkupLoweredAndWithoutIgnorableBlanks) {
  const gs::XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(true);
  ASSERT_TRUE(doc.loadXML("<r><s>A <b>B</b>\n  <c>c</c> &amp; D</s></r>"));
  EXPECT_EQ(gs::batch::DeduplicationKey(doc.selectSingleNode("//s")), "a bc &amp; d");
  ASSERT_TRUE(doc.loadXML("<r><s>\n <w>A</w>\n <w>B</w>\n</s></r>"));
  EXPECT_EQ(gs::batch::DeduplicationKey(doc.selectSingleNode("//s")), "ab");
}
