// The control window's XML panes: stop points, translation keys and the
// stylesheet shown for the global XSLT, and the translation-key question at
// closing.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "control_fixture.h"
#include "lz_widgets_statusbar.h"

namespace {
// The built-in stop points that a missing or not well-formed conf/stopPoints.xml yields; lines are
// separated by "\r\n".
const char* const kDefaultStopPoints =
    "<div type=\"stopPoints\" xml:space=\"preserve\">\r\n<orth></orth> {7}\r\n<orth xml:lang=\"zu\"></orth> {21}\r\n"
    "<quote></quote> {8}\r\n<pron></pron> {7}\r\n<gram type=\"nomClass\"></gram> {23}\r\n</div>";
// A key file the tests expect to give one translation key and the language "fa".
const char* const kKeys = "<keys xml:space=\"preserve\">\r\n//xml:lang=fa\r\na_=\xC4\x81\r\n</keys>\r\n";
}  // namespace

class XmlPanes : public ControlWindowTest {};

// Teardown writes the stop points file even when none existed before, and a file that is not
// well-formed gives the built-in text.
TEST_F(XmlPanes, StopPointsFallBackOnTheBuiltInDefaultAndAreKeptAtExit) {
  createControlWindow();
  EXPECT_EQ(Form1->smStopPoints->Text(), kDefaultStopPoints);
  destroyControlWindow();
  ASSERT_TRUE(QFile::exists(programPath("conf/stopPoints.xml")));

  writeProgramFile("conf/stopPoints.xml", "<div type=\"stopPoints\" xml:space=\"preserve\">\r\n<w>{caret}</w>\r\n</div>");
  createControlWindow();
  // Line index 1 is the first line after the opening div.
  EXPECT_EQ(Form1->smStopPoints->Lines().WideStrings(1), "<w>{caret}</w>");

  destroyControlWindow();
  writeProgramFile("conf/stopPoints.xml", "<div>broken");
  createControlWindow();
  EXPECT_EQ(Form1->smStopPoints->Text(), kDefaultStopPoints) << "a file that is not well-formed gives the default";
}

TEST_F(XmlPanes, StopPointsThatAreNotWellFormedLeaveTheFileAsItWas) {
  const QByteArray good = "<div type=\"stopPoints\" xml:space=\"preserve\">\r\n<w>{caret}</w>\r\n</div>\r\n";
  writeProgramFile("conf/stopPoints.xml", good);
  createControlWindow();
  // Clearing here leaves only the messages raised at teardown.
  dialogs.messages.clear();
  Form1->smStopPoints->SetText("<div><w>{caret}</div>");
  destroyControlWindow();
  EXPECT_EQ(dialogs.messages, QStringList({"Input is not wellformed."}));
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/stopPoints.xml")), good);
}

// Ctrl+S writes the stop points and confirms with a message, and the keystroke types no character
// into the pane.
TEST_F(XmlPanes, CtrlSSavesTheStopPointsWithConfirmation) {
  createControlWindow();
  dialogs.messages.clear();
  Form1->smStopPoints->SetText("<div type=\"stopPoints\" xml:space=\"preserve\">\r\n<x>{caret}</x>\r\n</div>");
  QTest::keyClick(Form1->smStopPoints, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.messages, QStringList({"Saved to " + programPath("conf/stopPoints.xml")}));
  EXPECT_TRUE(gs::test::ReadFile(programPath("conf/stopPoints.xml")).contains("<x>{caret}</x>"));
  EXPECT_EQ(Form1->smStopPoints->Lines().WideStrings(1), "<x>{caret}</x>") << "the key typed nothing";
}

// At start the key file named in edKeysFile is loaded and parsed, and the count appears in the
// status bar.
TEST_F(XmlPanes, TranslationKeysAreLoadedAndParsedAtStart) {
  writeProgramFile("conf/edKeysFN", kKeys);
  createControlWindow();
  EXPECT_EQ(Form1->edKeysFile->text(), programPath("conf/edKeysFN"));
  EXPECT_TRUE(Form1->smTranslationKeys->WideText().contains("a_="));
  EXPECT_EQ(Form1->SlTranslationKeys->Count(), 1);
  EXPECT_GE(Form1->SlLangs->IndexOf("fa"), 0);
  EXPECT_EQ(Form1->sb2->Panel(0)->text(), "1 keys loaded");
  EXPECT_FALSE(Form1->SmTranslationKeysChanged) << "loading is no edit";
}

TEST_F(XmlPanes, ClosingAsksAboutEditedTranslationKeys) {
  writeProgramFile("conf/edKeysFN", kKeys);
  createControlWindow();
  bool canClose = false;
  // FormCloseQuery sets canClose, so the same variable is reused for each close attempt.
  Form1->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_TRUE(dialogs.questions.isEmpty()) << "nothing edited, nothing asked";

  Form1->smTranslationKeys->setFocus();
  Form1->smTranslationKeys->SetCaretXY(1, 3);
  QTest::keyClicks(Form1->smTranslationKeys, "b_=x\r");
  EXPECT_TRUE(Form1->SmTranslationKeysChanged);

  // Each queued answer serves the next question: Abort keeps the window open, No closes without
  // writing, and Yes writes the file and then closes.
  dialogs.answerAbort();
  Form1->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);

  dialogs.answerNo();
  Form1->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/edKeysFN")), kKeys) << "No closes without saving";

  dialogs.answerYes();
  Form1->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + programPath("conf/edKeysFN"));
  EXPECT_TRUE(gs::test::ReadFile(programPath("conf/edKeysFN")).contains("b_=x"));
  EXPECT_EQ(dialogs.questions, QStringList(3, "Do you want to save translation keys?"));
}

// Even after a Yes, keys that are not well-formed refuse the close, show a message and create no
// file.
TEST_F(XmlPanes, TranslationKeysThatCannotBeSavedKeepTheProgramOpen) {
  createControlWindow();
  Form1->smTranslationKeys->SetText("<keys>unclosed");
  dialogs.answerYes();
  bool canClose = true;
  Form1->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(dialogs.lastMessage(), "Input is not wellformed.");
  EXPECT_FALSE(QFile::exists(programPath("conf/edKeysFN")));
}

// The stylesheet pane follows edGlobalXSLT: a missing file leaves it empty, and an existing one
// shows its content.
TEST_F(XmlPanes, AnExistingGlobalStylesheetIsShown) {
  const QString xsl = writeProgramFile(
      "xsl/t.xsl", "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>");
  createControlWindow();
  Form1->edGlobalXSLT->setText(programPath("xsl/missing.xsl"));
  EXPECT_TRUE(Form1->smXSLTTranslation->WideText().isEmpty());
  Form1->edGlobalXSLT->setText(xsl);
  EXPECT_TRUE(Form1->smXSLTTranslation->WideText().contains("xsl:stylesheet"));
}
