// The second editor: a line mirrored into the document and stepped through
// it, a selection written back with F1, the memo, the target window's keys
// and the typing aids of its language.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <Qsci/qscilexer.h>

#include "../editor/editor_fixture.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_keys_translation.h"
#include "lz_widgets_statusbar.h"
#include "unitseceditor.h"

namespace {

class SecondEditor : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    frSecEditor = new TfrSecEditor();
    editor = openEmpty();
    page = editor->GetEditor(0);
  }
  void TearDown() override {
    delete frSecEditor;
    frSecEditor = nullptr;
    EditorTest::TearDown();
  }
  // Types text into the second editor's XML pane key by key.
  static void type(const QString& text) {
    // Each character goes through toLatin1() as a single key click, so only text with a Latin-1
    // form types as written; every test here types ASCII.
    for (const QChar c : text) QTest::keyClick(frSecEditor->smSecEditor, c.toLatin1());
  }
  // The whole XML pane as a std::string, so it can be compared directly with byte literals.
  static std::string pane() { return frSecEditor->smSecEditor->Text(); }

  // The target window; page is its first page (index 0), the one most tests type against.
  TfrEditor* editor = nullptr;
  TSynEdit* page = nullptr;
};

}  // namespace

TEST_F(SecondEditor, WithoutASelectionTheCaretLineIsMirroredAsTheUserTypes) {
  page->SetText("<p>one</p>\r\n<p>two</p>\r\n<p>three</p>");
  page->SetCaretXY(4, 2);
  editor->miUseSecEditor->trigger();
  ASSERT_TRUE(frSecEditor->isVisible());
  EXPECT_EQ(frSecEditor->Mode(), TfrSecEditor::KLineMode);
  EXPECT_FALSE(frSecEditor->Panel1->isHidden());
  // Line mode paints the pane yellow; text mode, in the F1 test, paints it white. Both the XML
  // pane and the memo start with the same line.
  EXPECT_EQ(frSecEditor->smSecEditor->lexer()->defaultPaper(), QColor(253, 248, 181));
  EXPECT_EQ(pane(), "<p>two</p>");
  EXPECT_EQ(frSecEditor->meSecEditor->toPlainText(), "<p>two</p>");

  // Column 7 of "<p>two</p>" is just after "two", so the typed "x" lands before "</p>".
  frSecEditor->smSecEditor->SetCaretXY(7, 1);
  type("x");
  EXPECT_EQ(page->Lines().Strings(1), "<p>twox</p>");
  // The line it took, even when the target's caret has moved on.
  page->SetCaretXY(1, 3);
  type("y");
  EXPECT_EQ(page->Text(), "<p>one</p>\r\n<p>twoxy</p>\r\n<p>three</p>");
  // Only the first line goes across; each mirror is one undo step.
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_End);
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_Return);
  type("z");
  // After Return the pane holds two lines. Typing on the second leaves the target exactly as it
  // was after "y".
  EXPECT_EQ(page->Text(), "<p>one</p>\r\n<p>twoxy</p>\r\n<p>three</p>");
  // One undo removes only the "y" mirror and keeps "x", so each keystroke's mirror is a separate
  // undo step.
  page->undo();
  EXPECT_EQ(page->Lines().Strings(1), "<p>twox</p>");
}

TEST_F(SecondEditor, UpAndDownStepThroughTheDocumentAcrossPages) {
  // The second argument splits the text into pages of two lines, as the later checks show: l1 and
  // l2 on page 0, l3 and l4 on page 1, l5 on page 2.
  editor->LoadFullText("l1\r\nl2\r\nl3\r\nl4\r\nl5\r\n", "2", false);
  page->SetCaretXY(1, 2);
  editor->UseSecEditor();
  EXPECT_EQ(pane(), "l2");
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_Down);
  EXPECT_EQ(pane(), "l3");
  // Down from l2 crosses into page 1 and puts that page's caret on its first line.
  EXPECT_EQ(editor->FindActiveEditorNumber(), 1);
  EXPECT_EQ(editor->GetEditor(1)->CaretY(), 1);
  // "1:3" counts lines across the whole document; the part in brackets gives the page and the line
  // within it.
  EXPECT_EQ(editor->sbMainEditor->Panel(0)->text(), "1:3 (page 2, line 1)") << "the status follows the step";
  frSecEditor->Button1->click();  // "Previous Line (PageDown)" goes down
  frSecEditor->Button1->click();
  frSecEditor->Button1->click();
  // From l3 the first two clicks reach l4 and then l5; the third finds no further line and stays.
  EXPECT_EQ(pane(), "l5");
  EXPECT_EQ(editor->FindActiveEditorNumber(), 2);
  frSecEditor->MoveDown();
  EXPECT_EQ(pane(), "l5") << "the last line stops it";
  // Six Up presses from l5 are two more than needed, so extra presses on the first line leave it
  // there.
  for (int i = 0; i < 6; ++i) QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_Up);
  EXPECT_EQ(pane(), "l1");
  EXPECT_EQ(editor->FindActiveEditorNumber(), 0);
  EXPECT_EQ(page->CaretY(), 1);
  // Stepping writes nothing; a mirror goes into the line stepped to.
  frSecEditor->Button3->click();  // "Next Line (PageUp)" goes up
  type("!");
  // Only l1 changed, although the pane passed through every other line while stepping.
  EXPECT_EQ(editor->GetFullText(false), "!l1\r\nl2\r\nl3\r\nl4\r\nl5\r\n");
}

TEST_F(SecondEditor, F1WritesTheSelectionBackWithoutItsOuterLineBreaks) {
  page->SetText("a <hi>old</hi> b");
  // Columns 3 to 15 cover exactly "<hi>old</hi>", as the pane check below shows.
  page->SetSelection(3, 15);
  // Binds Alt+E to the useSecEditor command in the shortcut list, so the key click on the page
  // opens the second editor.
  Form1->smShortCuts->SetWideText("ALT+E = useSecEditor");
  QTest::keyClick(page, Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(frSecEditor->Mode(), TfrSecEditor::KTextMode);
  EXPECT_TRUE(frSecEditor->Panel1->isHidden());
  EXPECT_EQ(frSecEditor->smSecEditor->lexer()->defaultPaper(), QColor(Qt::white));
  EXPECT_EQ(pane(), "<hi>old</hi>");
  // One line break leads and two trail. F1 drops all three but keeps the break inside the text.
  frSecEditor->smSecEditor->SetText("\r\n<hi>new\r\nlines</hi>\r\n\r\n");
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F1);
  EXPECT_EQ(page->Text(), "a <hi>new\r\nlines</hi> b");
  EXPECT_FALSE(frSecEditor->isVisible());
  // The write-back is a single undo step that restores the original selection text.
  page->undo();
  EXPECT_EQ(page->Text(), "a <hi>old</hi> b");

  // Without a selection in the target nothing is written; the window hides.
  page->SetCaretXY(1, 1);
  // Reloads the pane for the same window while the target has no selection.
  frSecEditor->GetText(100, 0, editor, "text");
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F1);
  EXPECT_EQ(page->Text(), "a <hi>old</hi> b");
  EXPECT_FALSE(frSecEditor->isVisible());
}

TEST_F(SecondEditor, TheMemoCarriesTextAndCaretBothWays) {
  frSecEditor->GetText(100, 0, editor, "first\r\nsecond line\r\nthird");
  frSecEditor->smSecEditor->SetCaretXY(4, 2);
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F2);
  EXPECT_EQ(frSecEditor->PageControl1->currentWidget(), frSecEditor->tsMemo);
  EXPECT_EQ(frSecEditor->meSecEditor->textCursor().blockNumber(), 1);
  // The 1-based column 4 becomes the 0-based position 3 in block 1, the second line.
  EXPECT_EQ(frSecEditor->meSecEditor->textCursor().positionInBlock(), 3);
  QTest::keyClicks(frSecEditor->meSecEditor, "X");
  EXPECT_EQ(frSecEditor->sb1->Panel(0)->text(), "10");
  frSecEditor->Button4->click();
  EXPECT_EQ(frSecEditor->PageControl1->currentWidget(), frSecEditor->tsSynEdit);
  // Button4 carries the memo's text back, and its caret too: position 4 after the typed X becomes
  // column 5.
  EXPECT_EQ(pane(), "first\r\nsecXond line\r\nthird");
  EXPECT_EQ(frSecEditor->smSecEditor->CaretXY(), QPoint(5, 2));

  // F1 in the memo writes the memo's text back.
  page->SetText("abc");
  // Selects "b", so F1 from the memo replaces just that character with the memo's three lines.
  page->SetSelection(2, 3);
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F2);
  QTest::keyClick(frSecEditor->meSecEditor, Qt::Key_F1);
  EXPECT_EQ(page->Text(), "afirst\r\nsecXond line\r\nthirdc");
  EXPECT_FALSE(frSecEditor->isVisible());
}

TEST_F(SecondEditor, TheMemoMirrorsItsFirstLineInLineMode) {
  page->SetText("<l>verse</l>");
  editor->UseSecEditor();
  // Switches to the memo tab. In line mode, edits there mirror into the target just as edits in
  // the XML pane do.
  frSecEditor->SwitchControl();
  QTextCursor cursor = frSecEditor->meSecEditor->textCursor();
  cursor.movePosition(QTextCursor::EndOfBlock);
  frSecEditor->meSecEditor->setTextCursor(cursor);
  QTest::keyClicks(frSecEditor->meSecEditor, "!");
  EXPECT_EQ(page->Text(), "<l>verse</l>!");
  QTest::keyClick(frSecEditor->meSecEditor, Qt::Key_Escape);
  EXPECT_FALSE(frSecEditor->isVisible());
}

TEST_F(SecondEditor, CtrlSSavesTheTargetDocumentAndOtherKeysActOnIt) {
  // The file uses bare LF line breaks, and the saved copy keeps them.
  const QString path = writeDoc("doc.xml", "<doc>\n<p>line</p>\n</doc>\n");
  TfrEditor* target = openFile(path);
  ASSERT_NE(target, nullptr);
  TSynEdit* first = target->GetEditor(0);
  first->SetCaretXY(1, 2);
  target->UseSecEditor();
  // Column 8 of "<p>line</p>" is after "line", so "s" makes "lines".
  frSecEditor->smSecEditor->SetCaretXY(8, 1);
  type("s");
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_End);
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_Return);
  type("not saved");
  // Ctrl+S saves the target document, which holds only the mirrored first line. The "not saved"
  // line never reached it.
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(gs::test::ReadFile(path), "<doc>\n<p>lines</p>\n</doc>\n");

  dialogs.messages.clear();
  // Ctrl+W is passed on to the target, which answers with exactly one dialog message.
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_W, Qt::ControlModifier);
  ASSERT_EQ(dialogs.messages.size(), 1);

  Form1->SlLangs->Clear();
  // The target's language panel cycles through this list; F11 moves it from "ar" to the entry
  // after it.
  for (const char* lang : {"-", "ar", "(xml:lang)"}) Form1->SlLangs->Add(lang);
  SetText(target->sbMainEditor->Panel(2), "ar");
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F11);
  EXPECT_EQ(target->sbMainEditor->Panel(2)->text(), "(xml:lang)");

  // F6 makes the target window show its XML snippets tab.
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F6);
  EXPECT_EQ(target->PageControl1->currentWidget(), target->tsXMLSnippets);

  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_Escape);
  EXPECT_FALSE(frSecEditor->isVisible());
}

TEST_F(SecondEditor, TypedKeysFollowTheLanguageAtTheTargetsCaret) {
  TStringList source;
  // Two language sections, each mapping the key k to a different character.
  source.SetText("//xml:lang=ar\r\nk=\xD9\x83\r\n//xml:lang=fa\r\nk=\xDA\xA9\r\n");
  TStringList langs;
  SmCreateKeyList(Form1->SlTranslationKeys, &langs, source, nullptr);
  page->SetText("<p xml:lang=\"fa\"><seg xml:lang=\"ar\">x</seg> y</p>");
  // "(xml:lang)" makes the language come from the element around the target's caret.
  SetText(editor->sbMainEditor->Panel(2), "(xml:lang)");

  // Column 36 falls inside the seg start tag, where the language is ar. Column 45 is past </seg>,
  // inside p, where it is fa.
  const struct {
    int column;
    const char* typed;
  } cases[] = {{36, "\xD9\x83"}, {45, "\xDA\xA9"}};
  for (const auto& c : cases) {
    page->SetCaretXY(c.column, 1);
    // An empty text clears the pane before each key, so WideText holds only the one typed
    // character.
    frSecEditor->GetText(100, 0, editor, "");
    type("k");
    EXPECT_EQ(frSecEditor->smSecEditor->WideText(), QString::fromUtf8(c.typed)) << c.column;
  }
  // A language named in the panel applies as it stands.
  SetText(editor->sbMainEditor->Panel(2), "fa");
  frSecEditor->GetText(100, 0, editor, "");
  type("k");
  EXPECT_EQ(frSecEditor->smSecEditor->WideText(), QString::fromUtf8("\xDA\xA9"));
}

TEST_F(SecondEditor, WithoutATargetWindowItSaysSoAndChangesNothing) {
  frSecEditor->GetText(100, 1, editor, "line");
  // Deleting the window leaves the second editor with no target. The key and MoveDown each produce
  // one message, and the pane keeps its text.
  delete editor;
  type("x");
  EXPECT_EQ(pane(), "line");
  frSecEditor->MoveDown();
  EXPECT_EQ(dialogs.messages, QStringList({"No assigned editor found", "No assigned editor found"}));
  // Without a target its keys do nothing: F1 does not hide the window.
  QTest::keyClick(frSecEditor->smSecEditor, Qt::Key_F1);
  EXPECT_TRUE(frSecEditor->isVisible());
}

TEST_F(SecondEditor, FontSizeComesFromTheConfigPage) {
  // 12 is the size the config page starts with.
  EXPECT_EQ(frSecEditor->edFontSize->text(), "12");
  frSecEditor->edFontSize->setText("17");
  EXPECT_EQ(frSecEditor->meSecEditor->font().pointSize(), 17);
  // Text that is not a number leaves the last valid size, 17, in place.
  frSecEditor->edFontSize->setText("abc");
  EXPECT_EQ(frSecEditor->meSecEditor->font().pointSize(), 17);
}

TEST_F(SecondEditor, TheLanguageIsTheInnermostXmlLangOnThePath) {
  // Rows 1 and 2 take the innermost xml:lang around the caret: column 18 is still in p, column 36
  // in seg. With no xml:lang the language is empty, and a named command such as "de" applies as it
  // stands. With DocType 0, the same attribute gives ar under form/orth but an empty language
  // under sense/def.
  const struct {
    int docType;
    const char* text;
    int column;
    const char* command;
    const char* lang;
  } cases[] = {
      {-1, "<p xml:lang=\"en\"><seg xml:lang=\"ar\">x</seg></p>", 36, "(xml:lang)", "ar"},
      {-1, "<p xml:lang=\"en\"><seg xml:lang=\"ar\">x</seg></p>", 18, "(xml:lang)", "en"},
      {-1, "<p><seg>x</seg></p>", 10, "(xml:lang)", ""},
      {-1, "<p><seg>x</seg></p>", 10, "de", "de"},
      {0, "<form><orth xml:lang=\"ar\">x</orth></form>", 28, "(xml:lang)", "ar"},
      {0, "<sense><def xml:lang=\"ar\">x</def></sense>", 28, "(xml:lang)", ""},
  };
  for (const auto& c : cases) {
    editor->DocType = c.docType;
    page->SetText(c.text);
    page->SetCaretXY(c.column, 1);
    EXPECT_EQ(editor->DetermineLang(page, c.command), c.lang) << c.text << " " << c.column;
  }
}
