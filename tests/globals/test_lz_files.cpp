/*
 * Tests for path joining and splitting, copying, writing and renaming files, directory listing,
 * open dialogs, running outside programs, and finding where a write would land. FilesTest builds
 * on a fixture that supplies a program folder and scripted dialogs. Its path and write helpers
 * turn program-relative names into the std::string paths the tested functions take; write also
 * creates the file. FileDialogsTest puts a RecordingDialogs in place as the dialog port for each
 * test and puts the previous port back afterwards. Each test queues its answers before the call
 * that opens the dialog and then reads lastRequest to check the start folder and filter.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "gs_test.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"

namespace {

using gs::test::ReadFile;

// Scripted dialogs that also keep the last file-dialog request, so the
// start folder and filter can be checked.
class RecordingDialogs : public gs::test::ScriptedDialogs {
 public:
  // Each openFileName call overwrites this, so it holds only the latest request; tests read it
  // right after the call under test.
  gs::FileDialogRequest lastRequest;
  // Records the request first and then delegates, so the queued scripted answer still decides the
  // returned name.
  QString openFileName(const gs::FileDialogRequest& request) override {
    lastRequest = request;
    return ScriptedDialogs::openFileName(request);
  }
};

class FilesTest : public gs::test::ProgramFolderTest {
 protected:
  // path only builds a name and creates nothing; write creates the file with the given bytes and
  // returns its path.
  std::string path(const QString& relative) const { return programPath(relative).toStdString(); }
  std::string write(const QString& relative, const QByteArray& content) const {
    return writeProgramFile(relative, content).toStdString();
  }
};

class FileDialogsTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // setDialogPort returns the port it replaces; TearDown restores it so the global port does not
    // keep pointing at this fixture's member after the fixture is gone.
    previous = gs::setDialogPort(&recording);
  }
  void TearDown() override {
    // Checked before the port is restored: an unused answer means a dialog the test expected was
    // never shown.
    EXPECT_EQ(recording.pendingAnswers(), 0u) << "scripted answers left unused";
    gs::setDialogPort(previous);
    FilesTest::TearDown();
  }
  RecordingDialogs recording;
  gs::DialogPort* previous = nullptr;
};

// Sorts a copy so comparisons do not depend on the order _ReadDir lists files in; the caller keeps
// ownership of list.
std::vector<std::string> sortedItems(const TStringList* list) {
  std::vector<std::string> items = list->ToVector();
  std::sort(items.begin(), items.end());
  return items;
}

}  // namespace

// MkPath_ resolves ".." against the part before it and accepts either separator, e.g. "/a/b/c" +
// "..\\.." + "d" gives "/a/d". A leading ".." with nothing to climb is kept ("../x"), and "/a" +
// ".." stops at "/". A part ".xml" joins the previous one without a slash, while ".local" becomes
// a folder of its own.
TEST(PathJoining, MkPathResolvesParentFolders) {
  struct Case {
    std::vector<std::string> parts;
    std::string expected;
  } cases[] = {
      {{"/a/b", "..", "c.xml"}, "/a/c.xml"},
      {{"/a/b/c", "..\\..", "d"}, "/a/d"},
      {{"a", "b", "..", "..", "c"}, "c"},
      {{"..", "x"}, "../x"},
      {{"/a//b/", "./c"}, "/a/b/c"},
      {{"/home/u", ".local", "..", ".config"}, "/home/u/.config"},
      {{"/a", "text", ".xml"}, "/a/text.xml"},
      {{"/a", ".."}, "/"},
  };
  // Streaming the expected value names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(MkPath_(c.parts), c.expected) << c.expected;
}

// The name is what follows the last "/", "\\" or ":" (so "x:y" gives "y" and "/a/" gives ""). The
// extension is taken from the last dot only and stops before a query ("page.php?id=3" gives
// ".php"). A dot in a folder name gives no extension.
TEST(PathParts, NamesExtensionsAndTests) {
  struct NameCase {
    std::string path, name, ext;
  } names[] = {
      {"http://example.org/a/page.php?id=3", "page.php?id=3", ".php"},
      {"HTTP://example.org/x:y", "y", ""},
      {"D:\\a\\b.xml", "b.xml", ".xml"},
      {"/a/b.tar.gz", "b.tar.gz", ".gz"},
      {"/home/u/.local/a", "a", ""},
      {"/a/", "", ""},
      {"b", "b", ""},
  };
  for (const NameCase& c : names) {
    EXPECT_EQ(ExtractFileName_(c.path), c.name) << c.path;
    EXPECT_EQ(FileExt(c.path), c.ext) << c.path;
  }
  // HasExt compares case-insensitively, and its entries are given without their dot; an entry "."
  // matches a name that ends in a dot.
  EXPECT_TRUE(HasExt("D:\\a\\B.XML", {"txt", "xml"}));
  EXPECT_FALSE(HasExt("/a/b.xml", {".xml"})) << "entries are given without their dot";
  EXPECT_TRUE(HasExt("/a/b.", {"."}));
  EXPECT_FALSE(HasExt("/a/b", {"xml"}));
}

// ReplExt accepts the new extension with or without its dot, and an empty one removes the
// extension. Only the last dot of the last part counts ("b.tar.gz" becomes "b.tar.xz"). ".." is
// left unresolved, and a bare name with no folder gives "".
TEST(PathParts, ReplExtChangesOnlyTheFileName) {
  struct Case {
    std::string path, ext, expected;
  } cases[] = {
      {"/d/a.xml", "html", "/d/a.html"},
      {"/d/a.xml", ".html", "/d/a.html"},
      {"/d/a.xml", "", "/d/a"},
      {"/d/a", "xml", "/d/a.xml"},
      {"/d/b.tar.gz", "xz", "/d/b.tar.xz"},
      // A dot in a folder name never moves the output to another path.
      {"/home/u/.local/a", "xml", "/home/u/.local/a.xml"},
      {"/a.b/c", "html", "/a.b/c.html"},
      {"/a/../b", "x", "/a/../b.x"},
      {"x", "y", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplExt(c.path, c.ext), c.expected) << c.path << " + " << c.ext;
}

// NormaliseFN lower-cases the stem and turns blanks and punctuation into single underscores. It
// spells "&" as "amp" and "%" as "perc" between underscores and drops trailing punctuation. It
// keeps the extension's case and gives a name without one a trailing dot ("readme."). Only the
// last dot survives ("a.b" becomes "a_b"). Non-ASCII bytes must match the expected column byte for
// byte.
TEST(PathParts, NormaliseFN) {
  struct Case {
    std::string name, expected;
  } cases[] = {
      {"\xC3\x96lsaat, \xC3\x96l & Wein!.txt", "oelsaat_oel_amp_wein.txt"},
      {"My File (Copy).XML", "my_file_copy.XML"},
      {"README", "readme."},
      {"a.b 100% \xE2\x80\x9CGr\xC3\xBC\xC3\x9F" "e\xE2\x80\x9D \xE2\x80\x93 caf\xC3\xA9.xml",
       "a_b_100_perc_grue\xC3\x9F" "e_cafe.xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseFN(c.name), c.expected) << c.name;
}

// The content mixes CR LF, a bare LF and high bytes to show the copy is byte-exact. The source
// name holds a blank, a semicolon and both quote kinds. The target's missing folders are created.
TEST_F(FilesTest, CopyFileCopiesCreatesFoldersAndOverwrites) {
  const QByteArray content("line 1\r\nbytes \xFF\xFE kept\n");
  const std::string from = write("src/a b;'c\".xml", content);
  const std::string to = path("out/new folder/-copy.xml");
  CopyFile(from, to);
  EXPECT_EQ(ReadFile(QString::fromStdString(to)), content);

  // Without the third argument an existing target is overwritten without a question.
  write("src/other.xml", "other");
  CopyFile(path("src/other.xml"), to);
  EXPECT_EQ(ReadFile(QString::fromStdString(to)), "other");

  // A missing source throws nothing and creates no target, unlike the failed write tested below.
  CopyFile(path("src/missing.xml"), path("out/never.xml"));
  EXPECT_FALSE(QFile::exists(programPath("out/never.xml")));
}

// The same path, a "./" spelling and a link to the file all count as the file itself, so copying
// never empties the source.
TEST_F(FilesTest, CopyFileOntoItselfKeepsTheFile) {
  const std::string from = write("d/a.xml", "keep me");
  ASSERT_TRUE(QFile::link(programPath("d/a.xml"), programPath("d/link.xml")));
  for (const std::string& to : {from, path("d/./a.xml"), path("d/link.xml")}) {
    CopyFile(from, to);
    EXPECT_EQ(ReadFile(programPath("d/a.xml")), "keep me") << to;
  }
}

TEST_F(FilesTest, CopyFileReportsAFailedWrite) {
  const std::string from = write("a.xml", "x");
  // A plain file named "blocker" stands where the target folder must be created, so making the
  // folder fails and CopyFile throws gs::Error.
  write("blocker", "a file where a folder should be");
  EXPECT_THROW(CopyFile(from, path("blocker/a.xml")), gs::Error);
}

// With the third argument true, CopyFile asks through the dialog port with the exact question text
// checked below. "No" keeps the old content and "Yes" overwrites it.
TEST_F(FilesTest, CopyFileAsksBeforeOverwriting) {
  const std::string from = write("a.xml", "new");
  const std::string to = write("b.xml", "old");
  dialogs.answerNo();
  CopyFile(from, to, true);
  EXPECT_EQ(ReadFile(QString::fromStdString(to)), "old");
  EXPECT_EQ(dialogs.questions.last().toStdString(), to + " exists. Do you want to overwrite?");
  dialogs.answerYes();
  CopyFile(from, to, true);
  EXPECT_EQ(ReadFile(QString::fromStdString(to)), "new");
  // A target that does not exist uses no scripted answer; the fixture's unused-answer check would
  // fail otherwise.
  CopyFile(from, path("c.xml"), true);  // no target yet: no question
  EXPECT_EQ(ReadFile(programPath("c.xml")), "new");
}

// A new file gets the mode the process's file-creation mask leaves, and
// the mask stays as it was.
TEST_F(FilesTest, AnAtomicallyWrittenNewFileFollowsTheCreationMask) {
  // umask returns the old mask. Setting 027 makes the expected mode 0666 & ~027 = 0640.
  const mode_t before = umask(027);
  const QString file = programPath("masked.txt");
  ASSERT_TRUE(gs::WriteFileAtomically(file, "text"));
  struct stat info {};
  ASSERT_EQ(stat(file.toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Restoring the mask returns the one in force, which must still be 027, so WriteFileAtomically
  // left the mask as it found it.
  EXPECT_EQ(umask(before), 027u);
}

// RenameFile_ returns false instead of replacing b.txt, and both files keep their content. A
// newline in the new name works, and a missing source gives false.
TEST_F(FilesTest, RenameNeverReplacesAnExistingFile) {
  const std::string a = write("a.txt", "a");
  const std::string b = write("b.txt", "b");
  EXPECT_FALSE(RenameFile_(a, b));
  EXPECT_EQ(ReadFile(programPath("a.txt")), "a");
  EXPECT_EQ(ReadFile(programPath("b.txt")), "b");
  EXPECT_TRUE(RenameFile_(a, path("c\nd.txt")));
  EXPECT_EQ(ReadFile(programPath("c\nd.txt")), "a");
  EXPECT_FALSE(QFile::exists(programPath("a.txt")));
  EXPECT_FALSE(RenameFile_(path("missing.txt"), path("e.txt")));
}

// The link and the dangling link stand in the folder even though only one points at a real file.
TEST_F(FilesTest, WriteNewFileNeverTouchesAnExistingName) {
  write("d/old.xml", "old");
  write("elsewhere/target.xml", "target");
  ASSERT_TRUE(QFile::link(programPath("elsewhere/target.xml"), programPath("d/link.xml")));
  ASSERT_TRUE(QFile::link(programPath("elsewhere/none.xml"), programPath("d/dangling.xml")));
  // Every name that already stands in the folder is refused and left as it was.
  for (const char* name : {"d/old.xml", "d/link.xml", "d/dangling.xml"})
    EXPECT_FALSE(gs::WriteNewFile(path(name), "new")) << name;
  EXPECT_EQ(ReadFile(programPath("d/old.xml")), "old");
  EXPECT_EQ(ReadFile(programPath("elsewhere/target.xml")), "target");
  // The dangling link was not followed, so no file appeared where it points.
  EXPECT_FALSE(QFile::exists(programPath("elsewhere/none.xml")));
  // A folder that does not exist is not made.
  EXPECT_FALSE(gs::WriteNewFile(path("missing/a.xml"), "new"));
  EXPECT_FALSE(QFileInfo::exists(programPath("missing")));

  const std::string bytes = "<e>\r\n  \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A</e>\n";
  ASSERT_TRUE(gs::WriteNewFile(path("d/\xD8\xB9.xml"), bytes));
  EXPECT_EQ(ReadFile(programPath("d/\u0639.xml")).toStdString(), bytes);
  // The permission bits a new file gets from the file-creation mask.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat(path("d/\xD8\xB9.xml").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// The tree has a hidden file, a name with quotes, a semicolon and a newline, a ".git" folder, an
// empty folder, a link back to "top" and links to a file and to nothing.
TEST_F(FilesTest, ReadDirListsFilesSkipsDotFoldersAndFolderLinks) {
  write("top/a.xml", "");
  write("top/B.XML", "");
  write("top/c.txt", "");
  write("top/.hidden.xml", "");
  write("top/-odd \"name\";\n.xml", "");
  write("top/sub/d.xml", "");
  write("top/.git/e.xml", "");
  QDir().mkpath(programPath("top/readonly"));
  // If the link sub/loop to "top" were followed, the recursive walk below would never end; the
  // expected list shows it is skipped.
  ASSERT_TRUE(QFile::link(programPath("top"), programPath("top/sub/loop")));
  // A link to a file counts as the file; a dangling one as nothing.
  ASSERT_TRUE(QFile::link(programPath("top/a.xml"), programPath("top/sub/alias.xml")));
  ASSERT_TRUE(QFile::link(programPath("top/gone.xml"), programPath("top/sub/dangling.xml")));
  const std::string top = path("top");

  TStringList* list = CreateStringList();
  int counter = 5;
  // The arguments are: no filter, a folder with a trailing slash, recursion on and no progress
  // widget. Hidden files are listed, and ".git" and the dangling link are not.
  _ReadDir(list, nullptr, top + "/", counter, true, nullptr);
  EXPECT_EQ(sortedItems(list), (std::vector<std::string>{top + "/-odd \"name\";\n.xml", top + "/.hidden.xml",
                                                         top + "/B.XML", top + "/a.xml", top + "/c.txt",
                                                         top + "/sub/alias.xml", top + "/sub/d.xml"}));
  // The counter is not reset: it started at 5 and grew by one for each of the 7 files listed.
  EXPECT_EQ(counter, 12);

  TStringList* allowed = CreateStringList();
  allowed->Add(".xml");
  TStringList* xmlOnly = CreateStringList();
  counter = 0;
  // A filter entry with its dot matches "B.XML" regardless of case. Without recursion sub is
  // skipped, and a folder without a trailing slash still gives "top/name" paths.
  _ReadDir(xmlOnly, allowed, top, counter, false, nullptr);
  EXPECT_EQ(sortedItems(xmlOnly), (std::vector<std::string>{top + "/-odd \"name\";\n.xml", top + "/.hidden.xml",
                                                            top + "/B.XML", top + "/a.xml"}));
  EXPECT_EQ(counter, 4);

  TStringList* none = CreateStringList();
  _ReadDir(none, nullptr, path("missing"), counter, true, nullptr);
  EXPECT_EQ(none->Count(), 0);
  // Lists made by CreateStringList are released with DestroyStringList.
  for (TStringList* l : {list, allowed, xmlOnly, none}) DestroyStringList(l);
}

TEST_F(FilesTest, ReadDirShowsProgressEveryThousandFiles) {
  QDir().mkpath(programPath("many"));
  for (int i = 0; i < 1500; ++i) write(QString("many/%1.txt").arg(i), "");
  TStringList* list = CreateStringList();
  QLineEdit panel;
  int counter = 0;
  _ReadDir(list, nullptr, path("many"), counter, false, &panel);
  EXPECT_EQ(list->Count(), 1500);
  // The panel shows the count at each thousand files, so 1500 files leave "1000" and no final
  // count.
  EXPECT_EQ(panel.text(), "1000");
  DestroyStringList(list);
}

// Filters are translated into dialog filters: "*.*" becomes "All files (*)" and a bare "xsl"
// becomes "Files (*.xsl)". "Label|patterns" pairs become ";;"-joined entries with ";" turned into
// blanks. A cancel returns "".
TEST_F(FileDialogsTest, OpenDialogsFillTheirFields) {
  const std::string file = write("xsl/a b.xsl", "");
  recording.answerText(QString::fromStdString(file));
  EXPECT_EQ(OpenDialog2Str(path("xsl"), "*.*"), file);
  EXPECT_EQ(recording.lastRequest.filter, "All files (*)");
  EXPECT_EQ(recording.lastRequest.folder.toStdString(), path("xsl"));
  recording.answerCancel();
  EXPECT_EQ(OpenDialog2Str("", "xsl"), "");
  EXPECT_EQ(recording.lastRequest.filter, "Files (*.xsl)");
  recording.answerCancel();
  OpenDialog2Str("", "XML files|*.xml;*.xsl|All|*.*");
  EXPECT_EQ(recording.lastRequest.filter, "XML files (*.xml *.xsl);;All (*)");

  // Without a usable folder in the field the dialog starts in the program
  // folder's sub-folder; a chosen file that does not exist changes nothing.
  QLineEdit edit;
  // Text that names no existing folder makes the dialog start in the program folder's sub-folder
  // given as the first argument.
  edit.setText("not/a/path.xsl");
  recording.answerText(programPath("xsl/missing.xsl"));
  OpenDialog2Edit("xsl", "*", &edit);
  EXPECT_EQ(recording.lastRequest.folder.toStdString(), MakeApplicationPath({"xsl"}));
  EXPECT_EQ(edit.text(), "not/a/path.xsl");
  // The field's file does not exist but its folder does, so that folder is the start folder even
  // though "conf" is passed.
  edit.setText(programPath("xsl/other.xsl"));
  recording.answerText(QString::fromStdString(file));
  OpenDialog2Edit("conf", "*.*", &edit);
  EXPECT_EQ(recording.lastRequest.folder.toStdString(), path("xsl"));
  EXPECT_EQ(edit.text().toStdString(), file);
}

// A folder that does not exist falls back to the program's "styles" folder. A chosen file that is
// missing throws gs::Error with the message checked below and leaves the combo text. A cancel also
// leaves it.
TEST_F(FileDialogsTest, ODRejectsAMissingFile) {
  QComboBox combo;
  combo.setEditable(true);
  const std::string file = write("styles/s.css", "");
  recording.answerText(QString::fromStdString(file));
  OD_(path("nowhere"), &combo);
  EXPECT_EQ(recording.lastRequest.folder.toStdString(), MakeApplicationPath({"styles"}));
  EXPECT_EQ(combo.currentText().toStdString(), file);

  recording.answerText(programPath("styles/gone.css"));
  try {
    OD_(path("styles"), &combo);
    ADD_FAILURE() << "a missing file must fail";
  } catch (const gs::Error& e) {
    EXPECT_STREQ(e.what(), "File does not exist.");
  }
  EXPECT_EQ(combo.currentText().toStdString(), file);
  recording.answerCancel();
  OD_(path("styles"), &combo);
  EXPECT_EQ(combo.currentText().toStdString(), file);
}

// Each list item reaches the script as one argument: the "[%s]" lines show its bounds, and "$(id)"
// and ";" stay literal. Text() ends every line with CR LF, so the argument holding a newline shows
// as two lines.
TEST_F(FilesTest, OutsideProgramGetsEachArgumentWhole) {
  const std::string script = write("bin dir/show args.sh", "#!/bin/sh\nprintf '[%s]\\n' \"$@\"\n");
  // Owner read, write and execute are enough for the test process to run the script.
  QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  TStringList* out = nullptr;
  TStringList* err = nullptr;
  ASSERT_TRUE(GetStandardOut(script, QStringList{"-n", "a;b", "x\ny", "q\"z", "$(id)"}, out, err));
  EXPECT_EQ(out->Text(), "[-n]\r\n[a;b]\r\n[x\r\ny]\r\n[q\"z]\r\n[$(id)]\r\n");
  // The command line form: quotes group, a tripled quote is a literal one.
  ASSERT_TRUE(GetStandardOut(script, "-s:\"/a b/c.xml\" \"say \"\"\"hi\"\"\"\" ;", out, err));
  EXPECT_EQ(out->Text(), "[-s:/a b/c.xml]\r\n[say \"hi\"]\r\n[;]\r\n");
  EXPECT_EQ(err->Count(), 0);
  DestroyStringList(out);
  DestroyStringList(err);
}

TEST_F(FilesTest, TidyReadsAFileNamedWithBlankAndQuote) {
  const QString tidy = QStandardPaths::findExecutable("tidy");
  // The test needs the outside tidy program and is skipped when it is not found.
  if (tidy.isEmpty()) GTEST_SKIP() << "tidy is not installed";
  const std::string input = write("in put/a \"b\".html", "<title>t</title><p>hello tidy");
  TStringList* out = nullptr;
  TStringList* err = nullptr;
  ASSERT_TRUE(GetStandardOut("tidy", QStringList{"-q", QString::fromStdString(input)}, out, err));
  EXPECT_NE(out->Text().find("<p>hello tidy</p>"), std::string::npos) << out->Text();
  // The quoted form uses the same tripled-quote rule as the command line above, for a name holding
  // both a blank and quotes.
  const std::string quoted = "\"" + path("in put/a \"\"\"b\"\"\".html") + "\"";
  ASSERT_TRUE(GetStandardOut("tidy", "-q " + quoted, out, err));
  EXPECT_NE(out->Text().find("<p>hello tidy</p>"), std::string::npos) << err->Text();
  DestroyStringList(out);
  DestroyStringList(err);
}

// GetStandardOut sets the out and err pointers, which start null. Each call leaves only its own
// output in them, as the counts after every call show. The lists are released at the end.
TEST_F(FilesTest, OutputChannelsAreDrainedTogether) {
  TStringList* out = nullptr;
  TStringList* err = nullptr;
  // 3 MB on the error channel before a word on standard output: reading one
  // channel to its end first would stall on a full pipe.
  ASSERT_TRUE(GetStandardOut("sh", QStringList{"-c", "yes eeeeeeeeee | head -n 300000 >&2; echo done"}, out, err));
  EXPECT_EQ(out->Text(), "done\r\n");
  EXPECT_EQ(err->Count(), 300000);

  ASSERT_TRUE(GetStandardOut("sh", QStringList{"-c", "echo only-errors >&2"}, out, err));
  EXPECT_EQ(out->Count(), 0);
  EXPECT_EQ(err->Text(), "only-errors\r\n");

  // A program that cannot start gives false and leaves both lists empty, also after the earlier
  // calls filled them.
  EXPECT_FALSE(GetStandardOut(path("no such program"), "x", out, err));
  EXPECT_EQ(out->Count() + err->Count(), 0);

  // The time-out leaves the echo time enough on a busy machine and stops
  // the sleep.
  ASSERT_TRUE(GetStandardOut("sh", QStringList{"-c", "echo partial; exec sleep 30"}, out, err, 5000));
  EXPECT_EQ(out->Text(), "partial\r\n");
  // After the time-out the process is stopped: the output so far is kept, the time-out note goes
  // to err, and the call still returns true.
  EXPECT_EQ(err->Text(), "Stopped after the time-out of 5000 ms.\r\n");
  DestroyStringList(out);
  DestroyStringList(err);
}

// The command runs in the given folder and its 3 MB on each channel is discarded without stalling.
// A missing folder, an empty command or passing the 200 ms time-out each return false.
TEST_F(FilesTest, RunComWaitsInItsFolderAndDiscardsOutput) {
  QDir().mkpath(programPath("work dir"));
  EXPECT_TRUE(RunCom("sh -c \"yes | head -c 3000000; yes | head -c 3000000 >&2; touch 'made here'\"",
                     path("work dir")));
  EXPECT_TRUE(QFile::exists(programPath("work dir/made here")));
  EXPECT_FALSE(RunCom("sh -c \"touch x\"", path("missing folder")));
  EXPECT_FALSE(RunCom("", path("work dir")));
  EXPECT_FALSE(RunCom("sleep 30", path("work dir"), 200));
  // Given one by one, names keep their quotes, blanks and leading "-".
  const QStringList names = {"q\"uote.xml", "it's a file.xml", "-n.xml",
                             QString::fromUtf8("\xD9\x81\xD8\xA7\xDB\x8C\xD9\x84.xml")};
  // "--" ends touch's options, so "-n.xml" is made as a file instead of being read as an option.
  EXPECT_TRUE(RunCom("touch", QStringList{"--"} + names, path("work dir")));
  for (const QString& name : names) EXPECT_TRUE(QFile::exists(programPath("work dir/" + name))) << name.toStdString();
  // The quote was not stripped from the name, or "quote.xml" would exist.
  EXPECT_FALSE(QFile::exists(programPath("work dir/quote.xml")));
  EXPECT_FALSE(RunCom("", QStringList{"x"}, path("work dir")));
}

TEST_F(FilesTest, AResolvedPathSaysWhereAWriteWouldLand) {
  write("doc/a.xml", "");
  write("away/b.xml", "");
  ASSERT_TRUE(QFile::link(programPath("away"), programPath("doc/link")));
  // Expected values are built from the resolved program folders, since those folders may
  // themselves lie behind links.
  const std::string folder = gs::ResolvedPath(path("doc"));
  const std::string away = gs::ResolvedPath(path("away"));
  struct Case {
    std::string path, resolved;
    bool inside;
  };
  const std::vector<Case> cases = {
      {path("doc/a.xml"), folder + "/a.xml", true},
      {path("doc/new/deeper/out.html"), folder + "/new/deeper/out.html", true},
      // ".." climbs out, also after folders that do not exist yet.
      {path("doc/../a.html"), ExtractFileDirectory_(folder) + "/a.html", false},
      {path("doc/new/../../a.html"), ExtractFileDirectory_(folder) + "/a.html", false},
      // A link leads where it points, for a file there and one to be made.
      {path("doc/link/b.xml"), away + "/b.xml", false},
      {path("doc/link/new/c.html"), away + "/new/c.html", false},
      // ".." after a link climbs from where the link points, not lexically.
      {path("doc/link/../a.xml"), ExtractFileDirectory_(away) + "/a.xml", false},
      {path("doc/link/../doc/a.xml"), folder + "/a.xml", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gs::ResolvedPath(c.path), c.resolved) << c.path;
    // LiesInside is given resolved paths, so a link or ".." that leads out of the folder counts as
    // outside.
    EXPECT_EQ(gs::LiesInside(gs::ResolvedPath(c.path), folder), c.inside) << c.path;
  }
  EXPECT_TRUE(gs::LiesInside(folder, folder));
  // A shared prefix is not enough: the folder name must end at a separator, and a folder lies
  // inside itself.
  EXPECT_FALSE(gs::LiesInside(folder + "-other/a.xml", folder));
}
