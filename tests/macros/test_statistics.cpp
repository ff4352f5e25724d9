// Word-form statistics, value counts over a file list and tagging lists.
#include <gtest/gtest.h>

#include "fake_host.h"

using gs::test::MacroTest;

namespace {
const char* const kText = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p>Der Hund, der Hund.</p></TEI>";
}

TEST_F(MacroTest, WordFormsCountedWithoutLookup) {
  host.registers[1] = kText;
  run("doWFStatistics({txt1}, {txt2}, //tei:p, \\32\\,., , {lem} {freq}, );");
  EXPECT_EQ(host.registers[2], "\r\n## 3\r\n## , 1\r\n## . 1\r\nDer 2\r\nHund 2");
  EXPECT_EQ(host.shownAddress, "source://html");
  run("doWFStatistics({txt1}, {txt2}, //tei:p, \\32\\,., initialLowerCase, {lem} {freq}, );");
  EXPECT_NE(host.registers[2].find("der 2"), std::string::npos);
  run("doWFStatistics({txt1}, {txt2}, //tei:p, \\32\\,., byNumber, {lem} {freq}, );");
  EXPECT_EQ(host.registers[2], "\r\n## , 1\r\n## . 1\r\nDer 2\r\nHund 2\r\n## 3");
}

TEST_F(MacroTest, WordFormsThroughMatchStrings) {
  host.registers[1] = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p>Hund &amp; Katze Hund</p></TEI>";
  file("data/match.txt", "katze\tKatze<n>\r\nnoTab\r\n\r\n");
  run("doWFStatistics({txt1}, {txt2}, //tei:p, \\32, xml showWfs, , {progDir}/data/match.txt);");
  const std::string& out = host.registers[2];
  EXPECT_EQ(out.substr(0, out.find("<item>")), "<div type=\"statistics\">\r\n  <note type=\"tokens\">1</note>\r\n"
                                               "  <note type=\"types\">1</note>\r\n  <list>\r\n");
  // "???" gathers the unknown forms, counts for no type, and feeds the doubt text.
  EXPECT_NE(out.find("<item><w>???</w><note type=\"freq\">6</note><note type=\"wfs\">\r\nHund\r\n##  \r\n&amp;\r\n##  "
                     "\r\n##  \r\nHund</note></item>"),
            std::string::npos);
  EXPECT_NE(out.find("<item><w>Katze&lt;n&gt;</w><note type=\"freq\">1</note>"), std::string::npos);
  EXPECT_NE(out.find("</div>\r\n\r\nHund\tHund\r\n"), std::string::npos);
  // Counts sort as numbers.
  host.registers[1] = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p>" + std::string(12 * 2, ' ') + "</p></TEI>";
  std::string many;
  for (int i = 0; i < 12; ++i) many += "a ";
  host.registers[1] = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p>" + many + "b b b</p></TEI>";
  run("doWFStatistics({txt1}, {txt2}, //tei:p, \\32, byNumber, {lem} {freq}, );");
  EXPECT_LT(host.registers[2].find("b 3"), host.registers[2].find("a 12"));
  // A source that does not parse leaves the target.
  host.registers[1] = "<TEI><p>";
  run("doWFStatistics({txt1}, {txt2}, //p, \\32, , {lem}, );");
  EXPECT_TRUE(host.loggedContaining("doWFStatistics: not well-formed"));
  EXPECT_LT(host.registers[2].find("b 3"), host.registers[2].size());
}

TEST_F(MacroTest, ValueCountsOverTheFileList) {
  const std::string ns = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">";
  host.fileList = {file("t/1.xml", ns + "<pos>noun</pos><pos>Noun</pos><pos>verb</pos><pos> </pos></TEI>"),
                   file("t/2.xml", ns + "<pos>noun</pos><pos>a&amp;b</pos></TEI>"), file("t/3.xml", "<broken"),
                   path("t/missing.xml")};
  run("doStatistics({fileList}, t/pos.xml, //tei:pos, , 4);");
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(path("t/pos.xml"))).toStdString(),
            "<list n=\"6\">\n0001 a&amp;b\n0001 verb\n0003 noun\n\n</list>");
  EXPECT_TRUE(host.loggedContaining("file not found"));
  EXPECT_TRUE(host.loggedContaining("3.xml: not well-formed"));
  run("doStatistics({fileList}, {clipBoard}, //tei:pos, , );");
  EXPECT_EQ(host.clipboard, "<list n=\"6\">\r\n1 a&amp;b\r\n1 verb\r\n3 noun\r\n\r\n</list>");
  run("doStatistics(other, {clipBoard}, //tei:pos, , );");
  EXPECT_EQ(host.clipboard, "<list n=\"0\">\r\n\r\n</list>");
}

TEST_F(MacroTest, TaggingListLinesPerForm) {
  const std::string dict = file(
      "d/dict.xml",
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><entry><form type=\"lemma\"><orth>gehen</orth></form>"
      "<gramGrp><gram type=\"pos\">verb</gram></gramGrp><form type=\"inflected\"><orth>ging</orth></form></entry>"
      "<entry xml:id=\"e2\"><form type=\"variant\"><orth>x</orth></form></entry>"
      "<entry><form><orth>y</orth></form></entry><entry/><entry/></TEI>");
  run("createTaggingList(" + dict + ", " + path("d/tags.txt") + ");");
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(path("d/tags.txt"))).toStdString(),
            "gehen verb gehen\r\nging verb gehen\r\n");
  // Entries without a lemma form give one summary line, not one each.
  EXPECT_EQ(host.log, std::vector<std::string>{"createTaggingList: 4 of 5 entries have no lemma form (form type "
                                                "\"lemma\" or \"multiWordUnit\") and are left out, the first: "
                                                "e2, entry 3, entry 4"});
  run("createTaggingList(" + path("d/none.xml") + ", " + path("d/t2.txt") + ");");
  EXPECT_TRUE(host.loggedContaining("dictionary not found"));
}
