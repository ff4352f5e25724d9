// The window-free text tools: coordinates of a selection, place
// identifiers, the entry-separator clean-up, the marker search and the
// NoSketchEngine vertical text.
#include <gtest/gtest.h>

#include "noske_export.h"
#include "text_tools.h"

using namespace gs::texttools;

TEST(TextTools, CoordinatesOfASelection) {
  EXPECT_EQ(DmsToDecimal("48°12'30\"N  16°22'0\"E "), "48.2083333333333 16.3666666666667");
  EXPECT_EQ(DecimalToDms("48.5 -16.25 10"), "48°30'0\"N 16°15'0\"W 10°0'0\"N");
}

TEST(TextTools, PlaceIdentifierFromItsName) {
  const struct {
    std::string name, expected;
  } cases[] = {
      {"Wien", "wien"},
      {"Sankt Pölten", "sankt_poelten"},
      {"\u0628\u063A\u062F\u0627\u062F", "\u0628\u063A\u062F\u0627\u062F"},  // Arabic letters stay
      {"1001 Nights", "place_1001_nights"},
      {" - ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceIdentifier(c.name), c.expected) << c.name;
}

TEST(TextTools, PlaceIdentifiersInADocument) {
  const std::string doc =
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body><listPlace>\n"
      "  <place xml:id=\"p1\"><placeName>Wien</placeName></place>\n"
      "  <place xml:id=\"p2\"><placeName>Wien</placeName></place>\n"
      "  <place xml:id=\"keep\"><location/></place>\n"
      "  <place><placeName>Graz</placeName></place>\n"
      "</listPlace><p xml:id=\"graz\">x</p></body></text></TEI>";
  const std::string result = AssignPlaceIdentifiers(doc);
  EXPECT_NE(result.find("<place xml:id=\"wien\"><placeName>Wien"), std::string::npos) << result;
  EXPECT_NE(result.find("<place xml:id=\"wien_2\"><placeName>Wien"), std::string::npos) << result;
  // A nameless place keeps its identifier; one already taken gets a number.
  EXPECT_NE(result.find("<place xml:id=\"keep\"><location/>"), std::string::npos) << result;
  EXPECT_NE(result.find("<place xml:id=\"graz_2\"><placeName>Graz"), std::string::npos) << result;
  // The layout stays.
  EXPECT_NE(result.find(">\n  <place"), std::string::npos) << result;
  EXPECT_EQ(AssignPlaceIdentifiers("<TEI"), "");
}

TEST(TextTools, EntrySeparatorsCleanedUp) {
  // The last two lines are not looked at.
  const std::vector<std::string> lines = {"<entry>a", "</entry><entry>", " </entry><entry> ", "", "b",
                                          "</entry>",  "</entry><entry>", "</entry><entry>"};
  EXPECT_EQ(CleanEntrySeparators(lines, {}),
            (std::vector<std::string>{"<entry>a", "</entry><entry>", "b", "</entry>", "</entry><entry>",
                                      "</entry><entry>"}));
}

TEST(TextTools, MarkerSearch) {
  const std::vector<std::string> lines = {"start", "a bz b", "a bz b sz c", "x hl y hl z", "end"};
  EXPECT_EQ(NextMarkerLine(lines, 1), 3);  // one marker is not enough
  EXPECT_EQ(NextMarkerLine(lines, 3), 4);
  EXPECT_EQ(NextMarkerLine(lines, 4), 4);  // nothing below: the line before the last
  EXPECT_EQ(NextMarkerLine(lines, 5), 5);
}

TEST(NoskeExport, VerticalText) {
  // Blanks go from the ends of a line; tabs stay, so that a token line's
  // empty first and last columns are still columns.
  EXPECT_EQ(gs::noske::VerticalText("\n  <doc url=\"\">\n<s>\n\tNew\tNew\t \r\n\n</s>\n</doc>\n", "out.vert"),
            "<doc id=\"out.vert\" >\r\n<s>\r\n\tNew\tNew\t\r\n</s>\r\n</doc>\r\n");
  EXPECT_EQ(gs::noske::VerticalText("<s>\n x \n</s>", "o"), "<s>\r\nx\r\n</s>\r\n");
}

TEST(NoskeExport, OutputPaths) {
  EXPECT_EQ(gs::noske::ExportPathForDocument("/c/103_tei_w/a.xml"), "/c/302_annot_ske/a.xml");
  EXPECT_EQ(gs::noske::ExportPathForDocument("C:\\c\\103_tei_w\\a.xml"), "C:\\c\\302_annot_ske\\a.xml");
  EXPECT_NE(gs::noske::RefusedOutput("/c/a.xml", "/c/a.xml"), "");
  EXPECT_NE(gs::noske::RefusedOutput("/c/x/../a.xml", "/c/a.xml"), "");
  EXPECT_NE(gs::noske::RefusedOutput(" ", "/c/a.xml"), "");
  EXPECT_EQ(gs::noske::RefusedOutput("/c/out.xml", "/c/a.xml"), "");
}
