// The new-dictionary wizard: language lists and codes, the values written
// into the dictionary and its profile, and saving a new dictionary folder.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "control_fixture.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_strings.h"
#include "lz_time.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "newdict.h"

namespace {

// Reads the template shipped in the source tree, so the profile tests run against the real file
// and its real feature set rather than a hand-made copy.
std::string ShippedProfileTemplate() {
  return gs::test::ReadFile(QStringLiteral(GS_SOURCE_DIR) + "/resources/templates/tei_dict_profile_template.xml")
      .toStdString();
}

// The text of the first node XPath selects in Xml (tei prefix bound).
std::string Select(const std::string& Xml, const std::string& XPath) { return X_SelectNode(Xml, XPath, KTxt); }

// Builds the XPath from the feature name. For example, "dictFileName" gives
// //tei:f[@name="dictFileName"]/tei:string, and Select returns that node's text.
std::string Feature(const std::string& Xml, const std::string& Name) {
  return Select(Xml, "//tei:f[@name=\"" + Name + "\"]/tei:string");
}

}  // namespace

// The side of " = " that holds the code depends on the selector. The name-first selectors take the
// right side, while the code-first ones and the unrecognised "iso-like selector" take the left. A
// comma or parentheses in the name do not disturb the split, and a line without the separator
// gives "".
TEST(NewDictTexts, LanguageCodeOfAListLine) {
  struct Case {
    const char* line;
    const char* selector;
    const char* code;
  } cases[] = {
      {"Latin = la", "English - ISO 639-1", "la"},
      {"lat = Latin", "ISO 639-2 - English", "lat"},
      {"kln = Kalenjin", "ISO 639-2 - English (+ macro)", "kln"},
      {"العربية = ar", "Endonym - ISO 639-1", "ar"},
      {"Latin = la", "iso-like selector", "Latin"},
      {"Greek, Modern (1453-) = el", "English - ISO 639-1", "el"},
      {"no separator here", "English - ISO 639-1", ""},
      {"", "ISO 639-2 - English", ""},
  };
  // Streaming the line into the failure names the case that broke.
  for (const Case& c : cases) EXPECT_EQ(gs::IsoCodeOfLine(c.line, c.selector), c.code) << c.line;
  // The list file name comes from an exact match on the selector text, so the lower-case spelling
  // finds no file and yields "".
  EXPECT_EQ(gs::IsoListFileName("Endonym - ISO 639-2"), "endonym_iso639-2.txt");
  EXPECT_EQ(gs::IsoListFileName("endonym - iso 639-2"), "") << "the selector's text is compared exactly";
}

// The profile path drops only the file part's last extension, whatever its case (.xml, .XML,
// .tei), and appends "_xprofile.xml". Dots in folder names such as "a.xml.d" or "d.x" are left
// alone.
TEST(NewDictTexts, ProfileAndStylesheetFileNames) {
  EXPECT_EQ(gs::DictProfilePath("/d/a.xml.d/la_en.xml"), "/d/a.xml.d/la_en_xprofile.xml");
  EXPECT_EQ(gs::DictProfilePath("/d/LA.XML"), "/d/LA_xprofile.xml");
  EXPECT_EQ(gs::DictProfilePath("/d/eng-nld.tei"), "/d/eng-nld_xprofile.xml");
  EXPECT_EQ(gs::DictProfilePath("/d.x/plain"), "/d.x/plain_xprofile.xml");

  // Both the stylesheet start tag and xsl:output carry version="1.0", and the lines end in CRLF.
  // This shows which tag gets the insertion and that the line ends survive.
  const std::string xsl = "<?xml version=\"1.0\"?>\r\n<xsl:stylesheet xmlns:xsl=\"x\" version=\"1.0\">\r\n"
                          "<xsl:output version=\"1.0\"/></xsl:stylesheet>";
  const std::string saved = gs::DictXSLForSaving(xsl);
  // xml:space="preserve" goes just before version= on the xsl:stylesheet tag, and xsl:output is
  // untouched.
  EXPECT_EQ(saved, "<?xml version=\"1.0\"?>\r\n<xsl:stylesheet xmlns:xsl=\"x\" xml:space=\"preserve\" version=\"1.0\">"
                   "\r\n<xsl:output version=\"1.0\"/></xsl:stylesheet>")
      << "only the line of the stylesheet's start tag";
  // Saving is idempotent, so a stylesheet loaded, edited and saved again never gains a second
  // xml:space.
  EXPECT_EQ(gs::DictXSLForSaving(saved), saved) << "a stylesheet that has it already is saved unchanged";
  // Editing form is the exact inverse: the attribute and its leading space are removed again.
  EXPECT_EQ(gs::DictXSLForEditing(saved), xsl);
  // Without an xsl:stylesheet start tag, a version attribute alone triggers nothing.
  EXPECT_EQ(gs::DictXSLForSaving("<p version=\"1.0\"/>"), "<p version=\"1.0\"/>");
}

// String values go into tei:string text, the boolean into tei:binary/@value and the font size into
// tei:numeric/@value. Fields left empty in DictProfileValues keep what the template had.
TEST(NewDictTexts, ProfileGetsTheWizardValuesAndKeepsTheRest) {
  const std::string in = ShippedProfileTemplate();
  gs::DictProfileValues values;
  values.DictName = "Latin-English Trial Dictionary";
  values.DictFileName = "la_en.xml";
  values.LangLabel = "la";
  values.AutoKeyTranslation = "true";
  values.CreateDate = "2024-05-06";
  values.DisplayStringTemplate = "{example}{stem}: {lemma}{mwu} [{pos}]";
  values.EditorFont = "Courier New";
  values.EditorFontsSize = "12";
  values.EntryStyleFileName = "la_en.xsl";
  values.MaxUnderscoresInID = "3";
  values.RequestContentType = "application/xml";
  std::string out;
  // ASSERT stops the test before the XPath checks run on an output that was never written.
  ASSERT_TRUE(gs::ActualiseDictProfile(in, values, out));

  EXPECT_EQ(Select(out, "//tei:f[@name=\"autoKeyTranslation\"]/tei:binary/@value"), "true");
  EXPECT_EQ(Select(out, "//tei:f[@name=\"editorFontsSize\"]/tei:numeric/@value"), "12");
  // The single EditorFont value is written to both the editorFont and the editorFonts features.
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"dictFileName", "la_en.xml"}, {"entryStyleFileName", "la_en.xsl"}, {"mainLangLabel", "la"},
           {"editorFont", "Courier New"}, {"editorFonts", "Courier New"}, {"requestContentType", "application/xml"},
           {"displayStringTemplate", "{example}{stem}: {lemma}{mwu} [{pos}]"}})
    EXPECT_EQ(Feature(out, name), value) << name;
  // Empty values leave the template's own.
  for (const char* name : {"requestTransferEncoding", "senseIDTemplate", "IDXPath"})
    EXPECT_EQ(Feature(out, name), Feature(in, name)) << name;
  // The title is DictName followed by ": dictionary profile".
  EXPECT_EQ(Select(out, "//tei:title"), "Latin-English Trial Dictionary: dictionary profile");
  // CreateDate becomes the change element's when attribute, and that element's text is "Created".
  EXPECT_EQ(Select(out, "//tei:change[@when=\"2024-05-06\"]"), "Created");
  // Equal newline counts show the profile is edited in place, not re-serialised with new
  // indentation.
  EXPECT_EQ(CountStrInStr("\n", out), CountStrInStr("\n", in)) << "the layout stays";

  // A profile lacking features still gets the others; text that is no XML
  // is refused.
  ASSERT_TRUE(gs::ActualiseDictProfile("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><f name=\"mainLangLabel\">"
                                       "<string/></f></TEI>",
                                       values, out));
  // The other features are absent from this minimal profile; the call still succeeds and fills the
  // one that exists.
  EXPECT_EQ(Feature(out, "mainLangLabel"), "la");
  // An unclosed root and empty text both fail to parse, so the call returns false.
  EXPECT_FALSE(gs::ActualiseDictProfile("<TEI>", values, out));
  EXPECT_FALSE(gs::ActualiseDictProfile("", values, out));
}

// The acronym is the first letter of each word of the name plus a dot. Hyphens also split words,
// so Latin, English, Trial, Dictionary gives "LETD.".
TEST(NewDictTexts, MarkersAreFilledAsXml) {
  const std::string profile = "<p a=\"{dictAcronym}\">{iso_source} {iso_target} {dictAcronym}</p>";
  EXPECT_EQ(gs::FillProfileMarkers(profile, "la", "en", "Latin-English Trial Dictionary"),
            "<p a=\"LETD.\">la en LETD.</p>");
  // Values full of markup characters must be escaped both in the attribute and in the text.
  // Otherwise the result would not be well-formed.
  const std::string odd = gs::FillProfileMarkers(profile, "<", "\"", "& \"x <y");
  std::string msg;
  int32_t line = 0, pos = 0;
  EXPECT_TRUE(X_IsWellFormed(odd, msg, line, pos)) << odd;
  // The words "&", "\"x" and "<y" give the initials &, " and <, then the dot. XPath returns them
  // unescaped.
  EXPECT_EQ(Select(odd, "/p/@a"), "&\"<.");
}

// The header values are the title first, the author second and the language code last. The title's
// & and < must be stored as text.
TEST(NewDictTexts, DictionaryHeaderKeepsLayoutAndTextThatDoesNotParse) {
  // The object language as older templates mark it (role); the shipped
  // template's n is met by the wizard's own test.
  const std::string dict =
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n  <title>{dictName}</title>\n  <author/>\n"
      "  <language ident=\"xx\" role=\"objectLanguage\"/>\n</TEI>";
  std::string out;
  gs::XmlParseError error;
  ASSERT_TRUE(gs::AssignNewDictHeader(dict, {"A & <B>", "Ann", "Pub", "Place", "la"}, out, error));
  EXPECT_EQ(Select(out, "//tei:title"), "A & <B>");
  EXPECT_EQ(Select(out, "//tei:author"), "Ann");
  // The template marks the object language with role="objectLanguage", and its ident takes the
  // code.
  EXPECT_EQ(Select(out, "//tei:language/@ident"), "la");
  // The empty <author/> becomes <author>Ann</author> with its indentation and surrounding newlines
  // kept.
  EXPECT_NE(out.find("\n  <author>Ann</author>\n"), std::string::npos) << out;
  ASSERT_TRUE(gs::AssignNewDictHeader(dict, {"", "", "", "", ""}, out, error));
  // An empty code removes ident rather than writing ident="", so Select finds no node.
  EXPECT_EQ(Select(out, "//tei:language/@ident"), "") << "an empty code removes the attribute";

  // Text that does not parse is refused, and the error carries a line number greater than zero.
  EXPECT_FALSE(gs::AssignNewDictHeader("<TEI><title>", {"n", "", "", "", "la"}, out, error));
  EXPECT_GT(error.line, 0);
}

// The wizard's page in the control window, with the program folder's
// templates, language lists and schemas.
class NewDictWizard : public ControlWindowTest {
 protected:
  // The resources are copied before createControlWindow because the window loads the language
  // lists at creation. Only three lists are copied, so a selector naming any other list finds no
  // file.
  void SetUp() override {
    ControlWindowTest::SetUp();
    const QString resources = QStringLiteral(GS_SOURCE_DIR) + "/resources/";
    for (const char* file :
         {"templates/template_lex_0.xml", "templates/tei_dict_profile_template.xml",
          "templates/dictEntryStyle_template.xsl", "xsd/tei_all.xsd", "xsd/teix.xsd", "xsd/xml.xsd", "data/lang_lists/eng_iso639-1.txt",
          "data/lang_lists/endonym_iso639-1.txt", "data/lang_lists/iso639-2_eng.txt"})
      writeProgramFile(file, gs::test::ReadFile(resources + file));
    createControlWindow();
    // Clearing the startup message lets each test assert that it raised no dialogs of its own.
    dialogs.messages.clear();  // the missing settings file
    // The target folder has a space in its name and does not exist yet, so saving must create it.
    target = programPath("out/new dict");
  }
  void pressF2InName() { QTest::keyClick(Form1->edNewDictname, Qt::Key_F2); }
  // The folder dialog's answer is queued first; the double click on the path field then opens the
  // dialog, which returns it at once.
  void chooseFolder(const QString& folder) {
    dialogs.answerText(folder);
    QTest::mouseDClick(Form1->edNewDictFilePath, Qt::LeftButton);
  }
  QString inTarget(const QString& name) const { return target + "/" + name; }
  QString target;
};

// The flow is Button14 to open the page, F2 for sample values, Button19 to load the templates,
// Button15 to fill them from the fields and Button20 to save.
TEST_F(NewDictWizard, FromSampleValuesToASavedDictionaryFolder) {
  Form1->Button14->click();
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsNewDict);
  // The first entry of the default list is selected, which proves the lists were read when the
  // window was built.
  EXPECT_EQ(Form1->cbSourceLanguage->currentText(), "Abkhazian = ab") << "the lists are loaded at creation";

  pressF2InName();
  EXPECT_EQ(Form1->edNewDictname->text(), "Latin-English Trial Dictionary");
  EXPECT_EQ(Form1->edNewDictFileName->text(), "la_en_dictionary.xml");
  EXPECT_EQ(Form1->edNewDictPubPlace->text(), "Londinium");
  // GetIsoVal applies the same selector rule as IsoCodeOfLine to the combo's current line.
  EXPECT_EQ(Form1->GetIsoVal(Form1->cbSourceLanguage, Form1->cbSourceLanguageSelector), "la");
  EXPECT_EQ(Form1->GetIsoVal(Form1->cbTargetLanguage, Form1->cbTargetLanguageSelector), "en");

  // The templates arrive raw: markers such as {dictName} are still unfilled, and the stylesheet is
  // in its editing form without xml:space.
  Form1->Button19->click();
  EXPECT_NE(Form1->smNewDict->Text().find("<title>{dictName}</title>"), std::string::npos);
  EXPECT_NE(Form1->smNewDictProfile->Text().find("{iso_source}"), std::string::npos);
  EXPECT_EQ(Form1->smNewDictXSL->Text().find("xml:space"), std::string::npos);

  // Latin from the code-first list, English from the endonym list.
  Form1->cbSourceLanguageSelector->setCurrentText("ISO 639-2 - English");
  Form1->cbSourceLanguage->setCurrentText("lat = Latin");
  Form1->cbTargetLanguageSelector->setCurrentText("Endonym - ISO 639-1");
  // Changing the selector reloads the language combo from the endonym list, which is why an
  // endonym line can be found.
  EXPECT_EQ(Form1->cbTargetLanguage->findText("Deutsch = de") >= 0, true);
  Form1->cbTargetLanguage->setCurrentText("English = en");
  chooseFolder(target);
  EXPECT_EQ(Form1->edNewDictFilePath->text(), target);
  // Button15 fills the markers and header from the fields now on the page, not from the earlier
  // sample codes.
  Form1->Button15->click();

  const std::string dict = Form1->smNewDict->Text();
  EXPECT_EQ(Select(dict, "//tei:title"), "Latin-English Trial Dictionary");
  EXPECT_EQ(Select(dict, "//tei:author"), "Marcus Tullius Tiro");
  // "lat = Latin" under the code-first selector gives "lat". The shipped template marks the object
  // language with n, not role.
  EXPECT_EQ(Select(dict, "//tei:language[@n=\"objectLanguage\"]/@ident"), "lat");
  const std::string profile = Form1->smNewDictProfile->Text();
  // Both keep their XML declaration as the templates write it.
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // rfind with start 0 is a starts-with check: the declaration must sit at offset 0.
  EXPECT_EQ(dict.rfind(declaration, 0), 0u) << dict.substr(0, 60);
  EXPECT_EQ(profile.rfind(declaration, 0), 0u) << profile.substr(0, 60);
  EXPECT_EQ(Feature(profile, "mainLangLabel"), "lat");
  EXPECT_EQ(Feature(profile, "editorLangCode"), "lat");
  // The sense ID template carries the acronym "LETD." derived from the dictionary name.
  EXPECT_EQ(Feature(profile, "senseIDTemplate"), "LETD.s_{topID}_{rn}");
  // The stylesheet name is the dictionary file name with .xml replaced by .xsl.
  EXPECT_EQ(Feature(profile, "entryStyleFileName"), "la_en_dictionary.xsl");
  EXPECT_NE(profile.find("xml:lang=\"en\""), std::string::npos);
  EXPECT_EQ(Select(profile, "//tei:change/@when"), NormalizedToday_ISO());
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();

  // Saving writes seven files, namely the dictionary, the profile, the stylesheet and four schema
  // files, into a folder created for them. The message begins "Saved to" followed by the
  // dictionary path and CRLF.
  Form1->Button20->click();
  const QString dictPath = inTarget("la_en_dictionary.xml");
  ASSERT_TRUE(dialogs.lastMessage().startsWith("Saved to " + dictPath + "\r\n")) << dialogs.lastMessage().toStdString();
  for (const char* name : {"la_en_dictionary.xml", "la_en_dictionary_xprofile.xml", "la_en_dictionary.xsl",
                           "tei_dict_lex0.xsd", "tei_all_xml.xsd", "teix.xsd", "xml.xsd"})
    EXPECT_TRUE(QFile::exists(inTarget(name))) << name;
  // The file matches the pane text with CRLF turned into LF.
  EXPECT_EQ(gs::test::ReadFile(dictPath).toStdString(), R_("\r\n", "\n", dict)) << "written as the pane shows it";
  // The stylesheet is written in its saving form, with xml:space inserted.
  EXPECT_NE(gs::test::ReadFile(inTarget("la_en_dictionary.xsl")).indexOf("xml:space=\"preserve\" version=\"1.0\""), -1);
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsFiles);
  // After a successful save, the page switches to the files tab and the shell view moves to the
  // target folder.
  EXPECT_EQ(QDir(Form1->ShellTreeView1->Path()).absolutePath(), QDir(target).absolutePath());

  // The saved dictionary validates against its own copy of the complete
  // schema. That copy is new to the session: it compiles beside the window,
  // which keeps answering (a timer ticks) under the busy cursor and the
  // status line meanwhile.
  Form1->edSchemaPath->setText(inTarget("tei_dict_lex0.xsd"));
  int ticks = 0;
  bool busyAndSaid = false;
  QTimer ticker;
  ticker.setInterval(10);
  // The lambda runs only while events are processed, so any tick proves Validate kept the event
  // loop turning. busyAndSaid latches once the busy cursor and the status text are seen in the
  // same tick.
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    ++ticks;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    busyAndSaid = busyAndSaid || (cursor && cursor->shape() == Qt::BusyCursor &&
                                  Form1->sbShellListView->Panel(0)->text() == TForm1::KPreparingSchema);
  });
  ticker.start();
  int32_t line = 0, pos = 0;
  EXPECT_EQ(Form1->Validate(gs::test::ReadFile(dictPath).toStdString(), line, pos, true), "Valid");
  ticker.stop();
  // A valid document reports -1 for both line and column.
  EXPECT_EQ(line, -1);
  EXPECT_EQ(pos, -1);
  EXPECT_GT(ticks, 0) << "the window answered while the schema compiled";
  EXPECT_TRUE(busyAndSaid);
  // No override cursor remains once validation ends.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Saving again asks before each file; No keeps every one of them, and
  // neither "Saved to" nor the folder view follows.
  dialogs.messages.clear();
  dialogs.questions.clear();
  Form1->PageControl1->setCurrentWidget(Form1->tsNewDict);
  // One No answer is queued for each of the seven files that already exist.
  for (int i = 0; i < 7; ++i) dialogs.answerNo();
  Form1->Button20->click();
  EXPECT_EQ(dialogs.questions.size(), 7);
  for (const QString& question : dialogs.questions)
    EXPECT_TRUE(question.startsWith("File exists. Do you want to overwrite?")) << question.toStdString();
  // With every file kept, the message starts "Kept" and the page stays on the wizard.
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Kept " + dictPath)) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsNewDict);
}

TEST_F(NewDictWizard, RefusalsAndFailuresAreReported) {
  // Filling before any template is loaded is refused with a message.
  Form1->Button15->click();
  EXPECT_EQ(dialogs.lastMessage(), "There is no templated loaded yet.");

  Form1->PageControl1->setCurrentWidget(Form1->tsNewDict);
  Form1->show();
  // A name without .xml, with no extension at all, or an empty name is refused before anything is
  // written.
  for (const char* name : {"dict.txt", "dict", ""}) {
    Form1->edNewDictFileName->setText(name);
    Form1->Button20->click();
    EXPECT_EQ(dialogs.lastMessage(), "Filename needs xml extension") << name;
  }
  Form1->edNewDictFileName->setText("d.xml");
  // A relative folder is refused, and nothing lands relative to the working directory.
  Form1->edNewDictFilePath->setText("relative/folder");
  Form1->Button20->click();
  EXPECT_TRUE(dialogs.lastMessage().contains("full path"));
  EXPECT_FALSE(QFile::exists("relative/folder/d.xml"));

  // A folder that cannot be made: each file says so, nothing claims a save.
  const QString blocker = writeProgramFile("blocker", "a file, not a folder");
  Form1->edNewDictFilePath->setText(blocker + "/sub");
  Form1->Button19->click();
  dialogs.messages.clear();
  Form1->Button20->click();
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Not saved: " + blocker + "/sub/d.xml")) << dialogs.lastMessage().toStdString();
  EXPECT_FALSE(dialogs.lastMessage().contains("Saved to"));

  // A file name with folders puts every file beside the dictionary.
  Form1->edNewDictFilePath->setText(target);
  // "../other/x.xml" is resolved against the target and cleaned. The profile and the schema copies
  // follow the dictionary into that folder.
  Form1->edNewDictFileName->setText("../other/x.xml");
  dialogs.messages.clear();
  Form1->Button20->click();
  const QString other = QDir::cleanPath(target + "/../other");
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Saved to " + other + "/x.xml")) << dialogs.lastMessage().toStdString();
  EXPECT_TRUE(QFile::exists(other + "/x_xprofile.xml"));
  EXPECT_TRUE(QFile::exists(other + "/tei_dict_lex0.xsd"));
}

// An existing file passes, though it lacks .xml: it stays byte for byte, while a profile named
// from it is written beside it.
TEST_F(NewDictWizard, ExistingDictionaryOfAnyExtensionIsKeptAsItIs) {
  const QString existing = target + "/eng-nld.tei";
  ASSERT_TRUE(QDir().mkpath(target));
  const QByteArray bytes = "<?xml version=\"1.0\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body/></text></TEI>\n";
  {
    // The inner scope closes the QFile so the bytes are on disk before the wizard looks at the
    // file.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  Form1->Button19->click();
  Form1->edNewDictFilePath->setText(target);
  Form1->edNewDictFileName->setText("eng-nld.tei");
  Form1->Button15->click();
  dialogs.messages.clear();
  Form1->Button20->click();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Kept the existing dictionary " + existing)) << dialogs.lastMessage().toStdString();
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == bytes);
  const std::string profile = gs::test::ReadFile(target + "/eng-nld_xprofile.xml").toStdString();
  // dictFileName keeps the .tei name, not a .xml one.
  EXPECT_EQ(Feature(profile, "dictFileName"), "eng-nld.tei");
}

TEST_F(NewDictWizard, TextsThatDoNotParseStayAsTheyAre) {
  Form1->smNewDict->SetText("<TEI><title>broken");
  Form1->smNewDictProfile->SetText("<TEI><f>");
  // Texts that do not parse are left exactly as they were, and the failure is reported.
  Form1->Button15->click();
  EXPECT_EQ(Form1->smNewDict->Text(), "<TEI><title>broken");
  EXPECT_EQ(Form1->smNewDictProfile->Text(), "<TEI><f>");
  EXPECT_TRUE(dialogs.lastMessage().startsWith("The dictionary is not wellformed")) << dialogs.lastMessage().toStdString();
}

TEST_F(NewDictWizard, MissingTemplatesAndListsLeaveThePage) {
  for (const char* file : {"templates/template_lex_0.xml", "templates/tei_dict_profile_template.xml",
                           "templates/dictEntryStyle_template.xsl"})
    QFile::remove(programPath(file));
  Form1->smNewDict->SetText("<a/>");
  Form1->smNewDictXSL->SetText("<x/>");
  // With the templates gone, loading leaves the dictionary and stylesheet panes unchanged and the
  // profile pane empty.
  Form1->Button19->click();
  EXPECT_EQ(Form1->smNewDict->Text(), "<a/>");
  EXPECT_EQ(Form1->smNewDictXSL->Text(), "<x/>");
  EXPECT_TRUE(Form1->smNewDictProfile->Text().empty());

  // This selector's list file was never copied, so the combo stays empty and no error dialog
  // appears.
  Form1->cbSourceLanguageSelector->setCurrentText("English - ISO 639-2");  // not in this program folder
  EXPECT_EQ(Form1->cbSourceLanguage->count(), 0);
  Form1->cbSourceLanguage->setCurrentText("a line without the separator");
  EXPECT_EQ(Form1->GetIsoVal(Form1->cbSourceLanguage, Form1->cbSourceLanguageSelector), "");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(NewDictWizard, EntryStylesheetSavedAndLoadedForEditing) {
  const std::string path = programPath("d/style.xsl").toStdString();
  const std::string xsl = "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\">\n"
                          "  <xsl:template match=\"/\"> </xsl:template>\n</xsl:stylesheet>\n";
  // SaveDictXSL inserts xml:space, and its message is exactly "Saved to" plus the path, with no
  // trailing CRLF.
  EXPECT_TRUE(Form1->SaveDictXSL(xsl, path));
  EXPECT_EQ(dialogs.lastMessage().toStdString(), "Saved to " + path);
  EXPECT_NE(gs::test::ReadFile(QString::fromStdString(path)).indexOf("xml:space=\"preserve\" version"), -1);
  // Loading strips xml:space again, returning the text exactly as it was saved.
  EXPECT_EQ(Form1->LoadDictXSL(path), xsl);
  // Malformed input is refused with a message, and a missing file loads as "".
  EXPECT_FALSE(Form1->SaveDictXSL("<xsl:stylesheet>", path));
  EXPECT_EQ(dialogs.lastMessage(), "Input is not wellformed.");
  EXPECT_EQ(Form1->LoadDictXSL(programPath("d/missing.xsl").toStdString()), "");
}
