// The text panes of the configuration pages: their files under conf/, the
// shortcut table's template, the guarded writes at exit and the F2 defaults.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "control_fixture.h"
#include "lz_widgets_statusbar.h"

// No window is made in SetUp, so each test can place conf files first and then create and destroy
// the window itself.
class ConfPanes : public ControlWindowTest {
 protected:
  QByteArray templateText() const {
    // Taken from the source tree, so the expectations follow whatever template is shipped.
    return gs::test::ReadFile(QStringLiteral(GS_SOURCE_DIR) + "/resources/templates/edShortCuts_templ");
  }
  // Puts the template under templates/ in the program folder, where the window takes it on a first
  // start.
  void installTemplate() { writeProgramFile("templates/edShortCuts_templ", templateText()); }
};

TEST_F(ConfPanes, FirstStartTakesTheShortcutTemplateAndFillsConfAtExit) {
  installTemplate();
  createControlWindow();
  EXPECT_EQ(Form1->smShortCuts->Lines().Text(), templateText().toStdString());
  EXPECT_TRUE(Form1->smExternalBrowsers->WideText().isEmpty());
  destroyControlWindow();
  // At exit each pane file is created, even for panes that stayed empty, and the globs.cnf store
  // is written too.
  for (const char* file : {"featureStructureTempl.txt", "externalBrowsers.txt", "autoCreateDirs.txt", "imgPaths.txt"})
    EXPECT_TRUE(QFile::exists(programPath(QString("conf/") + file))) << file;
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/edShortCuts")), templateText());
  EXPECT_TRUE(QFile::exists(programPath("conf/globs/globs.cnf")));
}

TEST_F(ConfPanes, ShortcutFileThatIsEmptyOrUnreadable) {
  installTemplate();
  // A file of only whitespace counts as empty.
  writeProgramFile("conf/edShortCuts", " \r\n");
  createControlWindow();
  EXPECT_EQ(Form1->smShortCuts->Lines().Text(), templateText().toStdString()) << "an empty file gets the template";
  destroyControlWindow();

  // A folder where the file should be cannot be read: the table stays empty
  // and nothing is written there at exit.
  const QString unreadable = programPath("unreadable");
  QDir().mkpath(unreadable);
  createControlWindow();
  dialogs.messages.clear();
  // The shortcut file path now names a folder; ReadConfVals reads again with the pane cleared
  // first.
  Form1->edShortCutsFile->setText(unreadable);
  Form1->smShortCuts->Lines().Clear();
  Form1->ReadConfVals();
  EXPECT_TRUE(Form1->smShortCuts->WideText().isEmpty());
  destroyControlWindow();
  // Neither the failed read nor the exit raises a message.
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(ConfPanes, PaneFilesAreReadAtStartAndWrittenBackAtExit) {
  writeProgramFile("conf/featureStructureTempl.txt", "<fs/>\r\n");
  // LF endings here and CR-only endings in the next file are read as separate lines; the trailing
  // line end adds no empty line.
  writeProgramFile("conf/externalBrowsers.txt", "\"/usr/bin/x\"\n\"/usr/bin/y\"\n");
  writeProgramFile("conf/autoCreateDirs.txt", "src\rtei\r");
  writeProgramFile("conf/imgPaths.txt", "/img/p_{pn}.jpg");
  writeProgramFile("conf/recentFiles.txt", "/a.xml\r\n/b.xml\r\n");
  writeProgramFile("conf/bookmarks.txt", "// Work\r\n/c.xml\r\n");
  writeProgramFile("conf/edShortCuts", "CTRL+R = reloadDocument\r\n");
  writeStore({"Form1.edSplitPos=2000"});
  createControlWindow();
  // Text() joins the lines with CRLF and has no final line end.
  EXPECT_EQ(Form1->smFeatureStructureTempl->Text(), "<fs/>");
  EXPECT_EQ(Form1->smExternalBrowsers->Text(), "\"/usr/bin/x\"\r\n\"/usr/bin/y\"");
  EXPECT_EQ(Form1->smAutoCreateDirs->Text(), "src\r\ntei");
  EXPECT_EQ(Form1->smRecentFiles->Text(), "/a.xml\r\n/b.xml");
  EXPECT_EQ(Form1->smBookmarks->Text(), "// Work\r\n/c.xml");
  EXPECT_EQ(Form1->smShortCuts->Text(), "CTRL+R = reloadDocument");
  EXPECT_EQ(Form1->smProfile->Text(), "Form1.edSplitPos=2000") << "the profile page shows the loaded store";

  Form1->smImagePaths->SetText("/scans/s_{pn}.png");
  destroyControlWindow();
  // On writing, every line gets CRLF, including the last.
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/imgPaths.txt")), "/scans/s_{pn}.png\r\n");
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/autoCreateDirs.txt")), "src\r\ntei\r\n");
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/edShortCuts")), "CTRL+R = reloadDocument\r\n");
}

TEST_F(ConfPanes, OneUnwritableFileDoesNotStopTheOtherWritesNorTheStore) {
  createControlWindow();
  dialogs.messages.clear();
  // Opening this path for writing fails because it is a folder.
  QDir().mkpath(programPath("conf/externalBrowsers.txt"));  // a folder in the file's place
  Form1->smExternalBrowsers->SetText("\"/usr/bin/x\"");
  Form1->smImagePaths->SetText("/img/{pn}");
  Form1->smShortCuts->SetText("F5 = validate");
  Form1->edSplitPos->setText("1234");
  destroyControlWindow();
  // The one failure gives exactly one message, and the writes after it and the store still go
  // through.
  EXPECT_EQ(dialogs.messages, QStringList({"Could not write " + programPath("conf/externalBrowsers.txt")}));
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/imgPaths.txt")), "/img/{pn}\r\n");
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/edShortCuts")), "F5 = validate\r\n");
  EXPECT_EQ(storedValue("Form1.edSplitPos"), "1234");
}

TEST_F(ConfPanes, F2PutsTheDefaultTemplatesIn) {
  createControlWindow();
  // F2 fills the pane with its default template; the image paths default is a single line with the
  // {pn} placeholder.
  QTest::keyClick(Form1->smFeatureStructureTempl, Qt::Key_F2);
  EXPECT_EQ(Form1->smFeatureStructureTempl->Text(),
            "<fs xml:id=\"{id}\">\r\n   <f name=\"trans\">\r\n      <string>{trans}</string>\r\n   </f>\r\n</fs>");
  QTest::keyClick(Form1->smImagePaths, Qt::Key_F2);
  EXPECT_TRUE(Form1->smImagePaths->WideText().contains("{pn}"));
  EXPECT_EQ(Form1->smImagePaths->Lines().Count(), 1);

  dialogs.messages.clear();
  // The browser default has three quoted paths; each not present on this machine raises a message,
  // in line order, so the expectation is built from the file system here.
  QTest::keyClick(Form1->smExternalBrowsers, Qt::Key_F2);
  ASSERT_EQ(Form1->smExternalBrowsers->Lines().Count(), 3);
  QStringList missing;
  for (int i = 0; i < 3; ++i) {
    const QString line = Form1->smExternalBrowsers->Lines().WideStrings(i);
    ASSERT_TRUE(line.startsWith('"') && line.endsWith('"')) << line.toStdString();
    const QString path = line.mid(1, line.size() - 2);
    if (!QFile::exists(path))
      missing << "Could not find " + path + "\r\n    Check if the application is installed or adjust path.";
  }
  EXPECT_EQ(dialogs.messages, missing);
}

TEST_F(ConfPanes, StopPointsStatusShowsTheCaretColumnAndLine) {
  createControlWindow();
  Form1->smStopPoints->SetText("<a>\r\n<bc>");
  Form1->smStopPoints->SetCaretXY(3, 2);
  QTest::keyClick(Form1->smStopPoints, Qt::Key_Right);
  EXPECT_EQ(Form1->sb3->Panel(0)->text(), "4:2");
}
