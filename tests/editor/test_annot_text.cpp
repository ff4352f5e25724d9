// Stand-off annotations as text: block formats byte for byte, the block's
// lines, feature structures, identifiers, "Create annotations", rules and
// the token display fragment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot_held_blocks.h"
#include "annot_plain_tokens.h"
#include "lz_doctext.h"
#include "uniteditor_annot_text.h"

using namespace gs::annot;

namespace {

const std::string TEI = "http://www.tei-c.org/ns/1.0";
const std::string FsA = "<fs xml:id=\"anid_1\"><f name=\"trans\"><string>a</string></f></fs>";
const std::string FsB = "<fs xml:id=\"anid_2\"><f name=\"trans\"><string>b</string></f></fs>";

// The blocks of a text as the text writes them.
std::vector<std::string> blocksOf(const std::string& text) {
  std::vector<std::string> found;
  for (const BlockSpan& span : FindBlocks(text)) found.push_back(text.substr(span.begin, span.end - span.begin));
  return found;
}

}  // namespace

// Blocks are markup: what only looks like one in a comment, a CDATA
// section, a processing instruction or the document type declaration is
// none; a block ends where its element ends.
TEST(AnnotText, BlocksOfBothFormsAreFoundAsMarkup) {
  const std::string live = "<standOff>\n<fs xml:id=\"anid_2\"/>\n</standOff>";
  const std::string older = "<div type=\"annotations\">\n<fs/>\n<div>\n</div>\n</div>";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> blocks;
  } const cases[] = {
      {"block on its lines", "<TEI>\n<text/>\n" + live + "\n</TEI>", {live}},
      {"older form, nested divs counted", "<body>\n<p/>\n" + older + "\n</body>", {older}},
      {"older form in single quotes", "<body><div type='annotations'><fs/></div></body>",
       {"<div type='annotations'><fs/></div>"}},
      {"a block on one line", "<TEI><text/>" + live + "</TEI>", {live}},
      {"an empty block", "<TEI><text/><standOff/></TEI>", {"<standOff/>"}},
      {"a capital S is another element", "<TEI><StandOff><fs/></StandOff></TEI>", {}},
      {"a block that never ends is none", "<TEI><text/><standOff>\n<fs/>", {}},
      {"commented-out old block before the live one",
       "<TEI><text/>\n<!-- old: <standOff xml:id=\"so-old\"><fs xml:id=\"anid_2\"/></standOff> -->\n" + live +
           "\n</TEI>",
       {live}},
      {"header comment naming the block",
       "<TEI><teiHeader><!-- the annotations stand in <standOff> after the text --></teiHeader><text/></TEI>", {}},
      {"CDATA and a processing instruction", "<TEI><text><![CDATA[<standOff>]]><?note <standOff> ?></text></TEI>", {}},
      {"document type declaration",
       "<!DOCTYPE TEI [<!ENTITY so \"<standOff>x</standOff>\">]>\n<TEI><text/>" + live + "</TEI>", {live}},
      {"a block inside a block is part of it", "<TEI><standOff><standOff><fs/></standOff></standOff></TEI>",
       {"<standOff><standOff><fs/></standOff></standOff>"}},
      {"two blocks", "<TEI>" + live + "<text/>" + live + "</TEI>", {live, live}},
  };
  for (const Case& c : cases) EXPECT_EQ(blocksOf(c.text), c.blocks) << c.name;
}

TEST(AnnotText, FormatsByteForByte) {
  // The stand-off file: the block in place of every </TEI>.
  EXPECT_EQ(StandOffFileText("<TEI>\r\n<text/>\r\n</TEI>", {FsA, FsB}),
            "<TEI>\r\n<text/>\r\n\r\n<standOff>\r\n\r\n" + FsA + "\r\n" + FsB + "\r\n</standOff>\r\n</TEI>");
  EXPECT_EQ(StandOffFileText("<TEI></TEI>", {}), "<TEI>\r\n<standOff>\r\n\r\n</standOff>\r\n</TEI>");
  EXPECT_EQ(ClipboardBlock({FsA, FsB}), "<standOff>\r\n" + FsA + "\r\n" + FsB + "\r\n</standOff>\r\n");

  std::string doc = "<TEI>\r\n<text/>\r\n</TEI>\r\n";
  ASSERT_TRUE(InsertBlock(doc, BlockForm::StandOff, {FsA}));
  EXPECT_EQ(doc, "<TEI>\r\n<text/>\r\n<standOff>\r\n\r\n" + FsA + "\r\n</standOff>\r\n</TEI>\r\n");
  std::string older = "<TEI><text><body>\r\n<p/>\r\n</body></text></TEI>\r\n";
  ASSERT_TRUE(InsertBlock(older, BlockForm::Div, {FsA}));
  EXPECT_EQ(older, "<TEI><text><body>\r\n<p/>\r\n<div type=\"annotations\">\r\n" + FsA +
                       "\r\n</div>\r\n</body></text></TEI>\r\n");
  std::string stylesheet = "<xsl:stylesheet/>";
  EXPECT_FALSE(InsertBlock(stylesheet, BlockForm::StandOff, {FsA}));
  EXPECT_EQ(stylesheet, "<xsl:stylesheet/>");
}

// Held blocks: the structures of a block are found (not those in comments
// or deeper down), and a block comes back where its neighbours are, even
// when the pages around it moved.
TEST(AnnotText, HeldBlocksFindTheirStructuresAndTheirPlace) {
  const std::string block = "<standOff type='x'>\r\n <!-- <fs xml:id=\"c\"/> -->\r\n <fs xml:id='a'><f><fs xml:id=\"in\"/></f></fs>"
                            "<fs xml:id=\"b\"/>\r\n</standOff>\r\n";
  const std::vector<FsSlot> slots = FeatureStructureSlots(block, BlockForm::StandOff);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].id, "a");
  EXPECT_EQ(block.substr(slots[1].begin, slots[1].end - slots[1].begin), "<fs xml:id=\"b\"/>");

  const std::string text = "<TEI>\r\n<text/>\r\n" + block + "</TEI>\r\n";
  HeldApart apart = HoldBlocksApart(text);
  ASSERT_EQ(apart.blocks.size(), 1u);
  std::vector<ListedEntry> entries{{"<fs xml:id=\"a\"/>", "a", -1}, {"<fs xml:id=\"b\"/>", "b", -1}};
  int key = 0;
  PairSlots(apart.blocks, entries, key, true);
  EXPECT_EQ(entries[1].key, 1);
  entries[1].xml = "<fs xml:id=\"b\" n=\"2\"/>";
  bool placed = false;
  const std::string pages = "<TEI>\r\n<note/>\r\n<text/>\r\n</TEI>\r\n";
  const std::string back = WithBlocksBack(pages, apart.blocks, entries, placed);
  EXPECT_TRUE(placed);
  std::string expected = "<TEI>\r\n<note/>\r\n<text/>\r\n" + block + "</TEI>\r\n";
  expected.replace(expected.find("<fs xml:id=\"b\"/>"), 16, "<fs xml:id=\"b\" n=\"2\"/>");
  EXPECT_EQ(back, expected);
}

// Only a block's own characters are held apart: markup sharing a line
// with it stays in the pages, each piece a line of its own, and is joined
// to the block again when the block goes back.
TEST(AnnotText, HeldBlocksTakeOnlyTheirOwnCharacters) {
  const std::string fs = "<fs xml:id=\"anid_1\"><f name=\"trans\"><string>Roma</string></f></fs>";
  struct Case {
    const char* name;
    std::string text;
    std::string pages;
  } const cases[] = {
      {"block on lines of its own", "<TEI>\r\n<text/>\r\n  <standOff>\r\n" + fs + "\r\n  </standOff>\r\n</TEI>\r\n",
       "<TEI>\r\n<text/>\r\n</TEI>\r\n"},
      {"</text><standOff> on one line",
       "<TEI>\r\n<text>\r\n<p>Roma</p>\r\n</text><standOff>\r\n" + fs + "\r\n</standOff>\r\n</TEI>\r\n",
       "<TEI>\r\n<text>\r\n<p>Roma</p>\r\n</text>\r\n</TEI>\r\n"},
      {"a one-line document",
       "<TEI><teiHeader/><text><p>Roma</p></text><standOff>" + fs + "</standOff></TEI>\r\n",
       "<TEI><teiHeader/><text><p>Roma</p></text>\r\n</TEI>\r\n"},
      {"comment before the block on its line", "<TEI>\r\n<text/>\r\n<!-- c --> <standOff>" + fs + "</standOff>\r\n</TEI>\r\n",
       "<TEI>\r\n<text/>\r\n<!-- c --> \r\n</TEI>\r\n"},
      {"two blocks side by side", "<TEI><text/><standOff>" + fs + "</standOff><standOff/></TEI>\r\n",
       "<TEI><text/>\r\n</TEI>\r\n"},
      {"LF and no break at the end", "<TEI>\n<text/>\n<standOff>\n" + fs + "\n</standOff></TEI>",
       "<TEI>\r\n<text/>\r\n</TEI>\r\n"},
  };
  for (const Case& c : cases) {
    HeldApart apart = HoldBlocksApart(c.text);
    std::string pages;
    for (std::string_view line : apart.kept) (pages += line) += "\r\n";
    EXPECT_EQ(pages, c.pages) << c.name;
    std::vector<ListedEntry> entries{{fs, "anid_1", -1}};
    int key = 0;
    PairSlots(apart.blocks, entries, key, true);
    bool placed = false;
    std::string expected = gs::WithLineBreaks(c.text, "\r\n");
    if (expected.size() < 2 || expected.compare(expected.size() - 2, 2, "\r\n") != 0) expected += "\r\n";
    EXPECT_EQ(WithBlocksBack(pages, apart.blocks, entries, placed), expected) << c.name;
    // The text without its blocks keeps every other byte where it was.
    EXPECT_EQ(WithoutHeldBlocks(c.text).find("standOff"), std::string::npos) << c.name;
  }
}

// An error in the whole text is told by its place in the block it falls
// in, or by its page line, also where a block shares a line with the pages.
TEST(AnnotText, PlaceOfAnErrorInPagesOrBlock) {
  // Whole text lines: 1 "<TEI>", 2 "</text><standOff>" (page line 2 and
  // the block's first), 3-4 the block, 5 "</TEI>" (page line 3).
  const std::vector<BlockLines> blocks{{1, 3, 7, true, false}};
  struct Case {
    int line, pos;
    bool inBlock;
    int placeLine, placePos;
  } const cases[] = {
      {1, 3, false, 1, 3}, {2, 5, false, 2, 5}, {2, 10, true, 1, 3}, {4, 2, true, 3, 2}, {5, 1, false, 3, 1},
  };
  for (const Case& c : cases) {
    const PlaceInPages place = PlaceOf(blocks, c.line, c.pos);
    EXPECT_EQ(place.inBlock, c.inBlock) << c.line << ":" << c.pos;
    EXPECT_EQ(place.line, c.placeLine) << c.line << ":" << c.pos;
    EXPECT_EQ(place.pos, c.placePos) << c.line << ":" << c.pos;
  }
}

TEST(AnnotText, CreatedBlockReplacesAnOldOne) {
  const std::string doc =
      "<TEI>\r\n<text><body>\r\n<p/>\r\n<div type=\"annotations\">\r\n<fs/>\r\n</div>\r\n</body></text>\r\n"
      "<standOff>\r\n<fs/>\r\n</standOff>\r\n</TEI>\r\n";
  std::string standOff = doc;
  ASSERT_TRUE(WriteCreatedBlock(standOff, BlockForm::StandOff, {FsA}));
  EXPECT_EQ(standOff, "<TEI>\r\n<text><body>\r\n<p/>\r\n</body></text>\r\n<standOff>\r\n" + FsA +
                          "\r\n</standOff>\r\n</TEI>\r\n");
  std::string div = doc;
  ASSERT_TRUE(WriteCreatedBlock(div, BlockForm::Div, {FsA}));
  EXPECT_EQ(div, "<TEI>\r\n<text><body>\r\n<p/>\r\n<div type=\"annotations\">\r\n" + FsA +
                     "\r\n</div>\r\n</body></text>\r\n</TEI>\r\n");
  std::string none = "<TEI/>";
  EXPECT_FALSE(WriteCreatedBlock(none, BlockForm::StandOff, {FsA}));
}

TEST(AnnotText, FeatureStructuresOfAText) {
  const std::string doc = "<TEI xmlns=\"" + TEI +
                          "\"><text/><standOff>\n"
                          "<fs xml:id=\"anid_1\"><f name=\"trans\"><string>New York</string></f></fs>\n"
                          "<fs xml:id=\"anid_2\"><f name=\"trans\"><string/></f></fs>\n"
                          "<fs><f xml:id=\"inner\" name=\"x\"><string> </string></f></fs>\n"
                          "</standOff></TEI>";
  bool parsed = false;
  const std::vector<FsEntry> entries = ReadFeatureStructures(doc, "//tei:standOff/tei:fs", ".//tei:string", parsed);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].display, "New York");
  EXPECT_EQ(entries[0].id, "anid_1");
  EXPECT_NE(entries[0].xml.find("<string>New York</string>"), std::string::npos);
  // An empty value shows the identifier; an inner xml:id stands for a missing one.
  EXPECT_EQ(entries[1].display, "anid_2");
  EXPECT_EQ(entries[2].id, "inner");
  // Whitespace of a value is kept in the structure's XML.
  EXPECT_NE(entries[2].xml.find("<string> </string>"), std::string::npos);
  // Each keeps the declarations it had: none repeats the TEI root's.
  EXPECT_EQ(entries[1].xml, "<fs xml:id=\"anid_2\"><f name=\"trans\"><string/></f></fs>");
  const std::vector<FsEntry> own = ReadFeatureStructures(
      "<TEI xmlns=\"" + TEI + "\"><standOff><fs xmlns=\"" + TEI + "\" xml:id=\"a\"/></standOff></TEI>", "//tei:fs",
      ".//tei:string", parsed);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].xml, "<fs xmlns=\"" + TEI + "\" xml:id=\"a\"/>");

  ReadFeatureStructures("<TEI><standOff>", "//tei:fs", ".//tei:string", parsed);
  EXPECT_FALSE(parsed);
  // A structure shown without its declaration still counts as TEI.
  EXPECT_EQ(DisplayTextOf("<fs xml:id=\"a\"><f><string>v</string></f></fs>", ".//tei:string"), "v");
}

TEST(AnnotText, IdentifiersFollowTheLargestInUse) {
  EXPECT_EQ(NextAnnotationID(-1), "anid_0");
  EXPECT_EQ(LargestAnaNumber("<w ana=\"#anid_3\">a</w><w ana=\"#x #anid_12\">b</w><w xml:id=\"anid_99\"/>"), 12);
  EXPECT_EQ(LargestAnaNumber("<w>a</w>"), -1);
  EXPECT_EQ(IdNumber("anid_41"), 41);
  EXPECT_EQ(NextAnnotationID(41), "anid_42");
}

TEST(AnnotText, LinesAndLinks) {
  struct Case {
    std::string line, id;
  } const anas[] = {
      {"<w ana=\"#noun\">x</w>", "noun"},
      {"<w ana=\"#lex:noun\">x</w>", "noun"},
      {"<w ana=\"#noun #verb\">x</w>", "noun verb"},
      {"<w ana=\" \">x</w>", ""},
      {"<w>x</w>", ""},
  };
  for (const Case& c : anas) EXPECT_EQ(AnaIdentifier(c.line), c.id) << c.line;

  EXPECT_EQ(LinkLine("<w xml:id=\"w1\">a</w> <w xml:id=\"w2\">b</w>", "anid_4"),
            "<w ana=\"#anid_4\" xml:id=\"w1\">a</w> <w ana=\"#anid_4\" xml:id=\"w2\">b</w>");
  EXPECT_TRUE(IsTokenOrPhraseLine("   <w xml:id=\"w1\">a</w>"));
  EXPECT_TRUE(IsTokenOrPhraseLine("<phr ana=\"#x\">"));
  EXPECT_FALSE(IsTokenOrPhraseLine("<pc>,</pc>"));
  EXPECT_FALSE(IsTokenOrPhraseLine("</w>"));
  EXPECT_EQ(FeatureStructure("<fs xml:id=\"{id}\"><string>{trans}</string></fs>", "anid_0", "{id}", true),
            "<fs xmlns=\"" + TEI + "\" xml:id=\"anid_0\"><string>{id}</string></fs>");
}

TEST(AnnotText, TokFileNameTouchesTheNameOnly) {
  struct Case {
    std::string name, renamed;
    bool changed;
  } const cases[] = {
      {"/d/sample.xml", "/d/sample_tok.xml", true},
      {"/d/a.xml.d/text.xml", "/d/a.xml.d/text_tok.xml", true},
      {"/d/sample_TOK.xml", "/d/sample_TOK.xml", false},
      {"/d/sample_toks.xml", "/d/sample_toks.xml", false},
      {"/d/notes.txt", "/d/notes.txt", false},
  };
  for (const Case& c : cases) {
    bool changed = !c.changed;
    EXPECT_EQ(TokFileName(c.name, changed), c.renamed);
    EXPECT_EQ(changed, c.changed) << c.name;
  }
}

TEST(AnnotText, CreateAnnotationsLinksEveryToken) {
  const std::string templ = "<fs xml:id=\"{id}\"><f name=\"trans\"><string>{trans}</string></f></fs>";
  const std::string text =
      "<s>\r\n"
      "<w xml:id=\"w1\">Rome</w>\r\n"
      "<seg xml:id=\"s1\"> </seg>\r\n"
      "<w xml:id=\"w2\">and</w>\r\n"
      "<W xml:id=\"w3\">rome</W>\r\n"
      "<pc ana=\"#old\" xml:id=\"p1\">.</pc>\r\n"
      "<w type=\"x\">alone</w>\r\n"
      "</s>\r\n";
  const CreatedAnnotations created = CreateAnnotations(text, templ, nullptr);
  EXPECT_EQ(created.text,
            "<s>\r\n"
            "<w ana=\"#anid_1\" xml:id=\"w1\">Rome</w>\r\n"
            "<seg xml:id=\"s1\"> </seg>\r\n"
            "<w ana=\"#anid_2\" xml:id=\"w2\">and</w>\r\n"
            "<W ana=\"#anid_1\" xml:id=\"w3\">rome</W>\r\n"
            "<pc ana=\"#anid_3\" xml:id=\"p1\">.</pc>\r\n"
            "<w type=\"x\">alone</w>\r\n"
            "</s>\r\n");
  // Alphabetical without regard to case; the token without xml:id is counted.
  std::vector<std::string> order;
  for (const FsEntry& e : created.entries) order.push_back(e.display + "=" + e.id);
  EXPECT_EQ(order, (std::vector<std::string>{".=anid_3", "alone=anid_4", "and=anid_2", "Rome=anid_1"}));
  EXPECT_EQ(created.entries[3].xml, "<fs xml:id=\"anid_1\"><f name=\"trans\"><string>Rome</string></f></fs>");
}

TEST(AnnotText, CreateAnnotationsFindsEveryTokenOfALargeVocabulary) {
  // Thousands of different tokens, each met again later in capitals, on
  // lines ending in LF alone: every repeat is linked to its first
  // occurrence's structure, and each line comes out ending in CR LF.
  const int words = 3000;
  std::string text, expected;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < words; ++i) {
      const std::string n = std::to_string(i);
      const std::string token = (pass == 0 ? "t" : "T") + n;
      text += "  <w xml:id=\"w" + n + "_" + std::to_string(pass) + "\">" + token + "</w>\n";
      expected += "  <w ana=\"#anid_" + std::to_string(i + 1) + "\" xml:id=\"w" + n + "_" + std::to_string(pass) + "\">" +
                  token + "</w>\r\n";
    }
  }
  const CreatedAnnotations created = CreateAnnotations(text, "<fs xml:id=\"{id}\">{trans}</fs>", nullptr);
  EXPECT_EQ(created.text, expected);
  ASSERT_EQ(created.entries.size(), static_cast<size_t>(words));
  EXPECT_EQ(created.entries.front().display + "=" + created.entries.front().id, "t0=anid_1");
  EXPECT_EQ(created.entries.back().display + "=" + created.entries.back().id, "t999=anid_1000");
}

TEST(AnnotText, CreateAnnotationsKeepsPersianLetters) {
  // "کتاب‌ها" with its zero-width non-joiner, once as written and once
  // from a transliteration.
  const std::string word = "\u06A9\u062A\u0627\u0628\u200C\u0647\u0627";
  const std::string text = "<w xml:id=\"w1\">" + word + "</w>\r\n<w xml:id=\"w2\">ketab</w>\r\n";
  const CreatedAnnotations created =
      CreateAnnotations(text, "<fs xml:id=\"{id}\"><string>{trans}</string></fs>",
                        [&](const std::string& s) { return s == "ketab" ? word : s; });
  ASSERT_EQ(created.entries.size(), 1u);
  EXPECT_EQ(created.entries[0].display, word);
  EXPECT_EQ(created.text, "<w ana=\"#anid_1\" xml:id=\"w1\">" + word + "</w>\r\n<w ana=\"#anid_1\" xml:id=\"w2\">ketab</w>\r\n");
}

// A token written with a character reference and the same word written
// with the character are one text: listed with the character, one entry.
TEST(AnnotText, ReferencesAndTheirCharactersAreOneText) {
  const std::string sorani = "\u0645\u06CC\u200C\u062E\u0648\u06CE\u0646\u0645";  // می‌خوێنم
  const std::string written = "\u0645\u06CC&#x200C;\u062E\u0648\u06CE\u0646\u0645";
  const std::string text = "<w xml:id=\"w1\">" + written + "</w>\r\n<w xml:id=\"w2\">" + sorani +
                           "</w>\r\n<w xml:id=\"w3\">Tom&amp;Jerry</w>\r\n<w xml:id=\"w4\">&#60;&ku;</w>\r\n";
  const CreatedAnnotations created = CreateAnnotations(text, "<fs xml:id=\"{id}\"><string>{trans}</string></fs>", {});
  ASSERT_EQ(created.entries.size(), 3u);
  EXPECT_EQ(created.entries[2].display, sorani);
  EXPECT_EQ(created.entries[2].xml, "<fs xml:id=\"anid_1\"><string>" + sorani + "</string></fs>");
  EXPECT_NE(created.text.find("<w ana=\"#anid_1\" xml:id=\"w2\">"), std::string::npos) << created.text;
  // Characters that are markup stay escaped in the structure; an entity
  // the document declares stays a reference.
  EXPECT_EQ(created.entries[1].display, "Tom&Jerry");
  EXPECT_EQ(created.entries[1].xml, "<fs xml:id=\"anid_2\"><string>Tom&amp;Jerry</string></fs>");
  EXPECT_EQ(created.entries[0].display, "<&ku;");
  EXPECT_EQ(created.entries[0].xml, "<fs xml:id=\"anid_3\"><string>&#60;&ku;</string></fs>");
  EXPECT_EQ(TokenKeyOf("<w>" + written + "</w>").display, sorani);
}

TEST(AnnotText, RuleLines) {
  struct Case {
    std::string line;
    std::vector<std::string> patterns, values;
  } const cases[] = {
      {"New,York\xCB\x83place_B,place_I", {"New", "York"}, {"place_B", "place_I"}},
      {"\\bYork\xCB\x83 x ", {" York"}, {"x"}},
      {"a,,b\xCB\x83v1,,v2", {"a", "", "b"}, {"v1", "v2"}},
      {"only,patterns", {"only", "patterns"}, {}},
  };
  for (const Case& c : cases) {
    const Rule r = ParseRule(c.line);
    EXPECT_EQ(r.patterns, c.patterns) << c.line;
    EXPECT_EQ(r.values, c.values) << c.line;
  }
}

TEST(AnnotText, ApplyRuleSetsAnaOnRuns) {
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet href=\"a.xsl\"?>\n<TEI xmlns=\"" + TEI +
      "\"><text><p>\n<w>in</w>\n<w>New</w>\n<seg> </seg>\n<w>York</w>\n<w> York</w>\n<w>New</w>\n<w>York</w>\n"
      "</p></text></TEI>\n";
  std::string error;
  const std::string out = ApplyRule(doc, ParseRule("New,\\b,York\xCB\x83place_B,place_I,place_I"), error);
  ASSERT_EQ(error, "");
  EXPECT_NE(out.find("<w ana=\"place_B\">New</w>\n<seg ana=\"place_I\"> </seg>\n<w ana=\"place_I\">York</w>"),
            std::string::npos)
      << out;
  // The declaration and the instructions stay; the second run of the
  // document has no blank between its tokens.
  EXPECT_EQ(out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(out.find("<?xml-stylesheet href=\"a.xsl\"?>"), std::string::npos);
  EXPECT_NE(out.find("<w>New</w>\n<w>York</w>\n</p>"), std::string::npos);

  // A run at the very end is found; \b stands for a blank.
  const std::string atEnd = ApplyRule(doc, ParseRule("New,York\xCB\x83x,y"), error);
  EXPECT_NE(atEnd.find("<w ana=\"x\">New</w>\n<w ana=\"y\">York</w>\n</p>"), std::string::npos) << atEnd;
  EXPECT_NE(ApplyRule(doc, ParseRule("\\bYork\xCB\x83z"), error).find("<w ana=\"z\"> York</w>"), std::string::npos);
  // Nothing matched: the text as it was.
  EXPECT_EQ(ApplyRule(doc, ParseRule("Paris\xCB\x83x"), error), doc);

  EXPECT_EQ(ApplyRule("<TEI xmlns=\"" + TEI + "\"><p/></TEI>", ParseRule("a\xCB\x83x"), error), "");
  EXPECT_EQ(error, "No tei:w elements found");
  ApplyRule("<TEI>\n<w>a</x>", ParseRule("a\xCB\x83x"), error);
  EXPECT_NE(error.find("Line: 2"), std::string::npos) << error;
}

// A text already in the serialiser's form gets its ana values in place;
// any other goes through the tree. Both roads give the same document, line
// for line, for every text.
TEST(AnnotText, RuleInPlaceGivesWhatTheTreeWrites) {
  const std::string ns = "xmlns=\"" + TEI + "\"";
  struct Case {
    const char* name;
    std::string doc;
    bool inPlace;
  };
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  const std::string body =
      "<w xml:id=\"w1\">New</w>\r\n<seg type=\"ws\" xml:space=\"preserve\"> </seg>\r\n<w ana=\"old\">York</w>\r\n"
      "<pc>,</pc>\r\n<w/>\r\n<w>\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xB1\xD9\x88\xD9\x85</w>\r\n<w>a&amp;b</w>\r\n";
  const Case cases[] = {
      {"plain, with declaration, instruction, comments and CR LF",
       decl + "<?xml-model href=\"a.rng\"?>\r\n<!-- c -->\r\n<TEI " + ns + " n=\"a&amp;b &quot;c&quot;\">\r\n<text><p>\r\n" +
           body + "<lb/></p><!--x--><![CDATA[<w>]]><?pi?></text>\r\n</TEI>\r\n<!-- end -->",
       true},
      {"prefixed, LF, no declaration, no final break",
       "<tei:TEI xmlns:tei=\"" + TEI + "\"><tei:p>\n<tei:w>New</tei:w>\n<tei:seg> </tei:seg>\n<tei:w>York</tei:w>\n"
       "<w>York</w>\n</tei:p></tei:TEI>",
       true},
      {"single quotes", "<TEI " + ns + "><w n='1'>New</w><seg> </seg><w>York</w></TEI>", false},
      {"opened and closed at once", "<TEI " + ns + "><p></p><w>New</w><seg> </seg><w>York</w></TEI>", false},
      {"'>' in text", "<TEI " + ns + "><p>a>b</p><w>New</w><seg> </seg><w>York</w></TEI>", false},
      {"character reference", "<TEI " + ns + "><w>N&#101;w</w><seg> </seg><w>York</w></TEI>", false},
      {"&quot; in text", "<TEI " + ns + "><p>&quot;</p><w>New</w><seg> </seg><w>York</w></TEI>", false},
      {"document type", "<!DOCTYPE TEI>\n<TEI " + ns + "><w>New</w><seg> </seg><w>York</w></TEI>", false},
      {"blank before '>'", "<TEI " + ns + "><w n=\"1\" >New</w><seg> </seg><w>York</w></TEI>", false},
      {"two blanks in a tag", "<TEI " + ns + "><w  n=\"1\">New</w><seg> </seg><w>York</w></TEI>", false},
      {"declaration after an attribute", "<TEI n=\"1\" " + ns + "><w>New</w><seg> </seg><w>York</w></TEI>", false},
      {"line break in a value", "<TEI " + ns + "><w n=\"a\nb\">New</w><seg> </seg><w>York</w></TEI>", false},
      {"instruction with two blanks", "<?pi  a?>\n<TEI " + ns + "><w>New</w><seg> </seg><w>York</w></TEI>", false},
      {"blank line after the declaration", decl + "\r\n<TEI " + ns + "><w>New</w><seg> </seg><w>York</w></TEI>", false},
      {"token with an element inside", "<TEI " + ns + "><w>N<c/>ew</w><seg> </seg><w>York</w></TEI>", false},
      {"CDATA sections in a row", "<TEI " + ns + "><p><![CDATA[a]]><![CDATA[b]]></p><w>New</w></TEI>", false},
  };
  const Rule rule = ParseRule("New,\\b,York\xCB\x83" "a&\"<b>,,c\td");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainTokens plain;
    EXPECT_EQ(ReadPlainTokens(c.doc, plain), c.inPlace);
    std::string error, treeError;
    const std::string out = ApplyRule(c.doc, rule, error);
    const std::string tree = ApplyRuleThroughTree(c.doc, rule, treeError);
    EXPECT_EQ(error, treeError);
    EXPECT_EQ(gs::TextLines(out), gs::TextLines(tree)) << out << "\n----\n" << tree;
    if (c.inPlace) EXPECT_NE(out.find("ana=\"a&amp;&quot;&lt;b&gt;\""), std::string::npos) << out;
  }
  // The tokens read in place: their texts (references decoded) and where
  // their ana values go.
  PlainTokens plain;
  ASSERT_TRUE(ReadPlainTokens(cases[0].doc, plain));
  std::vector<std::string> texts;
  for (const PlainToken& t : plain.tokens) texts.emplace_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"New", " ", "York", ",", "", "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xB1\xD9\x88\xD9\x85", "a&b"}));
  EXPECT_EQ(plain.tokens[2].anaValue, cases[0].doc.find("old\">York"));
  EXPECT_EQ(plain.tokens[0].anaValue, PlainToken::kNoAna);
  // A text that does not parse is reported by the tree's parser.
  std::string error;
  ApplyRule("<TEI " + ns + ">\n<w>a</x></TEI>", rule, error);
  EXPECT_NE(error.find("Line: 2"), std::string::npos) << error;
}

TEST(AnnotText, TokenDisplayFragment) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back("<w xml:id=\"w" + std::to_string(i) + "\">t" + std::to_string(i) + "</w>");
  // The caret on line 5 (index 4) and on line 95 (index 94).
  const std::string near = TokenDisplayFragment(lines, 4);
  EXPECT_NE(near.find("\"w0\""), std::string::npos);
  EXPECT_NE(near.find("\"w24\""), std::string::npos);
  EXPECT_EQ(near.find("\"w25\""), std::string::npos);
  EXPECT_NE(near.find("<w class=\"high\" xml:id=\"w4\">"), std::string::npos);
  const std::string late = TokenDisplayFragment(lines, 94);
  EXPECT_EQ(late.find("\"w73\""), std::string::npos);
  EXPECT_NE(late.find("\"w74\""), std::string::npos);
  EXPECT_NE(late.find("\"w99\""), std::string::npos);
  // Whitespace tokens come whole; other lines and closing p and u stay out.
  const std::string mixed =
      TokenDisplayFragment({"<p>", "<w n=\"1\">a</w>", "<seg xml:space=\"preserve\"> </seg>", "<pc n=\"2\">.</pc></p>", "</u>"}, 1);
  EXPECT_EQ(mixed, "<p xmlns=\"" + TEI +
                       "\"><w class=\"high\" n=\"1\">a</w>\r\n<seg xml:space=\"preserve\"> </seg>\r\n<pc n=\"2\">.</pc>\r\n</p>");
}
