// Replacements in files and identifier values, without a window.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "gs_test.h"
#include "lz_types.h"
#include "lz_xml.h"
#include "query_ids.h"
#include "query_replace.h"

namespace {

// TEI namespace that entries() makes the default namespace, so the "tei:" prefix in the XPaths
// below must resolve to it for any entry to match.
const char* const kTei = "http://www.tei-c.org/ns/1.0";

// Builds a UTF-8 TEI document with one entry/form/orth per string, in the given order, indented in
// steps of two blanks and ending lines with "\n". An empty string gives an empty orth. Tests that
// look for "\n  <entry ..." depend on this exact layout.
std::string entries(const std::vector<std::string>& orths) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"" + std::string(kTei) + "\">\n";
  for (const std::string& orth : orths) text += "  <entry>\n    <form><orth>" + orth + "</orth></form>\n  </entry>\n";
  return text + "</TEI>\n";
}

}  // namespace

TEST(ReplaceTexts, TypedEscapesBecomeControlCharacters) {
  // Only the escapes "\\n", "\\t" and "\\r" turn into control characters. Any other backslash
  // pair, such as "\\b", stays as typed.
  EXPECT_EQ(gs::PrepareReplaceText("a\\nb\\tc\\rd"), "a\nb\tc\rd");
  EXPECT_EQ(gs::PrepareReplaceText("a\\b"), "a\\b");
  // Each of CRLF, CR and LF becomes the given break exactly once, so an existing CRLF is not
  // doubled into two breaks.
  EXPECT_EQ(gs::WithLineBreaks("a\r\nb\rc\nd", "\r\n"), "a\r\nb\r\nc\r\nd");
}

class ReplaceFiles : public gs::test::ProgramFolderTest {
 protected:
  std::string file(const QString& name, const QByteArray& content) {
    return writeProgramFile("files/" + name, content).toStdString();
  }
  // Lists only the files in the backup folder, sorted by name, so a test can count backups and
  // read the first one.
  QStringList backups() const {
    return QDir(programPath("backups")).entryList(QDir::Files, QDir::Name);
  }
  // Creates the backup folder, then replaces in one file. Both texts go through
  // PrepareReplaceText, so a typed "\\n" is a real line break. The single outcome is returned with
  // front().
  gs::FileReplaceOutcome replace(const std::string& path, const std::string& search, const std::string& by) {
    QDir().mkpath(programPath("backups"));
    return gs::ReplaceInFiles({path}, gs::PrepareReplaceText(search), gs::PrepareReplaceText(by),
                              programPath("backups").toStdString())
        .front();
  }
};

TEST_F(ReplaceFiles, ChangedFilesAreBackedUpAndKeepTheirEncodingAndLineEnds) {
  const QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\r\n  <b>Stra\xDF" "e</b>\r\n  <c>x</c>\r\n</a>\r\n";
  const std::string path = file("latin.xml", latin);
  // Trace: the search becomes "</b>\n  <c>". The file has "\r\n" after "</b>", so a "\n" in the
  // search matches a CRLF. The result is 1 match, and the other CRLFs, the escaped byte and the
  // ISO-8859-1 declaration stay unchanged.
  const gs::FileReplaceOutcome outcome = replace(path, "</b>\\n  <c>", "</b><c>");
  EXPECT_EQ(outcome.result, gs::FileReplaceResult::Written) << outcome.reason;
  EXPECT_EQ(outcome.count, 1);
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(path)),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\r\n  <b>Stra\xDF" "e</b><c>x</c>\r\n</a>\r\n");
  ASSERT_EQ(backups().size(), 1);
  // The only backup holds the original bytes, not the replaced text.
  EXPECT_EQ(gs::test::ReadFile(programPath("backups/" + backups()[0])), latin);

  // A text file is plain lines: no well-formedness asked.
  const std::string html = file("page.html", "<p>a\n<p>b\n");
  // Both "<p>" are replaced although the page is not well-formed XML, because the text file gets
  // no well-formedness check.
  EXPECT_EQ(replace(html, "<p>", "<li>").count, 2);
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(html)), "<li>a\n<li>b\n");
}

TEST_F(ReplaceFiles, FilesWithoutAnOccurrenceOrUnfitToWriteStayAsTheyWere) {
  const QByteArray clean = "<a>\n  <b>x</b>\n</a>\n";
  const std::string untouched = file("untouched.xml", clean);
  // The modification time taken here shows later that an Unchanged file was never rewritten, not
  // just rewritten with the same bytes.
  const QDateTime before = QFileInfo(QString::fromStdString(untouched)).lastModified();
  EXPECT_EQ(replace(untouched, "zzz", "y").result, gs::FileReplaceResult::Unchanged);

  // A result that is not well-formed, a file that is not, and a Latin-1
  // file that would need a character its encoding lacks in a name.
  const std::string breaks = file("breaks.xml", clean);
  const std::string broken = file("broken.xml", "<a><b>x</a>");
  const std::string latin = file("latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a><b>x</b></a>\n");
  const struct {
    std::string path, search, by;
  } refused[] = {{breaks, "</b>", ""}, {broken, "x", "y"}, {latin, "b>", "\xD8\xA8>"}};
  // Three refusals: removing "</b>" leaves a result that does not parse; the source already does
  // not parse; the replacement bytes need a character the declared encoding lacks in an element
  // name. Each must come back Refused with a reason and its bytes untouched.
  for (const auto& r : refused) {
    const QByteArray old = gs::test::ReadFile(QString::fromStdString(r.path));
    const gs::FileReplaceOutcome outcome = replace(r.path, r.search, r.by);
    EXPECT_EQ(outcome.result, gs::FileReplaceResult::Refused) << r.path;
    EXPECT_NE(outcome.reason, "") << r.path;
    EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(r.path)), old) << r.path;
  }
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(untouched)), clean);
  EXPECT_EQ(QFileInfo(QString::fromStdString(untouched)).lastModified(), before);
  // No backup exists at all, so a backup is made only for a file that is written.
  EXPECT_TRUE(backups().isEmpty()) << backups().join(", ").toStdString();
}

// Files replaced together: each outcome stays with its own file, and a
// backup that cannot be made leaves every file of the run as it was, with
// no temporary left beside it.
TEST_F(ReplaceFiles, ARunOverSeveralFilesGivesEachFileItsOwnOutcome) {
  // The same five files are replaced in twice. The first run has a free backup place. In the
  // second, a plain file called "backup" blocks it.
  for (const bool backupBlocked : {false, true}) {
    const QString folder = backupBlocked ? "blocked/" : "open/";
    const QByteArray persian = entries({"خانه", "house"}).c_str();
    const std::vector<std::pair<QString, QByteArray>> contents = {
        {"fa.xml", persian},
        {"none.xml", entries({"kitab"}).c_str()},
        {"broken.xml", "<TEI><orth>house</TEI>"},
        {"notes.txt", "house"},
        {"en.xml", entries({"house", "houseboat"}).c_str()},
    };
    std::vector<std::string> paths;
    // The paths keep the order of contents, so outcomes[i], expected[i] and contents[i] all
    // describe the same file.
    for (const auto& [name, content] : contents) paths.push_back(file(folder + name, content));
    // Without a backup folder of its own, a file's backup goes into
    // "backup" beside it; a file of that name is in the way in the second run.
    const QString backupFolder = programPath("files/" + folder + "backup");
    if (backupBlocked) writeProgramFile("files/" + folder + "backup", "in the way");
    const std::vector<gs::FileReplaceOutcome> outcomes =
        gs::ReplaceInFiles(paths, "house", "منزل", "");
    ASSERT_EQ(outcomes.size(), paths.size());
    using R = gs::FileReplaceResult;
    // fa.xml has one "house" and en.xml two, since "houseboat" counts. none.xml has none, and
    // broken.xml does not parse, so it is Refused with 0. notes.txt reports Unchanged 0 although
    // it holds "house". When blocked, the files with matches are Refused but keep their counts.
    const std::vector<std::pair<R, int64_t>> expected =
        backupBlocked ? std::vector<std::pair<R, int64_t>>{{R::Refused, 1}, {R::Unchanged, 0}, {R::Refused, 0},
                                                           {R::Unchanged, 0}, {R::Refused, 2}}
                      : std::vector<std::pair<R, int64_t>>{{R::Written, 1}, {R::Unchanged, 0}, {R::Refused, 0},
                                                           {R::Unchanged, 0}, {R::Written, 2}};
    for (size_t i = 0; i < paths.size(); ++i) {
      EXPECT_EQ(outcomes[i].result, expected[i].first) << paths[i] << " " << outcomes[i].reason;
      EXPECT_EQ(outcomes[i].count, expected[i].second) << paths[i];
    }
    for (size_t i = 0; i < paths.size(); ++i) {
      const bool written = outcomes[i].result == R::Written;
      // A file's bytes equal the original exactly when its outcome is not Written.
      EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(paths[i])) == contents[i].second, !written) << paths[i];
    }
    if (!backupBlocked)
      EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(paths[0])), QByteArray(entries({"خانه", "منزل"}).c_str()));
    // The folder listing proves no temporary file is left. Sorted by name, "backup" comes before
    // "broken.xml", so prepending it matches the listing.
    QStringList files = {"broken.xml", "en.xml", "fa.xml", "none.xml", "notes.txt"};
    if (backupBlocked) files.prepend("backup");
    EXPECT_EQ(QDir(programPath("files/" + folder)).entryList(QDir::Files, QDir::Name), files);
    if (backupBlocked) {
      EXPECT_NE(outcomes[0].reason, "");
    } else {
      const QStringList made = QDir(backupFolder).entryList(QDir::Files, QDir::Name);
      ASSERT_EQ(made.size(), 2);
      // Backup names start with the file's base name and "_", so in sorted order en's comes before
      // fa's. made[1], fa's backup, holds the original document.
      EXPECT_TRUE(made[0].startsWith("en_") && made[1].startsWith("fa_")) << made.join(", ").toStdString();
      EXPECT_EQ(gs::test::ReadFile(backupFolder + "/" + made[1]), persian);
    }
  }
}

// The brace part chooses the kind. "rn" ignores case, and a start number may follow a comma, with
// a non-number such as "x" giving 0. "xPath_dmg" gives NodeTextDmg. "xpath" gives NodeText, with
// the XPath and the options split at commas and trimmed. A text without braces gives None and an
// empty brace part, while an unknown brace gives None but keeps the brace part.
TEST(QueryIds, TemplatesChooseTheirKindByTheBracePart) {
  const struct {
    const char* text;
    gs::IdTemplate::Kind kind;
    const char* brace;
    int64_t start;
    const char* xpath;
    const char* options;
  } cases[] = {
      {"dvid_{rn}", gs::IdTemplate::Kind::RunningNumber, "{rn}", 0, "", ""},
      {"dvid_{RN, 10}", gs::IdTemplate::Kind::RunningNumber, "{RN, 10}", 10, "", ""},
      {"d{rn,x}", gs::IdTemplate::Kind::RunningNumber, "{rn,x}", 0, "", ""},
      {"{xPath_dmg, .//a}", gs::IdTemplate::Kind::NodeTextDmg, "{xPath_dmg, .//a}", 0, ".//a", ""},
      {"e_{xpath, .//tei:orth , Lowercase nodicaritics}", gs::IdTemplate::Kind::NodeText,
       "{xpath, .//tei:orth , Lowercase nodicaritics}", 0, ".//tei:orth", "Lowercase nodicaritics"},
      {"plain", gs::IdTemplate::Kind::None, "", 0, "", ""},
      {"{other}", gs::IdTemplate::Kind::None, "{other}", 0, "", ""},
  };
  for (const auto& c : cases) {
    const gs::IdTemplate t = gs::ParseIdTemplate(c.text);
    EXPECT_EQ(t.kind, c.kind) << c.text;
    EXPECT_EQ(t.bracePart, c.brace) << c.text;
    EXPECT_EQ(t.start, c.start) << c.text;
    EXPECT_EQ(t.xpath, c.xpath) << c.text;
    EXPECT_EQ(t.options, c.options) << c.text;
  }
  // Blanks, the apostrophe, the comma and the escaped three-byte character each become "_". A line
  // break with its indent becomes a single "_".
  EXPECT_EQ(gs::IdTextValue("Bau Stelle's,x\xE2\x80\x90y", ""), "Bau_Stelle_s_x_y");
  EXPECT_EQ(gs::IdTextValue("Bau\n      Stelle", "lowercase"), "bau_stelle");
  EXPECT_EQ(gs::IdTextValue("Haus", "lowercase, uppercase"), "HAUS") << "upper-casing comes last";
  EXPECT_EQ(gs::IdTextValue("Häuser", "nodicaritics"), "haeuser_001");
}

TEST(QueryIds, RunningNumbersAndNodeTextsBecomeUniqueValues) {
  const std::string text = entries({"Haus", "haus", "Bau Stelle"});
  // Running numbers start at 0 and follow document order over the nodes the XPath selects.
  gs::SetIdsOutcome numbered = gs::SetIdsInText(text, "dvid_{rn}", "xml:id", "//tei:entry");
  ASSERT_TRUE(numbered.parsed);
  EXPECT_EQ(numbered.changed, 3);
  for (const char* id : {"xml:id=\"dvid_0\"", "xml:id=\"dvid_1\"", "xml:id=\"dvid_2\""})
    EXPECT_NE(numbered.text.find(id), std::string::npos) << id;
  // The document keeps its declaration, its layout and its blanks.
  EXPECT_EQ(numbered.text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << numbered.text;
  EXPECT_NE(numbered.text.find("\n  <entry xml:id=\"dvid_0\">\n    <form>"), std::string::npos) << numbered.text;

  const gs::SetIdsOutcome from10 = gs::SetIdsInText(text, "dvid_{rn,10}", "n", "//tei:entry");
  for (const char* n : {"n=\"dvid_10\"", "n=\"dvid_11\"", "n=\"dvid_12\""})
    EXPECT_NE(from10.text.find(n), std::string::npos) << n;

  const gs::SetIdsOutcome texts = gs::SetIdsInText(text, "{xPath,.//tei:orth}", "xml:id", "//tei:entry");
  // "Haus" and "haus" differ only in case, yet the second gets "_1". Values here count as the same
  // when they differ only in letter case.
  for (const char* id : {"xml:id=\"Haus\"", "xml:id=\"haus_1\"", "xml:id=\"Bau_Stelle\""})
    EXPECT_NE(texts.text.find(id), std::string::npos) << id;
}

TEST(QueryIds, ValuesOtherNodesCarryAreTakenAndEmptyTextsKeepTheirValue) {
  std::string text = entries({"Haus", "", "Haus"});
  // Adds xml:id="HAUS" to the root element. Replacing five characters keeps the blank that follows
  // "<TEI".
  text.replace(text.find("<TEI "), 5, "<TEI xml:id=\"HAUS\" ");
  // The search starts one past the first "<entry>", which finds the second one: the entry with the
  // empty orth, which gets xml:id="keep".
  text.replace(text.find("<entry>", text.find("<entry>") + 1), 7, "<entry xml:id=\"keep\">");
  const gs::SetIdsOutcome outcome = gs::SetIdsInText(text, "{xPath,.//tei:orth}", "xml:id", "//tei:entry");
  EXPECT_EQ(outcome.changed, 2);
  // "HAUS" on the root is taken, so the two "Haus" entries become "Haus_1" and "Haus_2". The entry
  // with the empty orth keeps "keep", which makes changed 2.
  for (const char* id : {"xml:id=\"Haus_1\"", "xml:id=\"keep\"", "xml:id=\"Haus_2\"", "xml:id=\"HAUS\""})
    EXPECT_NE(outcome.text.find(id), std::string::npos) << id << "\n" << outcome.text;

  // Values already in place change nothing; so does the recognised kind
  // that gives no values, and a text that does not parse.
  EXPECT_EQ(gs::SetIdsInText(outcome.text, "{xPath,.//tei:orth}", "xml:id", "//tei:entry").changed, 0);
  // The dmg kind is recognised by the parser but gives no values here, so nothing changes.
  EXPECT_EQ(gs::SetIdsInText(text, "{xPath_dmg,.//tei:orth}", "xml:id", "//tei:entry").changed, 0);
  // Input that does not parse gives parsed false and an empty text, not an exception.
  const gs::SetIdsOutcome broken = gs::SetIdsInText("<a><b></a>", "x{rn}", "n", "//b");
  EXPECT_FALSE(broken.parsed);
  EXPECT_EQ(broken.text, "");
}

// xml:id values must be valid XML names. A leading "-" gets a "_" in front, and a "?" at the end
// is dropped. The apostrophe becomes "_", and the duplicate non-Latin word gets "_1".
TEST(QueryIds, IdentifiersAreValidNamesUniqueInTheDocument) {
  const std::string arabic = "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8";
  const std::string text = entries({"-able", "comment allez-vous?", "l'eau", arabic, arabic, "?!"});
  const gs::SetIdsOutcome outcome = gs::SetIdsInText(text, "{xPath,.//tei:orth}", "xml:id", "//tei:entry");
  EXPECT_EQ(outcome.changed, 5);
  EXPECT_EQ(outcome.madeValid, 2) << "the hyphen first and the question mark";
  EXPECT_EQ(outcome.refused, 1) << "nothing of \"?!\" can stand in a name";
  const gs::XmlNodeList ids = X_SelectNodes(outcome.text, "//@xml:id");
  QStringList values;
  for (const gs::XmlNode& id : ids) values << QString::fromStdString(id.text());
  // Only five values exist, because the entry whose text is "?!" is refused and gets no xml:id.
  EXPECT_EQ(values, QStringList({"_-able", "comment_allez-vous", "l_eau", QString::fromStdString(arabic),
                                 QString::fromStdString(arabic + "_1")}));
  for (const QString& id : values) {
    std::string msg;
    int32_t line = 0, pos = 0;
    // Each value is used as an element name in "<value/>", and the test checks that this parses.
    EXPECT_TRUE(X_IsWellFormed("<" + id.toStdString() + "/>", msg, line, pos)) << id.toStdString();
  }
  // Other attributes take the text as it is.
  const gs::SetIdsOutcome plain = gs::SetIdsInText(text, "{xPath,.//tei:orth}", "n", "//tei:entry");
  // For an attribute other than xml:id, the "?" stays.
  EXPECT_NE(plain.text.find("n=\"comment_allez-vous?\""), std::string::npos) << plain.text;
}

TEST(QueryIds, RejectedInputsChangeNothing) {
  const std::string text = entries({"Haus"});
  const struct {
    const char* templ;
    const char* name;
    const char* xpath;
    const char* message;
  } cases[] = {{"x{rn}", "n", "//tei:entry[", "The XPath \"//tei:entry[\" is rejected"},
               {"{xPath,.//foo:orth}", "n", "//tei:entry", "The XPath \".//foo:orth\" is rejected"},
               {"x{rn}", "", "//tei:entry", "\"\" is no attribute name"},
               {"x{rn}", "a b", "//tei:entry", "\"a b\" is no attribute name"},
               {"x{rn}", "foo:id", "//tei:entry", "\"foo:id\" is no attribute name"},
               {"no brace", "n", "//tei:entry", "The value template needs a brace part"}};
  // Every case must throw gs::Error with a message that starts with the given text; rfind(…, 0) ==
  // 0 is the prefix check. A call that returns normally fails the test.
  for (const auto& c : cases) {
    try {
      gs::SetIdsInText(text, c.templ, c.name, c.xpath);
      ADD_FAILURE() << "accepted: " << c.templ << " " << c.name << " " << c.xpath;
    } catch (const gs::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}
