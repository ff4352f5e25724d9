// Snippets, processing instructions, attribute-value files and typing
// support in an editor window: the document's instructions read at load,
// snippets inserted by key, list and XPath, the whole-text replacement and
// macro files run from the window, labels expanded and end tags renamed
// as the user types.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"
#include "lz_keys_translation.h"
#include "lz_sls.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "unitmacros.h"

namespace {

const char* const kSnippets =
    "<p pn=\"p\" pname=\"Paragraph\">{insert}{caret}</p>\r\n"
    "\r\n"
    "<entry pn=\"entry\" pname=\"Entry\" xml:id=\"\">\r\n"
    "   <form><orth>{caret}</orth></form>\r\n"
    "</entry>\r\n"
    "\r\n"
    "<seg pn=\"ar\" xml:lang=\"ar\">سلام {caret}عليكم</seg>\r\n";

QByteArray tei(const QByteArray& head, const QByteArray& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + head +
         "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n"
         "<text>\r\n"
         "<body>\r\n" +
         body +
         "</body>\r\n"
         "</text>\r\n"
         "</TEI>\r\n";
}

// Types text as a keyboard does: a press with the text and a release per
// character (also characters QTest has no key for).
void typeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

std::vector<std::string> rows(const QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

}  // namespace

class Snippets : public EditorTest {
 protected:
  void prepareProgramFolder() override { writeProgramFile("conf/snippets_001.xml", kSnippets); }
  void TearDown() override {
    delete frMacros;
    frMacros = nullptr;
    EditorTest::TearDown();
  }
  // A document of its own name in a window of its own.
  TfrEditor* open(const QByteArray& head, const QByteArray& body) {
    TfrEditor* editor = openFile(writeDoc(QString("doc%1.xml").arg(++docs), tei(head, body)));
    page = editor ? editor->GetEditor(0) : nullptr;
    return editor;
  }
  // Puts the caret before the first occurrence of part (plus offset
  // characters) on the first page.
  void caretAt(const QString& part, int offset = 0) {
    for (int i = 0; i < page->Lines().Count(); ++i) {
      const int at = page->Lines().WideStrings(i).indexOf(part);
      if (at < 0) continue;
      page->SetCaretXY(at + offset + 1, i + 1);
      return;
    }
    FAIL() << part.toStdString();
  }
  std::string line(int i) const { return page->Lines()[i]; }
  static std::string panel(TfrEditor* editor, int i) {
    return editor->sbMainEditor->Panel(i)->text().toStdString();
  }
  TSynEdit* page = nullptr;
  int docs = 0;
};

// ---------------------------------------------------------------- loading

TEST_F(Snippets, InstructionsConfigureTheWindowAtLoad) {
  writeDoc("my.xml", "<a pn=\"x\">one</a>\r\n\r\n<b pn=\"y\" pname=\"Second\">two</b>\r\n");
  writeDoc("attrs.xml", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n   <fs type=\"attribute\"/>\r\n</TEI>\r\n");
  writeDoc("annots.xml", "<TEI/>");
  // The user had the built-in processor: the document's wish is asked about.
  dialogs.answerYes();
  TfrEditor* editor = open(
      "<?snippets fn=\"my.xml\"?>\r\n<?attributeAssignments fn=\"attrs.xml\"?>\r\n"
      "<?Processor name=\"saxon\" removePreserveFromXML=\"true\" removePreserveFromXSLT=\"yes\"?>\r\n"
      "<?standoff fn=\"annots.xml\"?>\r\n",
      "<p>x</p>\r\n");
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->edSnippetsFN->text(), programPath("docs/my.xml"));
  // Several snippets side by side: the file as it stands, not an empty pane.
  EXPECT_EQ(editor->smCodeSnippets->Text(), "<a pn=\"x\">one</a>\r\n\r\n<b pn=\"y\" pname=\"Second\">two</b>");
  EXPECT_FALSE(editor->smSnippetsChanged);
  EXPECT_EQ(rows(editor->lbCodeSnippets), (std::vector<std::string>{"#x#", "Second  (#y#)"}));
  EXPECT_EQ(editor->edAttributeValuesFN->text(), programPath("docs/attrs.xml"));
  EXPECT_EQ(editor->smAttributeValues->Lines()[1], "   <fs type=\"attribute\"/>");
  EXPECT_TRUE(editor->rbSaxon->isChecked());
  EXPECT_FALSE(editor->rbMSXML->isChecked());
  EXPECT_TRUE(editor->cbRemovePreserveFromXML->isChecked());
  EXPECT_EQ(editor->edAnnotationPath->text(), programPath("docs/annots.xml"));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastMessage().toStdString();
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(dialogs.questions[0].contains("Saxon") && dialogs.questions[0].contains("may read the files"));
}

// A document's wish for Saxon never switches the processor silently: the
// user is asked once per document; No keeps the built-in processor.
TEST_F(Snippets, ADocumentAskingForSaxonAsksOncePerDocument) {
  const QByteArray head = "<?processor name=\"saxon\"?>\r\n";
  dialogs.answerNo();
  TfrEditor* editor = open(head, "<p>x</p>\r\n");
  ASSERT_TRUE(editor);
  EXPECT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(editor->rbMSXML->isChecked());
  EXPECT_FALSE(editor->rbSaxon->isChecked());
  // Loaded again: the answer stands, nothing is asked.
  editor->LoadFile(editor->edXMLFN->text().toStdString(), std::string(), false);
  EXPECT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(editor->rbMSXML->isChecked());
  // A user who works with Saxon already is not asked about another one.
  editor->rbSaxon->setChecked(true);
  const QString other = writeDoc("other.xml", tei(head, "<p>y</p>\r\n"));
  editor->LoadFile(other.toStdString(), std::string(), false);
  EXPECT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(editor->rbSaxon->isChecked());
}

// A Yes to a document's wish for Saxon holds for that document only: the
// next document in the window, and the next window, start from the user's
// own processor again and ask again.
TEST_F(Snippets, ASaxonChoiceOfADocumentEndsWithThatDocument) {
  const QByteArray head = "<?processor name=\"saxon\"?>\r\n";
  dialogs.answerYes();
  TfrEditor* editor = open(head, "<p>one</p>\r\n");
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->rbSaxon->isChecked());
  // A document without the instruction in the same window.
  const QString plain = writeDoc("plain.xml", tei("", "<p>plain</p>\r\n"));
  editor->LoadFile(plain.toStdString(), std::string(), false);
  EXPECT_TRUE(editor->rbMSXML->isChecked());
  EXPECT_FALSE(editor->rbSaxon->isChecked());
  // Another document asking for Saxon in the same window is asked about.
  dialogs.answerNo();
  editor->LoadFile(writeDoc("second.xml", tei(head, "<p>two</p>\r\n")).toStdString(), std::string(), false);
  EXPECT_EQ(dialogs.questions.size(), 2);
  EXPECT_TRUE(editor->rbMSXML->isChecked());

  // After a Yes, CLOSE Document: the window's stored choice is the user's,
  // so the next window asks again about the next document.
  dialogs.answerYes();
  editor->LoadFile(writeDoc("third.xml", tei(head, "<p>three</p>\r\n")).toStdString(), std::string(), false);
  ASSERT_EQ(dialogs.questions.size(), 3);
  ASSERT_TRUE(editor->rbSaxon->isChecked());
  editor->SetChangedStatus(false);
  ASSERT_TRUE(editor->BitBtn1->isVisibleTo(editor));
  QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
  Form1->Timer1Timer();
  ASSERT_EQ(Form1->EditorForm(1), nullptr);
  dialogs.answerNo();
  TfrEditor* next = open(head, "<p>four</p>\r\n");
  ASSERT_TRUE(next);
  EXPECT_EQ(dialogs.questions.size(), 4);
  EXPECT_TRUE(next->rbMSXML->isChecked());
  TfrEditor* plainWindow = openFile(plain);
  ASSERT_TRUE(plainWindow);
  EXPECT_TRUE(plainWindow->rbMSXML->isChecked());

  // The user's own click on Saxon is the user's: it stays with the next
  // document.
  plainWindow->PageControl2->setCurrentWidget(plainWindow->tsXMLConfig);
  ASSERT_TRUE(plainWindow->rbSaxon->isVisibleTo(plainWindow));
  // On its circle: the button's row is wider than what a click takes.
  QTest::mouseClick(plainWindow->rbSaxon, Qt::LeftButton, {}, QPoint(6, plainWindow->rbSaxon->height() / 2));
  ASSERT_TRUE(plainWindow->rbSaxon->isChecked());
  plainWindow->LoadFile(writeDoc("fifth.xml", tei("", "<p>five</p>\r\n")).toStdString(), std::string(), false);
  EXPECT_TRUE(plainWindow->rbSaxon->isChecked());
}

TEST_F(Snippets, InstructionsThatCountForNothing) {
  QByteArray head = "<?processor name=\"Saxon\"?>\r\n<?snippets fn=\"missing.xml\"?>\r\n";
  TfrEditor* editor = open(head, "<p>x</p>\r\n");
  ASSERT_TRUE(editor);
  // A name in another case chooses neither processor.
  EXPECT_FALSE(editor->rbSaxon->isChecked());
  EXPECT_FALSE(editor->rbMSXML->isChecked());
  EXPECT_EQ(dialogs.messages, QStringList{"Could not find:\r\n   " + programPath("docs/missing.xml")});
  EXPECT_EQ(editor->edSnippetsFN->text(), programPath("conf/snippets_001.xml"));
  EXPECT_EQ(editor->lbCodeSnippets->count(), 3);

  // Below line 16, single-quoted or naming a Windows path: not taken.
  dialogs.messages.clear();
  writeDoc("my.xml", "<a pn=\"x\">one</a>");
  QByteArray filler;
  for (int i = 0; i < 16; ++i) filler += "<!-- " + QByteArray::number(i) + " -->\r\n";
  for (const QByteArray& late : {filler + "<?snippets fn=\"my.xml\"?>\r\n", QByteArray("<?snippets fn='my.xml'?>\r\n")}) {
    TfrEditor* other = open(late, "<p>x</p>\r\n");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->edSnippetsFN->text(), programPath("conf/snippets_001.xml"));
  }
  TfrEditor* windows = open("<?snippets fn=\"my.xml\" path=\"C:\\snips\"?>\r\n", "<p>x</p>\r\n");
  ASSERT_TRUE(windows);
  EXPECT_EQ(dialogs.messages, QStringList{"Could not find:\r\n   C:/snips/my.xml"});
}

TEST_F(Snippets, UnsavedSnippetsAreReplacedOnlyWhenTheUserAgrees) {
  TfrEditor* editor = open("", "<p>x</p>\r\n");
  ASSERT_TRUE(editor);
  editor->smCodeSnippets->SetText("<p pn=\"mine\">x</p>");
  ASSERT_TRUE(editor->smSnippetsChanged);
  dialogs.answerNo();
  editor->LoadFile(programPath("docs/doc1.xml").toStdString(), std::string(), false);
  EXPECT_EQ(editor->smCodeSnippets->Text(), "<p pn=\"mine\">x</p>");
  EXPECT_TRUE(editor->smSnippetsChanged);
  dialogs.answerYes();
  editor->LoadFile(programPath("docs/doc1.xml").toStdString(), std::string(), false);
  EXPECT_EQ(editor->lbCodeSnippets->count(), 3);
  EXPECT_FALSE(editor->smSnippetsChanged);
}

TEST_F(Snippets, AttributeFileNamedMissingOnlyWhenEntered) {
  TfrEditor* editor = openEmpty();
  QTest::keyClicks(editor->edAttributeValuesFN, "/no/such");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  QTest::keyClick(editor->edAttributeValuesFN, Qt::Key_Return);
  EXPECT_EQ(dialogs.messages, QStringList{"File does not exist: /no/such"});
  const QString rules = writeProgramFile("conf/rules.xml", "<TEI>\r\n  <fs/>\r\n</TEI>");
  editor->edAttributeValuesFN->setText(rules);
  EXPECT_EQ(editor->smAttributeValues->Text(), "<TEI>\r\n  <fs/>\r\n</TEI>");
  EXPECT_EQ(dialogs.messages.size(), 1);
}

// -------------------------------------------------------------- insertion

TEST_F(Snippets, ListFindsAndInsertsAndOneUndoTakesItBack) {
  TfrEditor* editor = open("", "<p>x</p>\r\n");
  ASSERT_TRUE(editor);
  const std::string before = editor->GetFullText(false);
  ASSERT_EQ(rows(editor->lbCodeSnippets)[1], "Entry  (#entry#)");
  editor->lbCodeSnippets->setCurrentRow(1);
  editor->FindSnippetHash(editor->lbCodeSnippets, editor->smCodeSnippets);
  EXPECT_EQ(editor->smCodeSnippets->CaretY(), 3);

  caretAt("<p>x</p>", 8);
  editor->InsertSnippetWithHash(editor->lbCodeSnippets, editor->smCodeSnippets, "text");
  EXPECT_EQ(line(4), "<p>x</p><entry xml:id=\"\">");
  EXPECT_EQ(line(5), "   <form><orth></orth></form>");
  EXPECT_EQ(page->CaretXY(), QPoint(16, 6));
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->GetFullText(false), before);
}

// The TEI item list under the snippets takes clicks and keys and does
// nothing with them.
TEST_F(Snippets, TeiItemListBelowTheSnippetsDoesNothing) {
  TfrEditor* editor = open("", "<p>x</p>\r\n");
  ASSERT_TRUE(editor);
  editor->GotoSnippets();
  ASSERT_TRUE(editor->lbTEIItems->isVisibleTo(editor));
  EXPECT_EQ(editor->lbTEIItems->parentWidget(), editor->tsXMLSnippets);
  const std::string document = editor->GetFullText(false), snippets = editor->smCodeSnippets->Text();
  const QPoint caret = editor->smCodeSnippets->CaretXY();
  QTest::mouseClick(editor->lbTEIItems->viewport(), Qt::LeftButton);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_F5, Qt::Key_Delete, Qt::Key_A})
    QTest::keyClick(editor->lbTEIItems, key);
  EXPECT_EQ(editor->GetFullText(false), document);
  EXPECT_EQ(editor->smCodeSnippets->Text(), snippets);
  EXPECT_EQ(editor->smCodeSnippets->CaretXY(), caret);
  EXPECT_EQ(rows(editor->lbCodeSnippets).size(), 3u);
}

TEST_F(Snippets, CodeSnippetAppendedByXPathWithAFreshIdentifier) {
  frMacros = new TfrMacros();
  TfrEditor* editor = open("", "<entry xml:id=\"e000\"/>\r\n<entry xml:id=\"e001\"/>\r\n");
  ASSERT_TRUE(editor);
  const std::string before = editor->GetFullText(false);
  caretAt("e001", 2);
  const QPoint caret = page->CaretXY();
  editor->InsertCodeSnippet("#entry#", "//tei:body", "e{rn}", "3", "createID,doIndents");
  const std::string text = editor->GetFullText(false);
  EXPECT_EQ(frMacros->globVar, "e002");
  EXPECT_NE(text.find("<entry xml:id=\"e002\">"), std::string::npos) << text;
  EXPECT_EQ(text.find("{caret}"), std::string::npos);
  EXPECT_LT(text.find("e002"), text.find("</body>"));
  EXPECT_EQ(line(0), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_EQ(page->CaretXY(), caret);
  EXPECT_TRUE(editor->UndoDocumentStep(page));
  EXPECT_EQ(editor->GetFullText(false), before);
}

// Without re-indenting, the snippet is the only change: every other line
// stays as written, markup the XML layer would write otherwise included.
TEST_F(Snippets, CodeSnippetAppendedByXPathLeavesEveryOtherLineAsWritten) {
  TfrEditor* editor = open("", "<p rend='x'>فارسی<q></q> &#x41;</p>\r\n");
  ASSERT_TRUE(editor);
  const std::string before = editor->GetFullText(false);
  caretAt("فارسی", 2);
  const QPoint caret = page->CaretXY();
  editor->InsertCodeSnippet("#ar#", "//tei:body", "", "", "createID");
  const size_t end = before.find("</body>");
  EXPECT_EQ(editor->GetFullText(false),
            before.substr(0, end) + "<seg xml:lang=\"ar\">سلام عليكم</seg>\r\n" + before.substr(end));
  EXPECT_EQ(page->CaretXY(), caret);
  EXPECT_TRUE(editor->UndoDocumentStep(page));
  EXPECT_EQ(editor->GetFullText(false), before);
}

TEST_F(Snippets, CodeSnippetRefusals) {
  TfrEditor* editor = open("", "<p>x</p>\r\n");
  ASSERT_TRUE(editor);
  const std::string before = editor->GetFullText(false);
  editor->InsertCodeSnippet("nothing", "//tei:body", "", "", "");
  EXPECT_EQ(dialogs.lastMessage(), "Template not found: nothing");
  editor->InsertCodeSnippet("p", "//tei:body[", "", "", "");
  EXPECT_EQ(dialogs.messages.size(), 2);
  editor->InsertCodeSnippet("p", "//tei:back", "", "", "");
  EXPECT_EQ(dialogs.messages.size(), 2);
  EXPECT_EQ(editor->GetFullText(false), before);
  EXPECT_FALSE(editor->bXMLEditorChanged);
}

TEST_F(Snippets, ReplaceStringOverTheWholeText) {
  TfrEditor* editor = open("", "<p>a;b</p>\r\n<p>c;d</p>\r\n");
  ASSERT_TRUE(editor);
  const std::string before = editor->GetFullText(false);
  editor->ReplaceString("", "x");
  EXPECT_EQ(editor->GetFullText(false), before);
  EXPECT_FALSE(editor->bXMLEditorChanged);
  editor->ReplaceString(";", "\\n");
  EXPECT_EQ(line(4), "<p>a");
  EXPECT_EQ(line(5), "b</p>");
  EXPECT_TRUE(editor->UndoDocumentStep(page));
  EXPECT_EQ(editor->GetFullText(false), before);
}

TEST_F(Snippets, CodeSnippetInsertedByAMacro) {
  frMacros = new TfrMacros();
  TfrEditor* editor = open("", "<entry xml:id=\"e000\"/>\r\n");
  ASSERT_TRUE(editor);
  frMacros->lastEditorCaption = editor->Caption().toStdString();
  frMacros->ExecMacros("insertCodeSnippet({lastEditor}, {lastEditor}, #entry#, //tei:body, e{rn}, 3, createID);", 0);
  const std::string text = editor->GetFullText(false);
  EXPECT_NE(text.find("<entry xml:id=\"e001\">"), std::string::npos) << text;
}

TEST_F(Snippets, MacroFileRunsAfterAStoppedRun) {
  frMacros = new TfrMacros();
  writeProgramFile("macros/mark.txt", "setValue(ran, {globvar}, =, );\r\n");
  TfrEditor* editor = openEmpty();
  frMacros->globalStop = true;
  editor->ExecMacro("mark.txt");
  EXPECT_EQ(frMacros->globVar, "ran");
  EXPECT_EQ(frMacros->lastEditorCaption, editor->Caption().toStdString());
  frMacros->globVar.clear();
  editor->ExecMacro("missing.txt");
  EXPECT_EQ(frMacros->globVar, "");
}

// ----------------------------------------------------------------- typing

TEST_F(Snippets, TypedLabelExpandsWhereItWasTyped) {
  TfrEditor* editor = open("", "<p>#p# stays</p>\r\n<ab></ab>\r\n");
  ASSERT_TRUE(editor);
  caretAt("<ab>", 4);
  QTest::keyClicks(page, "#p#");
  EXPECT_EQ(line(4), "<p>#p# stays</p>");
  EXPECT_EQ(line(5), "<ab><p></p></ab>");
  EXPECT_EQ(page->CaretXY(), QPoint(8, 6));
  // Arabic text before the caret marker.
  caretAt("<p></p>", 3);
  QTest::keyClicks(page, "#ar#");
  EXPECT_EQ(line(5), "<ab><p><seg xml:lang=\"ar\">سلام عليكم</seg></p></ab>");
  EXPECT_EQ(page->CaretX(), QString("<ab><p><seg xml:lang=\"ar\">سلام ").size() + 1);
}

TEST_F(Snippets, EditedStartTagRenamesItsEndTag) {
  TfrEditor* editor = open("", "<quote>one\r\ntwo</quote>\r\n<hi>a</hi><quote>x<quote>y</quote></quote>\r\n");
  ASSERT_TRUE(editor);
  // End tag on a later line.
  caretAt("<quote>one", 6);
  QTest::keyClick(page, Qt::Key_Right);
  QTest::keyClick(page, Qt::Key_Left);
  EXPECT_EQ(panel(editor, 5), "quote");
  QTest::keyClick(page, Qt::Key_X);
  EXPECT_EQ(line(4), "<quotex>one");
  EXPECT_EQ(line(5), "two</quotex>");
  // The message line keeps no earlier message past a key.
  editor->SbMessage("earlier");
  QTest::keyClick(page, Qt::Key_Backspace);
  EXPECT_EQ(line(5), "two</quote>");
  EXPECT_EQ(editor->sbMainEditorMessages->Panel(0)->text(), "");
  // On the same line, nested ones counted; a move between tags renames nothing.
  caretAt("<hi>", 2);
  QTest::keyClick(page, Qt::Key_Right);
  EXPECT_EQ(panel(editor, 5), "hi");
  caretAt("<quote>x", 3);
  QTest::keyClick(page, Qt::Key_Right);
  EXPECT_EQ(line(6), "<hi>a</hi><quote>x<quote>y</quote></quote>");
  typeText(page, "ز");
  EXPECT_EQ(line(6), "<hi>a</hi><quoزte>x<quote>y</quote></quoزte>");
  EXPECT_EQ(page->CaretX(), 16);
}

TEST_F(Snippets, EndTagOnALaterPageIsRenamed) {
  TfrEditor* editor = open("", "<div>\r\n<p>a</p>\r\n<p>b</p>\r\n<p>c</p>\r\n</div>\r\n");
  ASSERT_TRUE(editor);
  editor->SetFullText(editor->GetFullText(false), "5", false);
  ASSERT_EQ(page->Lines()[4], "<div>");
  ASSERT_EQ(editor->GetEditor(1)->Lines()[3], "</div>");
  caretAt("<div>", 4);
  QTest::keyClick(page, Qt::Key_Left);
  QTest::keyClick(page, Qt::Key_Right);
  typeText(page, "ا");
  EXPECT_EQ(page->Lines()[4], "<divا>");
  EXPECT_EQ(editor->GetEditor(1)->Lines()[3], "</divا>");
}

TEST_F(Snippets, TypedKeysFollowTheLanguageAtTheCaret) {
  TStringList source;
  source.SetText("//xml:lang=fa\r\nk=ک\r\n//xml:lang=ar\r\nk=ك\r\n");
  SmCreateKeyList(Form1->SlTranslationKeys, Form1->SlLangs, source, nullptr);
  TfrEditor* editor = open("", "<p xml:lang=\"en\"><seg xml:lang=\"fa\">x</seg><seg xml:lang=\"ar\">x</seg>y</p>\r\n");
  ASSERT_TRUE(editor);
  editor->sbMainEditor->Panel(2)->setText("(xml:lang)");
  caretAt(">x</seg><seg", 2);
  QTest::keyClicks(page, "k");
  caretAt("\"ar\">x", 6);
  QTest::keyClicks(page, "k");
  caretAt("y</p>", 0);
  QTest::keyClicks(page, "k");
  EXPECT_EQ(line(4), "<p xml:lang=\"en\"><seg xml:lang=\"fa\">xک</seg><seg xml:lang=\"ar\">xك</seg>ky</p>");
}
