// Schema suggestions and attribute-value lists from an editor window: the
// TEI-options command offers the elements the schema allows at the caret,
// the attributes of the tag before its ">", the feature structures for ana
// and, inside an attribute value, the lists the attribute rules choose.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "editor_fixture.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_xmltext.h"
#include "unitsuggest.h"

namespace {

// Collects the text of every row in list order, so a test can compare the whole list with a vector
// or search it.
std::vector<std::string> rows(const QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

// True when some row equals text exactly; it builds the full vector of rows first.
bool hasRow(const QListWidget* list, const std::string& text) {
  const std::vector<std::string> all = rows(list);
  return std::find(all.begin(), all.end(), text) != all.end();
}

// An attribute rules file with one feature structure: for a type attribute on a cit that has one,
// values are the n attributes of item elements in types.xml. The test writes that file into the
// same folder as the rules.
const char* const kRules =
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>\r\n"
    "<fs type=\"attribute\"><f name=\"attr\">type</f><f name=\"matchString\"><string>self::cit[@type]</string></f>\r\n"
    "<f name=\"filePath\"><string>{basePath}/types.xml</string></f>\r\n"
    "<f name=\"elementPath\"><string>//item</string></f><f name=\"selectPath\" fVal=\"@n\"/></fs>\r\n"
    "</body></text></TEI>\r\n";

}  // namespace

class Suggestions : public EditorTest {
 protected:
  // Each test gets a fresh suggestion form and the full TEI schema from the source tree. TearDown
  // deletes the form and resets the global so no later test sees the old one.
  void SetUp() override {
    EditorTest::SetUp();
    frSuggest = new TfrSuggest();
    Form1->edSchemaPath->setText(QString(GS_SOURCE_DIR) + "/resources/xsd/tei_all.xsd");
  }
  void TearDown() override {
    delete frSuggest;
    frSuggest = nullptr;
    EditorTest::TearDown();
  }
  // Wraps body in TEI, text and body, so the body's own lines start at index 3. page stays null
  // when opening fails, and tests assert on the editor before they touch it.
  TfrEditor* open(const QByteArray& body) {
    TfrEditor* editor = openFile(writeDoc("doc.xml", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<text>\r\n<body>\r\n" +
                                                         body + "</body>\r\n</text>\r\n</TEI>\r\n"));
    page = editor ? editor->GetEditor(0) : nullptr;
    return editor;
  }
  void caretAt(const QString& part, int offset) {
    for (int i = 0; i < page->Lines().Count(); ++i) {
      const int at = page->Lines().WideStrings(i).indexOf(part);
      if (at < 0) continue;
      page->SetCaretXY(at + offset + 1, i + 1);
      return;
    }
    FAIL() << part.toStdString();
  }
  TSynEdit* page = nullptr;
};

TEST_F(Suggestions, ElementsAttributesAndValuesAtTheCaret) {
  TfrEditor* editor = open("<p>\r\n<cit n=\"1\" ana=\"\">\r\n\r\n</cit>\r\n</p>\r\n");
  ASSERT_TRUE(editor);
  caretAt("<cit", 0);
  // Column 1 of the empty line inside cit, where the schema decides which child elements are
  // offered.
  page->SetCaretXY(1, page->CaretY() + 1);
  editor->ShowTEIOptions(page);
  EXPECT_EQ(frSuggest->Caption(), "ELEMENTS");
  EXPECT_TRUE(hasRow(frSuggest->lbSuggest, "quote"));
  EXPECT_TRUE(hasRow(frSuggest->lbSuggest, "bibl"));
  EXPECT_FALSE(hasRow(frSuggest->lbSuggest, "body"));
  EXPECT_EQ(frSuggest->TargetForm, editor);

  // Offset 6 is past the closing quote, before ">", so cit's attributes are offered. Offset 5,
  // below, is between the quotes.
  caretAt("ana=\"\">", 6);
  editor->ShowTEIOptions(page);
  EXPECT_EQ(frSuggest->Caption(), "ATTRIBUTES");
  EXPECT_TRUE(hasRow(frSuggest->lbSuggest, "xml:lang"));

  Form1->SlFeatureStructures->SetText("#anid_1\r\n#anid_2\r\n");
  caretAt("ana=\"\">", 5);
  editor->ShowTEIOptions(page);
  EXPECT_EQ(frSuggest->Caption(), "VALUES");
  EXPECT_EQ(rows(frSuggest->lbSuggest), (std::vector<std::string>{"#anid_1", "#anid_2"}));
  // No rule for ana: said so.
  EXPECT_EQ(dialogs.lastMessage(), "No matching list found");
}

TEST_F(Suggestions, ElementsOfAnElementOpenedOnAnEarlierPage) {
  TfrEditor* editor = open("<div>\r\n<p>\r\n<cit>\r\n<quote>a</quote>\r\n</cit>\r\n</p>\r\n</div>\r\n");
  ASSERT_TRUE(editor);
  // Pages of five lines put <cit> at the top of the second page, so its ancestors are on the
  // first.
  editor->SetFullText(editor->GetFullText(false), "5", false);
  TSynEdit* second = editor->GetEditor(1);
  ASSERT_EQ(second->Lines()[0], "<cit>");
  second->SetCaretXY(6, 1);
  editor->SwichToEditor(1, true);
  // A standalone list takes the elements without the suggestion form.
  QListWidget list;
  editor->FillTEIElements(second, &list);
  EXPECT_TRUE(hasRow(&list, "quote"));
  EXPECT_FALSE(hasRow(&list, "body"));
}

TEST_F(Suggestions, NoSchema) {
  Form1->edSchemaPath->setText(programPath("xsd/none.xsd"));
  TfrEditor* editor = open("<p>x</p>\r\n");
  ASSERT_TRUE(editor);
  caretAt("x</p>", 1);
  QListWidget list;
  editor->FillTEIElements(page, &list);
  // A missing schema file gives both messages in this order and leaves the list empty.
  EXPECT_EQ(dialogs.messages,
            (QStringList{"Could not find: " + programPath("xsd/none.xsd"), "No schema assigned"}));
  EXPECT_EQ(list.count(), 0);
}

TEST_F(Suggestions, AttributeValuesFromTheRulesFile) {
  writeDoc("types.xml", "<list><item n=\"trans\"/><item n=\"example\"/></list>");
  const QString rules = writeDoc("rules.xml", kRules);
  TfrEditor* editor = open("<cit type=\"trans\"><quote>دوست</quote></cit>\r\n");
  ASSERT_TRUE(editor);
  editor->edAttributeValuesFN->setText(rules);
  // Inside the value trans of cit's type, which the rule's self::cit[@type] matches.
  caretAt("trans", 2);
  editor->ShowTEIOptions(page);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(frSuggest->TargetForm, editor);
  EXPECT_TRUE(hasRow(frSuggest->lbSuggest, "example"));
}
