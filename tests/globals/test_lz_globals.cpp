/*
 * Tests for the global settings store, the key=value file conf/globs/globs.cnf in the program
 * folder, and for the helpers that save and restore widget states and window bounds through it.
 * Also covered are program paths, folder creation and number-to-text conversions. The store is
 * process-wide: a test writes the file, calls LoadGlobalConf, reads and changes values with
 * GetConfVal and SetConfVal, and calls SaveGlobalConf or lets SetConfVal save. It then reads the
 * file back. The SettingsStore fixture clears the store in TearDown so that no test sees keys
 * loaded by another.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_time.h"
#include "lz_widgets_conf.h"

using gs::test::ReadFile;

class SettingsStore : public gs::test::ProgramFolderTest {
 protected:
  void TearDown() override {
    // Runs before the base TearDown removes the folder, so the next test's LoadGlobalConf starts
    // from an empty store.
    DestroyGlobalConf();
    ProgramFolderTest::TearDown();
  }
  QString storePath() const { return programPath("conf/globs/globs.cnf"); }
  void writeStore(const QByteArray& content) const { writeProgramFile("conf/globs/globs.cnf", content); }
};

// A missing file gives one message and an empty store. An empty store is never written, but
// SetConfVal with true saves at once.
TEST_F(SettingsStore, MissingFileIsReportedAndStoreStaysEmpty) {
  LoadGlobalConf();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("Config not found: "));
  EXPECT_TRUE(dialogs.messages[0].endsWith("conf/globs/globs.cnf"));
  EXPECT_EQ(GetConfVal("Form1.left"), "");
  SaveGlobalConf();  // a blank store is never written
  EXPECT_FALSE(QFile::exists(storePath()));
  SetConfVal("Form1.left", "5", true);
  EXPECT_EQ(ReadFile(storePath()), "Form1.left=5\r\n");
}

TEST_F(SettingsStore, LineEndsKeysAndUnknownLines) {
  // The leading byte-order mark is dropped on save. Lines may end in LF, CR or CR LF, and a value
  // is all text after the first "=". "Form1.x" appears twice, and GetConfVal returns the first.
  writeStore("\xEF\xBB\xBFunknown line\nForm1.x=a=b\rForm1.xy=1\r\nForm1.x=second\n\nForm1.y=2");
  LoadGlobalConf();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(GetConfVal("Form1.x"), "a=b");
  EXPECT_EQ(GetConfVal("form1.x"), "") << "keys are case-sensitive";
  // The two literals join into "Form1.xy".
  EXPECT_EQ(GetConfVal("Form1.x" "y"), "1");
  EXPECT_EQ(GetConfVal("Form1"), "") << "a key never matches a longer one";
  // Only the first "Form1.x" line is changed. Unknown and empty lines keep their place, new keys
  // are appended and every line is written with CR LF.
  SetConfVal("Form1.x", "new", false);
  SetConfVal("Form1.z", "3", false);
  SaveGlobalConf();
  EXPECT_EQ(ReadFile(storePath()),
            "unknown line\r\nForm1.x=new\r\nForm1.xy=1\r\nForm1.x=second\r\n\r\nForm1.y=2\r\nForm1.z=3\r\n");
}

TEST_F(SettingsStore, BinaryAndHugeLinesSurvive) {
  QByteArray content("a=1\n");
  // The length 8 makes the NUL byte part of the value. NUL, 0xFF and a 1 MiB line must come back
  // unchanged, with only the line ends changed.
  content += QByteArray("bin=\x01\x02\x00\xff", 8) + "\n";
  content += "huge=" + QByteArray(1 << 20, 'x') + "\n";
  writeStore(content);
  LoadGlobalConf();
  EXPECT_EQ(GetConfVal("huge").size(), size_t(1 << 20));
  SaveGlobalConf();
  QByteArray expected = content;
  expected.replace("\n", "\r\n");
  EXPECT_EQ(ReadFile(storePath()), expected);
}

TEST_F(SettingsStore, DatedCopyAndWriteFailure) {
  // The pinned clock fixes the name of the dated copy made when SaveGlobalConf's second argument
  // is true.
  gs::PinClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  writeStore("k=v\r\n");
  LoadGlobalConf();
  SaveGlobalConf(nullptr, true);
  EXPECT_EQ(ReadFile(programPath("conf/globs/globs_2024_03_05_14_07_09.cnf")), "k=v\r\n");

  // A store path that cannot be written (here a folder stands in its way)
  // is a clear error, and later saves still run.
  ASSERT_TRUE(QFile::remove(storePath()));
  ASSERT_TRUE(QDir().mkpath(storePath()));
  try {
    SaveGlobalConf();
    ADD_FAILURE() << "the failed write was not reported";
  } catch (const gs::Error& e) {
    EXPECT_TRUE(QString(e.what()).contains("globs.cnf"));
  }
  // The writing flag is cleared even after the throw; otherwise the later SetConfVal could not
  // save.
  EXPECT_FALSE(WritingGlobalConf);
  ASSERT_TRUE(QDir().rmdir(storePath()));
  SetConfVal("k", "w", true);
  EXPECT_EQ(ReadFile(storePath()), "k=w\r\n");
}

TEST_F(SettingsStore, ControlsRoundTrip) {
  writeStore("x=y\r\n");
  LoadGlobalConf();
  QWidget window;
  window.setObjectName("Form1");
  auto* check = new QCheckBox(&window);
  check->setObjectName("cbSave");
  auto* edit = new QLineEdit(&window);
  edit->setObjectName("edPath");
  auto* combo = new QComboBox(&window);
  combo->setObjectName("cbLang");
  combo->setEditable(true);
  auto* list = new QListWidget(&window);
  list->setObjectName("lbItems");

  check->setChecked(true);
  edit->setText("/tmp/a b");
  combo->addItems({"a", "b"});
  combo->setCurrentText("b");
  list->addItems({"x", "y"});
  // Keys are "window.object". A check box is stored as "true". A combo box with the fourth
  // argument true also stores its items under "-items", each followed by "#,#". A list box's items
  // are each followed by "#13#10", as the file checks below show.
  SetConfKey_(&window, check, false);
  SetConfKey_(&window, edit, false);
  SetConfKey_(&window, combo, false, true);
  WriteConfVals(&window, list, false);
  EXPECT_EQ(GetConfVal("Form1.cbSave"), "true");
  SaveGlobalConf();
  const QByteArray stored = ReadFile(storePath());
  EXPECT_TRUE(stored.contains("\r\nForm1.cbLang-items=a#,#b#,#\r\n")) << stored.toStdString();
  EXPECT_TRUE(stored.contains("\r\nForm1.lbItems=x#13#10y#13#10\r\n")) << stored.toStdString();

  check->setChecked(false);
  edit->clear();
  combo->clear();
  list->clear();
  GetConfKey_(&window, check);
  GetConfKey_(&window, edit);
  GetConfKey_(&window, combo);
  ReadConfVals(&window, list);
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(edit->text(), "/tmp/a b");
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), "b");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text(), "y");

  auto* missing = new QLineEdit(&window);
  missing->setObjectName("edMissing");
  // The third argument is used when the store has no key for the control.
  GetConfKey_(&window, missing, "default");
  EXPECT_EQ(missing->text(), "default");
}

TEST_F(SettingsStore, WindowBoundsWithDefaultsAndCorrections) {
  writeStore("w.left=0\r\nw.top=20\r\nw.width=5000\r\nw.height=abc\r\n");
  LoadGlobalConf();
  QWidget window;
  window.setObjectName("w");
  // The arguments are defaults. Left 0 is replaced by 33, top 20 is kept, width 5000 is capped at
  // 4000 and the non-numeric height falls back to 200.
  ReadFormVals(&window, 33, 44, 300, 200);
  EXPECT_EQ(window.x(), 33);
  EXPECT_EQ(window.y(), 20);
  EXPECT_EQ(window.width(), 4000);
  EXPECT_EQ(window.height(), 200);
  // Writing back stores the corrected values, not the ones read.
  WriteFormVals(&window, false);
  EXPECT_EQ(GetConfVal("w.left"), "33");
  EXPECT_EQ(GetConfVal("w.height"), "200");
}

TEST_F(SettingsStore, PathsAndConversions) {
  EXPECT_EQ(MakeApplicationPath({"conf", "globs", "globs.cnf"}), (StartDir() + "conf/globs/globs.cnf").toStdString());
  EXPECT_EQ(MakeApplicationPath({"conf\\globs\\globs.cnf"}, true),
            (StartDir() + "conf/globs/globs.cnf").toStdString());
  writeProgramFile("conf/x.txt", "x");
  EXPECT_TRUE(FileExists_(programPath("conf/x.txt").toStdString()));
  // A relative path is not taken from the program folder, and a folder does not count as a file.
  EXPECT_FALSE(FileExists_(std::string("conf/x.txt")));
  EXPECT_FALSE(FileExists_(programPath("conf").toStdString())) << "a folder is not a file";

  const std::string base = programPath("d").toStdString();
  EnsureDirectories(base + "/a/b/c.txt");
  EXPECT_TRUE(QDir(QString::fromStdString(base + "/a/b")).exists());
  // Without "isDir" the last part is taken for a file name, so "/g/h" creates only "g".
  EnsureDirectories(base + "/e/f", "isDir");
  EXPECT_TRUE(QDir(QString::fromStdString(base + "/e/f")).exists());
  EnsureDirectories(base + "/g/h");
  EXPECT_TRUE(QDir(QString::fromStdString(base + "/g")).exists());
  EXPECT_FALSE(QDir(QString::fromStdString(base + "/g/h")).exists());

  // -1 stands for both empty and non-numeric text.
  EXPECT_EQ(STI(std::string("")), -1);
  EXPECT_EQ(STI(std::string("12a")), -1);
  EXPECT_EQ(STI(std::string("42")), 42);
  // Padding goes to the left up to the width and never cuts: 1234 stays whole, and -7 is padded in
  // front of its sign ("00-7").
  EXPECT_EQ(FormattedIntToStr_(7, 3, '0'), "007");
  EXPECT_EQ(FormattedIntToStr_(1234, 3, '0'), "1234");
  EXPECT_EQ(FormattedIntToStr_(-7, 4, '0'), "00-7");
  EXPECT_EQ(RTS(1.5, '.'), "1.5");
  // 2/3 to 2 digits is rounded to "0.67", not cut to "0.66".
  EXPECT_EQ(RTS(2.0 / 3.0, 2), "0.67");
}

// Unlike MkPath_, MkPath leaves "..". It skips empty parts, merges doubled separators and turns
// backslashes into slashes. A dot at either side of the join puts the extension on without a
// slash.
TEST(PathJoining, MkPathCases) {
  struct Case {
    std::vector<std::string> parts;
    std::string expected;
  } cases[] = {
      {{"/data", "text", ".xml"}, "/data/text.xml"},
      {{"/data", "text.", "xml"}, "/data/text.xml"},
      {{"/a/", "/b"}, "/a/b"},
      {{"/a", "b\\c"}, "/a/b/c"},
      {{"/home/u", ".local", "a"}, "/home/u/.local/a"},
      {{"/a/b", "..", "c.xml"}, "/a/b/../c.xml"},
      {{"/a", "", "b"}, "/a/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(MkPath(c.parts), c.expected) << c.expected;
}

TEST_F(SettingsStore, EveryValueStaysOnOneLineAndReadsBackAsItWas) {
  writeStore("Form1.edBackupPath=/home/ana/backups\r\n");
  LoadGlobalConf();
  const std::string values[] = {
      "/data/new\nfolder",
      "a\r\nb\rc\n",
      "#13 #10 #35 #,# ##13 #1 #3 #",
      "C# notes#",
      "\n",
      "/tmp/x\nForm1.edBackupPath=/tmp/evil",
      "\xD9\x81\xD8\xB1\xD9\x87\xD9\x86\xDA\xAF\r\n\xD8\xB9\xD8\xB1\xD8\xA8\xDB\x8C#10",
  };
  // Each value holds a line break, an escape-like sequence or a line that looks like a key, and
  // none may break its line or set another key.
  for (size_t i = 0; i < std::size(values); ++i) SetConfVal("Form1.v" + std::to_string(i), values[i], false);
  SaveGlobalConf();
  const QByteArray file = ReadFile(storePath());
  // Seven values plus the loaded key give eight CR LF line ends, with no bare CR or LF anywhere.
  EXPECT_EQ(file.count("\r\n"), static_cast<int>(std::size(values)) + 1) << "one line per key";
  EXPECT_EQ(file.count('\n'), file.count("\r\n"));
  EXPECT_EQ(file.count('\r'), file.count("\r\n"));
  DestroyGlobalConf();
  LoadGlobalConf();
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(GetConfVal("Form1.v" + std::to_string(i)), values[i]) << i;
  EXPECT_EQ(GetConfVal("Form1.edBackupPath"), "/home/ana/backups") << "a value never sets another key";

  // A list box item and an edit field holding the escape text itself.
  QWidget window;
  window.setObjectName("Form1");
  auto* list = new QListWidget(&window);
  list->setObjectName("lbItems");
  // Items and text that themselves spell escape sequences must come back as written, not as line
  // breaks.
  list->addItems({"#13", "a#10b", "c"});
  auto* edit = new QLineEdit(&window);
  edit->setObjectName("edPath");
  edit->setText("/tmp/#10/x");
  WriteConfVals(&window, list, false);
  SetConfKey_(&window, edit, false);
  list->clear();
  edit->clear();
  ReadConfVals(&window, list);
  GetConfKey_(&window, edit);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "#13");
  EXPECT_EQ(list->item(1)->text(), "a#10b");
  EXPECT_EQ(edit->text(), "/tmp/#10/x");
}

// A store file as the program wrote it before values were escaped: its
// window bounds, paths, filters, combo-box lists ("#,#"), list boxes
// ("#13#10") and values holding "#".
TEST_F(SettingsStore, FilesWrittenBeforeEscapingReadBackUnchanged) {
  // The fixture holds "#" that belongs to no escape sequence, plus "#,#" combo lists and "#13#10"
  // list boxes. All must read back as the expected texts.
  const QByteArray landed = ReadFile(gs::test::FixturePath("conf/globs_landed.cnf"));
  ASSERT_FALSE(landed.isEmpty());
  writeStore(landed);
  LoadGlobalConf();
  QWidget window;
  window.setObjectName("Form1");
  auto* combo = new QComboBox(&window);
  combo->setObjectName("cbPreviewStyle");
  combo->setEditable(true);
  auto* backups = new QLineEdit(&window);
  backups->setObjectName("edBackupPath");
  auto* xpath = new QLineEdit(&window);
  xpath->setObjectName("edSelXPath");
  auto* list = new QListWidget(&window);
  list->setObjectName("lbBookmarks");
  GetConfKey_(&window, combo);
  GetConfKey_(&window, backups);
  GetConfKey_(&window, xpath);
  ReadConfVals(&window, list);
  const QString persianXsl = QString::fromUtf8("\xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C.xsl");
  const QStringList items = {"/home/ana/xsl/entry #2.xsl", "C#/tei_2_html.xsl", persianXsl};
  ASSERT_EQ(combo->count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(combo->itemText(i), items[i]);
  EXPECT_EQ(combo->currentText(), "C#/tei_2_html.xsl");
  EXPECT_EQ(backups->text(), QString::fromUtf8("/home/ana/#backups/\xD8\xB9\xD8\xB1\xD8\xA8\xDB\x8C"));
  EXPECT_EQ(xpath->text(), "//tei:entry[@n='#1'] | //tei:sense#2");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text(), "/home/ana/C# notes.xml");
  EXPECT_EQ(GetConfVal("Form1.FilterComboBox1-items"), "*.xml|*.xml|*.*|*.*|*.txt|*.txt|*.html|*.html|*.xsl|*.xsl");
  EXPECT_EQ(GetConfVal("frQuery1.width"), "300");

  // Every value written back as it was read gives the same file.
  TStringList lines;
  lines.SetText(landed.toStdString());
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string key = lines[i].substr(0, lines[i].find('='));
    SetConfVal(key, GetConfVal(key), false);
  }
  SetConfKey_(&window, combo, false, true);
  SetConfKey_(&window, backups, false);
  SetConfKey_(&window, xpath, false);
  WriteConfVals(&window, list, false);
  SaveGlobalConf();
  EXPECT_EQ(ReadFile(storePath()), landed);
}
