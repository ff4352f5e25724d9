// Dictionary profiles: reading the TEI form into a window, compiling the
// side editors back in both forms, saving, and what the profile's blocks
// and templates give.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "dict_fixture.h"
#include "dict_profile.h"
#include "lz_clipboard.h"
#include "lz_synedit.h"
#include "unitdictfuncs.h"

// Adds nothing to DictTest, so each TEST_F below runs with that fixture's setup, its dialog
// recorder and its path helpers under a suite name of its own.
class DictProfile : public DictTest {};

// CregFrame and RemoveFrame are not inverses: the framed text loses the two leading spaces of "
// <a/>\r\n", and unframing gives the body with a CRLF on each side. DictType_ maps the profile's
// type name to the number the window keeps in DocType.
TEST(ProfileText, FramesAndTypes) {
  const std::string framed = CregFrame("  <a/>\r\n");
  EXPECT_EQ(framed, "<egXML xmlns=\"http://www.tei-c.org/ns/Examples\" xml:space=\"preserve\">\r\n<a/>\r\n</egXML>");
  EXPECT_EQ(RemoveFrame(framed), "\r\n<a/>\r\n");
  // A self-closing frame has no body, so the result is the empty string rather than a failure.
  EXPECT_EQ(RemoveFrame("<egXML xmlns=\"http://www.tei-c.org/ns/Examples\"/>"), "");
  // These are the codes later compared with DocType: 0 for a local and 2 for a remote dictionary.
  EXPECT_EQ(DictType_("localTEIDict"), 0);
  EXPECT_EQ(DictType_("remoteTEIDict"), 2);
}

// The input profile has a title, four settings of three value kinds (string, numeric, binary) and
// a single block, so each case can be checked against what it started as.
TEST(ProfileText, CompileWritesBlocksAndSettingsOnly) {
  const std::string profile =
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><title>T</title><fs>"
      "<f name=\"dictType\"><string>localTEIDict</string></f>"
      "<f name=\"tableName\"><string>old</string></f>"
      "<f name=\"maxUnderscoresInID\"><numeric value=\"3\"/></f>"
      "<f name=\"autoKeyTranslation\"><binary value=\"true\"/></f></fs>"
      "<div type=\"shortCuts\"><egXML xmlns=\"http://www.tei-c.org/ns/Examples\" xml:space=\"preserve\">old</egXML></div>"
      "</TEI>";
  // The compile writes its result into out and its reason for failing into problem; both are
  // passed by reference and reused across the calls below.
  std::string out, problem;
  // The first map holds blocks and the second holds settings. "queryTemplates" is given but absent
  // from the profile. The empty underscore limit and the markup characters in the table name test
  // the two kinds of value handling.
  ASSERT_TRUE(gs::dict::CompileTeiProfile(profile, {{"shortCuts", "F5=doIndents"}, {"queryTemplates", "<q/>"}},
                                          {{"tableName", "new & <improved>"}, {"maxUnderscoresInID", ""}, {"dictType", "x"}},
                                          out, problem));
  const gs::dict::TeiProfileReading read = gs::dict::ReadTeiProfile(out);
  // The '&' and angle brackets are escaped on writing and unescaped on reading, so the reading
  // gives back the literal text.
  EXPECT_EQ(read.feature("tableName"), "new & <improved>");
  // An empty underscore limit loses its value attribute.
  EXPECT_EQ(read.feature("maxUnderscoresInID"), "");
  // The element stays in place as an empty element rather than being dropped, so the setting keeps
  // its slot in the profile.
  EXPECT_EQ(out.find("<numeric/>") != std::string::npos, true);
  // Settings the compile does not write pass through.
  EXPECT_EQ(read.feature("dictType"), "x");
  // autoKeyTranslation was not in the settings map, so its binary element comes through byte for
  // byte, as does the title outside the feature structure.
  EXPECT_NE(out.find("<binary value=\"true\"/>"), std::string::npos);
  EXPECT_NE(out.find("<title>T</title>"), std::string::npos);
  // The old block text is replaced and framed again. Stripping the frame from the parsed reading
  // leaves the new text between two line feeds.
  EXPECT_EQ(RemoveFrame(read.block("shortCuts")), "\nF5=doIndents\n");
  // A block the profile does not have is not added.
  EXPECT_EQ(read.block("queryTemplates"), "");

  // A block that does not parse once framed names itself and changes nothing.
  std::string untouched = "unchanged";
  // The bare '&' makes the framed block ill-formed. The call returns false before assigning out,
  // which is why the sentinel "unchanged" is still there afterwards.
  EXPECT_FALSE(gs::dict::CompileTeiProfile(profile, {{"shortCuts", "CTRL+A=x & y"}}, {}, untouched, problem));
  EXPECT_EQ(untouched, "unchanged");
  // rfind with position 0 can only match at the start, so comparing it to 0 is a starts-with check
  // on the message prefix.
  EXPECT_EQ(problem.rfind("The block \"shortCuts\" is not well-formed: ", 0), 0u) << problem;
  // Input that is not XML at all fails as well, but it leaves problem empty. This also shows that
  // the call clears the message left over from the previous failure.
  EXPECT_FALSE(gs::dict::CompileTeiProfile("not xml", {}, {}, untouched, problem));
  EXPECT_TRUE(problem.empty());

  // A value pasted with a control character, or holding a byte that is not
  // UTF-8, would make the profile unreadable: refused, naming the setting.
  // Tab, line breaks and any script go as they are.
  for (const std::string& value : {std::string("a\x01b"), std::string("\x1b[1m"), std::string("caf\xe9"),
                                   std::string("\xef\xbf\xbe"), std::string("x\0y", 3)}) {
    // Every value in the list is refused with the same fixed message, whichever bad byte it holds.
    // The last value is built with an explicit length of 3 so that its embedded zero byte stays in
    // the string instead of ending it.
    EXPECT_FALSE(gs::dict::CompileTeiProfile(profile, {}, {{"tableName", value}}, untouched, problem));
    EXPECT_EQ(untouched, "unchanged");
    EXPECT_EQ(problem, "The setting \"tableName\" holds a control character or a byte that is not UTF-8: the profile "
                       "is not written.");
  }
  // A tab and right-to-left script mixed with an accented Latin letter are written and read back
  // unchanged.
  ASSERT_TRUE(gs::dict::CompileTeiProfile(profile, {}, {{"tableName", "واژه\tnäm"}}, out, problem));
  EXPECT_EQ(gs::dict::ReadTeiProfile(out).feature("tableName"), "واژه\tnäm");
}

// The first template's body spans a line break, which tests how QueryTemplateText flattens it.
TEST(ProfileText, TemplatesAndTheirLabels) {
  const std::string templates =
      "<queryTemplate label=\"lemma\">//tei:entry[\n  starts-with(., \"{subQuery}\")]</queryTemplate>\n"
      "<queryTemplate label=\"lemma2\">x</queryTemplate>";
  // The line break is dropped but the two spaces of indentation after it stay, giving "[
  // starts-with". Labels match exactly, so the prefix "lem" finds nothing.
  EXPECT_EQ(gs::dict::QueryTemplateText(templates, "lemma"), "//tei:entry[  starts-with(., \"{subQuery}\")]");
  EXPECT_EQ(gs::dict::QueryTemplateText(templates, "lem"), "");
  // Labels come back in document order. A template without a label contributes no entry at all,
  // not an empty string.
  EXPECT_EQ(gs::dict::QueryTemplateLabels(templates), (std::vector<std::string>{"lemma", "lemma2"}));
  EXPECT_TRUE(gs::dict::QueryTemplateLabels("<queryTemplate>x</queryTemplate>").empty());
  // Names are taken from entry and cit elements only, duplicates included. The unnamed entry and
  // the named x element are both skipped, leaving {"a", "a"}.
  EXPECT_EQ(gs::dict::EntryTemplateNames("<entry name=\"a\"/><cit name=\"a\"/><entry/><x name=\"b\"/>"),
            (std::vector<std::string>{"a", "a"}));
  // An unclosed element makes the whole input unparseable, so the result is empty instead of the
  // names read so far.
  EXPECT_TRUE(gs::dict::EntryTemplateNames("<entry name=\"a\">").empty());
}

// The profile applied here is the shipped template, so every expected value below comes from it
// rather than from the test.
TEST_F(DictProfile, ShippedTemplateFillsTheWindow) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  ASSERT_NE(editor, nullptr);
  // 0 is the local type code that DictType_ gives for "localTEIDict".
  EXPECT_EQ(editor->DocType, 0);
  EXPECT_TRUE(editor->IsFirstStandaloneDict());
  EXPECT_EQ(editor->edDictFN->text(), "lex.xml");
  EXPECT_EQ(editor->edMaxUnderscores->text(), "3");
  EXPECT_EQ(editor->edRequestContentType->text(), "application/xml");
  // The request content type from the profile is set on the HTTP component as well as in its edit
  // field.
  EXPECT_EQ(editor->IdHTTP1->ContentType(), "application/xml");
  // "{applDir}" resolved under the program folder, its text in the stylesheet pane.
  EXPECT_EQ(editor->edXSLFN->text(), programPath("templates/dictEntryStyle_template.xsl"));
  // The stylesheet is read from the resolved path into its pane. Because the window fills the pane
  // itself, smXSLChanged stays false.
  EXPECT_NE(editor->smXSL->Text().find("xsl:stylesheet"), std::string::npos);
  EXPECT_FALSE(editor->smXSLChanged);
  // The shipped profile has at least four query templates, and the first one, "lemma", is
  // selected.
  EXPECT_GE(editor->cbQueryTemplates->count(), 4);
  EXPECT_EQ(editor->cbQueryTemplates->currentText(), "lemma");
  EXPECT_EQ(lines(editor->lbEntryTemplNames), QStringList({"lemma", "multiWordUnit", "example"}));
  EXPECT_EQ(lines(editor->lbDictSnippets).first(), "sense  (#1#)");
  // The key table's keys are on the buttons and menu items.
  EXPECT_EQ(editor->btNextDictRecord->text(), "Next item (ALT+N)");
  EXPECT_EQ(editor->miPrevitem->text(), "Prev. item (ALT+P)");
  // Filling every pane from the profile leaves no unsaved change flagged in the XML editor.
  EXPECT_FALSE(editor->bXMLEditorChanged);
  // "Compile profile" keeps the program folder's marker, so the profile
  // moves with the program.
  editor->PageControl2->setCurrentWidget(editor->tsDict);
  editor->pcDict->setCurrentWidget(editor->tsDictProfile);
  // The compile button can only be reached once both tab pages are current; isVisibleTo checks
  // visibility relative to the editor window, not the screen.
  ASSERT_TRUE(editor->Button31->isVisibleTo(editor));
  editor->Button31->click();
  // The profile is written back with the "{applDir}" marker, not with the resolved path shown in
  // edXSLFN.
  EXPECT_NE(editor->smDictProfile->Text().find("<string>{applDir}templates/dictEntryStyle_template.xsl</string>"),
            std::string::npos);
}

TEST_F(DictProfile, UnknownTypeAndBrokenProfileSayWhy) {
  // A profile that parses but names a type the program does not know.
  writeDoc("x_xprofile.xml", QByteArray::fromStdString(ProfileText("oddDict", "")));
  TfrEditor* odd = openFile(programPath("docs/x_xprofile.xml"));
  // -1 marks an unresolved type, and the message quotes the unknown name.
  EXPECT_EQ(odd->DocType, -1);
  EXPECT_TRUE(dialogs.messages.contains("Unresolved dicttype: oddDict"));
  dialogs.messages.clear();
  // A truncated profile yields no type at all: the same message appears with an empty name, and no
  // entry templates are listed.
  writeDoc("y_xprofile.xml", "<TEI><fs>");
  TfrEditor* broken = openFile(programPath("docs/y_xprofile.xml"));
  EXPECT_EQ(broken->DocType, -1);
  EXPECT_TRUE(dialogs.messages.contains("Unresolved dicttype: "));
  EXPECT_EQ(lines(broken->lbEntryTemplNames), QStringList());
}

TEST_F(DictProfile, DictionaryThatDoesNotParseIsNotHeld) {
  writeDoc("bad.xml", "<TEI><text>");
  // The profile names a dictionary file whose XML is cut short.
  writeDoc("bad_xprofile.xml", QByteArray::fromStdString(ProfileText("localTEIDict", "bad.xml")));
  TfrEditor* editor = openFile(programPath("docs/bad_xprofile.xml"));
  // A dictionary that does not parse is dropped rather than kept half loaded.
  EXPECT_TRUE(editor->dcDict.isNull());
  ASSERT_FALSE(dialogs.messages.isEmpty());
  // The relative name in the profile resolves against the profile's own folder, docs, and that
  // full path is quoted in the message.
  EXPECT_TRUE(dialogs.messages.last().startsWith("Could not load " + programPath("docs/bad.xml")));
}

TEST_F(DictProfile, CompileAndSaveKeepTheFormAndTheFile) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  // This snapshot is the state the single undo step below must bring back.
  const std::string before = editor->smDictProfile->Text();
  editor->edTablename->setText("lexicon");
  editor->smQueryTemplates->SetText("<queryTemplate label=\"only\">//tei:entry</queryTemplate>");
  // The compile reads the form fields and the block editors, so both edits above end up in the
  // profile text.
  editor->Button31->click();
  const gs::dict::TeiProfileReading read = gs::dict::ReadTeiProfile(editor->smDictProfile->Text());
  EXPECT_EQ(read.feature("tableName"), "lexicon");
  // The type was not edited on the form and keeps the shipped value.
  EXPECT_EQ(read.feature("dictType"), "localTEIDict");
  EXPECT_NE(read.block("queryTemplates").find("label=\"only\""), std::string::npos);
  // The compile is one undo step of the profile pane.
  editor->smDictProfile->undo();
  EXPECT_EQ(editor->smDictProfile->Text(), before);
  // Redo brings the compiled text back, so the menu compile and the save below start from it.
  editor->smDictProfile->redo();

  // The popup item compiles by the window's own form as well.
  editor->MenuItem77->trigger();
  EXPECT_EQ(gs::dict::ReadTeiProfile(editor->smDictProfile->Text()).feature("dictType"), "localTEIDict");

  // The file name is derived from the dictionary name "lex" with the "_xprofile.xml" suffix, in
  // the docs folder.
  editor->Button32->click();
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + programPath("docs/lex_xprofile.xml"));
  // The saved file is parsed back from disk, which confirms that the compiled text was what got
  // written.
  EXPECT_EQ(gs::dict::ReadTeiProfile(gs::test::ReadFile(programPath("docs/lex_xprofile.xml")).toStdString())
                .feature("tableName"),
            "lexicon");
}

TEST_F(DictProfile, CtrlSInABlockEditorSavesOnlyWhatCompiled) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  // Snapshots of the file and the pane, compared after the failed Ctrl+S to show that neither was
  // touched.
  const QByteArray file = gs::test::ReadFile(programPath("docs/lex_xprofile.xml"));
  const std::string profile = editor->smDictProfile->Text();
  // The bare '&' makes this block ill-formed once it is framed.
  editor->smDictShortCuts->SetText("CTRL+A=this & that");
  // The handler takes the key by reference and sets it to 0 when it consumes the stroke.
  uint16_t key = 'S';
  // Ctrl+S is pressed in the query template editor, yet the key table block is the one reported.
  // The save compiles every block and stops at the first one that fails.
  editor->smQueryTemplates->OnKeyDown(editor->smQueryTemplates, key, ssCtrl);
  EXPECT_EQ(key, 0);
  // Exactly one box appears: the compile error, with no "Saved to" after it.
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("The block \"shortCuts\" is not well-formed"));
  EXPECT_EQ(editor->smDictProfile->Text(), profile);
  EXPECT_EQ(gs::test::ReadFile(programPath("docs/lex_xprofile.xml")), file);

  editor->smDictShortCuts->SetText("CTRL+A=this");
  key = 'S';
  // Once every block compiles, Ctrl+S from yet another block editor saves the whole profile.
  editor->smEntryTemplates->OnKeyDown(editor->smEntryTemplates, key, ssCtrl);
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + programPath("docs/lex_xprofile.xml"));
  const std::string saved = gs::test::ReadFile(programPath("docs/lex_xprofile.xml")).toStdString();
  EXPECT_NE(gs::dict::ReadTeiProfile(saved).block("shortCuts").find("CTRL+A=this"), std::string::npos);

  // The key table saves with Ctrl+S of its own.
  editor->smDictShortCuts->SetText("CTRL+B=that");
  key = 'S';
  // The key table's own Ctrl+S handler also compiles and saves, and afterwards its changed flag is
  // cleared.
  editor->smDictShortCuts->OnKeyDown(editor->smDictShortCuts, key, ssCtrl);
  EXPECT_EQ(key, 0);
  const std::string again = gs::test::ReadFile(programPath("docs/lex_xprofile.xml")).toStdString();
  EXPECT_NE(gs::dict::ReadTeiProfile(again).block("shortCuts").find("CTRL+B=that"), std::string::npos);
  EXPECT_FALSE(editor->smDictShortCutsChanged);
}

TEST_F(DictProfile, ElementFormCompilesItsElements) {
  // The file starts as a TEI profile of the remote type. The lines below then switch the window to
  // the older element form.
  writeDoc("old_xprofile.xml", QByteArray::fromStdString(ProfileText("remoteTEIDict", "")));
  TfrEditor* editor = openFile(programPath("docs/old_xprofile.xml"));
  dialogs.messages.clear();
  // With this flag cleared, CreateDictProfile writes the element form instead of TEI features.
  editor->HasTEIProfile = false;
  // The element profile holds an IDXPath element to be replaced, an empty queryTemplates element
  // to be filled, and an unrelated element.
  editor->smDictProfile->SetText("<profile><IDXPath>old</IDXPath><queryTemplates/><other>kept</other></profile>");
  // The surrounding spaces and the '<' inside the XPath test trimming and escaping.
  editor->edIDXpath->setText(" tei:form[@n<3]/tei:orth ");
  editor->smQueryTemplates->SetText("<queryTemplate label=\"q\">x</queryTemplate>");
  EXPECT_TRUE(editor->CreateDictProfile());
  const std::string text = editor->smDictProfile->Text();
  // The value is trimmed, and its '<' is escaped as "&lt;".
  EXPECT_NE(text.find("<IDXPath>tei:form[@n&lt;3]/tei:orth</IDXPath>"), std::string::npos) << text;
  // The filled block gains xml:space="preserve" so that its whitespace survives.
  EXPECT_NE(text.find("<queryTemplates xml:space=\"preserve\">"), std::string::npos);
  // An element the compile does not know about is kept as it was.
  EXPECT_NE(text.find("<other>kept</other>"), std::string::npos);
  // The root gains a when attribute on each compile.
  EXPECT_NE(text.find("<profile when=\""), std::string::npos);
  // The compiled text goes to the clipboard as well.
  EXPECT_TRUE(gs::clipboardText().contains("<IDXPath>tei:form[@n&lt;3]/tei:orth</IDXPath>"));
  editor->smDictProfile->SetText("nothing");
  // Text that does not parse cannot take the new values, so the call returns false and reports it.
  EXPECT_FALSE(editor->CreateDictProfile());
  EXPECT_EQ(dialogs.lastMessage(), "Could not assign profile");
}

TEST_F(DictProfile, SecondDisplayGetsTheTemplatesReadOnly) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  // The button that opens the second display is visible only for a dictionary that is open on its
  // own.
  ASSERT_TRUE(editor->btCreateSecDictEditor->isVisibleTo(editor));
  editor->btCreateSecDictEditor->click();
  TfrEditor* second = Form1->EditorForm(2);
  ASSERT_NE(second, nullptr);
  // The second display is the window with type code 1, next to 0 for local and 2 for remote.
  EXPECT_EQ(second->DocType, 1);
  EXPECT_EQ(lines(second->lbEntryTemplNames), QStringList({"lemma", "multiWordUnit", "example"}));
  EXPECT_EQ(lines(second->lbDictSnippets), lines(editor->lbDictSnippets));
  // The second display gets the templates to read but not to edit, and loading its stylesheet sets
  // no changed flag.
  EXPECT_TRUE(second->smEntryTemplates->isReadOnly());
  EXPECT_FALSE(second->smXSLChanged);
}
