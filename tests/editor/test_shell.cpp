// The editor window's shell: creation defaults, the settings written per
// slot, fonts and the changed mark, the close query, moves to other
// windows and the key hints of the page popup menu.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "editor_fixture.h"
#include "lz_globals.h"
#include "lz_strings.h"

// Adds nothing to EditorTest. Each test drives the fixture's control window Form1, its settings
// store and the scripted dialogs, which answer questions in the order the answers were queued.
class Shell : public EditorTest {};

TEST_F(Shell, NewWindowStartsAsATextWindowWithItsDefaults) {
  // With no other window open, the new window takes the first slot, so it is named editor1.
  TfrEditor* editor = openEmpty();
  EXPECT_EQ(editor->objectName(), "editor1");
  // -1 is the text-window type. The dictionary test further down sets 0 to get the other
  // behaviour.
  EXPECT_EQ(editor->DocType, -1);
  EXPECT_EQ(editor->SplitPos, "4000");
  EXPECT_EQ(editor->MaxEditors, 12);
  EXPECT_FALSE(editor->bXMLEditorChanged);
  // No other editor window exists, so none of the buttons that lead to other windows is shown.
  for (QPushButton* button : editor->OtherFormButtons) EXPECT_TRUE(button->isHidden());
  // A fresh settings store gives the built-in option defaults.
  EXPECT_EQ(editor->edLemmaListwidth->text(), "250");
  EXPECT_EQ(editor->edChunkingXPath->text(), "//tei:p");
  EXPECT_EQ(editor->edRulesPath->text(), programPath("data/rules/rules_001.xml"));
  EXPECT_EQ(editor->smRules->Lines().Text(), "<rules>\r\n</rules>\r\n");
  // The second built-in item is "{@xml:id} {@corresp}", as the stored list in the next test shows.
  EXPECT_EQ(editor->cbContentNodes->count(), 2);
  EXPECT_EQ(editor->cbContentNodes->itemText(0), "{@corresp} {@xml:id}");
  EXPECT_TRUE(editor->rbMSXML->isChecked());
}

// The third window gets slot editor3. Deleting it, rather than closing it, is what writes its
// options under that slot's name.
TEST_F(Shell, DestroyingAWindowWritesItsOptionsUnderItsSlotName) {
  openEmpty();
  openEmpty();
  TfrEditor* editor = openEmpty();
  editor->cbContentNodes->setCurrentText("{@n}");
  editor->edListNode->setText("//tei:entry");
  editor->rbSaxon->setChecked(true);
  delete editor;
  EXPECT_EQ(GetConfVal("editor3.cbContentNodes-text"), "{@n}");
  // The item list is stored with "#,#" after each item, the last one included.
  EXPECT_EQ(GetConfVal("editor3.cbContentNodes-items"), "{@corresp} {@xml:id}#,#{@xml:id} {@corresp}#,#");
  EXPECT_EQ(GetConfVal("editor3.edListNode"), "//tei:entry");
  EXPECT_EQ(GetConfVal("editor3.rbSaxon"), "true");
  EXPECT_EQ(GetConfVal("editor3.edDictname"), "");
  EXPECT_TRUE(StrExists(GetConfVal("editor3.width")));
  // The radio button that is no longer checked reads back empty, not as "false".
  EXPECT_EQ(GetConfVal("editor3.rbMSXML"), "");
  // The next window of that slot reads them back.
  TfrEditor* again = openEmpty();
  EXPECT_EQ(again->objectName(), "editor3");
  EXPECT_EQ(again->edListNode->text(), "//tei:entry");
  EXPECT_TRUE(again->rbSaxon->isChecked());
}

TEST_F(Shell, FontsAndColoursComeFromTheControlWindow) {
  // The control window's fields are set before the window opens, so its pages take them when they
  // are created.
  Form1->edFontsize->setText("14");
  Form1->cbFonts->setCurrentText("DejaVu Sans Mono");
  Form1->edBackgroundcolour->setText("rgb(10,20,30)");
  TfrEditor* editor = openEmpty();
  for (int i = 0; i < TfrEditor::KPageCount; ++i) {
    EXPECT_EQ(editor->GetEditor(i)->paper(), QColor(10, 20, 30));
    EXPECT_EQ(editor->GetEditor(i)->font().pointSize(), 14);
  }
  // A change of the font size reaches the open windows at once.
  Form1->edFontsize->setText("9");
  // Page 11 stands for all of them; only the size changed here.
  EXPECT_EQ(editor->GetEditor(11)->font().pointSize(), 9);
}

TEST_F(Shell, ChangedMarkIsRedWhileChangedAndGreenOtherwise) {
  TfrEditor* editor = openEmpty();
  // The window colour of Panel3's palette is the changed mark.
  auto colour = [editor] { return editor->Panel3->palette().color(QPalette::Window); };
  EXPECT_EQ(colour(), QColor(233, 254, 158));
  // Typing through SetSelText is enough to set the changed flag and turn the mark red.
  editor->GetEditor(0)->SetSelText("typed");
  EXPECT_TRUE(editor->bXMLEditorChanged);
  EXPECT_EQ(colour(), QColor(255, 0, 0));
  editor->SetChangedStatus(false);
  EXPECT_EQ(colour(), QColor(233, 254, 158));
}

TEST_F(Shell, CloseQueryAsksAboutChangedSideTextsInOrder) {
  TfrEditor* editor = openEmpty();
  // The CSS side text is saved to this file when the answer is Yes.
  const QString css = writeDoc("style.css", "old\n");
  editor->edCSSFN->setText(css);
  editor->smCSS->SetText("h1 { color: red }");
  editor->smXSLChanged = true;
  editor->smCSSChanged = true;
  // Abort is queued before Yes. The outcome below is that the XSL text stays unsaved, the CSS file
  // is written and the close is refused.
  dialogs.answerAbort();
  dialogs.answerYes();
  bool canClose = true;
  editor->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  ASSERT_EQ(dialogs.questions.size(), 2);
  EXPECT_TRUE(dialogs.questions[0].startsWith("Data in XSL of "));
  EXPECT_EQ(dialogs.questions[1], "Data in CSS editor has been changed. Do you want to save?");
  // The saved file gets a line end after the text.
  EXPECT_EQ(gs::test::ReadFile(css), "h1 { color: red }\n");
  EXPECT_FALSE(editor->smCSSChanged);
  EXPECT_TRUE(editor->smXSLChanged);
  // Refused: no deferred close was asked for.
  EXPECT_TRUE(Form1->ToBeClosed.empty());
}

TEST_F(Shell, EditsTypedIntoASideTextAreAskedAboutOnClosing) {
  writeProgramFile("conf/css_snippets_001.xml", "<snippets/>");
  TfrEditor* editor = openFile(writeDoc("a.xml", "<a/>"));
  ASSERT_EQ(editor->smCSSSnippets->Text(), "<snippets/>");
  // Texts the window loads or empties itself hold no edits.
  editor->ReInitForm();
  bool canClose = false;
  editor->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_TRUE(dialogs.questions.isEmpty()) << dialogs.questions.join("|").toStdString();

  // The JS page is made current before the key is typed into its text.
  editor->PageControl1->setCurrentWidget(editor->tsJS);
  QTest::keyClicks(editor->smJS, "x");
  EXPECT_TRUE(editor->smJSChanged);
  dialogs.answerAbort();
  editor->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(dialogs.questions, QStringList{"Data in JS editor has been changed. Do you want to save?"});
  // The flag is cleared so the window carries no pending edit beyond this test.
  editor->smJSChanged = false;
}

TEST_F(Shell, SideTextThatCannotBeSavedKeepsTheWindow) {
  TfrEditor* editor = openEmpty();
  // plain.txt is an ordinary file, so docs/plain.txt/style.css cannot be written.
  writeDoc("plain.txt", "x");
  const struct {
    const char* name;
    QString file;
  } cases[] = {
      {"no file name", ""},
      {"no matching extension", programPath("docs/style.unknown")},
      {"write fails", programPath("docs/plain.txt/style.css")},
  };
  // Each case answers Yes, but the save cannot happen. The window must stay, the CSS flag must
  // stay set and nothing may be queued for closing.
  for (const auto& c : cases) {
    editor->edCSSFN->setText(c.file);
    editor->smCSS->SetText("h1 { color: red }");
    editor->smCSSChanged = true;
    dialogs.answerYes();
    bool canClose = true;
    editor->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose) << c.name;
    EXPECT_TRUE(editor->smCSSChanged) << c.name;
    EXPECT_TRUE(Form1->ToBeClosed.empty()) << c.name;
  }
  editor->smCSSChanged = false;
}

TEST_F(Shell, ClosingAChangedDocumentAsksAboutItOnce) {
  const QString path = writeDoc("a.xml", "<a/>");
  struct Case {
    const char* name;
    // A pointer to the ScriptedDialogs member that queues this case's answer.
    void (gs::test::ScriptedDialogs::*answer)();
    bool closes;
    QByteArray file;
  };
  const Case cases[] = {
      {"Abort keeps the window", &gs::test::ScriptedDialogs::answerAbort, false, "<a/>"},
      {"No discards", &gs::test::ScriptedDialogs::answerNo, true, "<a/>"},
      {"Yes saves", &gs::test::ScriptedDialogs::answerYes, true, "<b/>"},
  };
  for (const Case& c : cases) {
    // The file is rewritten each round, so a "<b/>" saved by an earlier Yes does not carry over.
    QFile::remove(path);
    writeDoc("a.xml", "<a/>");
    TfrEditor* editor = openFile(path);
    ASSERT_NE(editor, nullptr);
    // Replacing the whole text marks the document changed, which triggers the one save question.
    editor->SetFullText("<b/>", "", false);
    dialogs.questions.clear();
    (dialogs.*c.answer)();
    editor->close();
    // The deferred close runs on the control window's timer.
    Form1->Timer1Timer();
    EXPECT_EQ(dialogs.questions, QStringList{"The document a.xml has been changed. Do you want to save?"}) << c.name;
    // EditorForm(1) becomes null only once the window in slot 1 is gone.
    EXPECT_EQ(Form1->EditorForm(1) == nullptr, c.closes) << c.name;
    // Abort and No leave "<a/>" on disk; Yes writes "<b/>".
    EXPECT_EQ(gs::test::ReadFile(path), c.file) << c.name;
    // A kept window is cleared and closed again, so the next round opens into slot 1 again.
    if (!c.closes) {
      editor->SetChangedStatus(false);
      editor->close();
      Form1->Timer1Timer();
    }
    ASSERT_EQ(Form1->EditorForm(1), nullptr) << c.name;
  }
}

TEST_F(Shell, SaveThatFailsWhileClosingKeepsTheWindow) {
  TfrEditor* editor = openFile(writeDoc("a.xml", "<a/>"));
  // "<a>" is not well-formed, so the save that Yes asks for fails with a message, and the close
  // stops with it.
  editor->SetFullText("<a>", "", false);
  dialogs.answerYes();
  editor->close();
  Form1->Timer1Timer();
  EXPECT_TRUE(dialogs.messages.join("\n").startsWith("Not wellformed."));
  EXPECT_EQ(Form1->EditorForm(1), editor);
  editor->SetChangedStatus(false);
}

TEST_F(Shell, PopupMenuShowsTheKeysOfItsCommands) {
  TfrEditor* editor = openEmpty();
  struct Case {
    QString table;
    QString before;
    QString after;
  };
  // A key bound to the command replaces the old "(CTRL+S)" hint with two spaces and the key. A key
  // bound to another command only drops the old hint. A commented row and a row with no key give
  // no hint.
  const Case cases[] = {
      {"K=savedocument", "Save document (CTRL+S)", "Save document  (K)"},
      {"CTRL+S=otherCommand", "Save document (CTRL+S)", "Save document"},
      {"// K=savedocument\r\n=savedocument", "Save document", "Save document"},
  };
  for (const Case& c : cases) {
    Form1->smShortCuts->SetWideText(c.table);
    editor->miSaveDocument->setText(c.before);
    editor->pmSMTextEditorPopup();
    EXPECT_EQ(editor->miSaveDocument->text(), c.after) << c.table.toStdString();
  }
  // An item whose caption differs from its command's name keeps the key
  // its caption row gave it, and one in the "LING. STUFF" menu gets its key.
  Form1->smShortCuts->SetWideText("CTRL+R = reloadDocument\r\nF4 = detokenizeSelString");
  // The key hint in this caption comes from its caption row, not from the table just set.
  ASSERT_EQ(editor->miReloadDocument->text(), "Reload (CTRL+R)");
  editor->pmSMTextEditorPopup();
  // The popup rewrites the existing hint into its own two-space form.
  EXPECT_EQ(editor->miReloadDocument->text(), "Reload  (CTRL+R)");
  EXPECT_EQ(editor->miDetokeniseSelection->text(), "De-tokenise selection  (F4)");
}

TEST_F(Shell, LemmaColumnWidthOfADictionaryWindow) {
  TfrEditor* editor = openEmpty();
  // 0 makes this a dictionary window, which shows the lemma column.
  editor->DocType = 0;
  editor->edLemmaListwidth->setText("5");
  editor->PageControl2Change();
  // A width of 5 comes back as 300, and the panel takes that width.
  EXPECT_EQ(editor->edLemmaListwidth->text(), "300");
  EXPECT_EQ(editor->Panel24->width(), 300);
  // A text window on the XML configuration tab hides the lemma panel.
  editor->DocType = -1;
  editor->PageControl2->setCurrentWidget(editor->tsXMLConfig);
  editor->PageControl2Change();
  EXPECT_TRUE(editor->Panel24->isHidden());
}

TEST_F(Shell, GoingToAnotherWindowByCaption) {
  TfrEditor* first = openFile(writeDoc("one.xml", "<a/>"));
  TfrEditor* second = openFile(writeDoc("two.xml", "<a/>"));
  // A caption of blanks names no window, so only a message appears.
  second->GotoForm("   ");
  EXPECT_EQ(dialogs.lastMessage(), "No return form");
  first->hide();
  // The caption "EDITOR: " plus the file name finds the hidden first window and shows it again.
  second->GotoForm("EDITOR: one.xml");
  EXPECT_TRUE(first->isVisible());
  // The first button is labelled with the other window's file name; the buttons beyond the other
  // windows stay hidden.
  second->DisplayOtherForms();
  EXPECT_EQ(second->OtherFormButtons[0]->text(), "one.xml");
  EXPECT_TRUE(second->OtherFormButtons[1]->isHidden());
}

TEST_F(Shell, PagesOfferTheirKeysToTheSharedKeyHandlerFirst) {
  TfrEditor* editor = openFile(writeDoc("a.xml", "<a/>"));
  TSynEdit* page = editor->GetEditor(0);
  page->SetCaretXY(1, 1);
  // The "&" in the clipboard text shows whether the paste was escaped for XML.
  QGuiApplication::clipboard()->setText("x & y");
  QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
  // Pasted once, escaped for an XML file.
  EXPECT_EQ(page->Lines().Strings(0), "x &amp; y<a/>");
  // The key handler leaves the page that took the key as the current editor.
  EXPECT_EQ(editor->SynEd, page);
}
