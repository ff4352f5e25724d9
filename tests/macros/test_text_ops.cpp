// Text and XML operations: extraction, removals, attributes, the root's
// identifier, line filters, numbered lines and single values.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "lz_files.h"
#include "lz_xml.h"
#include "macro_io.h"

using gs::test::MacroTest;

namespace {

// Default namespace of the TEI wrapper; extracted nodes carry it as their own xmlns declaration,
// so expected texts build it in.
const char* const kTei = "http://www.tei-c.org/ns/1.0";

// The body sits on its own line indented by two blanks, which the layout checks in later tests
// rely on.
std::string tei(const std::string& body) {
  return std::string("<TEI xmlns=\"") + kTei + "\">\n  " + body + "\n</TEI>";
}

}  // namespace

// With insertLBs every node, the first too, is preceded by CR LF, so the register text begins with
// one; without it the nodes are joined directly. Each node taken out of the tree repeats the
// namespace declaration.
TEST_F(MacroTest, ExtractXPathGivesEachNodeAfterItsSeparatorAndAddsAtTheRegistersEnd) {
  host.registers[1] = tei("<p>a</p>\n  <p><hi>b</hi> <hi>c</hi></p>");
  run("extractXPath({txt1}, {txt2}, insertLBs, //tei:p);");
  const std::string p = std::string("<p xmlns=\"") + kTei + "\">";
  EXPECT_EQ(host.registers[2], "\r\n" + p + "a</p>\r\n" + p + "<hi>b</hi> <hi>c</hi></p>");

  run("extractXPath({txt1}, {txt3}, , //tei:hi);");
  EXPECT_EQ(host.registers[3], std::string("<hi xmlns=\"") + kTei + "\">b</hi><hi xmlns=\"" + kTei + "\">c</hi>");

  // "add" appends without reading the register back.
  host.registers[2] = "old";
  // host.appends counts append calls on the register: exactly one is expected, and the old text,
  // an empty line and the node follow each other.
  run("extractXPath({txt1}, {txt2}, insertLBs add, //tei:hi[1]);");
  EXPECT_EQ(host.appends, 1);
  EXPECT_EQ(host.registers[2], std::string("old\r\n\r\n<hi xmlns=\"") + kTei + "\">b</hi>");
}

TEST_F(MacroTest, XmlOperationsLeaveTheirTargetWhenTheSourceDoesNotParse) {
  // Each statement gets the same unclosed source; the log is cleared each time so each statement
  // must log "not well-formed" itself, and register 2 must still hold "kept".
  for (const char* statement : {"extractXPath({txt1}, {txt2}, , //p);", "doAttribute({txt1}, {txt2}, //p, n, 1, );",
                                "setDocID({txt1}, {txt2}, );", "deleteElements({txt1}, {txt2}, xPath, //p);"}) {
    host.registers[1] = "<p>open";
    host.labels[1] = "/d/a.xml";
    host.registers[2] = "kept";
    host.log.clear();
    run(statement);
    EXPECT_EQ(host.registers[2], "kept") << statement;
    EXPECT_TRUE(host.loggedContaining("not well-formed")) << statement;
  }
}

// A malformed XPath throws gs::Error out of run, and the setValue after it never runs, so v1 stays
// empty.
TEST_F(MacroTest, AnInvalidXPathEndsTheRun) {
  host.registers[1] = tei("<p>a</p>");
  EXPECT_THROW(run("extractXPath({txt1}, {txt2}, , //p[);setValue(1, {v1}, =, );"), gs::Error);
  EXPECT_EQ(state.v1, "");
}

// The comment is cut out with the blanks and line ends around it left in place, and CR LF is
// appended; text that is not XML passes unchanged with no line end added.
TEST_F(MacroTest, DeleteCommentsKeepsTheLayoutAndPassesOtherTextOn) {
  host.registers[1] = "<a>\n  <!-- note -->\n  <b> </b>\n</a>";
  run("deleteComments({txt1}, {txt2});");
  EXPECT_EQ(host.registers[2], "<a>\n  \n  <b> </b>\n</a>\r\n");
  host.registers[1] = "no <xml";
  run("deleteComments({txt1}, {txt2});");
  EXPECT_EQ(host.registers[2], "no <xml");
}

// A run of n line breaks, of any kind, becomes n/2 rounded up, written CR LF: 2 become 1, 3 become
// 2, and a single CR stays one break.
TEST_F(MacroTest, DeleteEmptyLinesHalvesRunsOfLineBreaksWhateverTheLineEnds) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\n\nb\n\n\nc", "a\r\nb\r\n\r\nc"},
      {"a\r\n\r\nb", "a\r\nb"},
      {"a\r\rb\rc", "a\r\nb\r\nc"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    host.registers[1] = in;
    run("deleteEmptyLines({txt1}, {txt2});");
    EXPECT_EQ(host.registers[2], out) << in;
  }
}

// string mode removes every element with that name, the nested note and the top-level one alike,
// leaving the blanks around it. xPath mode takes several expressions separated by an escaped
// comma, with escaped quotes inside them, removes only the notes that match, and adds CR LF. The
// mode names are case-sensitive, so "xpath" is refused and the target kept.
TEST_F(MacroTest, DeleteElementsByNameOrXPathOnlyInTheseModes) {
  host.registers[1] = tei("<p>a<note>x</note></p>\n  <note>y</note>");
  run("deleteElements({txt1}, {txt2}, string, note);");
  EXPECT_EQ(host.registers[2], tei("<p>a</p>\n  "));
  run("deleteElements({txt1}, {txt3}, xPath, //tei:note[@n=\\\"1\\\"]\\, //tei:p/tei:note);");
  EXPECT_EQ(host.registers[3], tei("<p>a</p>\n  <note>y</note>") + "\r\n");
  host.registers[2] = "kept";
  run("deleteElements({txt1}, {txt2}, xpath, //note);");
  EXPECT_EQ(host.registers[2], "kept");
  EXPECT_TRUE(host.loggedContaining("neither string nor xPath"));
}

// The value in single quotes keeps its comma; an empty value removes the attribute from every
// selected node.
TEST_F(MacroTest, DoAttributeSetsAndRemovesOnEverySelectedNode) {
  host.registers[1] = tei("<w n=\"0\">a</w> <w>b</w>");
  run("doAttribute({txt1}, {txt2}, //tei:w, n, 'x, y', );");
  EXPECT_EQ(X_SelectNodes(host.registers[2], "//tei:w[@n='x, y']").length(), 2);
  EXPECT_NE(host.registers[2].find("</w> <w"), std::string::npos);  // the blank between stays
  run("doAttribute({txt2}, {txt3}, //tei:w, n, , );");
  EXPECT_EQ(X_SelectNodes(host.registers[3], "//tei:w[@n]").length(), 0);
}

// The id must equal the file name of the register's label after ScriptPath, so the backslash path
// gives "c.xml". The cases put the root tag after a declaration and a comment, with ">" inside an
// attribute value and with an old id, and spread it over two lines; the "&" in the file name must
// be escaped for the result to parse again. The label goes to the target too.
TEST_F(MacroTest, SetDocIDPutsAnEscapedIdOnTheRootWhereverItsStartTagStands) {
  struct Case {
    const char* text;
    const char* file;
  } cases[] = {
      {"<TEI>\n<text/>\n</TEI>", "/data/a.xml"},
      {"<?xml version=\"1.0\"?><!-- c --><TEI type=\"x>y\" id=\"old\"><text/></TEI>", "/data/a&b.xml"},
      {"<TEI\n  n=\"1\"><text>a > b</text></TEI>", "C:\\data\\c.xml"},
  };
  for (const Case& c : cases) {
    host.registers[1] = c.text;
    host.labels[1] = c.file;
    run("setDocID({txt1}, {txt2}, );");
    gs::XmlDocument doc = X_CreateDoc_TX(host.registers[2]);
    ASSERT_TRUE(X_IsLoaded(doc)) << host.registers[2];
    EXPECT_EQ(doc.documentElement().getAttribute("id"), ExtractFileName_(gs::ScriptPath(c.file))) << c.text;
    EXPECT_EQ(host.labels[2], c.file);
  }
}

// trimLines strips blanks and tabs from both ends of every line, keeps CR LF, and copies the label
// to the target.
TEST_F(MacroTest, LineOperations) {
  host.registers[1] = "  a,b x \r\n<tag>\r\n\tplain\r\nonly a\r\n";
  host.labels[1] = "/d/in.txt";
  run("trimLines({txt1}, {txt2}, );");
  EXPECT_EQ(host.registers[2], "a,b x\r\n<tag>\r\nplain\r\nonly a\r\n");
  EXPECT_EQ(host.labels[2], "/d/in.txt");

  run("extractLines({txt1}, {txt3}, contains, a\\,b);");
  EXPECT_EQ(host.registers[3], "\r\n  a,b x \r\n  a,b x \r\n<tag>\r\n\tplain\r\nonly a");
  run("extractLines({txt1}, {txt3}, ' NOTAGS ', );");
  EXPECT_EQ(host.registers[3], "\r\n  a,b x \r\n\tplain\r\nonly a");
  run("extractLines({txt1}, {txt3}, without, x\\,y);");
  const std::string without = "\r\n  a,b x \r\n<tag>\r\n<tag>\r\n\tplain\r\n\tplain\r\nonly a";
  EXPECT_EQ(host.registers[3], without);

  // "add" appends the whole of register 1 after a CR LF, with nothing of the earlier extraction
  // changed.
  run("copyContent({txt1}, {txt3}, add);");
  EXPECT_EQ(host.registers[3], without + "\r\n" + host.registers[1]);
}

// {rn} is replaced by each number from the start to the end value, the last argument padding them
// with zeros (3 gives "001"); only {globvar} and the clipboard receive lines, so the register
// target stays empty. A start above the end gives nothing, and a range that is too large is
// refused with a log line.
TEST_F(MacroTest, ReplaceRunningNumWritesNumberedLinesToGlobVarOrTheClipboard) {
  run("replaceRunningNum(<pb n=\"{rn}\"/>, {clipboard}, 1, 3, 3);");
  EXPECT_EQ(host.clipboard, "<pb n=\"001\"/>\r\n<pb n=\"002\"/>\r\n<pb n=\"003\"/>\r\n");
  run("replaceRunningNum(p{rn}, {GLOBVAR}, 9, 10, );");
  EXPECT_EQ(state.globVar, "p9\r\np10\r\n");
  run("replaceRunningNum(p{rn}, {txt1}, 1, 2, );replaceRunningNum(p{rn}, {clipboard}, 3, 1, );");
  EXPECT_EQ(host.registers[1], "");
  EXPECT_EQ(host.clipboard, "");
  run("replaceRunningNum(p{rn}, {clipboard}, 0, 99999999999, );");
  EXPECT_TRUE(host.loggedContaining("more than"));
}

// The global document must be loaded first. xml gives the serialised node with its namespace and
// txt gives its text; each extraction is logged as "extracted: value --> name", and with no match
// the value is empty.
TEST_F(MacroTest, SelectSingleNodeReadsTheGlobalDocumentIntoAVariable) {
  const std::string fn = file("a.xml", tei("<title>Hund</title>"));
  engine.LoadGlobalDocument(fn);
  run("selectSingleNode(//tei:title, xml, v2);selectSingleNode(//tei:title, txt, globvar);");
  EXPECT_EQ(state.v2, std::string("<title xmlns=\"") + kTei + "\">Hund</title>");
  EXPECT_EQ(state.globVar, "Hund");
  EXPECT_TRUE(host.logged("extracted: Hund --> globvar"));
  run("selectSingleNode(//tei:none, txt, v1);");
  EXPECT_EQ(state.v1, "");
  EXPECT_TRUE(host.logged("extracted:  --> v1"));
}

// With normaliseFNs and matchInFNs, names are compared with case, "-" and "_" disregarded, so
// "Haus-Buch" matches "hausbuch" and "Tisch_1" matches "tisch1"; a matched line is emptied but
// keeps its CR LF. Progress is logged once per line; without matchInFNs nothing matches.
TEST_F(MacroTest, DeleteLinesEmptiesLinesThatNameAnEntryAndShowsProgress) {
  host.registers[1] = "/in/Haus-Buch.xml\r\n/in/baum.xml\r\n/in/Tisch_1.xml\r\n";
  host.registers[2] = "tisch1\r\n\r\nhausbuch\r\nHAUSBUCH\r\n";
  run("deleteLines({txt1}, {txt3}, normaliseFNs matchInFNs, {txt2});");
  EXPECT_EQ(host.registers[3], "\r\n/in/baum.xml\r\n\r\n");
  EXPECT_EQ(host.logProgress.size(), 3u);
  EXPECT_EQ(host.logProgress.back(), "3:3 (100.00%)");
  run("deleteLines({txt1}, {txt3}, normaliseFNs, {txt2});");
  EXPECT_EQ(host.registers[3], host.registers[1]);
}
