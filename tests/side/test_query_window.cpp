// The query window: its controls, queries over editor windows, side texts
// and files, the hits and their navigation, the logs and what it keeps.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "query_fixture.h"

namespace {

// Builds a document text from the given lines, each followed by CR LF, the last one too, so the
// editors and side panes see ordinary closed lines.
std::string lines(std::initializer_list<const char*> texts) {
  std::string text;
  for (const char* line : texts) text += std::string(line) + "\r\n";
  return text;
}

}  // namespace

// The fixture's frQuery1, Form1, frPreview, dialogs and helpers such as query, rows and panel come
// from QueryWindowTest; this test class adds nothing to it.
class QueryWindow : public QueryWindowTest {};

TEST_F(QueryWindow, EveryControlHasItsNameAndCaption) {
  EXPECT_EQ(frQuery1->objectName(), "frQuery1");
  EXPECT_EQ(frQuery1->windowTitle(), "Query");
  const struct {
    const char* name;
    const char* caption;
  } tabs[] = {{"tsQuery", "Query"},     {"tsQueryProt", "Query Log"},           {"tsReplace", "Replace"},
              {"tsAttributesReplace", "Attributes Replace"}, {"TabSheet1", "IDs"}, {"tsReplaceLog", "Replace log"}};
  // Each tab is looked up by object name first, then its caption is read through its index in
  // PageControl1, so a renamed or missing page fails on its name.
  for (const auto& t : tabs) {
    auto* page = frQuery1->findChild<QWidget*>(t.name);
    ASSERT_NE(page, nullptr) << t.name;
    EXPECT_EQ(frQuery1->PageControl1->tabText(frQuery1->PageControl1->indexOf(page)), t.caption) << t.name;
  }
  const struct {
    const char* name;
    const char* caption;
  } buttons[] = {{"cbDelTags", "Hide tags"},     {"cbCaseInsensitive", "Case insensitive"},
                 {"cbSearchInTokens", "In tokens only"}, {"Button2", "Query (Enter)"}, {"btStop", "STOP"},
                 {"cbHideFormAfterReplace", "Hide Form after Replace"}, {"cbInAllEntries", "In all entries"},
                 {"Button1", "Replace (Enter)"}};
  for (const auto& b : buttons) {
    auto* button = frQuery1->findChild<QAbstractButton*>(b.name);
    ASSERT_NE(button, nullptr) << b.name;
    EXPECT_EQ(button->text(), b.caption) << b.name;
  }
  // These controls are only checked to exist under their names, whatever their type.
  for (const char* name : {"cbTargetForms", "edQuery", "lbRes", "pmLbRes", "smQueries", "edX", "edReplaceBy",
                           "lbQueries", "LabeledEdit1", "edByInAttributes", "edInXPath", "edSetIDsPrefix",
                           "edSetIDName", "edSetIDsXPath", "smReplaceQueries", "sb1"})
    EXPECT_NE(frQuery1->findChild<QObject*>(name), nullptr) << name;
  EXPECT_EQ(frQuery1->MenuItem1->objectName(), "MenuItem1");
  EXPECT_EQ(frQuery1->MenuItem1->text(), "To clipboard");
  EXPECT_TRUE(frQuery1->btStop->isHidden());
  EXPECT_TRUE(frQuery1->cbHideFormAfterReplace->isChecked());
  EXPECT_EQ(frQuery1->edInXPath->text(), "//@ana");
  // The status bar needs two panels: panel 0 takes hit counts and progress, panel 1 the source of
  // the current hit.
  EXPECT_EQ(frQuery1->sb1->PanelCount(), 2);
}

// "a+b": one line holding a, the next b; blocks run across pages and end
// on the last line; the hit points at the block's last line, in its page.
TEST_F(QueryWindow, DocumentBlocksRunAcrossPagesAndPointAtTheirLastLine) {
  TfrEditor* editor = openDocument("doc.txt", lines({"x a", "b", "", "a", "a", "b y", "z", "a", "b"}));
  ASSERT_NE(editor, nullptr);
  query("EDITOR: doc.txt", "a+b");
  // A plain caption gives hits that name the window by TargetForm.
  EXPECT_EQ(rows(), (QStringList{"x a b||1|0|-1|0", "a b y||2|1|-1|0", "a b||2|2|-1|0"}));
  EXPECT_EQ(frQuery1->TargetForm, editor);
  // Panel 0 holds the hit count as plain text.
  EXPECT_EQ(panel(0), "3");
  EXPECT_EQ(frQuery1->lbRes->currentRow(), 0);

  // Over a document "//" is text; no atoms is no hit.
  query("EDITOR: doc.txt", "//a");
  EXPECT_EQ(rows(), QStringList());
  query("EDITOR: doc.txt", " + ");
  EXPECT_EQ(rows(), QStringList());
  EXPECT_EQ(panel(0), "0");
  // A target that names no window searches nothing.
  query("EDITOR: gone.txt", "a");
  EXPECT_EQ(rows(), QStringList());
}

TEST_F(QueryWindow, OptionsOfDocumentQueries) {
  openDocument("tokens.txt", lines({"<w xml:id=\"w1\">Haus</w>", "<s>Haus</s>", "<w>HAUS</w>",
                                    "<p>\xD9\x85\xDB\x8C\xD8\xB2 und TISCH</p>"}));
  frQuery1->cbCaseInsensitive->setChecked(true);
  query("EDITOR: tokens.txt", "haus");
  EXPECT_EQ(rows().size(), 3);
  query("EDITOR: tokens.txt", "\xD9\x85\xDB\x8C\xD8\xB2 und tisch");
  EXPECT_EQ(rows(), (QStringList{"<p>\xD9\x85\xDB\x8C\xD8\xB2 und TISCH</p>||0|1|-1|0"}));
  frQuery1->cbSearchInTokens->setChecked(true);
  frQuery1->cbDelTags->setChecked(true);
  query("EDITOR: tokens.txt", "^Ha");
  EXPECT_EQ(rows(), (QStringList{"Haus||0|0|-1|0"}));
  // A pattern that cannot be read: one message, the run ends cleanly.
  query("EDITOR: tokens.txt", "Ha(");
  EXPECT_EQ(rows(), QStringList());
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains("\"Ha(\" is not a valid regular expression")) << dialogs.messages[0].toStdString();
  EXPECT_FALSE(frQuery1->Running());
}

TEST_F(QueryWindow, SideTextsAndAllEditorsGiveSlotNumbersAndColours) {
  TfrEditor* first = openDocument("one.txt", lines({"alpha", "a+b here"}));
  TfrEditor* second = openDocument("two.txt", lines({"A+B", "beta"}));
  // The CSS side text holds three lines; its first and third hold "a+b" in some case, while the
  // middle one does not.
  first->smCSS->SetText("p { a+B }\r\nh1 {}\r\nA+b");
  // The literal query, any case, line by line; the prefix sets the side
  // text and the window's slot numbers the hits.
  query("CSS: EDITOR: one.txt", "a+b");
  // Side text hits carry page -1, the editor's slot 1 and sub type 2, which the "CSS:" prefix also
  // leaves in iSubType.
  EXPECT_EQ(rows(), (QStringList{"p { a+B }||0|-1|1|2", "A+b||2|-1|1|2"}));
  EXPECT_EQ(frQuery1->iSubType, 2);

  // iSubType is reset by hand, since the CSS query left it at 2 and the next queries should not
  // read the side text.
  frQuery1->iSubType = 0;
  query("(all editors)", "a+b");
  // With "(all editors)" each hit carries its editor's slot; "A+B" in two.txt is not found because
  // document queries match case.
  EXPECT_EQ(rows(), (QStringList{"alpha a+b here||1|0|1|0"})) << "case matters in documents";
  query("(all editors)", "a");
  EXPECT_EQ(rows(), (QStringList{"alpha||0|0|1|0", "a+b here||1|0|1|0", "beta||1|0|2|0"}));
  query("(all editors)", "e");
  EXPECT_EQ(rows(), (QStringList{"a+b here||1|0|1|0", "beta||1|0|2|0"}));

  // Rows in their slot's colour; the selected row white on blue.
  frQuery1->resize(400, 500);
  frQuery1->show();
  frQuery1->lbRes->setCurrentRow(1);
  const QImage image = frQuery1->lbRes->viewport()->grab().toImage();
  const int rowHeight = frQuery1->lbRes->visualItemRect(frQuery1->lbRes->item(0)).height();
  EXPECT_EQ(QColor(image.pixel(image.width() - 3, rowHeight / 2)), QColor(225, 236, 244));
  // Row 1 holds "beta" from slot 2; while selected it is pure blue, and once row 0 is selected it
  // shows slot 2's own colour, which differs from slot 1's colour on row 0.
  EXPECT_EQ(QColor(image.pixel(image.width() - 3, rowHeight + rowHeight / 2)), QColor(0, 0, 255));
  frQuery1->lbRes->setCurrentRow(0);
  const QImage again = frQuery1->lbRes->viewport()->grab().toImage();
  EXPECT_EQ(QColor(again.pixel(again.width() - 3, rowHeight + rowHeight / 2)), QColor(244, 225, 237));
  (void)second;
}

TEST_F(QueryWindow, TheTargetBoxListsTheWindowsOnF2AndRunsOnEnter) {
  openDocument("one.txt", lines({"word"}));
  openDocument("two.txt", lines({"word", "word"}));
  frQuery1->show();
  // "(files)" is typed as edit text before F2, so the refilled list must still end with it after
  // the editor captions and "(all editors)".
  frQuery1->cbTargetForms->setEditText("(files)");
  QTest::keyClick(frQuery1->cbTargetForms, Qt::Key_F2);
  QStringList items;
  for (int i = 0; i < frQuery1->cbTargetForms->count(); ++i) items << frQuery1->cbTargetForms->itemText(i);
  EXPECT_EQ(items, (QStringList{"EDITOR: one.txt", "EDITOR: two.txt", "(all editors)", "(files)"}));
  // After F2 the box shows the first window's caption, not the text typed before.
  EXPECT_EQ(frQuery1->cbTargetForms->currentText(), "EDITOR: one.txt");
  frQuery1->edQuery->setText("word");
  frQuery1->cbTargetForms->setEditText("EDITOR: two.txt");
  // Enter in the target box runs the query with the edited caption, two.txt with two lines of
  // "word", so two rows come back.
  QTest::keyClick(frQuery1->cbTargetForms, Qt::Key_Return);
  EXPECT_EQ(rows().size(), 2);
  EXPECT_EQ(frQuery1->cbTargetForms->count(), 4) << "Enter adds no item";
  // Escape in the target box hides the whole window.
  QTest::keyClick(frQuery1->cbTargetForms, Qt::Key_Escape);
  EXPECT_FALSE(frQuery1->isVisible());
}

// A window closed by its "CLOSE Document" is forgotten as a target as one
// closed by its title bar is: the target and its hits go, and under
// "(all editors)" the hits that lead into it.
TEST_F(QueryWindow, AWindowClosedByItsCloseButtonIsForgotten) {
  TfrEditor* one = openDocument("one.txt", lines({"word"}));
  TfrEditor* two = openDocument("two.txt", lines({"word", "\u06A9\u0648\u0631\u062F word"}));
  frQuery1->FillTargetForms();
  query("EDITOR: two.txt", "word");
  ASSERT_EQ(rows().size(), 2);
  // BitBtn1 is the editor's close button; the checks come only after the main window's Timer1Timer
  // has run.
  two->BitBtn1->click();
  Form1->Timer1Timer();
  EXPECT_EQ(rows(), QStringList());
  EXPECT_EQ(frQuery1->TargetForm, nullptr);
  EXPECT_EQ(frQuery1->cbTargetForms->findText("EDITOR: two.txt"), -1);
  // The edit text must also leave the closed caption, not only the item list.
  EXPECT_NE(frQuery1->cbTargetForms->currentText(), "EDITOR: two.txt");

  TfrEditor* three = openDocument("three.txt", lines({"word"}));
  query("(all editors)", "word");
  // Under "(all editors)" one.txt and three.txt give one hit each; two.txt is gone already.
  ASSERT_EQ(rows().size(), 2);
  three->BitBtn1->click();
  Form1->Timer1Timer();
  EXPECT_EQ(rows(), (QStringList{"word||0|0|1|0"}));
  frQuery1->GotoResult();
  EXPECT_EQ(one->GetEditor(0)->CaretY(), 1);
}

TEST_F(QueryWindow, QueryLogTakesEachQueryOnceNewestFirst) {
  openDocument("doc.txt", lines({"a"}));
  // "FIRST" repeats "first" in another case and "" is empty; the log keeps "first" where it stood
  // and adds neither, so the log ends as third, second, first.
  for (const char* text : {"first", "second", "FIRST", "", "third"}) query("EDITOR: doc.txt", text);
  EXPECT_EQ(paneLines(frQuery1->smQueries), (QStringList{"third", "second", "first"}));
}

class QueryFilesWindow : public QueryWindowTest {
 protected:
  void SetUp() override {
    QueryWindowTest::SetUp();
    // The folder path ends in a slash because the expected rows join it directly with a file name.
    folder = QDir(programPath("data")).absolutePath() + "/";
    QDir().mkpath(folder);
  }
  void put(const QString& name, const QByteArray& content) {
    // A failed open stops the test at once; the file is written and closed when it leaves scope.
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  void showFolder() {
    // The filter "*.*" lists every file, not only the query kinds, so the count below also counts
    // g.txt.
    Form1->FilterComboBox1->setCurrentText("*.*");
    Form1->ShellTreeView1->SetPath(folder);
    Form1->ShellListView1->Refresh();
  }
  QString folder;
};

TEST_F(QueryFilesWindow, FileHitsCycleTheirColoursAndXPathHitsComeLast) {
  const char* tei = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n<entry><orth>%1</orth></entry>\n</TEI>\n";
  const QStringList words = {"Haus", "Bau", "Tisch", "Haus", "Stuhl", "HAUS"};
  // Files f0 to f5 are the same TEI entry around different words; f3 holds Haus again and f5 holds
  // HAUS.
  for (int i = 0; i < words.size(); ++i)
    put(QString("f%1.xml").arg(i), QString(tei).arg(words[i]).toUtf8());
  put("g.txt", "Haus\n");
  put("h.html", "<p>\n<b>haus</b>\n");
  put("i.xml", "<broken>Haus");
  // Parses into a tree, but a prefix is not declared: not well-formed either.
  put("j.xml", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n<entry><orth>Haus</orth><x:y/></entry>\n</TEI>\n");
  showFolder();
  // Ten files: six f files, g.txt, h.html, i.xml and j.xml.
  ASSERT_EQ(Form1->ShellListView1->Count(), 10);

  query("(files)", "haus");
  const QString f = folder;
  // File rows carry the path, the hit's line, page -2 and a fifth field that fits the file's place
  // in the listing counted in a cycle of five: f5, sixth, gets 0 and h.html, eighth, gets 2. g.txt
  // is not searched, and i.xml and j.xml give no hits, as neither is well-formed XML.
  EXPECT_EQ(rows(), (QStringList{"<entry><orth>Haus</orth></entry>|" + f + "f0.xml|1|-2|0|0",
                                 "<entry><orth>Haus</orth></entry>|" + f + "f3.xml|1|-2|3|0",
                                 "<entry><orth>HAUS</orth></entry>|" + f + "f5.xml|1|-2|0|0",
                                 "<b>haus</b>|" + f + "h.html|1|-2|2|0"}));
  EXPECT_TRUE(frPreview->isVisible());
  EXPECT_EQ(panel(1), f + "f0.xml");
  EXPECT_TRUE(frQuery1->btStop->isHidden());
  // After a file run ends, btStop is hidden again and bGlobalGo is false.
  EXPECT_FALSE(frQuery1->bGlobalGo);

  query("(files)", "//tei:orth[contains(., 'a')]");
  // XPath rows have line -1; the fifth field is again 0, 1 and 3 for f0, f1 and f3, and only orth
  // elements whose text contains a lower-case "a" come back, which leaves out HAUS.
  const QString orth = "<orth xmlns=\"http://www.tei-c.org/ns/1.0\">%1</orth>|" + f + "f%2.xml|-1|-2|%3|0";
  EXPECT_EQ(rows(), (QStringList{orth.arg("Haus").arg(0).arg(0), orth.arg("Bau").arg(1).arg(1),
                                 orth.arg("Haus").arg(3).arg(3)}));

  // A rejected XPath: one message, no run.
  query("(files)", "//tei:orth[");
  EXPECT_EQ(rows(), QStringList());
  ASSERT_EQ(dialogs.messages.size(), 1);
  // The XPath is checked before any file is read, so only the message comes and btStop never
  // shows.
  EXPECT_TRUE(dialogs.messages[0].startsWith("The XPath \"//tei:orth[\" is rejected"));
  EXPECT_TRUE(frQuery1->btStop->isHidden());
}

TEST_F(QueryFilesWindow, StopEndsTheRunBeforeTheNextFileAndKeepsTheHits) {
  // Six small HTML files, each one line "x", which the query "X" finds in any case.
  for (int i = 0; i < 6; ++i) put(QString("f%1.html").arg(i), "x\n");
  showFolder();
  // STOP is pressed while the third file's progress shows; a second query
  // asked for meanwhile does not start.
  QTimer stopper;
  bool refused = false;
  // The zero-interval timer fires while the run processes events; it waits until panel 0 shows
  // progress starting "3:", then asks for a second query and presses STOP.
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (!panel(0).startsWith("3:")) return;
    EXPECT_TRUE(frQuery1->btStop->isVisible());
    frQuery1->ExecQuery(false);
    // A second query that had started would have changed the list; three rows still there count as
    // the refusal.
    refused = frQuery1->lbRes->count() == 3;
    QTest::mouseClick(frQuery1->btStop, Qt::LeftButton);
    stopper.stop();
  });
  stopper.start(0);
  frQuery1->show();
  query("(files)", "X");
  EXPECT_TRUE(refused);
  EXPECT_EQ(rows().size(), 3);
  // The run ends after the third file, and the final count replaces the progress text.
  EXPECT_EQ(panel(0), "3");
  EXPECT_TRUE(frQuery1->btStop->isHidden());
}

TEST_F(QueryWindow, HitsLeadToTheirPageLineAndSideText) {
  TfrEditor* editor = openDocument("doc.txt", lines({"a", "b", "c", "d", "target", "f", "g"}));
  editor->smCSS->SetText("x {}\r\ntarget {}");
  query("EDITOR: doc.txt", "target");
  ASSERT_EQ(rows().size(), 1);
  // A real mouse click on the row's center is used so the list's own click handling leads to the
  // hit.
  QTest::mouseClick(frQuery1->lbRes->viewport(), Qt::LeftButton, {},
                    frQuery1->lbRes->visualItemRect(frQuery1->lbRes->item(0)).center());
  EXPECT_EQ(editor->FindActiveEditorNumber(), 1);
  EXPECT_EQ(editor->GetEditor(1)->CaretY(), 2);
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsXML);
  EXPECT_EQ(frQuery1->LastFormCaption, "EDITOR: doc.txt");
  EXPECT_EQ(panel(1), "EDITOR: doc.txt");
  // Panel 0 shows page and line of the hit as "1:1"; panel 1 names its window.
  EXPECT_EQ(panel(0), "1:1");

  query("CSS: EDITOR: doc.txt", "target");
  frQuery1->GotoResult();
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsCSS);
  EXPECT_EQ(editor->smCSS->CaretY(), 2);
  // Sub type 3 sends hits to the XSL side text; the XSL text is set after the change so the query
  // reads it.
  frQuery1->iSubType = 3;
  editor->smXSL->SetText("<xsl:template/>\r\n<target/>");
  query("EDITOR: doc.txt", "target");
  frQuery1->GotoResult();
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsXSL) << "the stylesheet's own tab";

  // Arrow keys walk the hits; a hit whose window has closed goes nowhere.
  frQuery1->iSubType = 0;
  query("(all editors)", "f");
  EXPECT_EQ(rows(), (QStringList{"f||2|1|1|0"}));
  // The editor is destroyed directly rather than through its close button; following the stale hit
  // must give no message.
  delete editor;
  frQuery1->GotoResult();
  EXPECT_EQ(dialogs.messages, QStringList());
}

TEST_F(QueryWindow, ArrowKeysWalkTheHitsAndAKeyThatMovesNothingGoesNowhere) {
  // The last argument gives this document pages large enough that all five lines stay on page 0,
  // so only CaretY changes.
  TfrEditor* editor = openDocument("doc.txt", lines({"hit 1", "x", "hit 2", "x", "hit 3"}), "100");
  query("EDITOR: doc.txt", "hit");
  frQuery1->show();
  frQuery1->lbRes->setFocus();
  QTest::keyClick(frQuery1->lbRes, Qt::Key_Down);
  EXPECT_EQ(editor->GetEditor(0)->CaretY(), 3);
  QTest::keyClick(frQuery1->lbRes, Qt::Key_Down);
  EXPECT_EQ(editor->GetEditor(0)->CaretY(), 5);
  editor->GetEditor(0)->SetCaretXY(1, 1);
  QTest::keyClick(frQuery1->lbRes, Qt::Key_Down);  // already on the last row
  EXPECT_EQ(editor->GetEditor(0)->CaretY(), 1);
  // Ctrl+F goes to the query field; Enter goes to the hit and hides.
  QTest::keyClick(frQuery1->lbRes, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(frQuery1->focusWidget(), frQuery1->edQuery);
  frQuery1->lbRes->setFocus();
  QTest::keyClick(frQuery1->lbRes, Qt::Key_Return);
  EXPECT_FALSE(frQuery1->isVisible());
  EXPECT_EQ(editor->GetEditor(0)->CaretY(), 5);
}

TEST_F(QueryFilesWindow, FileHitsShowInTheInspectorAtTheirLine) {
  // Each of the three files holds "word" on its third line, except c.xsl, whose stylesheet is one
  // line.
  put("a.xml", "<a>\n  <b/>\n  <c>word</c>\n</a>\n");
  put("b.html", "<p>\n\n<i>word</i>\n");
  put("c.xsl", "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\">word</xsl:stylesheet>\n");
  showFolder();
  query("(files)", "word");
  ASSERT_EQ(rows().size(), 3);
  frQuery1->show();
  frQuery1->lbRes->setFocus();
  frQuery1->GotoResult();
  // The inspector shows the file with CR LF breaks and without the final line break, and its caret
  // sits on the hit's line counted from one.
  EXPECT_EQ(frPreview->smPreview1->Text(), "<a>\r\n  <b/>\r\n  <c>word</c>\r\n</a>");
  EXPECT_EQ(frPreview->smPreview1->CaretY(), 3);
  QTest::keyClick(frQuery1->lbRes, Qt::Key_Down);
  EXPECT_EQ(frPreview->smPreview1->Text(), "<p>\r\n\r\n<i>word</i>");
  EXPECT_EQ(frPreview->smPreview1->CaretY(), 3);
  EXPECT_EQ(panel(1), folder + "b.html");
  // The inspector does not show stylesheets; the key that dismisses its
  // message moves nothing and does not ask again.
  QTest::keyClick(frQuery1->lbRes, Qt::Key_Down);
  EXPECT_EQ(dialogs.messages, QStringList{"This file type is not supported"});
  // Releasing Return, the key that closed the message, must not ask a second time.
  QTest::keyRelease(frQuery1->lbRes, Qt::Key_Return);
  EXPECT_EQ(dialogs.messages.size(), 1);

  // A double-click opens the file in an editor window.
  frQuery1->lbRes->setCurrentRow(0);
  // The free slot is taken before the double-click, since opening the file fills it.
  const int slot = Form1->FindFreeEditor();
  emit frQuery1->lbRes->itemDoubleClicked(frQuery1->lbRes->item(0));
  ASSERT_NE(Form1->EditorForm(slot), nullptr);
  EXPECT_EQ(Form1->EditorForm(slot)->edXMLFN->text(), folder + "a.xml");
}

TEST_F(QueryWindow, RowsGoToTheClipboardAndLogLinesRunAgain) {
  TfrEditor* editor = openDocument("doc.txt", lines({"foo one", "foo two", "\xD8\xA8\xD8\xA7\xD8\xA8"}));
  query("EDITOR: doc.txt", "foo");
  frQuery1->MenuItem1->trigger();
  // Each row text goes to the clipboard followed by CR LF, the last one too.
  EXPECT_EQ(gs::clipboardText(), "foo one\r\nfoo two\r\n");

  // F5 on a query line runs it; on a replacement line it replaces.
  frQuery1->smQueries->SetText("\xD8\xA8\xD8\xA7\xD8\xA8\r\nx:fooy:bar");
  frQuery1->smQueries->SetCaretXY(1, 1);
  QTest::keyClick(frQuery1->smQueries, Qt::Key_F5);
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->tsQuery);
  EXPECT_EQ(rows(), (QStringList{"\xD8\xA8\xD8\xA7\xD8\xA8||2|0|-1|0"}));
  frQuery1->smQueries->SetCaretXY(1, 2);
  QTest::keyClick(frQuery1->smQueries, Qt::Key_F5);
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->tsReplace);
  EXPECT_EQ(frQuery1->edX->text(), "foo");
  EXPECT_EQ(frQuery1->edReplaceBy->text(), "bar");
  // The replacement changes the document's pages, both "foo" lines, while the Arabic line stays as
  // it was.
  EXPECT_EQ(pagesText(editor), lines({"bar one", "bar two", "\xD8\xA8\xD8\xA7\xD8\xA8"}));
}

TEST_F(QueryWindow, PairsLogsAndIdFieldsOutliveTheWindow) {
  delete frQuery1;
  // A stored lbQueries value holds two lines, so the new window lists two pairs; the first line
  // holds its two sides around "###".
  SetConfVal("frQuery1.lbQueries", "foo###bar\r\nplain", false);
  frQuery1 = new TfrQuery1();
  ASSERT_EQ(frQuery1->lbQueries->count(), 2);
  EXPECT_EQ(frQuery1->edSetIDsPrefix->text(), "") << "no stored value: empty";
  frQuery1->edSetIDsPrefix->setText("dvid_{rn}");
  frQuery1->edSetIDName->setText("xml:id");
  frQuery1->edSetIDsXPath->setText("//tei:entry");
  frQuery1->smQueries->SetText("q2\r\nq1");
  frQuery1->smReplaceQueries->SetText("a:b");
  // Deleting the window writes both log panes to their files under conf, each line ended by CR LF;
  // the pair list and ID fields are checked after the next construction.
  delete frQuery1;
  frQuery1 = nullptr;
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/queries.txt")), "q2\r\nq1\r\n");
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/replaceQueries.txt")), "a:b\r\n");

  frQuery1 = new TfrQuery1();
  EXPECT_EQ(frQuery1->lbQueries->count(), 2);
  EXPECT_EQ(frQuery1->edSetIDsPrefix->text(), "dvid_{rn}");
  EXPECT_EQ(frQuery1->edSetIDName->text(), "xml:id");
  EXPECT_EQ(frQuery1->edSetIDsXPath->text(), "//tei:entry");
  EXPECT_EQ(paneLines(frQuery1->smQueries), (QStringList{"q2", "q1"}));
  EXPECT_EQ(paneLines(frQuery1->smReplaceQueries), QStringList{"a:b"});
}

TEST_F(QueryWindow, LogFilesWithBinaryBytesOrLongLinesLoadAndMissingOnesStayEmpty) {
  delete frQuery1;
  QByteArray binary("\x00\x01\xFF\xFEq\r\n", 7);
  // The log begins with a line holding NUL and other bytes that are not UTF-8, then a line of 1
  // MiB of "x", then "last": three lines in all.
  writeProgramFile("conf/queries.txt", binary + QByteArray(1 << 20, 'x') + "\r\nlast\r\n");
  frQuery1 = new TfrQuery1();
  EXPECT_EQ(frQuery1->smQueries->Lines().Count(), 3);
  // No replaceQueries.txt was written for this run, so its pane stays empty and no message
  // appears.
  EXPECT_EQ(frQuery1->smReplaceQueries->Lines().Count(), 0);
  EXPECT_EQ(dialogs.messages, QStringList());
}
