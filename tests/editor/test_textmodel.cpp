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
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"

namespace {

bool tabVisible(const TfrEditor* editor, int page) { return editor->PageControl3->isTabVisible(page); }

void addAnnotation(TfrEditor* editor, const std::string& xml) {
  LB_AddObject(editor->lbAnnotations, "entry", new tListItem(xml, "anid_1", ""));
}

}  // namespace

class TextModel : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    editor = openEmpty();
    ASSERT_NE(editor, nullptr);
  }
  TfrEditor* editor = nullptr;
};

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
  for (const Case& c : cases) {
    // Loading hides the tabs first; the text shows those it fills.
    editor->HideEditorTabs();
    editor->SetFullText(numberedLines(c.lines), c.splitSize, false);
    std::vector<int> expected = c.expected;
    expected.resize(TfrEditor::KPageCount, 0);
    EXPECT_EQ(pageLines(editor), expected) << c.lines << " lines, split " << c.splitSize;
    for (int page = 0; page < TfrEditor::KPageCount; ++page)
      EXPECT_EQ(tabVisible(editor, page), expected[page] > 0) << "page " << page;
    EXPECT_EQ(pagesText(editor), numberedLines(c.lines));
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TextModel, MoreLinesThanTwelvePagesHoldGrowThePagesAndLoseNothing) {
  struct Case {
    int lines;
    const char* splitSize;
    int pageSize;
  };
  const Case cases[] = {{12 * 4 + 1, "4", 5}, {13, "1", 2}, {100, "3", 9}};
  for (const Case& c : cases) {
    editor->SetFullText(numberedLines(c.lines), c.splitSize, false);
    EXPECT_EQ(editor->InitialSplitSize, c.pageSize);
    EXPECT_EQ(editor->AllLinesNumber(), c.lines);
    EXPECT_EQ(pageLines(editor)[0], c.pageSize);
    EXPECT_EQ(pagesText(editor), numberedLines(c.lines));
  }
  // The user is told once.
  ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join(" / ").toStdString();
  EXPECT_TRUE(dialogs.messages[0].startsWith("Split size is too small"));
}

TEST_F(TextModel, WholeTextEndsEveryLineWithCrLfWhateverTheBreaksWere) {
  editor->SetFullText("a\nb\rc\r\n\r\nd", "2", false);
  EXPECT_EQ(pagesText(editor), "a\r\nb\r\nc\r\n\r\nd\r\n");
  EXPECT_EQ(editor->AllLinesNumber(), 5);
}

TEST_F(TextModel, EmptyTextEmptiesThePagesAndClearsTheChangedMark) {
  editor->SetFullText(numberedLines(5), "2", false);
  editor->SetChangedStatus(true);
  editor->SetFullText("", "", false);
  EXPECT_EQ(editor->AllLinesNumber(), 0);
  EXPECT_EQ(pagesText(editor), "");
  EXPECT_FALSE(editor->bXMLEditorChanged);
}

TEST_F(TextModel, SplitSizeThatIsNoNumberIsRefusedBeforeAnythingChanges) {
  editor->SetFullText(numberedLines(3), "2", false);
  EXPECT_THROW(editor->SetFullText(numberedLines(9), "4x", false), gs::Error);
  EXPECT_EQ(editor->InitialSplitSize, 2);
  EXPECT_EQ(pagesText(editor), numberedLines(3));
}

TEST_F(TextModel, DictionaryGoesWholeIntoTheFirstPage) {
  editor->DocType = 0;
  editor->SetFullText(numberedLines(50), "2", false);
  EXPECT_EQ(pageLines(editor)[0], 50);
  EXPECT_EQ(pageLines(editor)[1], 0);
  EXPECT_EQ(editor->InitialSplitSize, 4000);
}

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
      {"older form: only its opening line", "<body>\r\n<div type=\"annotations\">\r\n<fs/>\r\n</div>\r\n</body>\r\n",
       "<body>\r\n<fs/>\r\n</div>\r\n</body>\r\n"},
      {"start without end keeps everything", "<TEI>\r\n<standOff>\r\n<p/>\r\n</TEI>\r\n",
       "<TEI>\r\n<standOff>\r\n<p/>\r\n</TEI>\r\n"},
      {"capital S is no block", "<TEI>\r\n<StandOff/>\r\n</TEI>\r\n", "<TEI>\r\n<StandOff/>\r\n</TEI>\r\n"},
  };
  for (const Case& c : cases) {
    editor->SetFullText(c.text, "2", true);
    EXPECT_EQ(pagesText(editor), c.pages) << c.name;
  }
  // Page sizes count only the kept lines.
  editor->SetFullText("a\r\n<standOff>\r\nx\r\ny\r\n</standOff>\r\nb\r\nc\r\n", "2", true);
  EXPECT_EQ(pageLines(editor)[0], 2);
  EXPECT_EQ(editor->GetEditor(0)->Lines().Text(), "a\r\nb\r\n");
}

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
    editor->SetFullText(c.pages, "", false);
    EXPECT_EQ(editor->GetFullText(true), c.whole) << c.name;
  }
}

TEST_F(TextModel, WholeTextWithAndWithoutAnnotationsAndProcessingInstructions) {
  editor->SetFullText("<?xml version=\"1.0\"?>\r\n<?xslt a?>\r\n<TEI>\r\n<?pi in page 1?>\r\n</TEI>\r\n", "3", false);
  EXPECT_EQ(editor->GetFullText(false, false), "<TEI>\r\n<?pi in page 1?>\r\n</TEI>\r\n");
  // An empty annotation list still gives an empty block.
  EXPECT_EQ(editor->GetFullText(true, false),
            "<TEI>\r\n<?pi in page 1?>\r\n<standOff>\r\n\r\n</standOff>\r\n</TEI>\r\n");
  // A text that holds a block already gets none.
  editor->SetFullText("<TEI>\r\n<standOff/>\r\n</TEI>\r\n", "", false);
  EXPECT_EQ(editor->GetFullText(true), "<TEI>\r\n<standOff/>\r\n</TEI>\r\n");
  // Without "</TEI>" the text comes back without the block.
  editor->SetFullText("<doc/>\r\n", "", false);
  EXPECT_EQ(editor->GetFullText(true), "<doc/>\r\n");
  EXPECT_EQ(dialogs.lastMessage(), "Insert pos for annotations not found.");
  EXPECT_EQ(editor->NumOfPIs, 0);
}

TEST_F(TextModel, ProcessingInstructionsNearEachPageTopAreCounted) {
  editor->SetFullText("<?a?>\r\n<?b?>\r\nx\r\n<?c?>\r\n", "2", false);
  EXPECT_EQ(editor->NumOfPIs, 3);
  editor->SetFullText("<?a?>\r\n", "", false);
  EXPECT_EQ(editor->NumOfPIs, 1);
}

TEST_F(TextModel, UnifiedDocumentCarriesTheAnnotationsOnlyWhenTheListHasEntries) {
  editor->SetFullText("<TEI>\r\n</TEI>\r\n", "", false);
  TStringList* lines = editor->UnifyDocument();
  EXPECT_EQ(lines->Text(), "<TEI>\r\n</TEI>\r\n");
  DestroyStringList(lines);
  addAnnotation(editor, "<fs/>");
  lines = editor->UnifyDocument();
  EXPECT_EQ(lines->Text(), "<TEI>\r\n<standOff>\r\n\r\n<fs/>\r\n</standOff>\r\n</TEI>\r\n");
  DestroyStringList(lines);
}

TEST_F(TextModel, CachedWholeTextFollowsEveryEditOfAPage) {
  editor->SetFullText(numberedLines(6), "2", false);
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
  editor->SetFullText(numberedLines(7), "3", false);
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
  editor->SetAbsoluteLine(99, "nowhere");
  EXPECT_EQ(editor->AllLinesNumber(), 7);
  EXPECT_EQ(editor->FindPrecedingEditorsLineNumber(1), 0);
  EXPECT_EQ(editor->FindPrecedingEditorsLineNumber(3), 6);
  EXPECT_EQ(editor->FindPrecedingEditorsLineNumber(13), 0);
}

TEST_F(TextModel, GotoAbsoluteLinePutsTheCaretOnThatLineAlsoAtPageEnds) {
  editor->SetFullText(numberedLines(7), "3", false);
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
  editor->SetFullText(std::string(numberedLines(560)) + base, "", false);
  EXPECT_EQ(editor->XMLBase, "http://example.org/");
  editor->XMLBase.clear();
  editor->SetFullText(std::string(numberedLines(561)) + base, "", false);
  EXPECT_EQ(editor->XMLBase, "");
}

TEST_F(TextModel, CaretDisplayShowsPositionLineCountAndTheCharacterAtTheCaret) {
  editor->SetFullText("ab\r\n\xC3\xA9x\r\n", "", false);
  TSynEdit* page = editor->GetEditor(0);
  auto panel = [this](int i) { return editor->sbMainEditor->Panel(i)->text(); };
  page->SetCaretXY(1, 2);
  editor->DisplayCaretPos(page);
  EXPECT_EQ(panel(0), "1:2");
  EXPECT_EQ(panel(1), "2");
  EXPECT_EQ(panel(3), QString::fromUtf8("\xC3\xA9 (&#233;)"));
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

TEST_F(TextModel, ReindentsByElementDepthAcrossPages) {
  Form1->edIndentBlanksNumber->setText("2");
  editor->SetFullText(
      "<a>\r\n<b>\r\n<c>x</c>\r\n</b>\r\n   \r\n<egXML>\r\n   <keep/>\r\n</egXML>\r\n<!-- <old> -->\r\n</a>\r\n</z>\r\n"
      "<d/>\r\n",
      "4", false);
  editor->DoIndents_OverEditors(nullptr);
  // A tag inside a comment opens nothing.
  EXPECT_EQ(pagesText(editor),
            "<a>\r\n  <b>\r\n    <c>x</c>\r\n  </b>\r\n\r\n  <egXML>\r\n   <keep/>\r\n</egXML>\r\n  <!-- <old> -->\r\n</a>\r\n"
            "</z>\r\n<d/>\r\n");
  // One undo step per changed page takes it back.
  editor->GetEditor(0)->undo();
  EXPECT_EQ(editor->GetEditor(0)->Lines().Text(), "<a>\r\n<b>\r\n<c>x</c>\r\n</b>\r\n");
}
