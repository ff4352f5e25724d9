// Replacements and identifiers from the query window, and the ways other
// windows open it: the control window's ShowQuery, the editor's commands
// and Query button, Ctrl+F and Ctrl+R in the file view.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "query_fixture.h"
#include "unitmacros.h"

namespace {

// Ends every line, the last one too, with CRLF to match what pagesText returns.
std::string lines(std::initializer_list<const char*> texts) {
  std::string text;
  for (const char* line : texts) text += std::string(line) + "\r\n";
  return text;
}

// The undo tests send a single Ctrl+Z, so each replacement must undo in one step.
void undoKey(TSynEdit* page) { QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier); }

}  // namespace

class ReplaceFromWindow : public QueryWindowTest {
 protected:
  // Fills the target, search and replacement fields as typed, so "\\n" stays a two-character
  // escape, and then runs doReplace.
  void replace(const QString& target, const QString& search, const QString& by) {
    frQuery1->cbTargetForms->setEditText(target);
    frQuery1->edX->setText(search);
    frQuery1->edReplaceBy->setText(by);
    frQuery1->doReplace();
  }
};

TEST_F(ReplaceFromWindow, AWholeDocumentReplacementIsOneUndoStepAndJoinsLinesAcrossPages) {
  const std::string text = lines({"foo 1", "a", "b", "foo 2", "c", "d", "\xD9\x85\xDB\x8C\xD8\xB2 foo"});
  TfrEditor* editor = openDocument("doc.txt", text);
  // "\n" stands for the pages' line break, also where two pages meet.
  replace("EDITOR: doc.txt", "b\\nfoo", "b foo");
  EXPECT_EQ(pagesText(editor), lines({"foo 1", "a", "b foo 2", "c", "d", "\xD9\x85\xDB\x8C\xD8\xB2 foo"}));
  // "foo" occurs three times, the last one after non-Latin text, which gives the panel's "3
  // replaced".
  replace("EDITOR: doc.txt", "foo", "bar");
  EXPECT_EQ(pagesText(editor), lines({"bar 1", "a", "b bar 2", "c", "d", "\xD9\x85\xDB\x8C\xD8\xB2 bar"}));
  EXPECT_EQ(panel(0), "3 replaced");
  EXPECT_FALSE(frQuery1->isVisible()) << "hidden after the replacement";
  // The undo goes to page 1, yet it restores the whole document as it was before "foo" became
  // "bar": one step covers every page.
  undoKey(editor->GetEditor(1));
  EXPECT_EQ(pagesText(editor), lines({"foo 1", "a", "b foo 2", "c", "d", "\xD9\x85\xDB\x8C\xD8\xB2 foo"}));

  // The logs: each pair once, newest first.
  replace("EDITOR: doc.txt", "foo", "bar");
  // The query log joins "x:", the search, "y:" and the replacement. The replace log joins them
  // with ":". Both keep the "\\n" as typed.
  EXPECT_EQ(paneLines(frQuery1->smQueries), (QStringList{"x:fooy:bar", "x:b\\nfooy:b foo"}));
  EXPECT_EQ(paneLines(frQuery1->smReplaceQueries), (QStringList{"foo:bar", "b\\nfoo:b foo"}));
}

TEST_F(ReplaceFromWindow, ASelectionIsReplacedAloneAsOneStep) {
  TfrEditor* editor = openDocument("doc.txt", lines({"foo foo", "foo"}), "10");
  TSynEdit* page = editor->GetEditor(0);
  // With a selection, only the selected text is searched: the second "foo" across the line break
  // becomes "X", and the first "foo" stays.
  page->SetSelection(5, 12);  // "foo\r\nfo"
  replace("EDITOR: doc.txt", "foo\\nfo", "X");
  EXPECT_EQ(pagesText(editor), lines({"foo Xo"}));
  // After the replacement, the selection covers the new text.
  EXPECT_EQ(page->SelText(), "X");
  undoKey(page);
  EXPECT_EQ(pagesText(editor), lines({"foo foo", "foo"}));
}

TEST_F(ReplaceFromWindow, EveryEditorWindowAndTheRefusals) {
  TfrEditor* one = openDocument("one.txt", lines({"foo"}));
  TfrEditor* two = openDocument("two.txt", lines({"a foo"}));
  // "(all editors)" replaces in every open editor window.
  replace("(all editors)", "foo", "bar");
  EXPECT_EQ(pagesText(one), lines({"bar"}));
  EXPECT_EQ(pagesText(two), lines({"a bar"}));

  // Nothing to replace, no window, no dictionary: nothing changes.
  replace("EDITOR: one.txt", "", "x");
  EXPECT_EQ(panel(0), "Nothing to replace: the search text is empty");
  replace("EDITOR: gone.txt", "bar", "x");
  EXPECT_EQ(panel(0), "No target editor");
  frQuery1->cbInAllEntries->setChecked(true);
  replace("EDITOR: one.txt", "bar", "x");
  EXPECT_EQ(dialogs.messages, QStringList{"This only works with standalone dictionaries"});
  EXPECT_EQ(pagesText(one), lines({"bar"}));
  // The pair "bar:x" appears once although two runs using it were refused. The run with the empty
  // search left no pair in the log.
  EXPECT_EQ(paneLines(frQuery1->smReplaceQueries), (QStringList{"bar:x", "foo:bar"}));
}

TEST_F(ReplaceFromWindow, FilesAreReplacedInWithBackupsAndUnchangedOnesStayUntouched) {
  const QString folder = QDir(programPath("data")).absolutePath() + "/";
  const QString backups = programPath("backups");
  QDir().mkpath(backups);
  Form1->edBackupPath->setText(backups);
  const QByteArray crlf = "<TEI>\r\n  <orth>Haus</orth>\r\n</TEI>\r\n";
  writeProgramFile("data/a.xml", crlf);
  writeProgramFile("data/b.xml", "<TEI><orth>Bau</orth></TEI>\n");
  writeProgramFile("data/c.txtl", "Haus\n\xD8\xA8\xD8\xA7\xD8\xA8 Haus\n");
  writeProgramFile("data/d.txt", "Haus\n");
  writeProgramFile("data/e.xml", "<a>Haus</a><broken>");
  // "*.*" lets the file view show every kind, so the kinds that are not searched are skipped by
  // the replacement itself, not by the filter.
  Form1->FilterComboBox1->setCurrentText("*.*");
  Form1->ShellTreeView1->SetPath(folder);
  Form1->ShellListView1->Refresh();
  const QDateTime untouched = QFileInfo(folder + "b.xml").lastModified();

  // The first run joins the lines in a.xml by matching "\n" against its CRLF. The second run
  // changes c.txtl. b.xml has no match and is not rewritten, and e.xml does not parse.
  replace("(files)", "Haus</orth>\\n", "Heim</orth>");
  replace("(files)", "Haus", "Heim");
  EXPECT_EQ(gs::test::ReadFile(folder + "a.xml"), "<TEI>\r\n  <orth>Heim</orth></TEI>\r\n");
  EXPECT_EQ(gs::test::ReadFile(folder + "b.xml"), "<TEI><orth>Bau</orth></TEI>\n");
  EXPECT_EQ(QFileInfo(folder + "b.xml").lastModified(), untouched);
  EXPECT_EQ(gs::test::ReadFile(folder + "c.txtl"), "Heim\n\xD8\xA8\xD8\xA7\xD8\xA8 Heim\n");
  EXPECT_EQ(gs::test::ReadFile(folder + "d.txt"), "Haus\n") << "no searchable kind";
  EXPECT_EQ(gs::test::ReadFile(folder + "e.xml"), "<a>Haus</a><broken>");
  EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), 2) << "one per written file";
  // The panel shows the last run only: c.txtl changed and e.xml left alone.
  EXPECT_EQ(panel(0), "Files changed: 1, left as they were: 1");
  // The file that was left alone is named in the log; each run says so once.
  EXPECT_EQ(dialogs.messages, QStringList(2, "Files left as they were (the log window names them): 1"));
  // LoggedFilePath recovers the full path from the first log line.
  EXPECT_EQ(TfrProt::LoggedFilePath(frProt->lbProt->item(0)->text()), folder + "e.xml");
  EXPECT_TRUE(frProt->lbProt->item(0)->text().contains("not wellformed"));
}

TEST_F(ReplaceFromWindow, PairsAndPastedTextGoIntoTheFields) {
  // "###" separates search and replacement in a saved pair, and the replacement is trimmed, so "
  // bar " becomes "bar". An item without "###" clears the replacement field.
  frQuery1->lbQueries->addItems({"foo###  bar ", "plain", "third###x"});
  frQuery1->lbQueries->setCurrentRow(0);
  frQuery1->lbQueriesClick();
  EXPECT_EQ(frQuery1->edX->text(), "foo");
  EXPECT_EQ(frQuery1->edReplaceBy->text(), "bar");
  frQuery1->lbQueries->setCurrentRow(1);
  frQuery1->lbQueriesClick();
  EXPECT_EQ(frQuery1->edX->text(), "plain");
  EXPECT_EQ(frQuery1->edReplaceBy->text(), "");
  // Delete removes the current row, and the item after it becomes current.
  QTest::keyClick(frQuery1->lbQueries, Qt::Key_Delete);
  EXPECT_EQ(frQuery1->lbQueries->count(), 2);
  EXPECT_EQ(frQuery1->lbQueries->currentItem()->text(), "third###x");

  // Pasting into the replacement field with Ctrl+V puts the text into the search field instead. CR
  // and LF become "\\r\\n" escapes, the tab stays, and the replacement field stays empty.
  QApplication::clipboard()->setText("a\r\nb\tc");
  QTest::keyClick(frQuery1->edReplaceBy, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(frQuery1->edX->text(), "a\\r\\nb\tc");
  EXPECT_EQ(frQuery1->edReplaceBy->text(), "");
}

TEST_F(ReplaceFromWindow, IdentifiersAreSetInTheTargetDocumentAsOneStep) {
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n"
                           "<entry><form><orth>Haus</orth></form></entry>\r\n"
                           "<entry><form><orth>haus</orth></form></entry>\r\n"
                           "<entry><form><orth>\xD8\xA8\xD8\xA7\xD8\xA8 \xD8\xA8</orth></form></entry>\r\n</TEI>\r\n";
  TfrEditor* editor = openDocument("dict.xml", text, "2");
  frQuery1->cbTargetForms->setEditText("EDITOR: dict.xml");
  frQuery1->edSetIDsPrefix->setText("{xPath,.//tei:orth}");
  // The attribute name is trimmed, and Return in the XPath field runs the identifier setting.
  frQuery1->edSetIDName->setText(" xml:id ");
  frQuery1->edSetIDsXPath->setText("//tei:entry");
  QTest::keyClick(frQuery1->edSetIDsXPath, Qt::Key_Return);
  const std::string after = pagesText(editor);
  for (const char* id : {"<entry xml:id=\"Haus\">", "<entry xml:id=\"haus_1\">",
                         "<entry xml:id=\"\xD8\xA8\xD8\xA7\xD8\xA8_\xD8\xA8\">"})
    EXPECT_NE(after.find(id), std::string::npos) << id << "\n" << after;
  // The declaration and its CRLF stay at the start.
  EXPECT_EQ(after.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  EXPECT_EQ(panel(0), "3 values set");
  // One Ctrl+Z on the first page gives back the exact original text.
  undoKey(editor->GetEditor(0));
  EXPECT_EQ(pagesText(editor), text);

  // Letters of every script stay in the identifier form, without a message.
  frQuery1->edSetIDsPrefix->setText("{xPath,.//tei:orth,nodicaritics}");
  frQuery1->SetIDs();
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  EXPECT_NE(pagesText(editor).find("<entry xml:id=\"\xD8\xA8\xD8\xA7\xD8\xA8_\xD8\xA8_001\">"), std::string::npos)
      << pagesText(editor);

  // Clearing the messages lets the next three calls be counted as the three errors: a bad XPath,
  // the "(files)" target and a missing editor.
  dialogs.messages.clear();
  frQuery1->edSetIDsXPath->setText("//tei:entry[");
  frQuery1->SetIDs();
  frQuery1->cbTargetForms->setEditText("(files)");
  frQuery1->SetIDs();
  frQuery1->cbTargetForms->setEditText("EDITOR: gone.txt");
  frQuery1->SetIDs();
  ASSERT_EQ(dialogs.messages.size(), 3);
  EXPECT_TRUE(dialogs.messages[0].startsWith("The XPath \"//tei:entry[\" is rejected"));
  EXPECT_EQ(dialogs.messages[1], "tbd");
  EXPECT_EQ(dialogs.messages[2], "No target editor ...");
}

// "a\nb": over an editor a line break, over the macro script four
// characters, replaced as typed with the script's caret kept.
TEST_F(ReplaceFromWindow, TheMacroScriptTakesTheTextsAsTypedAndOpensTheWindowOnCtrlR) {
  TfrEditor* editor = openDocument("doc.txt", lines({"a", "b"}));
  frMacros = new TfrMacros();
  frMacros->smMacros->SetText("x a\\nb y\r\nsetValue(\"a\\nb\")");
  // The caret is set first and the selection second, so the selection decides what Ctrl+R picks up
  // as the search text.
  frMacros->smMacros->SetCaretXY(4, 2);
  frMacros->smMacros->SetSelection(3, 7);  // "a\nb"
  TSynEdit* script = frMacros->smMacros;
  QTest::keyClick(script, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->tsReplace);
  EXPECT_EQ(frQuery1->cbTargetForms->currentText(), "Macros");
  EXPECT_EQ(frQuery1->edX->text(), "a\\nb");
  // The caret is put back on the second line before replacing. Both occurrences of the four
  // characters are replaced, and the check shows the caret stays at (4, 2).
  script->SetCaretXY(4, 2);
  frQuery1->edReplaceBy->setText("a b");
  frQuery1->doReplace();
  EXPECT_EQ(script->Text(), "x a b y\r\nsetValue(\"a b\")");
  EXPECT_EQ(script->CaretXY(), QPoint(4, 2));
  // The editor document still has two lines, so a replacement over the macro script touches no
  // other window.
  EXPECT_EQ(pagesText(editor), lines({"a", "b"}));
  QTest::keyClick(script, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(script->Text(), "x a\\nb y\r\nsetValue(\"a\\nb\")") << "one undo step";

  // Over an editor, the same typed text is a line break and joins the two lines.
  replace("EDITOR: doc.txt", "a\\nb", "a b");
  EXPECT_EQ(pagesText(editor), lines({"a b"}));
  delete frMacros;
  frMacros = nullptr;
}

class OpeningTheQueryWindow : public QueryWindowTest {};

TEST_F(OpeningTheQueryWindow, ShowQueryRunsASelectedTextAgainstTheNamedWindow) {
  TfrEditor* one = openDocument("one.txt", lines({"word"}));
  openDocument("two.txt", lines({"word", "word"}));
  // Arguments: target window, mode, text and subtype. With no text the window only opens on the
  // query page.
  Form1->ShowQuery("EDITOR: two.txt", "query", "", 0);
  EXPECT_TRUE(frQuery1->isVisible());
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->tsQuery);
  EXPECT_EQ(frQuery1->cbTargetForms->currentText(), "EDITOR: two.txt");
  EXPECT_EQ(frQuery1->lbRes->count(), 0) << "no text: nothing runs";
  QStringList items;
  for (int i = 0; i < frQuery1->cbTargetForms->count(); ++i) items << frQuery1->cbTargetForms->itemText(i);
  // The target list holds the editor windows first, then "(all editors)" and "(files)".
  EXPECT_EQ(items, (QStringList{"EDITOR: one.txt", "EDITOR: two.txt", "(all editors)", "(files)"}));

  Form1->ShowQuery("EDITOR: one.txt", "query", "word", 4);
  // A text makes the named window the target, its first page the target editor, and the last
  // argument the subtype.
  EXPECT_EQ(frQuery1->TargetForm, one);
  EXPECT_EQ(frQuery1->TargetEditor, one->GetEditor(0));
  EXPECT_EQ(frQuery1->iSubType, 4);
  Form1->ShowQuery("EDITOR: one.txt", "query", "word", 0);
  EXPECT_EQ(rows(), (QStringList{"word||0|0|-1|0"}));

  // The "replace" mode opens the replace page with the text in the search field, and the search
  // field takes the focus.
  Form1->ShowQuery("EDITOR: two.txt", "replace", "old", 0);
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->tsReplace);
  EXPECT_EQ(frQuery1->edX->text(), "old");
  EXPECT_EQ(frQuery1->focusWidget(), frQuery1->edX);
}

TEST_F(OpeningTheQueryWindow, EditorCommandsAndTheQueryButton) {
  TfrEditor* editor = openDocument("doc.txt", lines({"alpha beta", "beta"}), "10");
  TSynEdit* page = editor->GetEditor(0);
  // The shortcut table is read as lines of the form "KEY=command".
  Form1->smShortCuts->SetWideText("CTRL+Q=showQueryDialog\r\nCTRL+R=showReplaceDialog");
  page->SetSelection(7, 11);  // "beta"
  // Ctrl+Q runs a query for the selected word, which finds both lines. The key is consumed and
  // types nothing into the page.
  QTest::keyClick(page, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(frQuery1->edQuery->text(), "beta");
  EXPECT_EQ(rows(), (QStringList{"alpha beta||0|0|-1|0", "beta||1|0|-1|0"}));
  EXPECT_EQ(page->Text(), "alpha beta\r\nbeta") << "the key typed nothing";

  frQuery1->edX->clear();
  QTest::keyClick(page, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->tsReplace);
  EXPECT_EQ(frQuery1->edX->text(), "");

  frQuery1->hide();
  frQuery1->PageControl1->setCurrentWidget(frQuery1->TabSheet1);
  frQuery1->TargetForm = nullptr;
  // The window is hidden and its target cleared before the click, so the check shows the Query
  // button shows it and makes this editor the target.
  editor->btQuery->click();
  EXPECT_TRUE(frQuery1->isVisible());
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->TabSheet1) << "the button changes no page";
  EXPECT_EQ(frQuery1->TargetForm, editor);
}

TEST_F(OpeningTheQueryWindow, FileViewKeysAimAtTheFiles) {
  openDocument("doc.txt", lines({"x"}));
  // A target is set first, so the checks show Ctrl+F keeps it while Ctrl+R clears it.
  frQuery1->TargetForm = Form1->EditorForm(1);
  // In the file list, Ctrl+F aims at "(files)" with the query page in front and the query field
  // focused.
  QTest::keyClick(Form1->ShellListView1, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(frQuery1->isVisible());
  EXPECT_EQ(frQuery1->cbTargetForms->currentText(), "(files)");
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->tsQuery);
  EXPECT_EQ(frQuery1->focusWidget(), frQuery1->edQuery);
  EXPECT_NE(frQuery1->TargetForm, nullptr);
  // Ctrl+R aims at "(files)" too, opens the replace page with the search field focused, and sets
  // TargetForm to nullptr.
  QTest::keyClick(Form1->ShellListView1, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(frQuery1->PageControl1->currentWidget(), frQuery1->tsReplace);
  EXPECT_EQ(frQuery1->focusWidget(), frQuery1->edX);
  EXPECT_EQ(frQuery1->TargetForm, nullptr);
  EXPECT_EQ(frQuery1->cbTargetForms->currentText(), "(files)");
}
