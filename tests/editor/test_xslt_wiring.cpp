// What starts a stylesheet run: keys of the pages and of the stylesheet
// pane, the second editor's F8 and Ctrl+F8, the dictionary's "Browse
// entry"; and the side editors' fields, lists and pane keys.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "../dictionary/dict_fixture.h"
#include "lz_clipboard.h"
#include "lz_synedit.h"
#include "unitseceditor.h"
#include "xslt_fixture.h"

namespace {

// This fixture adds helpers over the run files: setTable replaces the main form's key table, given
// as "KEY=command" lines, and the other two read the run folder's doc.html.
class XsltWiring : public XsltTest {
 protected:
  void setTable(const QString& lines) { Form1->smShortCuts->SetWideText(lines); }
  bool wroteHtml() const { return QFileInfo::exists(runPath("doc.html")); }
  std::string html() const { return gs::test::ReadFile(runPath("doc.html")).toStdString(); }
};

TEST_F(XsltWiring, KeysOfThePagesAndOfTheStylesheetPaneRunTheTransforms) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  // With "entry" as the fragment element and 0 siblings, a partial run covers just the entry at
  // the caret.
  Form1->edFragmentElements->setText("entry");
  Form1->edMaxBeforeAfter->setText("0");
  setTable("F8=transform\r\nCTRL+F8=partialTransform");
  TSynEdit* page = editor->GetEditor(0);
  page->SetCaretXY(1, 10);  // inside e2

  // Ctrl+F8 runs the partial transform, so only e2's lemma appears. F8 then runs the whole
  // document and brings back e1's "amo".
  QTest::keyClick(page, Qt::Key_F8, Qt::ControlModifier);
  EXPECT_EQ(html().find("amo"), std::string::npos);
  EXPECT_NE(html().find("کتاب"), std::string::npos);
  QTest::keyClick(page, Qt::Key_F8);
  EXPECT_NE(html().find("amo"), std::string::npos);

  // From the stylesheet pane: the same command with the pane as editor.
  QFile::remove(runPath("doc.html"));
  // The run is expected to leave the stylesheet pane's changed flag clear.
  QTest::keyClick(editor->smXSL, Qt::Key_F8);
  EXPECT_TRUE(wroteHtml());
  EXPECT_FALSE(editor->smXSLChanged);

  editor->edBrowseFN->setText("file:///x/doc.html?1#old");
  page->SetCaretXY(1, 13);  // inside e3
  // Only the part after "#" is replaced, with the id of the entry at the caret; the "?1" query is
  // kept.
  editor->NavigToIDInBrowser(page);
  EXPECT_EQ(editor->edBrowseFN->text(), "file:///x/doc.html?1#e3");

  // "Apply XSLT" to the browser: the whole document, no place to go to.
  editor->rbBrowser->setChecked(true);
  editor->buttonApplyXSLT->click();
  // The expected URL is built from its own query, so this checks only the shape: an ".html" file,
  // a query and an empty fragment.
  EXPECT_TRUE(editor->edBrowseFN->text().endsWith(".html?" + editor->edBrowseFN->text().section('?', 1).section('#', 0, 0) + "#"))
      << editor->edBrowseFN->text().toStdString();
}

// A first start takes the shipped key table: the keys that the popup and
// the main button name run their commands in a page.
TEST_F(XsltWiring, TheShippedKeyTableBindsTheKeysTheCaptionsName) {
  // The second editor must exist, because F1 sends the caret's element to it further down.
  frSecEditor = new TfrSecEditor();
  Form1->smShortCuts->SetText(
      gs::test::ReadFile(QStringLiteral(GS_SOURCE_DIR) + "/resources/templates/edShortCuts_templ").toStdString());
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  Form1->edFragmentElements->setText("entry");
  Form1->edMaxBeforeAfter->setText("0");
  EXPECT_EQ(editor->btTransform->text(), "Transform (F8)");
  // The popup is shown and hidden once before its captions are read.
  editor->pmSMTextEditor->popup(editor->mapToGlobal(QPoint(20, 20)));
  editor->pmSMTextEditor->hide();
  for (const QAction* item : {editor->miCompleteTransform, editor->miPartialTransform, editor->miUseSecEditor})
    EXPECT_TRUE(item->text().endsWith(item == editor->miPartialTransform ? "(CTRL+F8)"
                                      : item == editor->miUseSecEditor   ? "(F1)"
                                                                         : "(F8)"))
        << item->text().toStdString();

  TSynEdit* page = editor->GetEditor(0);
  page->SetCaretXY(1, 10);  // inside e2
  QTest::keyClick(page, Qt::Key_F8, Qt::ControlModifier);
  EXPECT_EQ(html().find("amo"), std::string::npos);
  EXPECT_NE(html().find("کتاب"), std::string::npos);
  QTest::keyClick(page, Qt::Key_F8);
  EXPECT_NE(html().find("amo"), std::string::npos);
  EXPECT_NE(html().find("bellum"), std::string::npos);
  QTest::keyClick(page, Qt::Key_F1);
  EXPECT_EQ(frSecEditor->smSecEditor->Text(), "<form><orth>کتاب</orth></form>");
  // The global is deleted and cleared so later tests do not reach a dead window.
  delete frSecEditor;
  frSecEditor = nullptr;
}

TEST_F(XsltWiring, TheSecondEditorsF8AndCtrlF8TransformItsTargetWindow) {
  frSecEditor = new TfrSecEditor();
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  Form1->edFragmentElements->setText("entry");
  Form1->edMaxBeforeAfter->setText("0");
  editor->GetEditor(0)->SetCaretXY(1, 13);
  editor->UseSecEditor();

  // The partial run from the second editor transforms only e3, so "bellum" appears without "amo".
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F8, Qt::ControlModifier);
  EXPECT_NE(html().find("bellum"), std::string::npos);
  EXPECT_EQ(html().find("amo"), std::string::npos);
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F8);
  EXPECT_NE(html().find("amo"), std::string::npos);
  delete frSecEditor;
  frSecEditor = nullptr;
}

TEST_F(XsltWiring, TypingAStylesheetNameLoadsOnEnterAndUnsavedChangesGoToTheOldFile) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  writeProgramFile("docs/other.xsl", QByteArray::fromStdString(XsltStylesheet("<!-- other -->\n")));
  // This edit sets the changed flag that the Enter below has to deal with.
  editor->smXSL->Lines().Add("<!-- my edit -->");
  ASSERT_TRUE(editor->smXSLChanged);

  editor->edXSLFN->setFocus();
  editor->edXSLFN->selectAll();
  QTest::keyClicks(editor->edXSLFN, runPath("other.xsl"));
  // Nothing happened while typing.
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_NE(editor->smXSL->Text().find("my edit"), std::string::npos);

  // The queued "yes" answers the save question. The edit then lands in the old style.xsl, not in
  // other.xsl, before the new file loads and the flag clears.
  dialogs.answerYes();
  QTest::keyClick(editor->edXSLFN, Qt::Key_Return);
  EXPECT_EQ(dialogs.questions, QStringList({"There are changes. Do you want to save first?"}));
  EXPECT_NE(gs::test::ReadFile(runPath("style.xsl")).indexOf("my edit"), -1);
  EXPECT_EQ(gs::test::ReadFile(runPath("other.xsl")).indexOf("my edit"), -1);
  EXPECT_NE(editor->smXSL->Text().find("<!-- other -->"), std::string::npos);
  EXPECT_FALSE(editor->smXSLChanged);
}

TEST_F(XsltWiring, ABareStylesheetNameIsLookedForInTheProgramsXslFolder) {
  TfrEditor* editor = openEmpty();
  writeProgramFile("xsl/shipped.xsl", QByteArray::fromStdString(XsltStylesheet()));
  editor->edXSLFN->setText("shipped.xsl");
  // The bare name is replaced by the full path in the program's xsl folder. The two list rows are
  // the fixture stylesheet's two templates.
  EXPECT_EQ(editor->edXSLFN->text(), programPath("xsl/shipped.xsl"));
  EXPECT_EQ(editor->lbXSLTemplates->count(), 2);
  // Its links lead nowhere from there.
  EXPECT_EQ(dialogs.messages.size(), 2);
  EXPECT_TRUE(dialogs.messages[0].startsWith("Could not find "));
}

TEST_F(XsltWiring, ListClicksMoveTheCaretToWhatTheLineNames) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  // setCurrentRow does not emit itemClicked in Qt, so the signal is emitted by hand.
  const auto click = [](QListWidget* list, int row) {
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
  };
  click(editor->lbXSLTemplates, 1);
  EXPECT_NE(editor->smXSL->LineText().find("match=\"tei:entry\""), std::string::npos);
  click(editor->lbCSSLabels, 1);
  EXPECT_EQ(editor->smCSS->CaretY(), 2);
  click(editor->lbJQuery, 0);
  EXPECT_EQ(editor->smJS->CaretY(), 4);
  editor->MenuItem20->trigger();
  // "lemma" is the only class value in the fixture stylesheet.
  EXPECT_EQ(gs::clipboardText(), "lemma");
  EXPECT_EQ(dialogs.lastMessage(), "Results are in clipboard.");
}

TEST_F(XsltWiring, PaneKeys) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  // F5 in the snippet pane: a processing instruction goes in as it stands.
  editor->smCodeSnippets->SetText("<?xml-model href=\"x.rng\"?>");
  editor->smCodeSnippets->SetCaretXY(1, 1);
  editor->LastEditor = editor->GetEditor(0);
  editor->GetEditor(0)->SetCaretXY(1, 2);
  QTest::keyClick(editor->smCodeSnippets, Qt::Key_F5);
  EXPECT_EQ(editor->GetEditor(0)->Lines().Strings(1).rfind("<?xml-model href=\"x.rng\"?>", 0), 0u);

  // F5 in the script pane rebuilds its lists.
  editor->smJS->SetText("function a() {\r\nfunction b() {");
  QTest::keyClick(editor->smJS, Qt::Key_F5);
  EXPECT_EQ(editor->lbJSFuncs->count(), 2);

  // F5 in the load history loads the caret line again, on top.
  editor->smLoadItems->SetText("about:blank");
  // The caret line is added again at the top, so the history holds two lines.
  QTest::keyClick(editor->smLoadItems, Qt::Key_F5);
  EXPECT_EQ(editor->smLoadItems->Lines().Count(), 2);
  EXPECT_EQ(editor->smLoadItems->Lines().Strings(0), "about:blank");

  // Keys of the stylesheet pane move to the CSS and script panes.
  setTable("CTRL+1=goToCSSEditor\r\nCTRL+2=goToJSEditor");
  QTest::keyClick(editor->smXSL, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsCSS);
  QTest::keyClick(editor->smXSL, Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsJS);

  // Ctrl+S in the attribute assignments reports a failed save.
  editor->smAttributeValues->SetText("<a/>");
  // A folder under /proc cannot be created, which makes the save fail.
  editor->edAttributeValuesFN->setText("/proc/no/such/dir/a.xml");
  QTest::keyClick(editor->smAttributeValues, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Could not save")) << dialogs.lastMessage().toStdString();
  // The flags are cleared so the window is left without pending changes.
  editor->SetChangedStatus(false);
  editor->smSnippetsChanged = editor->smJSChanged = false;
}

class XsltDictionary : public DictTest {};

TEST_F(XsltDictionary, BrowseEntryShowsTheEntryThroughTheDisplayStylesheet) {
  // Two entries: "amo" comes first, and the Persian one second.
  TfrEditor* editor = openLocal(Dictionary(Entry("amo", "amo") + "\n" + Entry("kt", "کتاب")));
  ASSERT_TRUE(editor);
  // This stylesheet prints the first orth of the shown entry in bold, so its output is easy to
  // find.
  editor->smXSL->SetText(
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
      "xmlns:tei=\"http://www.tei-c.org/ns/1.0\" exclude-result-prefixes=\"tei\"><xsl:output method=\"html\"/><xsl:template match=\"/\">"
      "<b><xsl:value-of select=\"//tei:orth\"/></b></xsl:template></xsl:stylesheet>");
  editor->smXSLChanged = false;
  // smHTML is emptied before each action, so each check sees only what that action produced.
  const auto show = [&](const std::function<void()>& action) {
    editor->smHTML->SetText("");
    action();
    return editor->smHTML->Text();
  };
  query(editor, "lemma", "amo");
  EXPECT_NE(show([&] { editor->btBrowseDictEntry->click(); }).find("<b>amo</b>"), std::string::npos);
  EXPECT_NE(show([&] { editor->miBrowsedictEntry->trigger(); }).find("<b>amo</b>"), std::string::npos);
  // Command 130 from the dictionary's own key table.
  editor->smDictShortCuts->SetText("F12=browseDictEntry");
  editor->smDictShortCutsChanged = false;
  EXPECT_NE(show([&] { QTest::keyClick(editor->GetEditor(0), Qt::Key_F12); }).find("<b>amo</b>"),
            std::string::npos);
  // With an empty stylesheet, browsing stops with a message and does not run.
  editor->smXSL->SetText("");
  editor->smXSLChanged = false;
  editor->BrowseDictEntry(entryText(editor));
  EXPECT_EQ(dialogs.lastMessage(), "No style to transform");
}

TEST_F(XsltDictionary, ShippedDisplayStyleShowsTranslationsAndPartOfSpeechAsDictionariesWriteThem) {
  // The display style the profile template names, on entries written the
  // way the real dictionaries write them and the way new ones are made.
  const std::string freeDict =
      "<entry xml:id=\"ab\"><form><orth>ab</orth></form><gramGrp><pos>prep</pos></gramGrp>"
      "<sense><cit type=\"trans\"><quote>von</quote></cit><cit type=\"trans\"><quote>aus</quote></cit></sense></entry>";
  TfrEditor* editor = openLocal(Dictionary(freeDict + "\n" + Entry("kt", "کتاب")));
  ASSERT_TRUE(editor);
  // The text "dictionary entry" shows that the shipped display style was loaded, not the
  // fixture's.
  ASSERT_NE(editor->smXSL->Text().find("dictionary entry"), std::string::npos);
  const struct {
    const char* query;
    std::vector<std::string> shown;
  } cases[] = {{"ab", {">ab<", ">prep<", ">von<", ">aus<"}}, {"کتاب", {">کتاب<", ">n<", ">tr_کتاب<"}}};
  for (const auto& c : cases) {
    query(editor, "lemma", c.query);
    editor->smHTML->SetText("");
    editor->btBrowseDictEntry->click();
    for (const std::string& part : c.shown)
      EXPECT_NE(editor->smHTML->Text().find(part), std::string::npos) << c.query << ": " << part;
  }
}

}  // namespace
