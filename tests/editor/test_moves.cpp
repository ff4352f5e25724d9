// Moves from keys into the editor window's pages and panes, and from a text
// window to the dictionary window it names.
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "editor_fixture.h"

using Moves = EditorTest;

// The window is on editor page 2 while the first tab control shows its last tab. GoToXMLEditor
// must bring the XML tab back and still report page 2 as both the active editor and LastEditor,
// rather than falling back to page 0.
TEST_F(Moves, XMLEditorComesBackToTheActivePage) {
  TfrEditor* editor = openEmpty();
  editor->LoadFullText(numberedLines(30), "10", false);
  editor->SwichToEditor(2, KMakeActive);
  editor->PageControl1->setCurrentIndex(editor->PageControl1->count() - 1);
  editor->GoToXMLEditor();
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsXML);
  EXPECT_EQ(editor->FindActiveEditorNumber(), 2);
  EXPECT_EQ(editor->LastEditor, editor->GetEditor(2));
}

TEST_F(Moves, ParallelEditorJumpsToPageOnesLineOnlyWhenAsked) {
  TfrEditor* editor = openEmpty();
  editor->LoadFullText(numberedLines(8), "100", false);
  editor->smParallelEditor->SetText(numberedLines(8));
  editor->GetEditor(0)->SetCaretXY(1, 6);

  editor->cbJumpOnSameLine->setChecked(false);
  editor->GoToParallelEditor();
  EXPECT_EQ(editor->smParallelEditor->CaretY(), 1);
  EXPECT_EQ(editor->PageControl2->currentWidget(), editor->tsParallel);
  EXPECT_EQ(editor->LastEditor, editor->smParallelEditor);

  editor->cbJumpOnSameLine->setChecked(true);
  editor->GoToParallelEditor();
  EXPECT_EQ(editor->smParallelEditor->CaretY(), 6);
}

// The first name holds only blanks and the second names a window that is not open, so each case
// expects its own message.
TEST_F(Moves, DictQueryFromATextWindowNamesWhatIsMissing) {
  TfrEditor* editor = openEmpty();
  struct Case {
    QString dictName;
    QString message;
  };
  for (const Case& c : {Case{"  ", "No dict. name found. Go to config."},
                        Case{"lexicon", "No caption matching \"EDITOR: lexicon\""}}) {
    // The recorded messages are cleared before each case, so exactly one message per case is
    // compared.
    dialogs.messages.clear();
    editor->edDictname->setText(c.dictName);
    editor->GoToDictQuery();
    EXPECT_EQ(dialogs.messages, QStringList{c.message}) << c.dictName.toStdString();
  }
}

// The dictionary window starts on its parallel tab, so seeing tsDict afterwards shows that the
// query from the other window reached it.
TEST_F(Moves, DictQueryFromATextWindowBringsTheNamedDictionaryForward) {
  TfrEditor* dictionary = openEmpty();
  dictionary->setWindowTitle("EDITOR: lexicon");
  dictionary->PageControl2->setCurrentWidget(dictionary->tsParallel);
  TfrEditor* text = openEmpty();
  text->edDictname->setText("lexicon");
  text->GoToDictQuery();
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  EXPECT_EQ(dictionary->PageControl2->currentWidget(), dictionary->tsDict);
}
