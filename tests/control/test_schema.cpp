// TEI schema guidance: explanations and the attribute and child-element
// lists an element allows, and when the control window loads the schema.
#include <QCheckBox>
#include <QLineEdit>

#include "control_fixture.h"
#include "lz_globals.h"
#include "lz_strings.h"

namespace {

// A small TEI-like schema whose TEI namespace is bound to Prefix: global
// attributes in attribute groups, content in model groups and a macro type,
// and, with Loops, groups that refer to themselves (which a validator
// refuses to compile).
QByteArray SmallSchema(const std::string& Prefix, bool Loops = true) {
  const std::string p = Prefix + ":";
  std::string xsd =
      "<?xml version=\"1.0\"?>\n"
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" elementFormDefault=\"qualified\""
      " targetNamespace=\"http://www.tei-c.org/ns/1.0\" xmlns:" + Prefix + "=\"http://www.tei-c.org/ns/1.0\">\n"
      " <xs:import namespace=\"http://www.w3.org/XML/1998/namespace\" schemaLocation=\"xml.xsd\"/>\n"
      " <xs:attributeGroup name=\"att.global.attributes\">\n"
      "  <xs:attributeGroup ref=\"P:att.global.attribute.xmlid\"/>\n"
      "  <xs:attributeGroup ref=\"P:att.global.attribute.n\"/>\n"
      "  <xs:attributeGroup ref=\"P:att.global.attribute.xmllang\"/>\n"
      + std::string(Loops ? "  <xs:attributeGroup ref=\"P:att.global.attributes\"/>\n" : "") +
      " </xs:attributeGroup>\n"
      " <xs:attributeGroup name=\"att.global.attribute.xmlid\"><xs:attribute ref=\"xml:id\"/></xs:attributeGroup>\n"
      " <xs:attributeGroup name=\"att.global.attribute.xmllang\"><xs:attribute ref=\"xml:lang\"/></xs:attributeGroup>\n"
      " <xs:attributeGroup name=\"att.global.attribute.n\">\n"
      "  <xs:attribute name=\"n\" type=\"P:data.word\"><xs:annotation><xs:documentation>\n"
      "   (number) a label</xs:documentation></xs:annotation></xs:attribute>\n"
      " </xs:attributeGroup>\n"
      " <xs:simpleType name=\"data.word\"><xs:restriction base=\"xs:token\"/></xs:simpleType>\n"
      " <xs:group name=\"model.entryPart\"><xs:choice>\n"
      "  <xs:element ref=\"P:sense\"/><xs:group ref=\"P:model.gramPart\"/>" +
      std::string(Loops ? "<xs:group ref=\"P:model.entryPart\"/>" : "") + "\n"
      " </xs:choice></xs:group>\n"
      " <xs:group name=\"model.gramPart\"><xs:choice>\n"
      "  <xs:element ref=\"P:gramGrp\"/><xs:element ref=\"P:form\"/>" +
      std::string(Loops ? "<xs:group ref=\"P:model.entryPart\"/>" : "") + "\n"
      " </xs:choice></xs:group>\n"
      " <xs:complexType name=\"macro.paraContent\" mixed=\"true\"><xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">\n"
      "  <xs:element ref=\"P:hi\"/><xs:group ref=\"P:model.gramPart\"/>\n"
      " </xs:choice></xs:complexType>\n"
      " <xs:element name=\"entry\">\n"
      "  <xs:annotation><xs:documentation>  groups all the information on one word. </xs:documentation>"
      "</xs:annotation>\n"
      "  <xs:complexType>\n"
      "   <xs:sequence><xs:element ref=\"P:form\"/><xs:group ref=\"P:model.entryPart\" minOccurs=\"0\"/>"
      "<xs:element ref=\"xml:foreign\" minOccurs=\"0\"/></xs:sequence>\n"
      "   <xs:attributeGroup ref=\"P:att.global.attributes\"/>\n"
      "   <xs:attribute name=\"type\"><xs:annotation><xs:documentation>kind of entry</xs:documentation>"
      "</xs:annotation></xs:attribute>\n"
      "  </xs:complexType>\n"
      " </xs:element>\n"
      " <xs:element name=\"orth\"><xs:complexType mixed=\"true\"><xs:complexContent>\n"
      "  <xs:extension base=\"P:macro.paraContent\"><xs:attributeGroup ref=\"P:att.global.attributes\"/>"
      "</xs:extension>\n"
      " </xs:complexContent></xs:complexType></xs:element>\n"
      " <xs:element name=\"sense\" type=\"xs:string\"/>\n"
      " <xs:element name=\"form\" type=\"xs:string\"/>\n"
      " <xs:element name=\"gramGrp\" type=\"xs:string\"/>\n"
      " <xs:element name=\"hi\" type=\"xs:string\"/>\n"
      "</xs:schema>\n";
  return QByteArray::fromStdString(R_("\"P:", "\"" + p, xsd));
}

const char* const kXmlXsd =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "targetNamespace=\"http://www.w3.org/XML/1998/namespace\">"
    "<xs:attribute name=\"id\" type=\"xs:ID\"/><xs:attribute name=\"lang\" type=\"xs:language\"/>"
    "<xs:element name=\"foreign\" type=\"xs:string\"/></xs:schema>";

std::string Lines(std::initializer_list<const char*> names) {
  std::string text;
  for (const char* name : names) text += std::string(name) + "\r\n";
  return text;
}

std::string ShippedSchema() { return std::string(GS_SOURCE_DIR) + "/resources/xsd/tei_all.xsd"; }

}  // namespace

class SchemaGuidance : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    writeProgramFile("xsd/xml.xsd", kXmlXsd);
    createControlWindow();
    dialogs.messages.clear();  // the missing settings file
  }
  std::string schemaFile(const std::string& prefix, bool loops = true) {
    return writeProgramFile(QString::fromStdString("xsd/small_" + prefix + (loops ? "_loops" : "") + ".xsd"),
                            SmallSchema(prefix, loops))
        .toStdString();
  }
};

// The lists follow attribute groups, model groups and macro types through
// any prefix the schema binds to the TEI namespace; groups that refer to
// themselves end the walk.
TEST_F(SchemaGuidance, ListsResolveGroupsWhateverPrefixTheSchemaUses) {
  for (const char* prefix : {"tei", "ns1"}) {
    SCOPED_TRACE(prefix);
    const gs::XmlDocument schema = Form1->LoadTEISchema(gs::XmlDocument(), schemaFile(prefix), false);
    EXPECT_EQ(Form1->GetPermissibleAttributes(schema, "entry"), Lines({"n", "type", "xml_id", "xml_lang"}));
    EXPECT_EQ(Form1->GetPermissibleElements(schema, "entry"), Lines({"form", "gramGrp", "sense"}))
        << "two model groups deep; the reference outside the TEI namespace is left out";
    EXPECT_EQ(Form1->GetPermissibleElements(schema, "orth"), Lines({"form", "gramGrp", "hi", "sense"}));
    EXPECT_EQ(Form1->GetPermissibleAttributes(schema, "orth"), Lines({"n", "xml_id", "xml_lang"}));
    EXPECT_EQ(Form1->GetPermissibleElements(schema, "hi"), "");
    EXPECT_EQ(Form1->GetElementExplanation(schema, "entry"), "groups all the information on one word.");
    EXPECT_EQ(Form1->GetAttributeExplanation(schema, " n "), "(number) a label");
    EXPECT_EQ(Form1->GetAttributeExplanation(schema, "type"), "kind of entry");
  }
}

TEST_F(SchemaGuidance, TheFormWithColonsListsTheXmlNamespaceAsWritten) {
  const gs::XmlDocument schema = Form1->LoadTEISchema(gs::XmlDocument(), schemaFile("tei"), true);
  EXPECT_EQ(Form1->GetPermissibleAttributes(schema, "entry"), Lines({"n", "type", "xml:id", "xml:lang"}));
}

TEST_F(SchemaGuidance, NamesTheSchemaDoesNotDeclareAndNoSchemaGiveNothing) {
  const gs::XmlDocument schema = Form1->LoadTEISchema(gs::XmlDocument(), schemaFile("tei"), false);
  for (const char* name : {"", "entry\"", "a'b\"]|//*[\"", "ENTRY", "entry "}) {
    EXPECT_EQ(Form1->GetPermissibleAttributes(schema, name), "") << name;
    EXPECT_EQ(Form1->GetPermissibleElements(schema, name), "") << name;
    EXPECT_EQ(Form1->GetElementExplanation(schema, name), "") << name;
    EXPECT_EQ(Form1->GetAttributeExplanation(schema, name), "") << name;
  }
  const gs::XmlDocument none;
  EXPECT_EQ(Form1->GetPermissibleAttributes(none, "entry"), "");
  EXPECT_EQ(Form1->GetPermissibleElements(none, "entry"), "");
  EXPECT_EQ(Form1->GetElementExplanation(none, "entry"), "");
  EXPECT_EQ(Form1->GetAttributeExplanation(none, "n"), "");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Every element of the shipped TEI schema gets sorted lists that hold each
// name once and no class or group name; the global attributes and the phrase-level content arrive
// through several levels of groups.
TEST_F(SchemaGuidance, ShippedSchemaListsAreSortedAndUniqueForEveryElement) {
  const gs::XmlDocument schema = Form1->LoadTEISchema(gs::XmlDocument(), ShippedSchema(), true);
  const gs::XmlNodeList elements = schema.selectNodes("/xs:schema/xs:element/@name");
  ASSERT_GT(elements.length(), 200);
  TStringList probe;  // the project's comparison: letter case ignored
  for (const gs::XmlNode& name : elements) {
    for (const std::string& list : {Form1->GetPermissibleAttributes(schema, name.nodeValue()),
                                    Form1->GetPermissibleElements(schema, name.nodeValue())}) {
      TStringList names;
      names.SetText(list);
      for (int i = 1; i < names.Count(); ++i)
        EXPECT_LT(probe.CompareStrings(names[i - 1], names[i]), 0) << name.nodeValue() << ": " << names[i];
      for (int i = 0; i < names.Count(); ++i)
        EXPECT_EQ(names[i].find("tei_"), std::string::npos) << name.nodeValue() << ": a class, no name: " << names[i];
    }
  }
  const std::string pAttributes = Form1->GetPermissibleAttributes(schema, "p");
  for (const char* name : {"xml:id\r\n", "xml:lang\r\n", "n\r\n", "rend\r\n"})
    EXPECT_NE(pAttributes.find(name), std::string::npos) << name;
  const std::string pContent = Form1->GetPermissibleElements(schema, "p");
  for (const char* name : {"\r\nhi\r\n", "\r\nlist\r\n", "\r\nnote\r\n", "\r\ntitle\r\n"})
    EXPECT_NE(pContent.find(name), std::string::npos) << name;
  EXPECT_NE(Form1->GetElementExplanation(schema, "p").find("paragraph"), std::string::npos);
  EXPECT_FALSE(Form1->GetAttributeExplanation(schema, "rend").empty());
}

// The shipped schema holds every TEI module: a real dictionary (entries
// cut from a FreeDict dictionary with its header) and an annotated text
// (sentences, tokens, a phrase, stand-off feature structures) validate; a
// real error is still found with its line. All tests of this binary share
// the one compile of the shipped schema file.
TEST_F(SchemaGuidance, ShippedSchemaValidatesDictionariesAndAnnotatedTexts) {
  Form1->edSchemaPath->setText(QString::fromStdString(ShippedSchema()));
  for (const char* fixture : {"tei/eng-nld-entries.tei", "tei/annotated-text.xml"}) {
    int32_t line = 0, pos = 0;
    EXPECT_EQ(Form1->Validate(gs::test::ReadFile(gs::test::FixturePath(fixture)).toStdString(), line, pos, true),
              "Valid")
        << fixture;
    EXPECT_EQ(line, -1) << fixture;
    EXPECT_EQ(pos, -1) << fixture;
  }

  // A token may not hold a sentence, and a feature needs its name.
  struct Case {
    const char* from;
    const char* to;
    int line;
    const char* reason;
  } cases[] = {
      {"<w xml:id=\"w4\" ana=\"#fs4\">day</w>", "<w xml:id=\"w4\" ana=\"#fs4\"><s>day</s></w>", 24,
       "Element 's': This element is not expected."},
      {"<f name=\"count\">", "<f>", 50, "Element 'f': The attribute 'name' is required but missing."},
  };
  const std::string annotated = gs::test::ReadFile(gs::test::FixturePath("tei/annotated-text.xml")).toStdString();
  for (const Case& c : cases) {
    ASSERT_NE(annotated.find(c.from), std::string::npos) << c.from;
    int32_t line = 0, pos = 0;
    const std::string result = Form1->Validate(R_(c.from, c.to, annotated), line, pos, true);
    EXPECT_EQ(result.rfind(c.reason, 0), 0u) << result;
    EXPECT_EQ(line, c.line) << c.reason;
    EXPECT_GT(pos, 0) << c.reason;
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Where lexicographers and corpus linguists work, the shipped schema
// explains the element and lists its attributes and children, each list
// sorted and unique, with the XML namespace's attributes written by the
// form asked for. Model classes that the schema writes as substitution
// groups give their members, never their own names.
TEST_F(SchemaGuidance, ShippedSchemaGuidesDictionaryAndCorpusElements) {
  const gs::XmlDocument underscores = Form1->LoadTEISchema(gs::XmlDocument(), ShippedSchema(), false);
  const gs::XmlDocument colons = Form1->LoadTEISchema(gs::XmlDocument(), ShippedSchema(), true);
  struct Case {
    const char* element;
    const char* explanationWord;
    std::vector<const char*> attributes;
    std::vector<const char*> children;
  } cases[] = {
      {"entry", "dictionary", {"ana", "corresp", "facs", "n", "sortKey", "type"}, {"form", "gramGrp", "sense", "note", "re"}},
      {"sense", "sense", {"ana", "level", "n"}, {"cit", "def", "g", "gramGrp", "sense", "usg", "xr"}},
      {"form", "form", {"ana", "type"}, {"orth", "pron", "gramGrp", "form", "g"}},
      {"w", "word", {"ana", "corresp", "lemma", "pos"}, {"c", "g", "pc", "seg", "w"}},
      {"fs", "feature", {"ana", "feats", "type"}, {"f"}},
  };
  TStringList probe;  // the project's comparison: letter case ignored
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    EXPECT_NE(Form1->GetElementExplanation(underscores, c.element).find(c.explanationWord), std::string::npos)
        << Form1->GetElementExplanation(underscores, c.element);
    for (const bool withColons : {false, true}) {
      const gs::XmlDocument& schema = withColons ? colons : underscores;
      TStringList attributes, children;
      attributes.SetText(Form1->GetPermissibleAttributes(schema, c.element));
      children.SetText(Form1->GetPermissibleElements(schema, c.element));
      for (const TStringList* list : {&attributes, &children}) {
        ASSERT_GT(list->Count(), 0);
        for (int i = 1; i < list->Count(); ++i) EXPECT_LT(probe.CompareStrings((*list)[i - 1], (*list)[i]), 0);
        for (int i = 0; i < list->Count(); ++i)
          EXPECT_EQ((*list)[i].find("tei_"), std::string::npos) << "no group or class name: " << (*list)[i];
      }
      for (const char* name : c.attributes) EXPECT_GE(attributes.IndexOf(name), 0) << name;
      for (const char* name : c.children) EXPECT_GE(children.IndexOf(name), 0) << name;
      EXPECT_GE(attributes.IndexOf(withColons ? "xml:id" : "xml_id"), 0);
      EXPECT_LT(attributes.IndexOf(withColons ? "xml_id" : "xml:id"), 0);
    }
  }
  EXPECT_FALSE(Form1->GetAttributeExplanation(underscores, "ana").empty());
  EXPECT_FALSE(Form1->GetAttributeExplanation(underscores, "corresp").empty());
}

// Each document remembers the file and form it holds: a second document
// asked for the file the first one holds is loaded, the same document is
// not loaded twice unless "Always reload schema" is ticked, and a change of
// form loads it anew.
TEST_F(SchemaGuidance, EachDocumentIsLoadedOnceUnlessReloadIsAskedFor) {
  const std::string path = schemaFile("tei", false);
  Form1->edSchemaPath->setText(QString::fromStdString(path));
  int32_t line = 0, pos = 0;
  const std::string valid = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e1\"><form>a</form></entry>";
  EXPECT_EQ(Form1->Validate(valid, line, pos, true), "Valid");
  const void* firstTree = Form1->XsdTei.rawDoc();
  EXPECT_EQ(Form1->Validate(valid, line, pos, true), "Valid");
  EXPECT_EQ(Form1->XsdTei.rawDoc(), firstTree) << "the same path is not loaded again";

  const gs::XmlDocument other = Form1->LoadTEISchema(gs::XmlDocument(), path, true);
  EXPECT_FALSE(other.documentElement().isNull()) << "a new document is loaded though the path was loaded last";
  EXPECT_EQ(Form1->GetPermissibleElements(other, "sense"), "");
  EXPECT_EQ(Form1->GetPermissibleElements(other, "entry"), Lines({"form", "gramGrp", "sense"}));

  // The form without colons is another content: loaded anew, and the
  // validation still compiles the file itself.
  EXPECT_EQ(Form1->Validate(valid, line, pos, false), "Valid");
  EXPECT_NE(Form1->XsdTei.rawDoc(), firstTree);
  EXPECT_EQ(Form1->GetPermissibleAttributes(Form1->XsdTei, "entry"), Lines({"n", "type", "xml_id", "xml_lang"}));

  const void* underscoreTree = Form1->XsdTei.rawDoc();
  Form1->cbEnforceSchemaReload->setChecked(true);
  EXPECT_EQ(Form1->Validate(valid, line, pos, false), "Valid");
  EXPECT_NE(Form1->XsdTei.rawDoc(), underscoreTree) << "\"Always reload schema\" loads on every call";
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SchemaGuidance, SchemaFilesThatAreMissingOrBroken) {
  for (const std::string& path : {programPath("xsd/missing.xsd").toStdString(),
                                  std::string("https://www.tei-c.org/release/xml/tei/custom/schema/xsd/tei_all.xsd"),
                                  std::string("relative.xsd")}) {
    dialogs.messages.clear();
    EXPECT_TRUE(Form1->LoadTEISchema(gs::XmlDocument(), path, true).isNull()) << path;
    EXPECT_EQ(dialogs.messages, QStringList({"No path to schema"})) << path;
  }
  dialogs.messages.clear();

  // A file that does not parse leaves an empty document that is tried
  // again on the next call; a document that is no schema declares nothing.
  const std::string broken = writeProgramFile("xsd/broken.xsd", "<xs:schema xmlns:xs=\"x\"><unclosed>").toStdString();
  gs::XmlDocument schema = Form1->LoadTEISchema(gs::XmlDocument(), broken, true);
  ASSERT_FALSE(schema.isNull());
  EXPECT_EQ(Form1->GetPermissibleElements(schema, "entry"), "");
  writeProgramFile("xsd/broken.xsd", SmallSchema("tei", false));
  schema = Form1->LoadTEISchema(schema, broken, true);
  EXPECT_EQ(Form1->GetPermissibleElements(schema, "entry"), Lines({"form", "gramGrp", "sense"}));

  const std::string notXsd = writeProgramFile("xsd/tei.xml", "<TEI><element name=\"entry\"/></TEI>").toStdString();
  schema = Form1->LoadTEISchema(gs::XmlDocument(), notXsd, false);
  EXPECT_EQ(Form1->GetPermissibleAttributes(schema, "entry"), "");
  Form1->edSchemaPath->setText(QString::fromStdString(notXsd));
  int32_t line = 0, pos = 0;
  EXPECT_EQ(Form1->Validate("<entry/>", line, pos, true), "Problem with schema");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}
