// Keys in the pages of an editor window: the order in which the shared
// keys, the key table and the built-in keys are tried, the command
// arguments, the commands that only keys start, validation from a key,
// and the captions that show the bound keys.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "editor_fixture.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor_keys.h"
#include "unitbrowser.h"

namespace {

// Commands that are not in the editor's table yet stand in for recorded
// ones.
constexpr int kFirst = 135, kSecond = 136, kThird = 137;

// Each line gets "\r\n" appended, including the last, so doc({"a", "b"}) is "a\r\nb\r\n" and an
// empty list gives an empty string; the expected texts below compare against Lines().Text(), which
// ends every line the same way.
std::string doc(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

}  // namespace

// Each test starts on an empty editor window and types into its first page; record() swaps entries
// of the global command table for recording ones and keeps the originals in saved, so TearDown can
// restore the table for the next test.
class Dispatch : public EditorTest {
 protected:
  // One recorded run of a command: its id, the parsed arguments and the object name of the sender,
  // empty when the call had no sender.
  struct Call {
    int id;
    gs::TFuncArgs args;
    QString sender;
  };

  // The base SetUp runs first, then a fresh empty window is opened and page 0 becomes the target
  // of every key in the tests.
  void SetUp() override {
    EditorTest::SetUp();
    editor = openEmpty();
    page = editor->GetEditor(0);
  }
  // The table is restored before the base TearDown: entries saved with a Run function are put
  // back, and ids saved as a default EditorCommand, whose Run is empty, are erased from the table.
  void TearDown() override {
    for (const auto& [id, command] : saved) {
      if (command.Run)
        gs::EditorCommands()[id] = command;
      else
        gs::EditorCommands().erase(id);
    }
    EditorTest::TearDown();
  }
  // Puts a recording command in the table under id.
  void record(int id, bool marksHandled, std::function<void()> also = {}) {
    auto& table = gs::EditorCommands();
    // Only the first record() for an id saves, so recording the same id twice keeps the real
    // original rather than the first recorder; an absent id is saved as a default EditorCommand,
    // which TearDown later erases.
    if (!saved.count(id)) saved[id] = table.count(id) ? table[id] : gs::EditorCommand{};
    // The first member is the flag that says whether the command claims the key; the callback logs
    // the call before running also, so a test can act while the command is still running.
    table[id] = {marksHandled, [this, id, also](const gs::EditorCommandCall& c) {
                   calls.push_back({id, c.Args, c.Sender ? c.Sender->objectName() : QString()});
                   if (also) also();
                 }};
  }
  // The ids in the order the commands ran, one entry per call.
  std::vector<int> calledIds() const {
    std::vector<int> ids;
    for (const Call& c : calls) ids.push_back(c.id);
    return ids;
  }
  // The lines go, CRLF-joined, into the control window's key table; the first test shows that a
  // later line for the same key replaces an earlier one.
  void setTable(const QStringList& lines) { Form1->smShortCuts->SetWideText(lines.join("\r\n")); }
  // Selects the first occurrence of part in the page (byte positions).
  static void select(TSynEdit* pane, const std::string& part) {
    // On a miss the assertion returns only from select, not from the test. The positions are
    // 1-based and the end lies just past the part, e.g. "b" in "abc" gives at = 1 and a selection
    // of (2, 3).
    const size_t at = pane->Text().find(part);
    ASSERT_NE(at, std::string::npos) << part;
    pane->SetSelectionBytes(static_cast<int>(at) + 1, static_cast<int>(at + part.size()) + 1);
  }

  TfrEditor* editor = nullptr;
  TSynEdit* page = nullptr;
  // Filled by the recording commands, in call order.
  std::vector<Call> calls;
  // Original table entry for every id a test has recorded.
  std::map<int, gs::EditorCommand> saved;
};

TEST_F(Dispatch, KeyRunsItsCommandsInOrderAndConsumesItOnlyWhenOneHandlesIt) {
  page->SetText("abc");
  setTable({
      "{lang}=de",
      "F5 = doAnything1(a, , \"b\") ; doAnything2 ; noSuchCommand(x) ; doAnything3({lang}/x)",
      "F5 = doAnything2; doAnything1",
      "X = doAnything1",
      "CTRL+V = doAnything1",
  });
  // doAnything1, 2 and 3 map to kFirst, kSecond and kThird; only kSecond claims the key.
  record(kFirst, false);
  record(kSecond, true);
  record(kThird, false);

  // The last line of a key wins.
  QTest::keyClick(page, Qt::Key_F5);
  // The second F5 line replaced the first, so its two commands run in its own order.
  EXPECT_EQ(calledIds(), std::vector<int>({kSecond, kFirst}));
  EXPECT_EQ(calls[0].sender, "smEditor001");

  // The same table without the second F5 line, so the first F5 line is used now.
  setTable({
      "{lang}=de",
      "F5 = doAnything1(a, , \"b\") ; doAnything2 ; noSuchCommand(x) ; doAnything3({lang}/x)",
      "X = doAnything1",
      "CTRL+V = doAnything1",
  });
  calls.clear();
  QTest::keyClick(page, Qt::Key_F5);
  // noSuchCommand is skipped and kThird still runs after kSecond has claimed the key: every known
  // command of the line runs.
  ASSERT_EQ(calledIds(), std::vector<int>({kFirst, kSecond, kThird}));
  // The empty middle argument is dropped and the quotes around "b" are stripped; {lang} takes the
  // value "de" from the "{lang}=de" line.
  EXPECT_EQ(calls[0].args[0], "a");
  EXPECT_EQ(calls[0].args[1], "b");
  EXPECT_EQ(calls[2].args[0], "de/x");
  EXPECT_EQ(page->Text(), "abc");

  // No command of the line handles the key: the page still gets it.
  calls.clear();
  // Caret just past "abc", so a typed x is appended.
  page->SetCaretXY(4, 1);
  QTest::keyClick(page, Qt::Key_X);
  EXPECT_EQ(calledIds(), std::vector<int>({kFirst}));
  EXPECT_EQ(page->Text(), "abcx");

  // The shared keys come first.
  calls.clear();
  // CTRL+V is in the key table as well, but the paste runs instead and no command is recorded.
  QGuiApplication::clipboard()->setText("q");
  QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(page->Text(), "abcxq");
}

// Each case shows one parsing rule: names ignore case, blanks around names and arguments are
// trimmed, anything after the first ")" is ignored, a missing ")" still yields the arguments, at
// most eight arguments are kept, a {name} without a table entry or without its "}" stays as
// written, and an unknown name gives -1.
TEST_F(Dispatch, CommandNamesAndArguments) {
  setTable({"{lang}=de"});
  const struct {
    const char* command;
    int id;
    std::vector<std::string> args;
  } cases[] = {
      {"showSuggestList(/Data/List.XML, Value)", 141, {"/Data/List.XML", "Value"}},
      {"SHOWSUGGESTLIST", 141, {}},
      {"  validate ( a , , \"b\" ) ", 95, {"a", "b"}},
      {"validate(a) b, c)", 95, {"a"}},
      {"validate(x, y", 95, {"x", "y"}},
      {"validate( )", 95, {}},
      {"validate(1,2,3,4,5,6,7,8,9)", 95, {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {"validate({lang}/x, {none}/y, {lang}{lang}, a{lang)", 95, {"de/x", "{none}/y", "dede", "a{lang"}},
      {"noSuchCommand(a)", -1, {}},
  };
  for (const auto& c : cases) {
    gs::TFuncArgs args;
    // Filling every slot first checks that FunctionID clears the slots it does not fill.
    args.fill("stale");
    EXPECT_EQ(editor->FunctionID(c.command, args), c.id) << c.command;
    for (size_t k = 0; k < args.size(); ++k)
      EXPECT_EQ(args[k], k < c.args.size() ? c.args[k] : "") << c.command << " argument " << k + 1;
  }
}

// Each table binds F6 to a different command, so the recorded id shows which table answered each
// key.
TEST_F(Dispatch, KeyTableFollowsTheKindOfDocument) {
  record(kFirst, true);
  record(kSecond, true);
  record(kThird, true);
  setTable({"F6 = doAnything1"});
  editor->smDictShortCuts->SetWideText("F6 = doAnything2");
  TfrEditor* main = openEmpty();
  main->smDictShortCuts->SetWideText("F6 = doAnything3");

  // With the default DocType the control window's table is used.
  QTest::keyClick(page, Qt::Key_F6);
  // DocType 2 reads the window's own dictionary table.
  editor->DocType = 2;
  QTest::keyClick(page, Qt::Key_F6);
  // DocType 1 with a main dictionary window reads that window's table.
  editor->DocType = 1;
  editor->frMainDictEditor = main;
  QTest::keyClick(page, Qt::Key_F6);
  editor->frMainDictEditor = nullptr;
  // DocType 1 without a main dictionary window runs nothing, which is why only three ids are
  // expected.
  QTest::keyClick(page, Qt::Key_F6);
  EXPECT_EQ(calledIds(), std::vector<int>({kFirst, kSecond, kThird}));
}

TEST_F(Dispatch, ArrowKeysStepOverPagesThatHoldTheDocument) {
  // The twelve lines are split into pages of three, indices 0 to 3; the validation test splits its
  // lines the same way.
  editor->SetFullText(numberedLines(12), "3", false);
  editor->SwichToEditor(3, KMakeActive);
  editor->GetEditor(3)->SetCaretXY(1, 1);
  // Up on the first line of page 3 moves to page 2.
  QTest::keyClick(editor->GetEditor(3), Qt::Key_Up);
  EXPECT_EQ(editor->FindActiveEditorNumber(), 2);

  // Down on the last line of page 2 moves to page 3.
  editor->GetEditor(2)->SetCaretXY(1, 3);
  QTest::keyClick(editor->GetEditor(2), Qt::Key_Down);
  EXPECT_EQ(editor->FindActiveEditorNumber(), 3);
  // Past the last page that holds text there is nothing to go to.
  editor->GetEditor(3)->SetCaretXY(1, 3);
  QTest::keyClick(editor->GetEditor(3), Qt::Key_Down);
  EXPECT_EQ(editor->FindActiveEditorNumber(), 3);

  editor->SwichToEditor(0, KMakeActive);
  editor->DocType = 0;
  page->SetCaretXY(1, 3);
  QTest::keyClick(page, Qt::Key_Down);
  EXPECT_EQ(editor->FindActiveEditorNumber(), 0) << "a dictionary stays on its first page";
}

// The second window is hidden first, so only Ctrl+Tab showing it tells the two keys apart.
TEST_F(Dispatch, CtrlTabAloneShowsTheNextEditorWindow) {
  TfrEditor* second = openEmpty();
  second->hide();
  QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(second->isHidden());
  QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(page->Text(), "") << "the key typed nothing";
}

TEST_F(Dispatch, DeleteOnAStartTagTakesItsOwnEndTagAlong) {
  // The nested <note>b</note> and the </note> inside the comment must both be passed over; the
  // match is the </note> on the fourth line, whose line stays behind empty.
  const std::string text = doc({"<div>", "<note type=\"x\">a <note>b</note>", "<!-- </note> -->", "</note>", "<br/>", "</div>"});
  page->SetText(text);
  select(page, "<note type=\"x\">");
  QTest::keyClick(page, Qt::Key_Delete);
  EXPECT_EQ(page->Lines().Text(), doc({"<div>", "a <note>b</note>", "<!-- </note> -->", "", "<br/>", "</div>"}));
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(page->Lines().Text(), text) << "one undo step takes both back";
  QTest::keyClick(page, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(page->Lines().Text(), doc({"<div>", "a <note>b</note>", "<!-- </note> -->", "", "<br/>", "</div>"}))
      << "and one redo step does both again";
  // Undo again so the next case starts from the original text.
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);

  // The selection may have been made backwards.
  const size_t at = text.find("<note type");
  // Fifteen is the length of <note type="x">, so this selects the same tag from its end back to
  // its start.
  page->SetSelectionBytes(static_cast<int>(at + 15) + 1, static_cast<int>(at) + 1);
  QTest::keyClick(page, Qt::Key_Delete);
  EXPECT_EQ(page->Lines().Text(), doc({"<div>", "a <note>b</note>", "<!-- </note> -->", "", "<br/>", "</div>"}));

  // An empty element is deleted like any other selection.
  select(page, "<br/>");
  QTest::keyClick(page, Qt::Key_Delete);
  // Index 4 is the fifth line, which held "<br/>".
  EXPECT_EQ(page->Lines().Strings(4), "");

  // Without its end tag the start tag stays.
  page->SetText(doc({"<p>", "<hi>x", "</p>"}));
  select(page, "<hi>");
  QTest::keyClick(page, Qt::Key_Delete);
  EXPECT_EQ(page->Lines().Text(), doc({"<p>", "<hi>x", "</p>"}));
}

TEST_F(Dispatch, DeleteOnAStartTagFindsItsEndTagOnALaterPage) {
  // Pages of two lines: the start tag is on page 0 and its end tag, after the self-closing
  // <note/>, is on page 2.
  editor->SetFullText(doc({"<a>", "<note>", "<note/>", "x", "</note>", "</a>"}), "2", false);
  select(page, "<note>");
  QTest::keyClick(page, Qt::Key_Delete);
  EXPECT_EQ(editor->GetFullText(false), doc({"<a>", "", "<note/>", "x", "", "</a>"}));
}

TEST_F(Dispatch, AKeyThatArrivesWhileACommandRunsStartsNothing) {
  page->SetText("abc");
  setTable({"F5 = doAnything1", "F6 = doAnything2"});
  record(kSecond, true);
  // Both clicks arrive while kFirst is running: F6 must not start kSecond and Z must type nothing.
  record(kFirst, true, [this] {
    QTest::keyClick(page, Qt::Key_F6);
    QTest::keyClick(page, Qt::Key_Z);
  });
  QTest::keyClick(page, Qt::Key_F5);
  EXPECT_EQ(calledIds(), std::vector<int>({kFirst}));
  EXPECT_EQ(page->Text(), "abc");
  // Once the command has returned, the same key works again.
  QTest::keyClick(page, Qt::Key_F6);
  EXPECT_EQ(calledIds(), std::vector<int>({kFirst, kSecond}));
}

TEST_F(Dispatch, AWindowIsNotFreedUnderItsRunningCommand) {
  setTable({"F5 = doAnything1"});
  // Both flags start true, so the test also fails if the callback never runs.
  bool freedMeanwhile = true, controlWindowClosed = true;
  record(kFirst, true, [&] {
    // While the command lets messages through, the window's deferred close
    // comes due and the control window is asked to close.
    Form1->Timer1Timer();
    bool canClose = true;
    Form1->FormCloseQuery(canClose);
    controlWindowClosed = canClose;
    // The window should still be found in slot 1 while its command runs.
    freedMeanwhile = Form1->EditorForm(1) != editor;
  });
  // Marks the window for a deferred close, which the timer carries out.
  Form1->SetToBeClosed(editor);
  QTest::keyClick(page, Qt::Key_F5);
  EXPECT_EQ(calledIds(), std::vector<int>({kFirst}));
  EXPECT_FALSE(freedMeanwhile);
  EXPECT_FALSE(controlWindowClosed);
  // The close waits for the next tick, after the command.
  EXPECT_TRUE(Form1->Timer1->isActive());
  Form1->Timer1Timer();
  // The tick after the command frees the window, and with nothing left to close the timer stops.
  EXPECT_EQ(Form1->EditorForm(1), nullptr);
  EXPECT_FALSE(Form1->Timer1->isActive());
}

TEST_F(Dispatch, CommandsOfTheEditorRunFromKeys) {
  setTable({"F4 = doIndents", "F6 = checkWellformedNess", "ALT+S = saveDocument"});
  // The file starts as "<a/>", so finding "<b/>" in it shows that the page was saved to the path
  // in edXMLFN.
  const QString file = writeDoc("k.xml", "<a/>");
  editor->edXMLFN->setText(file);
  page->SetText(doc({"<a>", "<b/>", "</a>"}));
  QTest::keyClick(page, Qt::Key_F4);
  // The child element is indented by three spaces.
  EXPECT_EQ(page->Lines().Strings(1), "   <b/>");
  QTest::keyClick(page, Qt::Key_F6);
  EXPECT_EQ(dialogs.lastMessage(), "Wellformed");
  QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(gs::test::ReadFile(file).contains("<b/>"));
  EXPECT_FALSE(editor->bXMLEditorChanged);
}

TEST_F(Dispatch, NextStopPointBelowTheCaretOfTheFirstPage) {
  Form1->smStopPoints->SetWideText(
      "<div>\r\n// <x>{caret}</x>\r\n   <orth>{caret}</orth>\r\n<gram type=\"g\">{caret}</gram>\r\nplain\r\n</div>");
  editor->SetFullText(
      doc({"<entry>", "<x></x>", "  <gram type=\"g\"></gram>", "<orth></orth>", "<orth></orth>", "</entry>"}), "5",
      false);
  page->SetCaretXY(1, 1);
  setTable({"ALT+N = findNextInsertPoint"});
  editor->SwichToEditor(1, KMakeActive);
  // The key on another page still moves the caret of the first page.
  QTest::keyClick(editor->GetEditor(1), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(page->CaretXY(), QPoint(18, 3));
  // An indented stop point puts the caret where it stands in the fragment.
  editor->FinNextInsertPoint();
  EXPECT_EQ(page->CaretXY(), QPoint(7, 4));
  editor->FinNextInsertPoint();
  EXPECT_EQ(page->CaretXY(), QPoint(7, 5));
  editor->FinNextInsertPoint();
  EXPECT_EQ(page->CaretXY(), QPoint(7, 5)) << "no stop point below the last line of the page";
}

TEST_F(Dispatch, BuiltInStopPointsPutTheCaretBetweenTheTags) {
  // A fresh program folder has no stop-point file: the pane holds the
  // built-in stop points, which give the caret's column as "{N}".
  ASSERT_TRUE(Form1->smStopPoints->WideText().contains("<orth></orth> {7}"));
  page->SetText(doc({"<entry>", "  <form><orth></orth></form>", "<orth xml:lang=\"zu\"></orth>",
                     "<gram type=\"nomClass\"></gram>", "<cit><quote></quote></cit>", "</entry>"}));
  page->SetCaretXY(1, 1);
  const QPoint expected[] = {{15, 2}, {21, 3}, {23, 4}, {13, 5}};
  for (const QPoint& caret : expected) {
    editor->FinNextInsertPoint();
    EXPECT_EQ(page->CaretXY(), caret);
  }

  // A column past the fragment puts the caret behind it; "{caret}" and
  // "{N}" mix in one pane.
  Form1->smStopPoints->SetWideText("<pb/> {40}\r\n<ref>{caret}</ref>\r\n{3}");
  page->SetText(doc({"x", "  <pb/>", "<ref></ref>"}));
  page->SetCaretXY(1, 1);
  editor->FinNextInsertPoint();
  EXPECT_EQ(page->CaretXY(), QPoint(8, 2));
  editor->FinNextInsertPoint();
  EXPECT_EQ(page->CaretXY(), QPoint(6, 3));
}

TEST_F(Dispatch, ValidateGoesToTheErrorInTheWholeDocument) {
  const QString schema = writeProgramFile(
      "xsd/test.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.tei-c.org/ns/1.0\" "
      "elementFormDefault=\"qualified\"><xs:element name=\"TEI\"><xs:complexType><xs:sequence>"
      "<xs:element name=\"p\" maxOccurs=\"unbounded\" type=\"xs:string\"/></xs:sequence></xs:complexType>"
      "</xs:element></xs:schema>");
  setTable({"CTRL+SHIFT+V = validate"});
  auto pressValidate = [this] { QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier); };

  // With no schema set, the key shows a message and switches the control window to its
  // configuration tab.
  pressValidate();
  EXPECT_EQ(dialogs.lastMessage(), "You haven't defined a schema yet. Press F2 to activate default settings.");
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsConfig);

  Form1->edSchemaPath->setText(schema);
  editor->SetFullText(doc({"<?xml-stylesheet type=\"text/xsl\" href=\"t.xsl\"?>", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">",
                           "<p>1</p>", "<p>2</p>", "<p>3</p>", "<p>4</p>", "<p>5</p>", "  <q>6</q>", "</TEI>"}),
                      "3", false);
  editor->SwichToEditor(0, KMakeActive);
  page->SetCaretXY(1, 1);
  pressValidate();
  // The message names the document's real line and column, where the caret
  // goes: document line 8 is the second line of the third page.
  EXPECT_TRUE(dialogs.lastMessage().contains("q")) << dialogs.lastMessage().toStdString();
  EXPECT_TRUE(dialogs.lastMessage().contains("\r\n8:3")) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(editor->FindActiveEditorNumber(), 2);
  EXPECT_EQ(editor->GetEditor(2)->CaretY(), 2);
  EXPECT_EQ(editor->GetEditor(2)->CaretX(), 3);
  // The status bar shows the document's line and column along with the page and the line on that
  // page.
  EXPECT_EQ(editor->sbMainEditor->Panel(0)->text(), "3:8 (page 3, line 2)");

  // Index 1 is the second line of page 3, the one holding <q>; an allowed <p> there makes the
  // document valid.
  editor->GetEditor(2)->Lines().SetString(1, "<p>6</p>");
  pressValidate();
  EXPECT_EQ(dialogs.lastMessage(), "Valid");
}

TEST_F(Dispatch, SchemaOfTheControlWindowValidatesTexts) {
  const QString schema = writeProgramFile(
      "xsd/a.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.tei-c.org/ns/1.0\">"
      "<xs:element name=\"a\" type=\"xs:int\"/></xs:schema>");
  Form1->edSchemaPath->setText(schema);
  int32_t line = 0, pos = 0;
  // On success the line is set to -1.
  EXPECT_EQ(Form1->Validate("<a>7</a>", line, pos, true), "Valid");
  EXPECT_EQ(line, -1);
  EXPECT_NE(Form1->Validate("\r\n<a>x</a>", line, pos, true), "Valid");
  EXPECT_EQ(line, 2);
  EXPECT_EQ(Form1->LastSchemaPath, schema.toStdString());

  Form1->edSchemaPath->setText(programPath("xsd/missing.xsd"));
  // A missing schema file gives this result and exactly one message, and no schema stays loaded.
  EXPECT_EQ(Form1->Validate("<a>7</a>", line, pos, true), "Problem with schema");
  EXPECT_EQ(dialogs.messages, QStringList({"No path to schema"}));
  EXPECT_TRUE(Form1->XsdTei.isNull());
}

TEST_F(Dispatch, KeyLanguageAdvancesInTheStatusPanel) {
  Form1->SlLangs->Clear();
  // F8 moves to the next entry of SlLangs and wraps from the last one to the first.
  for (const char* lang : {"-", "fa", "de"}) Form1->SlLangs->Add(lang);
  setTable({"F8 = switchKeyTable"});
  QLabel* panel = editor->sbMainEditor->Panel(2);
  panel->setText("fa");
  QTest::keyClick(page, Qt::Key_F8);
  EXPECT_EQ(panel->text(), "de");
  QTest::keyClick(page, Qt::Key_F8);
  EXPECT_EQ(panel->text(), "-");
}

TEST_F(Dispatch, SelectionIsLookedUpInTheNamedDictionaryWindow) {
  TfrEditor* dictionary = openFile(writeDoc("dict.xml", "<a/>"));
  ASSERT_NE(dictionary, nullptr);
  std::vector<uint16_t> keys;
  // The hook records each key the query pane receives.
  dictionary->smDictQuery->OnKeyDown = [&keys](TSynEdit*, uint16_t& key, TShiftState) { keys.push_back(key); };
  // The argument names the dictionary window by its file name.
  setTable({"ALT+L = lookUpStringInDict(dict.xml)"});
  page->SetText("find me");
  QTest::keyClick(page, Qt::Key_L, Qt::AltModifier);
  EXPECT_TRUE(keys.empty()) << "nothing selected, nothing asked";
  select(page, "me");
  QTest::keyClick(page, Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(dictionary->smDictQuery->Text(), "me");
  // The selection is copied into the query pane and one Return key is sent to it.
  EXPECT_EQ(keys, std::vector<uint16_t>({vk::Return}));
}

TEST_F(Dispatch, FacsimileImageOfTheCurrentPage) {
  setTable({"ALT+I = showImage"});
  const QString image = writeProgramFile("facs/page_007.jpg", "jpg");
  // The only file written is facs/page_007.jpg, for the last <pb> above the caret, whose n is "7";
  // no message means one of the listed patterns found it.
  Form1->smImagePaths->SetWideText(programPath("other/p_{pn}.jpg") + "\r\n" + programPath("facs/page_{pn}.jpg"));
  page->SetText(doc({"<pb n=\"6\" p=\"6\"/>", "<pb n=\"7\" p=\"7\"/>", "text"}));
  page->SetCaretXY(1, 3);
  QTest::keyClick(page, Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  EXPECT_TRUE(frBrowser == nullptr || frBrowser->isVisible());

  // A facs attribute is resolved against XMLBase, and the message names the full path that was
  // tried.
  editor->XMLBase = programPath("facs").toStdString();
  page->SetText(doc({"<pb facs=\"missing.jpg\"/>", "text"}));
  page->SetCaretXY(1, 2);
  QTest::keyClick(page, Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(dialogs.lastMessage(),
            "Image not found. Check the path in xml:base.\r\nCould not find " + programPath("facs/missing.jpg"));
}

TEST_F(Dispatch, CaptionsShowTheBoundKeys) {
  // "F11=checkWellformedNess" has no blanks and is still read; doIndents is bound twice, but only
  // the line without arguments counts.
  setTable({"CTRL+SHIFT+S = saveDocument", "F11=checkWellformedNess", "F4 = doIndents(x)", "F6 = doIndents",
            "ALT+M = goToMacros"});
  editor->InitTextForm();
  EXPECT_EQ(editor->btSave->text(), "Save (CTRL+SHIFT+S)");
  EXPECT_EQ(editor->btWellformedness->text(), "Well-formed (F11)");
  EXPECT_EQ(editor->miDoIndents->text(), "Do indents (F6)") << "a line with arguments changes no caption";
  EXPECT_EQ(editor->btGoToMacros->text(), "Go to macros (ALT+M)");
  // A command with no bound key shows empty brackets.
  EXPECT_EQ(editor->btQuery->text(), "Query ()");

  // A change of the table reaches every open window at once.
  Form1->smShortCuts->SetWideText("CTRL+S = saveDocument");
  // No InitTextForm is called: changing the table alone updates the caption.
  EXPECT_EQ(editor->btSave->text(), "Save (CTRL+S)");

  // A dictionary window reads its own key table.
  editor->smDictShortCuts->SetWideText("CTRL+S = saveDocument\r\nF7 = goToDictSnippets");
  // Once the window's dictionary table is set, the save caption takes the dictionary wording and
  // the key from that table.
  EXPECT_EQ(editor->btSave->text(), "Save dict. (CTRL+S)");
  EXPECT_EQ(editor->pcDict->tabText(editor->pcDict->indexOf(editor->tsDictSnippets)), "Dict. snippets (F7)");
}

TEST_F(Dispatch, DictionaryLayoutAndBackToTheTextLayout) {
  auto tabShown = [](QTabWidget* tabs, QWidget* page) { return tabs->isTabVisible(tabs->indexOf(page)); };
  EXPECT_FALSE(tabShown(editor->PageControl2, editor->tsDict));
  // InitDictForm is called with DocType 1 and InitTextForm later with DocType -1; the shown tabs
  // and controls must follow each call.
  editor->DocType = 1;
  editor->InitDictForm();
  EXPECT_TRUE(tabShown(editor->PageControl2, editor->tsDict));
  EXPECT_FALSE(tabShown(editor->PageControl2, editor->tsAnnots));
  EXPECT_FALSE(tabShown(editor->pcDict, editor->tsDictProfile)) << "a second display hides the profile";
  EXPECT_FALSE(editor->cbQueryTemplates->isEnabled());
  EXPECT_TRUE(editor->edXMLFN->isHidden());
  EXPECT_TRUE(editor->btStructure->isHidden());
  editor->DocType = -1;
  editor->InitTextForm();
  EXPECT_FALSE(tabShown(editor->PageControl2, editor->tsDict));
  EXPECT_FALSE(tabShown(editor->pcDict, editor->tsTextImport));
  EXPECT_FALSE(editor->edXMLFN->isHidden());
}
