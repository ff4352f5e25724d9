// Loading a file into an editor window by its name and extension, and
// saving the document back with its backup.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <sys/stat.h>
#include <unistd.h>

#include "editor_fixture.h"
#include "lz_lbs.h"
#include "lz_lbs_shell.h"
#include "lz_strings.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"

namespace {

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

std::string withCrLf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  if (out.size() < 2 || out.substr(out.size() - 2) != "\r\n") out += "\r\n";
  return out;
}

}  // namespace

class LoadSave : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    editor = openEmpty();
  }
  TfrEditor* editor = nullptr;
  void load(const QString& path, const std::string& splitPos = "") {
    editor->LoadFile(path.toStdString(), splitPos, false);
  }
};

TEST_F(LoadSave, FileKindFollowsItsNameAndExtension) {
  struct Case {
    QString name;
    QByteArray content;
    TSynHighlighter colouring;
    std::string pages;  // empty: as the XML layer serialises the file, whitespace kept
  };
  const Case cases[] = {
      {"report.XML", "<r >\n  <p>x&#x41;</p>\n</r>", TSynHighlighter::Xml, ""},
      {"style.xsl", "<xsl/>", TSynHighlighter::Xml, ""},
      {"broken.xml", "<a>\n<b>", TSynHighlighter::Xml, "<a>\r\n<b>\r\n"},
      {"page.html", "<p>a\n<p>b", TSynHighlighter::Html, "<p>a\r\n<p>b\r\n"},
      {"notes.txt", "<x/>\nplain", TSynHighlighter::None, "<x/>\r\nplain\r\n"},
  };
  for (const Case& c : cases) {
    const QString path = writeDoc(c.name, c.content);
    load(path);
    EXPECT_EQ(editor->GetEditor(0)->Highlighter(), c.colouring) << c.name.toStdString();
    // The pages show the file's own text.
    const std::string expected = c.pages.empty() ? withCrLf(c.content.toStdString()) : c.pages;
    EXPECT_EQ(pagesText(editor), expected) << c.name.toStdString();
    EXPECT_EQ(editor->edXMLFN->text(), path);
    EXPECT_EQ(editor->Caption(), "EDITOR: " + c.name);
    EXPECT_FALSE(editor->bXMLEditorChanged);
  }
  // Only the file that is not well-formed is reported, at once, with the
  // parser's reason and place.
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("Not wellformed: broken.xml is opened as plain text.\r\n"));
  EXPECT_TRUE(dialogs.messages[0].contains("(line 2, column ")) << dialogs.messages[0].toStdString();
}

TEST_F(LoadSave, StylesheetsAndScriptsGoToTheirSideTabs) {
  const QString xslt = writeDoc("t.xslt", "<xsl/>");
  load(xslt);
  EXPECT_EQ(editor->edXSLFN->text(), xslt);
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsXSL);
  EXPECT_EQ(editor->AllLinesNumber(), 0);
  const QString js = writeDoc("f.js", "function f() {}");
  load(js);
  EXPECT_EQ(editor->edJSFN->text(), js);
  EXPECT_EQ(editor->PageControl1->currentWidget(), editor->tsJS);
  EXPECT_EQ(editor->Caption(), "EDITOR: f.js");
}

TEST_F(LoadSave, LoadThatCannotHappenSaysSoAndChangesNothing) {
  load(writeDoc("a.xml", "<a/>"));
  editor->GetEditor(0)->SetSelText("<b/>");
  const std::string before = pagesText(editor);
  const QString csv = writeDoc("table.csv", "a;b");
  const QString missing = programPath("docs/none.xml");
  load(csv);
  load(missing);
  EXPECT_EQ(dialogs.messages, QStringList({"No matching extension: " + csv, "Could not find file: " + missing}));
  EXPECT_EQ(pagesText(editor), before);
  EXPECT_TRUE(editor->bXMLEditorChanged);
  EXPECT_EQ(editor->edXMLFN->text(), programPath("docs/a.xml"));
  EXPECT_TRUE(editor->PageControl3->isTabVisible(0));
}

// A line longer than the editor control lays out in reasonable time is
// refused with its number and size at once, never an endless wait; a pipe
// is not read at all.
TEST_F(LoadSave, HostileFilesAreRefusedAtOnceWithTheReason) {
  load(writeDoc("a.xml", "<a/>"));
  editor->GetEditor(0)->SetSelText("<b/>");
  const std::string before = pagesText(editor);
  const QString longLine = writeDoc("one-line.txt", "first\n" + QByteArray((17 << 20), 'w') + "\nlast");
  const QString pipe = programPath("docs/pipe.xml");
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  dialogs.messages.clear();
  load(longLine);
  load(pipe);
  EXPECT_EQ(dialogs.messages,
            QStringList({"one-line.txt is not opened: its line 2 holds 17 MB, and the editor shows lines of at most 16 MB.",
                         pipe + " is not a regular file (a pipe, a device or a folder) and is not opened."}));
  EXPECT_EQ(pagesText(editor), before);
  EXPECT_EQ(editor->edXMLFN->text(), programPath("docs/a.xml"));
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

// Opening a file of one line of gigabytes (made sparse, so it costs no
// disk) takes long enough to show the progress window; its Cancel ends
// the open at once and the window keeps the document it had.
TEST_F(LoadSave, ACancelledOpenLeavesTheDocumentAsItWas) {
  editor->show();
  load(writeDoc("a.xml", "<a/>"));
  editor->GetEditor(0)->SetSelText("<b/>");
  const std::string before = pagesText(editor);
  const QString huge = programPath("docs/huge.xml");
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64{4} << 30));
  }
  dialogs.messages.clear();
  bool clicked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QProgressDialog* progress : editor->findChildren<QProgressDialog*>()) {
      if (!progress->isVisible()) continue;
      for (QPushButton* button : progress->findChildren<QPushButton*>())
        if (button->text() == "Cancel" && button->isVisibleTo(progress)) {
          QTest::mouseClick(button, Qt::LeftButton);
          clicked = true;
        }
    }
  });
  poll.start(10);
  load(huge);
  poll.stop();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(dialogs.messages, QStringList());
  EXPECT_EQ(editor->sbMainEditorMessages->Panel(0)->text(), "Opening huge.xml was cancelled.");
  EXPECT_EQ(pagesText(editor), before);
  EXPECT_EQ(editor->edXMLFN->text(), programPath("docs/a.xml"));
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

// A line of megabytes under the limit (a dictionary with its line breaks
// removed, Latin, IPA and Arabic) opens whole, byte for byte.
TEST_F(LoadSave, ALongLineUnderTheLimitOpensWhole) {
  QByteArray entries;
  while (entries.size() < (3 << 20))
    entries += "<entry>   <form><orth>about</orth><pron>\xc9\x99"
               "baut</pron></form>"
               "<sense><cit type=\"trans\"><quote>\xd9\x83\xd8\xaa\xd8\xa7\xd8\xa8 over</quote></cit></sense></entry>";
  const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TEI><text><body>" + entries + "</body></text></TEI>";
  load(writeDoc("one-line.tei", content));
  EXPECT_EQ(dialogs.messages, QStringList());
  EXPECT_EQ(editor->AllLinesNumber(), 1);
  EXPECT_EQ(pagesText(editor), content.toStdString() + "\r\n");
}

TEST_F(LoadSave, EmptyXmlFileLeavesThePagesAlone) {
  load(writeDoc("empty.xml", ""));
  EXPECT_EQ(editor->AllLinesNumber(), 0);
  EXPECT_FALSE(editor->PageControl3->isTabVisible(0));
}

TEST_F(LoadSave, SplitPositionGivesThePageSize) {
  const QString path = writeDoc("lines.txt", QByteArray::fromStdString(numberedLines(300)));
  for (const auto& [splitPos, size] : {std::pair<std::string, int>{"", 4000}, {"-5", 4000}, {"250", 250}}) {
    load(path, splitPos);
    EXPECT_EQ(editor->InitialSplitSize, size) << splitPos;
  }
  EXPECT_EQ(pageLines(editor)[0], 250);
  EXPECT_EQ(pageLines(editor)[1], 50);
}

TEST_F(LoadSave, ProfileFileMakesARemoteDictionaryWindow) {
  const QByteArray profile =
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><fs><f name=\"dictType\"><string>remoteTEIDict</string></f>"
      "</fs></TEI>";
  const QString path = writeDoc("lex_xprofile.txt", profile);
  load(path);
  EXPECT_EQ(dialogs.messages, QStringList{"No xslt file found in "});
  EXPECT_EQ(editor->DocType, 2);
  EXPECT_TRUE(editor->HasTEIProfile);
  EXPECT_EQ(editor->edDictProfileFN->text(), path);
  EXPECT_EQ(editor->edXMLFN->text(), "");
  EXPECT_EQ(editor->smDictProfile->Text(), profile.toStdString());
  EXPECT_EQ(editor->GetEditor(0)->Highlighter(), TSynHighlighter::None);
  EXPECT_EQ(editor->PageControl2->currentWidget(), editor->tsDict);
}

TEST_F(LoadSave, XmlSaveWritesThePagesAfterADatedBackup) {
  const QString path = writeDoc("a.xml", "<a>old</a>");
  load(path);
  editor->SetFullText("<a>\r\n<b>new</b>\r\n</a>", "", false);
  editor->saveDocument("");
  // The file had no line break: a new one gets LF, and still none at its end.
  EXPECT_EQ(gs::test::ReadFile(path), "<a>\n<b>new</b>\n</a>");
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + path);
  EXPECT_FALSE(editor->bXMLEditorChanged);
  const QStringList backups = filesIn(programPath("docs/backup"));
  ASSERT_EQ(backups.size(), 1);
  EXPECT_EQ(gs::test::ReadFile(programPath("docs/backup/") + backups[0]), "<a>old</a>");
  EXPECT_EQ(filesIn(programPath("docs")), QStringList{"a.xml"});
}

// A save changes nothing but the user's edit: declaration, encoding,
// byte-order mark, line ends, empty-element spelling, breaks inside tags
// and character references stay as the file had them.
TEST_F(LoadSave, SaveWritesBackOnlyTheEdit) {
  struct Case {
    QString name;
    QByteArray before, after;
    QString replacement = "y";
  } cases[] = {
      {"lf.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a >\n<b\n  n=\"1\" />&#xE9;x\n</a>\n",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a >\n<b\n  n=\"1\" />&#xE9;y\n</a>\n"},
      {"crlf.xml", "<?xml version=\"1.0\"?>\r\n<a>\r\n<b/>x\r\n</a>", "<?xml version=\"1.0\"?>\r\n<a>\r\n<b/>y\r\n</a>"},
      {"latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9x</a>\n",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9y</a>\n"},
      {"utf16.xml", QByteArray("\xFF\xFE<\0a\0>\0x\0<\0/\0a\0>\0\n\0", 20),
       QByteArray("\xFF\xFE<\0a\0>\0y\0<\0/\0a\0>\0\n\0", 20)},
      {"bom.tei", "\xEF\xBB\xBF<a>x</a>\r\n", "\xEF\xBB\xBF<a>y</a>\r\n"},
      // A file that mixes breaks keeps each line's own: the edited line
      // the break it had, a new line the break of the line above it.
      {"mixed.xml", "<?xml version=\"1.0\"?>\r\n<a>\r\n<b/>x\r\n<c/>\n<d/>\n<e/>\n<f/>\n</a>\n",
       "<?xml version=\"1.0\"?>\r\n<a>\r\n<b/>y\r\n<c/>\n<d/>\n<e/>\n<f/>\n</a>\n"},
      {"mixed-new-line.xml", "<a>\r\n<b>\r\n<c/>x\r\n</b>\n<d/>\n<e/>\n<f/>\n</a>",
       "<a>\r\n<b>\r\n<c/>\r\n<n/>\r\n</b>\n<d/>\n<e/>\n<f/>\n</a>", "\r\n<n/>"},
      {"mixed-cr.xml", "<a>\r<b/>\n<c/>\r<d/>x\r\n</a>\r", "<a>\r<b/>\n<c/>\r<d/>y\r\n</a>\r"},
  };
  for (const Case& c : cases) {
    const QString path = writeDoc(c.name, c.before);
    load(path);
    TSynEdit* page = editor->GetEditor(0);
    const int at = QString::fromStdString(page->Text()).lastIndexOf('x');
    ASSERT_GE(at, 0) << c.name.toStdString();
    page->SetSelection(at + 1, at + 2);
    page->SetSelText(c.replacement.toStdString());
    editor->saveDocument("");
    EXPECT_EQ(gs::test::ReadFile(path), c.after) << c.name.toStdString();
  }
}

// A character the declared encoding lacks becomes a character reference in
// text and attribute values; in a comment (or name, CDATA, processing
// instruction) the save is refused and nothing is written.
TEST_F(LoadSave, CharactersTheEncodingLacks) {
  const QByteArray head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
  const QString path = writeDoc("l.xml", head + "<a t=\"x\">x</a>\n");
  load(path);
  editor->SetFullText(head.toStdString() + "<a t=\"\xE2\x82\xAC\">\xD8\xB3\xC3\xA9</a>\n", "", false);
  editor->saveDocument("");
  EXPECT_EQ(gs::test::ReadFile(path), head + "<a t=\"&#x20AC;\">&#x633;\xE9</a>\n");

  editor->SetFullText(head.toStdString() + "<a>\r\n<!-- \xE2\x82\xAC -->\r\n</a>\n", "", false);
  editor->saveDocument("");
  EXPECT_TRUE(dialogs.lastMessage().contains("U+20AC")) << dialogs.lastMessage().toStdString();
  EXPECT_TRUE(dialogs.lastMessage().contains("line 3")) << dialogs.lastMessage().toStdString();
  EXPECT_TRUE(dialogs.lastMessage().contains("comment"));
  EXPECT_EQ(gs::test::ReadFile(path), head + "<a t=\"&#x20AC;\">&#x633;\xE9</a>\n");
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

// The saved file keeps its permission bits; a failed write names the
// system's reason.
TEST_F(LoadSave, SaveKeepsPermissionsAndNamesTheReason) {
  const QString path = writeDoc("ro.xml", "<a/>");
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  load(path);
  editor->SetFullText("<b/>", "", false);
  editor->saveDocument("");
  const QFileDevice::Permissions after = QFileInfo(path).permissions();
  EXPECT_FALSE(after & QFileDevice::WriteOwner) << "a read-only file stays read-only";
  EXPECT_TRUE(after & QFileDevice::ReadGroup);
  if (getuid() != 0) EXPECT_TRUE(dialogs.lastMessage().contains("Permission denied"));

  writeDoc("blocker", "a file where a folder should be");
  editor->edXMLFN->setText(programPath("docs/blocker/a.xml"));
  editor->saveDocument("");
  EXPECT_TRUE(dialogs.lastMessage().contains("Not a directory")) << dialogs.lastMessage().toStdString();
  EXPECT_FALSE(dialogs.lastMessage().contains("Unknown error"));
}

TEST_F(LoadSave, SaveUnderAnotherPathRefreshesTheControlWindowsFileView) {
  const QString path = writeDoc("a.xml", "<a/>");
  Form1->ShellTreeView1->SetPath(programPath("docs"));
  load(path);
  auto listed = [] {
    QStringList names;
    for (int i = 0; i < Form1->ShellListView1->Count(); ++i) names << Form1->ShellListView1->Caption(i);
    return names;
  };
  writeDoc("stray.xml", "x");
  editor->saveDocument("");
  EXPECT_FALSE(listed().contains("stray.xml"));
  editor->edXMLFN->setText(programPath("docs/b.xml"));
  editor->saveDocument("");
  EXPECT_TRUE(listed().contains("b.xml"));
  EXPECT_TRUE(listed().contains("stray.xml"));
  EXPECT_EQ(editor->LastFileName, programPath("docs/b.xml").toStdString());
}

TEST_F(LoadSave, XmlSaveGoesToTheConfiguredBackupFolder) {
  QDir().mkpath(programPath("bak"));
  Form1->edBackupPath->setText(programPath("bak"));
  const QString path = writeDoc("a.xml", "<a/>");
  load(path);
  editor->saveDocument("");
  EXPECT_EQ(filesIn(programPath("bak")).size(), 1);
}

TEST_F(LoadSave, MalformedXmlIsNeitherWrittenNorBackedUp) {
  const QString path = writeDoc("a.xml", "<a/>");
  load(path);
  editor->SetFullText("<a>\r\n<b>\r\n</a>", "", false);
  std::string reason;
  int32_t line = 0, position = 0;
  ASSERT_FALSE(X_IsWellFormed(editor->GetFullText(false), reason, line, position));
  editor->saveDocument("");
  EXPECT_EQ(dialogs.lastMessage(), QString::fromStdString("Not wellformed. \r\n" + reason + ": 3 " +
                                                          std::to_string(position)));
  EXPECT_EQ(gs::test::ReadFile(path), "<a/>");
  EXPECT_FALSE(QDir(programPath("docs/backup")).exists());
  EXPECT_TRUE(editor->bXMLEditorChanged);
}

TEST_F(LoadSave, TextKindsAreWrittenAsTheyStand) {
  struct Case {
    QString name;
    std::string opts;
    QByteArray file;
    QString message;
  };
  // No file was read into the window: a new document gets LF.
  const Case cases[] = {
      {"page.html", "", "a\nb\n", "Saved to "},
      {"style.css", "", "a\nb\n", ""},
      {"style2.css", "rOnly", "a\rb\r", ""},
      {"page.htm", "", "old", "No matching extension"},
  };
  for (const Case& c : cases) {
    dialogs.messages.clear();
    const QString path = writeDoc(c.name, "old");
    editor->edXMLFN->setText(path);
    editor->SetFullText("a\nb", "", false);
    editor->saveDocument(c.opts);
    EXPECT_EQ(gs::test::ReadFile(path), c.file) << c.name.toStdString();
    EXPECT_EQ(dialogs.lastMessage(), c.message == "Saved to " ? c.message + path : c.message) << c.name.toStdString();
    EXPECT_EQ(editor->Caption(), "EDITOR: " + c.name);
  }
}

// A write that fails says so, in its message and in the status line, and
// leaves the file and the changed mark as they were: a folder where the
// file should be, and a full disk.
TEST_F(LoadSave, FailedWriteIsReportedAndKeepsTheChangedMark) {
  // A folder where the file should be: nothing can replace it.
  QDir().mkpath(programPath("docs/a.txt"));
  editor->edXMLFN->setText(programPath("docs/a.txt"));
  editor->SetFullText("text", "", false);
  editor->saveDocument("");
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Could not save " + programPath("docs/a.txt")));
  EXPECT_TRUE(editor->bXMLEditorChanged);
  EXPECT_TRUE(QFileInfo(programPath("docs/a.txt")).isDir());
  EXPECT_TRUE(editor->sbMainEditorMessages->Panel(0)->text().startsWith("Saving failed: " + programPath("docs/a.txt")));

  // A full disk, as the system reports it to a write past the file size
  // limit (which binds the superuser too).
  const QString path = writeDoc("big.xml", "<a>old</a>");
  load(path);
  editor->SetFullText("<a>" + std::string(256 << 10, 'x') + "</a>", "", false);
  gs::test::WithFileSizeLimit(64 << 10, [&] { editor->saveDocument(""); });
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Could not save " + path)) << dialogs.lastMessage().toStdString();
  const QString status = editor->sbMainEditorMessages->Panel(0)->text();
  EXPECT_TRUE(status.startsWith("Saving failed: " + path + " was not changed")) << status.toStdString();
  EXPECT_EQ(gs::test::ReadFile(path), "<a>old</a>");
  EXPECT_TRUE(editor->bXMLEditorChanged);
  editor->SetChangedStatus(false);
}

// A folder named like a document is refused as a pipe is, by the window
// and by the control window, which then makes no window at all.
TEST_F(LoadSave, AFolderNamedLikeADocumentIsNotOpened) {
  load(writeDoc("a.xml", "<a/>"));
  const QString folder = programPath("docs/folder.xml");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString refusal = folder + " is not a regular file (a pipe, a device or a folder) and is not opened.";
  dialogs.messages.clear();
  load(folder);
  EXPECT_EQ(dialogs.messages, QStringList{refusal});
  EXPECT_EQ(editor->edXMLFN->text(), programPath("docs/a.xml"));
  const int windows = Form1->EditorNumber();
  const int slot = Form1->FindFreeEditor();
  Form1->OpenFileFromFN(folder.toStdString(), std::string(), std::string());
  Form1->OpenEditor(folder.toStdString(), std::string(), std::string(), std::string(), nullptr);
  EXPECT_EQ(dialogs.messages, QStringList({refusal, refusal, refusal}));
  EXPECT_EQ(Form1->EditorNumber(), windows);
  EXPECT_EQ(Form1->EditorForm(slot), nullptr);
}

TEST_F(LoadSave, AnnotationsHeldApartAreSavedBeforeTheTEIEndTag) {
  const QString path = writeDoc("t.xml",
                                "<TEI>\n<text/>\n<standOff>\n<fs xml:id=\"anid_1\"/>\n</standOff>\n</TEI>");
  LB_AddObject(editor->lbAnnotations, "anid_1", new tListItem("<fs xml:id=\"anid_1\"/>", "anid_1", ""));
  editor->SetFullText("<TEI>\r\n<text/>\r\n<standOff>\r\n<fs xml:id=\"anid_1\"/>\r\n</standOff>\r\n</TEI>", "",
                      true);
  EXPECT_EQ(pagesText(editor), "<TEI>\r\n<text/>\r\n</TEI>\r\n");
  editor->edXMLFN->setText(path);
  editor->saveDocument("");
  EXPECT_EQ(X_CreateDoc_TX(gs::test::ReadFile(path).toStdString()).xml(),
            X_CreateDoc_TX("<TEI><text/><standOff><fs xml:id=\"anid_1\"/></standOff></TEI>").xml());
}

TEST_F(LoadSave, WellformednessCheckReportsAndGoesToTheErrorLine) {
  editor->SetFullText("<a>\r\n<b>\r\n</a>\r\n", "2", false);
  editor->CheckWellformedness();
  std::string message;
  int32_t line = 0, position = 0;
  ASSERT_FALSE(X_IsWellFormed(pagesText(editor), message, line, position));
  // The message names the document's real line, where the caret goes.
  EXPECT_TRUE(dialogs.lastMessage().endsWith(QString(" (line=%1  pos=%2)").arg(line).arg(position)));
  EXPECT_EQ(editor->GetCurrAbsoluteLineNumber(editor->GetEditor(editor->FindActiveEditorNumber())), line);
  editor->SetFullText("<a/>", "", false);
  editor->CheckWellformedness();
  EXPECT_EQ(dialogs.lastMessage(), "Wellformed");
}

TEST_F(LoadSave, LayoutAndBlanksBetweenInlineElementsSurviveLoadAndSave) {
  const QByteArray doc = "<TEI>\n  <text>\n    <p>The <hi>big</hi> <hi>cat</hi></p>\n  </text>\n</TEI>\n";
  const QString path = writeDoc("story.tei", doc);
  load(path);
  EXPECT_EQ(editor->GetEditor(0)->Lines().Count(), 5) << pagesText(editor);
  EXPECT_TRUE(StrHasStr(pagesText(editor), "<hi>big</hi> <hi>cat</hi>"));
  editor->saveDocument("");
  const std::string written = gs::test::ReadFile(path).toStdString();
  EXPECT_TRUE(StrHasStr(written, "    <p>The <hi>big</hi> <hi>cat</hi></p>")) << written;
}

TEST_F(LoadSave, RealDictionaryRoundTripsByteForByte) {
  const QString data = gs::test::SharedDataDir();
  if (data.isEmpty()) GTEST_SKIP() << "shared data folder missing";
  // Saving writes the file: work on a copy.
  const QString path = programPath("docs/swe-eng.tei");
  QDir().mkpath(programPath("docs"));
  ASSERT_TRUE(QFile::copy(data + "/tei/swe-eng.tei", path));
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray original = gs::test::ReadFile(path);
  load(path);
  EXPECT_EQ(pagesText(editor), withCrLf(original.toStdString()));
  EXPECT_GT(editor->AllLinesNumber(), 1000) << "the dictionary keeps its lines";
  editor->saveDocument("");
  EXPECT_EQ(gs::test::ReadFile(path), original);
}
