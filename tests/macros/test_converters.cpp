// Lexicon lines, word lists with their lookup script, and the lookup
// results merged back into vertical files; the pipeline runs with foma.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "fake_host.h"
#include "macro_io.h"

using gs::test::MacroTest;

namespace {

// Builds one TEI dictionary entry: a status feature, then the part of speech followed by any extra
// gram elements inside gramGrp, then the given form elements after gramGrp.
std::string entry(const std::string& id, const std::string& gram, const std::string& forms,
                  const std::string& status = "released", const std::string& extra = "") {
  return "<entry xml:id=\"" + id + "\"><fs><f name=\"status\"><symbol value=\"" + status +
         "\"/></f></fs><gramGrp><gram type=\"pos\">" + gram + "</gram>" + extra + "</gramGrp>" + forms + "</entry>";
}
// Builds one form element of the given type that holds a single orth.
std::string lemma(const std::string& orth, const std::string& type = "lemma") {
  return "<form type=\"" + type + "\"><orth>" + orth + "</orth></form>";
}
// Wraps the entries in a TEI root in the TEI namespace, inside text and body.
std::string dictionary(const std::string& entries) {
  return "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>" + entries + "</body></text></TEI>";
}
// Pads a lexc entry to a fixed column. One space is always added, then more spaces until the
// length exceeds width. A 10-character pair with width 80 becomes 81 characters; a pair that is
// already 85 long gets one space and ends at 86.
std::string pad(const std::string& pair, int width) {
  std::string s = pair + " ";
  while (static_cast<int>(s.size()) <= width) s += " ";
  return s;
}

}  // namespace

TEST_F(MacroTest, LexcLinesByType) {
  const std::string dict = file(
      "dict/zu.xml",
      dictionary(entry("v_dla_01", "verb", lemma("-dla")) + entry("v_enza_1", "deficient verb", lemma("-enza")) +
                 entry("v_osa", "verb", lemma("-osa")) + entry("v_uma", "verb", lemma("-uma")) +
                 entry("v_hamba", "verb", lemma("-hamba"), "draft") +
                 entry("n100", "noun", lemma("inja") + lemma("izinja", "inflected"),
                       "released", "<gram type=\"subc\">cl.9</gram>") +
                 entry("t1", "toponym", lemma("eThekwini"), "released", "<gram type=\"subc\">Cl. 7</gram>") +
                 entry("r1", "relative", lemma("-bomvu")) + entry("a1", "adverb", lemma("kahle"))));
  // Each type selects a different part of the same dictionary. The draft entry for -hamba appears
  // in no expected output, and "other" yields an empty clipboard.
  struct Case {
    const char* type;
    std::string expected;
  } cases[] = {
      {"verbs", pad("dl(vs%;ukudla%;v_dla_%01)%-:dl", 80) + "verbalSuffixes ;\r\n"},
      {"vowelVerbs", pad("enz(dv%;ukwenza%;v_enza_1)%-:enz", 80) + "verbalSuffixes ;\r\n" +
                         pad("os(vs%;ukosa%;v_osa)%-:os", 80) + "verbalSuffixes ;\r\n"},
      {"nouns", pad("nj(c%.9%;inja%;n1%0%0)%-:nj", 90) + "nounSuffixes ;\r\n"},
      {"toponyms", pad("Thekwin(c%.Cl.% 7%;eThekwini%;t1)%-:Thekwin", 90) + "nounSuffixes ;\r\n"},
      {"relatives", pad("bomvu(rl%;bomvu%;r1):bomvu", 80) + "# ;\r\n"},
      {"adverbs", pad("kahle(adv%;kahle%;a1):kahle", 80) + "# ;\r\n"},
      {"other", ""},
  };
  // Every run replaces the clipboard, so each case is checked right after its own run; the
  // streamed type names the failing case.
  for (const Case& c : cases) {
    run("createLexcInput(" + dict + ", , " + c.type + ");");
    EXPECT_EQ(host.clipboard, c.expected) << c.type;
  }
  // Plural forms of nouns only come from inflected forms marked plural.
  const std::string plural = file(
      "dict/pl.xml", dictionary(entry("n2", "noun",
                                      lemma("inja") + "<form type=\"inflected\" ana=\"#n_pl\"><orth>izinja</orth></form>",
                                      "released", "<gram type=\"subc\">cl.9</gram>")));
  // In the first dictionary the inflected izinja has no ana value and gives no line; here the
  // plural mark adds a second line under the same entry id n2.
  run("createLexcInput(" + plural + ", , nouns);");
  EXPECT_EQ(host.clipboard, pad("nj(c%.9%;inja%;n2)%-:nj", 90) + "nounSuffixes ;\r\n" +
                                pad("zinj(c%.%-%;izinja%;n2)%-:zinj", 90) + "nounSuffixes ;\r\n");
}

TEST_F(MacroTest, LexcReportsWhatItCannotUse) {
  const std::string dict = file("dict/bad.xml", dictionary(entry("", "verb", lemma("-dla")) +
                                                          entry("v2", "verb", lemma("bhala")) +
                                                          entry("v3", "verb", "<form type=\"lemma\"><orth/></form>")));
  // Preset so the check below shows the clipboard is overwritten with only the lines that could
  // still be used.
  host.clipboard = "old";
  run("createLexcInput(" + dict + ", , verbs);");
  EXPECT_TRUE(host.loggedContaining("an entry without xml:id is left out"));
  EXPECT_TRUE(host.loggedContaining("entry v3 has an empty form"));
  // The missing dash is reported as a message rather than a log line, and the clipboard check
  // shows the entry is still converted.
  EXPECT_EQ(dialogs.messages, QStringList{"Missing initial dash: bhala"});
  EXPECT_EQ(host.clipboard, pad("hal(vs%;ukuhala%;v2)%-:hal", 80) + "verbalSuffixes ;\r\n");
  // A dictionary file that does not exist is logged.
  run("createLexcInput(" + path("dict/none.xml") + ", , verbs);");
  EXPECT_TRUE(host.loggedContaining("source not found"));
}

// Blanks, colons, semicolons, "0" and the other characters lexc reads as
// syntax are escaped: foma compiles the lines into the entries as written
// and looks each form up to its own analysis.
TEST_F(MacroTest, LexcEscapesWhatLexcReadsAsSyntaxAndFomaLooksTheFormsUp) {
  // The adverb lemmas carry a blank, lexc syntax characters and an XML entity; the lookup input
  // below shows the entity is read as a plain less-than sign.
  const std::string dict = file(
      "dict/esc.xml",
      dictionary(entry("a_01", "adverb", lemma("ka khulu")) + entry("a2", "adverb", lemma("x!y:z;&lt;w>\"%0")) +
                 entry("t1", "toponym", lemma("eThekwini"), "released", "<gram type=\"subc\">Cl. 7</gram>")));
  run("createLexcInput(" + dict + ", , adverbs);");
  const std::string adverbs = host.clipboard;
  // starts_with is used because the second adverb follows on the clipboard; blanks and the digit 0
  // appear escaped with %.
  EXPECT_TRUE(adverbs.starts_with(pad("ka% khulu(adv%;ka% khulu%;a_%01):ka% khulu", 80) + "# ;\r\n")) << adverbs;
  run("createLexcInput(" + dict + ", , toponyms);");
  const std::string toponyms = host.clipboard;

  // Root takes both sets of lines. The toponym lines continue to nounSuffixes, so that lexicon is
  // defined with only the end mark, while the adverb lines end with # themselves.
  const std::string lexc = file("lex/esc.lexc", "LEXICON Root\n" + adverbs + toponyms + "LEXICON nounSuffixes\n# ;\n");
  const std::string fst = path("lex/esc.fst");
  // foma runs three commands in order: compile the lexc file, save the network to fst, then exit.
  QProcess foma;
  foma.start("foma", {"-e", QString::fromStdString("read lexc " + lexc), "-e",
                      QString::fromStdString("save stack " + fst), "-e", "exit"});
  ASSERT_TRUE(foma.waitForFinished(gs::test::KEventWaitMs));
  const QString compiled = foma.readAll();
  // foma reports compile problems in its output, so that text is searched for "error" in any
  // letter case.
  EXPECT_FALSE(compiled.contains("error", Qt::CaseInsensitive)) << compiled.toStdString();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(fst))) << compiled.toStdString();

  QProcess flookup;
  flookup.start("flookup", {QString::fromStdString(fst)});
  ASSERT_TRUE(flookup.waitForStarted(gs::test::KEventWaitMs));
  // One form per line; closing the write channel ends flookup's input so that it can finish.
  flookup.write("ka khulu\nx!y:z;<w>\"%0\nThekwin\nka\n");
  flookup.closeWriteChannel();
  ASSERT_TRUE(flookup.waitForFinished(gs::test::KEventWaitMs));
  // flookup prints each input, a tab and its analysis, with a blank line after each. The escaped
  // characters come back unescaped, the toponym analysis keeps the trailing "-" from its %-, and
  // "ka", only the start of a real form, is unknown and gets "+?".
  EXPECT_EQ(QString::fromUtf8(flookup.readAllStandardOutput()).toStdString(),
            "ka khulu\tka khulu(adv;ka khulu;a_01)\n\n"
            "x!y:z;<w>\"%0\tx!y:z;<w>\"%0(adv;x!y:z;<w>\"%0;a2)\n\n"
            "Thekwin\tThekwin(c.Cl. 7;eThekwini;t1)-\n\n"
            "ka\t+?\n\n");
}

TEST_F(MacroTest, ModifyLookupOutput) {
  // Groups are separated by a blank line, and each group becomes one line joined by tabs.
  host.registers[1] = "go(v);go;V\r\nx\r\ny\r\n\r\nz\r\n";
  // With extractLemma the first line "go(v);go;V" is cut to "go" before the parenthesis, while the
  // other lines of the group stay as they are.
  run("modifyFsmOutput({txt1}, {txt2}, extractLemma);");
  EXPECT_EQ(host.registers[2], "go\tx\ty\r\nz\r\n");
  host.registers[1] = "";
  // With an empty source the call only logs and writes nothing, so register 2 keeps the previous
  // result.
  run("modifyFsmOutput({txt1}, {txt2}, );");
  EXPECT_TRUE(host.logged("Nothing loaded. src={txt1}"));
  EXPECT_EQ(host.registers[2], "go\tx\ty\r\nz\r\n");
}

class VerticalFiles : public MacroTest {
 protected:
  // Writes the file under corpus/noske and adds it to fileList, so each later {fileList} run takes
  // it, in the order the files were added.
  std::string vertical(const std::string& name, const std::string& content) {
    const std::string p = file("corpus/noske/" + name, content);
    host.fileList.push_back(p);
    return p;
  }
  std::string read(const std::string& relative) {
    return gs::test::ReadFile(QString::fromStdString(path(relative))).toStdString();
  }
};

TEST_F(VerticalFiles, WordListsLineNumbersAndLookupScript) {
  // Word lines are those outside tags. Line numbers are zero-based, so Hund on the third line is 2
  // and bellt on the fifth is 4, and only the first column goes into the word list.
  vertical("a.txt", "<doc id=\"a\">\n<s>\nHund\tNN\tHund-n\n\nbellt\n  <g/>\n</s>\n</doc>\n");
  vertical("empty.txt", "<doc>\n</doc>\n");
  vertical("broken.txt", "<doc>\nx\n");
  // The last argument is a path with a blank and an escaped apostrophe, which must reach the shell
  // script intact.
  run("noske2fsm({fileList}, /noske/, /fsmIn/, /fsmOut/, flookup, /lex/zu it\\'s.fst);");
  EXPECT_EQ(read("corpus/fsmIn/a.txt"), "Hund\nbellt\n");
  EXPECT_EQ(read("corpus/fsmOut/a.lnn"), "2\n4\n");
  EXPECT_TRUE(host.logged("output is empty: " + path("corpus/noske/empty.txt")));
  EXPECT_TRUE(host.loggedContaining("broken.txt: not well-formed"));
  // A document with no words produces no word-list file.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("corpus/fsmIn/empty.txt"))));
  const std::string script = path("corpus/fsmIn/lookup.sh");
  // The script has one flookup line per word list produced, here only a.txt. The path is
  // single-quoted and its apostrophe written as '\'' so that sh reads it back unchanged.
  EXPECT_EQ(read("corpus/fsmIn/lookup.sh"), "#!/bin/sh\nflookup '/lex/zu it'\\''s.fst' < '" + path("corpus/fsmIn/a.txt") +
                                                "' > '" + path("corpus/fsmOut/a.txt") + "'\n");
  EXPECT_TRUE(QFile::permissions(QString::fromStdString(script)) & QFile::ExeOwner);
  // One progress line per listed file, including the empty and the broken one.
  EXPECT_EQ(host.progress.size(), 3u);
  EXPECT_EQ(host.logProgress.size(), 3u);
  // A fragment that is not in the path would write over the input.
  host.fileList = {path("corpus/noske/a.txt")};
  host.log.clear();
  // /nowhere/ does not occur in the path, so replacing it leaves the output path equal to the
  // input path.
  run("noske2fsm({fileList}, /nowhere/, /fsmIn/, /fsmOut/, flookup, x);");
  EXPECT_TRUE(host.loggedContaining("skipped: an output path equals the input"));
  EXPECT_EQ(read("corpus/noske/a.txt"), "<doc id=\"a\">\n<s>\nHund\tNN\tHund-n\n\nbellt\n  <g/>\n</s>\n</doc>\n");
  run("noske2fsm(files, a, b, c, d, e);");
  EXPECT_TRUE(host.loggedContaining("the source must be {fileList}"));
}

TEST_F(VerticalFiles, AnalysesMergeOntoTheirTokens) {
  vertical("a.txt", "<doc>\n<s>\na\n\nb\n</s>\n</doc>\n");
  file("corpus/fsmOut/a.txt", "a\tA1\r\na\tA2\r\n\r\nb\tB1\r\n");
  file("corpus/fsmOut/a.lnn", "2\n4\n");
  run("fsm2noske({fileList}, /noske/, /fsmOut/, /merged/, );");
  EXPECT_EQ(read("corpus/merged/a.txt"), "<doc>\n<s>\na\tA1\tA2\n\nb\tB1\n</s>\n</doc>\n");

  struct Case {
    const char* analyses;
    const char* numbers;
    const char* logged;
  } cases[] = {
      {"b\tB1\n\na\tA1\n", "2\n4\n", "do not belong to line 2"},   // shifted analyses
      {"a\tA1\n\nb\tB1\n\nc\tC\n", "2\n4\n", "3 word groups but 2 line numbers"},
  };
  for (const Case& c : cases) {
    // Removed first so the existence check sees only this run's output.
    QFile::remove(QString::fromStdString(path("corpus/merged/a.txt")));
    file("corpus/fsmOut/a.txt", c.analyses);
    file("corpus/fsmOut/a.lnn", c.numbers);
    host.log.clear();
    run("fsm2noske({fileList}, /noske/, /fsmOut/, /merged/, );");
    EXPECT_TRUE(host.loggedContaining(c.logged)) << c.analyses;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("corpus/merged/a.txt")))) << c.analyses;
  }
  // Without a.lnn, file a fails, yet b is still merged, so one file's problem does not stop the
  // others.
  QFile::remove(QString::fromStdString(path("corpus/fsmOut/a.lnn")));
  vertical("b.txt", "<doc>\n<s>\nb\n</s>\n</doc>\n");
  file("corpus/fsmOut/b.txt", "b\tB\n");
  file("corpus/fsmOut/b.lnn", "2\n");
  run("fsm2noske({fileList}, /noske/, /fsmOut/, /merged/, );");
  EXPECT_TRUE(host.logged("Problems with " + path("corpus/fsmOut/a.lnn")));
  EXPECT_EQ(read("corpus/merged/b.txt"), "<doc>\n<s>\nb\tB\n</s>\n</doc>\n");
}

TEST_F(VerticalFiles, LookupPipelineWithFoma) {
  const std::string dict = file("dict/zu.xml", dictionary(entry("v_dla_01", "verb", lemma("-dla")) +
                                                          entry("v_bona", "verb", lemma("-bona"))));
  run("createLexcInput(" + dict + ", , verbs);");
  // Root continues to the Verbs lexicon, and verbalSuffixes adds "a" to each stem, so dl and bon
  // surface as dla and bona.
  const std::string lexc = file("lex/zu.lexc", "LEXICON Root\nVerbs ;\nLEXICON Verbs\n" + host.clipboard +
                                                   "LEXICON verbalSuffixes\na # ;\n");
  const std::string fst = path("lex/zu.fst");
  QProcess foma;
  foma.start("foma", {"-e", QString::fromStdString("read lexc " + lexc), "-e",
                      QString::fromStdString("save stack " + fst), "-e", "exit"});
  ASSERT_TRUE(foma.waitForFinished(gs::test::KEventWaitMs));
  ASSERT_TRUE(QFile::exists(QString::fromStdString(fst))) << foma.readAll().toStdString();

  vertical("t1.txt", "<doc>\n<s>\ndla\tV\n.\tPUNCT\nbona\tV\n</s>\n</doc>\n");
  vertical("t2.txt", "<doc>\n<p>\n<s>\nxyz\tN\n</s>\n</p>\n</doc>\n");
  // The fst path is the last argument, so lookup.sh runs flookup on the network just built.
  run("noske2fsm({fileList}, /noske/, /fsmIn/, /fsmOut/, flookup, " + fst + ");");
  QProcess sh;
  // The script fills the fsmOut analyses, which fsm2noske then reads back together with the .lnn
  // files.
  sh.start("sh", {QString::fromStdString(path("corpus/fsmIn/lookup.sh"))});
  ASSERT_TRUE(sh.waitForFinished(gs::test::KEventWaitMs));
  run("fsm2noske({fileList}, /noske/, /fsmOut/, /merged/, );");
  // Tokens the network does not know, "." and "xyz", get "+?" as their analysis; the nested p
  // element is kept.
  EXPECT_EQ(read("corpus/merged/t1.txt"),
            "<doc>\n<s>\ndla\tV\tdl(vs;ukudla;v_dla_01)-a\n.\tPUNCT\t+?\nbona\tV\tbon(vs;ukubona;v_bona)-a\n</s>\n</doc>\n");
  EXPECT_EQ(read("corpus/merged/t2.txt"), "<doc>\n<p>\n<s>\nxyz\tN\t+?\n</s>\n</p>\n</doc>\n");
}
