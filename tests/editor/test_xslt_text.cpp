// The text work of stylesheet runs and side editors, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uniteditor_xslt_text.h"

using namespace gs::xslt;

// Checks the text helpers behind stylesheet runs and side editors by feeding each one literal
// strings and comparing exact results, with no window involved. The helpers cover filling
// placeholders in a stylesheet, picking the Java program from a list of lines, building Saxon's
// argument list and security policy, cleaning Saxon's error text, naming the HTML output, cutting
// a fragment around the caret, and building the navigation lists for stylesheets, CSS and scripts.
// The expected strings also pin down the separators and quoting: most multi-line results use
// "\r\n", and paths keep their spaces and quotes as single arguments.
TEST(XsltText, PlaceholdersTakeTheirValuesAndTheStylesheetKeepsItsBackslashes) {
  // In the expected output each placeholder is filled: the file path's backslashes become forward
  // slashes, the font size gains "pt", and the regular expression's "\s" passes through untouched.
  const std::string xsl =
      "<x a=\"{basePath}/c.css\" b=\"{fn}\" c=\"{fp}\" d=\"{fontsize}\" r=\"replace(., '\\s+', ' ')\"/>";
  // The four values line up with basePath, fn, fp and fontsize in that order, going by where each
  // one lands in the expected output.
  EXPECT_EQ(PrepareXSLT(xsl, {"/d/docs", "a b.xml", "C:\\old\\dir", "12"}),
            "<x a=\"/d/docs/c.css\" b=\"a b.xml\" c=\"C:/old/dir\" d=\"12pt\" r=\"replace(., '\\s+', ' ')\"/>");
  // A run without a document file of its own leaves the base path empty.
  EXPECT_EQ(AdjustXSLPathes("{basePath}/x", "{basePath}", ""), "/x");
}

// The cases show the rules. The first matching line wins over a later "/usr/bin/java". The match
// on the last path segment ignores case and a ".exe" ending. Surrounding spaces and quotes are
// stripped. When no line qualifies, the bare name "java" is the fallback.
TEST(XsltText, TheJavaProgramIsTheFirstLineNamingJava) {
  const struct {
    std::vector<std::string> lines;
    std::string java;
  } cases[] = {
      {{"/usr/bin/chromium", "  /opt/jdk/bin/JAVA.EXE  ", "/usr/bin/java"}, "/opt/jdk/bin/JAVA.EXE"},
      {{"\"/opt/my jdk/bin/java\""}, "/opt/my jdk/bin/java"},
      // A name that only contains "java" is another program.
      {{"/usr/bin/javascript-shell", "/opt/javadoc"}, "java"},
      {{}, "java"},
  };
  for (const auto& c : cases) EXPECT_EQ(FindJavaPath(c.lines), c.java);
  // A path that names no existing program resolves to an empty string.
  EXPECT_TRUE(ResolveProgram("/no/such/java").empty());
}

// The expected list puts every JVM option before "-jar". Each path, including one with spaces, "$"
// and quotes, is one list element with no shell quoting added.
TEST(XsltText, SaxonGetsEachPathAsOneArgument) {
  const QStringList quickCompiler = {"-XX:TieredStopAtLevel=1"};
  const QStringList common = {"-Djavax.xml.accessExternalDTD=file", "-Djavax.xml.accessExternalSchema=file",
                              "-jar", "/j/saxon.jar", "-ext:off", "-s:/d/my $doc \"1\".xml", "-xsl:/d/s.xsl"};
  EXPECT_EQ(SaxonArguments("/j/saxon.jar", "/d/my $doc \"1\".xml", "/d/s.xsl"), quickCompiler + common);
  // With a policy file, the security-manager options go between the compiler option and the shared
  // ones. In Java's syntax, "==" makes the named file the only policy in force.
  EXPECT_EQ(SaxonArguments("/j/saxon.jar", "/d/my $doc \"1\".xml", "/d/s.xsl", "/t/p.policy"),
            quickCompiler + QStringList({"-Djava.security.manager", "-Djava.security.policy==/t/p.policy"}) + common);
}

// The policy lets the run read its files and folders and write nothing;
// paths are quoted for Java, "${" cannot be.
TEST(XsltText, SaxonPolicyNamesWhatTheRunMayTouch) {
  std::string refusal;
  // The first group holds files, each granted read on its own path. The second group holds
  // folders: the trailing slash is dropped, and each folder is granted itself and "/-", everything
  // beneath it. Quotes and backslashes are escaped with a backslash.
  const std::string policy =
      SaxonPolicy({{"/d/temp_1.xml"}, {"/d/my \"q\" \\dir/"}}, refusal);
  EXPECT_TRUE(refusal.empty());
  EXPECT_EQ(policy,
            "grant {\n"
            "  permission java.util.PropertyPermission \"*\", \"read\";\n"
            "  permission java.io.FilePermission \"/d/temp_1.xml\", \"read\";\n"
            "  permission java.io.FilePermission \"/d/my \\\"q\\\" \\\\dir\", \"read\";\n"
            "  permission java.io.FilePermission \"/d/my \\\"q\\\" \\\\dir/-\", \"read\";\n"
            "};\n");
  // A "${" in any folder empties the whole policy and leaves a refusal naming the sequence. Java
  // would expand it as a property, so no partial policy is returned.
  EXPECT_TRUE(SaxonPolicy({{}, {"/d/${user.home}"}}, refusal).empty());
  EXPECT_NE(refusal.find("${"), std::string::npos);
}

TEST(XsltText, SaxonErrorsLeaveOutJavasNoise) {
  const std::string err =
      "WARNING: A command line option has enabled the Security Manager\n"
      "WARNING: The Security Manager is deprecated and will be removed in a future release\n"
      "java.security.AccessControlException: access denied (\"java.io.FilePermission\" \"/etc/x\" \"read\")\n"
      "\tat java.base/java.io.File.isDirectory(File.java:860)\n"
      "\t... 7 more\n"
      "Fatal error during transformation\n";
  // The WARNING lines, the tab-indented "at" frame and the "... 7 more" line are dropped. An
  // AccessControlException gains a leading explanation that quotes its message. Every kept line
  // ends in "\r\n".
  EXPECT_EQ(ReadableSaxonErrors(err),
            "Saxon was refused: access denied (\"java.io.FilePermission\" \"/etc/x\" \"read\"): the stylesheet the "
            "document names may read only in the document's folder, writes no file and reaches no network.\r\n"
            "java.security.AccessControlException: access denied (\"java.io.FilePermission\" \"/etc/x\" \"read\")\r\n"
            "Fatal error during transformation\r\n");
  // Text with nothing to filter only has its line ending changed to "\r\n".
  EXPECT_EQ(ReadableSaxonErrors("Static error at line 1\n"), "Static error at line 1\r\n");
}

TEST(XsltText, TheOutputIsAnHtmlFileThatIsNotTheDocument) {
  const struct {
    std::string document, in, out, html;
    bool refused;
  } cases[] = {
      {"/p/xml/a.xml", "", "", "/p/xml/a.html", false},
      {"/p/xml/a.xml", "xml", "html", "/p/html/a.html", false},
      // Only one segment given: no substitution.
      {"/p/xml/a.xml", "xml", "", "/p/xml/a.html", false},
      // A document that is an HTML file would be overwritten.
      {"/p/a.html", "", "", "", true},
      // A substitution that takes the ".html" away.
      {"/p/a.xml", ".html", ".xml", "", true},
  };
  // Trace of the last case: "/p/a.xml" becomes "/p/a.html", and swapping ".html" for ".xml" gives
  // back "/p/a.xml". That result is refused and the path comes back empty. The expected values fit
  // a substitution applied after the extension change.
  for (const auto& c : cases) {
    std::string refusal;
    EXPECT_EQ(HtmlOutputPath(c.document, c.in, c.out, refusal), c.html) << c.document << " " << c.in;
    EXPECT_EQ(!refusal.empty(), c.refused) << c.document << " " << c.in;
  }
}

TEST(XsltText, TheFragmentIsTheElementAtTheCaretWithItsSiblings) {
  // The trailing comments give each line's 1-based number, which the caret values and lines() use.
  const std::vector<std::string> text = {
      "<body>",          // 1
      "<div n=\"1\">",   // 2
      "<p>one</p>",      // 3
      "</div>",          // 4
      "<div n=\"2\">",   // 5
      "<div n=\"2a\">",  // 6
      "<p>two</p>",      // 7
      "</div>",          // 8
      "</div>",          // 9
      "<div n=\"3\">",   // 10
      "<p>three</p>",    // 11
      "</div>",          // 12
      "</body>",         // 13
      "",                // 14
  };
  // This adapter gives ElementsBeforeAfter its line reader with 1-based numbers.
  const auto line = [&](int i) { return text[i - 1]; };
  // Each line is prefixed with "\r\n", so a fragment starts with a line break; WrapFragment below
  // relies on this.
  const auto lines = [&](int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += "\r\n" + text[i - 1];
    return s;
  };
  const int last = static_cast<int>(text.size());
  const struct {
    int caret;
    std::string ele, max, fragment;
  } cases[] = {
      {3, "div", "0", lines(2, 4)},
      {3, "div", "1", lines(2, 9)},
      {11, "div", "2", lines(2, 12)},
      // On a start tag's own line the downward scan counts it twice and
      // never closes; the last two lines are never read.
      {5, "div", "2", ""},
      // Inside nested divisions the scans stop at the enclosing division.
      {7, "div", "2", lines(6, 8)},
      // An element on one line leaves the depth alone: no p block here.
      {3, "p", "0", ""},
      {3, "entry", "2", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ElementsBeforeAfter(line, c.caret, last, c.ele, c.max), c.fragment) << c.caret << " " << c.max;
  // The fragment goes inside a TEI-namespace div, and the closing tag follows the last line with
  // no break before it.
  EXPECT_EQ(WrapFragment("\r\n<p/>"), "<div xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<p/></div>");
}

TEST(XsltText, NavigationListsComeFromTheTexts) {
  const std::string xsl =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
      "<xsl:template match=\"tei:p\"><p/></xsl:template>\n"
      "<xsl:template name=\"n\"><a match=\"inner\"/></xsl:template>\n"
      "<xsl:template name=\"m\"/>\n</xsl:stylesheet>";
  // There is one entry per template, in document order. The unnamed second template yields the
  // match of the element inside it, and the third, with no match anywhere, yields an empty string.
  // Unparsable text yields an empty list.
  EXPECT_EQ(TemplateMatches(xsl), std::vector<std::string>({"tei:p", "inner", ""}));
  EXPECT_TRUE(TemplateMatches("<broken").empty());
  // The result is a 0-based line index.
  EXPECT_EQ(FindTemplateLine({"a", "<xsl:template match=\"tei:p\">"}, "tei:p"), 1);
  // A match in single quotes, or holding quotes, is listed as it reads and
  // found as the file writes it.
  const std::vector<std::string> written = {
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>",
      "<xsl:template match='tei:hi[@rend=\"b\"]'><b/></xsl:template>",
      "<xsl:template match = \"tei:hi[@rend=&quot;i&quot;]\"><i/></xsl:template>",
      "<xsl:template xmatch='no' match='tei:lb'><br/></xsl:template>", "</xsl:stylesheet>"};
  std::string joined;
  for (const std::string& line : written) joined += line + "\n";
  const std::vector<std::string> matches = TemplateMatches(joined);
  // Matches come back with entities decoded and in their read form, whichever quotes or spacing
  // around "=" the file used.
  EXPECT_EQ(matches, std::vector<std::string>({"tei:hi[@rend=\"b\"]", "tei:hi[@rend=\"i\"]", "tei:lb"}));
  for (size_t n = 0; n < matches.size(); ++n) EXPECT_EQ(FindTemplateLine(written, matches[n]), int(n) + 1) << n;
  // "xmatch" is a different attribute, so "no" is never found.
  EXPECT_EQ(FindTemplateLine(written, "no"), -1);

  // Only lines holding "{" give a label, namely the text before the brace, and each label ends in
  // "\r\n". The bare "color: blue;" line is skipped.
  EXPECT_EQ(ExtractCSSLabels("h1 { color: red }\r\n  color: blue;\r\n.a,.b{x}"), "h1 \r\n.a,.b\r\n");
  // The label has to start the line: "h1x {" does not begin with "h1 ", so the answer is index 1.
  EXPECT_EQ(FindCSSLabelLine({"h1x {", "h1 { color: red }"}, "h1 "), 1);

  const std::vector<ScriptEntry> entries =
      ScriptEntries({"  function init() {", "var a;", "$(\"#b\").on(\"click\", go)", "FUNCTION Big(x)"});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, "function init() ");
  EXPECT_EQ(entries[0].line, 0);
  EXPECT_TRUE(entries[1].binding);
  EXPECT_EQ(entries[1].label, "$(\"#b\").on(\"click\", go)");
  EXPECT_EQ(entries[2].line, 3);
}

TEST(XsltText, ClassesAreListedOnceSorted) {
  // Each whole class value is kept as one entry, even "a b". The list drops duplicates and blank
  // values, ignores "xclass", is sorted, and is joined by "\r\n" with no trailing break.
  EXPECT_EQ(FindAllClasses("<a class=\"z\"/><b class=\"a b\"/><c class=\"z\"/><d class=\" \"/><e xclass=\"q\"/>"),
            "a b\r\nz");
  EXPECT_EQ(FindAllClasses("<p/>"), "");
  // Only the attribute goes; the space before it stays.
  EXPECT_EQ(RemovePreserve("<p xml:space=\"preserve\">a</p>"), "<p >a</p>");
}
