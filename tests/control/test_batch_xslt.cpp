// XPath extraction, the stylesheet try and Apply XSLT over list 1, the
// xslt instruction's path segments, the result lines that lead back to
// list 1, and the guard that keeps batch runs apart.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "batch_fixture.h"
#include "batch_xml.h"
#include "lz_sls.h"
#include "lz_synedit_items.h"

namespace {

// e1's first orth is empty, so only the second orth ("amo") has text. e2's orth holds two hi
// elements with a blank between them. Together they check "first orth with text" and that the
// blank is kept.
const QByteArray KEntries = tei(
    "<entry xml:id=\"e1\"><form><orth/><orth>amo</orth><orth>amare</orth></form></entry>"
    "<entry xml:id=\"e2\"><form><orth><hi>a</hi> <hi>b</hi></orth></form></entry>");

// The stylesheet copies the children of every p, in the TEI namespace or none, into html/body. It
// leaves out the XML declaration so that outputs compare as plain strings.
const QByteArray KCopyTitle =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
    "xmlns:tei=\"http://www.tei-c.org/ns/1.0\" exclude-result-prefixes=\"tei\">"
    "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
    "<xsl:template match=\"/\"><html><body><xsl:copy-of select=\"//tei:p/node() | //p/node()\"/></body></html>"
    "</xsl:template></xsl:stylesheet>";

class Extraction : public BatchTest {
 protected:
  // Fills the XPath and template fields, then presses Return in edExtract, which starts the run
  // the way a user would.
  void extract(const QString& xpath, const QString& templ) {
    Form1->edExtract->setText(xpath);
    Form1->edContentNodesTempl->setText(templ);
    QTest::keyClick(Form1->edExtract, Qt::Key_Return);
  }
  // The Results pane text, with its lines joined by "\r\n" as the expectations show.
  QString results() const { return Form1->smTransformResults->WideText(); }
};

class Stylesheets : public BatchTest {
 protected:
  // Each Stylesheets test starts with the copying stylesheet written to style.xsl and named in
  // edGlobalXSLT. xsl keeps that path so tests can read the file back or overwrite it.
  void SetUp() override {
    BatchTest::SetUp();
    xsl = write("style.xsl", KCopyTitle);
    Form1->edGlobalXSLT->setText(xsl);
  }
  QString xsl;
};

}  // namespace

TEST_F(Extraction, EachSelectedNodeGivesALineFromTheTemplate) {
  const QString a = write("a.xml", KEntries);
  const QString broken = write("broken.xml", "<TEI>");
  const QString b = write("b.xml", tei("<entry xml:id=\"e3\"><form><orth>rosa</orth></form></entry>"));
  // The unparsable file sits between two good ones; the run must carry on past it without a
  // message.
  setList1({a, broken, b});
  Form1->PageControl1->setCurrentWidget(Form1->tsFiles);
  // "{@xml:id}" and "{tei:form/tei:orth}" are filled per entry. "{ @n }" has blanks inside, so it
  // is copied literally.
  extract("//tei:entry", "{@xml:id} = {tei:form/tei:orth} { @n }");
  // The first orth with text fills the placeholder; the blanks between
  // inline elements stay; a placeholder with blanks inside stays as written;
  // a file that does not parse gives nothing.
  EXPECT_EQ(results(), "e1 = amo { @n }\r\ne2 = a b { @n }\r\ne3 = rosa { @n }");
  // A run switches the results tabs to the Results page and clears BatchRunning when it ends.
  EXPECT_EQ(Form1->pcResults->currentWidget(), Form1->tsTransformResults);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(Form1->BatchRunning());

  // Each line keeps its file; a template without placeholders repeats.
  extract("//tei:orth", "x");
  EXPECT_EQ(results(), "x\r\nx\r\nx\r\nx\r\nx");
  // An empty list 1 gives empty results and no message.
  setList1({});
  extract("//tei:orth", "x");
  EXPECT_EQ(results(), "");
}

// Any key in the template field brings up the Results page. Key_End only shows the page, while the
// keypad Enter at 209 runs the extraction.
TEST_F(Extraction, AnyKeyShowsTheResultsButOnlyEnterRuns) {
  setList1({write("a.xml", KEntries)});
  Form1->pcResults->setCurrentWidget(Form1->tsXSLTTransform);
  Form1->edContentNodesTempl->setText("{@xml:id}");
  Form1->edExtract->setText("//tei:entry");
  QTest::keyClick(Form1->edContentNodesTempl, Qt::Key_End);
  EXPECT_EQ(Form1->pcResults->currentWidget(), Form1->tsTransformResults);
  EXPECT_EQ(results(), "");
  QTest::keyClick(Form1->edContentNodesTempl, Qt::Key_Enter);
  EXPECT_EQ(results(), "e1\r\ne2");
}

TEST_F(Extraction, AnXPathErrorEndsTheRunWithOneMessageAndKeepsTheLinesSoFar) {
  const QString a = write("a.xml", KEntries);
  const QString noEntries = write("b.xml", tei("<p/>"));
  const QString c = write("c.xml", KEntries);
  setList1({a, noEntries, c});
  // The placeholder's XPath fails only where there are nodes to fill.
  extract("//tei:entry", "{@xml:id} {bad(}");
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(results(), "");
  EXPECT_FALSE(Form1->BatchRunning());

  dialogs.messages.clear();
  // An unclosed predicate in the main XPath is likewise reported once.
  extract("//tei:entry[", "{@xml:id}");
  EXPECT_EQ(dialogs.messages.size(), 1);

  // The run is over: the next one works.
  dialogs.messages.clear();
  // BatchRunning was cleared by the error, so this run goes through: two lines from a.xml and two
  // from c.xml, with b.xml adding none.
  extract("//tei:entry", "{@xml:id}");
  EXPECT_EQ(results(), "e1\r\ne2\r\ne1\r\ne2");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Extraction, AResultLineLeadsToItsFileAlsoAfterTheUserEditedThePane) {
  const QString a = write("a.xml", KEntries);
  const QString b = write("b.xml", tei("<entry xml:id=\"e3\"/>"));
  setList1({a, b});
  extract("//tei:entry", "{@xml:id}");
  TSynEdit* pane = Form1->smTransformResults;
  ASSERT_EQ(results(), "e1\r\ne2\r\ne3");

  pane->SetCaretXY(1, 3);
  Form1->smTransformResultsKeyUp();
  EXPECT_EQ(Form1->lbFileList->currentRow(), 1);
  EXPECT_EQ(panel0(Form1->sbShellListView), b);

  // Two lines typed above the results and the second one deleted: each
  // line still leads to its own file.
  pane->SetCaretXY(1, 1);
  pane->SetSelText("typed\r\nmore\r\n");
  pane->SetCaretXY(1, 4);
  pane->SetSelection(pane->RowColToCharPos(QPoint(1, 4)), pane->RowColToCharPos(QPoint(1, 5)));
  pane->SetSelText("");
  ASSERT_EQ(results(), "typed\r\nmore\r\ne1\r\ne3");
  pane->SetCaretXY(1, 4);
  Form1->smTransformResultsClick();
  EXPECT_EQ(Form1->lbFileList->currentRow(), 1);
  pane->SetCaretXY(1, 3);
  Form1->smTransformResultsClick();
  EXPECT_EQ(Form1->lbFileList->currentRow(), 0);
  // A typed line leads nowhere.
  Form1->lbFileList->setCurrentRow(1);
  pane->SetCaretXY(1, 1);
  Form1->smTransformResultsClick();
  EXPECT_EQ(Form1->lbFileList->currentRow(), 1);

  // A mouse click on a line does the same.
  Form1->resize(900, 700);
  Form1->show();
  Form1->pcResults->setCurrentWidget(Form1->tsTransformResults);
  QCoreApplication::processEvents();
  const int lineHeight = pane->LineHeight();
  // y = 2.5 line heights falls inside the third line (e1), so the caret lands on row 3 and list 1
  // selects row 0.
  QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(pane->viewport()->width() / 2, 2 * lineHeight + lineHeight / 2));
  EXPECT_EQ(pane->CaretY(), 3);
  EXPECT_EQ(Form1->lbFileList->currentRow(), 0);
}

TEST_F(Extraction, TheDeduplicatePanesKeyReleaseShowsItsLine) {
  // The deduplicate pane reports the caret line and the line count on key release.
  Form1->smResults->SetText("a\r\nb\r\nc");
  Form1->smResults->SetCaretXY(1, 2);
  Form1->smResultsKeyUp();
  EXPECT_EQ(panel0(Form1->sbShellListView), "Line 2 of 3");
}

TEST(XsltInstruction, PathSegmentsAndOptionsAreReadFromTheFirstElevenLines) {
  // Each case gives the lines handed to ReadXSLT_PI and the expected in, out, load and save
  // values.
  struct Case {
    std::vector<std::string> lines;
    std::string in, out, load, save;
  } cases[] = {
      {{"<?xml version=\"1.0\"?>", "<?xslt inPathSegment=\"/xml/\" outPathSegment=\"/html/\"?>"}, "/xml/", "/html/", "", ""},
      // Backslashes are folder separators; a missing or unclosed value is empty.
      {{"<?xslt inPathSegment=\"\\xml\\\" outPathSegment=\"\\html\\\"?>"}, "/xml/", "/html/", "", ""},
      {{"<?xslt inPathSegment=\"/xml/\"?>"}, "/xml/", "", "", ""},
      {{"<?xslt inPathSegment=\"/xml/ outPathSegment=\"/h/\"?>"}, "/xml/ outPathSegment=", "/h/", "", ""},
      {{"<?xslt inPathSegment=\"/xml"}, "", "", "", ""},
      // A later line overrides; a line without inPathSegment gives no segments.
      {{"<?xslt inPathSegment=\"a\" outPathSegment=\"b\"?>", "<?xslt inPathSegment=\"c\" outPathSegment=\"d\"?>"},
       "c", "d", "", ""},
      {{"<?xslt outPathSegment=\"b\" loadOptions=\"x\" saveOptions=\"y\"?>"}, "", "", "x", "y"},
      // Case-sensitive, and the blank after "xslt" is needed.
      {{"<?XSLT inPathSegment=\"a\"?>", "<?xslt\tinPathSegment=\"a\"?>"}, "", "", "", ""},
      {{"", "", "", "", "", "", "", "", "", "", "", "<?xslt inPathSegment=\"late\"?>"}, "", "", "", ""},
      {{"", "", "", "", "", "", "", "", "", "", "<?xslt inPathSegment=\"last\"?>"}, "last", "", "", ""},
  };
  // Each output starts as "old", so a case expecting "" proves that ReadXSLT_PI overwrites it even
  // when nothing is found. A failure is labelled with the case's last line.
  for (const Case& c : cases) {
    TStringList lines;
    for (const std::string& line : c.lines) lines.Add(line);
    std::string in = "old", out = "old", load = "old", save = "old";
    TForm1::ReadXSLT_PI(lines, in, out, load, save);
    EXPECT_EQ(in, c.in) << c.lines.back();
    EXPECT_EQ(out, c.out) << c.lines.back();
    EXPECT_EQ(load, c.load) << c.lines.back();
    EXPECT_EQ(save, c.save) << c.lines.back();
  }
}

// Ctrl+E in the stylesheet pane runs the pane's text, not the file's, over each file of list 1.
// The edited text inserts "edited" and a newline, which the pane shows as "\r\n".
TEST_F(Stylesheets, CtrlETriesThePaneOnEveryFileOfList1) {
  const QString a = write("a.xml", tei("<p>one</p>"));
  const QString b = write("b.xml", tei("<p>two</p>"));
  setList1({a, b});
  // The pane's text counts, edited or not; the file only has to exist.
  Form1->smXSLTTranslation->SetText(
      QString(KCopyTitle).replace("<body>", "<body>edited<xsl:text>&#10;</xsl:text>").toStdString());
  Form1->pcResults->setCurrentWidget(Form1->tsNewFiles);
  QTest::keyClick(Form1->smXSLTTranslation, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(Form1->smTransformResults->WideText(), "<html><body>edited\r\none</body></html>\r\n<html><body>edited\r\ntwo</body></html>");
  EXPECT_EQ(Form1->pcResults->currentWidget(), Form1->tsTransformResults);
  Form1->smTransformResults->SetCaretXY(1, 3);
  Form1->smTransformResultsClick();
  EXPECT_EQ(Form1->lbFileList->currentRow(), 1);
  EXPECT_EQ(Form1->pb2->value(), 1);
  // A run over one file leaves the bar showing progress, not busy.
  setList1({a});
  QTest::keyClick(Form1->smXSLTTranslation, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(Form1->pb2->maximum(), 1);

  // A stylesheet that fails: one message, the run ends.
  Form1->smXSLTTranslation->SetText("<xsl:stylesheet/>");
  QTest::keyClick(Form1->smXSLTTranslation, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_FALSE(Form1->BatchRunning());

  // A missing stylesheet file is named even while the pane holds one.
  dialogs.messages.clear();
  // edGlobalXSLT must still name an existing file. A missing one is reported by name even though
  // the pane holds a working stylesheet.
  Form1->edGlobalXSLT->setText(work + "gone.xsl");
  Form1->smXSLTTranslation->SetText(KCopyTitle.toStdString());
  QTest::keyClick(Form1->smXSLTTranslation, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(dialogs.messages, QStringList{"Can not find xslt: " + work + "gone.xsl"});
}

// Ctrl+S writes the pane to the edGlobalXSLT path with "\r\n" turned into "\n", then reports
// "Saved to".
TEST_F(Stylesheets, CtrlSSavesThePaneAsItStands) {
  const QByteArray edited =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xsl:stylesheet version=\"1.0\" "
      "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n   <xsl:template match=\"/\"><xsl:text> </xsl:text>"
      "</xsl:template>\r\n</xsl:stylesheet>";
  Form1->smXSLTTranslation->SetText(edited.toStdString());
  QTest::keyClick(Form1->smXSLTTranslation, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(read(xsl), QByteArray(edited).replace("\r\n", "\n"));
  EXPECT_EQ(dialogs.messages, QStringList{"Saved to " + xsl});

  dialogs.messages.clear();
  // Text that is not well-formed is refused with a message, and the saved file keeps its earlier
  // content.
  Form1->smXSLTTranslation->SetText("<xsl:stylesheet>");
  QTest::keyClick(Form1->smXSLTTranslation, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.messages, QStringList{"Input is not wellformed."});
  EXPECT_EQ(read(xsl), QByteArray(edited).replace("\r\n", "\n"));
}

// a.xml and b.xml carry an instruction that maps /xml/ to /html/, so their outputs go to the
// sibling html folder. c.xml has none, so its output lands next to it.
TEST_F(Stylesheets, ApplyXsltWritesOneHtmlFilePerInputWhereTheInstructionSays) {
  const QByteArray pi = "<?xslt inPathSegment=\"/xml/\" outPathSegment=\"/html/\"?>\n";
  const QString a = write("xml/a.xml", "<?xml version=\"1.0\"?>\n" + pi + "<doc><p><b>a</b> <i>b</i></p></doc>\n");
  const QString b = write("xml/b.xml", "<?xml version=\"1.0\"?>\n" + pi + tei("<p>two</p>").mid(39));
  const QString c = write("c.xml", tei("<p>three</p>"));
  setList1({a, b, c});
  // The instruction sends the outputs out of their documents' folder (into
  // a sibling folder): asked once for the run and that folder.
  dialogs.answerYes();
  action(Form1->pmLBFileList, "Apply XSLT")->trigger();
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(dialogs.questions[0].contains(work + "html\r\n")) << dialogs.questions[0].toStdString();

  // The blank between the inline elements stays in the output.
  EXPECT_EQ(read(work + "html/a.html"), "<html><body><b>a</b> <i>b</i></body></html>\n");
  EXPECT_EQ(read(work + "html/b.html"), "<html><body>two</body></html>\n");
  EXPECT_EQ(read(work + "c.html"), "<html><body>three</body></html>\n");
  // "Output goes to" is logged each time the output folder changes. work.chopped(1) is the work
  // folder without its trailing slash.
  EXPECT_EQ(logged(), (QStringList{"Output goes to " + work + "html", "Writing: a.html", "Writing: b.html",
                                   "Output goes to " + work.chopped(1), "Writing: c.html",
                                   "XSLT applied: 3 of 3 written"}));
  // When every output is written, the summary goes only to the log and no dialog appears.
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(Form1->BatchRunning());
}

// page.html would be its own output, missing.xml does not exist, and b.xml's output folder
// "blocked" cannot be made because a file has that name. Only a.xml is written.
TEST_F(Stylesheets, ApplyXsltReportsEveryOutputItDoesNotWriteAndNeverReplacesAnInput) {
  const QString page = write("page.html", "<html/>");
  const QString missing = work + "missing.xml";
  const QString a = write("a.xml", tei("<p>one</p>"));
  // An output folder that cannot be made: a file stands in its way.
  write("blocked", "a file");
  const QString b = write("b.xml", "<?xslt inPathSegment=\"/b.\" outPathSegment=\"/blocked/b.\"?>\n" + tei("<p/>"));
  setList1({page, missing, a, b});
  action(Form1->pmLBFileList, "Apply XSLT")->trigger();

  EXPECT_EQ(read(page), "<html/>");
  EXPECT_EQ(read(work + "a.html"), "<html><body>one</body></html>\n");
  const QStringList log = logged();
  // Seven log entries; the entries for 1 to 5 are checked, one for each input plus the folder
  // change for b.
  ASSERT_EQ(log.size(), 7);
  EXPECT_TRUE(log[1].startsWith("Not written: page.html: ")) << log[1].toStdString();
  EXPECT_TRUE(log[2].startsWith("Not written: missing.html: ")) << log[2].toStdString();
  EXPECT_EQ(log[3], "Writing: a.html");
  EXPECT_EQ(log[4], "Output goes to " + work + "blocked");
  EXPECT_TRUE(log[5].startsWith("Not written: b.html: ")) << log[5].toStdString();
  // When any output is not written, the summary also appears as a dialog message that points to
  // the log.
  EXPECT_EQ(dialogs.messages, QStringList{"XSLT applied: 1 of 4 written (the log says why)"});

  // Output that is not well-formed is not written; a stylesheet that does
  // not parse is named for each file.
  dialogs.messages.clear();
  frProt->lbProt->clear();
  // Switching to the html output method and emitting a br before html yields output that is not
  // well-formed. It is refused, and the existing a.html stays unchanged.
  write("style.xsl", QByteArray(KCopyTitle).replace("method=\"xml\"", "method=\"html\"")
                         .replace("<xsl:template match=\"/\">", "<xsl:template match=\"/\"><br/>"));
  setList1({a});
  action(Form1->pmLBFileList, "Apply XSLT")->trigger();
  EXPECT_TRUE(logged().value(1).startsWith("Not written: a.html: not well-formed")) << logged().value(1).toStdString();
  EXPECT_EQ(read(work + "a.html"), "<html><body>one</body></html>\n");
  frProt->lbProt->clear();
  write("style.xsl", "<xsl:stylesheet");
  action(Form1->pmLBFileList, "Apply XSLT")->trigger();
  EXPECT_TRUE(logged().value(1).startsWith("Not written: a.html: Stylesheet does not parse"))
      << logged().value(1).toStdString();
}

TEST_F(Stylesheets, ApplyXsltWritesOutOfADocumentsFolderOnlyWhereTheUserAgreed) {
  // A downloaded folder whose document sends its output two folders up,
  // where the user keeps a page of the same name.
  const QString a = write("in/dl/a.xml", "<?xml version=\"1.0\"?>\n<?xslt inPathSegment=\"/in/dl/\" "
                                         "outPathSegment=\"/in/dl/../../\"?>\n" +
                                             tei("<p>from the download</p>").mid(39));
  const QString own = write("a.html", "<html>the user's own page</html>");
  const QString b = write("in/dl/b.xml", tei("<p>stays home</p>"));
  setList1({a, b});

  // Refusing leaves the user's own a.html alone, while b.xml, which writes into its own folder, is
  // still processed. The one question names a.xml and the target folder.
  dialogs.answerNo();
  action(Form1->pmLBFileList, "Apply XSLT")->trigger();
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(dialogs.questions[0].contains("a.xml") && dialogs.questions[0].contains(work.chopped(1) + "\r\n"))
      << dialogs.questions[0].toStdString();
  EXPECT_EQ(read(own), "<html>the user's own page</html>");
  EXPECT_EQ(read(work + "in/dl/b.html"), "<html><body>stays home</body></html>\n");
  // The log line for a.html states that it was refused and names the folder the output would have
  // gone to.
  EXPECT_TRUE(logged().value(1).startsWith("Not written: a.html: it would go out of the document's folder into " +
                                           work.chopped(1)))
      << logged().value(1).toStdString();

  // Yes: written there, the user's page kept as a backup first.
  dialogs.questions.clear();
  dialogs.messages.clear();
  dialogs.answerYes();
  action(Form1->pmLBFileList, "Apply XSLT")->trigger();
  EXPECT_EQ(dialogs.questions.size(), 1);
  EXPECT_EQ(read(own), "<html><body>from the download</body></html>\n");
  // Before a.html is replaced, the user's page is copied into work/backup. That folder holds
  // exactly one file, with the old content.
  const QStringList kept = QDir(work + "backup").entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(read(work + "backup/" + kept[0]), "<html>the user's own page</html>");
}

// a.xml and a.tei both map to a.html. The first input in list order writes it, after the hand-made
// file is backed up, and the second is refused.
TEST_F(Stylesheets, ApplyXsltBacksUpWhatItReplacesAndWritesOneOutputNameOnce) {
  const QString a = write("a.xml", tei("<p>from xml</p>"));
  const QString aTei = write("a.tei", tei("<p>from tei</p>"));
  write("a.html", "<html>kept by hand</html>");
  setList1({a, aTei});
  action(Form1->pmLBFileList, "Apply XSLT")->trigger();

  EXPECT_EQ(read(work + "a.html"), "<html><body>from xml</body></html>\n") << "the second input does not replace it";
  const QStringList kept = QDir(work + "backup").entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(read(work + "backup/" + kept[0]), "<html>kept by hand</html>");
  const QStringList log = logged();
  EXPECT_EQ(log.value(1), "Writing: a.html (the file there before is kept as " + work + "backup/" + kept[0] + ")");
  // The refusal names the input whose output already holds the name.
  EXPECT_EQ(log.value(2), "Not written: a.html: the output of " + a + " has this name");
  EXPECT_EQ(dialogs.messages, QStringList{"XSLT applied: 1 of 2 written, 1 file there before kept as a backup "
                                          "(the log says why)"});
}

TEST_F(Stylesheets, ApplyXsltWithoutStylesheetFileChangesNothing) {
  setList1({write("a.xml", tei("<p/>"))});
  Form1->edGlobalXSLT->setText(work + "none.xsl");
  // The handler is called directly. A missing stylesheet stops it before any file is touched: one
  // message, no output and an empty log.
  Form1->MenuItem3Click();
  EXPECT_EQ(dialogs.messages, QStringList{"Can not find xslt: " + work + "none.xsl"});
  EXPECT_FALSE(QFile::exists(work + "a.html"));
  EXPECT_TRUE(logged().isEmpty());
}

// singleShot(0) fires from the event loop while the Apply XSLT run processes events, so the lambda
// runs mid-run. Every attempt inside it must be refused.
TEST_F(Stylesheets, WhileARunGoesOnOtherRunsListEditsAndFolderChangesAreRefused) {
  const QString a = write("a.xml", tei("<p/>"));
  const QString b = write("b.xml", tei("<p/>"));
  setList1({a, b});
  Form1->ShellTreeView1->SetPath(work);
  const QString folder = Form1->ShellTreeView1->Path();
  // tried shows afterwards that the lambda really ran during the run.
  bool tried = false;
  QTimer::singleShot(0, Form1, [&] {
    tried = true;
    EXPECT_TRUE(Form1->BatchRunning());
    Form1->edExtract->setText("//tei:p");
    QTest::keyClick(Form1->edExtract, Qt::Key_Return);
    Form1->StartDeduplcation();
    action(Form1->pmLBFileList, "Empty list")->trigger();
    Form1->lbFileList->setCurrentRow(0);
    QTest::keyClick(Form1->lbFileList, Qt::Key_Delete);
    Form1->AllFilesToFileList(Form1->lbFileList, Form1->tsFileList2);
    Form1->edPath->setText(QDir::rootPath());
    QTest::keyClick(Form1->edPath, Qt::Key_Return);
    // Refusals are reported in sb5's first panel.
    EXPECT_EQ(panel0(Form1->sb5), "Not now: Apply XSLT is running");
    bool canClose = true;
    // FormCloseQuery clears canClose while a run goes on, so the window cannot close mid-run.
    Form1->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
  });
  action(Form1->pmLBFileList, "Apply XSLT")->trigger();
  ASSERT_TRUE(tried);
  // List 1, the folder and the Results pane are unchanged. b.html exists, so the run finished
  // despite the attempts, and the stop button is hidden again.
  EXPECT_EQ(items(Form1->lbFileList), (QStringList{a, b}));
  EXPECT_EQ(Form1->ShellTreeView1->Path(), folder);
  EXPECT_EQ(Form1->smTransformResults->WideText(), "");
  EXPECT_TRUE(QFile::exists(work + "b.html"));
  EXPECT_TRUE(Form1->btGlobalStop->isHidden());

  // Once it has ended, they work again.
  action(Form1->pmLBFileList, "Empty list")->trigger();
  EXPECT_EQ(Form1->lbFileList->count(), 0);
}

TEST_F(BatchTest, List1sPopupOffersTheBatchRunsInItsOrder) {
  // The popup's entries in their order, Apply XSLT first.
  EXPECT_EQ(actionTexts(Form1->pmLBFileList),
            (QStringList{"Apply XSLT", "Deduplicate", "Empty list", "Empty list + reload", "List to clipboard",
                         "Compare with list 2", "Resort"}));
  EXPECT_EQ(Form1->cbLoadWithPreserve->text(), "Load with xml:space=\"preserve\"");
  EXPECT_EQ(Form1->pcResults->tabText(Form1->pcResults->indexOf(Form1->tsTransformResults)), "Results");
}
