// Browser-based entry editing and the embedded browser's links: the form
// built from the numbered entry, the console protocol by which the form
// edits the entry (fed here as the page would send it), the entry's own n
// values, the link rules, the address field and "Add to bookmarks".
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "dict_records.h"
#include "editor_fixture.h"
#include "page_answers.h"
#include "entry_form.h"
#include "lz_browser.h"
#include "lz_clipboard.h"
#include "lz_strings.h"

namespace {

// Tests the entry form's two pure parsers, ParseConsoleMessage and ClassifyLink with
// IsPassableAddress, on tables of inputs. It then drives a dictionary editor whose browser form is
// built from kEntry. The fixture feeds console messages straight into Chromium1ConsoleMessage and
// checks three things: the entry text in editor 0, the current line of lbDictResults and
// bXMLEditorChanged. Link handling goes through Chromium1BeforeBrowse. Element numbers are read
// from the numbered entry with numberOf rather than written into the tests, so the cases hold
// whatever numbers the form assigns; kEntry's sense carries its own n="2", which is followed
// through renumbering and storing.
const std::string kEntry =
    "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"haus\"><form type=\"lemma\"><orth>Haus</orth></form>"
    "<sense n=\"2\" xml:lang=\"de\"><cit type=\"translation\"><quote>بيت</quote></cit>"
    "<ptr target=\"#x\" name=\"focus\"/></sense></entry>";

// The number the form gives the first element named Name.
std::string numberOf(const std::string& text, const std::string& name) {
  // Cuts the text at the first "<" followed by the name and returns what lies between the next `
  // n="` and the following quote, so for `<orth n="5">Haus</orth>` and "orth" it yields "5". The
  // name must occur: if find gives npos, substr throws std::out_of_range.
  return ExtractStrBetween(text.substr(text.find("<" + name)), " n=\"", "\"", false);
}

}  // namespace

// Messages are split at colons. The prefix picks the kind, the part up to the first '_' is the
// name and the rest of that field is n, and everything after the next colon is the value, so
// colons inside the value survive. The expectations show return and keyMessage prefixes matched
// regardless of case, n becoming -1 when it is empty, not all digits or too large for int64_t, and
// a duplicate message dropping its value.
TEST(EntryForm, ConsoleMessagesAreReadByTheirPrefix) {
  using gs::entryform::MessageKind;
  struct Case {
    std::string message;
    MessageKind kind;
    std::string name;
    int64_t n;
    std::string value;
  } cases[] = {
      {"return:orth_7:Haus: am See", MessageKind::Return, "orth", 7, "Haus: am See"},
      {"RETURN:orth_7:x", MessageKind::Return, "orth", 7, "x"},
      {"return:orth_7x:v", MessageKind::Return, "orth", -1, "v"},
      {"return:orth_:v", MessageKind::Return, "orth", -1, "v"},
      {"return:orth_99999999999999999999:v", MessageKind::Return, "orth", -1, "v"},
      {"return:_5:x", MessageKind::Return, "", 5, "x"},
      {"return:quote_3:كتاب", MessageKind::Return, "quote", 3, "كتاب"},
      {"duplicate:sense_9:ignored", MessageKind::Duplicate, "sense", 9, ""},
      // Only the lower-case prefix duplicates.
      {"Duplicate:sense_9", MessageKind::Other, "", -1, ""},
      {"console.log noise", MessageKind::Other, "", -1, ""},
  };
  for (const Case& c : cases) {
    const gs::entryform::ConsoleMessage m = gs::entryform::ParseConsoleMessage(c.message);
    EXPECT_EQ(m.kind, c.kind) << c.message;
    EXPECT_EQ(m.name, c.name) << c.message;
    EXPECT_EQ(m.n, c.n) << c.message;
    EXPECT_EQ(m.value, c.value) << c.message;
  }
  // keyMessage fields are key, Ctrl flag, Alt flag and id. The lower-case word true sets a flag
  // while TRUE does not, the key string puts ALT before CTRL, and the id is everything after the
  // fourth colon, colons included. A message that stops after the key leaves the id empty.
  struct Key {
    std::string message, keyString, id;
  } keys[] = {
      {"KEYMESSAGE:F5:true:false:12_orth", "CTRL+F5", "12_orth"},
      {"keyMessage:F5:TRUE:false:x", "F5", "x"},
      {"keyMessage:K:true:true:3_a:b", "ALT+CTRL+K", "3_a:b"},
      {"keyMessage::false:false:4_orth", "", "4_orth"},
      {"keyMessage:F2", "F2", ""},
  };
  for (const Key& k : keys) {
    const gs::entryform::ConsoleMessage m = gs::entryform::ParseConsoleMessage(k.message);
    EXPECT_EQ(m.kind, MessageKind::Key) << k.message;
    EXPECT_EQ(m.keyString, k.keyString) << k.message;
    EXPECT_EQ(m.id, k.id) << k.message;
  }
}

// Prefixes count only at the very start of the address. catchbrowser: sends the rest to the
// detached browser, catch followed by a name and a colon sends it to that outside program, and
// goto: carries an id. catch: with no program name, and an address that merely contains these
// words later on, are ordinary links.
TEST(EntryForm, LinksMatchAtTheStart) {
  using gs::entryform::LinkKind;
  struct Case {
    std::string address;
    LinkKind kind;
    std::string program, address2, id;
  } cases[] = {
      {"catchbrowser:https://example.org/a", LinkKind::DetachedBrowser, "", "https://example.org/a", ""},
      {"catchchrome:https://example.org/?q=\"x\"", LinkKind::OutsideProgram, "chrome", "https://example.org/?q=\"x\"", ""},
      {"goto:e12", LinkKind::GoToId, "", "", "e12"},
      {"goto:مدخل_1", LinkKind::GoToId, "", "", "مدخل_1"},
      {"https://example.org/catching/goto:x", LinkKind::Ordinary, "", "", ""},
      {"catch:x", LinkKind::Ordinary, "", "", ""},
  };
  for (const Case& c : cases) {
    const gs::entryform::Link link = gs::entryform::ClassifyLink(c.address);
    EXPECT_EQ(link.kind, c.kind) << c.address;
    EXPECT_EQ(link.program, c.program) << c.address;
    // For goto links only the id is compared; the address field is left unspecified.
    if (c.kind != LinkKind::GoToId) EXPECT_EQ(link.address, c.address2) << c.address;
    EXPECT_EQ(link.id, c.id) << c.address;
  }
  // Web addresses pass whatever the case of http, and file addresses pass; script addresses, text
  // starting with '-', ftp and the empty string do not.
  for (const char* address : {"https://a.b/", "HTTP://a.b", "file:///tmp/x.html"})
    EXPECT_TRUE(gs::entryform::IsPassableAddress(address)) << address;
  for (const char* address : {"javascript:alert(1)", "-o evil", "ftp://a", ""})
    EXPECT_FALSE(gs::entryform::IsPassableAddress(address)) << address;
}

class EntryEditing : public EditorTest {
 protected:
  // Copies the two XSL resources from the source tree into the program folder the editor reads its
  // resources from.
  void prepareProgramFolder() override {
    for (const char* resource : {"xsl/format_dict_entry.xsl", "xsl/entry_2_input_html.xsl"})
      writeProgramFile(resource, gs::test::ReadFile(QString(GS_SOURCE_DIR) + "/resources/" + resource));
  }
  // Sets up a dictionary-type editor (DocType 0) showing the browser form for kEntry. The
  // display-lemma XPath joins orth, a space and xml:id, so kEntry's results line reads "Haus
  // haus". Row 0 is selected so that edits have a line to rewrite.
  void SetUp() override {
    EditorTest::SetUp();
    editor = openEmpty();
    editor->DocType = 0;
    editor->edDisplayLemma->setText("/concat(tei:form/tei:orth, \" \", @xml:id)");
    editor->lbDictResults->addItem("old line");
    editor->lbDictResults->setCurrentRow(0);
    editor->CreateHTMLEditor(kEntry);
  }
  std::string entry() const { return editor->GetEditor(0)->Text(); }
  // Passes a message as the page's console would, with the editor itself as the sender.
  void send(const std::string& message) { editor->Chromium1ConsoleMessage(editor, message); }
  TfrEditor* editor = nullptr;
};

// Building the form brings the browser tab forward and shows the reload button. The entry in
// editor 0 comes back numbered and without the name="focus" attribute. Neither the HTML pane's
// changed flag nor any dialog is raised.
TEST_F(EntryEditing, TheFormIsBuiltFromTheNumberedEntry) {
  EXPECT_EQ(editor->PageControl2->currentWidget(), editor->tsBrowser);
  EXPECT_TRUE(editor->btReloadDictEntry->isVisibleTo(editor));
  EXPECT_EQ(entry().find("name=\"focus\""), std::string::npos);
  const std::string orth = numberOf(entry(), "orth");
  ASSERT_FALSE(orth.empty()) << entry();
  // The form's field for the text of orth carries its number.
  EXPECT_NE(editor->smHTML->Text().find("data-field=\"orth\" data-n=\"" + orth + "\""), std::string::npos)
      << editor->smHTML->Text();
  EXPECT_FALSE(editor->smHTMLChanged);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

// A return message for orth's number replaces its text, and the results line is rebuilt through
// the lemma XPath, giving "Häuser haus". Clearing the changed status before the repeat lets the
// test see that an unchanged value does not set it again.
TEST_F(EntryEditing, ReturnMessagesChangeTheEntryAndItsResultsLine) {
  const std::string orth = numberOf(entry(), "orth");
  send("return:orth_" + orth + ":Häuser");
  EXPECT_NE(entry().find(">Häuser</orth>"), std::string::npos) << entry();
  EXPECT_EQ(editor->lbDictResults->item(0)->text(), "Häuser haus");
  EXPECT_TRUE(editor->bXMLEditorChanged);
  // The same message again needs no change.
  const std::string after = entry();
  editor->SetChangedStatus(false);
  send("return:orth_" + orth + ":Häuser");
  EXPECT_EQ(entry(), after);
  EXPECT_FALSE(editor->bXMLEditorChanged);

  struct Case {
    std::string message, expected;
  } cases[] = {
      // orth has no xml:id: nothing to change.
      {"return:xmlid_" + orth + ":x1", ""},
      // the parent of orth (form) takes the type.
      {"return:seltype_" + orth + ":variant", "<form type=\"variant\""},
      {"return:xmllang_" + numberOf(entry(), "cit") + ":ar", "xml:lang=\"ar\""},
      {"return:ptr_" + numberOf(entry(), "ptr") + ":#y", "target=\"#y\""},
      {"return:quote_" + numberOf(entry(), "quote") + ":خانه", ">خانه</quote>"},
  };
  // An empty expectation means the entry must stay byte for byte the same.
  for (const Case& c : cases) {
    const std::string before = entry();
    send(c.message);
    if (c.expected.empty())
      EXPECT_EQ(entry(), before) << c.message;
    else
      EXPECT_NE(entry().find(c.expected), std::string::npos) << c.message << "\n" << entry();
  }
}

// These all leave the entry and the changed flag alone: a number field that is not digits, numbers
// no element has, a duplicate of an unknown number, and an empty name with an unknown number. An
// empty name with a real number (the sense's) still leaves the text alone but marks the entry
// changed.
TEST_F(EntryEditing, EmptyFieldsMarkChangedAndBadNumbersDoNothing) {
  editor->SetChangedStatus(false);
  const std::string before = entry();
  for (const char* message : {"return:orth_x:v", "return:orth_999:v", "duplicate:sense_999", "return:_999:x"})
    send(message);
  EXPECT_EQ(entry(), before);
  EXPECT_FALSE(editor->bXMLEditorChanged);
  send("return:_" + numberOf(entry(), "sense") + ":x");
  EXPECT_EQ(entry(), before);
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

// The dictionary key table holds KEY=command lines separated by CRLF. The Ctrl flag turns F5 into
// CTRL+F5, which goes to the JS tab. Because TRUE is not read as set, the second message is plain
// F5 and goes to CSS. The id after the flags becomes sLastGlobalID each time.
TEST_F(EntryEditing, KeysRunTheKeyTableAndTheFocusIsRemembered) {
  editor->smDictShortCuts->SetText("CTRL+F5=goToJSEditor\r\nF5=goToCSSEditor\r\n");
  send("KEYMESSAGE:F5:true:false:12_orth");
  EXPECT_EQ(editor->sLastGlobalID, "12_orth");
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsJS);
  send("keyMessage:F5:TRUE:false:x");
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsCSS);
  EXPECT_EQ(editor->sLastGlobalID, "x");
}

TEST_F(EntryEditing, OnlyTheEntryFormsPageMayChangeTheEntry) {
  const std::string before = entry();
  // The form's own load, then a page typed into the address field.
  editor->Chromium1LoadStarted();
  editor->Chromium1LoadStarted();
  send("return:orth_" + numberOf(entry(), "orth") + ":hijacked");
  send("keyMessage:F5:false:false:7_x");
  EXPECT_EQ(entry(), before);
  // While a foreign page is loaded, no focus id is recorded either.
  EXPECT_TRUE(editor->sLastGlobalID.empty());
  // "Reload dict. entry" builds the form again: it may edit once more.
  editor->btReloadDictEntry->click();
  send("return:orth_" + numberOf(entry(), "orth") + ":Hütte");
  EXPECT_NE(entry().find(">Hütte</orth>"), std::string::npos);
}

TEST_F(EntryEditing, TheEntrysOwnNumbersComeBackWhenStored) {
  // The working entry keeps the sense's own number as own-n="2".
  EXPECT_NE(entry().find("own-n=\"2\""), std::string::npos) << entry();
  // Numbering the numbered entry again keeps them.
  editor->btReloadDictEntry->click();
  // CleanRecord turns own-n back into n and drops the form's numbers, so after renumbering only
  // the sense's n="2" remains.
  const std::string stored = gs::dict::CleanRecord(entry());
  EXPECT_NE(stored.find(" n=\"2\""), std::string::npos) << stored;
  EXPECT_EQ(stored.find("own-n"), std::string::npos) << stored;
  EXPECT_EQ(gs::entryform::ParseConsoleMessage("x").kind, gs::entryform::MessageKind::Other);
  size_t numbers = 0;
  // Counts each ` n="` by searching again one character past the previous hit.
  for (size_t at = stored.find(" n=\""); at != std::string::npos; at = stored.find(" n=\"", at + 1)) ++numbers;
  EXPECT_EQ(numbers, 1u) << stored;
}

TEST_F(EntryEditing, GotoLinksMoveTheCaretOnlyFromTheProgramsPages) {
  editor->DocType = -1;
  editor->LoadFullText(numberedLines(20) + "<p xml:id=\"مدخل\"/>\r\n" + numberedLines(3), "10", false);
  EXPECT_TRUE(editor->Chromium1BeforeBrowse("goto:مدخل", false));
  EXPECT_EQ(editor->FindActiveEditorNumber(), 0);
  EXPECT_TRUE(editor->Chromium1BeforeBrowse("goto:مدخل", true));
  EXPECT_EQ(editor->FindActiveEditorNumber(), 2);
  EXPECT_EQ(editor->GetEditor(2)->CaretY(), 1);
  EXPECT_EQ(editor->SynEd, editor->GetEditor(2));
  // An unknown identifier leaves the caret; ordinary addresses load.
  EXPECT_TRUE(editor->Chromium1BeforeBrowse("goto:none", true));
  EXPECT_EQ(editor->FindActiveEditorNumber(), 2);
  EXPECT_FALSE(editor->Chromium1BeforeBrowse("https://example.org/catch-up", true));
}

// The program name after catch is looked up in the external-browser list, where /usr/bin/true is
// listed and chrome is not. A listed program with a non-web address is refused with a message
// naming the address. With an https address the program runs and no further dialog appears.
TEST_F(EntryEditing, OutsideProgramsGetOnlyWebAndFileAddresses) {
  Form1->smExternalBrowsers->SetText("/usr/bin/true\r\n");
  EXPECT_TRUE(editor->Chromium1BeforeBrowse("catchtrue:--help", true));
  EXPECT_EQ(dialogs.lastMessage(), "Only http, https and file addresses go to an outside program: --help");
  EXPECT_TRUE(editor->Chromium1BeforeBrowse("catchchrome:https://example.org", true));
  EXPECT_EQ(dialogs.lastMessage(), "No browser found for chrome");
  const int shown = dialogs.messages.size();
  EXPECT_TRUE(editor->Chromium1BeforeBrowse("catchtrue:https://example.org", true));
  EXPECT_EQ(dialogs.messages.size(), shown);
}

TEST_F(EntryEditing, FileFieldCommandsAndTheAddressField) {
  // FilesPopupField picks the field the file menu acts on.
  editor->FilesPopupField = editor->edXMLFN;
  editor->edXMLFN->setText("");
  const std::string before = Form1->smBookmarks->Text();
  // Add to bookmarks ignores an empty field. Otherwise it puts the path followed by " (4000)" as
  // the first bookmark line, writes conf/bookmarks.txt and turns the main form to its bookmarks
  // tab.
  editor->MenuItem41->trigger();
  EXPECT_EQ(Form1->smBookmarks->Text(), before);

  editor->edXMLFN->setText("/data/قاموس.xml");
  editor->MenuItem41->trigger();
  EXPECT_EQ(Form1->smBookmarks->Lines().Strings(0), "/data/قاموس.xml (4000)");
  EXPECT_NE(gs::test::ReadFile(programPath("conf/bookmarks.txt")).indexOf("/data/قاموس.xml (4000)"), -1);
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsBookmarks);

  // The copy command takes only the file name, and F2 in the browse field fills in the program
  // folder's data/temp.html.
  editor->MenuItem46->trigger();
  EXPECT_EQ(gs::clipboardText(), "قاموس.xml");

  QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  QCoreApplication::sendEvent(editor->edBrowseFN, &f2);
  EXPECT_EQ(editor->edBrowseFN->text(), programPath("data/temp.html"));
}

// Runs the form in the engine. It waits until the page has the orth input, then focuses it, sets a
// value and fires a bubbling change event, as typing would. The page's script reports through the
// console, so the entry, the focus id "<n>_orth" and the results line change only once that
// message arrives; WaitUntil covers the delay.
TEST_F(EntryEditing, TheShownFormReportsAnEditedFieldThroughTheEngine) {
  QWebEnginePage* page = editor->EnsureChromium1()->page();
  ASSERT_TRUE(gs::test::WaitUntil([&] {
    return gs::test::PageScriptValue(page, "document.querySelector('input[data-field=\"orth\"]') !== null").toBool();
  }));
  page->runJavaScript(
      "var f = document.querySelector('input[data-field=\"orth\"]'); f.focus(); f.value = 'Hof';"
      "f.dispatchEvent(new Event('change', {bubbles: true}));");
  EXPECT_TRUE(gs::test::WaitUntil([&] { return entry().find(">Hof</orth>") != std::string::npos; })) << entry();
  EXPECT_EQ(editor->sLastGlobalID, numberOf(entry(), "orth") + "_orth");
  EXPECT_EQ(editor->lbDictResults->item(0)->text(), "Hof haus");
}
