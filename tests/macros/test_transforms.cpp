// Tokens, sentences, stylesheets, line rewriting and coordinates.
#include <gtest/gtest.h>

#include "fake_host.h"

using gs::test::MacroTest;

namespace {
// Copies every node and attribute unchanged and writes no XML declaration, so only the engine's
// own line and key handling can change the output.
const char* const kIdentity =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
    "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
    "</xsl:template></xsl:stylesheet>";
}

// A separator gets its own line marked "## ", so the blank appears as "##  "; noWhitespace drops
// blank tokens and writes separators without the mark. delEmptyLines drops empty and blank-only
// lines and ends each kept line with CR LF.
TEST_F(MacroTest, TokensAndEmptyLines) {
  host.registers[1] = "a, b";
  run("tokenise({txt1}, {txt2}, \\32\\,, );");
  EXPECT_EQ(host.registers[2], "a\r\n## ,\r\n##  \r\nb\r\n");
  run("tokenise({txt1}, {txt2}, \\32\\,, noWhitespace);");
  EXPECT_EQ(host.registers[2], "a\r\n,\r\nb\r\n");
  host.registers[1] = "a\r\n\r\n   \r\nb";
  run("delEmptyLines({txt1}, {txt2});");
  EXPECT_EQ(host.registers[2], "a\r\nb\r\n");
}

// host.separators supplies the sentence ends; a source that does not parse leaves register 2 as
// "kept" and logs the operation name.
TEST_F(MacroTest, SentencesAndTokenElements) {
  host.separators = {"."};
  host.registers[1] = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p>One. Two.</p></TEI>";
  run("chunkSentences({txt1}, {txt2}, //tei:p, s, .);");
  EXPECT_NE(host.registers[2].find("<s>One.</s>"), std::string::npos) << host.registers[2];
  run("tokeniseSentences({txt1}, {txt3}, //tei:p, w, seg, pc, .);");
  EXPECT_NE(host.registers[3].find(">One</w>"), std::string::npos) << host.registers[3];
  host.registers[1] = "<TEI><p>";
  host.registers[2] = "kept";
  run("chunkSentences({txt1}, {txt2}, //p, s, .);");
  EXPECT_EQ(host.registers[2], "kept");
  EXPECT_TRUE(host.loggedContaining("chunkSentences: not well-formed"));
}

// Every run applies the same pattern, with the backslash doubled for C++ and escaped again for the
// script, and "X$1" keeps the digit. nextLineHas changes a line only when the line after it
// matches; allLinesHave changes every matching line; both together change only the "b" line.
// prevLineHas and an empty condition change nothing, and the output ends in CR LF.
TEST_F(MacroTest, LinesRewrittenByCondition) {
  host.registers[1] = "a1\r\n<lb/>\r\na2\r\nb3\r\n<lb/>";
  struct Case {
    const char* condition;
    const char* result;
  } cases[] = {
      {"nextLineHas(^<lb)", "X1\r\n<lb/>\r\na2\r\nX3\r\n<lb/>\r\n"},  // the second-last line is reached
      {"allLinesHave(^[ab])", "X1\r\n<lb/>\r\nX2\r\nX3\r\n<lb/>\r\n"},
      {"nextLineHas allLinesHave(^b)", "a1\r\n<lb/>\r\na2\r\nX3\r\n<lb/>\r\n"},
      {"prevLineHas(a)", "a1\r\n<lb/>\r\na2\r\nb3\r\n<lb/>\r\n"},
      {"", "a1\r\n<lb/>\r\na2\r\nb3\r\n<lb/>\r\n"},
  };
  for (const Case& c : cases) {
    run(std::string("transformLines({txt1}, {txt2}, ^[ab](\\\\d\\), X$1, ") + c.condition + ");");
    EXPECT_EQ(host.registers[2], c.result) << c.condition;
  }
  EXPECT_TRUE(host.loggedContaining("prevLineHas is not supported"));
  // An invalid expression throws, and Running() must be false afterwards, so a failing script does
  // not leave the engine marked as running.
  EXPECT_THROW(engine.RunScript("transformLines({txt1}, {txt2}, [, X, allLinesHave(a);", 0), gs::Error);
  EXPECT_FALSE(engine.Running());
}

// The five-line input comes back as a single line, so warnOnLessLines shows the warning; a
// single-line input shows none. A stylesheet that is not there is reported in a dialog.
TEST_F(MacroTest, StylesheetsOverTextsFilesAndTheGlobalDocument) {
  const std::string xsl = file("xsl/id.xsl", kIdentity);
  host.registers[1] = "<doc lang=\"x\">\r\n<g />\r\n\r\n  <p keys=\"b, a,b\"/>\r\n</doc>";
  run("transformText({txt1}, {txt2}, " + xsl + ", warnOnLessLines, );");
  EXPECT_EQ(host.registers[2], "<doc lang=\"x\"><g/><p keys=\"b, a,b\"/></doc>\r\n");
  EXPECT_EQ(dialogs.lastMessage(), "Warning: there are less lines in output than in input.");
  dialogs.messages.clear();
  host.registers[1] = "<doc/>";
  run("transformText({txt1}, {txt2}, " + xsl + ", warnOnLessLines, );");
  EXPECT_EQ(host.registers[2], "<doc/>\r\n");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  run("transformText({txt1}, {txt2}, " + path("xsl/none.xsl") + ", , );");
  EXPECT_EQ(dialogs.lastMessage(), "Could not find xslt");

  const std::string doc = file("docs/a12.xml", "<doc lang=\"x\"><g /><p keys=\"b, a,b\"/></doc>");
  // The ordinary output begins with the XML declaration (and may have a
  // comment before the document element): the element's line is changed.
  const std::string declared =
      file("xsl/declared.xsl", R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><xsl:comment>made</xsl:comment><xsl:apply-templates/></xsl:template>
<xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>)xsl");
  // slGlobal holds the output lines: the declaration and the stylesheet's comment each take a
  // line, addDocID puts the file name as id on the element's line, and normaliseKeys turns "b,
  // a,b" into "a,b". actXD gets the same id.
  run("loadDocument(" + doc + ", {globalDoc});transformDoc({globalDoc}, {globalDoc}, " + declared +
      ", normaliseKeys addDocID);");
  EXPECT_EQ(state.slGlobal, (std::vector<std::string>{"<?xml version=\"1.0\"?>", "<!--made-->",
                                                      "<doc id=\"a12.xml\" lang=\"x\"><g/><p keys=\"a,b\"/></doc>"}));
  EXPECT_EQ(state.actXD.documentElement().getAttribute("id"), "a12.xml");
  // The identity stylesheet writes no declaration, so the element's line comes first.
  run("loadDocument(" + doc + ", {globalDoc});transformDoc({globalDoc}, {globalDoc}, " + xsl +
      ", repairGs normaliseKeys addDocID);");
  EXPECT_EQ(state.actXD.documentElement().getAttribute("id"), "a12.xml");
  EXPECT_EQ(state.slGlobal.at(0), "<doc id=\"a12.xml\" lang=\"x\"><g/><p keys=\"a,b\"/></doc>");
  // The stylesheet is cached by name until a forced load.
  file("xsl/id.xsl", "<broken");
  // The broken file is not read again: the cached stylesheet is used and the output keeps its one
  // line, while enforceLoad reads the broken file and throws.
  run("transformDoc({globalDoc}, x, " + xsl + ", );");
  EXPECT_EQ(state.slGlobal.size(), 1u);
  EXPECT_THROW(engine.RunScript("transformDoc({globalDoc}, x, " + xsl + ", enforceLoad);", 0), gs::Error);
  // An ill-formed result keeps the old global document.
  state.slGlobal = {"<a>"};
  // With no stylesheet the lines in slGlobal are parsed as they are; "<a>" is not well-formed, so
  // actXD keeps its "doc" root and the failure is logged.
  run("transformDoc(other, {globalDoc}, , );");
  EXPECT_EQ(state.actXD.documentElement().nodeName(), "doc");
  EXPECT_TRUE(host.loggedContaining("transformDoc: not well-formed"));

  // The identity stylesheet is restored before transformFile, which writes the result and reports
  // its path in a dialog.
  file("xsl/id.xsl", kIdentity);
  run("transformFile(" + doc + ", " + xsl + ", " + path("out/t.xml") + ");");
  EXPECT_EQ(dialogs.lastMessage().toStdString(), "Saved to " + path("out/t.xml"));
}

TEST_F(MacroTest, CoordinatesInNodes) {
  host.registers[1] = "<places><geo>48°12′30″N 16°22′21″E</geo><geo/><geo>48°N 16°E</geo></places>";
  // 48°12′30″ gives 48 + 12/60 + 30/3600 = 48.2083333333333 and 16°22′21″ gives 16 + 22/60 +
  // 21/3600 = 16.3725, with sepBlank putting a blank between the two values; debug logs the
  // original text, and the empty geo is passed over.
  run("transformNodes({txt1}, {txt2}, //geo, DMSs2Decimal, sepBlank debug);");
  EXPECT_NE(host.registers[2].find("<geo>48.2083333333333 16.3725</geo>"), std::string::npos);
  // Degrees without minutes do not convert: the node keeps its text and the log names it.
  EXPECT_NE(host.registers[2].find("<geo>48°N 16°E</geo>"), std::string::npos) << host.registers[2];
  EXPECT_TRUE(host.loggedContaining("not converted: \"48°N 16°E\""));
  EXPECT_TRUE(host.logged("48°12′30″N 16°22′21″E"));
  host.registers[1] = "<places>";
  host.registers[2] = "kept";
  // An unparsable source, like an unknown transformation name, leaves the target as it was.
  run("transformNodes({txt1}, {txt2}, //geo, DMSs2Decimal, );");
  EXPECT_EQ(host.registers[2], "kept");
  run("transformNodes({txt1}, {txt2}, //geo, other, );");
  EXPECT_EQ(host.registers[2], "kept");
}
