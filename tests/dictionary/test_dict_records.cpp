// Saving dictionary records: change records of the release status, the
// local write-back and file save with its backup, record deletion, the
// remote update and save under a changed identifier, the header and its
// statistics, and the close query of dictionary windows.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <set>

#include "dict_fixture.h"
#include "dict_ids.h"
#include "dict_records.h"
#include "lz_clipboard.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_time.h"
#include "unitdictfuncs.h"
#include "unitquery.h"

namespace {

// The TEI namespace attribute, with a leading space so it can be spliced straight after an element
// name. Records built with it carry the namespace that the tei: prefixed paths in the identifier
// tests select by.
const std::string KTei = " xmlns=\"http://www.tei-c.org/ns/1.0\"";

// Counts overlapping matches, because each search restarts one character after the last hit:
// countOf("aaa", "aa") is 2. Every caller passes a non-empty part; an empty one would match at
// each position and give the text length plus one.
int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// Each case pairs a status with a fragment its change record must contain, or with an empty string
// when no change record may be added. A real status yields who, when and status features.
// "(status)" yields who and when only. "(no status)" and a blank status add nothing. Special
// characters in the status come back as XML entities, including a tab as a numeric reference.
TEST(ChangeRecords, StatusDecidesTheChangeRecord) {
  const std::string record = "<entry" + KTei + " xml:id=\"e1\">\r\n<form/>\r\n</entry>";
  struct Case {
    std::string status, change;
  };
  const Case cases[] = {
      {"released",
       "<fs type=\"change\"><f name=\"who\"><symbol value=\"ann\"/></f><f name=\"when\"><symbol value=\"2024-03-02\"/></f>"
       "<f name=\"status\"><symbol value=\"released\"/></f></fs>"},
      {"(status)",
       "<fs type=\"change\"><f name=\"who\"><symbol value=\"ann\"/></f><f name=\"when\"><symbol value=\"2024-03-02\"/></f></fs>"},
      {"(no status)", ""},
      {"  ", ""},
      {"a&b \"c\" <d>", "<f name=\"status\"><symbol value=\"a&amp;b &quot;c&quot; &lt;d&gt;\"/></f>"},
      {"in\treview", "<f name=\"status\"><symbol value=\"in&#9;review\"/></f>"},
  };
  for (const Case& c : cases) {
    // The arguments are the record text, the user, the day and the status, in that order.
    const gs::dict::StatusStamp stamp = gs::dict::AddStatusToRecord(record, "ann", "2024-03-02", c.status);
    // No change record means the record text must come back byte for byte.
    if (c.change.empty()) {
      EXPECT_EQ(stamp.changeRecord, "") << c.status;
      EXPECT_EQ(stamp.text, record) << c.status;
      continue;
    }
    EXPECT_NE(stamp.changeRecord.find(c.change), std::string::npos) << c.status;
    // The change record goes on its own line, indented by three spaces, directly before the root's
    // end tag. The search pins that placement without fixing the rest of the layout.
    EXPECT_NE(stamp.text.find("   " + stamp.changeRecord + "\r\n</entry>"), std::string::npos) << stamp.text;
    // The stamped record still parses.
    std::string msg;
    // These receive the parser's error position when the text does not parse; the test only reads
    // the message.
    int32_t line = 0, pos = 0;
    EXPECT_TRUE(X_IsWellFormed(stamp.text, msg, line, pos)) << msg;
  }
}

// A record already stamped for this user, day and status must not get a second feature structure.
// The check must match the stamp after the editor has reflowed it over several lines.
TEST(ChangeRecords, OneChangeRecordPerUserDayAndStatus) {
  const std::string record = "<entry" + KTei + " xml:id=\"e1\">\r\n<form/>\r\n</entry>";
  const gs::dict::StatusStamp first = gs::dict::AddStatusToRecord(record, "ann", "2024-03-02", "released");
  // Laid out again over several lines, as the editor shows a record.
  const std::string laidOut = R_("<f ", "\r\n      <f ", first.text);
  const gs::dict::StatusStamp again = gs::dict::AddStatusToRecord(laidOut, "ann", "2024-03-02", "released");
  // Same user, day and status: no new change record, and the reflowed text is returned unchanged.
  EXPECT_EQ(again.changeRecord, "");
  EXPECT_EQ(again.text, laidOut);
  // Another day or another user adds one.
  EXPECT_EQ(countOf(gs::dict::AddStatusToRecord(laidOut, "ann", "2024-03-03", "released").text, "<fs "), 2);
  EXPECT_EQ(countOf(gs::dict::AddStatusToRecord(laidOut, "bob", "2024-03-02", "released").text, "<fs "), 2);
}

TEST(ChangeRecords, WhereTheChangeRecordGoes) {
  // A root without attributes gets it too.
  EXPECT_NE(gs::dict::AddStatusToRecord("<entry>\r\n<form/>\r\n</entry>", "a", "d", "*").text.find("<fs "),
            std::string::npos);
  // A final line break stays where it was.
  const std::string stampedWithBreak = gs::dict::AddStatusToRecord("<entry>\n<form/>\n</entry>\n", "a", "d", "*").text;
  // The input used bare line feeds, yet the last 10 characters must be the end tag followed by CR
  // LF. The final break survives, but in CR LF form.
  EXPECT_EQ(stampedWithBreak.substr(stampedWithBreak.size() - 10), "</entry>\r\n") << stampedWithBreak;
  // The root name skips a leading XML declaration and works for any element, not only entry.
  EXPECT_EQ(gs::dict::RecordRootName("<?xml version=\"1.0\"?><entry/>"), "entry");
  EXPECT_EQ(gs::dict::RecordRootName("<cit>x</cit>"), "cit");
  // A header never gets one.
  const std::string header = "<teiHeader>\r\n<x/>\r\n</teiHeader>";
  EXPECT_EQ(gs::dict::AddStatusToRecord(header, "a", "d", "*").text, header);
  // The end tag must stand within the last 20 lines.
  std::string longTail = "<entry>\r\n<form/>\r\n</entry>";
  // Twenty comment lines after the end tag push it out of the 20-line window that is searched, so
  // nothing is stamped.
  for (int i = 0; i < 20; ++i) longTail += "\r\n<!-- " + std::to_string(i) + " -->";
  EXPECT_EQ(gs::dict::AddStatusToRecord(longTail, "a", "d", "*").text, longTail);
  // Nested citations ending on one line are split first.
  const std::string cits = "<cit type=\"example\">\r\n<quote>q</quote><cit><quote>t</quote></cit></cit>";
  // The outer end tag shares a line with the inner citation. It is moved to its own line first,
  // and the stamp goes between, here indented by six spaces.
  const gs::dict::StatusStamp stamped = gs::dict::AddStatusToRecord(cits, "a", "d", "*");
  EXPECT_EQ(stamped.text, "<cit type=\"example\">\r\n<quote>q</quote><cit><quote>t</quote></cit>\r\n      " +
                              stamped.changeRecord + "\r\n</cit>");
}

// CleanRecord treats an own-n attribute on the root as the mark of form numbering. It then drops
// every n, turns each own-n back into n and drops the empty own-n. The sense's own-n of 2 becomes
// n="2", so the cleaned text holds exactly one n attribute.
TEST(ChangeRecords, StoredRecordsLoseTheFormNumbers) {
  // A record the entry form numbered (its root says so) loses the numbers
  // and gets its own n values back.
  const std::string clean = gs::dict::CleanRecord(
      "<entry n=\"0\" own-n=\"\" xml:id=\"e\"><sense n=\"1\" own-n=\"2\"><hi n=\"2\">a</hi> <hi n=\"4\">b</hi></sense></entry>");
  EXPECT_EQ(countOf(clean, " n=\""), 1);
  EXPECT_EQ(clean.find("own-n"), std::string::npos) << clean;
  EXPECT_NE(clean.find("<sense n=\"2\"><hi>a</hi> <hi>b</hi></sense>"), std::string::npos) << clean;
  // Any other record's n attributes are its own: numbered senses, a
  // change's version number.
  const std::string own = "<entry><sense n=\"1\"><cit type=\"trans\"><quote>a</quote></cit></sense>"
                          "<sense n=\"2\"/><note n=\"x\">b</note></entry>";
  // Without that root mark, CleanRecord returns the record unchanged, numbered senses and all.
  EXPECT_EQ(gs::dict::CleanRecord(own), own);
}

// The backup goes into a backup folder beside the file, with an underscore and the stamp put
// before the last extension. The extension keeps its case. A dot in a folder name does not count
// as an extension. A name without an extension gets the stamp at its end.
TEST(ChangeRecords, BackupNamesTakeTheStampBeforeTheExtension) {
  const std::pair<std::string, std::string> cases[] = {
      {"/d/dict.xml", "/d/backup/dict_2024_03_02_14_05_09.xml"},
      {"/d/dict.XML", "/d/backup/dict_2024_03_02_14_05_09.XML"},
      {"/d/data.xml.d/dict.xml", "/d/data.xml.d/backup/dict_2024_03_02_14_05_09.xml"},
      {"/d/dictionary", "/d/backup/dictionary_2024_03_02_14_05_09"},
  };
  for (const auto& [file, backup] : cases) EXPECT_EQ(gs::dict::DictBackupPath(file, "2024_03_02_14_05_09"), backup);
}

// An empty dictionary still yields all ten measures, each with quantity 0. They are wrapped in a
// change element whose when attribute is the time passed in, and records is the first measure.
TEST(ChangeRecords, LocalStatisticsCountTenMeasures) {
  const gs::XmlDocument empty = X_CreateDoc_TX(Dictionary(""), true);
  const std::string none = gs::dict::LocalStatistics(empty, "2024-03-02T10:00:00");
  EXPECT_EQ(countOf(none, "quantity=\"0\""), 10);
  EXPECT_EQ(none.rfind("<change when=\"2024-03-02T10:00:00\">\r\n<measure type=\"records\"", 0), 0u);
  const std::string released = "<fs><f name=\"status\"><symbol value=\"released\"/></f></fs>";
  // Three entries (e1, e2 and the multi-word unit m) plus two citations give 5 records. Three of
  // them, e1, m and x2, carry the released status, hence released = 3.
  const gs::XmlDocument dict = X_CreateDoc_TX(
      Dictionary(Entry("e1", "a", "n", released) + Entry("e2", "b") +
                     "<entry xml:id=\"m\"><form type=\"multiWordUnit\"><orth>a b</orth></form>" + released + "</entry>",
                 Example("x1", "q") + "<cit type=\"example\" xml:id=\"x2\"><quote>r</quote>" + released + "</cit>"),
      true);
  const std::string counts = gs::dict::LocalStatistics(dict, "t");
  for (const char* expected :
       {"\"records\" quantity=\"5\"", "\"entries\" quantity=\"3\"", "\"lemmas\" quantity=\"2\"",
        "\"releasedLemmas\" quantity=\"2\"", "\"mwus\" quantity=\"1\"", "\"releasedMWUs\" quantity=\"1\"",
        "\"releasedLemmasMWUs\" quantity=\"2\"", "\"cits\" quantity=\"2\"", "\"releasedCits\" quantity=\"1\"",
        "\"released\" quantity=\"3\""})
    EXPECT_NE(counts.find(expected), std::string::npos) << expected;
}

// The new change goes right after the line holding the last change's end tag, with when set to the
// given day. Each measure line of the answer is wrapped in item and indented by five spaces.
TEST(ChangeRecords, RemoteStatisticsGoAfterTheLastChange) {
  const std::string header =
      "<teiHeader>\r\n<revisionDesc>\r\n<change when=\"x\">a\r\n</change>\r\n</revisionDesc>\r\n</teiHeader>";
  const std::string answer = "<change when=\"\">\r\n<measure type=\"entries\" quantity=\"3\"/>\r\n</change>";
  const gs::dict::HeaderStatistics inserted = gs::dict::InsertStatistics(header, answer, "2024-03-02");
  EXPECT_TRUE(inserted.inserted);
  EXPECT_EQ(inserted.header,
            "<teiHeader>\r\n<revisionDesc>\r\n<change when=\"x\">a\r\n</change>\r\n<change when=\"2024-03-02\">\r\n"
            "     <item><measure type=\"entries\" quantity=\"3\"/></item>\r\n</change>\r\n</revisionDesc>\r\n</teiHeader>");
  // Items are not wrapped again; a "Z" before a closing quote goes.
  const gs::dict::HeaderStatistics items =
      gs::dict::InsertStatistics(header, "<change when=\"2024-01-01T10:00Z\"><item><measure/></item></change>", "d");
  // Measures already wrapped in item are copied as they are, and a Z directly before a closing
  // quote is removed from the timestamp.
  EXPECT_NE(items.header.find("<change when=\"2024-01-01T10:00\"><item><measure/></item></change>"), std::string::npos);
  // Without the pair of lines, or in a header that does not parse, nothing goes in.
  EXPECT_FALSE(gs::dict::InsertStatistics("<teiHeader><revisionDesc/></teiHeader>", answer, "d").inserted);
  // A change whose end tag does not begin its line is no place for them.
  EXPECT_FALSE(gs::dict::InsertStatistics("<teiHeader>\r\n<revisionDesc>\r\n<change>a</change>\r\n</revisionDesc>\r\n</teiHeader>",
                                          answer, "d").inserted);
  // Both end-tag lines are present here, but the header does not parse, so nothing is inserted.
  EXPECT_FALSE(gs::dict::InsertStatistics("<teiHeader>\r\n</change>\r\n</revisionDesc>", answer, "d").inserted);
}

// ---- the local window

class DictRecords : public DictTest {
 protected:
  // Opens the dictionary in a local window and runs a lemma query, so the first matching record is
  // in the entry editor.
  TfrEditor* openAndLoad(const std::string& dictionary, const QString& lemma) {
    TfrEditor* editor = openLocal(dictionary);
    query(editor, "lemma", lemma);
    return editor;
  }
  // Replaces the record in the entry editor as a user edit.
  static void edit(TfrEditor* editor, const std::string& from, const std::string& to) {
    // Selecting from position 1 to one past the end covers the whole text. Replacing the selection
    // counts as a user edit, which is what sets the editor's changed flag.
    TSynEdit* entry = editor->GetEditor(0);
    entry->SetSelection(1, entry->WideText().size() + 1);
    entry->SetSelText(R_(from, to, entry->Text()));
  }
  // Reads the file behind the default window name, which the local save writes to.
  std::string dictFile() const { return gs::test::ReadFile(programPath("docs/lex.xml")).toStdString(); }
};

TEST_F(DictRecords, ReleasedRecordKeepsOneChangeRecordPerDay) {
  // A pinned clock makes the change record's day and the backup names predictable.
  gs::PinClock(QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9)));
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona") + Entry("e2", "bonus")), "bon");
  editor->edUser->setText("ann");
  editor->cbDictStatus->setCurrentText("released");
  // Each round writes the edited record back and then reloads it, so the next edit starts from the
  // stored text with its stamp. All three rounds share user, day and status, so only the first
  // adds a change record.
  for (int round = 0; round < 3; ++round) {
    edit(editor, "tr_bona", "tr_bona" + std::to_string(round));
    EXPECT_TRUE(editor->ReturnDictEntry(true));
    EXPECT_FALSE(editor->bXMLEditorChanged);
    editor->GetDictEntry(true);
  }
  const std::string stored = editor->FindDictRecord("e1").xml();
  EXPECT_EQ(countOf(stored, "<fs type=\"change\">"), 1) << stored;
  EXPECT_NE(stored.find("tr_bona2"), std::string::npos);
  EXPECT_NE(stored.find("<symbol value=\"2024-03-02\"/>"), std::string::npos);
  EXPECT_TRUE(editor->DictChanged);
  // The line shows the tick of a released record once it is shown again.
  EXPECT_EQ(editor->lbDictResults->item(0)->text(), "bona [n]");
}

TEST_F(DictRecords, ChangeRecordNamesTheLoginNameWhenTheUserFieldIsEmpty) {
  // The user field is left empty, so the stamp falls back to the login name taken from the
  // environment.
  qputenv("USER", "lexi");
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona")), "bon");
  editor->cbDictStatus->setCurrentText("released");
  edit(editor, "tr_bona", "good");
  // Moving to the next record writes the edited one back, and that write stamps it.
  editor->btNextDictRecord->click();
  EXPECT_NE(editor->FindDictRecord("e1").xml().find("<f name=\"who\"><symbol value=\"lexi\"/>"), std::string::npos)
      << editor->FindDictRecord("e1").xml();
}

TEST_F(DictRecords, SaveWritesTheDictionaryAfterADatedBackup) {
  gs::PinClock(QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9)));
  const std::string original =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE TEI SYSTEM \"freedict-P5.dtd\">\r\n" +
      R_("\n", "\r\n", Dictionary(Entry("e1", "bona")).substr(Dictionary("").find('\n') + 1));
  TfrEditor* editor = openAndLoad(original, "bon");
  edit(editor, "tr_bona", "good");
  // The key goes in by reference to the editor's key handler, so Ctrl+S takes the same path a
  // keystroke would.
  uint16_t key = 'S';
  editor->GetEditor(0)->OnKeyDown(editor->GetEditor(0), key, ssCtrl);
  EXPECT_EQ(dialogs.lastMessage(), "Saved dictionary to \r\n    " + programPath("docs/lex.xml"));
  // The backup is named from the pinned clock time and holds the file as it was before the save.
  EXPECT_EQ(gs::test::ReadFile(programPath("docs/backup/lex_2024_03_02_14_05_09.xml")).toStdString(), original);
  const std::string saved = dictFile();
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE TEI SYSTEM \"freedict-P5.dtd\">\r\n<TEI", 0), 0u)
      << saved.substr(0, 200);
  EXPECT_NE(saved.find("good"), std::string::npos);
  // Every line feed in the saved file belongs to a CR LF pair, as in the original.
  EXPECT_EQ(countOf(saved, "\n"), countOf(saved, "\r\n"));  // the file's line ends
  EXPECT_FALSE(editor->DictChanged);
  EXPECT_FALSE(editor->bXMLEditorChanged);
  // A second save in the same second keeps the first backup.
  editor->SaveStandaloneDict();
  EXPECT_EQ(QDir(programPath("docs/backup")).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(gs::test::ReadFile(programPath("docs/backup/lex_2024_03_02_14_05_09.xml")).toStdString(), original);
}

// Saving one dictionary leaves the changed mark of another window alone
// (both name fields empty, as they are by default).
TEST_F(DictRecords, SavingOneDictionaryKeepsAnotherOnesChanges) {
  // The second window has its own name and so its own file, lex2.xml.
  TfrEditor* first = openAndLoad(Dictionary(Entry("e1", "bona")), "bon");
  TfrEditor* second = openLocal(Dictionary(Entry("f1", "casa") + Entry("f2", "cattus")), "lex2");
  query(second, "lemma", "ca");
  edit(second, "tr_casa", "house");
  second->btNextDictRecord->click();
  ASSERT_TRUE(second->DictChanged);
  // Only the first window's dictionary is saved, so the second window's changed flag must stay
  // set.
  first->SaveStandaloneDict();
  EXPECT_TRUE(second->DictChanged);
  // The queued Yes answers the save question on close, which then writes lex2.xml and lets the
  // window close.
  dialogs.answerYes();
  bool canClose = true;
  second->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(dialogs.questions.last(), "Dictionary data was changed. Do you want to save");
  EXPECT_NE(gs::test::ReadFile(programPath("docs/lex2.xml")).indexOf("<quote>house</quote>"), -1);
}

TEST_F(DictRecords, MissingDictionaryFileOffersASaveDialog) {
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona")), "bon");
  // With the file gone, the save has to ask for a path, and the queued text answer supplies one.
  QFile::remove(programPath("docs/lex.xml"));
  const QString elsewhere = programPath("docs/lex2.xml");
  dialogs.answerText(elsewhere);
  // The flag is set by hand so that the save has something to do.
  editor->DictChanged = true;
  EXPECT_TRUE(editor->SaveStandaloneDict());
  EXPECT_NE(gs::test::ReadFile(elsewhere).indexOf("bona"), -1);
  // Cancelling the path dialog makes the save return false, keeps the changed flag and reports the
  // path it could not write.
  dialogs.answerCancel();
  QFile::remove(elsewhere);
  editor->DictChanged = true;
  EXPECT_FALSE(editor->SaveStandaloneDict());
  EXPECT_TRUE(editor->DictChanged);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Can not save to "));
}

TEST_F(DictRecords, ChangedIdentifiers) {
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona") + Entry("e2", "bonus")), "bon");
  // A free identifier moves the record and its line.
  edit(editor, "xml:id=\"e1\"", "xml:id=\"e9\"");
  EXPECT_TRUE(editor->ReturnDictEntry(true));
  EXPECT_EQ(panel(editor->sbDictID, 2), "e9");
  EXPECT_EQ(item(editor->lbDictResults, 0)->S1, "e9");
  EXPECT_FALSE(editor->FindDictRecord("e9").isNull());
  EXPECT_TRUE(editor->FindDictRecord("e1").isNull());
  // A taken one is refused, the record stays changed.
  edit(editor, "xml:id=\"e9\"", "xml:id=\"e2\"");
  EXPECT_FALSE(editor->ReturnDictEntry(true));
  EXPECT_EQ(dialogs.messages.mid(dialogs.messages.size() - 2),
            QStringList({"ID of this entry exists", "Cannot save. ID (e2) exists."}));
  EXPECT_TRUE(editor->bXMLEditorChanged);
  EXPECT_EQ(panel(editor->sbDictID, 2), "e9");
  // So is a temporary one.
  edit(editor, "xml:id=\"e2\"", "xml:id=\"tmp_1\"");
  EXPECT_FALSE(editor->ReturnDictEntry(true));
  EXPECT_EQ(dialogs.lastMessage(), "Change ID. tmp_ is not allowed");
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

// Two records that share an xml:id (a fault many dictionaries carry): each
// line shows and takes back its own record, not the first of that id.
TEST_F(DictRecords, RecordsSharingAnIdentifierKeepTheirOwnLines) {
  // Both entries carry e1, so the window has to track records by line, not by identifier.
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona") + Entry("e1", "bonus")), "bon");
  ASSERT_EQ(lines(editor->lbDictResults), QStringList({"bona [n]", "bonus [n]"}));
  editor->btNextDictRecord->click();
  EXPECT_NE(editor->GetEditor(0)->Text().find("tr_bonus"), std::string::npos) << editor->GetEditor(0)->Text();
  edit(editor, "tr_bonus", "good");
  // Moving back writes the edit into the second record. The search for tr_bonus then finds nothing
  // anywhere, while tr_bona is still intact in the first record.
  editor->btPrevDictRecord->click();
  EXPECT_NE(editor->GetEditor(0)->Text().find("tr_bona"), std::string::npos) << editor->GetEditor(0)->Text();
  const std::string entries = editor->dcDict.xml();
  EXPECT_NE(entries.find("<quote>tr_bona</quote>"), std::string::npos);
  EXPECT_NE(entries.find("<quote>good</quote>"), std::string::npos);
  EXPECT_EQ(entries.find("tr_bonus"), std::string::npos);
}

TEST_F(DictRecords, RecordGoneFromTheDictionaryStaysChanged) {
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona")), "bon");
  // Removes the record from the document behind the editor's back, so the write-back finds no
  // record to replace.
  editor->FindDictRecord("e1").parentNode().removeChild(editor->FindDictRecord("e1"));
  edit(editor, "tr_bona", "x");
  // The write-back fails with a message, and the edit stays pending.
  EXPECT_FALSE(editor->ReturnDictEntry(true));
  EXPECT_EQ(dialogs.lastMessage(), "Could not find ID.");
  EXPECT_TRUE(editor->bXMLEditorChanged);
  EXPECT_EQ(editor->lbDictResults->item(0)->text(), "bona [n]");
}

TEST_F(DictRecords, LocalDeletionAndTheCloseQuestion) {
  TfrEditor* editor = openAndLoad(Dictionary(Entry("e1", "bona") + Entry("e2", "bonus") + Entry("e3", "bonum")), "bon");
  // Selects the second line, so e2 is the record deleted.
  editor->btNextDictRecord->click();
  dialogs.answerYes();
  // Yes to the confirmation removes e2 from the document and from the list, and the following
  // record e3 opens.
  editor->miDeleteDictRecord->trigger();
  EXPECT_EQ(dialogs.questions.last(), "Do you really want to delete this record?");
  EXPECT_TRUE(editor->FindDictRecord("e2").isNull());
  EXPECT_EQ(lines(editor->lbDictResults), QStringList({"bona [n]", "bonum [n]"}));
  EXPECT_EQ(panel(editor->sbDictID, 2), "e3");
  EXPECT_TRUE(editor->DictChanged);
  // No keeps it.
  dialogs.answerNo();
  // With No queued, the open record e3 stays.
  editor->DeleteDictRecord();
  EXPECT_FALSE(editor->FindDictRecord("e3").isNull());
  // Closing asks to save the dictionary; Abort keeps the window.
  dialogs.answerAbort();
  bool canClose = true;
  editor->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(dialogs.questions.last(), "Dictionary data was changed. Do you want to save");
  // Yes saves the dictionary before closing, and the saved file no longer holds the deleted
  // record.
  dialogs.answerYes();
  editor->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(dictFile().find("bonus"), std::string::npos);
}

TEST_F(DictRecords, HeaderLoadsGetsStatisticsAndSaves) {
  TfrEditor* editor = openLocal(Dictionary(Entry("e1", "bona")));
  // Loads the dictionary header into the header editor and records its identifier.
  editor->Button8->click();
  EXPECT_NE(editor->smHeader->Text().find("<teiHeader"), std::string::npos);
  EXPECT_EQ(editor->SHeaderID, "hd");
  // The statistics appear in a message, and the same text goes to the clipboard.
  editor->btGetStatistics->click();
  EXPECT_TRUE(dialogs.lastMessage().contains("<measure type=\"entries\" quantity=\"1\"/>"));
  EXPECT_EQ(gs::clipboardText(), dialogs.lastMessage());
  editor->smHeader->SetText(R_("<title>Test</title>", "<title>Renamed</title>", editor->smHeader->Text()));
  // Writes the edited header back into the dictionary document. Afterwards exactly one teiHeader
  // exists, so the old header is replaced rather than added to.
  editor->Button27->click();
  EXPECT_EQ(dialogs.lastMessage(), "Header data returnedf.");
  EXPECT_EQ(editor->SelectDictDOM().selectSingleNode("//tei:teiHeader//tei:title").text(), "Renamed");
  EXPECT_EQ(editor->SelectDictDOM().selectNodes("//tei:teiHeader").length(), 1);
  // A header that does not parse is refused before anything changes.
  editor->smHeader->SetText("<teiHeader><title>x</teiHeader>");
  editor->Button27->click();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("The header is not well-formed"));
  EXPECT_EQ(editor->SelectDictDOM().selectSingleNode("//tei:teiHeader//tei:title").text(), "Renamed");
}

TEST_F(DictRecords, EntryAndSenseIdentifiers) {
  TfrEditor* editor = openAndLoad(
      Dictionary("<entry xml:id=\"e1\"><form type=\"lemma\"><orth>-ba-</orth></form><sense><def>a</def>"
                 "<sense><def>b</def></sense></sense><sense><def>c</def></sense></entry>"),
      "-ba");
  // The entry identifier is built from the orth that this path selects. Dashes around "-ba-" are
  // dropped, and a three-digit counter gives ba_001.
  editor->edIDXpath->setText("tei:form/tei:orth");
  editor->edEntryIDTemplate->setText("PLOM.{id}");
  editor->btCreateEntryID->click();
  EXPECT_NE(entryText(editor).find("xml:id=\"PLOM.ba_001\""), std::string::npos) << entryText(editor);
  EXPECT_TRUE(editor->bXMLEditorChanged);
  // In the resulting identifiers, {topID} becomes ba_001 without the PLOM. prefix, and {rn} counts
  // senses from 0 in document order.
  editor->edSenseIDTemplate->setText("PLOM.s_{topID}_{rn}");
  editor->btCreateSenseIDs->click();
  for (const char* id : {"PLOM.s_ba_001_0", "PLOM.s_ba_001_1", "PLOM.s_ba_001_2"})
    EXPECT_NE(entryText(editor).find(std::string("xml:id=\"") + id + "\""), std::string::npos) << id;
  // Document order: the nested sense is number 1.
  const std::string text = entryText(editor);
  EXPECT_LT(text.find("<def>a</def>"), text.find("PLOM.s_ba_001_1"));
  EXPECT_LT(text.find("PLOM.s_ba_001_1"), text.find("<def>b</def>"));
}

// ---- the remote window

class RemoteRecords : public DictTest {
 protected:
  // Puts two records on the test server, logs in and queries bona. Then the request log is cleared
  // so each test sees only its own requests.
  TfrEditor* openAndLoad() {
    TfrEditor* editor = openRemote();
    server->AddRecord("lex", InTei(Entry("e1", "bona")));
    server->AddRecord("lex", InTei(Entry("e2", "bonus")));
    editor->smQueryTemplates->SetText("<queryTemplate label=\"lemma\">{subQuery}</queryTemplate>");
    // As if the profile held this template.
    editor->smQueryTemplatesChanged = false;
    login(editor);
    query(editor, "lemma", "bona");
    server->ClearRequests();
    return editor;
  }
  static void edit(TfrEditor* editor, const std::string& from, const std::string& to) {
    TSynEdit* entry = editor->GetEditor(0);
    entry->SetSelection(1, entry->WideText().size() + 1);
    entry->SetSelText(R_(from, to, entry->Text()));
  }
  // Reduces each logged request to its method and target, for comparing whole sequences.
  std::vector<std::string> sent() const {
    std::vector<std::string> lines;
    for (const auto& request : server->Requests()) lines.push_back(request.method + " " + request.target);
    return lines;
  }
};

TEST_F(RemoteRecords, UnchangedIdentifierSendsOnePut) {
  TfrEditor* editor = openAndLoad();
  edit(editor, "<orth>bona</orth>", "<orth n=\"4\">bona</orth>");
  editor->genericSave();
  // The identifier is unchanged, so exactly one PUT goes to that record's address and no
  // identifier check is made.
  EXPECT_EQ(sent(), std::vector<std::string>{"PUT /kvr/lex/entry/e1"});
  // An n the user gave (the entry form is off) is the record's own.
  EXPECT_NE(server->Requests()[0].body.find("<orth n=\"4\">bona</orth>"), std::string::npos);
  EXPECT_EQ(server->Requests()[0].header("Content-Type"), "application/xml");
  EXPECT_FALSE(editor->bXMLEditorChanged);
  EXPECT_NE(server->Record("lex", "e1")->find("<orth n=\"4\">bona</orth>"), std::string::npos);
}

TEST_F(RemoteRecords, ChangedFreeIdentifierCreatesThenDeletes) {
  TfrEditor* editor = openAndLoad();
  edit(editor, "xml:id=\"e1\"", "xml:id=\"e7\"");
  editor->genericSave();
  // The new identifier is checked first, then the record is created under it, and only after that
  // is the old one deleted. If the create fails, the old record survives.
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /kvr_idcheck/lex/e7", "POST /kvr/lex/entry", "DELETE /kvr/lex/entry/e1"}));
  EXPECT_EQ(server->RecordIds("lex"), (std::vector<std::string>{"e2", "e7"}));
  EXPECT_EQ(panel(editor->sbDictID, 2), "e7");
  EXPECT_EQ(item(editor->lbDictResults, 0)->S1, "e7");
  EXPECT_FALSE(editor->bXMLEditorChanged);
}

TEST_F(RemoteRecords, TakenOrUnverifiableIdentifierSendsNothing) {
  TfrEditor* editor = openAndLoad();
  // The check finds e2 taken, so nothing but the check is sent and the edit stays pending.
  edit(editor, "xml:id=\"e1\"", "xml:id=\"e2\"");
  editor->genericSave();
  EXPECT_EQ(sent(), std::vector<std::string>{"GET /kvr_idcheck/lex/e2"});
  EXPECT_EQ(dialogs.lastMessage(), "ID of this entry exists");
  EXPECT_TRUE(editor->bXMLEditorChanged);
  server->ClearRequests();
  edit(editor, "xml:id=\"e2\"", "xml:id=\"e8\"");
  // The check's answer holds an empty result. The identifier cannot be confirmed as free, so again
  // only the check is sent and the server keeps e1 and e2.
  server->ScriptNext({200, "", 0, std::string("<results><result></result></results>")});
  editor->genericSave();
  EXPECT_EQ(sent(), std::vector<std::string>{"GET /kvr_idcheck/lex/e8"});
  EXPECT_TRUE(editor->bXMLEditorChanged);
  EXPECT_EQ(server->RecordIds("lex"), (std::vector<std::string>{"e1", "e2"}));
}

TEST_F(RemoteRecords, CancelledIdentifierCheckSavesNothingWithoutAMessage) {
  TfrEditor* editor = openAndLoad();
  edit(editor, "xml:id=\"e1\"", "xml:id=\"e7\"");
  // A 60-second timeout keeps the delayed reply waiting long enough for the Cancel button to be
  // clicked.
  SetConfVal(gs::KHttpTimeoutKey, "60", false);
  server->ScriptNext({200, "", 60000, std::nullopt});
  const CancelOnceWaiting cancel;
  editor->genericSave();
  ASSERT_TRUE(cancel.clicked()) << "no waiting dialog with a Cancel was shown";
  // The user asked for it: no box claims the service failed.
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(sent(), std::vector<std::string>{"GET /kvr_idcheck/lex/e7"});
  EXPECT_TRUE(editor->bXMLEditorChanged);
  // After the cancel, the record keeps its old identifier and stays changed.
  EXPECT_EQ(panel(editor->sbDictID, 2), "e1");
}

TEST_F(RemoteRecords, FailingCreateLeavesRecordAndServiceAsTheyWere) {
  TfrEditor* editor = openAndLoad();
  edit(editor, "xml:id=\"e1\"", "xml:id=\"e7\"");
  // The first scripted reply lets the check pass, and the second makes the create fail with status
  // 500.
  server->ScriptNext({200, "", 0, std::nullopt});  // the identifier check
  server->ScriptNext({500, "", 0, std::string("disk full")});
  editor->genericSave();
  // No DELETE follows the failed create, so the server keeps both records and the window keeps e1.
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /kvr_idcheck/lex/e7", "POST /kvr/lex/entry"}));
  EXPECT_TRUE(editor->bXMLEditorChanged);
  EXPECT_EQ(panel(editor->sbDictID, 2), "e1");
  EXPECT_EQ(server->RecordIds("lex"), (std::vector<std::string>{"e1", "e2"}));
  // A failed update is no save either.
  edit(editor, "xml:id=\"e7\"", "xml:id=\"e1\"");
  // Back on e1 the save is a plain update. A 200 answer whose body is "conflict" still counts as a
  // failure, reported with the body in its message.
  server->ScriptNext({200, "", 0, std::string("conflict")});
  editor->genericSave();
  EXPECT_EQ(dialogs.lastMessage(), "Saving:update:conflict");
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

TEST_F(RemoteRecords, EntryIdTakesTheFirstFreeCounter) {
  TfrEditor* editor = openAndLoad();
  editor->edIDXpath->setText("tei:form/tei:orth");
  editor->edEntryIDTemplate->setText("{id}");
  // bona_000 and bona_001 are taken on the server, so the first free counter is 002.
  server->AddRecord("lex", InTei(Entry("bona_000", "x")));
  server->AddRecord("lex", InTei(Entry("bona_001", "y")));
  editor->btCreateEntryID->click();
  EXPECT_NE(entryText(editor).find("xml:id=\"bona_002\""), std::string::npos);
  // Three requests reach the server for this one identifier.
  EXPECT_EQ(sent().size(), 3u);
}

TEST_F(RemoteRecords, DeletionStatisticsAndTheCloseQuestion) {
  TfrEditor* editor = openAndLoad();
  // A deletion that fails keeps the line.
  server->ScriptNext({500, "", 0, std::string("no")});
  dialogs.answerYes();
  editor->DeleteDictRecord();
  EXPECT_EQ(editor->lbDictResults->count(), 1);
  dialogs.answerYes();
  editor->DeleteDictRecord();
  EXPECT_EQ(server->RecordIds("lex"), std::vector<std::string>{"e2"});
  EXPECT_EQ(editor->lbDictResults->count(), 0);
  EXPECT_EQ(entryText(editor), "");
  // The statistics request carries autho itself.
  server->SetHeader("lex", "<teiHeader>\r\n<revisionDesc>\r\n<change when=\"x\">a\r\n</change>\r\n</revisionDesc>\r\n</teiHeader>");
  editor->Button8->click();
  editor->btGetStatistics->click();
  // The statistics request carries its own autho header: the user name and the SHA-256 digest of
  // the password, joined by a colon.
  EXPECT_EQ(server->Requests().back().header("autho"), "ann:" + SHA256Encrypt("abc"));
  EXPECT_EQ(dialogs.lastMessage(), "Inserted");
  // The returned measure is wrapped in item and put into the header text shown.
  EXPECT_NE(editor->smHeader->Text().find("<item><measure type=\"entries\" quantity=\"1\"/></item>"), std::string::npos);
  // A changed record is asked about when the window closes.
  query(editor, "lemma", "bonus");
  edit(editor, "tr_bonus", "changed");
  // The close question's Yes tries to save, gets a 500, and so refuses to close. The second Yes
  // saves and closes.
  server->ScriptNext({500, "", 0, std::string("")});
  dialogs.answerYes();
  bool canClose = true;
  editor->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(dialogs.questions.last(), "The record has been changed. Do you want to save it?");
  dialogs.answerYes();
  canClose = true;
  editor->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_NE(server->Record("lex", "e2")->find("changed"), std::string::npos);
}

TEST(Identifiers, TemplatesAndCounters) {
  const std::string record = "<entry" + KTei + "><form><orth>-ba-</orth></form><form><orth>x</orth></form></entry>";
  // The path list is split on |. The blank first alternative is skipped, and the first orth match
  // "-ba-" becomes ba with counter 1 as 001.
  EXPECT_EQ(gs::dict::MakeEntryID(record, " | tei:form/tei:orth", 1, -1, ""), "ba_001");
  // A path that matches nothing is skipped for the next one. Counter 12 pads to 012, and the
  // template's prefix does not show up in the result here.
  EXPECT_EQ(gs::dict::MakeEntryID(record, "tei:none | tei:form/tei:orth", 12, -1, "dash_{id}"), "ba_012");
  // When no path matches, the identifier is empty.
  EXPECT_EQ(gs::dict::MakeEntryID(record, "tei:none", 1, -1, "{id}"), "");

  gs::dict::UsedIds used;
  used.Add("s000");
  // S001 in upper case still blocks s001, so the first candidate with width 3 is s002.
  used.Add("S001");
  // start is passed by reference and advances, so the next call goes on from where the last one
  // stopped and returns s003.
  int start = 0;
  EXPECT_EQ(gs::dict::NextFreeId(used, "s{rn}", "3", start), "s002");
  EXPECT_EQ(gs::dict::NextFreeId(used, "s{rn}", "3", start), "s003");
  int plain = 0;
  // An empty width leaves the counter unpadded, giving s0.
  EXPECT_EQ(gs::dict::NextFreeId(used, "s{rn}", "", plain), "s0");
  // A template without a counter has one candidate.
  int once = 0;
  // Without {rn} the template is its own only candidate. Once it has been handed out, a second
  // call returns empty.
  EXPECT_EQ(gs::dict::NextFreeId(used, "fixed", "", once), "fixed");
  EXPECT_EQ(gs::dict::NextFreeId(used, "fixed", "", once), "");
  // The taken h_0000 sets a four-digit counter, so the next free one is h_0001. A fixed name that
  // is already taken returns empty.
  EXPECT_EQ(gs::dict::FreeCountedId("h_{id}", "<a xml:id=\"h_0000\"/>"), "h_0001");
  EXPECT_EQ(gs::dict::FreeCountedId("head", "<a xml:id=\"head\"/>"), "");
}

// The query window's replacement "In all entries" of a local dictionary:
// each entry the results list names is changed in the dictionary document.
TEST_F(DictRecords, ReplacementInAllEntriesChangesTheListedEntriesOnly) {
  TfrEditor* editor = openAndLoad(
      Dictionary(Entry("e1", "bona") + Entry("e2", "bonus") + Entry("e3", "malus", "adj")), "bon");
  ASSERT_EQ(editor->lbDictResults->count(), 2);
  // The flag is cleared so that only the replacement can set it again.
  editor->DictChanged = false;
  // The replacement runs through the query window. It targets this editor by its caption and
  // applies to the listed entries only.
  frQuery1 = new TfrQuery1();
  frQuery1->cbInAllEntries->setChecked(true);
  frQuery1->cbTargetForms->setEditText(editor->Caption());
  frQuery1->edX->setText(">n<");
  frQuery1->edReplaceBy->setText(">noun<");
  frQuery1->doReplace();
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  for (const char* id : {"e1", "e2"}) {
    const std::string stored = editor->FindDictRecord(id).xml();
    EXPECT_NE(stored.find("<gram type=\"pos\">noun</gram>"), std::string::npos) << stored;
    // Each replaced entry must still carry a single namespace declaration, not one added on top of
    // its own.
    EXPECT_EQ(countOf(stored, "xmlns="), 1) << "the entry keeps its one namespace: " << stored;
  }
  EXPECT_NE(editor->FindDictRecord("e3").xml().find(">adj<"), std::string::npos) << "an unlisted entry stays";
  EXPECT_TRUE(editor->DictChanged);

  // A run that finds nothing leaves the dictionary unchanged.
  editor->DictChanged = false;
  frQuery1->edX->setText("absent");
  frQuery1->doReplace();
  EXPECT_FALSE(editor->DictChanged);
  // The global pointer is reset so that later code does not see a deleted window.
  delete frQuery1;
  frQuery1 = nullptr;
}

// ---- dictionaries as most are written: entries without xml:id and no
// entries division

namespace {

// Builds an entry with no xml:id, using line feeds and space indentation. Tests use this exact
// text to check that layout survives a save.
std::string PlainEntry(const std::string& orth, const std::string& translation) {
  return "      <entry>\n        <form>\n          <orth>" + orth + "</orth>\n        </form>\n        <sense>\n"
         "          <cit type=\"trans\">\n            <quote>" + translation + "</quote>\n          </cit>\n"
         "        </sense>\n      </entry>\n";
}

// Entries sit directly in body, with no entries division around them.
std::string PlainDictionary(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
         "  <teiHeader>\n    <fileDesc><titleStmt><title>Plain</title></titleStmt></fileDesc>\n  </teiHeader>\n"
         "  <text>\n    <body>\n" + entries + "    </body>\n  </text>\n</TEI>\n";
}

// An identifier counts as valid if it is not empty, has no colon and parses as an element name.
bool validName(const std::string& id) {
  std::string msg;
  int32_t line = 0, pos = 0;
  return !id.empty() && id.find(':') == std::string::npos && X_IsWellFormed("<" + id + "/>", msg, line, pos);
}

}  // namespace

TEST_F(DictRecords, EntriesWithoutIdsAreListedOpenedEditedDeletedAndSaved) {
  const std::string original =
      PlainDictionary(PlainEntry("bona", "good") + PlainEntry("bonus", "better") + PlainEntry("casa", "house"));
  TfrEditor* editor = openLocal(original);
  // No answers the offer to give the entries identifiers. The file stays untouched and no backup
  // is made.
  dialogs.answerNo();
  query(editor, "lemma", "bon");
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(dialogs.questions[0].startsWith("The entries of this dictionary have no identifiers"));
  EXPECT_TRUE(dialogs.lastMessage().contains("no record can point to them")) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(dictFile(), original) << "No leaves the file untouched";
  EXPECT_TRUE(QDir(programPath("docs/backup")).isEmpty());

  // The lines show the headwords; the first entry is open.
  EXPECT_EQ(lines(editor->lbDictResults), QStringList({"bona", "bonus"}));
  EXPECT_NE(entryText(editor).find("<orth>bona</orth>"), std::string::npos);

  // An edit goes back into the document when the user moves on, and a new
  // headword shows in its line.
  edit(editor, "<orth>bona</orth>", "<orth>bonae</orth>");
  // Moving on writes the edit back, and the first line now shows the new headword.
  editor->btNextDictRecord->click();
  EXPECT_NE(entryText(editor).find("<orth>bonus</orth>"), std::string::npos);
  EXPECT_EQ(lines(editor->lbDictResults), QStringList({"bonae", "bonus"}));
  editor->btPrevDictRecord->click();
  EXPECT_NE(entryText(editor).find("<orth>bonae</orth>"), std::string::npos);
  edit(editor, "good", "fine");
  editor->btNextDictRecord->click();

  // The record deleted is the one open.
  dialogs.answerYes();
  // The record open at this point is bonus, because of the last move, so it is the one deleted.
  // The document keeps the other two entries.
  editor->miDeleteDictRecord->trigger();
  EXPECT_EQ(lines(editor->lbDictResults), QStringList({"bonae"}));
  EXPECT_EQ(editor->SelectDictDOM().selectNodes("//tei:entry").length(), 2);

  // The offer is made once a window.
  query(editor, "lemma", "ca");
  // The two questions are the identifier offer and the delete confirmation. The new query makes no
  // second offer.
  EXPECT_EQ(dialogs.questions.size(), 2u);

  ASSERT_TRUE(editor->SaveStandaloneDict());
  const std::string saved = dictFile();
  EXPECT_NE(saved.find("<orth>bonae</orth>"), std::string::npos);
  EXPECT_NE(saved.find("<quote>fine</quote>"), std::string::npos);
  EXPECT_EQ(saved.find("bonus"), std::string::npos);
  // A save after No adds no identifiers.
  EXPECT_EQ(saved.find("xml:id"), std::string::npos);
  // Untouched entries keep their layout; the deleted one leaves no empty line.
  EXPECT_NE(saved.find("</entry>\n" + PlainEntry("casa", "house")), std::string::npos) << saved;
}

TEST_F(DictRecords, IdOfferGivesEveryEntryAValidUniqueIdentifierAfterABackup) {
  // This headword is given as raw bytes and used twice, so its two entries need counters 001 and
  // 002.
  const std::string arabic = "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8";
  const std::string original = PlainDictionary(PlainEntry("bona", "a") + PlainEntry("bona", "b") +
                                               PlainEntry("-able", "c") + PlainEntry("comment allez-vous?", "d") +
                                               PlainEntry(arabic, "e") + PlainEntry(arabic, "f"));
  TfrEditor* editor = openLocal(original);
  editor->edEntryIDTemplate->setText("{id}");
  // Yes makes a dated backup at once. The identifiers go into the document, and the file changes
  // only on the next save.
  dialogs.answerYes();
  query(editor, "lemma", "");
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  // The backup holds the file as it was; the file itself waits for a save.
  const QStringList backups = QDir(programPath("docs/backup")).entryList(QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_EQ(gs::test::ReadFile(programPath("docs/backup/" + backups[0])).toStdString(), original);
  EXPECT_EQ(dictFile(), original);
  EXPECT_TRUE(editor->DictChanged);

  std::set<std::string> ids;
  for (int i = 0; i < editor->lbDictResults->count(); ++i) {
    const std::string id = item(editor->lbDictResults, i)->S1;
    EXPECT_TRUE(validName(id)) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 6u);
  // Duplicate headwords get rising counters. A leading dash and a trailing question mark are
  // dropped, and the space and hyphen inside become underscores.
  for (const std::string& id : {std::string("bona_001"), std::string("bona_002"), std::string("able_001"),
                                std::string("comment_allez_vous_001"), arabic + "_001", arabic + "_002"})
    EXPECT_EQ(ids.count(id), 1u) << id;
  // The entries open by their identifier now.
  EXPECT_EQ(panel(editor->sbDictID, 2), item(editor->lbDictResults, 0)->S1);
  ASSERT_TRUE(editor->SaveStandaloneDict());
  EXPECT_EQ(countOf(dictFile(), "<entry xml:id=\""), 6);
}

TEST_F(DictRecords, NewEntryInADictionaryWithoutEntriesDivision) {
  TfrEditor* editor = openLocal(PlainDictionary(PlainEntry("bona", "good") + PlainEntry("casa", "house")));
  editor->edEntryIDTemplate->setText("{id}");
  // No declines the identifier offer, so the entries keep no identifiers, yet a new entry must
  // still find a place.
  dialogs.answerNo();
  query(editor, "lemma", "bon");
  editor->lbEntryTemplNames->setCurrentRow(0);
  editor->lbEntryTemplNamesDblClick();
  EXPECT_FALSE(dialogs.lastMessage().contains("no division")) << dialogs.lastMessage().toStdString();
  // The new entry follows the last entry in the same parent.
  const gs::XmlNode last = editor->SelectDictDOM().selectSingleNode("/tei:TEI/tei:text/tei:body/tei:entry[last()]");
  const std::string newId = panel(editor->sbDictID, 2);
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(last.getAttribute("xml:id"), newId);
  // It gets a headword and an identifier, and is written back on a move.
  TSynEdit* entry = editor->GetEditor(0);
  // The typed text replaces the selection in the new entry, and the identifier is then made from
  // it.
  entry->SetSelText("novum");
  editor->btCreateEntryID->click();
  EXPECT_NE(entryText(editor).find("xml:id=\"novum_001\""), std::string::npos) << entryText(editor);
  // Moving on writes the new record back under its new identifier, without the message that the
  // identifier could not be found.
  editor->btNextDictRecord->click();
  EXPECT_FALSE(editor->FindDictRecord("novum_001").isNull()) << dialogs.messages.join("|").toStdString();
  EXPECT_EQ(dialogs.lastMessage().indexOf("find ID"), -1);
  // Delete removes it, and the save writes the file.
  editor->lbDictResults->setCurrentRow(editor->FindLBPos("novum_001"));
  editor->GetDictEntry(true);
  dialogs.answerYes();
  editor->miDeleteDictRecord->trigger();
  EXPECT_TRUE(editor->FindDictRecord("novum_001").isNull());
  ASSERT_TRUE(editor->SaveStandaloneDict());
  EXPECT_EQ(dictFile().find("novum"), std::string::npos);
  // After the save, the two original entries remain, still without identifiers.
  EXPECT_EQ(countOf(dictFile(), "<entry>"), 2);
}

// Where a new entry goes, over the shapes dictionaries have without an
// entries division: right after the last entry, in that entry's parent.
TEST_F(DictRecords, NewEntryFollowsTheLastEntryWhereverItStands) {
  struct Case {
    const char* name;
    std::string body;
  };
  const std::string two = PlainEntry("bona", "good") + PlainEntry("casa", "house");
  // The cases cover entries directly in body, inside an untyped div, followed by a note, and a
  // lone entry. In each one the new entry must come right after the last existing entry.
  const Case cases[] = {
      {"in the body", two},
      {"in a division without a type", "<div>" + two + "</div>\n"},
      {"a note after the last entry", two + "<note>end</note>\n"},
      {"one entry", PlainEntry("\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8", "book")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens its own window under its own name, so the files and offers do not mix.
    TfrEditor* editor = openLocal(PlainDictionary(c.body), QString("lex%1").arg(++n));
    dialogs.answerNo();
    query(editor, "lemma", "");
    editor->lbEntryTemplNames->setCurrentRow(0);
    editor->lbEntryTemplNamesDblClick();
    const std::string newId = panel(editor->sbDictID, 2);
    const gs::XmlNode added = editor->FindDictRecord(newId);
    ASSERT_FALSE(added.isNull()) << dialogs.messages.join("|").toStdString();
    // The nearest preceding element sibling must be an entry. In the note case this means the new
    // entry goes before the note.
    const gs::XmlNode before = added.selectSingleNode("preceding-sibling::*[1]");
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.nodeName(), "entry");
    EXPECT_TRUE(added.selectSingleNode("following::tei:entry").isNull());
  }
}

TEST_F(DictRecords, NewEntryWithNoPlaceLeavesNothingBehind) {
  // The document has neither entries nor a division, so a new entry has nowhere to go.
  TfrEditor* editor = openLocal("<?xml version=\"1.0\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text/></TEI>\n");
  editor->lbEntryTemplNames->setCurrentRow(0);
  editor->lbEntryTemplNamesDblClick();
  EXPECT_EQ(dialogs.lastMessage(), "The dictionary has no entries and no division for the new record.");
  EXPECT_EQ(editor->lbDictResults->count(), 0);
  EXPECT_EQ(entryText(editor), "");
  // After the refusal, nothing is left in the list or the editor, and no changed flag is set.
  EXPECT_FALSE(editor->bXMLEditorChanged);
  EXPECT_FALSE(editor->DictChanged);
}

TEST_F(DictRecords, SaveWritesOnlyTheChangedRecordsOfRealDictionaries) {
  for (const char* file : {"eng-nld.tei", "swe-eng.tei", "lat-deu.tei"}) {
    QFile real(gs::test::SharedDataDir() + "/tei/" + file);
    // Skipping returns from the whole test, so once the data is missing no file is checked.
    if (!real.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no shared TEI data";
    const QByteArray original = real.readAll();
    const QString name = QString(file).section('.', 0, 0);
    TfrEditor* editor = openLocal(original.toStdString(), name);
    ASSERT_TRUE(editor->SaveStandaloneDict()) << file;
    QFile saved(programPath("docs/" + name + ".xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // A save without edits must reproduce the file byte for byte.
    EXPECT_TRUE(saved.readAll() == original) << file << ": a save without edits keeps every byte";
  }
  // One edited record: the file differs in that record alone.
  QFile real(gs::test::SharedDataDir() + "/tei/eng-nld.tei");
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  const std::string original = real.readAll().toStdString();
  TfrEditor* editor = openLocal(original, "edited");
  dialogs.answerNo();
  query(editor, "lemma", "British");
  edit(editor, "<quote>Brits</quote>", "<quote>Britse</quote>");
  editor->btNextDictRecord->click();
  ASSERT_TRUE(editor->SaveStandaloneDict());
  const std::string saved = gs::test::ReadFile(programPath("docs/edited.xml")).toStdString();
  // The edited record runs from the last entry start tag before its orth to the end tag that
  // follows. Everything before start and after end must match the original.
  const size_t start = original.rfind("<entry>", original.find("<orth>British</orth>"));
  const size_t end = original.find("</entry>", start) + std::string("</entry>").size();
  EXPECT_EQ(saved.substr(0, start), original.substr(0, start));
  // The tail is compared by its length in the original, so the record itself may change in length.
  EXPECT_EQ(saved.substr(saved.size() - (original.size() - end)), original.substr(end));
  // The record stands at its depth in the file.
  EXPECT_NE(saved.find("\n         <entry>\n            <form>\n               <orth>British</orth>"), std::string::npos)
      << saved.substr(start, 400);
  EXPECT_NE(saved.find("\n                  <quote>Britse</quote>"), std::string::npos);
}
