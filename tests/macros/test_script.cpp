// Cutting scripts into statements and argument texts into arguments.
#include <gtest/gtest.h>

#include "macro_script.h"

using gs::MacroArgs;
using gs::ReadAttributes;
using gs::SplitScript;

namespace {

// Keeps only each statement's text, in the order SplitScript returns them, so cases can compare
// against plain string vectors and ignore the line and offset fields.
std::vector<std::string> texts(const std::string& script) {
  std::vector<std::string> out;
  for (const auto& s : SplitScript(script)) out.push_back(s.text);
  return out;
}

}  // namespace

// Each case pairs a script with the statement texts it must yield; the cases cover cutting at ";",
// joining wrapped lines, three kinds of comment, empty and blank-only scripts, and a last
// statement with no ";" that is still kept.
TEST(MacroSplitter, CutsStatementsAndSkipsComments) {
  struct Case {
    const char* script;
    std::vector<std::string> statements;
  } cases[] = {
      {"copyDocument(a.xml, b.xml);copyDocument(b.xml, c.xml);",
       {"copyDocument(a.xml, b.xml);", "copyDocument(b.xml, c.xml);"}},
      // A statement over two lines is joined with nothing between.
      {"deleteComments({txt1},\r\n{txt2});", {"deleteComments({txt1},{txt2});"}},
      {"deleteComments({txt1},\n{txt2});", {"deleteComments({txt1},{txt2});"}},
      // A // comment runs to the next ";", so it swallows the next line.
      {"// note\nsetValue(1, {v1}, =, );\nsetValue(2, {v2}, =, );", {"setValue(2, {v2}, =, );"}},
      // An XML comment with ";" inside is cut there; its rest is a statement.
      {"<!-- a; b -->x();", {"b -->", "x();"}},
      {"<!-- plain -->x();", {"x();"}},
      {"/ single slash;y();", {"y();"}},
      {"", {}},
      {"  \r\n  ", {}},
      {"restartMacro", {"restartMacro"}},
  };
  // Streaming the script into the failure message names the case that failed, since all cases
  // share one loop.
  for (const Case& c : cases) EXPECT_EQ(texts(c.script), c.statements) << c.script;
}

TEST(MacroSplitter, StatementsKnowTheirLines) {
  const auto statements = SplitScript("a(1);\r\n\r\n  b(2,\r\n 3);\nc(4); d(5);");
  ASSERT_EQ(statements.size(), 4u);
  EXPECT_EQ(statements[0].line, 0);
  EXPECT_EQ(statements[1].line, 2);
  EXPECT_EQ(statements[2].line, 4);
  EXPECT_EQ(statements[3].line, 4);
  // begin and end are half-open offsets into the original script that leave out the blanks before
  // a statement: "a(1);" takes 5 bytes and CR LF 2 more, so two blanks later "b(2);" spans offsets
  // 9 to 14.
  const std::string script = "a(1);\r\n  b(2);";
  const auto two = SplitScript(script);
  EXPECT_EQ(script.substr(two[1].begin, two[1].end - two[1].begin), "b(2);");
}

// With the XML declaration and the macros element, entities are decoded before cutting, so the ";"
// of "&lt;" and "&amp;" cannot end a statement, and the wrapper lines yield no statements.
TEST(MacroSplitter, WrappedScriptDecodesEntitiesBeforeCutting) {
  const std::string file =
      "<?xml version=\"1.0\"?>\r\n<macros>\r\nrestartFromHere({v1}&lt;3);\r\nsetValue(a &amp; b, {v2}, =, );\r\n"
      "</macros>\r\n";
  EXPECT_EQ(texts(file), (std::vector<std::string>{"restartFromHere({v1}<3);", "setValue(a & b, {v2}, =, );"}));
  // Without the wrapper, entities stay as written (and ";" cuts).
  EXPECT_EQ(texts("x(&lt;);"), (std::vector<std::string>{"x(&lt;", ");"}));
}

// The argument holds 1 << 20 = 1048576 characters; substr(9) drops "setValue(" so ReadAttributes
// gets only the argument text, and the first argument must come back whole.
TEST(MacroSplitter, LargeAndBinaryInputDoesNotBreak) {
  const std::string big = "setValue(" + std::string(1 << 20, 'x') + ", {v1}, =, );";
  const auto statements = SplitScript(big);
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(ReadAttributes(statements[0].text.substr(9))[0].size(), size_t(1) << 20);
  std::string binary = "a(\x01\x02\xff\xfe);";
  // The length-taking constructor keeps the embedded NUL, which a plain literal would end at; the
  // expected count of two shows that control and high bytes do not stop cutting.
  binary += std::string("\0b();", 5);
  EXPECT_EQ(SplitScript(binary).size(), 2u);
}

// Rules the table fixes: commas outside single quotes separate arguments and the first unescaped
// ")" ends the list; "\59" and "\32" give ";" and a blank; a backslash before a quote, comma or
// backslash gives that character, but before any other character it stays; blanks and tabs around
// an argument are trimmed; an empty last argument is kept, but ");" alone gives none; of nine
// arguments only the first seven are returned.
TEST(MacroArguments, TableOfArgumentTexts) {
  struct Case {
    const char* args;
    MacroArgs expected;
  } cases[] = {
      {"a.xml, b.xml);", {"a.xml", "b.xml"}},
      {"{txt1}, {txt1}, //w, n, 'a, b', );", {"{txt1}", "{txt1}", "//w", "n", "a, b", ""}},
      {"count\\));", {"count)"}},
      {"count));", {"count"}},
      {"\\59);", {";"}},
      {"a\\59);", {"a;"}},
      {"\\32x\\32);", {" x "}},
      {"'x;y(z)');", {"x;y(z)"}},
      {"\\'quoted\\');", {"quoted"}},
      {"it\\'s, b);", {"it's", "b"}},
      {"a\\,b, c);", {"a,b", "c"}},
      {"say \\\"hi\\\");", {"say \"hi\""}},
      {"\\\u201Cq\\\u2018);", {"\u201Cq\u2018"}},
      {"c:\\\\temp\\\\x.xml);", {"c:\\temp\\x.xml"}},
      {"c:\\temp\\a.xml);", {"c:\\temp\\a.xml"}},
      {"1,2,3,4,5,6,7,8,9);", {"1", "2", "3", "4", "5", "6", "7"}},
      {");", {}},
      {"", {}},
      {"  \t a \t , b );", {"a", "b"}},
      // Unbalanced quotes and parentheses do not throw.
      {"'open, b);", {"open, b);"}},
      {"((a, b);", {"((a", "b"}},
  };
  // The argument text goes into the message so the failing row is named.
  for (const Case& c : cases) EXPECT_EQ(ReadAttributes(c.args), c.expected) << c.args;
}

// An empty string means no problem; parentheses inside single quotes are not counted, an escaped
// ")" is not counted either, and an empty text is reported as unbalanced parentheses.
TEST(MacroArguments, BrokenArgumentTextsAreNamed) {
  EXPECT_EQ(gs::ArgumentTextProblem("a, b);"), "");
  EXPECT_EQ(gs::ArgumentTextProblem("'a(', b);"), "");
  EXPECT_EQ(gs::ArgumentTextProblem("count\\)), b);"), "unbalanced parentheses");
  EXPECT_EQ(gs::ArgumentTextProblem("'a, b);"), "unbalanced single quotes");
  EXPECT_EQ(gs::ArgumentTextProblem("(a, b);"), "unbalanced parentheses");
  EXPECT_EQ(gs::ArgumentTextProblem(""), "unbalanced parentheses");
}

// The name is everything before the first "(" and the argument text everything after it, ");"
// included; with no "(" the whole statement, ";" included, becomes the name and args is set to
// empty rather than kept from the earlier call.
TEST(MacroArguments, StatementNameAndArgumentText) {
  std::string name, args;
  gs::SplitStatement("copyDocument(a, b);", name, args);
  EXPECT_EQ(name, "copyDocument");
  EXPECT_EQ(args, "a, b);");
  gs::SplitStatement("restartMacro;", name, args);
  EXPECT_EQ(name, "restartMacro;");
  EXPECT_EQ(args, "");
}
