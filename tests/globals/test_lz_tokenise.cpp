#include <QLabel>
#include <gtest/gtest.h>

#include "lz_doctext.h"
#include "lz_ling_tokenise.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_types.h"
#include "lz_xml.h"

namespace {

const std::string W = "<w xml:id=\"{wid}\">";
const std::string WJ = "<w xml:id=\"{wid}\" join=\"right\">";
const std::string PC = "<pc type=\"ws\" xml:id=\"{pcid}\">";
const std::string PCJ = "<pc type=\"ws\" xml:id=\"{pcid}\" join=\"right\">";
const std::string SEG = "<seg type=\"ws\" xml:id=\"{segid}\" xml:space=\"preserve\"> </seg>";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\r\n") + l;
  return out;
}

std::string Tokens(const std::string& s, const std::string& punctuations) {
  return TokenizeTeiString(s, "w", "seg", "pc", punctuations, false);
}

std::string Joined(const std::string& s, const std::string& punctuations) {
  return TokenizeTeiString_Join(s, "w", "pc", punctuations, false);
}

std::string Tei(const std::string& body) {
  return "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>" + body + "</body></text></TEI>";
}

// The body of a TEI document as the routines return it.
std::string Body(const std::string& tei) {
  const size_t b = tei.find("<body>"), e = tei.find("</body>");
  return b == std::string::npos || e == std::string::npos ? tei : tei.substr(b + 6, e - b - 6);
}

TStringList* Separators(std::initializer_list<const char*> seps) {
  TStringList* list = CreateStringList();
  for (const char* s : seps) list->Add(s);
  return list;
}

}  // namespace

TEST(Tokenise, TokenLines) {
  struct Case {
    std::string text, punctuations, expected;
  } cases[] = {
      {"Hello, world.", " ,.", Lines({W + "Hello</w>", PC + ",</pc>", SEG, W + "world</w>", PC + ".</pc>"})},
      {"two words", ",.", W + "two words</w>"},
      // Two blanks are one after reducing, three are two.
      {"a  b", " ", Lines({W + "a</w>", SEG, W + "b</w>"})},
      {"a   b", " ", Lines({W + "a</w>", SEG, SEG, W + "b</w>"})},
      {"  a\r\nb  ", " ", Lines({W + "a</w>", SEG, W + "b</w>"})},
      {"one<lb/>two <hi rend=\"x\">three</hi>", " ",
       Lines({W + "one</w>", "<lb/>", W + "two</w>", SEG, "<hi rend=\"x\">", W + "three</w>", "</hi>"})},
      // References are one unit, also with ";", "&" and "#" as punctuation.
      {"caf&#xe9; &amp; co&#59;s;", " ;&#",
       Lines({W + "caf&#xe9;</w>", SEG, W + "&amp;</w>", SEG, W + "co&#59;s</w>", PC + ";</pc>"})},
      {"a & b;", " ;", Lines({W + "a</w>", SEG, W + "&</w>", SEG, W + "b</w>", PC + ";</pc>"})},
      {"", " ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text, c.punctuations), c.expected) << c.text;
}

TEST(Tokenise, JoinMode) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"Hello, world.", Lines({WJ + "Hello</w>", PC + ",</pc>", WJ + "world</w>", PCJ + ".</pc>"})},
      // The very next token decides: a word before a tag joins.
      {"a<lb/> b", Lines({WJ + "a</w>", "<lb/>", WJ + "b</w>"})},
      {"x &amp; y", Lines({W + "x</w>", W + "&amp;</w>", WJ + "y</w>"})},
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(c.text, " ,.;&"), c.expected) << c.text;
}

TEST(Tokenise, TokeniseSentences) {
  const std::string doc = Tei(
      "<p><s>Hi, <hi rend=\"a.b:c\">you</hi>.</s></p><head>Top</head><s>&lt;x&gt; &amp;</s>");
  QLabel panel, expectedPanel;
  const std::string result =
      TokeniseSentences(doc, "//tei:s | //tei:head", "w", "seg", "pc", " ,.", false, false, &panel);
  // A document without line ends gets CR LF between the new tokens.
  EXPECT_EQ(Body(result),
            "<p><s>\r\n" + W + "Hi</w>\r\n" + PC + ",</pc>\r\n" + SEG + "\r\n<hi rend=\"a.b:c\">\r\n" + W +
                "you</w>\r\n</hi>\r\n" + PC + ".</pc></s></p><head>\r\n" + W + "Top</w></head><s>\r\n" + W +
                "&lt;x&gt;</w>\r\n" + SEG + "\r\n" + W + "&amp;</w></s>")
      << result;
  SetText(&expectedPanel, 3, 3);
  EXPECT_EQ(panel.text(), expectedPanel.text());

  const std::string joined = TokeniseSentences(Tei("<s>a b.</s>"), "//tei:s", "w", "seg", "pc", " .", true, false,
                                               nullptr);
  EXPECT_EQ(Body(joined), "<s>\r\n" + W + "a</w>\r\n" + WJ + "b</w>\r\n" + PCJ + ".</pc></s>");

  // The tokenised tokens parse again as TEI elements.
  const gs::XmlNodeList words = X_SelectNodes(result, "//tei:w");
  ASSERT_FALSE(words.isNull());
  EXPECT_EQ(words.length(), 5);
}

TEST(Tokenise, TokeniseSentencesFailures) {
  EXPECT_EQ(TokeniseSentences("<TEI><s>a</TEI>", "//tei:s", "w", "seg", "pc", " ", false, false, nullptr), "");
  EXPECT_THROW(TokeniseSentences(Tei("<s>a</s>"), "//tei:s[", "w", "seg", "pc", " ", false, false, nullptr),
               gs::Error);
  // "<" as punctuation breaks the markup: that element stays as it was, the
  // next one is still tokenised.
  const std::string result =
      TokeniseSentences(Tei("<s>a <b>c</b></s><s>d</s>"), "//tei:s", "w", "seg", "pc", " <", false, false, nullptr);
  EXPECT_EQ(Body(result), "<s>a <b>c</b></s><s>\r\n" + W + "d</w></s>") << result;

  // Selected text nodes: one word makes one element and takes the text's
  // place; two words are no single element, so that text stays.
  const std::string texts =
      TokeniseSentences(Tei("<s>one</s><s>two words</s>"), "//tei:s/text()", "w", "seg", "pc", " ", false, false,
                        nullptr);
  EXPECT_EQ(Body(texts), "<s>\r\n" + W + "one</w></s><s>two words</s>") << texts;
}

TEST(Tokenise, ChunkSentences) {
  TStringList* seps = Separators({".", "?", ";"});
  std::string msg = "old";
  QLabel panel, expectedPanel;
  std::string result = ChunkSentences(
      Tei("<p>One. Two? Three</p><p>A <hi rend=\"a.b\">b</hi>. C.</p><p>Tom &amp; Jerry; fine.</p>"
          "<p>No <hi>end. here</hi> x.</p><p/>"),
      "//tei:p", "s", msg, seps, &panel);
  EXPECT_EQ(msg, "");
  EXPECT_EQ(Body(result),
            "<p><s>One.</s><s>Two?</s><s>Three</s></p>"
            "<p><s>A <hi rend=\"a.b\">b</hi>.</s><s>C.</s></p>"
            "<p><s>Tom &amp; Jerry;</s><s>fine.</s></p>"
            "<p>No <hi>end. here</hi> x.</p><p/>")
      << result;
  SetText(&expectedPanel, 5, 5);
  EXPECT_EQ(panel.text(), expectedPanel.text());

  result = ChunkSentences("<p>broken", "//tei:p", "s", msg, seps, nullptr);
  EXPECT_EQ(result, "");
  EXPECT_EQ(msg, "Document might not be wellformed");
  DestroyStringList(seps);

  // Without separators the whole content is one sentence.
  EXPECT_EQ(Body(ChunkSentences(Tei("<p>a. b</p>"), "//tei:p", "s", msg, nullptr, nullptr)), "<p><s>a. b</s></p>");
}

// The whole-document runs change the selected paragraphs only: the header,
// the indentation and the line ends around them come back as they were, and
// the markup they add takes the document's line ends. Inside a sentence the
// blank between two inline elements stays.
TEST(Tokenise, WholeDocumentRunsKeepTheLayoutAroundWhatTheyChange) {
  const std::vector<std::string> lines = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">",
      "  <teiHeader>",
      "    <fileDesc>",
      "      <titleStmt><title>كليلة و دمنة</title></titleStmt>",
      "    </fileDesc>",
      "  </teiHeader>",
      "  <text>",
      "    <body>",
      "      <p>كليلة و دمنة. Second one.</p>",
      "",
      "      <p>Tom <hi>and</hi> <hi>Jerry</hi>.</p>",
      "    </body>",
      "  </text>",
      "</TEI>",
  };
  // From the root on (the editor puts the document's own declaration back),
  // every paragraph as one placeholder: what must stay byte for byte.
  auto outsideParagraphs = [](const std::string& text) {
    std::string out;
    size_t from = text.find("<TEI");
    for (size_t at = text.find("<p>"); at != std::string::npos; at = text.find("<p>", from)) {
      out.append(text, from, at - from).append("<p/>");
      from = text.find("</p>", at) + 4;
    }
    return out + text.substr(from);
  };
  TStringList* seps = Separators({"."});
  for (const std::string lineBreak : {"\n", "\r\n"}) {
    std::string doc;
    for (const std::string& line : lines) doc += line + lineBreak;
    std::string msg;
    const std::string chunked = ChunkSentences(doc, "//tei:p", "s", msg, seps, nullptr);
    const std::string tokenised = TokeniseSentences(doc, "//tei:p", "w", "seg", "pc", " .", false, false, nullptr);
    for (const std::string& result : {chunked, tokenised}) {
      ASSERT_FALSE(result.empty()) << msg;
      EXPECT_EQ(outsideParagraphs(result), outsideParagraphs(doc)) << result;
      EXPECT_EQ(gs::WithLineBreaks(result, lineBreak), result) << result;
    }
    EXPECT_NE(chunked.find("<p><s>كليلة و دمنة.</s><s>Second one.</s></p>" + lineBreak), std::string::npos) << chunked;
    EXPECT_NE(chunked.find("<p><s>Tom <hi>and</hi> <hi>Jerry</hi>.</s></p>"), std::string::npos) << chunked;
    EXPECT_NE(tokenised.find("<p>" + lineBreak + W + "كليلة</w>" + lineBreak + SEG + lineBreak), std::string::npos)
        << tokenised;
  }
  DestroyStringList(seps);
}

// A paragraph holding a comment, a processing instruction or a reference to
// an entity the document declares is chunked and tokenised like any other,
// with these kept in place; what still cannot be processed is reported with
// its line and the parser's reason.
TEST(Tokenise, WholeDocumentRunsProcessEveryParagraphOrNameIt) {
  const std::string head = "<!DOCTYPE TEI [\n<!ENTITY ku \"Kurdî\">\n]>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
                           "<text>\n<body>\n";
  const std::string persian = "\u0645\u06CC\u200C\u062E\u0648\u06CE\u0646\u0645";
  const std::string doc = head +
                          "<p>Roma est magna! <!-- why? note! --> Sic.</p>\n"
                          "<p>Lego libros? <?page n=\"2\"?> Ita.</p>\n"
                          "<p>&ku; " + persian + ". Bash.</p>\n"
                          "<p>No <hi>end. here</hi> x.</p>\n"
                          "</body>\n</text>\n</TEI>\n";
  TStringList* seps = Separators({".", "?", "!"});
  std::string msg;
  WholeDocumentReport report;
  const std::string chunked = ChunkSentences(doc, "//tei:p", "s", msg, seps, nullptr, &report);
  DestroyStringList(seps);
  EXPECT_NE(chunked.find("<p><s>Roma est magna!</s><s><!-- why? note! --> Sic.</s></p>"), std::string::npos) << chunked;
  EXPECT_NE(chunked.find("<p><s>Lego libros?</s><s><?page n=\"2\"?> Ita.</s></p>"), std::string::npos) << chunked;
  EXPECT_NE(chunked.find("<p><s>&ku; " + persian + ".</s><s>Bash.</s></p>"), std::string::npos) << chunked;
  EXPECT_EQ(report.selected, 4);
  EXPECT_EQ(report.elementName, "p");
  ASSERT_EQ(report.left.size(), 1u);
  EXPECT_EQ(report.left[0].line, 10);
  EXPECT_FALSE(report.left[0].reason.empty());

  const std::string tokenised =
      TokeniseSentences(doc, "//tei:p", "w", "seg", "pc", " .!?", false, false, nullptr, &report);
  EXPECT_EQ(report.selected, 4);
  EXPECT_TRUE(report.left.empty()) << report.left[0].reason;
  EXPECT_NE(tokenised.find(W + "Roma</w>"), std::string::npos) << tokenised;
  EXPECT_NE(tokenised.find("\n<!-- why? note! -->\n"), std::string::npos) << tokenised;
  EXPECT_NE(tokenised.find("\n<?page n=\"2\"?>\n"), std::string::npos) << tokenised;
  EXPECT_NE(tokenised.find(W + "&ku;</w>"), std::string::npos) << tokenised;
  EXPECT_NE(tokenised.find(W + persian + "</w>"), std::string::npos) << tokenised;
}
