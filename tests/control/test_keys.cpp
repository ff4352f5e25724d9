// The shortcut table's look-ups, its check against the offered command
// names, its page controls, and the translation-key pane.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "control_fixture.h"
#include "lz_widgets_statusbar.h"

namespace {

// A keys document in CRLF lines, with two "//xml:lang=" headers and one key line under each. Tests
// that parse it expect 2 keys.
const char* const kKeys =
    "<keys xml:space=\"preserve\">\r\n//xml:lang=fa\r\na_=\xC4\x81\r\n//xml:lang=de\r\na:=\xC3\xA4\r\n</keys>\r\n";

// Gathers the pane's lines in order, so a whole table can be compared at once.
QStringList paneLines(const TSynEdit* pane) {
  QStringList lines;
  for (int i = 0; i < pane->Lines().Count(); ++i) lines << pane->Lines().WideStrings(i);
  return lines;
}

}  // namespace

class ShortcutTable : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    createControlWindow();
    dialogs.messages.clear();  // the settings store of a fresh folder is missing
  }
  // The lines are joined with CRLF and nothing follows the last one, so the whole table is
  // replaced and ends on its last line.
  void setTable(const QStringList& lines) { Form1->smShortCuts->SetWideText(lines.join("\r\n")); }
};

// GetFunctions uses the last non-comment line whose key matches exactly after trimming. "ctrl+q"
// finds nothing, so the match is case-sensitive. The line is split at its first "=", so "F6 = a =
// b" gives "a = b". "CTRL+S" does not match "CTRL+SHIFT+S". The padded CTRL+Q line overrides the
// earlier one and is trimmed to "doIndents;validate".
TEST_F(ShortcutTable, CommandsOfTheLastLineWhoseTrimmedKeyMatches) {
  setTable({
      "// CTRL+Q = validate",
      "CTRL+Q = doIndents",
      "F5=reloadDocument",
      "  CTRL+Q   =  doIndents;validate  ",
      "ALT+X",
      "CTRL+SHIFT+S = saveDocument",
      "F6 = a = b",
  });
  const struct {
    const char* key;
    const char* commands;
  } cases[] = {
      {"CTRL+Q", "doIndents;validate"},
      {"F5", "reloadDocument"},
      {"ALT+X", ""},  // a line without "=" matches with an empty command list
      {"ctrl+q", ""},
      {"CTRL+S", ""},
      {"F6", "a = b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Form1->GetFunctions(Form1->smShortCuts, c.key), c.commands) << c.key;

  // GetFunctions_SL splits the commands at ";", so CTRL+Q gives 2 entries. The blank after the
  // first ";" in the F7 line still gives 3. Each returned list is freed with DestroyStringList.
  TStringList* commands = Form1->GetFunctions_SL("CTRL+Q");
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(commands->Count(), 2);
  DestroyStringList(commands);
  setTable({"F7 = doIndents; validate;saveDocument"});
  commands = Form1->GetFunctions_SL("F7");
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(commands->Count(), 3);
  DestroyStringList(commands);
}

// GetKeyString uses the last line whose command begins with the asked text, ignoring case, so both
// "saveDocument" and "save" find the F2 line. The key is the text before the first blank, and a
// line with no blank gives the whole line.
TEST_F(ShortcutTable, KeyOfTheLastLineThatAssignsACommand) {
  setTable({
      "CTRL+S = saveDocument",
      "F2 = SAVEDOCUMENT(x)",
      "F11=checkWellformedNess",
      "ALT+V = validate",
  });
  const struct {
    const char* command;
    const char* key;
  } cases[] = {
      {"saveDocument", "F2"},
      {"save", "F2"},  // a command that begins with the asked text counts too
      {"checkWellformedNess", "F11=checkWellformedNess"},  // no blank: the whole line
      {"validate", "ALT+V"},
      {"showQueryDialog", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Form1->GetKeyString(c.command), c.key) << c.command;
}

// FindSubstString uses the last line that begins exactly with the key. The commented line and the
// " {lang}=it" line, which starts with a blank, are passed over. The value "  de " is trimmed to
// "de", and the key is case-sensitive.
TEST_F(ShortcutTable, SubstitutionOfTheLastLineBeginningWithTheKey) {
  setTable({
      "{lang}=en",
      "// {lang}=fr",
      "{lang} =  de ",
      " {lang}=it",
      "{other}=x",
  });
  EXPECT_EQ(Form1->FindSubstString("{lang}"), "de");
  EXPECT_EQ(Form1->FindSubstString("{other}"), "x");
  EXPECT_EQ(Form1->FindSubstString("{LANG}"), "");
  EXPECT_EQ(Form1->FindSubstString("{none}"), "");
}

TEST_F(ShortcutTable, KeyLanguagesCycleInTableOrder) {
  Form1->SlLangs->Clear();
  // An empty language list gives an empty result plus one message.
  EXPECT_EQ(Form1->SwitchKeyAssignments("fa"), "");
  EXPECT_EQ(dialogs.messages, QStringList({"No key languages assigned"}));

  Form1->smTranslationKeys->SetText(kKeys);
  // F5 in the pane parses it and fills SlLangs.
  QTest::keyClick(Form1->smTranslationKeys, Qt::Key_F5);
  ASSERT_GE(Form1->SlLangs->Count(), 3);
  const std::string first = Form1->SlLangs->Strings(0);
  const std::string last = Form1->SlLangs->Strings(Form1->SlLangs->Count() - 1);
  // The language after the given one is returned, so "fa" gives "de". The last one wraps to the
  // first, and an unknown name also gives the first.
  EXPECT_EQ(Form1->SwitchKeyAssignments("fa"), "de");
  EXPECT_EQ(Form1->SwitchKeyAssignments(last), first);
  EXPECT_EQ(Form1->SwitchKeyAssignments("xx"), first);
  EXPECT_EQ(Form1->SwitchKeyAssignments(first), Form1->SlLangs->Strings(1));
}

TEST_F(ShortcutTable, CheckFunctionsMarksLinesWithoutOfferedCommands) {
  setTable({
      "// a comment",
      "",
      "CTRL+Q = VALIDATE",
      "F5 = doIndents; validate",
      "F6 = validate (x, y)",
      "F7 = doIndents;noSuchCommand",
      "F8 = formatDictEntry",
      "lonely line",
      "{lang}=de",
      "F9 = validate",
  });
  Form1->CheckFunctions();
  const QStringList once = {
      "// a comment",
      "",
      "CTRL+Q = VALIDATE",
      "F5 = doIndents; validate",
      "F6 = validate (x, y)",
      "??? F7 = doIndents;noSuchCommand",
      "??? F8 = formatDictEntry",  // known to the table, but not offered
      "??? lonely line",
      "??? {lang}=de",
      "F9 = validate",
  };
  EXPECT_EQ(paneLines(Form1->smShortCuts), once);
  // The prefix becomes part of the key, so "F8" no longer finds its line.
  EXPECT_EQ(Form1->GetFunctions(Form1->smShortCuts, "F8"), "") << "a marked line no longer matches its key";

  // A second run prefixes the still unmatched F7 line again, while matching lines stay as they
  // are.
  Form1->CheckFunctions();
  EXPECT_EQ(Form1->smShortCuts->Lines().WideStrings(5), "??? ??? F7 = doIndents;noSuchCommand");
  EXPECT_EQ(Form1->smShortCuts->Lines().WideStrings(2), "CTRL+Q = VALIDATE");
}

TEST_F(ShortcutTable, FunctionBoxOffersTheCommandNamesAndInsertsOne) {
  // The box holds the offered command names, 123 of them, starting with addDocID.
  ASSERT_EQ(Form1->cbFuncs->count(), 123);
  EXPECT_EQ(Form1->cbFuncs->itemText(0), "addDocID");
  setTable({"F5 = "});
  Form1->smShortCuts->SetCaretXY(6, 1);
  Form1->cbFuncs->setCurrentText("validate");
  QTest::keyClick(Form1->cbFuncs, Qt::Key_Return);
  EXPECT_EQ(Form1->smShortCuts->WideText(), "F5 = validate");
}

TEST_F(ShortcutTable, CtrlSWritesTheTableAndConfirmsOrReportsTheFailure) {
  Form1->edShortCutsFile->setText(programPath("conf/myKeys"));
  setTable({"F5 = validate"});
  // Both Ctrl+Shift+S here and Ctrl+S below save. The file gets a CRLF after the last line, and
  // the key adds no text to the table.
  QTest::keyClick(Form1->smShortCuts, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialogs.messages, QStringList({"Saved to " + programPath("conf/myKeys")}));
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/myKeys")), "F5 = validate\r\n");
  EXPECT_EQ(Form1->smShortCuts->WideText(), "F5 = validate") << "the key typed nothing";

  dialogs.messages.clear();
  QDir().mkpath(programPath("conf/aFolder"));
  // A folder as the target cannot be written, and the message names that path.
  Form1->edShortCutsFile->setText(programPath("conf/aFolder"));
  QTest::keyClick(Form1->smShortCuts, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.messages, QStringList({"Could not write " + programPath("conf/aFolder")}));
}

TEST_F(ShortcutTable, EnterInTheFileFieldLoadsTheTableUnlessItCannotBeRead) {
  const QString file = writeProgramFile("conf/other", "F1 = doIndents\r\n");
  setTable({"F5 = validate"});
  Form1->edShortCutsFile->setText(programPath("conf/missing"));
  // An unreadable path leaves the table untouched and raises no message.
  QTest::keyClick(Form1->edShortCutsFile, Qt::Key_Return);
  EXPECT_EQ(Form1->smShortCuts->WideText(), "F5 = validate");
  Form1->edShortCutsFile->setText(file);
  QTest::keyClick(Form1->edShortCutsFile, Qt::Key_Return);
  EXPECT_EQ(Form1->smShortCuts->WideText(), "F1 = doIndents");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ShortcutTable, TranslationKeyPaneSavesParsesAndReloads) {
  const QString keysFile = programPath("conf/keys.xml");
  Form1->edKeysFile->setText(keysFile);
  Form1->smTranslationKeys->SetText(kKeys);
  // The flag is set by hand, so the Ctrl+S below has unsaved edits to write.
  Form1->SmTranslationKeysChanged = true;
  // Every key release re-parses the pane.
  QTest::keyRelease(Form1->smTranslationKeys, Qt::Key_Right);
  EXPECT_EQ(Form1->SlTranslationKeys->Count(), 2);
  EXPECT_EQ(Form1->sb2->Panel(0)->text(), "2 keys loaded");

  // A well-formed pane is saved, confirmed and the edit flag cleared. A broken pane is reported
  // and the file on disk keeps its previous content.
  QTest::keyClick(Form1->smTranslationKeys, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.messages, QStringList({"Saved to " + keysFile}));
  EXPECT_TRUE(gs::test::ReadFile(keysFile).contains("a_="));
  EXPECT_FALSE(Form1->SmTranslationKeysChanged);

  dialogs.messages.clear();
  Form1->smTranslationKeys->SetText("<keys>broken");
  QTest::keyClick(Form1->smTranslationKeys, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.messages, QStringList({"Input is not wellformed."}));
  EXPECT_TRUE(gs::test::ReadFile(keysFile).contains("a_=")) << "the file keeps its content";

  // Return in the file field reloads the saved file, re-parses it and leaves the flag clear. A
  // missing file empties both the pane and the key list.
  QTest::keyClick(Form1->edKeysFile, Qt::Key_Return);
  EXPECT_TRUE(Form1->smTranslationKeys->WideText().contains("a:="));
  EXPECT_EQ(Form1->SlTranslationKeys->Count(), 2);
  EXPECT_FALSE(Form1->SmTranslationKeysChanged) << "a loaded table holds no edits";

  Form1->edKeysFile->setText(programPath("conf/missing.xml"));
  QTest::keyClick(Form1->edKeysFile, Qt::Key_Return);
  EXPECT_TRUE(Form1->smTranslationKeys->WideText().isEmpty());
  EXPECT_EQ(Form1->SlTranslationKeys->Count(), 0);
}

TEST_F(ShortcutTable, TranslationKeyPaneOffersKeysToTheSharedHandlerFirst) {
  Form1->smTranslationKeys->SetText("<keys>\r\n<a>\r\n</a>\r\n</keys>");
  // F3 goes to the handler shared with the editors, which indents the nested element by three
  // blanks.
  QTest::keyClick(Form1->smTranslationKeys, Qt::Key_F3);
  EXPECT_EQ(Form1->smTranslationKeys->Lines().WideStrings(1), "   <a>") << "F3 re-indents";
}
