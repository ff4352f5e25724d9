// Snippets, instruction paths, snippet appending and attribute-value rules
// as text, without a window.
#include <gtest/gtest.h>

#include "attribute_lists.h"
#include "lz_xslt.h"
#include "snippet_text.h"

namespace {

const std::string kCollection =
    "<p pn=\"a\" pname=\"Para\">\r\n   <hi>a</hi> <hi>b</hi>\r\n</p>\r\n\r\n"
    "<q pn='x\"y'>quoted key</q>\r\n\r\n"
    "<div pn=\"outer\"><seg pn=\"inner\" n=\"1\">ن{caret}</seg></div>\r\n";

const std::string kTei = "http://www.tei-c.org/ns/1.0";

std::string document() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<?snippets fn=\"my.xml\"?>\r\n"
         "<!-- head -->\r\n"
         "<TEI xmlns=\"" + kTei + "\">\r\n"
         "   <text>\r\n"
         "      <body>\r\n"
         "         <p><hi>a</hi> <hi>b</hi></p>\r\n"
         "      </body>\r\n"
         "   </text>\r\n"
         "</TEI>\r\n"
         "<!-- tail -->\r\n";
}

}  // namespace

TEST(SnippetText, TemplateByKeyKeepsWhitespaceAndDropsItsKey) {
  EXPECT_EQ(gs::SnippetTemplate(kCollection, "#a#"), "<p>\r\n   <hi>a</hi> <hi>b</hi>\r\n</p>");
  // A quote in a key no longer breaks the look-up.
  EXPECT_EQ(gs::SnippetTemplate(kCollection, "x\"y"), "<q>quoted key</q>");
  // A nested snippet is found; only its own key goes.
  EXPECT_EQ(gs::SnippetTemplate(kCollection, "#inner#"), "<seg n=\"1\">ن{caret}</seg>");
  EXPECT_EQ(gs::SnippetTemplate(kCollection, "outer"), "<div><seg pn=\"inner\" n=\"1\">ن{caret}</seg></div>");
  EXPECT_EQ(gs::SnippetTemplate(kCollection, "zz"), "");
  EXPECT_EQ(gs::SnippetTemplate("<p pn=\"a\">", "a"), "");
}

TEST(SnippetText, LabelsTypedBetweenTwoSigns) {
  struct Case {
    const char* line;
    const char* label;
    bool real;
  };
  const Case cases[] = {
      {"text #ab# more", "#ab#", true},
      {"#abcdefg#", "#abcdefg#", true},
      {"#abcdefgh#", "#abcdefgh#", false},  // eight characters between the signs
      {"&#x41; and &#x42;", "#x41; and &#", false},
      {"<w ana=\"#a\">#</w>", "#a\">#", false},
      {"<pc>#</pc><pc>#</pc>", "#</pc><pc>#", false},
      {"#a# #b#", "", false},
      {"only #one", "", false},
  };
  for (const Case& c : cases) {
    const std::string label = gs::SnippetLabelInLine(c.line);
    EXPECT_EQ(label, c.label) << c.line;
    EXPECT_EQ(gs::IsRealLabel(label), c.real) << c.line;
  }
}

TEST(SnippetText, SnippetLineByKeyOrLabel) {
  EXPECT_EQ(gs::SnippetLineIndex(kCollection, "#A#", ""), 0);
  EXPECT_EQ(gs::SnippetLineIndex(kCollection, "", "para"), 0);
  EXPECT_EQ(gs::SnippetLineIndex(kCollection, "inner", "nothing"), 6);
  EXPECT_EQ(gs::SnippetLineIndex(kCollection, "", ""), -1);
  EXPECT_EQ(gs::SnippetLineIndex(kCollection, "zz", ""), -1);
}

TEST(SnippetText, PreparedBlock) {
  std::string asked;
  const auto makeId = [&asked](const std::string& id) {
    asked = id;
    return "d_0001";
  };
  EXPECT_EQ(gs::PrepareSnippet("#l#", "  <a>#l#x\\ny</a> ", makeId), "<a>x\ny</a>");
  EXPECT_EQ(asked, "");
  EXPECT_EQ(gs::PrepareSnippet("", "<div xml:id=\"d_{id}\" ><ref target=\"#d_{id}\" /></div>", makeId),
            "<div xml:id=\"d_0001\"><ref target=\"#d_0001\" /></div>");
  EXPECT_EQ(asked, "d_{id}");
  // A plain value is no template: the rest of the text stays.
  EXPECT_EQ(gs::PrepareSnippet("", "<div xml:id=\"d\">{id}</div>", makeId), "<div xml:id=\"d\">{id}</div>");
}

TEST(SnippetText, InstructionPaths) {
  EXPECT_EQ(gs::InstructionPath("my.xml", "", "/docs", "/prog/"), "/docs/my.xml");
  EXPECT_EQ(gs::InstructionPath("s.xml", "{appPath}conf", "/docs", "/prog/"), "/prog/conf/s.xml");
  EXPECT_EQ(gs::InstructionPath("s.xml", "/elsewhere/", "/docs", "/prog/"), "/elsewhere/s.xml");
  // A Windows path is read with "/" and stays relative: no file of it exists.
  EXPECT_EQ(gs::InstructionPath("s.xml", "C:\\snips", "/docs", "/prog/"), "C:/snips/s.xml");
  EXPECT_EQ(gs::InstructionPath("  ", "/x", "/docs", "/prog/"), "");
}

TEST(SnippetText, AppendedAsLastChildInTheElementsNamespace) {
  const std::string entry = "<entry xml:id=\"e001\">\n   <form>فارسی</form>\n</entry>";
  const gs::SnippetAppend done = gs::AppendSnippet(document(), "//tei:body", entry, false);
  ASSERT_TRUE(done.text);
  EXPECT_EQ(done.message, "");
  const std::string& text = *done.text;
  // Head and tail of the file stay as written, whitespace in the text too.
  EXPECT_EQ(text.substr(0, 80), document().substr(0, 80));
  EXPECT_NE(text.find("<p><hi>a</hi> <hi>b</hi></p>"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 17), "\r\n<!-- tail -->\r\n");
  EXPECT_EQ(text.find("xmlns=\"\""), std::string::npos);
  // On its own line before the body's end tag.
  const size_t at = text.find("<entry xml:id=\"e001\">");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(text.find("</p>"), at);
  EXPECT_LT(at, text.find("</body>"));
  EXPECT_EQ(text[at - 1], ' ');
}

TEST(SnippetText, AppendedAndIndented) {
  const gs::SnippetAppend plain = gs::AppendSnippet(document(), "//tei:body", "<entry/>", false);
  const gs::SnippetAppend indented = gs::AppendSnippet(document(), "//tei:body", "<entry/>", true);
  ASSERT_TRUE(plain.text && indented.text);
  EXPECT_EQ(*indented.text, IndentXML(*plain.text));
}

// Whatever the document's markup, only the snippet's own text comes in:
// the bytes on either side stay as written, however the XML layer would
// write them (quotes, references, empty elements, line ends).
TEST(SnippetText, AppendedTextIsSplicedBeforeTheEndTag) {
  const std::string tei = " xmlns=\"" + kTei + "\"";
  const std::string teiPrefix = " xmlns:tei=\"" + kTei + "\"";
  struct Case {
    std::string document, xpath, expected;
  };
  const Case cases[] = {
      // The root, and markup the layer would write otherwise before it.
      {"<TEI" + tei + " n='1'>\r\n  <p a=\"x\r\ny\">&#x41;<q></q></p>\r\n</TEI>\r\n<!-- tail -->", "/tei:TEI",
       "<TEI" + tei + " n='1'>\r\n  <p a=\"x\r\ny\">&#x41;<q></q></p>\r\n<entry/>\r\n</TEI>\r\n<!-- tail -->"},
      // Empty elements open and close around the snippet.
      {"<TEI" + tei + "><text><body />\n</text></TEI>", "//tei:body",
       "<TEI" + tei + "><text><body ><entry/></body>\n</text></TEI>"},
      {"<TEI" + tei + "><text><body/></text></TEI>", "//tei:body",
       "<TEI" + tei + "><text><body><entry/></body></text></TEI>"},
      {"<TEI" + tei + "><text><body></body></text></TEI>", "//tei:body",
       "<TEI" + tei + "><text><body><entry/></body></text></TEI>"},
      // "</" inside CDATA and a comment just before the end tag.
      {"<TEI" + tei + "><body><![CDATA[</body>]]><!-- </body> --></body></TEI>", "//tei:body",
       "<TEI" + tei + "><body><![CDATA[</body>]]><!-- </body> --><entry/></body></TEI>"},
      // A prefixed element: the snippet keeps no namespace there.
      {"<r" + tei + teiPrefix + "><tei:body></tei:body></r>", "//tei:body",
       "<r" + tei + teiPrefix + "><tei:body><entry xmlns=\"\"/></tei:body></r>"},
      {"<r" + teiPrefix + "><tei:body/></r>", "//tei:body", "<r" + teiPrefix + "><tei:body><entry/></tei:body></r>"},
      // A byte-order mark; the line ends of the place, LF or a lone CR.
      {"\xEF\xBB\xBF<TEI" + tei + ">\n <body>\n  <p/>\n </body>\n</TEI>", "//tei:body",
       "\xEF\xBB\xBF<TEI" + tei + ">\n <body>\n  <p/>\n <entry/>\n </body>\n</TEI>"},
      {"<TEI" + tei + ">\r <body>\r  <p/>\r </body>\r</TEI>", "//tei:body",
       "<TEI" + tei + ">\r <body>\r  <p/>\r <entry/>\r </body>\r</TEI>"},
  };
  for (const Case& c : cases) {
    // A simple path streams; with a predicate the same element comes from the tree.
    for (const std::string& xpath : {c.xpath, c.xpath + "[true()]"}) {
      const gs::SnippetAppend done = gs::AppendSnippet(c.document, xpath, "<entry/>", false);
      ASSERT_TRUE(done.text) << xpath << " in " << c.document;
      EXPECT_EQ(*done.text, c.expected) << xpath;
    }
  }
}

// The paths followed through the streaming text pick the element XPath
// picks on the tree (a predicate that keeps every node sends the same
// path to the tree).
TEST(SnippetText, SimplePathsPickWhatXPathPicks) {
  const std::string document =
      "<TEI xmlns=\"" + kTei + "\" xmlns:x=\"urn:x\"><teiHeader><p>h</p></teiHeader>\n<text>"
      "<div><p>a</p><div><p>b</p><x:p/><p xmlns=\"\"/></div></div><body/></text></TEI>";
  const char* const paths[] = {"//tei:p",   "/tei:TEI/tei:text//tei:p", "//tei:div//tei:div/tei:p", "//*",
                               "//tei:*",   "/tei:TEI/*/tei:body",      "/*/tei:text/*",             "//p",
                               "/tei:text", "//tei:div/tei:div",        "//tei:nothing"};
  for (const std::string path : paths) {
    const gs::SnippetAppend streamed = gs::AppendSnippet(document, path, "<n/>", false);
    const gs::SnippetAppend tree = gs::AppendSnippet(document, path + "[true()]", "<n/>", false);
    EXPECT_EQ(streamed.text, tree.text) << path;
    EXPECT_EQ(streamed.message, tree.message) << path;
  }
  // What no simple path is: each still works, through the tree.
  for (const std::string path : {"//tei:body[1]", "(//tei:p)[2]", "//tei:p | //tei:body", "// tei:body",
                                 "//tei:div/..", "/descendant::tei:body", "tei:TEI/tei:text/tei:body"}) {
    const gs::SnippetAppend done = gs::AppendSnippet(document, path, "<n/>", false);
    ASSERT_TRUE(done.text) << path;
    EXPECT_NE(done.text->find("<n/>"), std::string::npos) << path;
  }
}

// Persian text before the element, beyond the parser's first buffers: byte
// and character offsets differ all the way.
TEST(SnippetText, AppendedAfterMuchNonLatinText) {
  std::string entries;
  for (int i = 0; i < 2000; ++i) entries += "      <entry><form><orth>کتاب‌خانه</orth></form></entry>\r\n";
  const std::string before = "<?xml version=\"1.0\"?>\r\n<TEI xmlns=\"" + kTei + "\">\r\n   <body>\r\n" + entries + "   ";
  const std::string after = "</body>\r\n   <back><p>پایان</p></back>\r\n</TEI>\r\n";
  const std::string snippet = "<entry xml:id=\"e1\">\r\n   <form><orth>فارسی</orth></form>\r\n</entry>";
  const gs::SnippetAppend done = gs::AppendSnippet(before + after, "//tei:body", snippet, false);
  ASSERT_TRUE(done.text);
  EXPECT_EQ(*done.text, before + snippet + "\r\n   " + after);
}

TEST(SnippetText, AppendRefusals) {
  struct Case {
    std::string doc, xpath, snippet;
    bool message;
  };
  const Case cases[] = {
      {document(), "//tei:body[", "<entry/>", true},         // rejected XPath: its message
      {document(), "//tei:back", "<entry/>", false},         // nothing selected
      {document(), "//tei:body/@n", "<entry/>", false},      // no element
      {"<TEI><body>", "//body", "<entry/>", false},          // document does not parse
      {document(), "//tei:body", "<a/><b/>", true},          // snippet does not parse alone
      {document(), "//tei:body", "<a>", true},
  };
  for (const Case& c : cases) {
    const gs::SnippetAppend done = gs::AppendSnippet(c.doc, c.xpath, c.snippet, false);
    EXPECT_FALSE(done.text) << c.xpath << " " << c.snippet;
    EXPECT_EQ(!done.message.empty(), c.message) << c.xpath << " " << c.snippet;
  }
}

TEST(SnippetText, LiteralReplacement) {
  EXPECT_EQ(gs::ReplaceLiterally("a.b.c", ".", "\r\n"), "a\r\nb\r\nc");
  EXPECT_EQ(gs::ReplaceLiterally("abc", "", "x"), "abc");
}

namespace {

const std::string kRules =
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>"
    "<fs type=\"attribute\"><f name=\"attr\">type</f><f name=\"matchString\" fVal=\"trans\"/>"
    "<f name=\"filePath\"><string>{basePath}/types.xml</string></f>"
    "<f name=\"elementPath\"><string>//item</string></f><f name=\"selectPath\" fVal=\"@n\"/>"
    "<f name=\"prefix\" fVal=\"#\"/><f name=\"ensurePrefixHash\"><binary value=\"true\"/></f></fs>"
    "<fs type=\"attribute\"><f name=\"attr\">type</f><f name=\"matchString\"><string>self::cit[@type]</string></f>"
    "<f name=\"filePath\" fVal=\"{self}\"/><f name=\"selectPath\"><string>@xml:id</string></f>"
    "<f name=\"altPath\" fVal=\"@alt\"/><f name=\"explanationPath\" fVal=\"{.}\"/></fs>"
    "<fs type=\"attribute\"><f name=\"attr\">type</f><f name=\"matchString\" fVal=\"self::tei:rs[@type='y']\"/>"
    "<f name=\"filePath\" fVal=\"rs.xml\"/></fs>"
    "<fs type=\"attribute\"><f name=\"attr\">type</f><f name=\"matchString\" fVal=\"self::[\"/></fs>"
    "<fs type=\"attribute\"><f name=\"attr\">type</f><f name=\"filePath\" fVal=\"never.xml\"/></fs>"
    "<fs type=\"attribute\"><f name=\"attr\">ana</f><f name=\"matchString\" fVal=\"trans\"/></fs>"
    "</body></text></TEI>";

std::vector<std::string> files(const std::vector<gs::AttributeListCall>& calls) {
  std::vector<std::string> names;
  for (const gs::AttributeListCall& call : calls) names.push_back(call.file);
  return names;
}

}  // namespace

TEST(AttributeLists, RulesThatMatchTheValueOrTheTag) {
  const auto calls = gs::MatchingAttributeLists(kRules, "<cit type=\"trans\">", "cit", "type", "trans", "/base");
  ASSERT_EQ(files(calls), (std::vector<std::string>{"/base/types.xml", "{self}"}));
  EXPECT_EQ(calls[0].displayList, "//item");
  EXPECT_EQ(calls[0].value, "@n");
  EXPECT_EQ(calls[0].prefix, "#");
  EXPECT_EQ(calls[0].ensureHash, "true");
  // The display list of an earlier matching rule stays.
  EXPECT_EQ(calls[1].displayList, "//item");
  EXPECT_EQ(calls[1].value, "@xml:id");
  EXPECT_EQ(calls[1].alternate, "@alt");
  EXPECT_EQ(calls[1].explanation, "{.}");
}

TEST(AttributeLists, TagShapesAndPrefixes) {
  struct Case {
    const char* tag;
    const char* ele;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"<cit type=\"x\"/>", "cit", {"{self}"}},
      {"<cit type=\"x\">", "cit", {"{self}"}},
      {"<quote type=\"x\">", "quote", {}},
      {"</cit>", "cit", {}},
      // ":" is read as "_" in the tag, the name and the match string alike.
      {"<tei:rs type=\"y\">", "tei:rs", {"rs.xml"}},
      {"<tei:rs type=\"z\"/>", "tei:rs", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(files(gs::MatchingAttributeLists(kRules, c.tag, c.ele, "type", "x", "/base")), c.files) << c.tag;
}

TEST(AttributeLists, NothingFromOtherAttributesOrBadRules) {
  EXPECT_TRUE(gs::MatchingAttributeLists(kRules, "<cit n=\"trans\">", "cit", "n", "trans", "/b").empty());
  EXPECT_TRUE(gs::MatchingAttributeLists("<fs type=", "<cit type=\"a\">", "cit", "type", "a", "/b").empty());
  EXPECT_TRUE(gs::MatchingAttributeLists("", "<cit type=\"a\">", "cit", "type", "a", "/b").empty());
}
