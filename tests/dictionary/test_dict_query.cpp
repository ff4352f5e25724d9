// Queries and the results list: local queries over the dictionary
// document, remote queries against the test service, record loading and
// moving, the query history and its file, the list's popup menu and the
// failures that must leave list and editor as they were.
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include "dict_fixture.h"
#include "lz_clipboard.h"
#include "lz_synedit.h"
#include "unitdictfuncs.h"

// Adds nothing to DictTest, so each TEST_F below gets that fixture's editor openers, fake dialogs
// and test server.
class DictQuery : public DictTest {};

// The name is a prefix chosen by the flag ("queries_" or "importtext_"), then the dictionary name,
// then the caption. The caption loses "EDITOR: " and ".xml", and every '/' or '\\' becomes '_'.
// For example, "a/b" with "c\\d.xml" gives "importtext_a_b_c_d.txt".
TEST(QueryHistoryName, NameFollowsDictionaryAndCaption) {
  EXPECT_EQ(QueryHistoryFileName("mydict", "EDITOR: mydict_xprofile.xml", false), "queries_mydict_mydict_xprofile.txt");
  EXPECT_EQ(QueryHistoryFileName("a/b", "EDITOR: c\\d.xml", true), "importtext_a_b_c_d.txt");
}

// A placeholder with no value disappears together with the text that joins it to the rest. For
// example, "{example}: {lemma}{mwu} [{pos}]" on an entry with empty pos gives just "bona": the ":
// " and the " []" go.
TEST(DisplayString, TemplateLeavesNoEmptyMarks) {
  // Each case pairs a record and a template with the line the list must show.
  struct Case {
    std::string xml, templ, display;
  };
  const Case cases[] = {
      {Entry("e1", "bona", ""), "{example}: {lemma}{mwu} [{pos}]", "bona"},
      {"<entry xml:id=\"e2\"><form type=\"stem\"><orth>ba</orth></form><form type=\"lemma\"><orth>bona</orth></form>"
       "<gram type=\"pos\">v</gram></entry>",
       "{stem}: {lemma} [{pos}]", "ba: bona [v]"},
      {"<entry xml:id=\"e3\"><form type=\"multiWordUnit\"><orth>in situ</orth></form></entry>",
       "{example}{stem}: {lemma}{mwu} [{pos}]", "in situ"},
      {Example("x1", "Carpe diem."), "{example}{stem}: {lemma}{mwu} [{pos}]", "Carpe diem."},
  };
  // Each case must also yield a non-empty identifier through the out parameter. Streaming c.xml
  // names the failing record.
  for (const Case& c : cases) {
    std::string id;
    EXPECT_EQ(CreateDictLBDisplayString__(c.xml, c.templ, id), c.display) << c.xml;
    EXPECT_FALSE(id.empty());
  }
  // A "released" symbol gives 0 and an "unreleased" symbol gives 1.
  EXPECT_EQ(GetReleasedStatus("<symbol value=\"released\"/>"), 0);
  EXPECT_EQ(GetReleasedStatus("<symbol value=\"unreleased\"/>"), 1);
}

TEST_F(DictQuery, LocalQueryListsAndLoadsTheFirstRecord) {
  // "bon" matches two entries and the multiword unit but not "malus". The example sentence, which
  // lies outside the entries, must not appear in a lemma query.
  TfrEditor* editor = openLocal(Dictionary(
      Entry("e1", "bona", "adj") + Entry("e2", "bonum") +
          "<entry xml:id=\"m1\"><form type=\"multiWordUnit\"><orth>bona fide</orth></form></entry>" + Entry("e3", "malus"),
      Example("x1", "bona fide emit")));
  query(editor, "lemma", "bon");
  // Lines keep document order. An entry with no part of speech given shows "[n]", and the
  // multiword unit shows no brackets.
  EXPECT_EQ(lines(editor->lbDictResults), QStringList({"bona [adj]", "bonum [n]", "bona fide"}));
  // S3 holds the record kind and S4 holds the source ("locDict" for a local dictionary).
  EXPECT_EQ(item(editor->lbDictResults, 2)->S3, "mwu");
  EXPECT_EQ(item(editor->lbDictResults, 0)->S4, "locDict");
  EXPECT_EQ(panel(editor->sbDictID, 2), "e1");
  // The item panel shows position and count, "1:3" for the first of three.
  EXPECT_EQ(panel(editor->sbDictItem, 1), "1:3");
  EXPECT_NE(entryText(editor).find("<orth>bona</orth>"), std::string::npos);
  EXPECT_FALSE(editor->bXMLEditorChanged);
  // The load is no edit: Ctrl+Z has nothing to take back.
  EXPECT_FALSE(editor->GetEditor(0)->isUndoAvailable());
  // A history line is the template label and the query joined by ": ".
  EXPECT_EQ(lines(editor->lbDictQueryHistory), QStringList{"lemma: bon"});

  editor->btNextDictRecord->click();
  EXPECT_EQ(panel(editor->sbDictID, 2), "e2");
  editor->btNextDictRecord->click();
  editor->btNextDictRecord->click();  // at the last line it stays there
  EXPECT_EQ(panel(editor->sbDictID, 2), "m1");
  // The position panel agrees: "3:3" at the end of the list.
  EXPECT_EQ(panel(editor->sbDictItem, 1), "3:3");
  editor->miPrevitem->trigger();
  EXPECT_EQ(panel(editor->sbDictID, 2), "e2");

  query(editor, "example", "fide");
  EXPECT_EQ(lines(editor->lbDictResults), QStringList{"bona fide emit"});
  EXPECT_EQ(item(editor->lbDictResults, 0)->S3, "cit");
  // The newest query goes to the top of the history.
  EXPECT_EQ(lines(editor->lbDictQueryHistory), QStringList({"example: fide", "lemma: bon"}));
}

TEST_F(DictQuery, EmptyResultEmptiesTheEditor) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  query(editor, "lemma", "bo");
  ASSERT_EQ(panel(editor->sbDictID, 2), "e1");
  query(editor, "lemma", "zz");
  EXPECT_EQ(editor->lbDictResults->count(), 0);
  // No results means no record: the editor and the identifier panel are both cleared.
  EXPECT_EQ(entryText(editor), "");
  EXPECT_EQ(panel(editor->sbDictID, 2), "");
}

TEST_F(DictQuery, SelectionFillsTheQueryAndHistoryKeepsOneLine) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona") + Entry("e2", "malus")));
  editor->cbQueryTemplates->setCurrentText("lemma");
  editor->smDictQuery->SetText("ma\r\nbo");
  // Only the selected text "ma" is sent as the query, so only "malus" is found.
  editor->smDictQuery->SetSelection(1, 3);  // "ma"
  uint16_t key = vk::Return;
  editor->smDictQuery->OnKeyDown(editor->smDictQuery, key, {});
  // Return is consumed by the query box, so it adds no line break to the text.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(lines(editor->lbDictResults), QStringList{"malus [n]"});
  // The history stores the box's whole text on one line, with the line break turned into a space,
  // not just the selection.
  EXPECT_EQ(lines(editor->lbDictQueryHistory), QStringList{"lemma: ma bo"});
  key = vk::Return;
  editor->smDictQuery->OnKeyDown(editor->smDictQuery, key, {});
  // Repeating the same query does not add a second history line.
  EXPECT_EQ(editor->lbDictQueryHistory->count(), 1);
}

TEST_F(DictQuery, InvalidXPathLeavesTheListAsItWas) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  query(editor, "lemma", "bo");
  // The unclosed predicate makes the XPath invalid.
  editor->smQueryTemplates->SetText("<queryTemplate label=\"bad\">//tei:entry[</queryTemplate>");
  query(editor, "bad", "x");
  // The failure shows exactly one box, and the list and shown record from the earlier query stay
  // as they were.
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(lines(editor->lbDictResults), QStringList{"bona [n]"});
  EXPECT_EQ(panel(editor->sbDictID, 2), "e1");
}

TEST_F(DictQuery, ChangedRecordKeepsTheWindowWhereItIs) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona") + Entry("e2", "bonus")));
  query(editor, "lemma", "bon");
  // Inserting "<oops>" leaves the shown record ill-formed.
  editor->GetEditor(0)->SetSelText("<oops>");
  ASSERT_TRUE(editor->bXMLEditorChanged);
  const std::string edited = entryText(editor);
  editor->lbDictResults->setCurrentRow(1);
  // Row 1 is selected, but loading it fails because the current record would first have to be
  // parsed. The selection is put back to row 0.
  editor->GetDictEntry(true);
  EXPECT_EQ(editor->lbDictResults->currentRow(), 0);
  EXPECT_EQ(dialogs.lastMessage(), "Could not retrieve entry: maybe the current entry is not wellformed.");
  // The edit is neither saved nor thrown away, and the changed flag stays set.
  EXPECT_EQ(entryText(editor), edited);
  // The parser's reason with its line and position.
  EXPECT_TRUE(QRegularExpression("\\(\\d+,\\d+\\)$").match(editor->Label1->text()).hasMatch()) << editor->Label1->text().toStdString();
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

TEST_F(DictQuery, HistoryIsKeptForTheNextWindow) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  // Two queries, so the history file must hold them newest first.
  query(editor, "lemma", "b");
  query(editor, "lemma", "bo");
  editor->smImportText->SetText("Arma virumque cano");
  const QString caption = editor->Caption();
  // Closing the window writes both history files. With an empty dictionary name, the name gets a
  // double underscore: "queries__lex_xprofile.txt".
  delete editor;
  const QString history = programPath("data/queries__lex_xprofile.txt");
  // Lines are written with CRLF, newest first.
  EXPECT_EQ(gs::test::ReadFile(history), "lemma: bo\r\nlemma: b\r\n");
  EXPECT_EQ(gs::test::ReadFile(programPath("data/importtext__lex_xprofile.txt")), "Arma virumque cano\r\n");
  // Opening the same profile again reads both files back into the new window.
  TfrEditor* again = openFile(programPath("docs/lex_xprofile.xml"));
  EXPECT_EQ(again->Caption(), caption);
  EXPECT_EQ(lines(again->lbDictQueryHistory), QStringList({"lemma: bo", "lemma: b"}));
  EXPECT_EQ(again->smImportText->Text(), "Arma virumque cano");
  // A double-click puts a history line back into the query box.
  again->lbDictQueryHistory->setCurrentRow(1);
  // Double-clicking the line "lemma: b" splits it at ": " into the template choice and the query
  // text.
  again->lbDictQueryHistoryDblClick();
  EXPECT_EQ(again->cbQueryTemplates->currentText(), "lemma");
  EXPECT_EQ(again->smDictQuery->Text(), "b");
}

TEST_F(DictQuery, SortingAndThePopupMenu) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "Cara") + Entry("e2", "bona", "adj") + Entry("e3", "avis")));
  query(editor, "all entries", "");
  // Unsorted, the lines keep document order.
  EXPECT_EQ(lines(editor->lbDictResults), QStringList({"Cara [n]", "bona [adj]", "avis [n]"}));
  editor->btNextDictRecord->click();
  ASSERT_EQ(panel(editor->sbDictID, 2), "e2");
  editor->MenuItem_sort_items->trigger();
  // The sort ignores case: "avis", "bona", "Cara". A plain byte compare would put "Cara" first.
  EXPECT_EQ(lines(editor->lbDictResults), QStringList({"avis [n]", "bona [adj]", "Cara [n]"}));
  // After the sort, the selection follows the record shown (bona), not the row number.
  EXPECT_EQ(editor->lbDictResults->currentRow(), 1);  // the line of the record shown

  editor->MenuItem_ress_2_clpbrd->trigger();
  const QString clip = gs::clipboardText();
  // The popup copies every result record, all three full entries, to the clipboard.
  EXPECT_TRUE(clip.startsWith("<entry"));
  EXPECT_EQ(clip.count("<entry "), 3);

  editor->cbSorted->setChecked(false);
  query(editor, "all entries", "");
  editor->cbSorted->setChecked(true);
  // Ticking the box sorts the list, and the record shown is then e3, the first line.
  EXPECT_EQ(lines(editor->lbDictResults).first(), "avis [n]");
  EXPECT_EQ(panel(editor->sbDictID, 2), "e3");
}

TEST_F(DictQuery, RealDictionariesWithUntypedForms) {
  // lat-deu gives its entries identifiers; eng-nld, like most, does not.
  struct Case {
    const char* file;
    QString query;
    const char* headword;
    bool ids;
  };
  // The second case has no entry identifiers, so it checks the lines that have no ID.
  const Case cases[] = {{"lat-deu.tei", "bon", "bon", true}, {"eng-nld.tei", "Brit", "British", false}};
  for (const Case& c : cases) {
    const QString real = gs::test::SharedDataDir() + "/tei/" + c.file;
    // GTEST_SKIP returns from the whole test, so if the first file is missing the second is not
    // tried.
    if (!QFile::exists(real)) GTEST_SKIP() << "no shared TEI data";
    // The dictionary name is the file name up to its first dot, for example "lat-deu".
    TfrEditor* editor = openLocal(gs::test::ReadFile(real).toStdString(), QString(c.file).section('.', 0, 0));
    ASSERT_FALSE(editor->dcDict.isNull());
    // The next question asked during this query is answered No.
    if (!c.ids) dialogs.answerNo();
    query(editor, "lemma", c.query);
    ASSERT_GT(editor->lbDictResults->count(), 0) << c.file;
    // The line shows the headword: the entry's orth, its forms having no type.
    const QString line = editor->lbDictResults->item(0)->text();
    EXPECT_TRUE(line.startsWith(c.headword)) << c.file << ": " << line.toStdString();
    EXPECT_EQ(item(editor->lbDictResults, 0)->S3, "entry");
    // S1 holds the record's identifier, which is empty exactly for the file without identifiers.
    EXPECT_EQ(item(editor->lbDictResults, 0)->S1.empty(), !c.ids);
    // The headword is the line up to " [", and it must appear as an orth in the loaded record.
    const std::string headword = line.section(" [", 0, 0).toStdString();
    EXPECT_NE(entryText(editor).find(">" + headword + "</orth>"), std::string::npos)
        << c.file << ": " << entryText(editor);
  }
}

// ---- remote

TEST_F(DictQuery, RemoteQueryNeedsAPassword) {
  // This window is opened against the test service, which records each request it receives.
  TfrEditor* editor = openRemote();
  // The window is open: its status line no longer says it is opening.
  EXPECT_EQ(editor->sbMainEditorMessages->Panel(0)->text(), "");
  // Without a login the query stops before any request is sent, and the window switches to its
  // configuration page.
  query(editor, "lemma", "bo");
  EXPECT_EQ(dialogs.messages, QStringList{"I need a userID and password"});
  EXPECT_TRUE(server->Requests().empty());
  EXPECT_EQ(editor->pcDict->currentWidget(), editor->tsDictConfig);
}

TEST_F(DictQuery, RemoteQueryListsAndLoadsRecords) {
  TfrEditor* editor = openRemote();
  server->AddRecord("lex", Entry("e1", "bona", "adj"));
  server->AddRecord("lex", Entry("e2", "bonum"));
  server->AddRecord("lex", Entry("e3", "malus"));
  // This template passes the query text to the service unchanged.
  editor->smQueryTemplates->SetText("<queryTemplate label=\"lemma\">{subQuery}</queryTemplate>");
  login(editor);
  query(editor, "lemma", "bon");
  // One request for the result list and one to load its first record.
  ASSERT_EQ(server->Requests().size(), 2u);
  EXPECT_EQ(server->Requests()[0].target, "/kvr/lex?q=bon&resSel=&langid=zu");
  EXPECT_EQ(server->Requests()[1].target, "/kvr/lex/entry/e1");
  EXPECT_EQ(lines(editor->lbDictResults), QStringList({"bona [adj]", "bonum [n]"}));
  // Lines from the service carry "remoteDict" as their source, and panel 1 shows the record kind.
  EXPECT_EQ(item(editor->lbDictResults, 1)->S4, "remoteDict");
  EXPECT_EQ(panel(editor->sbDictID, 1), "entry");
  EXPECT_EQ(panel(editor->sbDictID, 2), "e1");
  EXPECT_NE(entryText(editor).find("<orth>bona</orth>"), std::string::npos);
  // Moving on loads the next record with no error box.
  editor->btNextDictRecord->click();
  EXPECT_EQ(panel(editor->sbDictID, 2), "e2");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DictQuery, QueryToAServiceThatNeverAnswersEndsAtTheTimeOutWithTheWindowAnswering) {
  TfrEditor* editor = openRemote();
  editor->smQueryTemplates->SetText("<queryTemplate label=\"lemma\">{subQuery}</queryTemplate>");
  login(editor);
  // Time enough for the window's three answers below on a busy machine.
  SetConfVal(gs::KHttpTimeoutKey, "3", false);
  // The scripted answer does not arrive within the time-out.
  server->ScriptNext({200, "", 60000, std::nullopt});
  // The window's timers fire while the query waits; at the first a second
  // Enter is pressed, which sends nothing.
  int ticksWhileWaiting = 0;
  QTimer ticker;
  // Ticks are counted only while a command runs, and counting stops at three. The first tick sends
  // a second query, which must be refused while the first one runs.
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (!editor->CommandRunning() || ticksWhileWaiting == 3) return;
    if (++ticksWhileWaiting == 1) query(editor, "lemma", "ma");
  });
  // The ticks can only fire because the waiting query keeps processing events.
  ticker.start(20);
  query(editor, "lemma", "bo");
  // Three ticks means the window kept answering while it waited.
  EXPECT_EQ(ticksWhileWaiting, 3);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Error:getKVRRecord: Timeout: ")) << dialogs.lastMessage().toStdString();
  // The refused query sent nothing, so the server saw a single request.
  EXPECT_EQ(server->Requests().size(), 1u);
  EXPECT_EQ(editor->lbDictResults->count(), 0);
  EXPECT_FALSE(editor->CommandRunning());
}

TEST_F(DictQuery, AWaitingQueryShowsWhatItWaitsForAndItsCancelEndsItAtOnce) {
  TfrEditor* editor = openRemote();
  editor->smQueryTemplates->SetText("<queryTemplate label=\"lemma\">{subQuery}</queryTemplate>");
  login(editor);
  SetConfVal(gs::KHttpTimeoutKey, "60", false);
  server->ScriptNext({200, "", 60000, std::nullopt});
  // Clicks Cancel in the waiting dialog once, and records whether it did and what the dialog
  // showed.
  const CancelOnceWaiting cancel;
  // A query in a non-Latin script goes out like any other.
  query(editor, "lemma", "کتاب");
  ASSERT_TRUE(cancel.clicked()) << "no waiting dialog with a Cancel was shown";
  EXPECT_EQ(cancel.shownText(), "Waiting for the dictionary service (getKVRRecord) ...");
  // The user asked for it: no error box (the service's 60 s time-out
  // would have given one).
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastMessage().toStdString();
  // A cancelled query lists nothing and leaves no command running.
  EXPECT_EQ(editor->lbDictResults->count(), 0);
  EXPECT_FALSE(editor->CommandRunning());
}

TEST_F(DictQuery, ARequestFromAnotherWindowWhileOneWaitsIsRefusedNotHeldBack) {
  TfrEditor* waiting = openRemote();
  // A second window on the same service and table, from a profile written for it.
  const QString secondProfile = writeDoc(
      "second_xprofile.xml", QByteArray::fromStdString(ProfileText("remoteTEIDict", "", server->BaseUrl(), "lex")));
  TfrEditor* second = openFile(secondProfile);
  ASSERT_NE(second, waiting);
  for (TfrEditor* editor : {waiting, second}) {
    editor->smQueryTemplates->SetText("<queryTemplate label=\"lemma\">{subQuery}</queryTemplate>");
    login(editor);
  }
  // Clears the messages from the two logins so that only the refusal is captured.
  dialogs.messages.clear();
  SetConfVal(gs::KHttpTimeoutKey, "60", false);
  server->ScriptNext({200, "", 60000, std::nullopt});
  // The second window asks while the first one's query waits; then the
  // first is cancelled as a user would.
  QStringList whileWaiting;
  bool asked = false;
  QTimer poll;
  // Fires once, while the first window's request is under way: the second window queries and its
  // messages are captured.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (asked || !waiting->CommandRunning()) return;
    asked = true;
    query(second, "lemma", "ma");
    whileWaiting = dialogs.messages;
  });
  poll.start(10);
  const CancelOnceWaiting cancel;
  // Blocks until the dialog's Cancel ends the wait; the timer fires during it.
  query(waiting, "lemma", "bo");
  ASSERT_TRUE(cancel.clicked());
  // The second request is refused at once with a reason, not queued, so only one request reached
  // the server.
  EXPECT_EQ(whileWaiting, QStringList{"Error:getKVRRecord: Refused: another request to a dictionary service is still "
                                      "under way"});
  EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(DictQuery, FailingRecordLoadKeepsTheShownRecord) {
  TfrEditor* editor = openRemote();
  server->AddRecord("lex", Entry("e1", "bona"));
  server->AddRecord("lex", Entry("e2", "bonum"));
  editor->smQueryTemplates->SetText("<queryTemplate label=\"lemma\">{subQuery}</queryTemplate>");
  login(editor);
  query(editor, "lemma", "bon");
  const std::string shown = entryText(editor);
  // The next record request fails with status 500 and an empty body.
  server->ScriptNext({500, "", 0, std::string("")});
  editor->lbDictResults->setCurrentRow(1);
  editor->GetDictEntry(true);
  EXPECT_EQ(dialogs.lastMessage(), "Error:getKVRRecord: HttpError: 500 Internal Server Error");
  EXPECT_EQ(entryText(editor), shown);
  EXPECT_EQ(panel(editor->sbDictID, 2), "e1");
  // After the failure the selection goes back to row 0 and the shown record e1 stays.
  EXPECT_EQ(editor->lbDictResults->currentRow(), 0);
}

TEST_F(DictQuery, BadAnswersLeaveTheListAsItWas) {
  TfrEditor* editor = openRemote();
  server->AddRecord("lex", Entry("e1", "bona"));
  editor->smQueryTemplates->SetText("<queryTemplate label=\"lemma\">{subQuery}</queryTemplate>");
  login(editor);
  query(editor, "lemma", "b");
  ASSERT_EQ(editor->lbDictResults->count(), 1);
  const std::string shown = entryText(editor);
  // A truncated result set and an empty body both leave the previous list and record in place.
  for (const std::string& answer : {std::string("<results><result id=\"x\">"), std::string("")}) {
    server->ScriptNext({200, "", 0, answer});
    query(editor, "lemma", "b");
    EXPECT_EQ(lines(editor->lbDictResults), QStringList{"bona [n]"});
    EXPECT_EQ(entryText(editor), shown);
  }
  // An HTTP error is reported with its status text, and the list still holds its one line.
  server->ScriptNext({401, "", 0, std::string("Unauthorized")});
  query(editor, "lemma", "b");
  EXPECT_EQ(dialogs.lastMessage(), "Error:getKVRRecord: HttpError: 401 Unauthorized");
  EXPECT_EQ(editor->lbDictResults->count(), 1);
}

TEST_F(DictQuery, ResultsWithoutIdOrTabAndLargeAnswers) {
  TfrEditor* editor = openRemote();
  login(editor);
  // The first result has no ID, the second has an ID but no tab, and 300 more are well-formed: 302
  // results in all.
  std::string answer = "<results xml:space=\"preserve\"><result type=\"entry\">\tx</result>"
                       "<result id=\"t1\" type=\"entry\">no tab</result>";
  for (int i = 0; i < 300; ++i)
    answer += "<result id=\"r" + std::to_string(i) + "\" type=\"entry\">\t" + Entry("r" + std::to_string(i), "w") + "</result>";
  answer += "</results>";
  // Answering No to the large-result question skips parsing of the records.
  dialogs.answerNo();
  ASSERT_TRUE(editor->DictResults2ListBox(answer, editor->lbDictResults));
  EXPECT_EQ(dialogs.questions, QStringList{"Result set contains 302 items. Do you want to parse input?"});
  // Without parsing, a line shows its ID.
  EXPECT_EQ(editor->lbDictResults->item(0)->text(), "t1");
  EXPECT_EQ(item(editor->lbDictResults, 0)->S2, "");
  // 301 lines: the result without an ID is left out of the list and shown in a box instead.
  EXPECT_EQ(editor->lbDictResults->count(), 301);
  ASSERT_EQ(dialogs.messages.size(), 1);  // the result without an ID is shown
  EXPECT_TRUE(dialogs.messages[0].startsWith("<result type=\"entry\">"));
}

TEST_F(DictQuery, SavedItemsMakeOneTeiDictionary) {
  TfrEditor* editor = openRemote();
  server->AddRecord("lex", Entry("e1", "bona"));
  server->AddRecord("lex", Example("x1", "bona fide"));
  server->SetHeader("lex", "<teiHeader xmlns=\"http://www.tei-c.org/ns/1.0\"><fileDesc/></teiHeader>");
  // "*" as the template returns every record; the table name sets the saved file's prefix.
  editor->smQueryTemplates->SetText("<queryTemplate label=\"all\">*</queryTemplate>");
  editor->edTablename->setText("lex");
  login(editor);
  query(editor, "all", "");
  ASSERT_EQ(editor->lbDictResults->count(), 2);
  editor->MenuItem_save_as_tei_dict->trigger();
  // Exactly one file is written to data/dicttemp. Its name starts with the table name and contains
  // no ':'.
  const QStringList saved = QDir(programPath("data/dicttemp")).entryList(QDir::Files);
  ASSERT_EQ(saved.size(), 1);
  EXPECT_TRUE(saved[0].startsWith("lex_"));
  EXPECT_FALSE(saved[0].contains(':'));
  const std::string text = gs::test::ReadFile(programPath("data/dicttemp/") + saved[0]).toStdString();
  const gs::XmlDocument doc = X_CreateDoc_TX(text, true);
  ASSERT_TRUE(X_IsLoaded(doc));
  // Entries and examples are placed in separate divs, and the service's header is included once.
  EXPECT_EQ(doc.selectNodes("//tei:div[@type=\"entries\"]/tei:entry").length(), 1);
  EXPECT_EQ(doc.selectNodes("//tei:div[@type=\"examples\"]/tei:cit").length(), 1);
  EXPECT_EQ(doc.selectNodes("//tei:teiHeader").length(), 1);
  // Saving does not change the shown record.
  EXPECT_EQ(panel(editor->sbDictID, 2), "e1");
}

TEST_F(DictQuery, LookUpCommandRunsTheQueryOfTheNamedWindow) {
  TfrEditor* dictionary = openLocal(Dictionary(Entry("e1", "bona") + Entry("e2", "malus")));
  TfrEditor* text = openFile(writeDoc("text.xml", "<p>malus</p>"));
  // The selection runs from 4 to before 9, which picks "malus" out of "<p>malus</p>".
  text->GetEditor(0)->SetSelection(4, 9);
  // The target window is found by its caption, and its results list receives the query.
  text->LookupStringInDict(dictionary->Caption().toStdString());
  EXPECT_EQ(lines(dictionary->lbDictResults), QStringList{"malus [n]"});
  EXPECT_EQ(panel(dictionary->sbDictID, 2), "e2");
}

TEST_F(DictQuery, SecondRequestIsRefusedWhileOneRuns) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  // While the busy flag is set the query is refused and lists nothing; once it is cleared, the
  // same query runs.
  editor->DictBusy = true;
  query(editor, "lemma", "bo");
  EXPECT_EQ(editor->lbDictResults->count(), 0);
  editor->DictBusy = false;
  query(editor, "lemma", "bo");
  EXPECT_EQ(editor->lbDictResults->count(), 1);
}
