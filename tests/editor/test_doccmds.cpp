// Commands of an editor window over its whole document: save under another
// name, save without a real file name, reload, close, the whole text to the
// clipboard, the duplicate check, the file-name field's keys and
// double-click, and the validation of a dictionary entry against the
// dictionary's own schema. Each command leaves the text as it was: Ctrl+Z
// after it changes nothing and a save afterwards writes the file back as it
// was read.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

#include "editor_fixture.h"
#include "lz_browser.h"
#include "lz_clipboard.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "unitbrowser.h"
#include "unitprot.h"

namespace {

void undoKey(TSynEdit* page) { QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier); }

// A Latin and an Arabic document, as a user's files hold them: LF line
// ends, a declaration, indentation and blanks between inline elements.
const QByteArray kLatin =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
    "  <text><body>\n"
    "    <p xml:id=\"a1\"><hi>aqua</hi> <hi>ignis</hi></p>\n"
    "    <p xml:id=\"A1\">terra</p>\n"
    "  </body></text>\n"
    "</TEI>\n";
const QByteArray kArabic =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n"
    "  <text><body>\r\n"
    "    <p xml:id=\"\u0643\u062A\u0627\u0628\">\u0643\u062A\u0627\u0628 \u0641\u0627\u0631\u0633\u06CC</p>\r\n"
    "  </body></text>\r\n"
    "</TEI>\r\n";

}  // namespace

class DocCommands : public EditorTest {
 protected:
  TfrEditor* open(const QString& name, const QByteArray& content) {
    path = writeDoc(name, content);
    TfrEditor* editor = openFile(path);
    EXPECT_NE(editor, nullptr);
    return editor;
  }
  void setTable(const QStringList& lines) { Form1->smShortCuts->SetWideText(lines.join("\r\n")); }
  QString path;
};

TEST_F(DocCommands, SaveAsWritesTheNewFileAndOnlyThenTakesItsName) {
  TfrEditor* editor = open("a.xml", kLatin);
  const QString target = programPath("new/sub/b.xml");
  Form1->Add2RecentFiles(target.toStdString(), 0);
  editor->SetFullText(R_("terra", "terrae", editor->GetFullText(false)), "", false);
  const std::string edited = pagesText(editor);

  // Cancel changes nothing.
  dialogs.answerCancel();
  editor->MenuItem37->trigger();
  EXPECT_EQ(dialogs.lastFileDialog.folder, programPath("docs"));
  EXPECT_EQ(dialogs.lastFileDialog.fileName, "a.xml");
  EXPECT_EQ(editor->edXMLFN->text(), path);

  // Into a folder that does not exist yet: it is made, the file holds the
  // edit in the old file's format, and only now the window takes the name.
  dialogs.answerText(target);
  editor->MenuItem37->trigger();
  EXPECT_EQ(gs::test::ReadFile(target), QByteArray(kLatin).replace("terra", "terrae"));
  EXPECT_EQ(gs::test::ReadFile(path), kLatin);
  EXPECT_EQ(editor->edXMLFN->text(), target);
  EXPECT_EQ(editor->Caption(), "EDITOR: b.xml");
  EXPECT_EQ(editor->LastFileName, target.toStdString());
  EXPECT_FALSE(editor->bXMLEditorChanged);
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + target);
  EXPECT_EQ(pagesText(editor), edited);
  // Saving under a name takes it out of the recent files.
  EXPECT_FALSE(Form1->smRecentFiles->Lines().Text().find(target.toStdString()) != std::string::npos);

  // A refused save (not well-formed) and a failed one (its folder cannot
  // be made: a file stands in the way) keep the name.
  editor->SetFullText(R_("</TEI>", "", edited), "", false);
  dialogs.answerText(programPath("new/c.xml"));
  editor->MenuItem37->trigger();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Not wellformed")) << dialogs.lastMessage().toStdString();
  EXPECT_FALSE(QFileInfo::exists(programPath("new/c.xml")));
  editor->SetFullText(edited, "", false);
  const QString blocked = target + "/d.xml";
  dialogs.answerText(blocked);
  editor->MenuItem37->trigger();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Could not save " + blocked)) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(editor->edXMLFN->text(), target);
  EXPECT_EQ(editor->Caption(), "EDITOR: b.xml");
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

TEST_F(DocCommands, SaveWithoutARealFileNameAsksForOne) {
  TfrEditor* editor = open("a.xml", kLatin);
  const QString workingFolder = QDir::currentPath();
  for (const QString& name : {QString("{chooseADirectory}/newTEIDocument.xml"), QString("notes.xml")}) {
    editor->edXMLFN->setText(name);
    dialogs.answerCancel();
    editor->btSave->click();
    EXPECT_EQ(dialogs.questions.last(), "save file: Save document as");
    EXPECT_EQ(dialogs.lastFileDialog.fileName, QFileInfo(name).fileName());
    EXPECT_EQ(editor->edXMLFN->text(), name);
  }
  EXPECT_FALSE(QFileInfo::exists(workingFolder + "/{chooseADirectory}"));
  EXPECT_FALSE(QFileInfo::exists(workingFolder + "/notes.xml"));
  const QString target = programPath("saved/notes.xml");
  dialogs.answerText(target);
  editor->genericSave();
  EXPECT_EQ(gs::test::ReadFile(target), kLatin);
  EXPECT_EQ(editor->edXMLFN->text(), target);
}

TEST_F(DocCommands, ReloadAsksBeforeDiscardingChangesAndSaysWhenTheFileIsGone) {
  setTable({"CTRL+R = reloadDocument"});
  TfrEditor* editor = open("a.xml", kLatin);
  TSynEdit* page = editor->GetEditor(0);
  const std::string loaded = pagesText(editor);
  const std::function<void()> ways[] = {
      [&] { editor->miReloadDocument->trigger(); },
      [&] { QTest::keyClick(page, Qt::Key_R, Qt::ControlModifier); },
  };
  for (const auto& reload : ways) {
    page->SetCaretXY(1, 1);
    QTest::keyClicks(page, "x");
    const std::string edited = pagesText(editor);
    dialogs.answerNo();
    reload();
    EXPECT_EQ(pagesText(editor), edited);
    EXPECT_TRUE(editor->bXMLEditorChanged);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0],
              "The document has been changed. Do you want to discard the changes and load " + path + "?");

    dialogs.answerYes();
    reload();
    EXPECT_EQ(pagesText(editor), loaded);
    EXPECT_FALSE(editor->bXMLEditorChanged);
    // A reload is a load: Ctrl+Z has nothing to take back.
    undoKey(page);
    EXPECT_EQ(pagesText(editor), loaded);
    // Unchanged: no question.
    reload();
    dialogs.questions.clear();
  }

  QFile::remove(path);
  for (const auto& reload : ways) {
    reload();
    EXPECT_EQ(dialogs.lastMessage(), "Could not find file: " + path);
    EXPECT_EQ(pagesText(editor), loaded);
  }
}

TEST_F(DocCommands, CloseDocumentByButtonAndKeyGoesThroughTheDeferredClose) {
  setTable({"CTRL+W = closeDocument"});
  TfrEditor* first = open("a.xml", kLatin);
  TfrEditor* second = open("b.xml", kArabic);
  QPointer<TfrEditor> byButton(first), byKey(second);
  first->BitBtn1->click();
  QTest::keyClick(second->GetEditor(0), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(Form1->ToBeClosed.size(), 2u);
  Form1->Timer1Timer();
  EXPECT_TRUE(byButton.isNull());
  EXPECT_TRUE(byKey.isNull());
}

// Browser shows the browser window; HELP shows the program's help page in it.
TEST_F(DocCommands, BrowserAndHelpButtonsReachTheBrowserWindow) {
  frBrowser = new TfrBrowser();
  TfrEditor* editor = open("b.xml", kArabic);
  editor->btBrowser->click();
  EXPECT_TRUE(frBrowser->isVisible());
  frBrowser->hide();
  const QString help =
      writeProgramFile("docu/html/folioquest_docu.html", "<title>Hilfe \u2013 \u0631\u0627\u0647\u0646\u0645\u0627</title>");
  editor->bbHelp->click();
  EXPECT_TRUE(frBrowser->isVisible());
  EXPECT_TRUE(gs::test::WaitUntil(
      [&] { return gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()) == QUrl::fromLocalFile(help); }))
      << frBrowser->Chromium7->url().toString().toStdString();
  delete frBrowser;
  frBrowser = nullptr;
}

TEST_F(DocCommands, WholeDocumentGoesToTheClipboardWithoutTheAnnotationBlock) {
  TfrEditor* editor = open("b.xml", kArabic);
  editor->MenuItem48->trigger();
  EXPECT_EQ(gs::clipboardText().toStdString(), pagesText(editor));
  EXPECT_TRUE(gs::clipboardText().contains(QString::fromUtf8("\u0643\u062A\u0627\u0628 \u0641\u0627\u0631\u0633\u06CC")));
}

TEST_F(DocCommands, DuplicateCheckListsEachRepeatedValueOnceAndCaseSensitively) {
  struct Case {
    const char* name;
    QByteArray body;
    QString xpath;
    QString message;    // the last message
    QString clipboard;  // empty: the clipboard is left alone
  };
  const QString kept = "kept";
  const Case cases[] = {
      {"two", "<p xml:id=\"a1\"/><p xml:id=\"a1\"/><p xml:id=\"b\"/>", "//@xml:id",
       "Data is in Clipboard\r\n\r\nxml:id=\"a1\"\r\n", "xml:id=\"a1\"\r\n"},
      {"three and another", "<p xml:id=\"z\"/><p xml:id=\"a1\"/><p xml:id=\"a1\"/><p xml:id=\"a1\"/><p xml:id=\"z\"/>",
       "//@xml:id", "Data is in Clipboard\r\n\r\nxml:id=\"a1\"\r\nxml:id=\"z\"\r\n",
       "xml:id=\"a1\"\r\nxml:id=\"z\"\r\n"},
      // As in lat-deu.tei: adj_Aprilis and adj_aprilis are two identifiers.
      {"letter case", "<p xml:id=\"adj_Aprilis\"/><p xml:id=\"adj_aprilis\"/>", "//@xml:id", "No duplicates", ""},
      {"arabic", QString("<p xml:id=\"\u06A9\u062A\u0627\u0628\"/><p xml:id=\"\u06A9\u062A\u0627\u0628\"/>").toUtf8(),
       "//@xml:id", QString("Data is in Clipboard\r\n\r\nxml:id=\"\u06A9\u062A\u0627\u0628\"\r\n"),
       QString("xml:id=\"\u06A9\u062A\u0627\u0628\"\r\n")},
      {"other attributes", "<p n=\"1\" corresp=\"#x\"/><p n=\"1\" corresp=\"#x\"/>", "//@corresp | //@n",
       "Data is in Clipboard\r\n\r\ncorresp=\"#x\"\r\nn=\"1\"\r\n", "corresp=\"#x\"\r\nn=\"1\"\r\n"},
      {"rejected xpath", "<p/>", "//@[", "", ""},
      {"no xpath", "<p/>", "  ", "Missing attributes", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfrEditor* editor = open(QString(c.name).replace(' ', '_') + ".xml", "<TEI>\n" + c.body + "\n</TEI>\n");
    Form1->edAttributesPath->setText(c.xpath);
    gs::setClipboardText(kept);
    dialogs.messages.clear();
    editor->MenuItem28->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    if (!c.message.isEmpty()) EXPECT_EQ(dialogs.messages[0], c.message);
    EXPECT_EQ(gs::clipboardText(), c.clipboard.isEmpty() ? kept : c.clipboard);
    if (QString(c.name) == "no xpath") EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsConfig);
  }
  // Text that does not parse.
  TfrEditor* broken = open("broken.xml", "<TEI>\n<p>\n</TEI>\n");
  Form1->edAttributesPath->setText("//@xml:id");
  broken->MenuItem28->trigger();
  EXPECT_EQ(dialogs.lastMessage(), "Query did not retrieve plausible results");
}

// A local dictionary checks its document, a second display the document of
// its main window, a remote record itself; both popup entries run it.
TEST_F(DocCommands, DuplicateCheckOfADictionaryLooksAtItsIdentifiers) {
  Form1->edAttributesPath->setText("//@corresp");
  TfrEditor* main = openEmpty();
  main->DocType = 0;
  main->dcDict = X_CreateDoc();
  ASSERT_TRUE(main->dcDict.loadXML("<TEI><entry xml:id=\"e1\"/><entry xml:id=\"e1\" corresp=\"x\"/></TEI>"));
  TfrEditor* second = openEmpty();
  second->DocType = 1;
  second->frMainDictEditor = main;
  TfrEditor* remote = openEmpty();
  remote->DocType = 2;
  remote->LoadFullText("<entry xml:id=\"r\"><sense xml:id=\"r\"/></entry>", "", false);
  const std::pair<TfrEditor*, QString> expected[] = {
      {main, "xml:id=\"e1\"\r\n"}, {second, "xml:id=\"e1\"\r\n"}, {remote, "xml:id=\"r\"\r\n"}};
  for (const auto& [editor, clipboard] : expected) {
    gs::setClipboardText("");
    editor->miCheckDuplicateAttributes2->trigger();
    EXPECT_EQ(gs::clipboardText(), clipboard) << editor->DocType;
    gs::setClipboardText("");
    editor->MenuItem28->trigger();
    EXPECT_EQ(gs::clipboardText(), clipboard) << editor->DocType;
  }
  // A dictionary window without its document finds nothing to check.
  main->dcDict = gs::XmlDocument();
  second->MenuItem28->trigger();
  EXPECT_EQ(dialogs.lastMessage(), "Query did not retrieve plausible results");
}

// The commands that only read the document leave it as it was: Ctrl+Z after
// them takes nothing back, and a save writes the file back byte for byte.
TEST_F(DocCommands, ReadingCommandsLeaveTheDocumentAndItsFileAsTheyWere) {
  Form1->edAttributesPath->setText("//@xml:id");
  Form1->edSchemaPath->setText(QString(GS_SOURCE_DIR) + "/resources/xsd/tei_all.xsd");
  for (const auto& [name, content] : {std::pair<QString, QByteArray>{"latin.xml", kLatin}, {"arabic.xml", kArabic}}) {
    TfrEditor* editor = open(name, content);
    TSynEdit* page = editor->GetEditor(0);
    const std::string loaded = pagesText(editor);
    const std::function<void()> commands[] = {
        [&] { editor->MenuItem28->trigger(); },
        [&] { editor->MenuItem48->trigger(); },
        [&] { editor->btValidate->click(); },
        [&] { editor->btWellformedness->click(); },
    };
    for (const auto& command : commands) {
      command();
      undoKey(page);
      EXPECT_EQ(pagesText(editor), loaded) << name.toStdString();
      EXPECT_FALSE(editor->bXMLEditorChanged);
    }
    editor->btSave->click();
    EXPECT_EQ(gs::test::ReadFile(path), content) << name.toStdString();
  }
}

TEST_F(DocCommands, FileNameFieldOpensSavesAndMovesTheNextSave) {
  TfrEditor* editor = open("a.xml", kLatin);
  ASSERT_TRUE(editor->RefButton);
  const QString other = writeDoc("\u0641\u0627\u0631\u0633\u06CC.xml", kArabic);
  // A new name shows on the window's button at once.
  editor->edXMLFN->setText(other);
  EXPECT_EQ(editor->RefButton->text(), QFileInfo(other).fileName());

  // Enter opens the named file, asking first when the document changed.
  editor->GetEditor(0)->SetSelText("x");
  dialogs.answerNo();
  QTest::keyClick(editor->edXMLFN, Qt::Key_Return);
  EXPECT_TRUE(StrHasStr(pagesText(editor), "x<?xml"));
  dialogs.answerYes();
  QTest::keyClick(editor->edXMLFN, Qt::Key_Return);
  EXPECT_EQ(pagesText(editor), kArabic.toStdString());
  EXPECT_EQ(editor->Caption(), "EDITOR: " + QFileInfo(other).fileName());
  EXPECT_EQ(Form1->smRecentFiles->Lines().WideStrings(0), other);

  // A double-click picks the folder for the next save; nothing moves yet.
  const QString folder = programPath("elsewhere");
  QDir().mkpath(folder);
  dialogs.answerText(folder);
  QTest::mouseDClick(editor->edXMLFN, Qt::LeftButton);
  EXPECT_EQ(dialogs.lastFileDialog.folder, programPath("docs"));
  EXPECT_EQ(editor->edXMLFN->text(), folder + "/" + QFileInfo(other).fileName());
  EXPECT_TRUE(QDir(folder).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(other));

  // Ctrl+S in the field (and in the profile field) saves there.
  QTest::keyClick(editor->edXMLFN, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(gs::test::ReadFile(editor->edXMLFN->text()), kArabic);
  QFile::remove(editor->edXMLFN->text());
  QTest::keyClick(editor->edDictProfileFN, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(gs::test::ReadFile(editor->edXMLFN->text()), kArabic);
}

// ---- validation of a dictionary entry

class DictValidation : public DocCommands {
 protected:
  void SetUp() override {
    DocCommands::SetUp();
    // The entry schema imports its types from a file beside it.
    writeProgramFile("dict/types.xsd",
                     "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                     "  <xs:simpleType name=\"pos\"><xs:restriction base=\"xs:string\">\n"
                     "    <xs:enumeration value=\"noun\"/><xs:enumeration value=\"verb\"/>\n"
                     "  </xs:restriction></xs:simpleType>\n"
                     "</xs:schema>\n");
    writeProgramFile("dict/entry.xsd",
                     "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"\n"
                     "    targetNamespace=\"http://www.tei-c.org/ns/1.0\" xmlns=\"http://www.tei-c.org/ns/1.0\"\n"
                     "    elementFormDefault=\"qualified\">\n"
                     "  <xs:include schemaLocation=\"types.xsd\"/>\n"
                     "  <xs:element name=\"entry\"><xs:complexType><xs:sequence>\n"
                     "    <xs:element name=\"orth\" type=\"xs:string\"/>\n"
                     "    <xs:element name=\"pos\" type=\"pos\"/>\n"
                     "  </xs:sequence></xs:complexType></xs:element>\n"
                     "</xs:schema>\n");
    editor = openEmpty();
    editor->DocType = 0;
    editor->edDictProfileFN->setText(programPath("dict/lex_profile.xml"));
    editor->edDictSchemaPath->setText("entry.xsd");
  }
  void validate(const std::string& entry) {
    editor->LoadFullText(entry, "", false);
    editor->GetEditor(0)->SetCaretXY(2, 1);
    dialogs.messages.clear();
    editor->miValidate->trigger();
  }
  TfrEditor* editor = nullptr;
};

TEST_F(DictValidation, ValidEntryKeepsTheCaret) {
  validate("<entry xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<orth>aqua</orth>\r\n<pos>noun</pos>\r\n</entry>");
  EXPECT_EQ(dialogs.messages, QStringList{"Valid\r\n\r\nLine: -1   x: -1"});
  EXPECT_EQ(editor->GetEditor(0)->CaretXY(), QPoint(2, 1));
}

TEST_F(DictValidation, InvalidEntryPutsTheCaretOnTheErrorCountingCharacters) {
  // The error stands after an Arabic word on its line.
  validate(QString("<entry xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<orth>\u0645\u0627\u0621</orth> <pos>adj</pos>\r\n"
                   "</entry>")
               .toStdString());
  ASSERT_EQ(dialogs.messages.size(), 1);
  const QString message = dialogs.messages[0];
  EXPECT_TRUE(message.contains("\r\n\r\nLine: 2   x: ")) << message.toStdString();
  const int column = message.mid(message.lastIndexOf("x: ") + 3).toInt();
  const QString line = QString::fromUtf8(editor->GetEditor(0)->Lines().Strings(1).c_str());
  EXPECT_EQ(line.mid(column - 1, 4), "<pos") << message.toStdString();
  EXPECT_EQ(editor->GetEditor(0)->CaretXY(), QPoint(column, 2));
}

TEST_F(DictValidation, SchemaPathBlankMissingOrUnusable) {
  const std::string entry = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><orth>a</orth><pos>noun</pos></entry>";
  editor->edDictSchemaPath->setText(" ");
  validate(entry);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  editor->edDictSchemaPath->setText("none.xsd");
  validate(entry);
  EXPECT_EQ(dialogs.messages, QStringList{"No schema found (" + programPath("dict/none.xsd") + ")"});
  // An absolute path is taken as it is; a schema that is no schema.
  editor->edDictSchemaPath->setText(writeProgramFile("other/broken.xsd", "<xs:schema"));
  validate(entry);
  EXPECT_EQ(dialogs.messages, QStringList{"Problem with schema\r\n\r\nLine: -1   x: -1"});
  // A second display validates against the same dictionary schema.
  editor->DocType = 1;
  editor->edDictSchemaPath->setText(programPath("dict/entry.xsd"));
  validate(entry);
  EXPECT_EQ(dialogs.messages, QStringList{"Valid\r\n\r\nLine: -1   x: -1"});
}

TEST_F(DictValidation, RemoteRecordIsValidatedAgainstTheProgramsSchema) {
  editor->DocType = 2;
  Form1->edSchemaPath->setText(programPath("dict/entry.xsd"));
  editor->edDictSchemaPath->setText("none.xsd");
  validate("<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><orth>a</orth><pos>noun</pos></entry>");
  EXPECT_EQ(dialogs.messages, QStringList{"Valid"});
}
