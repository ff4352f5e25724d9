// The query window's searches without a window: atoms, blocks of lines,
// lines holding a query, rows, files by kind and XPath hits.
#include <QDir>
#include <QFile>

#include "gs_test.h"
#include "lz_types.h"
#include "query_search.h"

namespace {

using gs::BlockHit;
using gs::BlockQueryOptions;

std::vector<std::string_view> lines(const std::vector<std::string>& texts) {
  return std::vector<std::string_view>(texts.begin(), texts.end());
}

std::vector<std::pair<std::string, size_t>> blocks(const std::vector<std::string>& texts, const std::string& query,
                                                   BlockQueryOptions options = {}) {
  std::vector<std::pair<std::string, size_t>> found;
  for (const BlockHit& hit : gs::FindLineBlocks(lines(texts), gs::QueryAtoms(query), options))
    found.emplace_back(hit.contents, hit.lastLine);
  return found;
}

using Found = std::vector<std::pair<std::string, size_t>>;

}  // namespace

TEST(QuerySearch, AtomsAreThePiecesBetweenPlusSignsThatAreNotBlank) {
  const struct {
    const char* query;
    std::vector<std::string> atoms;
  } cases[] = {{"a+b", {"a", "b"}},  {" a + b", {" a ", " b"}}, {"+ + ", {}}, {"", {}},
               {"+", {}},            {"Haus", {"Haus"}},         {"a++b+", {"a", "b"}}};
  for (const auto& c : cases) EXPECT_EQ(gs::QueryAtoms(c.query), c.atoms) << c.query;
}

TEST(QuerySearch, BlocksOfConsecutiveLinesHoldOneAtomEach) {
  const std::vector<std::string> text = {"  <orth>a</orth>", "<x>b</x>", "a", "", "b", "a", "ab", "b"};
  // The hit shows the block's lines trimmed, each after a blank, and points
  // at its last line; a blank line breaks a block; the last line can end one.
  EXPECT_EQ(blocks(text, "a+b"), (Found{{" <orth>a</orth> <x>b</x>", 1}, {" a ab", 6}, {" ab b", 7}}));
  EXPECT_EQ(blocks(text, "b"), (Found{{" <x>b</x>", 1}, {" b", 4}, {" ab", 6}, {" b", 7}}));
  EXPECT_EQ(blocks(text, "a+b+a+b+a+b+a+b+a"), Found{}) << "more atoms than lines";
  EXPECT_EQ(blocks(text, "+"), Found{}) << "no atoms, no hits";
  EXPECT_EQ(blocks({}, "a"), Found{});
}

TEST(QuerySearch, CaseInsensitiveBlocksLowerBothSidesAlsoBeyondAscii) {
  const std::vector<std::string> text = {"ÄPFEL und Birnen", "\xD8\xA8\xD8\xA7\xD8\xA8", "STRASSE"};
  BlockQueryOptions options;
  EXPECT_EQ(blocks(text, "äpfel", options), Found{});
  options.caseInsensitive = true;
  EXPECT_EQ(blocks(text, "äpfel+\xD8\xA8\xD8\xA7", options), (Found{{" ÄPFEL und Birnen \xD8\xA8\xD8\xA7\xD8\xA8", 1}}));
  EXPECT_EQ(blocks(text, "birnen", options), (Found{{" ÄPFEL und Birnen", 0}}));
  EXPECT_EQ(blocks(text, "Strasse", options), (Found{{" STRASSE", 2}}));
  EXPECT_EQ(blocks(text, "straße", options), (Found{{" STRASSE", 2}})) << "ß folds to ss";
}

// Case folding reads I, ı, İ and i as a Turkish reader does (dotted i and
// İ one letter, dotless ı and its capital another) while a plain capital I,
// also the capital of i in other languages, matches both.
TEST(QuerySearch, CaseInsensitiveSearchFoldsTheILettersAsTurkishReadersExpect) {
  const std::vector<std::string> text = {"<orth>İngiliz</orth>", "<orth>ılık</orth>", "<orth>ilik</orth>",
                                         "<orth>ILIK</orth>", "<orth>Iceland</orth>", "<orth>İLİK</orth>"};
  BlockQueryOptions options;
  options.caseInsensitive = true;
  const struct {
    const char* query;
    std::vector<size_t> lines;
  } cases[] = {
      {"ingiliz", {0}}, {"İNGİLİZ", {0}}, {"INGILIZ", {0}},     {"ılık", {1, 3}}, {"ILIK", {1, 2, 3, 5}},
      {"ilik", {2, 3, 5}}, {"İlik", {2, 3, 5}}, {"iceland", {4}}, {"ICELAND", {4}},
  };
  for (const auto& c : cases) {
    std::vector<size_t> found;
    for (const auto& [contents, line] : blocks(text, c.query, options)) found.push_back(line);
    EXPECT_EQ(found, c.lines) << c.query;
    std::string joined;
    for (const std::string& line : text) joined += line + "\n";
    EXPECT_EQ(gs::LinesHoldingQuery(joined, c.query), c.lines) << c.query << " over whole lines";
  }
}

TEST(QuerySearch, TokenModeMatchesThePatternOnTheTextOfTokenLinesOnly) {
  const std::vector<std::string> text = {"<w xml:id=\"w1\" lemma=\"haus\">Haus</w>", "<s>Haus</s>", "<pc>.</pc>",
                                         "<seg type=\"x\"><w>Bau</w></seg>", "<w/>", "Haus"};
  BlockQueryOptions options;
  options.inTokensOnly = true;
  // "+" separates atoms, so a pattern repeats with braces.
  EXPECT_EQ(blocks(text, "^Ha{1,2}us$", options), (Found{{" <w xml:id=\"w1\" lemma=\"haus\">Haus</w>", 0}}));
  EXPECT_EQ(blocks(text, "^[.]$", options), (Found{{" <pc>.</pc>", 2}}));
  options.hideTags = true;
  EXPECT_EQ(blocks(text, "Haus+\\.", options), Found{}) << "the s line between is no token line";
  EXPECT_EQ(blocks(text, "\\.+Bau", options), (Found{{" . Bau", 3}}));
  // An invalid pattern is named; nothing is searched.
  try {
    blocks(text, "Ha(us", options);
    ADD_FAILURE() << "no error";
  } catch (const gs::Error& e) {
    EXPECT_NE(std::string(e.what()).find("\"Ha(us\" is not a valid regular expression"), std::string::npos) << e.what();
  }
}

TEST(QuerySearch, LinesHoldingTheWholeQueryCompareUpperCased) {
  const std::string text = "one a+b\r\nA+B two\nstraße\rno\r\n\xD9\x85\xDB\x8C\xD8\xB2 a+B\r\n";
  EXPECT_EQ(gs::LinesHoldingQuery(text, "a+b"), (std::vector<size_t>{0, 1, 4}));
  // Upper-casing makes "ß" two letters; the lines still count right.
  EXPECT_EQ(gs::LinesHoldingQuery(text, "STRASSE"), (std::vector<size_t>{2}));
  EXPECT_EQ(gs::LinesHoldingQuery(text, "no"), (std::vector<size_t>{3})) << "after a lone CR";
  EXPECT_EQ(gs::LinesHoldingQuery(text, "\xD9\x85\xDB\x8C\xD8\xB2"), (std::vector<size_t>{4}));
  EXPECT_EQ(gs::LinesHoldingQuery(text, ""), (std::vector<size_t>{}));
  // A query that begins with a line break (pasted with it) ends; the search
  // once found it at the same place for ever.
  // A match that begins with a line's break counts for that line.
  // The LF of a CR LF break is that line's as a lone LF is, in ASCII text
  // and beyond it.
  const struct {
    std::string text, query;
    std::vector<size_t> lines;
  } breaks[] = {
      {"one\nA+B two", "\nA+B", {0}},
      {"one\r\nA+B two", "\nA+B", {0}},
      {"\xD9\x85\r\n\xD8\xB2 a", "\n\xD8\xB2", {0}},
      {"x\n\ny", "\n", {0, 1}},
      {"x\r\n\r\ny", "\n", {0, 1}},
      {"x\r\n", "\n", {0}},
      {"x\r\ny\r\n", "\r\n", {0, 1}},
  };
  for (const auto& c : breaks) {
    const std::vector<size_t> found = gs::LinesHoldingQuery(c.text, c.query);
    EXPECT_EQ(found, c.lines) << c.text;
    for (const size_t line : found) EXPECT_LT(line, gs::TextLines(c.text).size()) << c.text;
  }
  EXPECT_EQ(gs::TextLines(text).size(), 5u);
}

// Letters outside ASCII that fold into it (the Kelvin sign, long s, ß, İ)
// or that a capital I matches (ı) are found by plain ASCII queries too, in
// files that otherwise hold Latin, Persian or Arabic text.
TEST(QuerySearch, AsciiQueriesFindTheLettersThatFoldIntoAscii) {
  const std::string persian = "<orth>\xD8\xAE\xD8\xA7\xD9\x86\xD9\x87</orth> <def>HOUSE</def>";
  const struct {
    std::string text;
    const char* query;
    std::vector<size_t> lines;
  } cases[] = {
      {"<orth>huis</orth>\r\n" + persian + "\r\n<orth>Haus</orth>", "house", {1}},
      {"<orth>huis</orth>\r\n" + persian + "\r\n<orth>Haus</orth>", "HAUS", {2}},
      {"a\n<x>10 \u212A</x>\nkelvin", "10 k", {1}},
      {"a\n<orth>Ha\u017Fe</orth>", "HASE", {1}},
      {"Gr\u00FC\u00DFe\nGR\u00DCSSE", "SSE", {0, 1}},
      {"\u1E9E\r\nss", "ss", {0, 1}},
      {"\u0130stanbul\n\u0131rmak", "istanbul", {0}},
      {"\u0130stanbul\n\u0131rmak\nIrmak", "Irmak", {1, 2}},
      {"\u0130stanbul\n\u0131rmak\nIrmak", "irmak", {2}},
      {"\u00E4rger\nAERGER", "aerger", {1}},
      {"\u0131rmak \u00DF\nIRMAK", "RMAK SS", {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(gs::LinesHoldingQuery(c.text, c.query), c.lines) << c.query << " in " << c.text;
}

TEST(QuerySearch, RowsAreTrimmedAndLoseTheirTagsWhenAsked) {
  EXPECT_EQ(gs::HitRowText("   <w n=\"1\"> Haus</w>  ", false), "<w n=\"1\"> Haus</w>");
  EXPECT_EQ(gs::HitRowText("   <w n=\"1\"> Haus</w>  ", true), "Haus");
  EXPECT_EQ(gs::HitRowText(" <orth>a</orth> <x>b</x>", true), "a b");
}

class QueryFiles : public gs::test::ProgramFolderTest {
 protected:
  std::string file(const QString& name, const QByteArray& content) {
    return writeProgramFile("files/" + name, content).toStdString();
  }
};

TEST_F(QueryFiles, FilesAreReadByKindAsTheyHoldTheirText) {
  const struct {
    const char* name;
    gs::QueryFileKind kind;
  } kinds[] = {{"a.xml", gs::QueryFileKind::Xml},         {"a.XHTML", gs::QueryFileKind::Xml},
               {"a.xsl", gs::QueryFileKind::Xml},         {"a.tei", gs::QueryFileKind::Xml},
               {"a.html", gs::QueryFileKind::PlainLines}, {"a.txtl", gs::QueryFileKind::PlainLines},
               {"a.txt", gs::QueryFileKind::None},        {"a.xml.bak", gs::QueryFileKind::None}};
  for (const auto& k : kinds) EXPECT_EQ(gs::QueryFileKindOf(k.name), k.kind) << k.name;

  std::string text, error;
  gs::DocumentFormat format;
  // Latin-1 comes back as UTF-8; the layout stays.
  const std::string latin = file("latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\r\n  <b>Stra\xDF" "e</b>\r\n</a>\r\n");
  ASSERT_TRUE(gs::ReadQueryFile(latin, gs::QueryFileKind::Xml, text, format, error)) << error;
  EXPECT_EQ(gs::LinesHoldingQuery(text, "straße"), (std::vector<size_t>{2}));
  EXPECT_EQ(format.lineBreak, "\r\n");

  // Binary text files are searched as their bytes stand.
  const std::string binary = file("binary.html", QByteArray("\x00\xFF\xFE\x01<a>\n", 8));
  ASSERT_TRUE(gs::ReadQueryFile(binary, gs::QueryFileKind::PlainLines, text, format, error));
  EXPECT_EQ(gs::LinesHoldingQuery(text, "<A>"), (std::vector<size_t>{0}));

  // An XML file that is not well-formed or not valid in its encoding, and
  // a folder, give no text and a reason.
  const std::string broken = file("broken.xml", "<a><b></a>");
  const std::string latinWithoutDeclaration = file("nodecl.xml", "<a>Stra\xDF" "e</a>");
  QDir().mkpath(programPath("files/folder.xml"));
  for (const std::string& path : {broken, latinWithoutDeclaration, programPath("files/folder.xml").toStdString()}) {
    error.clear();
    EXPECT_FALSE(gs::ReadQueryFile(path, gs::QueryFileKindOf(path), text, format, error)) << path;
    EXPECT_EQ(text, "") << path;
    EXPECT_NE(error, "") << path;
  }
  EXPECT_NE(error.find("folder.xml"), std::string::npos);
}

TEST(QuerySearch, XPathHitsKeepTheirBlanksOnOneLine) {
  const std::string text =
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n  <entry>\n    <orth><hi>Bau</hi> <hi>Stelle</hi></orth>\n"
      "  </entry>\n  <entry><orth>\xD8\xA8\xD8\xA7\xD8\xA8</orth></entry>\n</TEI>\n";
  EXPECT_EQ(gs::XPathHitTexts(text, "//tei:orth"),
            (std::vector<std::string>{
                "<orth xmlns=\"http://www.tei-c.org/ns/1.0\"><hi>Bau</hi> <hi>Stelle</hi></orth>",
                "<orth xmlns=\"http://www.tei-c.org/ns/1.0\">\xD8\xA8\xD8\xA7\xD8\xA8</orth>"}));
  const std::vector<std::string> entries = gs::XPathHitTexts(text, "//tei:entry[1]");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0],
            "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"> <orth><hi>Bau</hi> <hi>Stelle</hi></orth> </entry>");
  EXPECT_TRUE(gs::XPathHitTexts("<a><b></a>", "//b").empty()) << "a text that does not parse";

  EXPECT_EQ(gs::XPathProblem("//tei:entry[@xml:id]"), "");
  for (const char* rejected : {"//tei:entry[", "//foo:bar", "count(//a)"}) {
    EXPECT_NE(gs::XPathProblem(rejected), "") << rejected;
    EXPECT_THROW(gs::XPathHitTexts(text, rejected), gs::Error) << rejected;
  }
}
