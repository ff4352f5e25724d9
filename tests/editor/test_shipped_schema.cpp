// A program folder as the build stages it: the TEI schema that ships in
// xsd/ (with the teix.xsd and xml.xsd it imports) is the control window's schema from
// the first start, so the editor's Validate works out of the box, and F2
// puts it back into an emptied schema field.
#include <QDirIterator>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"

namespace {

// Copies every file under from to the same place under to, but links the
// schema folder: the schema compiles once for every test of this binary
// (the compiled form is shared by the folder the file lies in).
void copyTree(const QString& from, const QString& to) {
  ASSERT_TRUE(QFile::link(from + "/xsd", to + "/xsd"));
  QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString source = files.next();
    const QString relative = QDir(from).relativeFilePath(source);
    if (relative.startsWith("xsd/")) continue;
    const QString target = to + "/" + relative;
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
  }
}

// A TEI document that uses attributes of the XML namespace, which the
// schema takes from the xml.xsd it imports.
const char* const kTeiDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n"
    "<teiHeader><fileDesc><titleStmt><title>t</title></titleStmt>"
    "<publicationStmt><p>p</p></publicationStmt><sourceDesc><p>s</p></sourceDesc></fileDesc></teiHeader>\r\n"
    "<text><body>\r\n"
    "<p xml:id=\"p1\" xml:lang=\"ckb\">ڕۆژنامە</p>\r\n"
    "</body></text>\r\n"
    "</TEI>\r\n";

}  // namespace

class ShippedSchema : public EditorTest {
 protected:
  void prepareProgramFolder() override { copyTree(QStringLiteral(GS_SOURCE_DIR) + "/resources", folder.path()); }
  void SetUp() override {
    EditorTest::SetUp();
    editor = openFile(writeDoc("dict.tei", kTeiDocument));
    ASSERT_NE(editor, nullptr);
    page = editor->GetEditor(0);
  }
  // The key the shipped key table binds to validation.
  void pressValidate() { QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier); }

  TfrEditor* editor = nullptr;
  TSynEdit* page = nullptr;
};

TEST_F(ShippedSchema, ValidateUsesItFromTheFirstStart) {
  EXPECT_EQ(Form1->edSchemaPath->text(), programPath("xsd/tei_all.xsd"));
  pressValidate();
  EXPECT_EQ(dialogs.lastMessage(), "Valid");

  page->Lines().Insert(4, "<bogus/>");
  pressValidate();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Element 'bogus': This element is not expected."))
      << dialogs.lastMessage().toStdString();
  EXPECT_EQ(page->CaretY(), 5) << "the caret goes to the error";
}

TEST_F(ShippedSchema, F2PutsItIntoAnEmptiedSchemaField) {
  Form1->edSchemaPath->clear();
  pressValidate();
  EXPECT_EQ(dialogs.lastMessage(), "You haven't defined a schema yet. Press F2 to activate default settings.");
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsConfig);
  EXPECT_EQ(Form1->pcConfig->currentWidget(), Form1->edSchemaPath->parentWidget());
  EXPECT_EQ(Form1->focusWidget(), Form1->edSchemaPath);

  QTest::keyClick(Form1->edSchemaPath, Qt::Key_F2);
  EXPECT_EQ(Form1->edSchemaPath->text(), programPath("xsd/tei_all.xsd"));
  pressValidate();
  EXPECT_EQ(dialogs.lastMessage(), "Valid");
}
