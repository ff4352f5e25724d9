/*
 * Tests the Syn_ text helpers by loading a TSynEdit with text in which a '|' marks the caret, then
 * checking what each helper reads from the pane or changes in it. SetSelStart, CaretXY and most
 * returned columns are 1-based, while the line indexes from the Syn_Prev helpers are 0-based.
 * Offsets and columns count UTF-16 units, so a surrogate pair takes two. Table cases each build a
 * fresh pane, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "lz_synedit.h"
#include "lz_synedit_text.h"

namespace {

// A pane holding text with the caret at "|" (removed).
struct Pane {
  TSynEdit edit;
  explicit Pane(const QString& withCaret) {
    const qsizetype at = withCaret.indexOf('|');
    QString text = withCaret;
    if (at >= 0) text.remove(at, 1);
    edit.SetWideText(text);
    // SetSelStart is 1-based, so for "ab|" at is 2 and SelStart 3 leaves the caret after "b";
    // without a '|' the caret is not set here.
    if (at >= 0) edit.SetSelStart(static_cast<int>(at) + 1);
  }
  TSynEdit* operator->() { return &edit; }
  TSynEdit* get() { return &edit; }
};

QString lines(int count, const QString& line) {
  QString text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

}  // namespace

TEST(SynText, HeadOfDocument) {
  struct Case {
    QString text;
    std::string name, attr, expected;
  } cases[] = {
      {"<?snippets fn=\"s.xml\"?>\r\n<TEI/>", "snippets", "fn", "s.xml"},
      {"<?SNIPPETS fn=\"s.xml\"?>", "snippets", "fn", "s.xml"},
      {"<?snippets fn='s.xml'?>", "snippets", "fn", ""},
      {" <?snippets fn=\"s.xml\"?>", "snippets", "fn", ""},
      {lines(16, "x") + "<?snippets fn=\"s.xml\"?>", "snippets", "fn", ""},
      {lines(15, "x") + "<?snippets fn=\"s.xml\"?>", "snippets", "fn", "s.xml"},
      {"<?snippets xfn=\"long\"?>", "snippets", "fn", "long"},
      {"<?snippets a=\"1\"?>\r\n<?snippets fn=\"late\"?>", "snippets", "fn", ""},
      {"<?snippets\r\n fn=\"next line\"?>", "snippets", "fn", ""},
  };
  // Syn_GetPI matches the name regardless of case and reads only double-quoted values. The '<?'
  // must be in column 1 of one of the first 16 lines. The first PI of that name is used even if it
  // lacks the attribute, an attribute merely ending in attr (xfn for fn) counts, and a PI is not
  // followed onto the next line.
  for (const Case& c : cases) EXPECT_EQ(Syn_GetPI(Pane(c.text).get(), c.name, c.attr), c.expected) << c.text.toStdString();

  EXPECT_EQ(Syn_GetXSLTPath(Pane("<?xml version=\"1.0\"?>\r\n<?XML-STYLESHEET TYPE=\"TEXT/XSL\" href=\"a.xsl\"?>").get()),
            "a.xsl");
  EXPECT_EQ(Syn_GetXSLTPath(Pane("<?xml-stylesheet type=\"text/css\" href=\"a.css\"?>").get()), "");
  // Of two stylesheet links the later one wins; rel, type and the tag name match regardless of
  // case.
  EXPECT_EQ(Syn_GetCSSPath(Pane("<head>\r\n  <link rel=\"stylesheet\" href=\"one.css\"/>\r\n"
                                "<LINK type=\"text/css\" REL=\"stylesheet\" href=\"two.css\">\r\n</head>")
                               .get()),
            "two.css");
  EXPECT_EQ(Syn_GetCSSPath(Pane(lines(101, "x") + "<link rel=\"stylesheet\" href=\"late.css\"/>").get()), "");
  // As with CSS the last script src wins; the trailing "x" gives both script lines a line after
  // them.
  EXPECT_EQ(Syn_GetJSPath(Pane("<script src=\"jquery-3.js\"></script>\r\n<script src=\"app.js\"></script>\r\nx").get()),
            "app.js");
  EXPECT_EQ(Syn_GetJSPath(Pane("<script src=\"last.js\"></script>").get()), "") << "the last line is not read";
}

TEST(SynText, ElementsAroundTheCaret) {
  // The result is the 1-based offset of the open tag's '<'; the comment, empty element, processing
  // instruction and stray end tag before the caret are passed over.
  EXPECT_EQ(Syn_FindPrecOpenElementPos(Pane("<a><!-- c --><b/><?pi?></x>|").get()), 1);
  // <p> (3), four letters and CR LF make 9 units before <hi, so its '<' is at offset 10.
  EXPECT_EQ(Syn_FindPrecOpenElementPos(Pane(QString::fromUtf8("<p>سلام\r\n<hi rend=\"b\">دنیا|</hi>")).get()), 10);
  EXPECT_EQ(Syn_FindPrecOpenElementPos(Pane("</a>text|").get()), -1);
  EXPECT_EQ(Syn_FindPrecOpenElementPos(Pane("<a><!-- <old> -->|").get()), 1) << "tags in comments are passed over";

  struct Case {
    QString text;
    std::string element, mode;
    QPoint expected;
  } cases[] = {
      {"|<a><a>x</a>\r\n  </a><a/>", "a", "", QPoint(3, 2)},
      {"|<a><a>x</a>\r\n  </a>", "a", "endPos", QPoint(6, 2)},
      {QString::fromUtf8("<p>|ذذذ <b>x</b>\r\nدِ</p>"), "p", "", QPoint(3, 2)},
      {QString::fromUtf8("<p>|\U0001D538</p>x"), "p", "", QPoint(6, 1)},
      {"<a>|never closed\r\n<b></b>", "a", "", QPoint(-1, -1)},
      {"<a>|never closed", "a", "endPos", QPoint(-1, -1)},
  };
  for (const Case& c : cases) {
    Pane pane(c.text);
    EXPECT_EQ(Syn_FindElementEnd(pane.get(), c.element, c.mode), c.expected) << c.text.toStdString();
  }
}

TEST(SynText, LinesAboveTheCaret) {
  // Lines by 0-based index: 0 has xml:id e1, 1 is blank, 2 has an empty xml:id, 3 has <entry>, 4
  // holds the caret, and 5 lies below it and is never found.
  Pane pane("first <entry xml:id=\"e1\">\r\n\r\n <sense xml:id=\"\">\r\n  <entry>\r\n<form> <sense n=\"1\">|\r\nbelow <entry>");
  EXPECT_EQ(Syn_PrevBlankLine(pane.get()), 1);
  int line = 0, element = 0;
  // Names are split on '|'; the caret's own line is searched, and element receives the index of
  // the name within the list.
  EXPECT_EQ(Syn_PrevLineWithEle(pane.get(), "sense|form", line, element), "<form> <sense n=\"1\">");
  EXPECT_EQ(line, 4);
  EXPECT_EQ(element, 1) << "the last listed name found on the line";
  EXPECT_EQ(Syn_PrevLineWithEle(pane.get(), "entry", line, element), "  <entry>");
  EXPECT_EQ(line, 3);
  EXPECT_EQ(Syn_PrevXMLID(pane.get(), line), "") << "the first line is read only with the caret on it";
  EXPECT_EQ(line, -1);
  // SetCaretXY is 1-based, so this is line index 0.
  pane->SetCaretXY(1, 1);
  EXPECT_EQ(Syn_PrevXMLID(pane.get(), line), "e1");
  EXPECT_EQ(line, 0);
  EXPECT_EQ(Syn_PrevBlankLine(pane.get()), -1);
  Syn_PrevLineWithEle(pane.get(), "div", line, element);
  EXPECT_EQ(line, -1);
  EXPECT_EQ(element, -1);
  pane->SetCaretXY(1, 2);
  EXPECT_EQ(Syn_PrevBlankLine(pane.get()), 1) << "the caret's own blank line";
}

TEST(SynText, ColourTextAndCaretPosition) {
  struct Case {
    QString text;
    std::string expected;
  } cases[] = {
      {"color: |rgb(1,2,3); x", "rgb(1,2,3)"},
      {"color: rgb(10,20,|30); x", "rgb(10,20,30)"},
      {"rgb(1,2,3)            |", ""},
      {"rgb(255, 255, 255, 0.55555555)", "rgb(255, 255, 255, 0.5)"},
      {"no colour|", ""},
  };
  // The rgb(...) is found with the caret at its start or inside it, but not from twelve columns
  // past it; a fourth component is cut to one decimal, 0.55555555 giving 0.5.
  for (const Case& c : cases) EXPECT_EQ(Syn_CheckForRGB(Pane(c.text).get()), c.expected) << c.text.toStdString();

  Pane pane(QString::fromUtf8("ab\r\nسلام\r\n\U0001D538x|y"));
  // ab, CR LF, four letters, CR LF, the surrogate pair and x make 13 units, so the caret's 1-based
  // position is 14.
  EXPECT_EQ(Syn_Pos(pane.get()), 2 + 2 + 4 + 2 + 3 + 1);
}

TEST(SynText, ReplaceSortWrapAndCaretMarker) {
  Pane pane("aXa\r\nline two a\r\nthree|");
  pane->SetTopLine(2);
  Syn_ReplaceText(pane.get(), "a", QString::fromUtf8("ä").toStdString());
  EXPECT_EQ(pane->WideText(), QString::fromUtf8("äXä\r\nline two ä\r\nthree"));
  EXPECT_EQ(pane->CaretXY(), QPoint(6, 3));
  pane->undo();
  EXPECT_EQ(pane->Text(), "aXa\r\nline two a\r\nthree") << "one undo step";

  struct SortCase {
    std::string options;
    std::string expected;
  };
  // A plain sort ignores case, so the order within A/a and B/b is not fixed and only length and
  // lowercase text are compared; NoDuplicates drops case-insensitive repeats, keeping the first of
  // each.
  for (const SortCase& c : {SortCase{"", "a\r\nA\r\nB\r\nb"}, SortCase{"NoDuplicates", "b\r\nA"}}) {
    Pane sorted("b\r\nA\r\na\r\nB");
    Syn_Sort(sorted.get(), c.options);
    const std::string text = sorted->Text();
    if (c.options.empty()) {
      EXPECT_EQ(text.size(), c.expected.size());
      EXPECT_EQ(QString::fromStdString(text).toLower(), QString::fromStdString(c.expected).toLower());
    } else {
      EXPECT_EQ(text, "A\r\nb") << "the first of each equal pair is kept";
    }
  }

  QString words;
  // 200 one-letter words with single spaces: 399 characters.
  for (int i = 0; i < 200; ++i) words += (i ? " " : "") + QString(QChar('a' + i % 26));
  Pane wrap(words + "\r\n\r\n" + QString(90, 'w') + " end|");
  const QStringList out = QString::fromStdString(WrapLines(wrap.get())).split("\r\n");
  ASSERT_EQ(out.size(), 9) << "five lines, one blank one, two for the long word, and the end";
  // Each word is written with a following space, 41 to a line: four lines of 82 characters take
  // 164 words, and the remaining 36 make 72.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i].size(), 82);
  EXPECT_EQ(out[4].size(), 72);
  EXPECT_EQ(out[5], " ") << "an empty line stays a line";
  EXPECT_EQ(out[6], QString(90, 'w') + " ") << "a word longer than 80 stands alone";
  EXPECT_EQ(out[7], "end ");
  // The output ends in CR LF, so splitting leaves an empty last item.
  EXPECT_EQ(out[8], "");
  EXPECT_EQ(wrap->Lines().Count(), 3) << "the pane is not changed";

  Pane marker(QString::fromUtf8("<p>سلام {caret}</p>\r\n{caret}"));
  // Only the first {caret} is removed; the caret goes where it stood, after <p>, four letters and
  // a space, at column 9.
  Syn_PositionCaret(marker.get());
  EXPECT_EQ(marker->WideText(), QString::fromUtf8("<p>سلام </p>\r\n{caret}"));
  EXPECT_EQ(marker->CaretXY(), QPoint(9, 1));
  Pane none("no marker|");
  Syn_PositionCaret(none.get());
  EXPECT_EQ(none->Text(), "no marker");
  // Without a marker the caret stays where the Pane put it, after the ninth character.
  EXPECT_EQ(none->CaretX(), 10);
}

TEST(SynText, ScrollToMiddleCentresTheCaretLine) {
  std::string text;
  for (int i = 1; i <= 400; ++i) text += "line " + std::to_string(i) + "\n";
  TSynEdit pane;
  pane.SetText(text);
  pane.resize(400, 300);
  pane.show();
  // The number of whole text rows the 300-pixel pane shows.
  const int rows = pane.height() / pane.LineHeight();
  pane.SetCaretXY(1, 200);
  // The caret line starts 5 rows below the middle; the second round puts it 7 rows above.
  pane.SetTopLine(200 - rows / 2 - 5);
  Syn_ScrollToMiddle(&pane);
  // Centred means the caret line sits rows/2 below the top line: with 20 rows the top line becomes
  // 190.
  EXPECT_EQ(pane.TopLine() + rows / 2, 200);
  pane.SetTopLine(200 - rows / 2 + 7);
  Syn_ScrollToMiddle(&pane);
  EXPECT_EQ(pane.TopLine() + rows / 2, 200);
  pane.SetCaretXY(1, 2);
  Syn_ScrollToMiddle(&pane);
  EXPECT_EQ(pane.TopLine(), 1) << "near the start the view stays at the start";
  EXPECT_EQ(pane.CaretY(), 2);
}
