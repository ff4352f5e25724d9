// Linking words and phrases to annotation entries, and the recording
// stretch of a time anchor, without a window.
#include <gtest/gtest.h>

#include "ling_annotate.h"

using gs::ling::AnnotationLookup;

namespace {

const std::string SEG = "<seg type=\"ws\" xml:space=\"preserve\"> </seg>";

// Five closing lines that end every fixture (never looked at).
std::vector<std::string> withTail(std::vector<std::string> lines) {
  for (const char* end : {"</s>", "</p>", "</body>", "</text>", "</TEI>"}) lines.push_back(end);
  return lines;
}

AnnotationLookup entries() {
  AnnotationLookup lookup;
  lookup.Add("New York", "anid_1");
  lookup.Add("house", "anid_2");
  lookup.Add("a big red house", "anid_3");
  lookup.Add("\u0628\u064A\u062A", "anid_4");
  return lookup;
}

// Text with its phrase runs wrapped; Reduced receives the compared lines.
std::string annotated(const std::string& Text, const AnnotationLookup& Entries, std::string& Reduced) {
  std::vector<std::string> lines = gs::ling::SplitLines(Text);
  for (const gs::LineInsertion& mark : gs::ling::PhraseMarks(gs::ling::FindPhraseRuns(Text, Entries, Reduced, {}))) {
    std::string& line = lines.at(static_cast<size_t>(mark.line));
    line = mark.atEnd ? line + mark.text : mark.text + line;
  }
  return gs::ling::JoinLines(lines);
}

}  // namespace

TEST(LingAnnotate, WordsGetTheirAnnotation) {
  std::vector<std::string> lines = {
      "<w xml:id=\"a\">House</w>",                 // case does not matter
      "  <w ana=\"#old\" xml:id=\"b\">house</w>",  // its reference is replaced
      "<w>car</w>",
      "<pc>house</pc>",
      "<w>\u0628\u064A\u062A</w>",
      "<w>house</w>",  // the fifth line from the end is not looked at
      "</p>", "</body>", "</text>", "</TEI>",
  };
  std::vector<std::string> expected = lines;
  expected[0] = "<w ana=\"#anid_2\" xml:id=\"a\">House</w>";
  expected[1] = "  <w ana=\"#anid_2\" xml:id=\"b\">house</w>";
  expected[4] = "<w ana=\"#anid_4\">\u0628\u064A\u062A</w>";
  EXPECT_EQ(gs::ling::AnnotateWords(lines, entries(), {}), 3);
  EXPECT_EQ(lines, expected);
}

TEST(LingAnnotate, PhrasesAreWrapped) {
  std::vector<std::string> lines = withTail({
      "<s>",
      "<w>new</w>",
      SEG,
      "<w>YORK</w>",
      "<phr ana=\"#anid_9\" xml:id=\"x\">",  // an old phr line joins no span
      "<w>a</w>",
      SEG,
      "<w>big</w>",
      SEG,
      "<w>red</w>",
      SEG,
      "<w>house</w>",
      "</phr>",
      "<lb/>",
      "</s>",
      "<s>",
      "<w>x</w>",
      "<w>y</w>",
      "<w>z</w>",
      "<w>x</w>",
      "<w>y</w>",
  });
  // A run of seven lines is too long; the six-line run "a big red" is not
  // an entry, so the inner words stay as they were. A real line-break
  // element stays.
  std::vector<std::string> expected = lines;
  expected[1] = "<phr ana=\"#anid_1\" xml:id=\"{id}\">\r\n<w>new</w>";
  expected[3] = "<w>YORK</w>\r\n</phr>";
  std::string reduced;
  EXPECT_EQ(annotated(gs::ling::JoinLines(lines), entries(), reduced), gs::ling::JoinLines(expected));
  const std::vector<std::string> compared = gs::ling::SplitLines(reduced);
  EXPECT_EQ(compared.size(), lines.size());
  EXPECT_EQ(compared[2], " ");
  EXPECT_EQ(compared[4], "");
}

// Every line is walked, the last one too; a second run leaves what the
// first one wrapped as it is.
TEST(LingAnnotate, PhrasesToTheLastLineAndOnlyOnce) {
  const std::string text = gs::ling::JoinLines({"<p>", "<w>x</w>", "<w>New</w>", SEG, "<w>York</w>"});
  std::string reduced;
  const std::string once = annotated(text, entries(), reduced);
  EXPECT_EQ(once, gs::ling::JoinLines({"<p>", "<w>x</w>", "<phr ana=\"#anid_1\" xml:id=\"{id}\">\r\n<w>New</w>", SEG,
                                       "<w>York</w>\r\n</phr>"}));
  EXPECT_EQ(annotated(once, entries(), reduced), once);
}

TEST(LingAnnotate, LongerRunsEndWithAnEmptyLine) {
  AnnotationLookup lookup;
  lookup.Add("a big house", "anid_5");
  std::vector<std::string> lines = withTail(
      {"<w>a</w>", SEG, "<w>big</w>", SEG, "<w>house</w>", "<p>", "<p>", "<p>", "<p>", "<p>", "<p>"});
  std::vector<std::string> expected = lines;
  expected[0] = "<phr ana=\"#anid_5\" xml:id=\"{id}\">\r\n<w>a</w>";
  expected[4] = "<w>house</w>\r\n\r\n</phr>";
  std::string reduced;
  EXPECT_EQ(annotated(gs::ling::JoinLines(lines), lookup, reduced), gs::ling::JoinLines(expected));
}

TEST(LingAnnotate, PhraseTextsAreComparedAsWholeSpans) {
  AnnotationLookup lookup;
  lookup.Add("\u00C9COLE NORMALE", "anid_1");                               // folded beyond ASCII
  lookup.Add("\u06A9\u062A\u0627\u0628\u200C\u0647\u0627 \u062E\u0648\u0628", "anid_2");  // Persian, ZWNJ inside
  lookup.Add("\u20AC", "anid_3");                                            // whole only when joined
  const std::string tail = "</s>\n</p>\n</body>\n</text>\n</TEI>";
  const struct {
    const char* name;
    std::string text, expected;
  } cases[] = {
      {"letter case beyond ASCII",
       "<w>\u00E9cole</w>\n" + SEG + "\n<w>Normale</w>\n<p>\n<p>\n<p>\n" + tail,
       "<phr ana=\"#anid_1\" xml:id=\"{id}\">\r\n<w>\u00E9cole</w>\r\n" + SEG + "\r\n<w>Normale</w>\r\n</phr>\r\n"},
      {"Persian with a zero-width non-joiner",
       "<w>\u06A9\u062A\u0627\u0628\u200C\u0647\u0627</w>\n" + SEG + "\n<w>\u062E\u0648\u0628</w>\n<p>\n<p>\n<p>\n" + tail,
       "<phr ana=\"#anid_2\" xml:id=\"{id}\">\r\n<w>\u06A9\u062A\u0627\u0628\u200C\u0647\u0627</w>\r\n" + SEG +
           "\r\n<w>\u062E\u0648\u0628</w>\r\n</phr>\r\n"},
      // Bytes that are no text on their own line still join into one
      // character.
      {"a character split over three lines", "<w>\xE2</w>\n<w>\x82</w>\n<w>\xAC</w>\n<p>\n<p>\n<p>\n" + tail,
       "<phr ana=\"#anid_3\" xml:id=\"{id}\">\r\n<w>\xE2</w>\r\n<w>\x82</w>\r\n<w>\xAC</w>\r\n</phr>\r\n"},
  };
  for (const auto& c : cases) {
    std::string reduced;
    // Line feeds and a last line without a break come back as CR LF lines.
    EXPECT_EQ(annotated(c.text, lookup, reduced), c.expected + "<p>\r\n<p>\r\n<p>\r\n" + gs::ling::JoinLines(gs::ling::SplitLines(tail)))
        << c.name;
  }
}

TEST(LingAnnotate, TheAnchorBeforeTheCaret) {
  const std::string text =
      "<annotationBlock start=\"#T1\">\r\n<u>one</u>\r\n</annotationBlock>\r\n"
      "<anchor synch=\"#T2\"/><anchor xml:id=\"n\"/>\r\n<u>two</u>";
  const struct {
    const char* name;
    std::string before;
    std::string expected;
  } cases[] = {
      {"annotationBlock start", "<u>one", "T1"},
      {"anchor synch; an anchor without time passed over", "<u>two", "T2"},
      {"nothing before", "<annotationBlock", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gs::ling::AudioAnchorBefore(text, text.find(c.before)), c.expected) << c.name;
}

TEST(LingAnnotate, TheRecordingStretchOfATimePoint) {
  const auto doc = [](const std::string& url, const std::string& when) {
    return "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><media url=\"" + url +
           "\"/></teiHeader><text><timeline>" + when + "</timeline></text></TEI>";
  };
  const std::string point = "<when xml:id=\"T1\" interval=\"12.5\"/>";
  const struct {
    const char* name;
    std::string xml, file, interval;
  } cases[] = {
      {"file URL", doc("file:///data/rec.mp3", point), "/data/rec.mp3", "12.5"},
      {"relative to the document", doc("../audio/rec.mp3", point), "/corpus/audio/rec.mp3", "12.5"},
      {"web address kept", doc("https://example.org/rec.mp3", point), "https://example.org/rec.mp3", "12.5"},
  };
  for (const auto& c : cases) {
    const auto stretch = gs::ling::FindAudioStretch(c.xml, "T1", "/corpus/texts");
    ASSERT_TRUE(stretch) << c.name;
    EXPECT_EQ(stretch->file, c.file) << c.name;
    EXPECT_EQ(stretch->interval, c.interval) << c.name;
  }
  for (const std::string& missing :
       {doc("a.mp3", "<when xml:id=\"T1\"/>"), doc("a.mp3", "<when xml:id=\"T2\" interval=\"1\"/>"),
        std::string("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><when xml:id=\"T1\" interval=\"1\"/></TEI>"),
        std::string("<TEI")})
    EXPECT_FALSE(gs::ling::FindAudioStretch(missing, "T1", "/corpus")) << missing;
}
