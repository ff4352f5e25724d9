// Corpus markup of a selection or a text without a window: tokens and back,
// sentences, token identifiers, paragraphs, sorted lines, phrase elements
// and merged tokens, in Latin and Arabic script.
#include <gtest/gtest.h>

#include "ling_markup.h"

using gs::ling::TokenNames;

namespace {

// Tokeniser output keeps these three placeholders unfilled, so the expected strings hold {wid},
// {pcid} and {segid}; RenumberTokenIds, tested below, is what replaces them with numbers.
const std::string W = "<w xml:id=\"{wid}\">";
const std::string PC = "<pc type=\"ws\" xml:id=\"{pcid}\">";
const std::string SEG = "<seg type=\"ws\" xml:id=\"{segid}\" xml:space=\"preserve\"> </seg>";

std::string w(const std::string& word) { return W + word + "</w>"; }
std::string pc(const std::string& mark) { return PC + mark + "</pc>"; }

}  // namespace

// Each token goes on its own line joined by CR LF: "Hello, world." with " ,." becomes a word, a
// comma pc, a whitespace seg, a word and a dot pc.
TEST(LingMarkup, TokenisingASelection) {
  const std::string helloWorld =
      w("Hello") + "\r\n" + pc(",") + "\r\n" + SEG + "\r\n" + w("world") + "\r\n" + pc(".");
  const struct {
    const char* name;
    // The punctuation string lists the characters that split tokens; a blank in it becomes the seg
    // element rather than a pc.
    std::string selected, punctuation, expected;
  } cases[] = {
      {"plain text", "Hello, world.", " ,.", helloWorld},
      // The blanks and line breaks around the text stay where they were.
      {"surroundings kept", "  Hello, world.\r\n", " ,.", "  " + helloWorld + "\r\n"},
      // Tokenised text is tokenised afresh: its old token tags go first.
      {"already tokenised",
       "<w xml:id=\"id_w_00001\">Hello</w><pc xml:id=\"p\">,</pc><seg xml:space=\"preserve\"> </seg><w>world</w>"
       "<pc>.</pc>",
       " ,.", helloWorld},
      // Arabic comma splits; the zero-width non-joiner stays inside the word.
      {"Persian", "کتاب\u200Cها، خوب", " ,.\u060C", w("کتاب\u200Cها") + "\r\n" + pc("\u060C") + "\r\n" + SEG +
                                                        "\r\n" + w("خوب")},
      {"blank selection", " \r\n ", " ,.", " \r\n "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gs::ling::TokeniseSelection(c.selected, TokenNames{}, c.punctuation, false), c.expected) << c.name;
}

// ChunkSelection gets the sentence element's name as "s"; the last piece becomes a sentence even
// without a closing mark, as "Two" shows.
TEST(LingMarkup, ChunkingASelection) {
  const struct {
    const char* name;
    std::string selected, expected;
  } cases[] = {
      {"paragraph", "<p>One day. Was it?</p>", "<p><s>One day.</s>\r\n<s>Was it?</s></p>"},
      {"plain text", "One day. Was it?", "<s>One day.</s>\r\n<s>Was it?</s>"},
      {"TEI default namespace dropped", "<p xmlns=\"http://www.tei-c.org/ns/1.0\">One. Two</p>",
       "<p><s>One.</s>\r\n<s>Two</s></p>"},
      // A dot inside a tag is no separator.
      {"dot in a tag", "<p>See <ref target=\"a.xml\">here</ref>. Done</p>",
       "<p><s>See <ref target=\"a.xml\">here</ref>.</s>\r\n<s>Done</s></p>"},
      {"Arabic", "\u062C\u0645\u0644\u0629. \u0623\u062E\u0631\u0649!",
       "<s>\u062C\u0645\u0644\u0629.</s>\r\n<s>\u0623\u062E\u0631\u0649!</s>"},
  };
  for (const auto& c : cases) EXPECT_EQ(gs::ling::ChunkSelection(c.selected, "s"), c.expected) << c.name;
}

// Only the text of w, seg and pc elements comes back, concatenated; markup without tokens and
// markup that does not parse both give an empty string.
TEST(LingMarkup, DetokenisingASelection) {
  const struct {
    const char* name;
    std::string selected, expected;
  } cases[] = {
      {"tokeniser output", w("New") + "\r\n" + SEG + "\r\n" + w("York") + "\r\n" + pc("."), "New York."},
      {"whitespace written tight", "<w>a</w><seg> </seg><w>b</w>", "a b"},
      {"no tokens", "<p>text</p>", ""},
      {"does not parse", "<w>a</w><seg>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gs::ling::DetokeniseSelection(c.selected), c.expected) << c.name;
}

// Each element kind has its own counter from zero, so w, pc, seg and phr all get 00000 here; an
// old identifier or a placeholder is replaced either way.
TEST(LingMarkup, RenumberingTokenIdentifiers) {
  const std::string text =
      "<s>\r\n"
      "  <w xml:id=\"a\">a</w>\r\n"                 // the word equals its old identifier
      "<pc type=\"ws\" xml:id=\"{pcid}\">,</pc>\r\n"
      "<seg type=\"ws\" xml:id=\"{segid}\" xml:space=\"preserve\"> </seg>\r\n"
      "<phr ana=\"#anid_1\" xml:id=\"{id}\">\r\n"
      "<w>no id</w>\r\n"                            // takes a number, keeps its text
      "<w xml:id=\"{wid}\">b</w>\r\n"
      "</phr>\r\n"
      "text with xml:id=\"x\"\r\n"
      "</s>\r\n";
  // The id-less word uses number 00001 without getting an attribute, which is why "b" ends up as
  // id_w_00002; the plain text line holding xml:id is no element and stays.
  const std::string expected =
      "<s>\r\n"
      "  <w xml:id=\"id_w_00000\">a</w>\r\n"
      "<pc type=\"ws\" xml:id=\"id_pc_00000\">,</pc>\r\n"
      "<seg type=\"ws\" xml:id=\"id_seg_00000\" xml:space=\"preserve\"> </seg>\r\n"
      "<phr ana=\"#anid_1\" xml:id=\"id_phr_00000\">\r\n"
      "<w>no id</w>\r\n"
      "<w xml:id=\"id_w_00002\">b</w>\r\n"
      "</phr>\r\n"
      "text with xml:id=\"x\"\r\n"
      "</s>\r\n";
  EXPECT_EQ(gs::ling::RenumberTokenIds(text, TokenNames{}), expected);

  // Five digits are a minimum width.
  std::string many;
  // With 100001 words the last one is numbered 100000, which needs six digits; 31 is the length of
  // its line including CR LF.
  for (int i = 0; i < 100001; ++i) many += "<w xml:id=\"{wid}\">x</w>\r\n";
  const std::string renumbered = gs::ling::RenumberTokenIds(many, TokenNames{});
  EXPECT_EQ(renumbered.substr(renumbered.size() - 31), "<w xml:id=\"id_w_100000\">x</w>\r\n");
}

TEST(LingMarkup, ParagraphsAndSortedLines) {
  // A blank line separates paragraphs and inner blanks of a line stay; input that is only
  // whitespace yields no paragraph at all.
  EXPECT_EQ(gs::ling::MarkupParagraphs("one\r\n\r\n two \r\n"), "<p>one</p>\r\n\r\n<p> two </p>\r\n");
  EXPECT_EQ(gs::ling::MarkupParagraphs(" \r\n"), "");
  // Apple and apple count as one line and Apple is what remains; the result always ends with CR LF
  // even when the input's last line has no break.
  EXPECT_EQ(gs::ling::SortedDistinctLines("pear\r\nApple\r\napple\r\nbanana"), "Apple\r\nbanana\r\npear\r\n");
  EXPECT_EQ(gs::ling::SortedDistinctLines("pear\rApple\napple\r\nbanana\n"), "Apple\r\nbanana\r\npear\r\n")
      << "every kind of line break ends a line";
}

TEST(LingMarkup, PhraseElementAroundTheSelection) {
  // The phr element gets the {id} placeholder, and the selection sits on its own lines between the
  // tags.
  EXPECT_EQ(gs::ling::PhraseElement("<w>a</w>"), "<phr xml:id=\"{id}\">\r\n<w>a</w>\r\n</phr>\r\n");
}

// The texts of all tokens are joined into the first word, which keeps its attributes and the
// indentation before it; other elements such as lb vanish.
TEST(LingMarkup, MergingTokens) {
  const struct {
    const char* name;
    std::string selected, expected;
  } cases[] = {
      // The whitespace element's blank survives.
      {"word, blank, word", "  <w xml:id=\"n\">New</w>\r\n" + SEG + "\r\n<w xml:id=\"y\">York</w>",
       "  <w xml:id=\"n\">New York</w>\r\n"},
      {"other markup dropped", "<w xml:id=\"a\">a</w><lb/><pc>-</pc><w>b</w>", "<w xml:id=\"a\">a-b</w>\r\n"},
      {"TEI namespace",
       "<s xmlns=\"http://www.tei-c.org/ns/1.0\"><w>\u0641\u064A</w><seg xml:space=\"preserve\"> </seg><w>"
       "\u0628\u064A\u062A</w></s>",
       "<w xmlns=\"http://www.tei-c.org/ns/1.0\">\u0641\u064A \u0628\u064A\u062A</w>\r\n"},
      {"no tokens", "<p>a</p>", ""},
      {"does not parse", "<w>a", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gs::ling::MergeTokens(c.selected), c.expected) << c.name;
}

// The original declaration replaces the one the rewrite produced; without an original declaration
// the rewrite loses its own, and a rewrite without one gets the original's placed in front.
TEST(LingMarkup, WholeDocumentRewriteKeepsItsDeclaration) {
  const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI/>\r\n";
  const std::string written = "<?xml version=\"1.0\"?>\r\n<TEI><s/></TEI>\r\n";
  EXPECT_EQ(gs::ling::KeepDeclaration(declared, written),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI><s/></TEI>\r\n");
  EXPECT_EQ(gs::ling::KeepDeclaration("<TEI/>", written), "<TEI><s/></TEI>\r\n");
  EXPECT_EQ(gs::ling::KeepDeclaration(declared, "<TEI/>"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI/>");
}
