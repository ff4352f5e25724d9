// Sources, targets, path placeholders and the two serving operations.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "fake_host.h"
#include "lz_globals.h"
#include "macro_io.h"
#include "macro_registers.h"

using gs::MacroSourceKind;
using gs::test::MacroTest;

// Sources are matched case-sensitively and untrimmed: registers may be named with or without
// braces, only the "editor:" prefix ignores case, a file must be an absolute path with "/" or "\"
// as separator, and its extension, in any case, picks XML or TXT; "d/a.xml" is relative and so
// unknown.
TEST(MacroNames, SourcesTargetsAndOptionsFollowTheirRules) {
  struct SourceCase {
    const char* name;
    MacroSourceKind kind;
  } sources[] = {
      {"{txt1}", MacroSourceKind::Register1}, {"txt1", MacroSourceKind::Register1},
      {"Txt1", MacroSourceKind::Unknown},  // sources are case-sensitive
      {" {txt2}", MacroSourceKind::Unknown}, {"{lastEditor}", MacroSourceKind::LastEditor},
      {"{lasteditor}", MacroSourceKind::Unknown}, {"globvar", MacroSourceKind::GlobVar},
      {"{globVar}", MacroSourceKind::Unknown}, {"{v2}", MacroSourceKind::V2},
      {"editor: /d/a.xml", MacroSourceKind::Editor}, {"EDITOR: /d/a.xml", MacroSourceKind::Editor},
      {"/d/a.xml", MacroSourceKind::XmlFile}, {"\\d\\a.XML", MacroSourceKind::XmlFile},
      {"/d/a.txt", MacroSourceKind::TxtFile}, {"d/a.xml", MacroSourceKind::Unknown},
      {"main", MacroSourceKind::HtmlPane}, {"browser", MacroSourceKind::Browser},
      {"{globalDoc}", MacroSourceKind::GlobalDoc}, {"{clipboard}", MacroSourceKind::Clipboard},
  };
  for (const auto& c : sources) EXPECT_EQ(gs::ClassifySource(c.name), c.kind) << c.name;

  // Targets, unlike sources, ignore case and surrounding blanks and take names with or without
  // braces; {globalDoc} and the empty name are not targets.
  struct TargetCase {
    const char* name;
    int kind;
  } targets[] = {
      {"TXT1", gs::KTargetTxt1},          {" {txt3} ", gs::KTargetTxt3},  {"{Clipboard}", gs::KTargetClipboard},
      {"{LASTEDITOR}", gs::KTargetLastEditor}, {"GlobVar", gs::KTargetGlobVar}, {"{xmlfile}", gs::KTargetXmlFile},
      {"{txtFile}", gs::KTargetTxtFile},  {"{html}", gs::KTargetHtml},    {"Editor: /a.xml", gs::KTargetEditor},
      {" editor: /a.xml", gs::KTargetNone},  // the prefix is tested untrimmed
      {"{globalDoc}", gs::KTargetNone},   {"", gs::KTargetNone},
  };
  for (const auto& c : targets) EXPECT_EQ(gs::GetTargetConst(c.name), c.kind) << c.name;

  // HasOption is a case-sensitive substring test, so "sort" is found inside "xsortx" and
  // "noannotations" does not match "noAnnotations".
  EXPECT_TRUE(gs::HasOption("a,noAnnotations", "noAnnotations"));
  EXPECT_FALSE(gs::HasOption("noannotations", "noAnnotations"));
  EXPECT_TRUE(gs::HasOption("xsortx", "sort"));
}

TEST(MacroNames, OptionListsKeysAndPaths) {
  // Every comma-separated item must be one of the allowed names, compared without regard to case
  // and with repeats allowed; an empty list passes, and an item with a blank before it fails.
  EXPECT_TRUE(gs::CheckParameterOptions("", "a,b"));
  EXPECT_TRUE(gs::CheckParameterOptions("A,b,a", "a,b"));
  EXPECT_FALSE(gs::CheckParameterOptions(" a", "a,b"));  // items as written
  EXPECT_FALSE(gs::CheckParameterOptions("c", "a,b"));
  // The keys come back trimmed and sorted, without empty items and without the second B that
  // differs from b only in case.
  EXPECT_EQ(gs::NormaliseKeys(" b, a ,,B,c "), "a,b,c");
  EXPECT_EQ(gs::NormaliseKeys(""), "");
  // The C++ text is "c:\\a\b//c.xml": backslashes become slashes and doubled separators collapse
  // into one.
  EXPECT_EQ(gs::ScriptPath("c:\\\\a\\b//c.xml"), "c:/a/b/c.xml");
}

// A text added to a register goes in below an empty line with every line
// end written CR LF, whatever ends its lines.
TEST(MacroRegisters, AdditionsWriteEveryKindOfLineEndCrLf) {
  // Each row gives an added text, the text after WithCrLfLineEnds, and the register after the text
  // is added to "first\r\n". A lone CR, a lone LF and CR LF each become one CR LF, so "\n\r"
  // counts as two line ends: "x\r\n\ry\n\r" becomes "x", CR LF, CR LF, "y", CR LF, CR LF. The
  // addition is placed after an empty line, and one CR LF is appended only when the text does not
  // already end with one, so even "" adds a line.
  const struct {
    const char* added;
    const char* crlf;  // WithCrLfLineEnds
    const char* lines;
  } cases[] = {
      {"a\nb", "a\r\nb", "first\r\n\r\na\r\nb\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n", "first\r\n\r\na\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n", "first\r\n\r\na\r\nb\r\n"},
      {"x\r\n\ry\n\r", "x\r\n\r\ny\r\n\r\n", "first\r\n\r\nx\r\n\r\ny\r\n\r\n"},
      {"\r\r\n\n", "\r\n\r\n\r\n", "first\r\n\r\n\r\n\r\n\r\n"},
      {"a", "a", "first\r\n\r\na\r\n"},
      {"", "", "first\r\n\r\n\r\n"},
      {"\n", "\r\n", "first\r\n\r\n\r\n"},
      {"كتاب\nبند", "كتاب\r\nبند", "first\r\n\r\nكتاب\r\nبند\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gs::WithCrLfLineEnds(c.added), c.crlf) << c.added;
    std::string lines = "first\r\n";
    gs::AddToRegisterLines(lines, c.added);
    EXPECT_EQ(lines, c.lines) << c.added;
  }
  // Many additions: each below the one before, nothing of the earlier ones changed.
  std::string lines, expected;
  // Starting from an empty register, each addition gives an empty separator line plus its own
  // line, each ending in CR LF, so 5000 additions make 10000 lines and the earlier text is never
  // rewritten.
  for (int i = 0; i < 5000; ++i) {
    const std::string line = "<orth>" + std::to_string(i) + "</orth>";
    gs::AddToRegisterLines(lines, line + "\n");
    expected += "\r\n" + line + "\r\n";
  }
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(gs::RegisterLineCount(lines), 10000);
}

// {dir} is actFN's directory without a trailing slash, {actfile} is all of actFN, the variable
// placeholders take state's values, and {progDir} with doubled backslashes must give the same path
// ScriptPath makes of the application path.
TEST_F(MacroTest, PathPlaceholders) {
  state.actFN = "/data/texts/a12.xml";
  state.v1 = "one";
  state.v2 = "two";
  state.globVar = "g";
  EXPECT_EQ(gs::DoPathReplacements(state, "{dir}/{v2}-{v1}-{globVar}.xml"), "/data/texts/two-one-g.xml");
  EXPECT_EQ(gs::DoPathReplacements(state, "{actfile}"), "/data/texts/a12.xml");
  EXPECT_EQ(gs::DoPathReplacements(state, "{progDir}\\\\macros\\\\x.xml"),
            gs::ScriptPath(MakeApplicationPath({"macros", "x.xml"})));
}

// The rows run in order on one state, so each starts from the v1 left by the one before: 5, then
// +2 gives 7, -10 gives -3, "x" with "+" gives -4, and neither {V1} (wrong case) nor the "*"
// operator changes it.
TEST_F(MacroTest, SetValueTable) {
  struct Case {
    const char* statement;
    const char* v1;
  } cases[] = {
      {"setValue(5, {v1}, =, );", "5"},     {"setValue(2, {v1}, +, );", "7"},  {"setValue(10, {v1}, -, );", "-3"},
      {"setValue(x, {v1}, +, );", "-4"},    {"setValue(1, {V1}, =, );", "-4"},  {"setValue(1, {v1}, *, );", "-4"},
  };
  for (const auto& c : cases) {
    run(c.statement);
    EXPECT_EQ(state.v1, c.v1) << c.statement;
  }
  // Only the lower-case {globvar} is set: the second statement, naming {globVar}, leaves "5" in
  // place.
  run("setValue(5, {globvar}, =, );setValue(6, {globVar}, =, );");
  EXPECT_EQ(state.globVar, "5");
  state.v1.clear();
  host.log.clear();
  // From an empty v1, "+ 1" gives "0", and showInLog writes the name and the new value as one log
  // line.
  run("setValue(1, {v1}, +, showInLog);");
  EXPECT_EQ(state.v1, "0");
  EXPECT_EQ(host.log, (std::vector<std::string>{"{v1}: 0"}));
}

// The fake host supplies registers, the clipboard and editor windows keyed by caption, and file()
// writes a test file and returns its path. Files come back with their own line ends; a file that
// is not well-formed gives failed, an empty text and a log line; an unknown source or a closed
// editor gives an empty text and a log line naming it.
TEST_F(MacroTest, SourcesDeliverTheirText) {
  host.registers[1] = "one\r\n";
  host.clipboard = "clip";
  host.editors["EDITOR: /d/a.xml"] = {"<TEI/>\r\n", "/d/a.xml"};
  state.lastEditorCaption = "EDITOR: /d/a.xml";
  const std::string xml = file("in/a.xml", "<TEI>\n  <p>x</p>\n</TEI>\n");
  const std::string bad = file("in/bad.xml", "<TEI><p></TEI>");
  const std::string txt = file("in/a.txt", "plain\n");
  EXPECT_EQ(gs::GetSourceText(engine, "{txt1}").text, "one\r\n");
  EXPECT_EQ(gs::GetSourceText(engine, "{clipboard}").text, "clip");
  const gs::MacroSource last = gs::GetSourceText(engine, "{lastEditor}");
  EXPECT_EQ(last.text, "<TEI/>\r\n");
  EXPECT_EQ(last.fileName, "/d/a.xml");
  // A file keeps its layout.
  EXPECT_EQ(gs::GetSourceText(engine, xml).text, "<TEI>\n  <p>x</p>\n</TEI>\n");
  EXPECT_EQ(gs::GetSourceText(engine, txt).text, "plain\n");
  const gs::MacroSource broken = gs::GetSourceText(engine, bad);
  EXPECT_TRUE(broken.failed);
  EXPECT_TRUE(broken.text.empty());
  EXPECT_TRUE(host.loggedContaining("not well-formed"));
  EXPECT_TRUE(gs::GetSourceText(engine, "Txt1").text.empty());
  EXPECT_TRUE(host.loggedContaining("unknown source \"Txt1\""));
  EXPECT_TRUE(gs::GetSourceText(engine, "EDITOR: /closed.xml").text.empty());
  EXPECT_TRUE(host.loggedContaining("no editor window \"EDITOR: /closed.xml\""));
}

// "add" puts the new text below an empty line after the old register text, and the file name
// becomes both the register's label and the preview file name. The "sort" option on register 3 is
// passed to the host as a "sort 3" call. Target names ignore case ({TXT3}, GLOBVAR); text for an
// unknown target or a closed editor is dropped and logged.
TEST_F(MacroTest, TargetsReceiveTheResult) {
  host.registers[2] = "old\r\n";
  host.editors["EDITOR: /D/A.xml"] = {"x", "/D/A.xml"};
  state.lastEditorCaption = "EDITOR: /D/A.xml";
  gs::Res2Target(engine, "new", "txt2", "add", "/f.xml");
  EXPECT_EQ(host.registers[2], "old\r\n\r\nnew");
  EXPECT_EQ(host.labels[2], "/f.xml");
  EXPECT_EQ(host.previewFN, "/f.xml");
  gs::Res2Target(engine, "b\r\na", "{TXT3}", "sort", "");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"sort 3"}));
  gs::Res2Target(engine, "<TEI/>", "{lastEditor}", "", "");
  EXPECT_EQ(host.editors["EDITOR: /D/A.xml"].text, "<TEI/>");
  gs::Res2Target(engine, "c", "{clipboard}", "", "");
  EXPECT_EQ(host.clipboard, "c");
  gs::Res2Target(engine, "g", "GLOBVAR", "", "");
  EXPECT_EQ(state.globVar, "g");
  gs::Res2Target(engine, "dropped", "nowhere", "", "");
  EXPECT_TRUE(host.loggedContaining("unknown target \"nowhere\""));
  gs::Res2Target(engine, "dropped", "EDITOR: /closed.xml", "", "");
  EXPECT_TRUE(host.loggedContaining("no editor window \"EDITOR: /closed.xml\""));
}

// The {xmlFile} target writes to the file name passed as the last argument; the expected text has
// no XML declaration, and a copy of the old file must appear in the backup folder beside it.
TEST_F(MacroTest, FileTargetsBackUpAndCheckTheExtension) {
  const std::string doc = file("docs/a.xml", "<?xml version=\"1.0\"?>\r\n<TEI>\r\n</TEI>\r\n");
  gs::Res2Target(engine, "<TEI>\n  <p>new</p>\n</TEI>\n", "{xmlFile}", "", doc);
  // The file keeps its declaration's line ends (CR LF) and gets the new text.
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(doc)).toStdString(), "<TEI>\r\n  <p>new</p>\r\n</TEI>\r\n");
  EXPECT_FALSE(QDir(QString::fromStdString(path("docs/backup"))).entryList(QDir::Files).isEmpty());
  // Not well-formed: refused with the layer's message, the file stays.
  gs::Res2Target(engine, "<TEI>", "{xmlFile}", "", doc);
  EXPECT_EQ(dialogs.lastMessage(), "Input is not wellformed.");
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(doc)).toStdString(), "<TEI>\r\n  <p>new</p>\r\n</TEI>\r\n");
  // doc ends in .xml, so {txtFile} refuses it; written to a .txt file, CR LF line ends become LF.
  gs::Res2Target(engine, "text", "{txtFile}", "", doc);
  EXPECT_TRUE(host.loggedContaining("{txtFile} needs a source file ending in .txt"));
  const std::string txt = path("docs/new.txt");
  gs::Res2Target(engine, "a\r\nb\r\n", "{txtFile}", "", txt);
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(txt)).toStdString(), "a\nb\n");
}

// SetFN trims and ignores case in the target name and empties register 3's label when register 2
// gets one; naming txt3 leaves that label empty. GetFN for {txt3} returns the preview file name
// and copies it into label 3, and GetFN needs the braces, since "txt1" gives "".
TEST_F(MacroTest, RegisterFileNames) {
  gs::SetFN(engine, "/a.xml", "{txt1}");
  EXPECT_EQ(host.labels[1], "/a.xml");
  host.labels[3] = "/stale.xml";
  gs::SetFN(engine, "/b.xml", " {TXT2} ");
  EXPECT_EQ(host.labels[2], "/b.xml");
  EXPECT_EQ(host.labels[3], "");
  gs::SetFN(engine, "/c.xml", "txt3");
  EXPECT_EQ(host.labels[3], "");
  host.previewFN = "/preview.xml";
  EXPECT_EQ(gs::GetFN(engine, "{txt3}"), "/preview.xml");
  EXPECT_EQ(host.labels[3], "/preview.xml");
  EXPECT_EQ(gs::GetFN(engine, "{txt1}"), "/a.xml");
  EXPECT_EQ(gs::GetFN(engine, "txt1"), "");
}

// restartFromHere marks where each pass begins; each pass loads the next listed file into the
// global document, raises v1 and returns through restartMacro. From an empty v1 the passes give 0,
// 1 and 2; after the third of three files globalStop is set and the run ends by itself. Each pass
// logs progress as "i:n (percent)" with two decimals, e.g. 1 of 3 gives "33.33%".
TEST_F(MacroTest, LoadDocumentLoopsOverTheFileListAndEndsByItself) {
  for (int i = 0; i < 3; ++i)
    host.fileList.push_back(file("tei/d" + std::to_string(i) + ".xml", "<TEI><p>" + std::to_string(i) + "</p></TEI>"));
  run("restartFromHere();\nloadDocument({filelist}, {globalDoc});\nsetValue(1, {v1}, +, showInLog);\nrestartMacro();");
  EXPECT_EQ(state.v1, "2");
  EXPECT_TRUE(host.logged("{v1}: 2"));
  EXPECT_TRUE(state.globalStop);
  EXPECT_EQ(state.actFN, host.fileList[2]);
  EXPECT_EQ(state.lastFile, host.fileList[2]);
  EXPECT_NE(state.actXD.xml().find("<p>2</p>"), std::string::npos);
  EXPECT_EQ(host.progress, (std::vector<std::string>{"1:3 (33.33%)", "2:3 (66.67%)", "3:3 (100.00%)"}));
}

// A variable holding a path loads that file: the register gets its text unchanged and the path as
// label, and the inspector is shown without stopping the run.
TEST_F(MacroTest, LoadDocumentIntoRegisterAndFromVariables) {
  const std::string doc = file("docs/r.xml", "<TEI>\n  <p>r</p>\n</TEI>\n");
  state.v2 = doc;
  run("loadDocument({v2}, {txt2});");
  EXPECT_EQ(host.registers[2], "<TEI>\n  <p>r</p>\n</TEI>\n");
  EXPECT_EQ(host.labels[2], doc);
  EXPECT_TRUE(host.inspectorShown);
  EXPECT_FALSE(state.globalStop);
  host.browserSource = "<html/>";
  run("loadDocument({browser}, {txt1});setValue(on, {globvar}, =, );");
  EXPECT_EQ(host.registers[1], "<html/>");
  EXPECT_EQ(state.globVar, "on");
  // A missing file for {globalDoc} sets globalStop and skips the statements after it, so globVar
  // keeps "on".
  run("loadDocument(/missing.xml, {globalDoc});setValue(after, {globvar}, =, );");
  EXPECT_TRUE(state.globalStop);
  EXPECT_EQ(state.globVar, "on");
}
