// Services of the control window that other windows call, and its small
// handlers: screenshots, sentence separators, clipboard tables, the
// "Forms" entries, the macro button and the dated folder.
#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "batch_fixture.h"
#include "lz_sls.h"
#include "lz_time.h"
#include "uniteditor.h"
#include "unitmacros.h"

namespace {

class Services : public BatchTest {
 protected:
  // SetUp swaps the static ScreenshotSleep hook for one that only records each requested delay in
  // slept, so DoScreenshot never really waits. The hook it replaces is kept in sleeper for
  // TearDown.
  void SetUp() override {
    BatchTest::SetUp();
    sleeper = TForm1::ScreenshotSleep;
    TForm1::ScreenshotSleep = [this](int64_t seconds) { slept << seconds; };
  }
  // The real sleep hook goes back before the base teardown, so later tests get it again.
  void TearDown() override {
    TForm1::ScreenshotSleep = sleeper;
    BatchTest::TearDown();
  }
  // Turns the separator list into a QStringList that EXPECT_EQ can compare and print. The
  // TStringList from CreateSeparatorSL is released here with DestroyStringList after it has been
  // copied.
  static QStringList separators(const std::string& seps) {
    TStringList* list = Form1->CreateSeparatorSL(seps);
    QStringList items;
    for (int i = 0; i < list->Count(); ++i) items << QString::fromStdString((*list)[i]);
    DestroyStringList(list);
    return items;
  }

  std::function<void(int64_t)> sleeper;
  QList<int64_t> slept;
};

}  // namespace

// The caption "  {CONTROLform} " matches the control window despite the case and the surrounding
// blanks. Empty width and height give the window's own size. The delay "2" becomes one recorded
// sleep of 2 seconds.
TEST_F(Services, DoScreenshotPicturesTheControlWindowOrAnEditorWindowAfterTheDelay) {
  Form1->resize(640, 480);
  Form1->DoScreenshot("  {CONTROLform} ", "{progDir}control.bmp", "", "x", "2");
  const QImage whole(programPath("control.bmp"));
  EXPECT_EQ(whole.size(), Form1->size());
  EXPECT_EQ(slept, QList<int64_t>{2});
  EXPECT_EQ(dialogs.messages, QStringList{"Saved to " + programPath("control.bmp")});

  // No delay for 0, empty or non-numeric delays; a size of its own.
  for (const char* delay : {"0", "", "soon"}) Form1->DoScreenshot("{controlForm}", "{progDir}small.bmp", "100", "50", delay);
  // Only the first call slept: "0", "" and "soon" each add nothing to slept.
  EXPECT_EQ(slept.size(), 1);
  EXPECT_EQ(QImage(programPath("small.bmp")).size(), QSize(100, 50));

  // An editor window by its caption; an unknown caption saves nothing.
  dialogs.messages.clear();
  Form1->OpenFileFromFN(write("shown.xml", tei("<p/>")).toStdString(), "", "");
  TfrEditor* editor = Form1->EditorForm(1);
  ASSERT_NE(editor, nullptr);
  // An editor window is matched by "editor: " followed by its file name. The lookup at 67 differs
  // in case and names a file that is not open.
  Form1->DoScreenshot("editor: shown.xml", work.toStdString() + "editor.bmp", "", "", "");
  EXPECT_EQ(QImage(work + "editor.bmp").size(), editor->size());
  Form1->DoScreenshot("EDITOR: nothing.xml", work.toStdString() + "none.bmp", "", "", "");
  EXPECT_FALSE(QFile::exists(work + "none.bmp"));
  // Only the editor screenshot reported "Saved to". The unknown caption gives neither a file nor a
  // message.
  EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(Services, CreateSeparatorSLSplitsAtCommasOrGivesTheSentenceEnds) {
  // The Latin sentence ends, then the Arabic-script question mark and full stop.
  EXPECT_EQ(separators(""), (QStringList{".\"", "!\"", "?\"", "! \"", ".", "!", "?", "\u061F", "\u06D4"}));
  EXPECT_EQ(separators("   "), separators(""));
  // Blanks are dropped and commas split, so " ; , : " gives exactly ";" and ":". A blank-only
  // string counts as empty.
  EXPECT_EQ(separators(" ; , : "), (QStringList{";", ":"}));
}

TEST_F(Services, GetTableFromClipboardMakesTeiRowsWithEveryAmpersandEscaped) {
  // Tabs split cells and "\r\n" or "\n" end rows. The first row becomes tableHead cells, and the
  // trailing newline adds no empty row. The input's "&amp;" is escaped again to "&amp;amp;", and <
  // and > become entities.
  QGuiApplication::clipboard()->setText("a\tb\r\nR&D <x>\t&amp; ok\n");
  EXPECT_EQ(Form1->GetTableFromClipboard(),
            "<row><cell role=\"tableHead\">a</cell><cell role=\"tableHead\">b</cell></row>\r\n"
            "<row><cell>R&amp;D &lt;x&gt;</cell><cell>&amp;amp; ok</cell></row>\r\n");
  // An empty clipboard gives an empty string, not an empty row.
  QGuiApplication::clipboard()->setText("");
  EXPECT_EQ(Form1->GetTableFromClipboard(), "");
}

TEST_F(Services, TheFormsEntriesShowTheControlWindowsPages) {
  // Each entry switches PageControl1 to its page. Recent files and Bookmarks also move focus to
  // their list.
  action(Form1->mnForms, "Recent files")->trigger();
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsRecentFiles);
  EXPECT_EQ(Form1->focusWidget(), Form1->smRecentFiles);
  action(Form1->mnForms, "Open files")->trigger();
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsOpenForms);
  action(Form1->mnForms, "Bookmarks")->trigger();
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsBookmarks);
  EXPECT_EQ(Form1->focusWidget(), Form1->smBookmarks);
}

TEST_F(Services, TheMacrosButtonShowsTheMacroWindow) {
  // The global frMacros must exist before the click. Afterwards it is deleted and reset to nullptr
  // so that later tests do not reach a freed window.
  frMacros = new TfrMacros();
  EXPECT_EQ(Form1->btGoToMacros->text(), "Macros");
  Form1->btGoToMacros->click();
  EXPECT_TRUE(frMacros->isVisible());
  delete frMacros;
  frMacros = nullptr;
}

TEST_F(Services, ThePickedDateNamesAFolderThatCreateMakes) {
  Form1->ShellTreeView1->SetPath(work);
  // With the tree at work, the date 2024-03-07 fills edDatePath with work + "2024-03-07".
  Form1->DateTimePicker1->setDate(QDate(2024, 3, 7));
  const QString path = work + "2024-03-07";
  EXPECT_EQ(Form1->edDatePath->text(), path);
  // A nested path under the dated folder is created in one step, then "Ok" is reported.
  Form1->edDatePath->setText(path + "/deeper");
  Form1->btCreateDirectories->click();
  EXPECT_TRUE(QDir(path + "/deeper").exists());
  EXPECT_EQ(dialogs.messages, QStringList{"Ok"});

  // A relative path would land wherever the program runs: nothing is made.
  dialogs.messages.clear();
  Form1->edDatePath->setText("relative/2024");
  // The handler is called directly; a relative path makes no folder and shows no message.
  Form1->btCreateDirectoriesClick();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(QDir("relative").exists());
}
