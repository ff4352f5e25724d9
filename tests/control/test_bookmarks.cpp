// The recent-file list, the bookmarks and their page, "Load last file" and
// the look-up of outside programs.
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "control_fixture.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "uniteditor.h"
#include "unitmain_bookmarks.h"

namespace {

// Collects each line of a pane into a list so a whole pane can be compared in one expectation; an
// empty pane gives an empty list.
QStringList paneLines(const TSynEdit* pane) {
  QStringList lines;
  for (int i = 0; i < pane->Lines().Count(); ++i) lines << pane->Lines().WideStrings(i);
  return lines;
}

// The address of a link of the page as the browser engine hands it back:
// the attribute's text parsed as a URL, scheme in lower case, escapes kept.
QString engineAddress(const QString& html, const QString& scheme, int n = 0) {
  // The capture keeps the scheme and everything up to the closing quote of the attribute.
  const QRegularExpression href("href=\"(" + scheme + ":[^\"]*)\"");
  auto match = href.globalMatch(html);
  // Skips the first n links of that scheme, so n picks the n-th one counted from zero; with too
  // few links the check below gives an empty string.
  for (int i = 0; i < n && match.hasNext(); ++i) match.next();
  if (!match.hasNext()) return {};
  // Reading the attribute through an HTML fragment undoes the entity escapes the page had to use,
  // for example "&amp;" back to "&".
  const QString attribute = QTextDocumentFragment::fromHtml(match.next().captured(1)).toPlainText();
  // QUrl lowercases the scheme and percent-encodes spaces and non-ASCII letters when encoded;
  // decoding the percent escapes gives readable UTF-8 again, so "catchOpenFile:/a b" comes back as
  // "catchopenfile:/a b".
  return QString::fromUtf8(QByteArray::fromPercentEncoding(QUrl(attribute).toEncoded()));
}

}  // namespace

class Bookmarks : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    // Written before the window is created, since the window reads the store while it starts; the
    // 4000 lets the tests see the split field replaced or cleared later.
    writeStore({"Form1.edSplitPos=4000"});
    createControlWindow();
    // Drops the messages raised while the window starts, so every test sees only the dialogs its
    // own steps cause.
    dialogs.messages.clear();
  }
  // The first document a test opens lands in slot 1 and the next in slot 2, as the tests below
  // expect.
  TfrEditor* editor(int slot) const { return Form1->EditorForm(slot); }
  QString docPath(const QString& name) const { return programPath("docs/" + name); }
};

TEST_F(Bookmarks, RecentFilesKeepTheNewestOnTopWithoutDuplicates) {
  // The list holds "/B.xml" in upper case; adding "/b.xml" still removes it, so the duplicate
  // check ignores case.
  Form1->smRecentFiles->SetWideText("/a.xml\r\n/B.xml\r\n/c.xml");
  // With 0 the file goes on top and the list is written to conf/recentFiles.txt, each line ended
  // by CRLF.
  Form1->Add2RecentFiles("/b.xml", 0);
  EXPECT_EQ(paneLines(Form1->smRecentFiles), QStringList({"/b.xml", "/a.xml", "/c.xml"}));
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/recentFiles.txt")), "/b.xml\r\n/a.xml\r\n/c.xml\r\n");

  // A side file only leaves the list, and nothing is written.
  Form1->Add2RecentFiles("/C.XML", 1);
  EXPECT_EQ(paneLines(Form1->smRecentFiles), QStringList({"/b.xml", "/a.xml"}));
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/recentFiles.txt")), "/b.xml\r\n/a.xml\r\n/c.xml\r\n");

  // Every document the registry opens goes on top.
  const QString doc = writeProgramFile("docs/d.xml", "<d/>");
  Form1->OpenFileFromFN(doc.toStdString(), "", "");
  EXPECT_EQ(Form1->smRecentFiles->Lines().WideStrings(0), doc);
}

TEST_F(Bookmarks, PageShowsHeadingsAndEscapedBookmarks) {
  // Input: a heading with extra spaces and asterisks, a blank line, a heading with nothing after
  // "//", and a file line with HTML special characters and a split-size suffix.
  Form1->smBookmarks->SetWideText("//  Work ** \r\n   \r\n// \r\n/data/a&b <x>.xml (Splitsize:2000)\r\n");
  const QString html = BookmarkPageHtml(Form1->smBookmarks);
  EXPECT_TRUE(html.startsWith("<body style=\"background:#D9D9F2;\">"));
  // The heading text is trimmed of spaces and asterisks; the blank line and the empty heading add
  // no h3, hence a count of one.
  EXPECT_TRUE(html.contains("<h3 style=\"font-size: 18pt\">Work</h3>\r\n"));
  EXPECT_EQ(html.count("<h3"), 1);
  // The link text keeps the split-size suffix but escapes &, < and >, so no raw "<x>" tag reaches
  // the page.
  EXPECT_TRUE(html.contains(">/data/a&amp;b &lt;x&gt;.xml (Splitsize:2000)</a>"));
  EXPECT_FALSE(html.contains("<x>"));
  // The open-file link carries the whole line including its suffix, while the folder link points
  // at the parent folder "/data".
  EXPECT_EQ(engineAddress(html, "catchOpenFile"), "catchopenfile:/data/a&b <x>.xml (Splitsize:2000)");
  EXPECT_EQ(engineAddress(html, "catchOpenDir"), "catchopendir:/data");
}

TEST_F(Bookmarks, LinksOpenTheFileWithItsSplitSizeAndShowItsFolder) {
  const QString spaced = writeProgramFile("my docs/Wörterbuch 1.xml", "<TEI><text/></TEI>");
  const QString plain = writeProgramFile("docs/plain.xml", "<a/>");
  // "{appPath}" is replaced by the program folder, so the editor shows the same full path
  // writeProgramFile returned; the second line has no split-size suffix.
  Form1->smBookmarks->SetWideText("{appPath}my docs/Wörterbuch 1.xml (Splitsize:2000)\r\n" + plain);
  const QString html = BookmarkPageHtml(Form1->smBookmarks);

  // True means the address was handled here and not loaded; the first link opens the path with a
  // space and a non-ASCII letter in slot 1.
  EXPECT_TRUE(Form1->Chromium1BeforeBrowse(engineAddress(html, "catchOpenFile", 0)));
  ASSERT_NE(editor(1), nullptr);
  EXPECT_EQ(editor(1)->edXMLFN->text(), spaced);
  // The "(Splitsize:2000)" suffix becomes the editor's initial split size and is copied into the
  // split field, replacing the 4000 from the store.
  EXPECT_EQ(editor(1)->InitialSplitSize, 2000);
  EXPECT_EQ(Form1->edSplitPos->text(), "2000");

  EXPECT_TRUE(Form1->Chromium1BeforeBrowse(engineAddress(html, "catchOpenFile", 1)));
  ASSERT_NE(editor(2), nullptr);
  EXPECT_EQ(editor(2)->edXMLFN->text(), plain);
  EXPECT_EQ(Form1->edSplitPos->text(), "") << "a bookmark without a split size clears the field";

  // The folder link moves the folder tree to the file's folder, ending in a slash, and switches to
  // the files page.
  EXPECT_TRUE(Form1->Chromium1BeforeBrowse(engineAddress(html, "catchOpenDir", 0)));
  EXPECT_EQ(Form1->ShellTreeView1->Path(), programPath("my docs/"));
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsFiles);

  // False lets ordinary web addresses load in the page.
  EXPECT_FALSE(Form1->Chromium1BeforeBrowse("https://example.org/")) << "other addresses load";
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(Bookmarks, ClickOnThePageOpensTheBookmarkedFile) {
  const QString doc = writeProgramFile("my docs/ä b.xml", "<a/>");
  Form1->smBookmarks->SetWideText(doc);
  // The page is drawn once the splash window exists.
  struct SplashShown {
    // The guard sets the global AfterSplash for this test only and restores the earlier value when
    // the test leaves, also after a failed assertion.
    bool before = AfterSplash;
    SplashShown() { AfterSplash = true; }
    ~SplashShown() { AfterSplash = before; }
  } splashShown;
  Form1->resize(800, 600);
  Form1->show();
  Form1->PageControl1->setCurrentWidget(Form1->tsBookmarks);
  Form1->pcBookmarks->setCurrentWidget(Form1->tsBookmarksList);
  // The page is built here with the window shown and the bookmark list page current.
  Form1->CreateBookmarks();
  ASSERT_NE(Form1->Chromium1, nullptr);
  // The spy is made before waiting, so the loadFinished of the freshly set page is caught.
  QSignalSpy loaded(Form1->Chromium1->page(), &QWebEnginePage::loadFinished);
  ASSERT_TRUE(loaded.wait(gs::test::KEventWaitMs));
  // The link is the first text of the page, at its top left.
  QWidget* surface = Form1->Chromium1->focusProxy();
  ASSERT_NE(surface, nullptr);
  // The engine takes the click once its surface is ready for input.
  ASSERT_TRUE(gs::test::WaitUntil([&] {
    if (editor(1)) return true;
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::qWait(100);
    return editor(1) != nullptr;
  }));
  EXPECT_EQ(editor(1)->edXMLFN->text(), doc);
}

TEST_F(Bookmarks, OpeningWhatNoLongerExistsSaysSo) {
  // Each missing path is reported as the path, CRLF, four spaces and "does not exist", and no
  // editor opens.
  Form1->OpenDocument("/no/such.xml");
  Form1->openDirectory("/no/such/");
  EXPECT_EQ(dialogs.messages,
            QStringList({"/no/such.xml\r\n    does not exist", "/no/such/\r\n    does not exist"}));
  EXPECT_EQ(Form1->EditorNumber(), 0);
}

TEST_F(Bookmarks, PaneKeysOpenDocumentsAndFoldersAndSaveThePanes) {
  const QString doc = writeProgramFile("docs/r.xml", "<r/>");
  // The line has labels before the path; F5 still opens the document named in it and moves the
  // folder tree to that document's folder.
  Form1->smRecentFiles->SetWideText("other:  main: " + doc);
  QTest::keyClick(Form1->smRecentFiles, Qt::Key_F5);
  ASSERT_NE(editor(1), nullptr);
  EXPECT_EQ(editor(1)->edXMLFN->text(), doc);
  EXPECT_EQ(Form1->ShellTreeView1->Path(), programPath("docs/"));

  Form1->smBookmarks->SetWideText(programPath("conf/x.xml"));
  // F6 moves the tree to the folder of the bookmarked file, so only the folder has to exist.
  QDir().mkpath(programPath("conf"));
  QTest::keyClick(Form1->smBookmarks, Qt::Key_F6);
  EXPECT_EQ(Form1->ShellTreeView1->Path(), programPath("conf/"));

  // Ctrl+S saves each pane to its own conf file; the bookmarks file gets its one line plus CRLF,
  // and the bookmark list page stays current.
  QTest::keyClick(Form1->smRecentFiles, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(Form1->smBookmarks, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.messages, QStringList({"Saved to recentFiles.text", "Saved to bookmarks.txt"}));
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/bookmarks.txt")), (programPath("conf/x.xml") + "\r\n").toUtf8());
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsBookmarks);
  EXPECT_EQ(Form1->pcBookmarks->currentWidget(), Form1->tsBookmarksList);
}

TEST_F(Bookmarks, LoadLastFile) {
  // With an empty list the button only reports; with entries the first line is the one tried and
  // reported, and no editor opens.
  Form1->btLoadLastFileClick();
  EXPECT_EQ(dialogs.lastMessage(), "No recent files found");
  Form1->smRecentFiles->SetWideText("/gone.xml\r\n/other.xml");
  Form1->btLoadLastFileClick();
  EXPECT_EQ(dialogs.lastMessage(), "Could not find \r\n    /gone.xml");
  EXPECT_EQ(Form1->EditorNumber(), 0);
  const QString doc = writeProgramFile("docs/last.xml", "<a/>");
  Form1->smRecentFiles->SetWideText(doc);
  Form1->btLoadLastFileClick();
  ASSERT_NE(editor(1), nullptr);
  EXPECT_EQ(editor(1)->edXMLFN->text(), doc);
}

TEST_F(Bookmarks, OutsideProgramsAreFoundByTheirName) {
  // Entries are quoted paths; for "catchVLC:" the test expects the line under /opt/VLC, not the
  // first vlc line.
  Form1->smExternalBrowsers->SetWideText("\"/usr/bin/vlc\"\r\n\"/usr/bin/firefox\"\r\n\"/opt/VLC/vlc\"");
  EXPECT_EQ(Form1->FindExternalBrowserPath("catchVLC:"), "\"/opt/VLC/vlc\"");
  EXPECT_EQ(Form1->FindExternalBrowserPath("firefox"), "\"/usr/bin/firefox\"");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  // No match gives an empty string and a message naming the program without the "catch" prefix and
  // colon.
  EXPECT_EQ(Form1->FindExternalBrowserPath("catchChrome:"), "");
  EXPECT_EQ(dialogs.messages, QStringList({"No browser found for Chrome"}));
}
