/*
 * Tests for routines that treat XML as plain text: they classify and name tags, find the tag,
 * element, attribute value or XPath under a caret, cut out element contents, and strip or escape
 * markup. Caret arguments are 1-based. The Pos helper turns a substring into such a position by
 * counting bytes, which matches the routines' UTF-16 unit count only for ASCII text, so the
 * non-ASCII test writes its unit positions out by hand. Escaped text is parsed back through
 * X_SelectNode to show that it round-trips.
 */
#include <gtest/gtest.h>

#include "lz_types.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace {

// 1-based position of the first occurrence of part in s.
int Pos(const std::string& s, const std::string& part, size_t from = 0) {
  // from is a 0-based byte offset, while the result is 1-based; a miss records a failure naming
  // the missing text, but the function still returns.
  const size_t p = s.find(part, from);
  EXPECT_NE(p, std::string::npos) << part;
  return static_cast<int>(p) + 1;
}

}  // namespace

// Blanks after < and before > are tolerated, but a string without both brackets, or an empty or
// blank one, is KNoTag.
TEST(XmlText, TagKinds) {
  struct Case {
    std::string tag;
    int kind;
  } cases[] = {
      {"<!-- note -->", KCommentTag}, {"<?xml-model href=\"a\"?>", KCommentTag}, {"<w/>", KEmptyTag},
      {"<w n=\"1\" />", KEmptyTag},   {"</w >", KEndTag},                          {"<  w n=\"1\">", KStartTag},
      {"< / w>", KEndTag},            {"plain text", KNoTag},                      {"", KNoTag},
      {"<w", KNoTag},                 {"   ", KNoTag},
  };
  for (const Case& c : cases) EXPECT_EQ(TagType(c.tag), c.kind) << c.tag;

  // The second argument narrows the accepted kind: an empty tag is not taken as a start tag, and a
  // leading blank or a lone < fails even with no kind asked for.
  EXPECT_TRUE(IsTag("<!-- x -->", 3)) << "kinds other than 1, 2 and 4 only need the brackets";
  EXPECT_TRUE(IsTag("<w>", 0));
  EXPECT_TRUE(IsTag("<w/>", KEmptyTag));
  EXPECT_FALSE(IsTag("<w/>", KStartTag));
  EXPECT_FALSE(IsTag("<", 0));
  EXPECT_FALSE(IsTag(" <w>", 0));
}

TEST(XmlText, ElementNames) {
  // The name ends at a blank, tab, line break, slash or >; a leading ? and a namespace prefix stay
  // in it.
  for (const char* tag : {"<w>", "</w>", "<w/>", "<w n=\"1\">", "<w\r\nn=\"1\">", "<w\tn=\"1\">"})
    EXPECT_EQ(ElementName(tag), "w") << tag;
  EXPECT_EQ(ElementName("<?xml-stylesheet href=\"a.xsl\"?>"), "xml-stylesheet");
  EXPECT_EQ(ElementName("<tei:p>"), "tei:p");
  EXPECT_EQ(ElementName("<w"), "") << "the last character is never part of the name";
  EXPECT_EQ(ElementName("   "), "");

  // A doubled slash is not treated as a separator, so the text after the last single slash is kept
  // with any // inside it, and a bracketed predicate is dropped.
  EXPECT_EQ(GetLastXPathElement("/TEI/text/body/p[2]"), "p");
  EXPECT_EQ(GetLastXPathElement("//p"), "//p");
  EXPECT_EQ(GetLastXPathElement("body/div//p[@n='1']"), "div//p");
  EXPECT_EQ(GetLastXPathElement("/"), "");
}

TEST(XmlText, TagAtPosition) {
  const std::string s = "ab<w n=\"1\">cd</w>";
  // Starting at -1 shows that the call really wrote the kind.
  int16_t kind = -1;
  // The whole tag is returned when the position lies from its < up to, but not on, its >; position
  // 0, a position past the end and an empty string all give "".
  EXPECT_EQ(TagFromPos(s, Pos(s, "n="), kind), "<w n=\"1\">");
  EXPECT_EQ(kind, KStartTag);
  EXPECT_EQ(TagFromPos(s, Pos(s, "<w")), "<w n=\"1\">") << "on the <";
  EXPECT_EQ(TagFromPos(s, Pos(s, ">cd")), "") << "on the >";
  EXPECT_EQ(TagFromPos(s, Pos(s, "cd")), "");
  EXPECT_EQ(TagFromPos(s, 1), "");
  EXPECT_EQ(TagFromPos(s, Pos(s, "/w"), kind), "</w>");
  EXPECT_EQ(kind, KEndTag);
  EXPECT_EQ(TagFromPos("", 1), "");
  EXPECT_EQ(TagFromPos(s, 0), "");
  EXPECT_EQ(TagFromPos(s, 99), "");

  // Reading starts at a < at the given position. A comment runs to -->, so a > inside it does not
  // end it.
  EXPECT_EQ(GetTagFromInitialPos("x<w n=\"1\">y</w>", 2), "<w n=\"1\">");
  EXPECT_EQ(GetTagFromInitialPos("<a<b>", 1), "") << "a second < before any >";
  EXPECT_EQ(GetTagFromInitialPos("<!-- a > b -->x", 1), "<!-- a > b -->");
  EXPECT_EQ(GetTagFromInitialPos("<!---->x", 1), "<!---->");
  EXPECT_EQ(GetTagFromInitialPos("<ab", 1), "<a>") << "the last character is never read";
  EXPECT_EQ(GetTagFromInitialPos("", 1), "");
}

TEST(XmlText, CaretPositions) {
  const std::string s = "<a><b>x</b>";
  // The nearest start tag before the caret is found; end tags are skipped, and -1 means there is
  // none.
  EXPECT_EQ(GetActEleStartPos(s, Pos(s, "x")), Pos(s, "<b"));
  EXPECT_EQ(GetActEleStartPos("x</b>y", 6), -1) << "end tags do not count";
  // For the 11-character string this gives 11, the position of the > that closes the current
  // element's end tag.
  EXPECT_EQ(GetActEleEndPos(s, Pos(s, "x")), static_cast<int>(s.size()));
  EXPECT_EQ(GetActEleEndPos("abc", 1), -1);

  // A position counts as inside from the < up to the character before the >.
  EXPECT_TRUE(IsInTag(s, 1)) << "on the < itself";
  EXPECT_TRUE(IsInTag(s, 2));
  EXPECT_FALSE(IsInTag(s, 3)) << "on the >";
  EXPECT_FALSE(IsInTag(s, Pos(s, "x"))) << "first character after a >";
  EXPECT_FALSE(IsInTag("plain", 3));

  // In "p <<w n=..." the caret at 8 gives 3, the first of the two < with no > between them.
  EXPECT_EQ(IsInTag_("p <<w n=\"1\"", 8), 3) << "the leftmost of several < without > between";
  EXPECT_EQ(IsInTag_(s, Pos(s, "x")), -1);
  EXPECT_EQ(IsInTag_(s, 99), -1) << "a position past the end is read as the last character";
}

TEST(XmlText, ElementEndPosition) {
  // A nested start tag broken after its name and an empty tag with
  // attributes: the first counts, the second does not.
  const std::string s = "<p n=\"1\">a<p\r\n>b</p><p x=\"1\"/><p\tn=\"2\">c</p>d</p>tail";
  // Nesting depth starts at 1 on the outer p. The p broken after its name raises it to 2 and its
  // </p> brings it back to 1. The empty p with attributes is skipped. The tab-separated p raises
  // it to 2 and its </p> lowers it to 1. The last </p> reaches 0, and the result is the position
  // just after its >.
  EXPECT_EQ(GetEleEndPos(s, "p", 1), Pos(s, "tail"));
  EXPECT_EQ(GetEleEndPos("<p>a<p>b</p>", "p", 1), -1) << "the outer p never closes";
  // Pos of the end tag plus its four characters is the position one past its >.
  EXPECT_EQ(GetEleEndPos("<pb/>x</p>", "p", 1), Pos("<pb/>x</p>", "</p>") + 4) << "longer names are not p";
  EXPECT_EQ(GetEleEndPos("<p>x</p>", "", 1), -1);
}

TEST(XmlText, AttributeValueAtCaret) {
  const std::string s = "<s><w n=\"1 2\" type=\"a=b\">x</w></s>";
  std::string tag, ele, name, value;
  struct Case {
    int x;
    bool inside;
    std::string name, value;
  } cases[] = {
      {Pos(s, "1 2"), true, "n", "1 2"},
      {Pos(s, " 2"), true, "n", "1 2"},
      {Pos(s, "\"1"), true, "n", "1 2"},  // on the opening quote: the caret stands after it
      {Pos(s, "a=b"), true, "type", "a=b"},
      {Pos(s, "2\"") + 1, false, "", ""},  // on the closing quote
      {Pos(s, " type"), false, "", ""},
      {Pos(s, "ype"), false, "", ""},
      {Pos(s, "x<"), false, "", ""},
  };
  for (const Case& c : cases) {
    // On a miss, name and value are reset to empty rather than left from the previous case.
    EXPECT_EQ(IsInAttributeValue_(s, c.x, tag, ele, name, value), c.inside) << c.x;
    EXPECT_EQ(name, c.name) << c.x;
    EXPECT_EQ(value, c.value) << c.x;
  }
  ASSERT_TRUE(IsInAttributeValue_(s, Pos(s, "1 2"), tag, ele, name, value));
  EXPECT_EQ(tag, "<w n=\"1 2\" type=\"a=b\">");
  EXPECT_EQ(ele, "w");

  // Attributes spread over line breaks and values in single quotes are both found.
  const std::string broken = "<w\n  xml:lang=\"de\"\n  n='7'>";
  EXPECT_TRUE(IsInAttributeValue_(broken, Pos(broken, "de"), tag, ele, name, value));
  EXPECT_EQ(name, "xml:lang");
  EXPECT_EQ(value, "de");
  EXPECT_TRUE(IsInAttributeValue_(broken, Pos(broken, "7"), tag, ele, name, value));
  EXPECT_EQ(name, "n");
  EXPECT_EQ(value, "7");
  EXPECT_FALSE(IsInAttributeValue_("<w n=\"unclosed <x>", 8, tag, ele, name, value));
}

// The caret routines count UTF-16 code units, as the editor panes do: two
// bytes for "ä", three for the Arabic letter, four (two units) for U+1D11E.
TEST(XmlText, CaretPositionsCountUtf16Units) {
  const std::string s = "\xC3\xA4\xD8\xB0 <w n=\"\xF0\x9D\x84\x9E\xC3\xA4x\">y</w>";
  // units: 1 a-umlaut, 2 dhal, 3 blank, 4 <, 5 w, 6 blank, 7 n, 8 =, 9 quote,
  // 10-11 clef, 12 a-umlaut, 13 x, 14 quote, 15 >, 16 y
  EXPECT_EQ(IsInTag_(s, 13), 4);
  EXPECT_TRUE(IsInTag(s, 4));
  EXPECT_FALSE(IsInTag(s, 3));
  EXPECT_FALSE(IsInTag(s, 16));
  std::string tag, ele, name, value;
  // Unit 9 is the opening quote, 10 and 11 are the two units of the clef, and 13 is the x; unit
  // 14, the closing quote, is outside.
  for (int x : {9, 10, 11, 12, 13}) {
    EXPECT_TRUE(IsInAttributeValue_(s, x, tag, ele, name, value)) << x;
    EXPECT_EQ(value, "\xF0\x9D\x84\x9E\xC3\xA4x") << x;
  }
  EXPECT_FALSE(IsInAttributeValue_(s, 14, tag, ele, name, value));

  // Units: <p> takes 1-3, the letters 4 and 5, <hi> 6-9, the letter 10, </hi> 11-15, the letter
  // 16, <b> 17-19 and x 20. The third argument 0 makes x count over the whole single-line text.
  const std::string doc = "<p>\xD8\xB0\xD8\xB0<hi>\xD8\xB0</hi>\xD8\xB0<b>x</b></p>";
  EXPECT_EQ(GetXPath_(doc, 10, 0, false), "p/hi") << "on the letter inside hi";
  EXPECT_EQ(GetXPath_(doc, 16, 0, false), "p") << "on the letter after hi";
  EXPECT_EQ(GetXPath_(doc, 20, 0, false), "p/b") << "on the x inside b";
}

TEST(XmlText, XPathAtCaret) {
  const std::string doc =
      "<TEI>\r\n"
      "<text>\r\n"
      "<p n=\"1\">one</p>\r\n"
      "<p n=\"2\" rend=\"a b\">two</p>\r\n"
      "</text>\r\n"
      "</TEI>\r\n";
  const std::string line3 = "<p n=\"2\" rend=\"a b\">two</p>";
  const int inTwo = Pos(line3, "wo");
  EXPECT_EQ(GetXPath_(doc, inTwo, 3, false), "TEI/text/p");
  // With the flag set, each step gets its attribute predicates joined by "and", then its position
  // among earlier siblings of the same name.
  EXPECT_EQ(GetXPath_(doc, inTwo, 3, true), "TEI[1]/text[1]/p[@n=\"2\" and @rend=\"a b\"][2]");
  EXPECT_EQ(GetXPath_(doc, 0, 2, false), "TEI/text") << "before the first tag of the line";
  EXPECT_EQ(GetXPath_(doc, inTwo, 6, false), "") << "line beyond the text";
  EXPECT_EQ(GetXPath_(doc, inTwo, 60, false), "");
  EXPECT_EQ(GetXPath_("", 1, 0, false), "");
  EXPECT_EQ(GetXPath_("   \n  ", 1, 0, false), "");

  // Only completed elements on the same level count as preceding siblings.
  const std::string cousins = "<a><b>1</b><c><b>2</b></c><b>x</b></a>";
  // The b inside c is a cousin, not a sibling, so the x's b is only the second b.
  EXPECT_EQ(GetXPath_(cousins, Pos(cousins, "x"), 0, true), "a[1]/b[2]");
  const std::string inline_ = "<p><hi>a</hi> <hi rend=\"i\">bc</hi></p>";
  EXPECT_EQ(GetXPath_(inline_, Pos(inline_, "c<"), 0, true), "p[1]/hi[@rend=\"i\"][2]");
  EXPECT_EQ(GetXPath_(inline_, Pos(inline_, " <hi r"), 0, true), "p[1]");
}

TEST(XmlText, ElementContents) {
  std::string start = "keep", end = "keep";
  // Inside tags, dots and colons are replaced by markers so the content survives later splitting;
  // RestoreContents puts them back. Text outside tags keeps its dot.
  EXPECT_EQ(GetEleContents("<p n=\"1\">A dot. <hi rend=\"x.y:z\">b</hi></p>", start, end),
            "A dot. <hi rend=\"x#dot#y#2dot#z\">b</hi>");
  EXPECT_EQ(start, "<p n=\"1\">");
  EXPECT_EQ(end, "</p>");
  EXPECT_EQ(RestoreContents("A dot. <hi rend=\"x#dot#y#2dot#z\">b</hi>"), "A dot. <hi rend=\"x.y:z\">b</hi>");

  // Only the last end tag is removed, so the inner </hi> stays.
  EXPECT_EQ(GetEleContents("<hi>a<hi>b</hi></hi>", start, end), "a<hi>b</hi>")
      << "an inner element of the same name keeps its end tag";

  start = end = "keep";
  // Without markup the input comes back whole, and start and end keep their earlier values.
  EXPECT_EQ(GetEleContents("no markup: here.", start, end), "no markup: here.");
  EXPECT_EQ(start, "keep");
  EXPECT_EQ(end, "keep");
  EXPECT_EQ(GetEleContents("  ", start, end), "");
}

TEST(XmlText, RemovingMarkup) {
  EXPECT_EQ(DelAllTags("a<b>b</b>c"), "abc");
  // An unclosed < drops the rest of the string, while a lone > is plain text.
  EXPECT_EQ(DelAllTags("a<b"), "a");
  EXPECT_EQ(DelAllTags("a>b"), "a>b");

  // Names must match exactly, so hix stays. Start, end and empty tags are removed, but their
  // contents are kept.
  EXPECT_EQ(DelTags("<p><hi>a</hi> <w n=\"1\">b</w><hix>c</hix><w/></p>", "hi,w"), "<p>a b<hix>c</hix></p>");
  EXPECT_EQ(DelTags("<p><hi>a</hi></p>", "p, hi"), "<hi>a</hi>") << "names are not trimmed";
  // A < followed by a blank is not taken as a tag.
  EXPECT_EQ(DelTags("a < b <hi>c</hi>", "hi"), "a < b c");

  // The element is removed with its content, including nested elements of the same name and the
  // empty form.
  EXPECT_EQ(DelElement("a<note n=\"1\">x<note>y</note>z</note>b<note/>c", "note"), "abc");
  EXPECT_EQ(DelElement("a<notes>x</notes>b", "note"), "a<notes>x</notes>b");
  EXPECT_EQ(DelElement("a</note>b<note>c</note>d<!-- e -->", "note"), "abd<!-- e -->")
      << "a stray end tag keeps the rest";
  EXPECT_EQ(DelElement("x < y<note>z</note>", "note"), "x < y");
  EXPECT_EQ(DelElements("<p>a<note>n</note><hi>h</hi>b</p>", "note,hi"), "<p>ab</p>");

  // Only attributes named exactly id and preceded by a blank are removed, wherever they occur;
  // xml:id stays.
  EXPECT_EQ(S_DelAttrs("id", "<w xml:id=\"a\" id=\"b\" n=\"1\" id=\"c\">"), "<w xml:id=\"a\" n=\"1\">");
  EXPECT_EQ(S_DelAttrs("id", "<w\tid=\"a\" xml:id=\"b\">"), "<w\tid=\"a\" xml:id=\"b\">")
      << "nothing removable: the routine ends";
  EXPECT_EQ(S_DelAttrs("id", "<w id=\"open"), "<w id=\"open");

  const std::string raw = "a<b> & c&amp; \xC3\xA4";
  // Every &, even one already in an entity, is escaped again, and UTF-8 bytes pass unchanged.
  EXPECT_EQ(MakeXmlSafe(raw), "a&lt;b&gt; &amp; c&amp;amp; \xC3\xA4");
  EXPECT_EQ(X_SelectNode("<r>" + MakeXmlSafe(raw) + "</r>", "/r", KTxt), raw) << "the text read back is S";

  // The attribute form is the document writer's: breaks and tabs survive a
  // parser's attribute normalisation, and the value reads back as written.
  const std::string value = "a<b> & \"c\"\tline\r\nnext \xC3\xA4";
  // Tab, CR and LF become character references, so attribute-value normalisation in a parser
  // cannot turn them into blanks.
  EXPECT_EQ(MakeXmlAttributeSafe(value), "a&lt;b&gt; &amp; &quot;c&quot;&#9;line&#13;&#10;next \xC3\xA4");
  EXPECT_EQ(X_SelectNode("<r v=\"" + MakeXmlAttributeSafe(value) + "\"/>", "/r/@v", KTxt), value);
}
