/*
 * Runs GoogleTest checks on the TSynEdit pane. They cover how text splits into CR LF lines,
 * whether whole or loaded in slices, and editing of the line list. They also cover file round
 * trips, caret and selection positions counted in UTF-16 units across several scripts, and the
 * modified flag with undo blocks. Further tests cover scrolling, the line-number margin, XML
 * colouring after a far jump, and the key hooks. Each test builds its own panes, and linesOf reads
 * them back through Lines(). Tests that depend on layout or painting show the pane and sometimes
 * pump events before they measure anything.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_types.h"

namespace {

// Copies each line through Lines()[i], so that a whole pane can be compared with a plain vector of
// strings.
std::vector<std::string> linesOf(const TSynEdit& pane) {
  std::vector<std::string> out;
  for (int i = 0; i < pane.Lines().Count(); ++i) out.push_back(pane.Lines()[i]);
  return out;
}

// Persian, Arabic with vowel marks, a Latin letter with a combining accent
// and characters outside the Basic Multilingual Plane.
const QString kPersian = QString::fromUtf8("سلام دنیا");
// The vowel marks are separate code units, so some columns fall between a base letter and its
// marks.
const QString kArabicMarks = QString::fromUtf8("بِسْمِ اللّٰهِ");
const QString kCombining = QString::fromUtf8("cafe\u0301 x");
// Each of the two non-BMP characters takes two UTF-16 units, so size() counts it twice.
const QString kAstral = QString::fromUtf8("a\U0001D538b\U0001F600c");

}  // namespace

// LF, CR LF and lone CR each end a line, and a final break adds no line. Text() joins the lines
// with CR LF and no trailing break, while Lines().Text() ends every line with CR LF. For example,
// "a\r\n\r\n" gives the lines "a" and "", so Text() is "a\r\n".
TEST(SynEditLines, SetTextSplitsLikeAStringList) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::string joined;
  } cases[] = {
      {"", {}, ""},
      {"\r\n", {""}, ""},
      {"a", {"a"}, "a"},
      {"a\r\n", {"a"}, "a"},
      {"a\r\n\r\n", {"a", ""}, "a\r\n"},
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}, "a\r\nb\r\nc\r\nd"},
      // One odd break among CR LF ones, at either end or beside a pair.
      {"\na\r\nb", {"", "a", "b"}, "\r\na\r\nb"},
      {"a\r\nb\r", {"a", "b"}, "a\r\nb"},
      {"a\r\r\nb", {"a", "", "b"}, "a\r\n\r\nb"},
      {"a\n\r\nb", {"a", "", "b"}, "a\r\n\r\nb"},
  };
  // One pane serves every case, so each SetText must fully replace the previous content.
  TSynEdit pane;
  for (const Case& c : cases) {
    pane.SetText(c.text);
    EXPECT_EQ(linesOf(pane), c.lines) << c.text;
    EXPECT_EQ(pane.Text(), c.joined) << c.text;
    std::string withBreaks;
    // Every line gets its own CR LF, so an empty list gives an empty string.
    for (const std::string& l : c.lines) withBreaks += l + "\r\n";
    EXPECT_EQ(pane.Lines().Text(), withBreaks) << c.text;
    // Put in slice by slice, the text ends the same.
    for (const size_t slice : {1, 2, 3}) {
      // Slices of one to three bytes split CR LF pairs apart: "a\r\nb" in slices of 2 arrives as
      // "a\r" then "\nb". The result must still equal the whole load.
      TSynEdit sliced;
      sliced.SetTextInSlices(c.text, slice, [&] { EXPECT_TRUE(sliced.isReadOnly()) << "no typing between slices"; });
      EXPECT_EQ(linesOf(sliced), c.lines) << c.text << " in slices of " << slice;
      EXPECT_EQ(sliced.Text(), c.joined) << c.text << " in slices of " << slice;
      // The read-only state used during the load is lifted after the last slice.
      EXPECT_FALSE(sliced.isReadOnly());
    }
  }
}

TEST(SynEditLines, ALargeTextGoesInSliceBySliceAsOneLoad) {
  std::string text;
  // The break kind cycles with i % 3: i = 0 ends with LF, i = 1 with CR LF, i = 2 with CR.
  for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
  TSynEdit whole, sliced;
  whole.SetText(text);
  sliced.SetText("before");
  // The prior text and the typed edit must both be replaced, and the edit must not stay undoable.
  sliced.insert("typed");
  int between = 0;
  // With 100-byte slices over roughly 5000 bytes, the callback runs many times; more than ten is
  // the bound checked.
  sliced.SetTextInSlices(text, 100, [&] { ++between; });
  EXPECT_GT(between, 10);
  EXPECT_EQ(sliced.Text(), whole.Text());
  EXPECT_EQ(sliced.Lines().Count(), 500);
  EXPECT_FALSE(sliced.isUndoAvailable()) << "Ctrl+Z never takes back a load";
  EXPECT_EQ(sliced.CaretXY(), QPoint(1, 1));
}

TEST(SynEditLines, LinesLongerThanASliceAreCutBetweenCharactersAndOutsideLineBreaks) {
  // Arabic and Persian letters take two bytes each; a CR LF pair may stand
  // where a slice would end.
  std::string oneLine, longLines;
  // Builds one line with no break at all, far longer than any slice.
  for (int i = 0; i < 300; ++i) oneLine += "كتاب یک ";
  // The line lengths grow by 23 bytes per line, from 7 to 904 bytes, so most lines span several
  // slices.
  for (int i = 0; i < 40; ++i) longLines += oneLine.substr(0, 7 + static_cast<size_t>(i) * 23) + "\r\n";
  for (const std::string& text : {oneLine, longLines}) {
    TSynEdit whole, sliced;
    whole.SetText(text);
    int between = 0;
    sliced.SetTextInSlices(text, 100, [&] { ++between; });
    EXPECT_GT(between, 10);
    EXPECT_EQ(sliced.Text(), whole.Text());
    EXPECT_EQ(sliced.Lines().Count(), whole.Lines().Count());
  }
}

TEST(SynEditLines, EditingKeepsEmptyLinesApartFromNoLines) {
  TSynEdit pane;
  EXPECT_EQ(pane.Lines().Count(), 0);
  // Unlike SetText(""), which leaves no lines, adding an empty string creates a line.
  pane.Lines().Add("");
  EXPECT_EQ(pane.Lines().Count(), 1) << "an added empty line is a line";
  pane.Lines().Add("x");
  EXPECT_EQ(pane.Lines().Text(), "\r\nx\r\n");
  pane.Lines().Insert(1, "mid");
  pane.Lines().Insert(0, "top");
  EXPECT_EQ(linesOf(pane), (std::vector<std::string>{"top", "", "mid", "x"}));
  // Trace: top, "", mid, x becomes top, second, mid, x. Deleting index 3 and then index 0 leaves
  // second, mid.
  pane.Lines().SetString(1, "second");
  pane.Lines().Delete(3);
  pane.Lines().Delete(0);
  EXPECT_EQ(linesOf(pane), (std::vector<std::string>{"second", "mid"}));
  pane.Lines().SetString(0, "");
  pane.Lines().Delete(1);
  EXPECT_EQ(pane.Lines().Count(), 1) << "deleting down to one empty line keeps it";
  pane.Lines().Delete(0);
  EXPECT_EQ(pane.Lines().Count(), 0);
  // Deleting or setting a missing index throws, and inserting at 2 on an empty list throws too.
  EXPECT_THROW(pane.Lines().Delete(0), gs::Error);
  EXPECT_THROW(pane.Lines().SetString(0, "x"), gs::Error);
  EXPECT_THROW(pane.Lines().Insert(2, "x"), gs::Error);
  EXPECT_EQ(pane.Lines()[5], "") << "reading past the end gives an empty line";

  TStringList list;
  list.Add("b");
  list.Add("a");
  // Assign keeps the list's order and does not sort it, so the lines read b then a.
  pane.Lines().Assign(list);
  EXPECT_EQ(pane.Lines().ToStringList().Text(), "b\r\na\r\n");
}

TEST(SynEditLines, FilesRoundTripWithBreaksNormalised) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/in.txt";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file uses LF breaks and starts with three prefix bytes; the expected lines show the prefix
  // is not part of "one".
  f.write("\xEF\xBB\xBF" "one\ntwo\n");
  f.close();
  TSynEdit pane;
  ASSERT_TRUE(pane.Lines().LoadFromFile(path));
  EXPECT_EQ(linesOf(pane), (std::vector<std::string>{"one", "two"}));
  ASSERT_TRUE(pane.Lines().SaveToFile(path));
  // Saving writes CR LF after every line, including the last, and does not write the prefix bytes
  // back.
  EXPECT_EQ(gs::test::ReadFile(path), QByteArray("one\r\ntwo\r\n"));
  EXPECT_FALSE(pane.Lines().LoadFromFile(dir.path() + "/missing.txt"));
  // A failed load leaves the pane's lines as they were.
  EXPECT_EQ(pane.Lines().Count(), 2) << "a failed load leaves the lines";
  EXPECT_FALSE(pane.Lines().SaveToFile(dir.path() + "/no/such/folder/x.txt"));
}

// For every caret column of each script sample: the caret lands before the
// same character QString counts, and text typed there goes in at that place.
TEST(SynEditPane, CaretColumnsCountCharactersInEveryScript) {
  TSynEdit pane;
  for (const QString& sample : {kPersian, kArabicMarks, kCombining, kAstral}) {
    // The column after the last character is tried as well.
    for (int col = 1; col <= sample.size() + 1; ++col) {
      // Columns that point at the second half of a surrogate pair are skipped here; the next test
      // covers them.
      if (col <= sample.size() && sample.at(col - 1).isLowSurrogate()) continue;
      pane.SetWideText("first\r\n" + sample + "\r\nlast");
      pane.SetCaretXY(col, 2);
      EXPECT_EQ(pane.CaretX(), col) << sample.toStdString();
      EXPECT_EQ(pane.CaretY(), 2);
      pane.SetWideSelText("|");
      QString expected = sample;
      // Column col stands before UTF-16 unit col - 1, so inserting there gives the expected line.
      expected.insert(col - 1, "|");
      EXPECT_EQ(pane.Lines().WideStrings(1), expected) << "column " << col;
      EXPECT_EQ(pane.CaretX(), col + 1) << "the caret ends after the inserted text";
    }
  }
}

TEST(SynEditPane, CaretClampsAndSurrogatePairsStayWhole) {
  TSynEdit pane;
  pane.SetWideText(kAstral + "\r\nxy");
  pane.SetCaretXY(3, 1);  // between the halves of U+1D538
  // Column 3 lies inside the pair that starts at column 2.
  EXPECT_EQ(pane.CaretX(), 2) << "a column inside a pair falls back to its start";
  pane.SetCaretXY(99, 2);
  // "xy" has two units, so any larger column clamps to 3, the place after its last character.
  EXPECT_EQ(pane.CaretXY(), QPoint(3, 2));
  pane.SetCaretXY(1, 99);
  // A row beyond the text clamps to the last line.
  EXPECT_EQ(pane.CaretY(), 2);
  pane.SetCaretXY(0, 0);
  // Zero or negative coordinates clamp to column 1, row 1.
  EXPECT_EQ(pane.CaretXY(), QPoint(1, 1));
}

// Whole-text positions count UTF-16 units from 1 with CR LF as two.
TEST(SynEditPane, SelectionPositionsCountLineBreaksAsTwo) {
  TSynEdit pane;
  const QString text = "ab\r\n" + kArabicMarks + "\r\n" + kAstral + "\r\n" + kPersian;
  pane.SetWideText(text);
  ASSERT_EQ(pane.WideText(), text);
  // end is the position after the last UTF-16 unit.
  const int end = static_cast<int>(text.size()) + 1;
  const struct {
    int start, end;
  } ranges[] = {{1, 1}, {1, 3}, {2, 6}, {3, 5}, {5, 12}, {6, end}, {end - 4, end}};
  // Example: {3, 5} starts at the CR after "ab", so the selection is exactly the CR LF pair,
  // text.mid(2, 2).
  for (const auto& r : ranges) {
    pane.SetSelection(r.start, r.end);
    EXPECT_EQ(pane.SelStart(), r.start);
    EXPECT_EQ(pane.SelEnd(), r.end);
    EXPECT_EQ(pane.SelLength(), r.end - r.start);
    EXPECT_EQ(pane.WideSelText(), text.mid(r.start - 1, r.end - r.start)) << r.start << ".." << r.end;
  }
  const int astralLine = 3;
  const int posOfC = text.indexOf('c') + 1;
  EXPECT_EQ(pane.CharPosToRowCol(posOfC), QPoint(kAstral.indexOf('c') + 1, astralLine));
  // The row/column pair maps back to the same whole-text position.
  EXPECT_EQ(pane.RowColToCharPos(QPoint(kAstral.indexOf('c') + 1, astralLine)), posOfC);

  pane.SetSelStart(4);  // between CR and LF
  EXPECT_EQ(pane.SelStart(), 3) << "the middle of a line break falls back to the line end";
  // Setting the start alone leaves no selection.
  EXPECT_FALSE(pane.SelAvail());
  pane.SetSelStart(1);
  pane.SetSelLength(2);
  EXPECT_EQ(pane.SelText(), "ab");
  // The LF inside the set text splits the line, and the caret ends after "Y" at column 2, row 2.
  pane.SetSelText("X\nY");
  EXPECT_EQ(pane.Lines()[0], "X");
  EXPECT_EQ(pane.Lines()[1], "Y") << "inserted breaks become line breaks";
  EXPECT_EQ(pane.CaretXY(), QPoint(2, 2));
}

TEST(SynEditPane, TextPropertyModifiedFlagAndUndoSteps) {
  // The second constructor argument becomes the object name.
  TSynEdit pane(nullptr, "smTest");
  EXPECT_EQ(pane.objectName(), "smTest");
  // The free SetText function also turns a lone LF into a CR LF line break.
  SetText(&pane, QString("one\ntwo"));
  EXPECT_EQ(pane.Text(), "one\r\ntwo");
  EXPECT_EQ(pane.property("text").toString(), "one\r\ntwo");
  // The lone CR in QScintilla's own setter also becomes a line break.
  pane.setText("via\rQScintilla");
  EXPECT_EQ(pane.Lines().Count(), 2) << "QScintilla's setter keeps CR LF lines too";

  pane.SetModified(false);
  // The history is cleared so that the later undo can only reach the block.
  pane.ClearUndo();
  EXPECT_FALSE(pane.Modified());
  pane.SetModified(true);
  EXPECT_TRUE(pane.Modified()) << "the flag can be set without an edit";
  pane.SetModified(false);
  pane.BeginUndoBlock();
  pane.SetCaretXY(1, 1);
  // "A" goes in before "via" at column 1, row 1; the Add in the same block appends the line "B".
  pane.SetSelText("A");
  pane.Lines().Add("B");
  pane.EndUndoBlock();
  EXPECT_TRUE(pane.Modified());
  EXPECT_EQ(pane.Lines().Text(), "Avia\r\nQScintilla\r\nB\r\n");
  pane.undo();
  EXPECT_EQ(pane.Lines().Text(), "via\r\nQScintilla\r\n") << "one undo step for the block";
}

TEST(SynEditPane, ViewScrollsByLines) {
  TSynEdit pane;
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + "\n";
  pane.SetText(text);
  pane.resize(400, 300);
  // Only a sized, shown pane has a real line height and window line count.
  pane.show();
  ASSERT_GT(pane.LineHeight(), 0);
  ASSERT_GT(pane.LinesInWindow(), 3);
  pane.SetTopLine(50);
  EXPECT_EQ(pane.TopLine(), 50);
  // ScrollLines moves the top line by a relative count, and a negative count moves it up.
  pane.ScrollLines(-10);
  EXPECT_EQ(pane.TopLine(), 40);
  pane.ScrollLines(5);
  EXPECT_EQ(pane.TopLine(), 45);
}

// The line-number margin holds the largest line number whole, however
// many lines a page has; five digits at least.
TEST(SynEditPane, LineNumberMarginFitsTheLastLineNumber) {
  TSynEdit pane;
  const auto numberWidth = [&pane](const char* digits) {
    // SCI_TEXTWIDTH gives the pixel width of the digits drawn in the line-number style.
    return static_cast<int>(pane.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER, digits));
  };
  pane.SetText("a\nb\n");
  // Even a two-line text gets a margin at least five digits wide.
  EXPECT_GE(pane.marginWidth(0), numberWidth("00000"));
  std::string text;
  for (int i = 1; i <= 123456; ++i) text += "<l/>\n";
  pane.SetText(text);
  EXPECT_GE(pane.marginWidth(0), numberWidth("123456"));
  // Hiding the gutter zeroes margin 0, and showing it again must restore a width that fits the
  // current line count.
  pane.SetGutterVisible(false);
  EXPECT_EQ(pane.marginWidth(0), 0);
  pane.SetGutterVisible(true);
  EXPECT_GE(pane.marginWidth(0), numberWidth("123456"));
}

// The styles of a line's bytes, as the pane's lexer left them.
std::vector<int> stylesOfLine(TSynEdit& pane, int line) {
  // line is Scintilla's 0-based line. The range runs from the line's first byte up to its break,
  // not including the break.
  const long start = pane.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const long end = pane.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  std::vector<int> styles;
  // One style is read per byte, so a two-byte letter contributes two entries.
  for (long at = start; at < end; ++at)
    styles.push_back(static_cast<int>(pane.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at))));
  return styles;
}

TEST(SynEditPane, AJumpFarDownColoursTheNewViewAsAWholeColouringWould) {
  // What the last line is inside of depends on text thousands of lines up.
  struct Case {
    const char* name;
    std::string opening, closing;
  };
  const std::string persian = "<orth>\u062E\u0627\u0646\u0647</orth>";
  const Case cases[] = {
      {"comment", "<!-- a note\n", "-->\n"},
      {"cdata", "<![CDATA[ <b>raw</b>\n", "]]>\n"},
      {"open start tag", "<entry type=\"main\"\n", "  n=\"1\">\n"},
      {"attribute value", "<entry n=\"a value\n", "\">\n"},
      {"plain markup", "<entry>\n", "</entry>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The opening construct comes before the 5000 lines and the closing one after the form line.
    // Except in the plain markup case, the form line therefore lies inside the construct.
    std::string text = "<?xml version=\"1.0\"?>\n<TEI>\n" + c.opening;
    for (int i = 0; i < 5000; ++i) text += "<sense n=\"" + std::to_string(i) + "\">" + persian + "</sense>\n";
    text += "<form type=\"x\">last</form>\n" + c.closing + "</TEI>\n";
    TSynEdit jumped;
    jumped.SetHighlighter(TSynHighlighter::Xml);
    jumped.SetText(text);
    jumped.resize(400, 300);
    jumped.show();
    // Events are pumped so that the shown pane paints and styles only its first view before the
    // jump.
    QCoreApplication::processEvents();
    // The text ends with the form line, the closing line and </TEI>, and the final break adds no
    // line. Count() - 3 is therefore the 0-based index of the form line.
    const int last = jumped.Lines().Count() - 3;
    // SetCaretXY takes a 1-based row, hence last + 1; moving the caret scrolls the pane to the far
    // end.
    jumped.SetCaretXY(1, last + 1);
    QCoreApplication::processEvents();

    TSynEdit whole;
    whole.SetHighlighter(TSynHighlighter::Xml);
    whole.SetText(text);
    // The reference pane is styled from 0 to the end in one pass, without ever being shown.
    whole.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);

    const std::vector<int> expected = stylesOfLine(whole, last);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(stylesOfLine(jumped, last), expected);
    // The closing line is compared as well, so styling must also end the construct correctly.
    EXPECT_EQ(stylesOfLine(jumped, last + 1), stylesOfLine(whole, last + 1));
  }
}

TEST(SynEditPane, KeyHooksRunBeforeThePane) {
  TSynEdit pane;
  pane.SetText("keep this line");
  pane.show();
  pane.setFocus();
  QTest::keyClick(&pane, Qt::Key_L, Qt::ControlModifier);
  // With no hook installed, Ctrl+L leaves the text alone.
  EXPECT_EQ(pane.Text(), "keep this line") << "QScintilla's line cut is not bound to Ctrl+L";

  std::vector<std::string> seen;
  // The key arrives by reference, so a hook can set it to 0 to keep the pane from acting on it.
  pane.OnKeyDown = [&](TSynEdit*, uint16_t& key, TShiftState shift) {
    seen.push_back(CreateKeyString(key, shift));
    if (key == vk::F3) key = 0;
  };
  // A hook may replace the typed text or clear it, and a cleared key types nothing.
  pane.OnKeyPress = [](TSynEdit*, QString& key) {
    if (key == "a") key = QString::fromUtf8("ä");
    if (key == "q") key.clear();
  };
  pane.SetCaretXY(1, 1);
  QTest::keyClick(&pane, Qt::Key_F3, Qt::ControlModifier);
  // Typing happens at 1,1: "a" becomes the replacement letter, "q" is dropped, and "b" goes in as
  // typed.
  QTest::keyClicks(&pane, "aqb");
  EXPECT_EQ(pane.Lines().WideStrings(0), QString::fromUtf8("äbkeep this line"));
  // Holding Ctrl is a key of its own (code 17), as on Windows.
  EXPECT_EQ(seen, (std::vector<std::string>{"CTRL+\x11", "CTRL+F3", "A", "Q", "B"}));
}

TEST(SynEditPane, KeysWithAltTypeNothing) {
  TSynEdit pane;
  pane.SetText("text");
  pane.show();
  pane.setFocus();
  pane.SetCaretXY(5, 1);
  // Alt with a letter is a command key: as on Windows, it types no letter,
  // whether or not a command takes it.
  QTest::keyClick(&pane, Qt::Key_U, Qt::AltModifier);
  // Shift added to Alt still types nothing.
  QTest::keyClick(&pane, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(pane.Text(), "text");
  // Text typed on a third level (AltGr) still goes in.
  QKeyEvent altGr(QEvent::KeyPress, Qt::Key_At, Qt::GroupSwitchModifier, "@");
  // The event is sent directly, so that it carries the group-switch modifier together with its
  // text.
  QCoreApplication::sendEvent(&pane, &altGr);
  QTest::keyClick(&pane, Qt::Key_U);
  EXPECT_EQ(pane.Text(), "text@u");
}
