// The control window's hidden developer controls, switched on here.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "control_fixture.h"
#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_graphics.h"
#include "lz_ling_translit.h"
#include "lz_widgets_statusbar.h"

namespace {

// A TEI file with the given form elements in one entry.
QByteArray TeiWithForms(const QString& forms) {
  // The entry sits in the TEI namespace, so queries using the tei: prefix find the forms.
  return ("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body><entry>" + forms + "</entry></body></text></TEI>")
      .toUtf8();
}

}  // namespace

class DeveloperControls : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    createControlWindow();
    dialogs.messages.clear();  // the missing settings file
  }
  // Points the reference-dictionary setting at the given file for the look-ups that follow.
  void useReferenceDictionary(const QString& path) {
    SetConfVal(TForm1::KReferenceDictionaryKey, path.toStdString(), false);
  }
};

TEST_F(DeveloperControls, HiddenWhenTheWindowIsCreated) {
  // These controls start hidden, as do the debug and profile tabs.
  for (QWidget* control : std::initializer_list<QWidget*>{Form1->Button3, Form1->Button25, Form1->Edit1,
                                                          Form1->Edit2, Form1->Label1}) {
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
  }
  EXPECT_FALSE(Form1->PageControl1->isTabVisible(Form1->PageControl1->indexOf(Form1->tsDebug)));
  EXPECT_FALSE(Form1->PageControl1->isTabVisible(Form1->PageControl1->indexOf(Form1->tsProfile)));
  EXPECT_EQ(Form1->Edit2->text(), "abcde fghij klmnop qrstu");
  EXPECT_EQ(Form1->Button14->text(), "Create new dictionary");
}

TEST_F(DeveloperControls, SentenceAndCharacterTools) {
  // The message is the sample sentence with every space removed.
  Form1->Button3->click();
  EXPECT_EQ(dialogs.lastMessage(), "IchgeheheutemitallenmeinenFreunden,dieinbernwohnen,indenschönenZoo.");

  Form1->Edit1->setText("Zoé");
  // F2 shows the text without its accent; F3 lists each character's code after a space: Z is 90, o
  // 111, é 233.
  QTest::keyClick(Form1->Edit1, Qt::Key_F2);
  EXPECT_EQ(dialogs.lastMessage(), "Zoe");
  QTest::keyClick(Form1->Edit1, Qt::Key_F3);
  EXPECT_EQ(dialogs.lastMessage(), " 90 111 233");
  EXPECT_EQ(Form1->Edit1->text(), "Zoé") << "the keys leave the text";

  // Key release: green inside an attribute value with its name shown, red
  // elsewhere.
  Form1->Edit1->setText("<w lemma=\"gehen\">geht</w>");
  // Position 12 is just inside "gehen"; Right moves the caret to 13, still within the value of
  // lemma.
  Form1->Edit1->setCursorPosition(12);
  QTest::keyClick(Form1->Edit1, Qt::Key_Right);
  EXPECT_EQ(Form1->Edit1->palette().color(QPalette::Base), ToQColor(0x008000));
  EXPECT_EQ(Form1->Label1->text(), "lemma");
  EXPECT_FALSE(Form1->Label1->isHidden());
  // End puts the caret after "</w>", outside any attribute value.
  QTest::keyClick(Form1->Edit1, Qt::Key_End);
  EXPECT_EQ(Form1->Edit1->palette().color(QPalette::Base), ToQColor(0x0000FF));
  EXPECT_EQ(Form1->Label1->text(), "");
}

TEST_F(DeveloperControls, SearchOfTheReferenceDictionaryLines) {
  // Without a reference dictionary the search has nothing to find.
  QTest::keyClick(Form1->Edit2, Qt::Key_Return);
  EXPECT_TRUE(dialogs.messages.first().startsWith("No reference dictionary found"));
  EXPECT_EQ(dialogs.lastMessage(), "done");
  EXPECT_EQ(Form1->lbFileList2->count(), 0);

  // The held dictionary lines are cleared before the setting is pointed at the new file.
  Form1->SlDict.reset();
  useReferenceDictionary(writeProgramFile("ref.txt", "Haus\nhaus\nHausboot\nBoot\n"));
  Form1->lbFileList2->addItem("old");
  Form1->Edit2->setText("Haus");
  // Rows are counted from zero: "Haus" at 0 and "Hausboot" at 2 contain the text, "haus" at 1 does
  // not, and the earlier "old" item is gone.
  QTest::keyClick(Form1->Edit2, Qt::Key_Return);
  QStringList rows;
  for (int i = 0; i < Form1->lbFileList2->count(); ++i) rows << Form1->lbFileList2->item(i)->text();
  EXPECT_EQ(rows, QStringList({"0", "2"})) << "case-sensitive, the list emptied first";

  Form1->Edit2->setText("Er sagte: \"Haus!\" und ging");
  // Position 13 lies inside "Haus"; after Right the panel shows the word under the caret with a
  // leading space, without the quote or exclamation mark.
  Form1->Edit2->setCursorPosition(13);
  QTest::keyClick(Form1->Edit2, Qt::Key_Right);
  EXPECT_EQ(Form1->sbShellListView->Panel(0)->text(), " Haus");
}

TEST_F(DeveloperControls, DebugAndProfilePages) {
  Form1->edTransTry->setText("salām");
  Form1->smDebug->SetText("below");
  QTest::keyClick(Form1->edTransTry, Qt::Key_Return);
  EXPECT_EQ(Form1->smDebug->Lines()[0], Pers_Translit_2_Pers("salām"));
  EXPECT_EQ(Form1->smDebug->Lines()[1], "below");

  Form1->setGeometry(30, 40, 650, 550);
  Form1->smDebug->SetText("");
  // F1 writes left, top, width and height as lines; left and top come from the window itself,
  // since the platform may place it elsewhere than asked.
  QTest::keyClick(Form1->smDebug, Qt::Key_F1);
  const QStringList expected = {"left: " + QString::number(Form1->x()), "top: " + QString::number(Form1->y()),
                                "width: 650", "height: 550"};
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(Form1->smDebug->Lines().WideStrings(i), expected[i]);

  SetConfVal("Form1.someKey", "some value", false);
  // The first popup action reloads the profile page from the store, so the value just set appears.
  Form1->pmProfile->actions().first()->trigger();
  EXPECT_EQ(Form1->pmProfile->actions().first()->text(), "Actualise data");
  EXPECT_NE(Form1->smProfile->Text().find("Form1.someKey=some value"), std::string::npos);
}

TEST_F(DeveloperControls, VariantSurveyOfListOne) {
  // Without a dictionary the survey only reports and writes no out7.xml.
  Form1->Button25->click();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("No reference dictionary found"));
  EXPECT_FALSE(QFile::exists(programPath("temp/out7.xml")));

  // The reference knows "colour" and "grey"; the survey collects forms from the listed files whose
  // spelling it does not know, here "gray" and "centre".
  useReferenceDictionary(writeProgramFile(
      "ref.xml", TeiWithForms("<form type=\"variant\"><orth>colour</orth></form>"
                              "<form type=\"lemmaVariant\"><orth>grey</orth></form>")));
  // The newline and tabs around the orth of a.xml do not stop "colour" from counting as known.
  const QString known = writeProgramFile("a.xml", TeiWithForms("<form type=\"variant\">\n\t<orth>colour</orth>\n</form>"
                                                                "<form type=\"variant\"><orth>gray</orth></form>"));
  const QString fresh = writeProgramFile("b.xml", TeiWithForms("<form type=\"lemmaVariant\"><orth>grey</orth></form>"
                                                                "<form type=\"lemmaVariant\"><orth>centre</orth></form>"));
  const QString none = writeProgramFile("c.xml", TeiWithForms("<form type=\"lemma\"><orth>x</orth></form>"));
  // c.xml has no variant forms and missing.xml does not exist; neither stops the survey of the
  // other files.
  for (const QString& path : {known, fresh, none, programPath("missing.xml")}) Form1->lbFileList->addItem(path);
  Form1->Button25->click();

  EXPECT_EQ(dialogs.lastMessage(), "is in clpbd");
  const QString clipboard = gs::clipboardText();
  EXPECT_TRUE(clipboard.contains("<orth>gray</orth>"));
  EXPECT_TRUE(clipboard.contains("<orth>centre</orth>"));
  EXPECT_FALSE(clipboard.contains("colour"));
  EXPECT_FALSE(clipboard.contains("grey"));
  const std::string out7 = X_LoadDoc(programPath("temp/out7.xml").toStdString());
  EXPECT_EQ(X_SelectSingleNode(out7, "/r/@n", KTxt), "1") << "written by the last file that added forms";
  // The out7 file holds two forms of type variant under its root.
  EXPECT_EQ(X_SelectNodes(out7, "/r/tei:form[@type=\"variant\"]").length(), 2);
}
