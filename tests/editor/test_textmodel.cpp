// The multi-page text model: spreading a document over the pages and
// joining it again, the stand-off block kept out and put back, absolute
// lines, the caret display and re-indentation.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"

namespace {

// Reads whether the tab of a zero-based page is shown, so a test can check that a tab shows
// exactly when its page received lines.
bool tabVisible(const TfrEditor* editor, int page) { return editor->PageControl3->isTabVisible(page); }

// Adds one entry with the identifier anid_1 to the window's annotation list. A non-empty list is
// what makes GetFullText(true) and UnifyDocument put a standOff block back; tests that leave the
// list empty check that no block is added.
void addAnnotation(TfrEditor* editor, const std::string& xml) {
  LB_AddObject(editor->lbAnnotations, "entry", new tListItem(xml, "anid_1", ""));
}

}  // namespace

// Every test gets one freshly opened empty editor window. Successive LoadFullText calls within a
// test reuse that same window, so each load must fully replace what the previous one left.
class TextModel : public EditorTest {
 protected:
  // The base fixture runs first, and its dialog recorder is what the tests read as dialogs. The
  // ASSERT stops the test if no window opened, so the test bodies use editor without checking it
  // for null.
  void SetUp() override {
    EditorTest::SetUp();
    editor = openEmpty();
    ASSERT_NE(editor, nullptr);
  }
  TfrEditor* editor = nullptr;
};

// Lines fill the pages in order, splitSize lines per page, until the text runs out. For example,
// 10 lines at split 4 give 4, 4 and 2, and every later page gets 0.
TEST_F(TextModel, SpreadsLinesOverPagesOfTheSplitSize) {
  struct Case {
    int lines;
    const char* splitSize;
    std::vector<int> expected;  // first pages; the rest are empty
  };
  const Case cases[] = {
      {10, "4", {4, 4, 2}},
      {8, "4", {4, 4}},          // exactly two pages: the third stays empty
      {3, "1", {1, 1, 1}},       // one line per page
      {12, "1", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  // The same window is reloaded for every case, so page contents and tab visibility left over from
  // a longer case must not survive into a shorter one.
  for (const Case& c : cases) {
    // Loading hides the tabs first; the text shows those it fills.
    editor->HideEditorTabs();
    // The split size arrives as text and is parsed by the window. A split size that is not a
    // number is refused with a thrown error, as a later test shows.
    editor->LoadFullText(numberedLines(c.lines), c.splitSize, false);
    std::vector<int> expected = c.expected;
    // Pads the listed counts with zeros up to KPageCount, so the comparison also proves that the
    // unlisted pages stayed empty.
    expected.resize(TfrEditor::KPageCount, 0);
    EXPECT_EQ(pageLines(editor), expected) << c.lines << " lines, split " << c.splitSize;
    for (int page = 0; page < TfrEditor::KPageCount; ++page)
      EXPECT_EQ(tabVisible(editor, page), expected[page] > 0) << "page " << page;
    // Joining the pages must give back exactly the loaded text. numberedLines already ends each
    // line with CRLF, the form the pages return.
    EXPECT_EQ(pagesText(editor), numberedLines(c.lines));
  }
  // None of these sizes fits more lines than the pages can hold, so no message box may appear.
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TextModel, MoreLinesThanTwelvePagesHoldGrowThePagesAndLoseNothing) {
  struct Case {
    int lines;
    const char* splitSize;
    int pageSize;
  };
  // When the lines exceed KPageCount times the split size, the page size grows to the smallest one
  // that fits. With twelve pages, 49 lines at split 4 need 5, 13 lines at split 1 need 2, and 100
  // lines at split 3 need 9.
  const Case cases[] = {{12 * 4 + 1, "4", 5}, {13, "1", 2}, {100, "3", 9}};
  for (const Case& c : cases) {
    editor->LoadFullText(numberedLines(c.lines), c.splitSize, false);
    // InitialSplitSize reports the page size actually used, not the one that was asked for.
    EXPECT_EQ(editor->InitialSplitSize, c.pageSize);
    EXPECT_EQ(editor->AllLinesNumber(), c.lines);
    EXPECT_EQ(pageLines(editor)[0], c.pageSize);
    EXPECT_EQ(pagesText(editor), numberedLines(c.lines));
  }
  // The user is told in the status bar, without a box to click away.
  EXPECT_TRUE(dialogs.messages.isEmpty());
  // The grown page size is reported in the first message panel of the status bar.
  EXPECT_TRUE(editor->sbMainEditorMessages->Panel(0)->text().startsWith("Split size is too small"));
}

// Every kind of break (LF, lone CR or CRLF) becomes one CRLF, and a last line without a break gets
// one. So "\r\r\n\n" is three empty lines: a lone CR, then CRLF, then LF.
TEST_F(TextModel, WholeTextEndsEveryLineWithCrLfWhateverTheBreaksWere) {
  struct Case {
    std::string text, expected;
    int lines;
  };
  std::vector<Case> cases = {
      {"a\nb\rc\r\n\r\nd", "a\r\nb\r\nc\r\n\r\nd\r\n", 5},
      {"a\r", "a\r\n", 1},
      {"\r\r\n\n", "\r\n\r\n\r\n", 3},
  };
  // A page of megabytes goes in slices: a slice may end between CR and LF.
  std::string large, largeExpected;
  // The break kinds cycle by i % 3, so slice boundaries meet LF, lone CR and CRLF. The roughly
  // 85-byte lines with multi-byte letters make about three megabytes in all.
  const char* breaks[] = {"\n", "\r", "\r\n"};
  for (int i = 0; i < 40000; ++i) {
    const std::string line = "<w n=\"" + std::to_string(i) + "\">كتاب " + std::string(60, 'x') + "</w>";
    large += line + breaks[i % 3];
    largeExpected += line + "\r\n";
  }
  cases.push_back({large, largeExpected, 40000});
  for (const Case& c : cases) {
    // A split size of 100000 is larger than the 40000 lines, so the large text stays on a single
    // page, the page that is read in slices.
    editor->LoadFullText(c.text, "100000", false);
    EXPECT_EQ(pagesText(editor), c.expected) << c.text.substr(0, 20);
    EXPECT_EQ(editor->AllLinesNumber(), c.lines) << c.text.substr(0, 20);
  }
}

// Loading an empty text after a real one must empty every page and reset the changed flag, even
// though that flag was set by hand just before.
TEST_F(TextModel, EmptyTextEmptiesThePagesAndClearsTheChangedMark) {
  editor->LoadFullText(numberedLines(5), "2", false);
  editor->SetChangedStatus(true);
  editor->LoadFullText("", "", false);
  EXPECT_EQ(editor->AllLinesNumber(), 0);
  EXPECT_EQ(pagesText(editor), "");
  EXPECT_FALSE(editor->bXMLEditorChanged);
}

// The split size is checked before any page is touched. After the throw, both the page size and
// the text of the earlier load remain.
TEST_F(TextModel, SplitSizeThatIsNoNumberIsRefusedBeforeAnythingChanges) {
  editor->LoadFullText(numberedLines(3), "2", false);
  EXPECT_THROW(editor->LoadFullText(numberedLines(9), "4x", false), gs::Error);
  EXPECT_EQ(editor->InitialSplitSize, 2);
  EXPECT_EQ(pagesText(editor), numberedLines(3));
}

// With DocType 0, the split size given is ignored: all 50 lines go to the first page and
// InitialSplitSize becomes 4000.
TEST_F(TextModel, DictionaryGoesWholeIntoTheFirstPage) {
  editor->DocType = 0;
  editor->LoadFullText(numberedLines(50), "2", false);
  EXPECT_EQ(pageLines(editor)[0], 50);
  EXPECT_EQ(pageLines(editor)[1], 0);
  EXPECT_EQ(editor->InitialSplitSize, 4000);
}

// Only the exact lowercase standOff element, in any of its written forms, or a div with type
// "annotations" is held out. A start tag without a matching end tag holds out nothing, so an
// unfinished block can never swallow the rest of the document.
TEST_F(TextModel, AnnotationBlockStaysOutOfThePagesAndNeverTakesTheRestWithIt) {
  struct Case {
    const char* name;
    std::string text;
    std::string pages;
  };
  const Case cases[] = {
      {"block over lines", "<TEI>\r\n<standOff>\r\n<fs/>\r\n</standOff>\r\n</TEI>\r\n", "<TEI>\r\n</TEI>\r\n"},
      {"block on one line", "<TEI>\r\n<standOff><fs/></standOff>\r\n<p/>\r\n</TEI>\r\n",
       "<TEI>\r\n<p/>\r\n</TEI>\r\n"},
      {"empty element", "<TEI>\r\n<standOff/>\r\n<p/>\r\n</TEI>\r\n", "<TEI>\r\n<p/>\r\n</TEI>\r\n"},
      {"empty element with attributes", "<TEI>\r\n<standOff xml:id=\"s\" />\r\n<p/>\r\n</TEI>\r\n",
       "<TEI>\r\n<p/>\r\n</TEI>\r\n"},
      {"older form: held out whole", "<body>\r\n<div type=\"annotations\">\r\n<fs/>\r\n</div>\r\n</body>\r\n",
       "<body>\r\n</body>\r\n"},
      {"start without end keeps everything", "<TEI>\r\n<standOff>\r\n<p/>\r\n</TEI>\r\n",
       "<TEI>\r\n<standOff>\r\n<p/>\r\n</TEI>\r\n"},
      {"capital S is no block", "<TEI>\r\n<StandOff/>\r\n</TEI>\r\n", "<TEI>\r\n<StandOff/>\r\n</TEI>\r\n"},
  };
  for (const Case& c : cases) {
    // The third argument is true here; in the cases above, this is what holds the block out of the
    // pages.
    editor->LoadFullText(c.text, "2", true);
    EXPECT_EQ(pagesText(editor), c.pages) << c.name;
  }
  // Page sizes count only the kept lines.
  editor->LoadFullText("a\r\n<standOff>\r\nx\r\ny\r\n</standOff>\r\nb\r\nc\r\n", "2", true);
  EXPECT_EQ(pageLines(editor)[0], 2);
  EXPECT_EQ(editor->GetEditor(0)->Lines().Text(), "a\r\nb\r\n");
}

// The block is built as "<standOff>", an empty line, each annotation's XML, then "</standOff>",
// and it goes in before the last </TEI>. An indented end tag keeps its indentation after the
// block. An end tag sharing a line with other markup is first moved to a line of its own.
TEST_F(TextModel, AnnotationBlockGoesBackInAtTheLastTEIEndTag) {
  addAnnotation(editor, "<fs xml:id=\"anid_1\"/>");
  const std::string block = "<standOff>\r\n\r\n<fs xml:id=\"anid_1\"/>\r\n</standOff>\r\n";
  struct Case {
    const char* name;
    std::string pages;
    std::string whole;
  };
  const Case cases[] = {
      {"own line", "<TEI>\r\n<text/>\r\n</TEI>\r\n", "<TEI>\r\n<text/>\r\n" + block + "</TEI>\r\n"},
      {"indented line", "<TEI>\r\n  </TEI>\r\n", "<TEI>\r\n" + block + "  </TEI>\r\n"},
      {"after other markup", "<TEI><text/></TEI>\r\n", "<TEI><text/>\r\n" + block + "</TEI>\r\n"},
      {"far from the end", "<TEI>\r\n</TEI>\r\n" + numberedLines(15), "<TEI>\r\n" + block + "</TEI>\r\n" + numberedLines(15)},
  };
  for (const Case& c : cases) {
    // The pages hold no block here, so the only block in the whole text is the one built from the
    // annotation list.
    editor->LoadFullText(c.pages, "", false);
    EXPECT_EQ(editor->GetFullText(true), c.whole) << c.name;
  }
}

TEST_F(TextModel, WholeTextWithAndWithoutAnnotationsAndProcessingInstructions) {
  // The split size of 3 puts the XML declaration and the stylesheet instruction on the first page
  // with <TEI>.
  editor->LoadFullText("<?xml version=\"1.0\"?>\r\n<?xslt a?>\r\n<TEI>\r\n<?pi in page 1?>\r\n</TEI>\r\n", "3", false);
  // With the second argument false, the XML declaration and the processing instruction before the
  // root are left out. The instruction inside the root stays.
  EXPECT_EQ(editor->GetFullText(false, false), "<TEI>\r\n<?pi in page 1?>\r\n</TEI>\r\n");
  // An empty annotation list adds no block.
  EXPECT_EQ(editor->GetFullText(true, false), "<TEI>\r\n<?pi in page 1?>\r\n</TEI>\r\n");
  // A text that holds a block already gets none.
  editor->LoadFullText("<TEI>\r\n<standOff/>\r\n</TEI>\r\n", "", false);
  // The loaded text already has a standOff element, so no second block is inserted even though the
  // list holds an entry from earlier.
  EXPECT_EQ(editor->GetFullText(true), "<TEI>\r\n<standOff/>\r\n</TEI>\r\n");
  // Without "</TEI>" the text comes back as it is, without a word while
  // there is nothing to put back, with the message when there is.
  editor->LoadFullText("<doc/>\r\n", "", false);
  // Without a </TEI> there is no place to insert the block; with nothing to insert, no message is
  // shown.
  EXPECT_EQ(editor->GetFullText(true), "<doc/>\r\n");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  addAnnotation(editor, "<fs/>");
  EXPECT_EQ(editor->GetFullText(true), "<doc/>\r\n");
  // Once there is an entry, the missing insertion place is reported, and the text still comes back
  // unchanged.
  EXPECT_EQ(dialogs.lastMessage(), "Insert pos for annotations not found.");
}

TEST_F(TextModel, UnifiedDocumentCarriesTheAnnotationsOnlyWhenTheListHasEntries) {
  editor->LoadFullText("<TEI>\r\n</TEI>\r\n", "", false);
  // UnifyDocument returns a newly made string list that the caller frees with DestroyStringList.
  TStringList* lines = editor->UnifyDocument();
  EXPECT_EQ(lines->Text(), "<TEI>\r\n</TEI>\r\n");
  DestroyStringList(lines);
  addAnnotation(editor, "<fs/>");
  lines = editor->UnifyDocument();
  EXPECT_EQ(lines->Text(), "<TEI>\r\n<standOff>\r\n\r\n<fs/>\r\n</standOff>\r\n</TEI>\r\n");
  DestroyStringList(lines);
}

// TextRevision does not change when the whole text is only read. Any edit of a page line changes
// it, so a cached whole text is rebuilt after edits made directly in a page as well as through
// SetAbsoluteLine.
TEST_F(TextModel, CachedWholeTextFollowsEveryEditOfAPage) {
  editor->LoadFullText(numberedLines(6), "2", false);
  const uint64_t revision = editor->TextRevision();
  EXPECT_EQ(pagesText(editor), numberedLines(6));
  EXPECT_EQ(editor->TextRevision(), revision);
  editor->GetEditor(1)->Lines().SetString(0, "changed");
  EXPECT_NE(editor->TextRevision(), revision);
  EXPECT_EQ(pagesText(editor), "line 0\r\nline 1\r\nchanged\r\nline 3\r\nline 4\r\nline 5\r\n");
  editor->SetAbsoluteLine(5, "last");
  EXPECT_EQ(pagesText(editor), "line 0\r\nline 1\r\nchanged\r\nline 3\r\nline 4\r\nlast\r\n");
}

TEST_F(TextModel, AbsoluteLinesCrossPageBoundaries) {
  editor->LoadFullText(numberedLines(7), "3", false);
  EXPECT_EQ(editor->GetAbsoluteLine(2), "line 2");
  EXPECT_EQ(editor->GetAbsoluteLine(3), "line 3");
  EXPECT_EQ(editor->GetAbsoluteLine(6), "line 6");
  EXPECT_EQ(editor->GetAbsoluteLine(7), "");
  EXPECT_EQ(editor->GetAbsoluteLine(-1), "");
  int page = 0, line = 0;
  editor->GetEditorAndLineFromAbsLine(4, page, line);
  EXPECT_EQ(std::make_pair(page, line), std::make_pair(1, 1));
  editor->GetEditorAndLineFromAbsLine(7, page, line);
  EXPECT_EQ(std::make_pair(page, line), std::make_pair(-1, -1));
  editor->SetAbsoluteLine(3, "three");
  EXPECT_EQ(editor->GetEditor(1)->Lines().Strings(0), "three");
  // Setting a line past the end is ignored and adds no line.
  editor->SetAbsoluteLine(99, "nowhere");
  EXPECT_EQ(editor->AllLinesNumber(), 7);
  // FindPrecedingEditorsLineNumber counts the lines on all pages before the given one-based page.
  // Page 1 has 0 lines before it, page 3 has 3 + 3 = 6, and 13 lies past the twelve pages, giving
  // 0.
  EXPECT_EQ(editor->FindPrecedingEditorsLineNumber(1), 0);
  EXPECT_EQ(editor->FindPrecedingEditorsLineNumber(3), 6);
  EXPECT_EQ(editor->FindPrecedingEditorsLineNumber(13), 0);
}

TEST_F(TextModel, GotoAbsoluteLinePutsTheCaretOnThatLineAlsoAtPageEnds) {
  editor->LoadFullText(numberedLines(7), "3", false);
  // Document lines counted from 1, as parsers report them.
  struct Case {
    int line, page, caretY;
  };
  for (const Case& c : {Case{1, 0, 1}, Case{3, 0, 3}, Case{4, 1, 1}, Case{6, 1, 3}, Case{7, 2, 1}}) {
    editor->GotoAbsoluteLine(c.line);
    EXPECT_EQ(editor->FindActiveEditorNumber(), c.page) << "line " << c.line;
    EXPECT_EQ(editor->GetEditor(c.page)->CaretY(), c.caretY) << "line " << c.line;
    EXPECT_EQ(editor->GetCurrAbsoluteLineNumber(editor->GetEditor(c.page)), c.line);
  }
}

TEST_F(TextModel, BaseAddressIsTakenFromTheFirst561LinesOfTheFirstPage) {
  const std::string base = "<TEI xml:base=\"http://example.org/\">\r\n";
  editor->LoadFullText(std::string(numberedLines(560)) + base, "", false);
  EXPECT_EQ(editor->XMLBase, "http://example.org/");
  // Cleared so that the second load cannot pass by leaving the first value in place.
  editor->XMLBase.clear();
  editor->LoadFullText(std::string(numberedLines(561)) + base, "", false);
  EXPECT_EQ(editor->XMLBase, "");
}

// Panel 0 shows column:line, panel 1 the line count, and panel 3 the character at the caret with
// its decimal reference. The second line starts with the two-byte é, code 233, so the panel must
// decode UTF-8 rather than show a single byte.
TEST_F(TextModel, CaretDisplayShowsPositionLineCountAndTheCharacterAtTheCaret) {
  editor->LoadFullText("ab\r\n\xC3\xA9x\r\n", "", false);
  TSynEdit* page = editor->GetEditor(0);
  auto panel = [this](int i) { return editor->sbMainEditor->Panel(i)->text(); };
  page->SetCaretXY(1, 2);
  editor->DisplayCaretPos(page);
  EXPECT_EQ(panel(0), "1:2");
  EXPECT_EQ(panel(1), "2");
  EXPECT_EQ(panel(3), QString::fromUtf8("\xC3\xA9 (&#233;)"));
  // Column 3 on "ab" lies past the last character, so there is no character to show.
  page->SetCaretXY(3, 1);
  editor->DisplayCaretPos(page);
  EXPECT_EQ(panel(3), "");
  // Every key release in a page updates the display.
  QTest::keyClick(page, Qt::Key_Down);
  EXPECT_EQ(panel(0), "3:2");
  EXPECT_EQ(panel(3), "");
  QTest::keyClick(page, Qt::Key_Home);
  EXPECT_EQ(panel(3), QString::fromUtf8("\xC3\xA9 (&#233;)"));
}

// Each open element adds two blanks of depth, and the depth carries across page boundaries at
// split 4. A line of blanks becomes empty. The lines from <egXML> up to its end tag keep their
// written indentation. An unmatched </z> does not push the depth below zero, so <d/> stays at
// column 0.
TEST_F(TextModel, ReindentsByElementDepthAcrossPages) {
  Form1->edIndentBlanksNumber->setText("2");
  editor->LoadFullText(
      "<a>\r\n<b>\r\n<c>x</c>\r\n</b>\r\n   \r\n<egXML>\r\n   <keep/>\r\n</egXML>\r\n<!-- <old> -->\r\n</a>\r\n</z>\r\n"
      "<d/>\r\n",
      "4", false);
  editor->DoIndents_OverEditors(nullptr);
  // A tag inside a comment opens nothing.
  EXPECT_EQ(pagesText(editor),
            "<a>\r\n  <b>\r\n    <c>x</c>\r\n  </b>\r\n\r\n  <egXML>\r\n   <keep/>\r\n</egXML>\r\n  <!-- <old> -->\r\n</a>\r\n"
            "</z>\r\n<d/>\r\n");
  // Re-indenting changes lines in place, so no line moves to another page.
  EXPECT_EQ(pageLines(editor)[0], 4) << "each page keeps its lines";
  // One Ctrl+Z, on any page, takes the whole re-indent back.
  QTest::keyClick(editor->GetEditor(2), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(pagesText(editor),
            "<a>\r\n<b>\r\n<c>x</c>\r\n</b>\r\n   \r\n<egXML>\r\n   <keep/>\r\n</egXML>\r\n<!-- <old> -->\r\n"
            "</a>\r\n</z>\r\n<d/>\r\n");
}

namespace {

// Sends Ctrl+Z and Ctrl+Y as real key presses, so undo goes through the page's key handling as a
// user would trigger it.
void undoKey(TSynEdit* page) { QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier); }
void redoKey(TSynEdit* page) { QTest::keyClick(page, Qt::Key_Y, Qt::ControlModifier); }

}  // namespace

// After a load from a file, no page has an undo history, so Ctrl+Z cannot take a page back to
// empty.
TEST_F(TextModel, LoadingLeavesNothingToUndo) {
  const QString path = writeDoc("long.txt", QByteArray::fromStdString(numberedLines(9)));
  editor->LoadFile(path.toStdString(), "3", false);
  for (int p = 0; p < 3; ++p) {
    TSynEdit* page = editor->GetEditor(p);
    EXPECT_FALSE(page->isUndoAvailable()) << "page " << p;
    undoKey(page);
  }
  EXPECT_EQ(pagesText(editor), numberedLines(9));
  EXPECT_FALSE(editor->bXMLEditorChanged);
  // A reload after edits starts afresh too.
  editor->GetEditor(1)->SetSelText("typed");
  editor->LoadFile(path.toStdString(), "3", false);
  undoKey(editor->GetEditor(1));
  EXPECT_EQ(pagesText(editor), numberedLines(9));
}

// A command's rewrite leaves unchanged pages alone, moves no line between
// pages, keeps the caret, and one Ctrl+Z (on whichever page) takes it back.
TEST_F(TextModel, RewriteIsOneStepOverThePagesItChanged) {
  editor->LoadFullText(numberedLines(9), "3", false);
  TSynEdit* middle = editor->GetEditor(1);
  editor->SwichToEditor(1, KMakeActive);
  middle->SetCaretXY(3, 2);
  // Line 2 goes, line 7 changes and two lines follow it.
  std::string rewritten = numberedLines(9);
  rewritten.replace(rewritten.find("line 2\r\n"), 8, "");
  rewritten.replace(rewritten.find("line 7\r\n"), 8, "seven\r\nnew a\r\nnew b\r\n");
  // Hashing the text lets the test detect whether the middle page was rewritten at all, not only
  // whether its content ended up the same.
  const size_t middleHash = std::hash<std::string>{}(middle->Text());
  editor->SetFullText(rewritten, "", false);
  EXPECT_EQ(pagesText(editor), rewritten);
  EXPECT_EQ(pageLines(editor), (std::vector<int>{2, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::hash<std::string>{}(middle->Text()), middleHash) << "an unchanged page is left alone";
  EXPECT_EQ(middle->CaretXY(), QPoint(3, 2));
  EXPECT_TRUE(editor->bXMLEditorChanged);

  // Ctrl+Z on the middle page, which the rewrite did not touch, still takes back the changes on
  // both other pages and restores three lines on the first page.
  undoKey(middle);
  EXPECT_EQ(pagesText(editor), numberedLines(9));
  EXPECT_EQ(pageLines(editor)[0], 3);
  // Redo works from a different page than the undo did.
  redoKey(editor->GetEditor(0));
  EXPECT_EQ(pagesText(editor), rewritten);

  // Typing after the rewrite is undone first, then the rewrite as a whole.
  TSynEdit* last = editor->GetEditor(2);
  // Typing after the rewrite is its own undo step, undone before the rewrite itself.
  last->SetCaretXY(1, 1);
  QTest::keyClicks(last, "x");
  undoKey(last);
  EXPECT_EQ(pagesText(editor), rewritten);
  undoKey(last);
  EXPECT_EQ(pagesText(editor), numberedLines(9));
}

// After a rewrite, typing lands on the first page. Undo from the second page may not take back the
// rewrite, because the first page's newer edit would then sit on old text. The status bar reports
// this instead.
TEST_F(TextModel, UndoNeverLeavesOnePageOldAndAnotherNew) {
  editor->LoadFullText(numberedLines(6), "3", false);
  std::string rewritten = numberedLines(6);
  rewritten.replace(rewritten.find("line 0"), 6, "zero");
  rewritten.replace(rewritten.find("line 5"), 6, "five");
  editor->SetFullText(rewritten, "", false);
  TSynEdit* first = editor->GetEditor(0);
  first->SetCaretXY(1, 2);
  QTest::keyClicks(first, "x");
  // The second page still shows the rewrite, the first has an edit on top.
  undoKey(editor->GetEditor(1));
  EXPECT_TRUE(StrHasStr(editor->GetEditor(1)->Text(), "five"));
  EXPECT_TRUE(editor->sbMainEditorMessages->Panel(0)->text().startsWith("Page 1 was edited after"));
  // The first undo removes the typed x, and the second takes back the rewrite on both pages.
  undoKey(first);
  undoKey(first);
  EXPECT_EQ(pagesText(editor), numberedLines(6));
}

// Loading with true holds the block out of the pages. The rewrite hands in the whole text with the
// block and again passes true, so the pages show only the changed text element, and one undo
// restores the earlier pages.
TEST_F(TextModel, RewriteWithTheAnnotationBlockHeldOutUndoesExactly) {
  const std::string whole = "<TEI>\r\n<text>a</text>\r\n<standOff>\r\n<fs/>\r\n</standOff>\r\n</TEI>\r\n";
  addAnnotation(editor, "<fs/>");
  editor->LoadFullText(whole, "2", true);
  const std::string pages = pagesText(editor);
  EXPECT_EQ(pages, "<TEI>\r\n<text>a</text>\r\n</TEI>\r\n");
  editor->SetFullText(R_("<text>a</text>", "<text>b</text>", editor->GetFullText(true)), "", true);
  EXPECT_EQ(pagesText(editor), "<TEI>\r\n<text>b</text>\r\n</TEI>\r\n");
  undoKey(editor->GetEditor(1));
  EXPECT_EQ(pagesText(editor), pages);
}

TEST_F(TextModel, DeletionAcrossAPageEndTakesFromBothPages) {
  editor->LoadFullText(numberedLines(6), "3", false);
  std::string rewritten = numberedLines(6);
  rewritten.replace(rewritten.find("line 2\r\nline 3\r\n"), 16, "");
  editor->SetFullText(rewritten, "", false);
  EXPECT_EQ(pageLines(editor)[0], 2);
  EXPECT_EQ(pageLines(editor)[1], 2);
  EXPECT_EQ(editor->GetEditor(1)->Lines()[0], "line 4");
}

// A rewrite whose change lies inside one page touches that page alone,
// whatever the change does to its lines; one that reaches over a page end
// keeps every other line on its page too.
TEST_F(TextModel, RewriteInsideOnePageChangesThatPageOnly) {
  // In each case, nine lines load at split 3 and the first occurrence of from is replaced. The
  // pages list gives the expected first three page sizes, and untouched lists the pages whose text
  // must stay exactly as it was.
  struct Case {
    const char* name;
    std::string from, to;  // the rewrite: the first from becomes to
    std::vector<int> pages, untouched;
  };
  const Case cases[] = {
      {"inside a line", "line 4", "line \u0627\u0631\u0628\u0639\u0629", {3, 3, 3}, {0, 2}},
      {"lines added", "line 4\r\n", "line 4\r\nnew\nnewer\r\n", {3, 5, 3}, {0, 2}},
      {"lines removed", "line 3\r\nline 4\r\n", "", {3, 1, 3}, {0, 2}},
      {"end of a page's last line", "line 5", "line 5 and more", {3, 3, 3}, {0, 2}},
      {"first line of a page", "line 6", "six", {3, 3, 3}, {0, 1}},
      {"over a page end", "line 5\r\nline 6", "five\r\nsix", {3, 3, 3}, {0}},
      // As many lines as before, but shifted: line 2 stays on the first page.
      {"lines shifted, count kept", "line 0\r\nline 1\r\nline 2\r\nline 3\r\n",
       "X\r\nline 0\r\nline 1\r\nline 2\r\n", {4, 2, 3}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->LoadFullText(numberedLines(9), "3", false);
    std::vector<size_t> before;
    for (int p = 0; p < 3; ++p) before.push_back(std::hash<std::string>{}(editor->GetEditor(p)->Text()));
    std::string rewritten = numberedLines(9);
    rewritten.replace(rewritten.find(c.from), c.from.size(), c.to);
    editor->SetFullText(rewritten, "", false);
    EXPECT_EQ(pagesText(editor), R_("\n", "\r\n", R_("\r\n", "\n", rewritten)));
    const std::vector<int> lines = pageLines(editor);
    EXPECT_EQ(std::vector<int>(lines.begin(), lines.begin() + 3), c.pages);
    for (int p : c.untouched) EXPECT_EQ(std::hash<std::string>{}(editor->GetEditor(p)->Text()), before[p]) << p;
    // Ctrl+Z is pressed on the first page even in cases where only later pages changed, so the
    // undo must act across pages.
    QTest::keyClick(editor->GetEditor(0), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pagesText(editor), numberedLines(9));
  }
  // The window's own whole text handed back unchanged changes nothing.
  editor->LoadFullText(numberedLines(9), "3", false);
  // Handing back exactly the window's own whole text is recognised as no change and leaves the
  // changed flag cleared.
  editor->SetFullText(editor->GetFullText(false), "", false);
  EXPECT_FALSE(editor->bXMLEditorChanged);
}

// Lines that change places: the lines that kept their order stay on their
// pages, and a moved line goes with the lines around its new place.
TEST_F(TextModel, MovedLineGoesWithTheLinesAroundItsNewPlace) {
  const struct {
    const char* name;
    std::vector<int> order;  // the old lines in their new order
    std::vector<int> pages;
  } cases[] = {
      {"down to a later page", {0, 2, 3, 4, 5, 6, 7, 1, 8}, {2, 3, 4}},
      {"a page's first line up to the page before", {0, 1, 2, 6, 3, 4, 5, 7, 8}, {3, 4, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor->LoadFullText(numberedLines(9), "3", false);
    std::string rewritten;
    for (const int line : c.order) rewritten += "line " + std::to_string(line) + "\r\n";
    editor->SetFullText(rewritten, "", false);
    EXPECT_EQ(pagesText(editor), rewritten);
    const std::vector<int> lines = pageLines(editor);
    EXPECT_EQ(std::vector<int>(lines.begin(), lines.begin() + 3), c.pages);
  }
}

// Ten lines at split 4 give pages 0 to 3, 4 to 7 and 8 to 9. Each entry gives a line, whether to
// insert at its end (true) or before its start (false), and the text. Text added after a page's
// last line stays on that page, and text added before a page's first line goes on that page,
// giving 6, 8 and 3.
TEST_F(TextModel, InsertionsAtDocumentLinesKeepEveryLineOnItsPageAndUndoAsOneStep) {
  editor->LoadFullText(numberedLines(10), "4", false);
  editor->GetEditor(1)->SetCaretXY(3, 2);
  // Places at both ends of page ends, inside a page and at the last line.
  editor->InsertAtDocumentLines({{0, false, "A\r\n"},
                                 {3, true, "\r\nB"},
                                 {4, false, "C\r\n"},
                                 {5, false, "D\r\n"},
                                 {5, true, "\r\n\r\nE"},
                                 {9, true, "\r\nF"}});
  EXPECT_EQ(pagesText(editor),
            "A\r\nline 0\r\nline 1\r\nline 2\r\nline 3\r\nB\r\nC\r\nline 4\r\nD\r\nline 5\r\n\r\nE\r\nline 6\r\n"
            "line 7\r\nline 8\r\nline 9\r\nF\r\n");
  EXPECT_EQ(pageLines(editor), (std::vector<int>{6, 8, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(editor->GetEditor(1)->CaretXY(), QPoint(3, 2));
  EXPECT_TRUE(editor->bXMLEditorChanged);
  // Ctrl+Z on any page takes the whole step back.
  EXPECT_TRUE(editor->UndoDocumentStep(editor->GetEditor(2)));
  EXPECT_EQ(pagesText(editor), numberedLines(10));
  EXPECT_EQ(pageLines(editor)[0], 4);

  // Places past the text are left out.
  editor->InsertAtDocumentLines({{9, false, "G\r\n"}, {10, false, "H\r\n"}});
  EXPECT_EQ(pagesText(editor), R_("line 9", "G\r\nline 9", numberedLines(10)));
}
