// Dictionary editing tools: entry templates and new records, node
// operations and node templates on the record of the entry form, snippets,
// the example-pointer check and the controls and popup menus of a
// dictionary window.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "dict_fixture.h"
#include "dict_nodes.h"
#include "dict_records.h"
#include "dict_templates.h"
#include "lz_clipboard.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_time.h"
#include "unitdictfuncs.h"

namespace {

// The TEI default namespace declaration. Templates without it are refused with
// KTeiNamespaceNeeded.
const std::string KTei = "xmlns=\"http://www.tei-c.org/ns/1.0\"";

// A record as the entry form numbers it.
const std::string KNumbered =
    "<entry " + KTei + " n=\"0\" xml:id=\"e1\"><form n=\"1\"><orth n=\"2\">a</orth></form>"
    "<sense n=\"4\"><def n=\"5\">one</def></sense><sense n=\"7\"><def n=\"8\">two</def>"
    "<cit n=\"10\" type=\"example\"><quote n=\"11\">q</quote></cit></sense><note n=\"14\">n</note></entry>";

}  // namespace

TEST(EntryTemplates, TemplateByItsExactName) {
  // The four templates are noun, noun2 (a longer name with the same start), a second noun that
  // carries a type, and bare, which has no TEI namespace.
  const std::string templates = "<entry " + KTei + " name=\"noun\" xml:id=\"\"><form xml:id=\"\"/></entry>"
                                "<entry " + KTei + " name=\"noun2\" xml:id=\"\"/>"
                                "<entry " + KTei + " name=\"noun\" type=\"second\" xml:id=\"\"/>"
                                "<entry name=\"bare\" xml:id=\"\"/>";
  // The first template with an exactly matching name is used. Its first empty xml:id gets the new
  // ID, and its name attribute is removed.
  const std::string noun = gs::dict::EntryTemplateText(templates, "noun", "sid_1");
  EXPECT_NE(noun.find("xml:id=\"sid_1\""), std::string::npos);
  EXPECT_NE(noun.find("<form xml:id=\"\"/>"), std::string::npos);  // only the first empty xml:id is filled
  EXPECT_EQ(noun.find("name="), std::string::npos);
  // The later noun template, the one with type="second", is never reached.
  EXPECT_EQ(noun.find("second"), std::string::npos);
  // A template without the namespace, an unknown name and a mere prefix of a name all give the
  // same KTeiNamespaceNeeded text. The caller cannot tell these cases apart.
  for (const char* name : {"bare", "verb", "nou"})
    EXPECT_EQ(gs::dict::EntryTemplateText(templates, name, "x"), gs::dict::KTeiNamespaceNeeded) << name;
  // The root element name is the record type, except that a cit of type example is "example" and
  // teiHeader is "header".
  EXPECT_EQ(gs::dict::RecordType("<entry/>"), "entry");
  EXPECT_EQ(gs::dict::RecordType("<cit type=\"example\"/>"), "example");
  EXPECT_EQ(gs::dict::RecordType("<teiHeader/>"), "header");
}

TEST(EntryTemplates, ClipboardImports) {
  const std::string noun = "<entry><form><orth>{caret}</orth><pron>{pron}</pron></form><bibl>{bibl}</bibl></entry>";
  // The first line holds the type and n attributes. The second holds the accented form, and the
  // fourth holds XML with the part of speech.
  const std::string clipboard = "type=\"vesk\" n=\"12\"\r\nm\xC3\xA1la\nline 3\r\n<entry><pos>n</pos></entry>";
  const std::string imported = gs::dict::ImportNounVerbClipboard(noun, clipboard, "Smith p.");
  // The pronunciation keeps the second line as it is.
  EXPECT_NE(imported.find("<pron>m\xC3\xA1la</pron>"), std::string::npos);
  // The orth gets the form without its accent, placed before the {caret} marker.
  EXPECT_NE(imported.find("<orth>mala{caret}</orth>"), std::string::npos);
  // The bibl joins the given source with n.
  EXPECT_NE(imported.find("<bibl>Smith p.12</bibl>"), std::string::npos);
  // The part of speech goes into a note whose type comes from the type attribute plus "Pos". The
  // note is set on its own line before </entry>.
  EXPECT_NE(imported.find("<note><pos type=\"veskPos\">n</pos></note>\r\n</entry>"), std::string::npos) << imported;
  // Three lines or fewer leave page and pronunciation empty; another
  // clipboard leaves the record alone.
  EXPECT_NE(gs::dict::ImportNounVerbClipboard(noun, "type=\"vesk\" n=\"1\"\nx\ny", "").find("<pron></pron>"),
            std::string::npos);
  // Text without the attribute line leaves the template unchanged.
  EXPECT_EQ(gs::dict::ImportNounVerbClipboard(noun, "other text", "S"), noun);

  const std::string example = "<cit><quote>{clipboard}</quote><quote>{clipboard2}</quote></cit>";
  // {clipboard} gets the line after the last "Ausgangstext" line, so "old", which follows the
  // first one, is skipped. {clipboard2} gets the line after the translation-results header. Both
  // CRLF and LF count as line ends.
  EXPECT_EQ(gs::dict::ImportExampleClipboard(example, "Ausgangstext\r\nold\r\nAusgangstext\nDomus\n"
                                                      "\xC3\x9C" "bersetzungsergebnisse\r\nHaus"),
            "<cit><quote>Domus</quote><quote>Haus</quote></cit>");
  // A marker with nothing after it, or an empty clipboard, still empties both placeholders.
  EXPECT_EQ(gs::dict::ImportExampleClipboard(example, "x\nAusgangstext"), "<cit><quote></quote><quote></quote></cit>");
  EXPECT_EQ(gs::dict::ImportExampleClipboard(example, ""), "<cit><quote></quote><quote></quote></cit>");
}

TEST(Snippets, BlocksKeysAndNodeTemplates) {
  // Blank lines separate the snippets. pn is a snippet's key and pname its caption. Lines
  // beginning with # are node-template lines.
  const std::vector<std::string> pane = {"<sense pn=\"1\" pname=\"first\">", "  <def>{caret}</def>", "</sense>", "",
                                         "<usg pn=\"2\">x</usg>", "", "#us usg {xPath:par}<usg/>",
                                         "#US  usg again", "<note pn=\"3\">{insert}</note>"};
  // The first and the last snippet of a pane are found too.
  EXPECT_EQ(gs::dict::SnippetAround(pane, 1), "<sense>\r\n <def>{caret}</def>\r\n</sense>\r\n");
  EXPECT_EQ(gs::dict::SnippetAround(pane, 8), "#us usg {xPath:par}<usg/>\r\n#US usg again\r\n<note>{insert}</note>\r\n");
  // The key comes from the block's opening line, even when asked from its closing line.
  EXPECT_EQ(gs::dict::SnippetKeyAt(pane, 2), "1");
  // Index 5 is the blank line after the usg block, and it still yields that block's key 2.
  EXPECT_EQ(gs::dict::SnippetKeyAt(pane, 5), "2");
  // The opening line here has no pn, so the key is empty even though the next line has one.
  EXPECT_EQ(gs::dict::SnippetKeyAt({"<a/>", "<b pn=\"1\"/>"}, 0), "");
  // The last matching line wins, letter case ignored.
  EXPECT_EQ(gs::dict::NodeTemplateLine(pane, "#us"), " usg again");
  EXPECT_EQ(gs::dict::NodeTemplateLine(pane, "#none"), "");
  // The ID between the hashes is matched against pn, and the element found is returned without pn
  // and pname. An unknown ID gives an empty string.
  EXPECT_EQ(TfrEditor::TemplateFromID("<a pn=\"1\" pname=\"x\">y</a><b pn=\"2\"/>", "#1#"), "<a>y</a>");
  EXPECT_EQ(TfrEditor::TemplateFromID("<a pn=\"1\"/>", "9"), "");
}

TEST(NodeOperations, MovesKeepTheirKind) {
  // The number is read from before the underscore. A non-numeric or missing number gives -1.
  EXPECT_EQ(gs::dict::FocusNodeNumber("8_def"), 8);
  EXPECT_EQ(gs::dict::FocusNodeNumber("x_def"), -1);
  EXPECT_EQ(gs::dict::FocusNodeNumber("_def"), -1);
  // A def moves its sense; the first sense cannot go up.
  const gs::dict::NodeEdit up = gs::dict::SwapNodes(KNumbered, 8, false);
  ASSERT_TRUE(up.changed);
  EXPECT_LT(up.text.find("two"), up.text.find("one"));
  EXPECT_NE(up.text.find("<sense n=\"7\" name=\"focus\">"), std::string::npos);
  EXPECT_EQ(up.text.find("xmlns=\"\""), std::string::npos);
  // Def 5 lies in the first sense, which has no predecessor.
  EXPECT_FALSE(gs::dict::SwapNodes(KNumbered, 5, false).changed);
  // A sense does not pass a note.
  const gs::dict::NodeEdit down = gs::dict::SwapNodes(KNumbered, 8, true);
  EXPECT_FALSE(down.changed);
  EXPECT_EQ(down.message, "Can only swap nodes with same name");
  EXPECT_TRUE(gs::dict::SwapNodes(KNumbered, 5, true).changed);
  // Unparsable XML is left unchanged.
  EXPECT_FALSE(gs::dict::SwapNodes("<entry", 5, true).changed);
}

TEST(NodeOperations, DeletionAndInsertion) {
  // Deleting quote 11 removes its cit as well. The trace lists the quote first and then its parent
  // with "NO:par:".
  const gs::dict::NodeEdit quote = gs::dict::DeleteNode(KNumbered, 11);
  ASSERT_TRUE(quote.changed);
  EXPECT_EQ(quote.text.find("<cit"), std::string::npos);
  EXPECT_EQ(quote.trace.rfind("NO: <quote", 0), 0u);
  EXPECT_NE(quote.trace.find("NO:par: <cit"), std::string::npos);
  EXPECT_FALSE(gs::dict::DeleteNode(KNumbered, 99).changed);

  // No marker: after the focus node in its parent.
  std::string text = gs::dict::InsertNodeTemplate(KNumbered, "<sense/>", 7).text;
  EXPECT_NE(text.find("</sense><sense name=\"focus\"/><note"), std::string::npos) << text;
  // {xPath:par}: after the focus node's parent.
  text = gs::dict::InsertNodeTemplate(KNumbered, "{xPath:par}<usg type=\"hint\">{caret}</usg>", 5).text;
  EXPECT_NE(text.find("<def n=\"5\">one</def></sense><usg type=\"hint\" name=\"focus\"/>"), std::string::npos) << text;
  // {xPath:par/par} beyond the root has no place.
  const gs::dict::NodeEdit tooHigh = gs::dict::InsertNodeTemplate(KNumbered, "{xPath:par/par}<x/>", 4);
  EXPECT_EQ(tooHigh.message, "Could not find insert pos");
  // A path from the focus node (a quote counts as its cit) with a side.
  text = gs::dict::InsertNodeTemplate(KNumbered, "{xPath:..,before}<xr/>", 11).text;
  EXPECT_NE(text.find("<xr name=\"focus\"/><cit"), std::string::npos) << text;
  text = gs::dict::InsertNodeTemplate(KNumbered, "{xPath:..,after}<xr/>", 11).text;
  EXPECT_NE(text.find("</cit><xr name=\"focus\"/></sense>"), std::string::npos) << text;
  // An unknown path, an unknown side and an unclosed marker all leave the record alone.
  for (const char* nothing : {"{xPath:nothing,after}<xr/>", "{xPath:..,aside}<xr/>", "{xPath:..<xr/>"})
    EXPECT_FALSE(gs::dict::InsertNodeTemplate(KNumbered, nothing, 11).changed) << nothing;
  EXPECT_FALSE(gs::dict::InsertNodeTemplate(KNumbered, "<sense/>", 99).changed);
  EXPECT_EQ(gs::dict::InsertNodeTemplate(KNumbered, "", 1).message, "No template string");
  // Records in a prefixed namespace keep it.
  const std::string prefixed = "<tei:entry xmlns:tei=\"http://www.tei-c.org/ns/1.0\" n=\"0\"><tei:sense n=\"1\"/></tei:entry>";
  // The prefixed element keeps its form, and no empty default namespace declaration is added.
  const std::string added = gs::dict::InsertNodeTemplate(prefixed, "<sense/>", 1).text;
  EXPECT_NE(added.find("<tei:sense n=\"1\"/>"), std::string::npos) << added;
  EXPECT_EQ(added.find("xmlns=\"\""), std::string::npos);
}

// ---- in a window

class DictTools : public DictTest {
 protected:
  // Opens the dictionary under the name lex and runs a lemma query for "bon", so the result list
  // holds the matches. browserEditing turns the entry form on.
  TfrEditor* openAndLoad(const std::string& dictionary = Dictionary(Entry("e1", "bona") + Entry("e2", "bonus"),
                                                                    Example("x1", "bona fide")),
                         bool browserEditing = false) {
    TfrEditor* editor = openLocal(dictionary, "lex", browserEditing);
    query(editor, "lemma", "bon");
    return editor;
  }
};

TEST_F(DictTools, NewRecordFromATemplate) {
  // Freezes the clock, so the generated ID can be predicted.
  gs::PinClock(QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9)));
  TfrEditor* editor = openAndLoad();
  editor->lbEntryTemplNames->setCurrentRow(0);
  // A double-click inserts the template in the current row.
  editor->lbEntryTemplNamesDblClick();
  // The new record heads the result list as "--" and is stored locally.
  EXPECT_EQ(editor->lbDictResults->item(0)->text(), "--");
  EXPECT_EQ(item(editor->lbDictResults, 0)->S4, "locDict");
  // The ID is "sid_" plus the frozen time and a counter digit, here 0.
  EXPECT_EQ(panel(editor->sbDictID, 2), "sid_20240302T1405090");
  EXPECT_EQ(panel(editor->sbDictID, 1), "entry");
  EXPECT_TRUE(editor->bXMLEditorChanged);
  EXPECT_EQ(entryText(editor).find("{caret}"), std::string::npos);
  // The caret stands where the template's {caret} stood: in the orth.
  const std::string beforeCaret = entryText(editor).substr(0, editor->GetEditor(0)->SelStart() - 1);
  EXPECT_EQ(beforeCaret.substr(beforeCaret.size() - std::string("<orth xml:lang=\"{iso_source}\">").size()),
            "<orth xml:lang=\"{iso_source}\">");
  EXPECT_FALSE(editor->FindDictRecord("sid_20240302T1405090").isNull());
  // The next one within the same second differs by one.
  editor->GetEditor(0)->SetSelText("x");
  editor->InsertEntryTemplate("example");
  EXPECT_EQ(panel(editor->sbDictID, 2), "sid_20240302T1405091");
  EXPECT_EQ(panel(editor->sbDictID, 1), "example");
  // The new example joins the existing one.
  EXPECT_EQ(editor->SelectDictDOM().selectNodes("//tei:div[@type=\"examples\"]/tei:cit").length(), 2);
  EXPECT_EQ(gs::dict::RecordRootName(editor->FindDictRecord("sid_20240302T1405090").xml()), "entry");
}

TEST_F(DictTools, BadTemplateChangesNothing) {
  TfrEditor* editor = openAndLoad();
  const int lines = editor->lbDictResults->count();
  const std::string dictionary = editor->SelectDictDOM().xml();
  // An empty return means no record was made. The results and the dictionary text stay as they
  // were.
  EXPECT_EQ(editor->InsertEntryTemplate("no such template"), "");
  EXPECT_EQ(dialogs.lastMessage().toStdString(), gs::dict::KTeiNamespaceNeeded);
  EXPECT_EQ(editor->lbDictResults->count(), lines);
  EXPECT_EQ(editor->SelectDictDOM().xml(), dictionary);
}

TEST_F(DictTools, RemoteNewRecordPostsOnce) {
  TfrEditor* editor = openRemote();
  login(editor);
  // The new record is posted at once under a temporary "tmp_" ID.
  editor->InsertEntryTemplate("lemma");
  ASSERT_EQ(server->Requests().size(), 1u);
  EXPECT_EQ(server->Requests()[0].method, "POST");
  EXPECT_EQ(server->Requests()[0].target, "/kvr/lex/entry");
  EXPECT_EQ(panel(editor->sbDictID, 2).rfind("tmp_", 0), 0u);
  EXPECT_EQ(item(editor->lbDictResults, 0)->S4, "remoteDict");
  // A changed record must be saved first.
  editor->InsertEntryTemplate("lemma");
  EXPECT_EQ(dialogs.lastMessage(), "Save first");
  EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(DictTools, NodeOperationsOnTheFormsRecord) {
  // The profile switches the entry form on.
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona") + Entry("e2", "bonus"), Example("x1", "bona fide")), true);
  EXPECT_TRUE(editor->cbBrowserEditing->isChecked());
  editor->GetEditor(0)->ReplaceWholeText(KNumbered);
  // sLastGlobalID is the focus report, as number_name. The move consumes it and leaves it empty.
  editor->sLastGlobalID = "8_def";
  editor->SwapWithDictNode("prev");
  EXPECT_TRUE(editor->sLastGlobalID.empty());
  EXPECT_LT(entryText(editor).find("two"), entryText(editor).find("one"));
  // Unlike SwapNodes' raw result, the editor text keeps no focus marker.
  EXPECT_EQ(entryText(editor).find("name=\"focus\""), std::string::npos);
  EXPECT_EQ(entryText(editor).find("xmlns=\"\""), std::string::npos);
  EXPECT_TRUE(editor->bXMLEditorChanged);
  // Without a new focus report a move does nothing but say so.
  const std::string moved = entryText(editor);
  // With the report cleared, this move changes nothing.
  editor->SwapWithDictNode("next");
  EXPECT_EQ(dialogs.lastMessage(), "No template string");
  EXPECT_EQ(entryText(editor), moved);

  // Deleting through a quote removes its citation, after asking.
  const std::string quoteNumber = ExtractStrBetween(moved, "<quote n=\"", "\"", false);
  editor->sLastGlobalID = quoteNumber + "_quote";
  // Queues a yes for the delete confirmation.
  dialogs.answerYes();
  editor->DeleteDictNode();
  EXPECT_EQ(entryText(editor).find("<cit"), std::string::npos);

  // F5 on a snippet with browser editing puts the node where its marker says.
  editor->smDictSnippets->SetText("<usg pn=\"3\" pname=\"usage\">{xPath:par}{caret}</usg>");
  const std::string defNumber = ExtractStrBetween(entryText(editor), "<def n=\"", "\"", false);
  editor->sLastGlobalID = defNumber + "_def";
  // The key is held in a variable and set again before the later call.
  uint16_t key = vk::F5;
  editor->smDictSnippets->OnKeyDown(editor->smDictSnippets, key, {});
  // Spaces and CRLF are removed before searching, so the layout of the inserted node does not
  // matter.
  EXPECT_NE(R_("\r\n", "", R_(" ", "", entryText(editor))).find("</sense><usg"), std::string::npos) << entryText(editor);
  // The snippet popup's "Insert snippet" inserts the same way.
  const auto usages = [editor] {
    const std::string text = entryText(editor);
    size_t count = 0;
    // Counts usg opening tags in the current entry text.
    for (size_t at = text.find("<usg"); at != std::string::npos; at = text.find("<usg", at + 1)) ++count;
    return count;
  };
  const size_t before = usages();
  // Gives the popup's insert a focus node again.
  editor->sLastGlobalID = defNumber + "_def";
  editor->MenuItem2->trigger();
  EXPECT_EQ(usages(), before + 1) << entryText(editor);
  editor->sLastGlobalID.clear();
  key = vk::F5;
  editor->smDictSnippets->OnKeyDown(editor->smDictSnippets, key, {});
  // Without a focus report, F5 inserts nothing and says so.
  EXPECT_EQ(dialogs.lastMessage(), "No ID to insert");
}

TEST_F(DictTools, SnippetsIntoTheRecordAsText) {
  TfrEditor* editor = openAndLoad();
  TSynEdit* entry = editor->GetEditor(0);
  // indexOf counts from zero and SelStart from one, so the caret lands right before "</sense>".
  const int at = QString::fromStdString(entryText(editor)).indexOf("</sense>") + 1;
  entry->SetSelStart(at);
  entry->SetSelText("#3#");
  // The "#3#" marker typed into the text is replaced by the template, with {insert} and {caret}
  // emptied.
  editor->InsertDictTemplate("<usg type=\"hint\">{insert}{caret}</usg>", "#3#");
  EXPECT_EQ(entryText(editor).find("#3#"), std::string::npos);
  EXPECT_NE(entryText(editor).find("<usg type=\"hint\"></usg>"), std::string::npos) << entryText(editor);
  // A text snippet with a selection puts the selection in {insert} and
  // removes no other text.
  TfrEditor* text = openFile(writeDoc("t.xml", "<p>word {insert} word</p>"));
  TSynEdit* page = text->GetEditor(0);
  // Positions 4 to 8 select "word".
  page->SetSelection(4, 8);
  // The selection fills {insert}, the xmlns:x declaration is dropped, and {year} becomes the
  // current year.
  text->InsertTextSnippet(page, "", "<hi xmlns:x=\"u\">{insert}</hi> {year}");
  EXPECT_EQ(page->Text(), "<p><hi>word</hi> " + std::to_string(gs::Now().date().year()) + " {insert} word</p>");
}

TEST_F(DictTools, PointerCheckListsMissingTargets) {
  TfrEditor* editor = openAndLoad(Dictionary(
      Entry("e1", "bona", "n", "<ref type=\"example\" target=\"#x1\"/><ref type=\"example\" target=\"#gone\"/>") +
          Entry("e2", "bonus", "n", "<ref type=\"example\" target=\"#gone\"/>"),
      Example("x1", "bona fide")));
  editor->miCheckExamplePointers->trigger();
  // Each pointer to a missing target is listed, so "gone" appears twice, each followed by CRLF in
  // the clipboard.
  EXPECT_EQ(dialogs.lastMessage(), "2 problems detected. Results are in clipboard.");
  EXPECT_EQ(gs::clipboardText(), "gone\r\ngone\r\n");
  // The status panel 3 is left empty.
  EXPECT_EQ(editor->sbMainEditor->Panel(3)->text(), "");
  // Each dictionary its own file: one file is held by one window.
  TfrEditor* clean = openLocal(Dictionary(Entry("e1", "bona"), Example("x1", "q")), "clean");
  query(clean, "lemma", "bon");
  clean->miCheckExamplePointers->trigger();
  EXPECT_EQ(dialogs.lastMessage(), "No problems. Everything is fine.");
  // Only TEI example pointers are checked, and only TEI examples are
  // their targets: a translation's identifier is not one.
  TfrEditor* mixed = openLocal(Dictionary(
      Entry("e1", "bona", "n",
            "<ref type=\"xr\" target=\"#nowhere\"/><ref type=\"example\" target=\"#x9\"/>"
            "<x:ref xmlns:x=\"urn:other\" type=\"example\" target=\"#foreign\"/>"
            "<cit type=\"translation\" xml:id=\"x9\"><quote>q</quote></cit><ref type=\"example\" target=\"#x1\"/>"),
      Example("x1", "q")), "mixed");
  query(mixed, "lemma", "bon");
  mixed->miCheckExamplePointers->trigger();
  EXPECT_EQ(dialogs.lastMessage(), "1 problems detected. Results are in clipboard.");
  EXPECT_EQ(gs::clipboardText(), "x9\r\n");
}

// Every popup item and button of a dictionary window does its work.
TEST_F(DictTools, ControlsAndPopupItems) {
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona") + Entry("e2", "bonus") + Entry("e3", "bonum")));
  // The entry ID template is set to {id} before the ID-creation cases run.
  editor->edEntryIDTemplate->setText("{id}");
  const auto action = [editor](const char* name) { return editor->findChild<QAction*>(name); };
  const auto button = [editor](const char* name) { return editor->findChild<QPushButton*>(name); };
  struct Case {
    std::string name;
    std::function<void()> run;
    std::function<bool()> done;
  };
  // The cases run in list order on one window and build on each other. The prev cases follow the
  // next ones, and the delete case expects the record renamed by the ID cases.
  const std::vector<Case> cases = {
      {"miNextItem", [&] { action("miNextItem")->trigger(); }, [&] { return panel(editor->sbDictID, 2) == "e2"; }},
      {"miPrevitem", [&] { action("miPrevitem")->trigger(); }, [&] { return panel(editor->sbDictID, 2) == "e1"; }},
      {"btNextDictRecord", [&] { button("btNextDictRecord")->click(); }, [&] { return panel(editor->sbDictID, 2) == "e2"; }},
      {"btPrevDictRecord", [&] { button("btPrevDictRecord")->click(); }, [&] { return panel(editor->sbDictID, 2) == "e1"; }},
      {"miXmlIndents",
       [&] { editor->GetEditor(0)->ReplaceWholeText(R_("\r\n   ", "\r\n", entryText(editor))); action("miXmlIndents")->trigger(); },
       [&] { return entryText(editor).find("\r\n   <form") != std::string::npos; }},
      {"MenuItem82", [&] { action("MenuItem82")->trigger(); }, [&] { return editor->pcDict->currentWidget() == editor->tsDictSnippets; }},
      {"btDictCodeSnippets", [&] { editor->pcDict->setCurrentIndex(0); button("btDictCodeSnippets")->click(); },
       [&] { return editor->pcDict->currentWidget() == editor->tsDictSnippets; }},
      {"miGoToEntryTemplates", [&] { action("miGoToEntryTemplates")->trigger(); },
       [&] { return editor->pcDict->currentWidget() == editor->tsDictEntryTemplates && editor->lbEntryTemplNames->currentRow() == 0; }},
      {"miSaveDictionary", [&] { action("miSaveDictionary")->trigger(); },
       [&] { return dialogs.lastMessage().startsWith("Saved dictionary to"); }},
      {"miToggleReleased", [&] { action("miToggleReleased")->trigger(); }, [&] { return editor->cbDictStatus->currentText() == "released"; }},
      {"miCheckWellformedness", [&] { action("miCheckWellformedness")->trigger(); }, [&] { return dialogs.lastMessage() == "Wellformed"; }},
      {"miValidate", [&] { action("miValidate")->trigger(); }, [&] { return dialogs.lastMessage().startsWith("No schema found (" + programPath("docs/tei_dict_lex0.xsd")); }},
      {"miCheckDuplicateAttributes2", [&] { action("miCheckDuplicateAttributes2")->trigger(); },
       [&] { return dialogs.lastMessage() == "No duplicate IDs."; }},
      {"miCheckExamplePointers", [&] { action("miCheckExamplePointers")->trigger(); },
       [&] { return dialogs.lastMessage() == "No problems. Everything is fine."; }},
      {"miCreateEntryID", [&] { editor->edIDXpath->setText("tei:form/tei:orth"); action("miCreateEntryID")->trigger(); },
       [&] { return entryText(editor).find("xml:id=\"") != std::string::npos && editor->bXMLEditorChanged; }},
      {"miCreateSenseIDs", [&] { editor->edSenseIDTemplate->setText("s_{rn}"); action("miCreateSenseIDs")->trigger(); },
       [&] { return entryText(editor).find("<sense xml:id=\"s_0\"") != std::string::npos; }},
      {"MenuItem85", [&] { action("MenuItem85")->trigger(); }, [&] { return gs::clipboardText().contains("<div type=\"entries\">"); }},
      {"Button31", [&] { editor->edTablename->setText("t31"); button("Button31")->click(); },
       [&] { return editor->smDictProfile->Text().find("<string>t31</string>") != std::string::npos; }},
      {"MenuItem77", [&] { editor->edTablename->setText("t77"); action("MenuItem77")->trigger(); },
       [&] { return editor->smDictProfile->Text().find("<string>t77</string>") != std::string::npos; }},
      {"Button32", [&] { button("Button32")->click(); }, [&] { return dialogs.lastMessage().startsWith("Saved to"); }},
      {"MenuItem78", [&] { dialogs.messages.clear(); action("MenuItem78")->trigger(); }, [&] { return dialogs.lastMessage().startsWith("Saved to"); }},
      {"MenuItem76", [&] { ClearLB(editor->lbDictSnippets); action("MenuItem76")->trigger(); }, [&] { return editor->lbDictSnippets->count() > 0; }},
      {"btCreateEntryID", [&] { button("btCreateEntryID")->click(); }, [&] { return entryText(editor).find("xml:id=\"bona_001\"") != std::string::npos; }},
      {"btCreateSenseIDs", [&] { editor->edSenseIDTemplate->setText("t_{rn}"); button("btCreateSenseIDs")->click(); },
       [&] { return entryText(editor).find("xml:id=\"t_0\"") != std::string::npos; }},
      {"miDeleteDictRecord", [&] { dialogs.answerYes(); action("miDeleteDictRecord")->trigger(); },
       [&] { return editor->FindDictRecord("bona_001").isNull() && editor->FindDictRecord("e1").isNull(); }},
      {"btCreateSecDictEditor",
       [&] {
         ASSERT_TRUE(button("btCreateSecDictEditor")->isVisibleTo(editor));
         button("btCreateSecDictEditor")->click();
       },
       [&] { return Form1->EditorForm(2) && Form1->EditorForm(2)->DocType == 1; }},
  };
  for (const Case& c : cases) {
    // Every case name must be the object name of a child of the window.
    ASSERT_TRUE(editor->findChild<QObject*>(QString::fromStdString(c.name))) << c.name;
    c.run();
    EXPECT_TRUE(c.done()) << c.name << ": " << dialogs.lastMessage().toStdString();
  }
  // The entry editor's popup holds its nineteen entries in their order.
  QStringList captions;
  // Separators are recorded as "-", so they count among the nineteen.
  for (const QAction* item : editor->pmSMDictEditor->actions()) captions << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(captions.size(), 19);
  EXPECT_EQ(captions.first(), "Prev. item (ALT+P)");
  EXPECT_EQ(captions.last(), "Dict2CB");
}
