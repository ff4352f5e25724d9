#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_files.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_xml.h"
#include "lz_time.h"

namespace {

const char* kStamp = "2024_03_05_14_07_09";

// A pane holding text with the caret at "|" (removed) or the selection
// between two "|".
void load(TSynEdit& pane, QString text) {
  const qsizetype first = text.indexOf('|');
  if (first >= 0) text.remove(first, 1);
  const qsizetype second = text.indexOf('|');
  if (second >= 0) text.remove(second, 1);
  pane.SetWideText(text);
  if (first >= 0) pane.SetSelection(static_cast<int>(first) + 1, static_cast<int>(second >= 0 ? second : first) + 1);
}

}  // namespace

class PaneCommands : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    gs::PinClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  }
  std::string path(const QString& relative) const { return programPath(relative).toStdString(); }
};

TEST_F(PaneCommands, BackupNames) {
  const QString backups = programPath("backups");
  QDir().mkpath(backups);
  struct Case {
    QString file, backupFolder, expected;
  } cases[] = {
      {"docs/dict.xml", "backups", "backups/dict_" + QString(kStamp) + ".xml"},
      {"docs/README", "backups", "backups/README_" + QString(kStamp)},
      {"x.xml.d/a.xml", "backups", "backups/a_" + QString(kStamp) + ".xml"},
      {"docs/dict.v2.xml", "", "docs/backup/dict.v2_" + QString(kStamp) + ".xml"},
      {"docs/README", "missing-folder", "docs/backup/_" + QString(kStamp) + "README"},
      {"x.xml.d/b.xml", "", "x.xml.d/backup/b_" + QString(kStamp) + ".xml"},
  };
  for (const Case& c : cases) {
    const QString file = writeProgramFile(c.file, "content of " + c.file.toUtf8());
    Syn_Backup(c.backupFolder.isEmpty() ? std::string() : path(c.backupFolder), file.toStdString());
    EXPECT_EQ(gs::test::ReadFile(programPath(c.expected)), "content of " + c.file.toUtf8()) << c.expected.toStdString();
  }
  Syn_Backup("", path("docs/absent.xml"));
  EXPECT_FALSE(QDir(programPath("docs/backup")).exists("absent_" + QString(kStamp) + ".xml"));
}

TEST_F(PaneCommands, BackupsWithinOneSecondNeverOverwriteABackup) {
  // The clock stands still: every save falls into the same second.
  const QString stamp(kStamp);
  struct Case {
    QString file, backupFolder;
    QStringList expected;
  } cases[] = {
      {"docs/dict.xml", "backups", {"backups/dict_" + stamp + ".xml", "backups/dict_" + stamp + "_2.xml",
                                    "backups/dict_" + stamp + "_3.xml"}},
      {"docs/dict.xml", "", {"docs/backup/dict_" + stamp + ".xml", "docs/backup/dict_" + stamp + "_2.xml",
                             "docs/backup/dict_" + stamp + "_3.xml"}},
      {"docs/README", "", {"docs/backup/_" + stamp + "README", "docs/backup/_" + stamp + "_2README",
                           "docs/backup/_" + stamp + "_3README"}},
  };
  QDir().mkpath(programPath("backups"));
  for (const Case& c : cases) {
    for (int version = 1; version <= 3; ++version) {
      const QString file = writeProgramFile(c.file, "version " + QByteArray::number(version));
      Syn_Backup(c.backupFolder.isEmpty() ? std::string() : path(c.backupFolder), file.toStdString());
    }
    for (int version = 1; version <= 3; ++version)
      EXPECT_EQ(gs::test::ReadFile(programPath(c.expected[version - 1])), "version " + QByteArray::number(version))
          << c.expected[version - 1].toStdString();
  }
  // A file already named like the backup (here in the file's own folder) is
  // not overwritten either.
  const QString original = writeProgramFile("same/a_" + stamp + ".xml", "keep me");
  const QString source = writeProgramFile("same/a.xml", "source");
  Syn_Backup(path("same"), source.toStdString());
  EXPECT_EQ(gs::test::ReadFile(original), "keep me");
  EXPECT_EQ(gs::test::ReadFile(programPath("same/a_" + stamp + "_2.xml")), "source");
}

TEST_F(PaneCommands, SaveTextMakesTheFolderAndReportsOnlyARealSave) {
  TSynEdit pane;
  pane.SetText(QString::fromUtf8("سطر\nline").toStdString());
  Syn_SaveTxt(&pane, path("new/folder/out.txt"));
  // A pane that read no file writes a new one with LF line ends.
  EXPECT_EQ(gs::test::ReadFile(programPath("new/folder/out.txt")), QString::fromUtf8("سطر\nline\n").toUtf8());
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + programPath("new/folder/out.txt"));
  writeProgramFile("blocker", "a file where a folder should be");
  EXPECT_THROW(Syn_SaveTxt(&pane, path("blocker/out.txt")), gs::Error);
  EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST(PaneIndents, ThreeBlanksPerOpenElementAndExamplesKeepTheirLayout) {
  struct Case {
    QString in, out;
  } cases[] = {
      {"<a>\r\n<b>x</b>\r\n</a>", "<a>\r\n   <b>x</b>\r\n</a>"},
      {"</x>\r\n<a>\r\n  <b/>\r\n<!-- c -->\r\n<?pi?>\r\n</a>", "</x>\r\n<a>\r\n   <b/>\r\n   <!-- c -->\r\n   <?pi?>\r\n</a>"},
      {"<a>\r\n   \r\n<b>\r\n<c>y</c></b></a>", "<a>\r\n\r\n   <b>\r\n      <c>y</c></b></a>"},
      {"<div>\r\n<egXML>\r\n<p>\r\n  kept</p>\r\n </egXML>\r\n<p/>\r\n</div>",
       "<div>\r\n   <egXML>\r\n<p>\r\n  kept</p>\r\n </egXML>\r\n   <p/>\r\n</div>"},
      // Markup inside a comment opens nothing.
      {"<a>\r\n<!-- <b> -->\r\n<c/>\r\n</a>", "<a>\r\n   <!-- <b> -->\r\n   <c/>\r\n</a>"},
      {QString::fromUtf8("<entry>\r\n<form>فارسی</form>\r\n</entry>"),
       QString::fromUtf8("<entry>\r\n   <form>فارسی</form>\r\n</entry>")},
  };
  for (const Case& c : cases) {
    TSynEdit pane;
    pane.SetWideText(c.in);
    QProgressBar bar;
    Syn_DoIndents_(&pane, &bar);
    EXPECT_EQ(pane.WideText(), c.out) << c.in.toStdString();
    EXPECT_EQ(bar.maximum(), pane.Lines().Count());
  }
}

TEST(PaneEndTag, ClosesTheInnermostOpenElement) {
  struct Case {
    QString in, out;
  } cases[] = {
      {"<a><b>x</b>|", "<a><b>x</b>|</a>"},
      {"<a/>|", "<a/>|"},
      {"<r>\r\n<p n=\"1\"><!-- <q> --><hi>t</hi> |more", "<r>\r\n<p n=\"1\"><!-- <q> --><hi>t</hi> |</p>more"},
      {QString::fromUtf8("<p>سلام <hi>|دنیا|"), QString::fromUtf8("<p>سلام <hi>دنیا|</hi>")},
      {"plain|", "plain|"},
  };
  for (const Case& c : cases) {
    TSynEdit pane;
    load(pane, c.in);
    Syn_Insert_End_Tag(&pane);
    QString shown = pane.WideText();
    shown.insert(pane.SelStart() - 1, '|');
    EXPECT_EQ(shown.toStdString(), c.out.toStdString());
  }
}

TEST(PaneSelect, AttributeValueOrElementAtTheCaret) {
  struct Case {
    QString text;
    bool withRoot;
    bool selects;
    QString selected;
  } cases[] = {
      {"<p n=\"ab|c\">x</p>", true, true, "abc"},
      {"<p>ab|c</p>", false, true, "abc"},
      {"<p>ab|c</p>", true, true, "<p>abc</p>"},
      {"<p n=\"1\"><p>in|ner</p> tail</p>", true, true, "<p>inner</p>"},
      {"<p n=\"1\">a|<p>inner</p> tail</p>", false, true, "a<p>inner</p> tail"},
      {QString::fromUtf8("<form type=\"x\"><orth>کت|اب</orth></form>"), false, true, QString::fromUtf8("کتاب")},
      {"<a><pb n=\"2\"/>|</a>", true, true, "<pb n=\"2\"/>"},
      {"<a>never | closed", true, false, ""},
      {"no markup|", false, false, ""},
  };
  for (const Case& c : cases) {
    TSynEdit pane;
    load(pane, c.text);
    EXPECT_EQ(Syn_SelectActTag(&pane, c.withRoot), c.selects) << c.text.toStdString();
    if (c.selects) EXPECT_EQ(pane.WideSelText(), c.selected) << c.text.toStdString();
  }
}

// What an interrupted save of a file left beside it goes with its next
// save or its open; leftovers of other files (until they are saved or
// opened), other names, writes of this run and a user's file that only
// looks like a leftover (no program's mark) stay.
TEST_F(PaneCommands, ASaveRemovesTheLeftoversOfEarlierInterruptedSavesOfItsFile) {
  const QString file = writeProgramFile("docs/dict.xml", "<a/>");
  const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
  const auto dated = [](const QString& path, const QDateTime& changed) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    return path;
  };
  // A save cut off before its end, as the program leaves it: the
  // temporary of a staged write (made in a folder of its own) kept under
  // Name when the write goes.
  int cut = 0;
  const auto cutOffSave = [&](const QString& name, const QDateTime& changed) {
    const QString staging = programPath("staging/" + QString::number(++cut));
    EXPECT_TRUE(QDir().mkpath(staging));
    {
      gs::StagedFileWrite write;
      EXPECT_TRUE(write.Stage(staging + "/x.xml", "half a save"));
      const QStringList temporaries = QDir(staging).entryList({"x.xml.gs-*"}, QDir::Files);
      EXPECT_EQ(temporaries.size(), 1);
      EXPECT_EQ(::link(QFile::encodeName(staging + "/" + temporaries.value(0)).constData(),
                       QFile::encodeName(programPath("docs/" + name)).constData()),
                0);
    }
    return dated(programPath("docs/" + name), changed);
  };
  const auto usersFile = [&](const QString& name) { return dated(writeProgramFile("docs/" + name, "mine"), hourAgo); };
  const QString own = cutOffSave("dict.xml.gs-Ab3xZ9", hourAgo);
  const QString recent = cutOffSave("dict.xml.gs-Qw8rT2", QDateTime::currentDateTime().addSecs(3600));
  const QString otherFile = cutOffSave("other.xml.gs-Ab3xZ9", hourAgo);
  const QString opened = cutOffSave("third.xml.gs-Ab3xZ9", hourAgo);
  const QString otherName = usersFile("dict.xml.gs-Ab3xZ9x");
  const QString lookalike = usersFile("dict.xml.gs-backup");
  ASSERT_TRUE(SaveDocumentFile("<a>نو</a>", gs::DocumentFormat(), true, file.toStdString(), std::nullopt));
  EXPECT_EQ(gs::test::ReadFile(file), QString::fromUtf8("<a>نو</a>").toUtf8());
  EXPECT_FALSE(QFile::exists(own));
  for (const QString& kept : {recent, otherFile, otherName, lookalike, opened})
    EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
  EXPECT_EQ(gs::test::ReadFile(lookalike), "mine");

  // The next save in the same folder, of the other file, takes its own;
  // opening the third file takes its own.
  const QString other = writeProgramFile("docs/other.xml", "<a/>");
  ASSERT_TRUE(SaveDocumentFile("<b/>", gs::DocumentFormat(), true, other.toStdString(), std::nullopt));
  EXPECT_FALSE(QFile::exists(otherFile));
  gs::RemoveLeftoverTemporaries(programPath("docs/third.xml").toStdString());
  EXPECT_FALSE(QFile::exists(opened));
  for (const QString& kept : {recent, otherName, lookalike}) EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
}

// The backup of a saved file holds its old bytes and stays so whatever is
// later written into the file, or into another name the file had.
TEST_F(PaneCommands, BackupsKeepTheOldBytesWhateverIsWrittenLater) {
  for (const bool otherName : {false, true}) {
    const QString folder = otherName ? "linked" : "single";
    const QString file = writeProgramFile(folder + "/dict.xml", "<a>old</a>");
    const QString other = programPath(folder + "/other.xml");
    if (otherName) ASSERT_EQ(::link(file.toLocal8Bit().constData(), other.toLocal8Bit().constData()), 0);
    ASSERT_TRUE(SaveDocumentFile("<a>نو</a>", gs::DocumentFormat(), true, file.toStdString(), std::string()));
    const QDir backups(programPath(folder + "/backup"));
    const QStringList made = backups.entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1) << folder.toStdString();
    const QString backup = backups.filePath(made.front());
    EXPECT_EQ(gs::test::ReadFile(backup), "<a>old</a>");
    EXPECT_EQ(gs::test::ReadFile(file), QString::fromUtf8("<a>نو</a>").toUtf8());
    // Written in place, as other programs may write.
    for (const QString& written : otherName ? QStringList{file, other} : QStringList{file}) {
      QFile f(written);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      f.write("<b>changed</b>");
    }
    EXPECT_EQ(gs::test::ReadFile(backup), "<a>old</a>") << folder.toStdString();
  }
}

// A save that cannot go ahead writes no backup; a backup folder that cannot
// be made names why, and the file stays as it was.
TEST_F(PaneCommands, NoBackupComesOfASaveThatCannotHappen) {
  const QString file = writeProgramFile("docs/dict.xml", "<a>old</a>");
  const std::string big = "<a>" + std::string(256 << 10, 'x') + "</a>";
  // A full disk, as the system reports it to a write past the file size
  // limit (which also binds the superuser).
  gs::test::WithFileSizeLimit(64 << 10, [&] {
    EXPECT_THROW(SaveDocumentFile(big, gs::DocumentFormat(), true, file.toStdString(), std::string()), gs::Error);
  });
  EXPECT_FALSE(QDir(programPath("docs/backup")).exists()) << "a backup of a save that failed";
  EXPECT_EQ(gs::test::ReadFile(file), "<a>old</a>");
  EXPECT_EQ(QDir(programPath("docs")).entryList(QDir::Files), QStringList{"dict.xml"});
  // A read-only file (the superuser may write any file, so only others see this).
  if (geteuid() != 0) {
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_THROW(SaveDocumentFile("<a>new</a>", gs::DocumentFormat(), true, file.toStdString(), std::string()),
                 gs::Error);
    EXPECT_FALSE(QDir(programPath("docs/backup")).exists());
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // A file stands where the backup folder would go.
  writeProgramFile("docs/backup", "not a folder");
  try {
    SaveDocumentFile("<a>new</a>", gs::DocumentFormat(), true, file.toStdString(), std::string());
    ADD_FAILURE() << "the save went ahead without its backup";
  } catch (const gs::Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot make the backup folder " + path("docs/backup") + ": Not a directory");
  }
  EXPECT_EQ(gs::test::ReadFile(file), "<a>old</a>");
  EXPECT_EQ(QDir(programPath("docs")).entryList(QDir::Files), QStringList({"backup", "dict.xml"}));
}
