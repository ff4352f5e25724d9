// Editing operations: indenting, string replacement with computed
// replacements, sorting lines, running attribute values and identifiers.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "lz_time.h"
#include "lz_xml.h"
#include "macro_io.h"

using gs::test::MacroTest;

namespace {

// Wraps a body in a TEI root on its own indented line with LF line ends; the XML operations'
// results are compared against this layout.
std::string tei(const std::string& body) {
  return "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n  " + body + "\n</TEI>";
}

}  // namespace

TEST_F(MacroTest, ReplaceStringComputesItsReplacement) {
  // Computed once so the expected results and the run use the same date.
  const std::string today = NormalizedToday_ISO();
  // The source for {fn}, {fp} and {fd}; the expectations show its backslashes turned into slashes.
  host.previewFN = "C:\\d\\x.xml";
  struct Case {
    std::string source;
    const char* x;
    const char* y;
    std::string result;
  } cases[] = {
      {"a\nb\nab", "a\\r\\nb", "X", "X\r\nab"},
      {"id here", "id", "ID-{today}", "ID-today here"},
      {"f", "f", "{fn}", "x.xml"},
      {"f", "f", "{fp}|{fd}", "C:/d|C:/d"},
      {"f", "f", "{fd}\\r\\n", "C:/d\r\n"},
      {tei("<title>Hund</title>"), "Hund", "{xPath://tei:title}_{today}", ""},
      {tei("<title>Hund</title>"), "Hund", "{xPath://tei:none}-", ""},
  };
  // These two results depend on today's date and on the CRLF line ends of the rewritten document,
  // so they are filled in after the initializer. An xPath with no match yields an empty value,
  // which leaves only "-" in the title.
  cases[5].result = gs::WithCrLfLineEnds(tei("<title>Hund_" + today + "</title>"));
  cases[6].result = gs::WithCrLfLineEnds(tei("<title>-</title>"));
  // The source is compared with CRLF line ends: "a\nb" matches the search written with \r\n,
  // giving "X\r\nab".
  for (const Case& c : cases) {
    host.registers[1] = c.source;
    // Search and replacement are single-quoted so their braces and backslashes reach replaceString
    // as written.
    run(std::string("replaceString({txt1}, {txt2}, '") + c.x + "', '" + c.y + "', , );");
    EXPECT_EQ(host.registers[2], c.result) << c.y;
  }
}

TEST_F(MacroTest, ReplaceStringWritesBackToItsSourceAndRefusesAnEmptySearch) {
  host.registers[1] = "a-a";
  // -same- writes the result back into the source register.
  run("replaceString(txt1, -same-, a, b, , );");
  EXPECT_EQ(host.registers[1], "b-b");
  // An empty search is refused: it is logged and the register stays as it was.
  run("replaceString(txt1, -same-, , b, , );");
  EXPECT_EQ(host.registers[1], "b-b");
  EXPECT_TRUE(host.loggedContaining("no search text"));
}

TEST_F(MacroTest, SortLinesIgnoresCaseAndKeepsTheOrderOfCaseVariants) {
  // The option name is matched with its letter case: noDuplicates keeps the first line of each
  // case-insensitive group, while noduplicates sorts as if no option were given.
  const std::pair<const char*, const char*> cases[] = {
      {"sortLines({txt1}, {txt2}, );", "a\r\nA\r\nb\r\nB\r\n"},
      {"sortLines({txt1}, {txt2}, noDuplicates);", "a\r\nb\r\n"},
      {"sortLines({txt1}, {txt2}, noduplicates);", "a\r\nA\r\nb\r\nB\r\n"},
  };
  for (const auto& [statement, sorted] : cases) {
    // The input has no final line end, yet every sorted line ends with CRLF; a stays before A and
    // b before B as in the input, since case is ignored and equal keys keep their order.
    host.registers[1] = "b\r\na\r\nA\r\nB";
    run(statement);
    EXPECT_EQ(host.registers[2], sorted) << statement;
  }
  // Latin lines sort before Arabic ones.
  host.registers[1] = "ش\r\nب\r\nz\r\nA";
  run("sortLines({txt1}, {txt2}, );");
  EXPECT_EQ(host.registers[2], "A\r\nz\r\nب\r\nش\r\n");
}

TEST_F(MacroTest, SetAttrsGivesRunningValues) {
  host.registers[1] = tei("<w>a</w> <w>b</w> <w n=\"old\">c</w>");
  // Start 1 and step 2 give n1, n3 and n5; the existing value on the third w is replaced.
  run("setAttrs({txt1}, {txt2}, //tei:w, n, n{rn}, 1, 2);");
  EXPECT_EQ(host.registers[2], tei("<w n=\"n1\">a</w> <w n=\"n3\">b</w> <w n=\"n5\">c</w>") + "\r\n");
  // With an empty start and step, the values run -1, -2, -3.
  run("setAttrs({txt1}, {txt2}, //tei:w, n, {rn}, , );");
  EXPECT_EQ(host.registers[2], tei("<w n=\"-1\">a</w> <w n=\"-2\">b</w> <w n=\"-3\">c</w>") + "\r\n");
}

TEST_F(MacroTest, SetIDsNumbersTheSelectedElementsKeepingTheLayout) {
  host.registers[1] = tei("<entry/>\n  <entry/>");
  // Start 8 and width 3 give e_008 and e_009, and the newline and indent between the entries are
  // kept.
  run("setIDs({txt1}, {txt2}, //tei:entry, e_, 8, 3);");
  EXPECT_EQ(host.registers[2],
            tei("<entry xml:id=\"e_008\"/>\n  <entry xml:id=\"e_009\"/>") + "\r\n");
  run("setIDs({txt1}, {txt2}, //tei:entry, e, , );");
  EXPECT_NE(host.registers[2].find("xml:id=\"e0\"/>\n  <entry xml:id=\"e1\""), std::string::npos);

  // Text that does not parse: logged, the target kept, nothing on the
  // clipboard and no message.
  host.registers[1] = "<entry>";
  host.registers[2] = "kept";
  // Both statements run on the same text that does not parse, and each logs under its own name.
  for (const char* statement : {"setIDs({txt1}, {txt2}, //entry, e, , );", "setAttrs({txt1}, {txt2}, //entry, n, 1, 1, 1);"})
    run(statement);
  EXPECT_EQ(host.registers[2], "kept");
  EXPECT_EQ(host.clipboard, "");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_TRUE(host.loggedContaining("setIDs: not well-formed"));
  EXPECT_TRUE(host.loggedContaining("setAttrs: not well-formed"));
}

TEST_F(MacroTest, FormatXMLIndentsTheSource) {
  host.registers[1] = "<a>\n<b>\n<c/>\n</b>\n</a>";
  run("formatXML({txt1}, {txt2}, );");
  // Each level indents by three spaces, and line ends become CRLF.
  EXPECT_EQ(host.registers[2], "<a>\r\n   <b>\r\n      <c/>\r\n   </b>\r\n</a>\r\n");
}
