// The macro window with the real windows around it: its controls and keys,
// the script file, the templates page, and the host bound to the inspector,
// the log and editor windows.
#include <QDir>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_browser.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"
#include "unitbrowser.h"
#include "uniteditor.h"
#include "unitmacros.h"
#include "unitmacros_host.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitprot.h"

namespace {

constexpr uint16_t kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119;

class MacroWindow : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // A zero splash pause keeps the construction of TForm1 below from waiting.
    TForm1::SplashPauseMs = 0;
    // The configuration file is written before TForm1 is constructed, so it is already in place
    // while the main window is built.
    writeProgramFile("conf/globs/globs.cnf", "Form1.edSplitPos=4000\r\n");
    Form1 = new TForm1();
    frPreview = new TfrPreview();
    frMacros = new TfrMacros();
    frProt = new TfrProt();
    // The recorded dialog messages are cleared after all windows exist, so each test sees only the
    // messages its own steps produced.
    dialogs.messages.clear();
  }
  // Windows are deleted in the reverse order of their creation. Each global is set back to null so
  // that no later code reaches a deleted window.
  void TearDown() override {
    delete frProt;
    frProt = nullptr;
    delete frMacros;
    frMacros = nullptr;
    delete frPreview;
    frPreview = nullptr;
    delete Form1;
    Form1 = nullptr;
    ProgramFolderTest::TearDown();
  }
  // Calls the pane's OnKeyDown handler directly rather than sending a Qt key event, so the window
  // needs neither focus nor to be shown. The code is passed as a local copy, not as the constant
  // itself.
  static void key(TSynEdit* pane, uint16_t k, TShiftState shift = {}) {
    uint16_t code = k;
    pane->OnKeyDown(pane, code, shift);
  }
  // Clearing the modified flag means that a later load through edMacrosFN does not count this text
  // as an unsaved edit.
  static void script(const std::string& text) {
    frMacros->smMacros->SetText(text);
    frMacros->smMacros->SetModified(false);
  }
  // Walks lbProt from its last item to its first. From each line it keeps everything after the
  // first ": ", so "x: {v1}: 0" becomes "{v1}: 0".
  QStringList logLines() const {
    QStringList lines;
    for (int i = frProt->lbProt->count() - 1; i >= 0; --i) lines << frProt->lbProt->item(i)->text().section(": ", 1);
    return lines;
  }
  // The engine's shared state: the tests read and reset the registers v1, v2 and globVar through
  // it.
  gs::MacroState& state() { return frMacros->Engine().State(); }
};

}  // namespace

TEST_F(MacroWindow, ControlsHaveTheirNamesAndCaptions) {
  EXPECT_EQ(frMacros->windowTitle(), "Macros");
  EXPECT_EQ(frMacros->objectName(), "frMacros");
  QTabWidget* pages = frMacros->PageControl1;
  EXPECT_EQ(pages->tabText(pages->indexOf(frMacros->tsmacros)), "Macros");
  EXPECT_EQ(pages->tabText(pages->indexOf(frMacros->tsCompList)), "Comp. list");
  // The "Comp. list" page exists, but its tab stays hidden.
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(frMacros->tsCompList)));
  EXPECT_EQ(pages->tabText(pages->indexOf(frMacros->tsTemplates)), "Templates");
  // Each control must be findable by its objectName; a failure prints the missing name.
  for (const char* name : {"PageControl1", "edMacrosFN", "Label1", "btStop", "smMacros", "pmMacros", "smItemList",
                           "smTemplates", "sb1", "tsmacros", "tsCompList", "tsTemplates"})
    EXPECT_NE(frMacros->findChild<QObject*>(name), nullptr) << name;
  EXPECT_TRUE(frMacros->Label1->text().contains("Exec. till curr. line = F4"));
  EXPECT_EQ(frMacros->btStop->text(), "Stop");
  EXPECT_TRUE(frMacros->btStop->isHidden());
  EXPECT_EQ(frMacros->MenuItem1->text(), "Check functions");
  EXPECT_EQ(frMacros->smItemList->Text(), "Egypt\r\nCairo");
  EXPECT_EQ(frMacros->smMacros->Highlighter(), TSynHighlighter::CLike);
}

TEST_F(MacroWindow, KeysRunTheWholeScriptTheStatementOrTheSelection) {
  script("setValue(1, {v1}, =, );\r\nsetValue(2, {v2}, =, );\r\nsetValue(3, {globvar}, =, );\r\n");
  key(frMacros->smMacros, kF8);
  EXPECT_EQ(state().v1, "1");
  EXPECT_EQ(state().globVar, "3");
  // After this whole-script run, the Stop button is no longer hidden.
  EXPECT_FALSE(frMacros->btStop->isHidden());

  // The registers are emptied between cases, so each case shows only what its own key ran.
  state().v1 = state().v2 = state().globVar = "";
  // The caret on row 2 makes F5 run only the second statement.
  frMacros->smMacros->SetCaretXY(5, 2);
  key(frMacros->smMacros, kF5);
  EXPECT_EQ(state().v1, "");
  EXPECT_EQ(state().v2, "2");
  EXPECT_EQ(state().globVar, "");
  // The caret just after a statement's ";" runs that statement.
  frMacros->smMacros->SetCaretXY(24, 1);
  key(frMacros->smMacros, kF5);
  EXPECT_EQ(state().v1, "1");

  state().v1 = state().v2 = state().globVar = "";
  // The selection runs from row 2, column 1, to row 3, column 29. The third line "setValue(3,
  // {globvar}, =, );" is 28 characters long, so column 29 lies just past its ";".
  frMacros->smMacros->SetSelection(frMacros->smMacros->RowColToCharPos(QPoint(1, 2)),
                                   frMacros->smMacros->RowColToCharPos(QPoint(29, 3)));
  key(frMacros->smMacros, kF5);
  EXPECT_EQ(state().v1, "");
  EXPECT_EQ(state().v2, "2");
  EXPECT_EQ(state().globVar, "3");

  // F4 runs up to the caret line.
  state().v1 = state().v2 = state().globVar = "";
  frMacros->smMacros->SetCaretXY(1, 2);
  key(frMacros->smMacros, kF4);
  EXPECT_EQ(state().v1, "1");
  EXPECT_EQ(state().v2, "2");
  // The third line, below the caret, did not run.
  EXPECT_EQ(state().globVar, "");
}

TEST_F(MacroWindow, CaretStatementInAWrappedFile) {
  // The statement sits between <macros> tag lines. F5 on row 2 still runs just that statement.
  script("<macros>\r\nsetValue(w, {v1}, =, );\r\n</macros>\r\n");
  frMacros->smMacros->SetCaretXY(3, 2);
  key(frMacros->smMacros, kF5);
  EXPECT_EQ(state().v1, "w");
}

TEST_F(MacroWindow, TemplatesGoToTheScriptAndSurviveARestart) {
  // F6 switches the window to the templates page.
  key(frMacros->smMacros, kF6);
  EXPECT_EQ(frMacros->PageControl1->currentWidget(), frMacros->tsTemplates);
  frMacros->smTemplates->SetText("loadDocument({filelist}, {globalDoc});\r\nrestartMacro();");
  frMacros->smTemplates->SetCaretXY(1, 2);
  script("");
  // F5 in the templates pane inserts only the caret's line into the script and returns to the
  // macros page.
  key(frMacros->smTemplates, kF5);
  EXPECT_EQ(frMacros->PageControl1->currentWidget(), frMacros->tsmacros);
  EXPECT_EQ(frMacros->smMacros->Text(), "restartMacro();");
  const std::string macroFile = writeProgramFile("macros/m.txt", "setValue(1, {v1}, =, );").toStdString();
  // The inserted template is an unsaved edit: replacing the script asks.
  dialogs.answerYes();
  // Setting the field's text loads the file. The yes answered above lets it replace the unsaved
  // template text.
  frMacros->edMacrosFN->setText(QString::fromStdString(macroFile));
  EXPECT_EQ(frMacros->smMacros->Text(), "setValue(1, {v1}, =, );");
  // Deleting the window writes the templates page to conf/macroTemplates.txt with "\n" line ends
  // and a final line break.
  delete frMacros;
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/macroTemplates.txt")),
            "loadDocument({filelist}, {globalDoc});\nrestartMacro();\n");
  // A new window restores the file name, the script loaded from it and the templates, now with
  // "\r\n" line ends.
  frMacros = new TfrMacros();
  EXPECT_EQ(frMacros->edMacrosFN->text().toStdString(), macroFile);
  EXPECT_EQ(frMacros->smMacros->Text(), "setValue(1, {v1}, =, );");
  EXPECT_EQ(frMacros->smTemplates->Text(), "loadDocument({filelist}, {globalDoc});\r\nrestartMacro();");
  // An emptied page is written as the frame.
  frMacros->smTemplates->SetText("");
  delete frMacros;
  frMacros = new TfrMacros();
  EXPECT_EQ(frMacros->smTemplates->Text(), "<templates>\r\n\r\n</templates>");
}

TEST_F(MacroWindow, ScriptFileField) {
  script("kept();");
  writeProgramFile("macros/plain.txt", "not xml");
  // Enter on a file that is not XML keeps the pane and says why.
  frMacros->smMacros->SetModified(true);
  // With the script marked modified, the no answered here keeps the pane when the field's text
  // changes.
  dialogs.answerNo();
  frMacros->edMacrosFN->setText(programPath("macros/plain.txt"));
  EXPECT_EQ(frMacros->smMacros->Text(), "kept();");
  QTest::keyClick(frMacros->edMacrosFN, Qt::Key_Return);
  EXPECT_EQ(frMacros->smMacros->Text(), "kept();");
  EXPECT_TRUE(dialogs.lastMessage().contains("not well-formed XML"));
  // F2 names the default macro file; without one the pane stays.
  frMacros->smMacros->SetModified(false);
  QTest::keyClick(frMacros->edMacrosFN, Qt::Key_F2);
  EXPECT_EQ(frMacros->edMacrosFN->text().toStdString(), MakeApplicationPath({"macros", "macro_001.xml"}));
  EXPECT_EQ(frMacros->smMacros->Text(), "kept();");
  // Once the default file exists, Return loads it. Its "\n" line ends become "\r\n" and its final
  // line break is dropped.
  writeProgramFile("macros/macro_001.xml", "<macros>\n  setValue(1, {v1}, =, );\n</macros>\n");
  QTest::keyClick(frMacros->edMacrosFN, Qt::Key_Return);
  EXPECT_EQ(frMacros->smMacros->Text(), "<macros>\r\n  setValue(1, {v1}, =, );\r\n</macros>");
}

TEST_F(MacroWindow, CheckFunctionsNamesMisspeltStatements) {
  script("restartFromHere({v1}<3);\r\nsetValu(1, {v1}, =, );\r\n// loadDokument(x);\r\nsetValue(1,\r\n {v1}, +, );");
  frMacros->MenuItem1Click();
  EXPECT_EQ(dialogs.lastMessage(), "Not found:\r\n\r\nline 2: setValu(1, {v1}, =, );");
  script("setValue(1, {v1}, =, );");
  frMacros->MenuItem1Click();
  EXPECT_EQ(dialogs.lastMessage(), "Everything ok");
}

TEST_F(MacroWindow, FileListRunAndLogLines) {
  for (int i = 0; i < 3; ++i)
    Form1->lbFileList->addItem(writeProgramFile("tei/" + QString::number(i) + ".xml", "<TEI/>"));
  Form1->FileListHandedOut = false;
  script("setValue(1, {v1}, +, showInLog);");
  // F7 runs the script once for each of the three listed files.
  key(frMacros->smMacros, kF7);
  EXPECT_EQ(state().v1, "2");
  // The status panel reads 3:3 after three files.
  EXPECT_EQ(frMacros->sb1->Panel(0)->text(), "3:3 (100.00%)");
  // Only the log lines that begin with "{v1}" are compared: one line for each file, 0 to 2.
  EXPECT_EQ(logLines().filter(QRegularExpression("^\\{v1\\}")), (QStringList{"{v1}: 0", "{v1}: 1", "{v1}: 2"}));
}

TEST_F(MacroWindow, StopOfAFileListRunIsShownAndEndsIt) {
  for (int i = 0; i < 3; ++i)
    Form1->lbFileList->addItem(writeProgramFile("tei/" + QString::number(i) + ".xml", "<TEI/>"));
  Form1->FileListHandedOut = false;
  // A pause long enough to be stopped: the click comes while the first
  // file's pause runs, however long the run took to start.
  script("setValue(1, {v1}, +, );wait(20000);");
  // The timer polls every 10 ms. It clicks Stop once v1 has become "0", which happens during the
  // first file's run. The clicked flag keeps it from clicking a second time.
  bool clicked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, frMacros, [&] {
    if (clicked || state().v1 != "0") return;
    clicked = true;
    ASSERT_TRUE(frMacros->btStop->isVisibleTo(frMacros));
    frMacros->btStop->click();
  });
  poll.start(10);
  frMacros->show();
  key(frMacros->smMacros, kF7);
  // The timer can only have clicked while the F7 call was still running, so clicked being true
  // shows that the run handled events during its pause.
  ASSERT_TRUE(clicked);
  // Only the first file's run began.
  EXPECT_EQ(state().v1, "0");
  EXPECT_TRUE(frMacros->btStop->isHidden());
}

TEST_F(MacroWindow, ClosingTheProgramDuringARunIsRefusedWithAMessage) {
  script("wait(300);setValue(done, {v1}, =, );");
  // The main window's BitBtn1 is clicked 50 ms into the 300 ms pause.
  QTimer::singleShot(50, Form1, [] { Form1->BitBtn1->click(); });
  key(frMacros->smMacros, kF8);
  EXPECT_EQ(dialogs.messages, QStringList{"Not now: a macro is running. Close again when it has ended."});
  // The run went on to its end.
  EXPECT_EQ(state().v1, "done");
}

TEST_F(MacroWindow, HostWritesRegistersAndEditors) {
  // ExecMacros returns true for this script, loadDocument(x, y) included.
  ASSERT_TRUE(frMacros->ExecMacros("setValue(abc, {v1}, =, );loadDocument(x, y);", 0));
  script("");
  frMacros->ExecMacros("setValue(<p/>, {globvar}, =, );", 0);
  const std::string doc = writeProgramFile("docs/a.xml", "<TEI>\n<p>a</p>\n</TEI>\n").toStdString();
  // The free slot is taken before the open, so EditorForm(slot) reaches the editor that opened the
  // document.
  const int slot = Form1->FindFreeEditor();
  Form1->OpenFileFromFN(doc, "", "");
  TfrEditor* editor = Form1->EditorForm(slot);
  ASSERT_NE(editor, nullptr);
  // GotoMacros records the editor's caption in lastEditorCaption and shows the macro window.
  editor->GotoMacros();
  EXPECT_EQ(frMacros->lastEditorCaption, editor->Caption().toStdString());
  EXPECT_TRUE(frMacros->isVisible());
  // Loading into {txt2} fills the inspector's second pane and its file name label, and switches to
  // that pane's page.
  frMacros->ExecMacros("loadDocument(" + doc + ", {txt2});", 0);
  EXPECT_EQ(frPreview->smPreview2->Text(), "<TEI>\r\n<p>a</p>\r\n</TEI>");
  EXPECT_EQ(frPreview->lbFN2->text().toStdString(), doc);
  EXPECT_EQ(frPreview->PageControl1->currentWidget(), frPreview->tsText2);
  // Writing the same text back changes and marks nothing.
  QGuiApplication::clipboard()->setText("R&D\t1");
  frMacros->ExecMacros("insertTableFromClipboard({lastEditor}, nomarker);", 0);
  EXPECT_EQ(editor->GetFullText(false), "<TEI>\r\n<p>a</p>\r\n</TEI>\r\n");
  EXPECT_FALSE(editor->bXMLEditorChanged);
  // The control window turns the clipboard into table rows, every "&" escaped.
  frMacros->ExecMacros("insertTableFromClipboard({lastEditor}, <p>a</p>);", 0);
  EXPECT_EQ(editor->GetFullText(false),
            "<TEI>\r\n<p>a</p>\r\n<row><cell role=\"tableHead\">R&amp;D</cell><cell role=\"tableHead\">1</cell>"
            "</row>\r\n\r\n</TEI>\r\n");
  // The editor now holds changes, so the question asked on closing is answered no.
  dialogs.answerNo();
  editor->close();
}

TEST_F(MacroWindow, WindowOperationsReachTheControlWindowAndTheInspector) {
  writeProgramFile("data/a.xml", "<a/>");
  writeProgramFile("data/b.txt", "b");
  writeProgramFile("data/c.xml", "<c/>");
  ASSERT_TRUE(frMacros->ExecMacros("setRootPath({progDir}data, *.xml, {copyToFileList1});", 0));
  EXPECT_EQ(QDir::cleanPath(Form1->ShellTreeView1->Path()), programPath("data"));
  // Only the two *.xml files of the three reach the file list.
  ASSERT_EQ(Form1->lbFileList->count(), 2);
  EXPECT_EQ(Form1->lbFileList->item(0)->text(), programPath("data/a.xml"));
  // With {copyToFileList1}, tsFileList2 ends as the current page.
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFileList2);
  EXPECT_TRUE(dialogs.messages.isEmpty());

  // showForm with {inspector} moves and resizes frPreview.
  frMacros->ExecMacros("showForm({inspector}, 100, 100, 400, 300, );", 0);
  EXPECT_TRUE(frPreview->isVisible());
  EXPECT_EQ(frPreview->pos(), QPoint(100, 100));
  EXPECT_EQ(frPreview->size(), QSize(400, 300));
}

TEST_F(MacroWindow, ScreenshotOfTheControlWindowIsSaved) {
  Form1->resize(640, 480);
  // A 640 by 480 main window is saved as a 320 by 240 image.
  frMacros->ExecMacros("doScreenShot({controlForm}, {progDir}control.png, 320, 240, 0);", 0);
  EXPECT_EQ(QImage(programPath("control.png")).size(), QSize(320, 240));
}

TEST_F(MacroWindow, AddingToARegisterAppendsAfterAnEmptyLine) {
  // The first add into the empty pane gives "\r\n<a>1</a>". The second add appends
  // "\r\n\r\n<a>1</a>".
  frMacros->ExecMacros("setValue(<a>1</a>, {globvar}, =, );copyContent(globvar, {txt1}, add);copyContent(globvar, {txt1}, add);", 0);
  EXPECT_EQ(frPreview->smPreview1->Text(), "\r\n<a>1</a>\r\n\r\n<a>1</a>");
  // With "add sort", the pane ends holding a single copy of the line.
  frMacros->ExecMacros("copyContent(globvar, {txt1}, add sort);", 0);
  EXPECT_EQ(frPreview->smPreview1->Text(), "\r\n<a>1</a>");
}

// While a run goes on, the registers' panes take in its writes at most
// every ShowIntervalMs; the run itself reads what it wrote at once.
class MacroWindowHeldBack : public MacroWindow {
 protected:
  void SetUp() override {
    MacroWindow::SetUp();
    // A one-minute interval keeps the panes from taking in writes while a run is going on.
    gs::QtMacroHost::ShowIntervalMs = 60000;
  }
  void TearDown() override {
    // ShowIntervalMs is static and outlives this test, so it is set back to the 100 ms the other
    // tests run with.
    gs::QtMacroHost::ShowIntervalMs = 100;
    MacroWindow::TearDown();
  }
};

TEST_F(MacroWindowHeldBack, ALoopOverFilesFillsTheRegisterOnceAtTheEnd) {
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const QString n = QString::number(i);
    Form1->lbFileList->addItem(writeProgramFile("tei/" + n + ".xml", ("<TEI>\n<p>" + n + "</p>\n</TEI>\n").toUtf8()));
    // Each result begins with its line break and is added below an empty line.
    expected += "\r\n\r\n<p>" + n.toStdString() + "</p>\r\n";
  }
  Form1->FileListHandedOut = false;
  // Counts how many times the second pane's text changes during the run.
  QSignalSpy changes(frPreview->smPreview2, &QsciScintilla::textChanged);
  script("restartFromHere(); loadDocument({filelist}, {txt1});\r\n"
         "extractXPath({txt1}, {txt2}, insertLBs add, //p); restartMacro();");
  key(frMacros->smMacros, kF8);
  // The last file's trailing "\r\n" is not part of the pane's text, hence the two characters cut
  // off.
  EXPECT_EQ(frPreview->smPreview2->Text(), expected.substr(0, expected.size() - 2));
  // Because writes are held back, the pane changes no more than twice during the 40-file run.
  EXPECT_LE(changes.count(), 2);
  // The panel shows the line count. Forty files give three line breaks each, one fewer once the
  // trailing break is cut: 119 breaks, which make 120 lines.
  EXPECT_EQ(frPreview->sb2->Panel(0)->text(), "120");
  // The first pane and its label end with the last file loaded, number 39.
  EXPECT_EQ(frPreview->smPreview1->Text(), "<TEI>\r\n<p>39</p>\r\n</TEI>");
  EXPECT_EQ(frPreview->lbFN1->text().toStdString(), Form1->lbFileList->item(39)->text().toStdString());
  EXPECT_EQ(frMacros->sb1->Panel(0)->text(), "40:40 (100.00%)");
}

// Shown at every write, a register the run adds to takes in each addition
// below what it shows already and ends with the whole text.
TEST_F(MacroWindow, ARegisterShownAtEveryAdditionEndsWithTheWholeText) {
  // A zero interval shows every write at once.
  gs::QtMacroHost::ShowIntervalMs = 0;
  std::string expected;
  for (int i = 0; i < 30; ++i) {
    const QString n = QString::number(i);
    Form1->lbFileList->addItem(writeProgramFile("tei/" + n + ".xml", ("<TEI>\n<p>" + n + "</p>\n</TEI>\n").toUtf8()));
    expected += "\r\n\r\n<p>" + n.toStdString() + "</p>\r\n";
  }
  Form1->FileListHandedOut = false;
  // The pane's earlier text stays above everything the run adds.
  frPreview->smPreview2->SetText("before");
  script("restartFromHere(); loadDocument({filelist}, {txt1});\r\n"
         "extractXPath({txt1}, {txt2}, insertLBs add, //p); restartMacro();");
  key(frMacros->smMacros, kF8);
  // Restored right after the run, so later tests again see 100 ms.
  gs::QtMacroHost::ShowIntervalMs = 100;
  EXPECT_EQ(frPreview->smPreview2->Text(), "before\r\n" + expected.substr(0, expected.size() - 2));
  // "before\r\n" adds one line break to the 30 files' 89 breaks. That makes 90 breaks and 91
  // lines.
  EXPECT_EQ(frPreview->sb2->Panel(0)->text(), "91");
}

// Another window that writes a register during a run (here at the pump
// before the last statement) keeps its text; what the run had added and
// the pane had not shown yet is not lost but stays added below it.
TEST_F(MacroWindowHeldBack, AWriteFromOutsideKeepsTheRunsAdditionsBelowIt) {
  bool written = false;
  QTimer outside;
  // The zero-interval timer fires whenever events are handled. It writes once, as soon as v1 is
  // "2", which is before the third copyContent.
  QObject::connect(&outside, &QTimer::timeout, [&] {
    if (written || state().v1 != "2") return;
    frPreview->smPreview2->SetText("outside");
    written = true;
  });
  outside.start(0);
  frMacros->ExecMacros("setValue(<a>1</a>, {globvar}, =, );copyContent(globvar, {txt2}, add);"
                       "copyContent(globvar, {txt2}, add);setValue(2, {v1}, =, );copyContent(globvar, {txt2}, add);",
                       0);
  EXPECT_TRUE(written);
  // The two additions not yet shown and the third one all land below "outside".
  EXPECT_EQ(frPreview->smPreview2->Text(), "outside\r\n\r\n<a>1</a>\r\n\r\n<a>1</a>\r\n\r\n<a>1</a>");
  // Six line breaks make seven lines.
  EXPECT_EQ(frPreview->sb2->Panel(0)->text(), "7");
}

// The browser window serves the macros: "{browser}" reads its page source,
// "{html}" writes its HTML pane.
TEST_F(MacroWindow, BrowserPageSourceAndHtmlPane) {
  // frBrowser is a global. The test creates it here and deletes it and sets it back to null at the
  // end.
  frBrowser = new TfrBrowser();
  QSignalSpy loads(frBrowser->Chromium7, &QWebEngineView::loadFinished);
  frBrowser->HTML2Browser("<html><body><p>كتاب &amp; book</p></body></html>", false);
  while (loads.isEmpty() || !loads.last().at(0).toBool()) ASSERT_TRUE(loads.wait(gs::test::KEventWaitMs));
  // The {browser} source read into {txt1} keeps the non-ASCII text and the escaped "&amp;".
  frMacros->ExecMacros("loadDocument({browser}, {txt1});", 0);
  EXPECT_NE(frPreview->smPreview1->Text().find("<p>كتاب &amp; book</p>"), std::string::npos)
      << frPreview->smPreview1->Text();
  frBrowser->smHTML->SetText("<p>old</p>");
  // With {html} as target, the page source replaces the HTML pane's text, so "old" is gone.
  frMacros->ExecMacros("loadDocument({browser}, {html});", 0);
  EXPECT_NE(frBrowser->smHTML->Text().find("<p>كتاب &amp; book</p>"), std::string::npos) << frBrowser->smHTML->Text();
  EXPECT_EQ(frBrowser->smHTML->Text().find("old"), std::string::npos);
  delete frBrowser;
  frBrowser = nullptr;
}

TEST_F(MacroWindow, NavigBrowserLoadsAProgramFileIntoTheBrowserWindow) {
  frBrowser = new TfrBrowser();
  const QString page = writeProgramFile("docu/html/index.html", "<html><body><p>راهنما</p></body></html>");
  QSignalSpy loads(frBrowser->Chromium7, &QWebEngineView::loadFinished);
  // {appPath} and the backslashes resolve to the page written into the program folder.
  frMacros->ExecMacros("navigBrowser({appPath}docu\\html\\index.html, );", 0);
  while (loads.isEmpty() || !loads.last().at(0).toBool()) ASSERT_TRUE(loads.wait(gs::test::KEventWaitMs));
  EXPECT_TRUE(frBrowser->isVisible());
  EXPECT_EQ(gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()).toLocalFile(), page);
  // The macro window stays visible after the browser window is shown.
  EXPECT_TRUE(frMacros->isVisible());
  delete frBrowser;
  frBrowser = nullptr;
}
