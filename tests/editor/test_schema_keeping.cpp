// The compiled TEI schema costs memory only while something needs it: an
// editor window that opens a TEI document starts its compile, a validation
// uses it, and it is given back once it has gone unused while no editor
// window holds a TEI document.
#include <QFile>
#include <QLineEdit>

#include "editor_fixture.h"
#include "lz_xslt.h"

namespace {

const char* const kEntry =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e1\"><form><orth>کتاب</orth></form></entry>\r\n";

}  // namespace

class SchemaKeeping : public EditorTest {
 protected:
  void prepareProgramFolder() override {
    for (const char* name : {"mini_tei.xsd", "mini_xml.xsd"})
      writeProgramFile(QString("xsd/") + name, gs::test::ReadFile(gs::test::FixturePath(QString("xslt/") + name)));
  }
  void SetUp() override {
    EditorTest::SetUp();
    schema = programPath("xsd/mini_tei.xsd").toStdString();
    Form1->edSchemaPath->setText(QString::fromStdString(schema));
    idleBefore = TForm1::SchemaIdleMs;
  }
  void TearDown() override {
    TForm1::SchemaIdleMs = idleBefore;
    EditorTest::TearDown();
  }
  void close(TfrEditor* editor) {
    editor->close();
    Form1->Timer1Timer();
  }

  std::string schema;
  int idleBefore = 0;
};

TEST_F(SchemaKeeping, OpeningATeiDocumentStartsTheCompileAndOtherDocumentsDoNot) {
  TfrEditor* page = openFile(writeDoc("page.xml", "<html><body><p>TEI</p></body></html>"));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(gs::SchemaFileCompiledOrUnderWay(schema));
  ASSERT_NE(openFile(writeDoc("entry.xml", kEntry)), nullptr);
  EXPECT_TRUE(gs::SchemaFileCompiledOrUnderWay(schema));
  EXPECT_TRUE(gs::test::WaitUntil([&] { return gs::SchemaFileCompiled(schema); }));
}

TEST_F(SchemaKeeping, TheCompiledSchemaIsKeptWhileATeiDocumentIsOpenAndGivenBackAfter) {
  TfrEditor* editor = openFile(writeDoc("entry.xml", kEntry));
  ASSERT_NE(editor, nullptr);
  int32_t line = 0, pos = 0;
  EXPECT_EQ(Form1->Validate(kEntry, line, pos, true), "Valid");
  ASSERT_TRUE(gs::SchemaFileCompiled(schema));
  // The idle time is over: the open TEI document still needs the schema.
  Form1->ReleaseIdleTEISchema();
  EXPECT_TRUE(gs::SchemaFileCompiled(schema));
  // A page that is not TEI does not.
  close(editor);
  ASSERT_NE(openFile(writeDoc("page.xml", "<html/>")), nullptr);
  Form1->ReleaseIdleTEISchema();
  EXPECT_FALSE(gs::SchemaFileCompiledOrUnderWay(schema));
  // The next validation compiles it again.
  EXPECT_EQ(Form1->Validate("<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><orth/></entry>", line, pos, true)
                .rfind("Element '", 0),
            0u);
  EXPECT_TRUE(gs::SchemaFileCompiled(schema));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

// The release comes by itself once the idle time has passed.
TEST_F(SchemaKeeping, AnUnusedSchemaIsGivenBackByItself) {
  TForm1::SchemaIdleMs = 0;
  int32_t line = 0, pos = 0;
  EXPECT_EQ(Form1->Validate(kEntry, line, pos, true), "Valid");
  EXPECT_TRUE(gs::test::WaitUntil([&] { return !gs::SchemaFileCompiledOrUnderWay(schema); }));
}
