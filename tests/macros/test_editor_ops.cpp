// Operations that drive editor windows, against the recording host.
#include <gtest/gtest.h>

#include "fake_host.h"

using gs::test::MacroTest;

// Fixture with two fake editors; a's text has two CRLF-separated "<!--T-->" marker lines, and b
// holds a single "<TEI/>".
class EditorOps : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    host.editors["EDITOR: /d/a.xml"] = {"<TEI>\r\n<!--T-->\r\n<p/>\r\n<!--T-->\r\n</TEI>\r\n", "/d/a.xml"};
    host.editors["EDITOR: /d/b.xml"] = {"<TEI/>", "/d/b.xml"};
    // The tests expect {lastEditor} in a script to name editor a, via this caption.
    state.lastEditorCaption = "EDITOR: /d/a.xml";
  }
  // The helpers return references into host.editors, so a test's changes to caret or flags land in
  // the editor the engine sees.
  gs::test::FakeEditor& a() { return host.editors["EDITOR: /d/a.xml"]; }
  gs::test::FakeEditor& b() { return host.editors["EDITOR: /d/b.xml"]; }
};

TEST_F(EditorOps, CaretIsSavedAndRestoredAcrossEditors) {
  a().caret = {4, 7};
  // Only the caret is stored here; the next statement moves a's caret away so the restore has a
  // visible effect.
  run("saveCaretPos({lastEditor});");
  a().caret = {1, 1};
  run("restoreCaretPos({lastEditor}, scrollToMiddle);");
  EXPECT_EQ(a().caret.x, 4);
  EXPECT_EQ(a().caret.y, 7);
  // Only the scrollToMiddle option produces a host call, and it names the editor that was
  // restored.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"scroll EDITOR: /d/a.xml"}));
  // The saved position is not bound to the editor it came from: restoring into b gives b the row
  // saved from a.
  run("restoreCaretPos(EDITOR: /d/b.xml, );");
  EXPECT_EQ(b().caret.y, 7);
  // Restoring clamps to the text.
  a().caret = {1, 500};
  run("saveCaretPos({lastEditor});");
  // Row 500 was saved from a; b has fewer lines, so the restored row is cut to b's lineCount.
  run("restoreCaretPos(EDITOR: /d/b.xml, );");
  EXPECT_EQ(b().caret.y, b().lineCount);
  // A page that is no document page does nothing.
  b().documentPageActive = false;
  b().caret = {2, 2};
  run("restoreCaretPos(EDITOR: /d/b.xml, );");
  EXPECT_EQ(b().caret.y, 2);
  host.log.clear();
  // Two statements fail in different ways: "a.xml" lacks the "EDITOR: " caption form, and
  // /closed.xml has no window. Each is expected to log exactly one line.
  run("saveCaretPos(a.xml);restoreCaretPos(EDITOR: /closed.xml, );");
  EXPECT_EQ(host.log.size(), 2u);
}

TEST_F(EditorOps, SnippetActsOnlyOnTheLastEditorTwice) {
  // Naming editor a by its caption, even twice, is not enough; nothing reaches the host.
  run("insertCodeSnippet(EDITOR: /d/a.xml, EDITOR: /d/a.xml, #lb, , , , );");
  EXPECT_TRUE(host.calls.empty());
  // With {lastEditor} in both places the snippet runs once. The trailing XPath, prefix, count and
  // createID arguments do not appear in the recorded call.
  run("insertCodeSnippet({lastEditor}, {lastEditor}, #lb, //p, id_, 4, createID);");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"snippet EDITOR: /d/a.xml #lb"}));
}

TEST_F(EditorOps, TableGoesAfterEveryMarker) {
  host.table = "<table/>";
  run("insertTableFromClipboard({lastEditor}, <!--T-->);");
  // The table is put on its own CRLF line after each of the two markers, not only after the first.
  EXPECT_EQ(a().text, "<TEI>\r\n<!--T-->\r\n<table/>\r\n<p/>\r\n<!--T-->\r\n<table/>\r\n</TEI>\r\n");
  host.registers[1] = "x MARK y";
  // On a register the marker sits mid-line: a CRLF and the table follow "MARK", and the rest of
  // the line (" y") comes after the table.
  run("insertTableFromClipboard({txt1}, MARK);");
  EXPECT_EQ(host.registers[1], "x MARK\r\n<table/> y");
}

TEST_F(EditorOps, TemplateLookupOrderAndFill) {
  file("templates/t.xml", "<div>\n  <!--here-->\n</div>\n");
  host.registers[1] = "<p>text</p>";
  run("insertTextInTemplate({txt1}, {txt2}, t.xml, <!--here-->);");
  // The marker is replaced where it stands, so the indentation before it and the lines around it
  // are kept.
  EXPECT_EQ(host.registers[2], "<div>\n  <p>text</p>\n</div>\n");
  file("data/templates/t.xml", "<data>{x}</data>");
  // templates/t.xml still exists, yet the data/templates copy is used, so that folder is searched
  // first.
  run("insertTextInTemplate({txt1}, {txt2}, t.xml, {x});");
  EXPECT_EQ(host.registers[2], "<data><p>text</p></data>");
  const std::string own = file("own/t.xml", "<own>{x}</own>");
  // A full path bypasses both template folders.
  run("insertTextInTemplate({txt1}, {txt2}, " + own + ", {x});");
  EXPECT_EQ(host.registers[2], "<own><p>text</p></own>");
  // An ill-formed template is logged and the target stays.
  const std::string broken = file("own/broken.xml", "<own>{x}");
  run("insertTextInTemplate({txt1}, {txt2}, " + broken + ", {x});");
  EXPECT_EQ(host.registers[2], "<own><p>text</p></own>");
  EXPECT_TRUE(host.loggedContaining("insertTextInTemplate: not well-formed"));
  // Only a bare name is searched for, and the missing name is quoted in the log.
  run("insertTextInTemplate({txt1}, {txt2}, missing.xml, {x});");
  EXPECT_TRUE(host.loggedContaining("template not found: missing.xml"));
}

TEST_F(EditorOps, EditorWindowsOpenSaveAndList) {
  state.v1 = "7";
  // The script contains "\\" separators; {progDir} and {v1} are expanded, and the host receives
  // the resulting path with "|2000" appended.
  run("loadDocumentInEditor({progDir}\\\\docs\\\\f{v1}.xml, 2000, );");
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0], gs::test::MacroTest::path("docs/f7.xml") + "|2000");
  run("saveDocumentInEditor(EDITOR: /d/a.xml, /d/c.xml, );");
  EXPECT_EQ(a().savedAs, (std::vector<std::string>{"/d/c.xml"}));
  // An empty name keeps the path the document has.
  run("saveDocumentInEditor(EDITOR: /d/b.xml, , );");
  EXPECT_EQ(b().savedAs, (std::vector<std::string>{"/d/b.xml"}));
  // Three statements in one run give three host calls in statement order.
  run("createListInEditor(//tei:entry, {text}, EDITOR: /d/b.xml, , );openEmptyEditor(x);fillSynchroniseBoxes();");
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"list EDITOR: /d/b.xml //tei:entry", "empty editor x", "synchronise"}));
  // Each failing operation logs under its own name.
  run("saveDocumentInEditor(EDITOR: /closed.xml, /x.xml, );createListInEditor(a, b, EDITOR: /closed.xml, , );");
  EXPECT_TRUE(host.loggedContaining("saveDocumentInEditor: no editor window"));
  EXPECT_TRUE(host.loggedContaining("createListInEditor: no editor window"));
}
