/*
 * Checks the string, token, replacement, escape, file and stream helpers by feeding them fixed
 * inputs and comparing their results with expected values. Helpers that return a TStringList go
 * through take, which copies the items out and frees the list. Because of that, each check
 * compares plain vectors, and a missing list shows as nullopt rather than as an empty vector. File
 * tests write inside the program folder of the ProgramFolderTest fixture. The last test finds the
 * box that QtDialogs::notice shows among the application's top-level widgets.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_sls.h"
#include "lz_streams.h"
#include "lz_strings.h"
#include "lz_widgets_app.h"

namespace {

using Pieces = std::vector<std::string>;

// The items of a result list (freed here); nullopt for no list at all.
std::optional<Pieces> take(TStringList* list) {
  if (!list) return std::nullopt;
  // Copy the items before freeing, since the list is gone after DestroyStringList.
  Pieces items = list->ToVector();
  DestroyStringList(list);
  return items;
}

// The caller owns the returned list and must free it, as SeparatorTexts does at its end.
TStringList* listOf(const Pieces& items) {
  TStringList* list = CreateStringList();
  for (const std::string& s : items) list->Add(s);
  return list;
}

class TextFilesTest : public gs::test::ProgramFolderTest {
 protected:
  std::string path(const QString& relative) const { return programPath(relative).toStdString(); }
};

}  // namespace

TEST(Splitters, SeparatorBytes) {
  // S2SL drops empty pieces and pieces of blanks only, but keeps the leading blank of " b". When
  // nothing remains it returns no list at all, not an empty one.
  EXPECT_EQ(take(S2SL("a; b;;c", ";")), (Pieces{"a", " b", "c"}));
  EXPECT_EQ(take(S2SL(";; ;", ";")), std::nullopt);
  EXPECT_EQ(take(S2SL("", ";")), std::nullopt);
  // Each byte of the separator string separates on its own.
  EXPECT_EQ(take(S2SL("a,b;c", ",;")), (Pieces{"a", "b", "c"}));
  // S2SL_ keeps empty inner pieces but drops the empty piece after a final separator, so "a;"
  // gives one item and ";" gives one empty item.
  EXPECT_EQ(take(S2SL_("a;;b", ";")), (Pieces{"a", "", "b"}));
  EXPECT_EQ(take(S2SL_("a;", ";")), (Pieces{"a"}));
  EXPECT_EQ(take(S2SL_(";", ";")), (Pieces{""}));
  EXPECT_EQ(take(S2SL_("", ";")), std::nullopt);
}

TEST(Splitters, SeparatorTexts) {
  TStringList* marks = listOf({".", "!"});
  // Each mark stays at the end of the piece it closes; pieces come back trimmed.
  EXPECT_EQ(take(S2SL__("One. Two! Three", marks)), (Pieces{"One.", "Two!", "Three"}));
  EXPECT_EQ(take(S2SL__("One. Two!", marks)), (Pieces{"One.", "Two!"}));
  EXPECT_EQ(take(S2SL__("One.", marks)), (Pieces{"One."}));
  EXPECT_EQ(take(S2SL__(" . ", marks)), (Pieces{"."}));
  EXPECT_EQ(take(S2SL__("  ", marks)), std::nullopt);
  TStringList* padded = listOf({". "});
  // Although the text holds ". ", this separator splits nothing, so the whole text is one piece.
  EXPECT_EQ(take(S2SL__("One. Two! Three", padded)), (Pieces{"One. Two! Three"}));
  TStringList* words = listOf({"", "and"});
  // An empty separator is passed over.
  EXPECT_EQ(take(S2SL__("this and that", words)), (Pieces{"this and", "that"}));
  TStringList* none = CreateStringList();
  EXPECT_EQ(take(S2SL__(" whole ", none)), (Pieces{"whole"}));
  for (TStringList* l : {marks, padded, words, none}) DestroyStringList(l);
}

TEST(Splitters, Brackets) {
  // Only complete pairs are returned, with their brackets; text outside pairs is dropped.
  EXPECT_EQ(take(S2SL_Brackets("x[a]y[b]", "[", "]")), (Pieces{"[a]", "[b]"}));
  // An unclosed opening gives an empty list, not nullopt as the splitters give.
  EXPECT_EQ(take(S2SL_Brackets("x[a", "[", "]")), Pieces{});
  EXPECT_EQ(take(S2SL_Brackets("{a}{b}c{", "{", "}")), (Pieces{"{a}", "{b}"}));
  // A closing bracket before any opening is ignored.
  EXPECT_EQ(take(S2SL_Brackets("]x[a]", "[", "]")), (Pieces{"[a]"}));
  EXPECT_EQ(take(S2SL_Brackets("say \"a\" and \"b\"", "\"", "\"")), (Pieces{"\"a\"", "\"b\""}));
  EXPECT_EQ(take(S2SL_Brackets("abc", "", "")), Pieces{});
}

TEST(Tokens, Tokenise) {
  struct Case {
    QString text, punctuation;
    Pieces tokens;
  } cases[] = {
      {"Hi, <b>you</b>.", ",.", {"Hi", "## ,", "<b>", "you", "</b>", "## ."}},
      {"a b\r\nc", "", {"a b", "\r", "", "\n", "c"}},
      {"a b", " ", {"a", "##  ", "b"}},
      {"a>b", "", {"a>", "b"}},
      {">", "", {">"}},
      {"x <b unfinished", "", {"x ", "<b unfinished>"}},
      {"\n\n", "", {"", "\n", "", "\n"}},
      // A character beyond the Basic Multilingual Plane stays whole.
      {QString::fromUtf8("a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x81"), QString::fromUtf8("\xF0\x9F\x98\x81"),
       {"a\xF0\x9F\x98\x80" "b", "## \xF0\x9F\x98\x81"}},
      {"", ",", {}},
  };
  // Punctuation tokens carry a "## " prefix and tags stand alone. Each line-break character is its
  // own token, after the text before it even when that is empty. An unfinished tag gets a closing
  // ">". Empty text gives an empty list.
  for (const Case& c : cases) EXPECT_EQ(take(Tokenise_(c.text, c.punctuation)), c.tokens) << c.text.toStdString();
}

TEST(Tokens, TokenAtPosition) {
  struct Case {
    QString text, remove;
    int pos;
    std::string token;
  } cases[] = {
      {"ab cd ef", "", 4, " cd"},  {"ab cd ef", "", 1, "ab"},   {"ab cd ef", "", 9, ""},
      {"ab cd ef", "", 0, ""},     {"ab cd ef", "", 3, " cd"},  {"ab cd ef", "", 8, " ef"},
      {"a", "", 1, "a"},           {"ab ", "", 3, "ab "},       {"say \"hi!\" now", ".,!\"", 6, " hi"},
      {QString::fromUtf8("x \xC3\xA4\xC2\xB4" "b"), QString::fromUtf8("\xC2\xB4"), 3, " \xC3\xA4" "b"},
  };
  // Positions count from 1, and a token carries the blank before it. A blank at pos belongs to the
  // word after it, or to the word before it when nothing follows. Positions outside the text give
  // "", and characters in remove are taken out of the token.
  for (const Case& c : cases)
    EXPECT_EQ(TokenFromStrPos_(c.text, c.remove, c.pos), c.token) << c.text.toStdString() << " @" << c.pos;
  const QString manyBlanks = "a" + QString(3000, ' ') + "b";
  // "a" is at 1, blanks fill 2 to 3001, and "b" is at 3002; only one blank comes back with it.
  EXPECT_EQ(TokenFromStrPos_(manyBlanks, "", 3002), " b");
}

TEST(Replacing, CountingLoops) {
  int count = 10;
  // Each replacement adds one to count, which is not reset first: 10 becomes 12.
  EXPECT_EQ(RXYWS("a", "ab", "aa", count, true), "abab");
  EXPECT_EQ(count, 12) << "the count grows from its value";
  count = 0;
  // X lies inside Y, so the inserted "a" is not replaced again.
  EXPECT_EQ(RXYS("a", "ab", "aa", count, true), "abab") << "X in Y: one pass";
  EXPECT_EQ(count, 2);
  count = 0;
  // The passes repeat until no pair is left: five blanks become three (count 2), then two (3),
  // then one (4).
  EXPECT_EQ(RXYS("  ", " ", "a     b", count, true), "a b");
  EXPECT_EQ(count, 4);
  // R_ makes a single pass: five blanks become three.
  EXPECT_EQ(R_("  ", " ", "a     b"), "a   b");
  // Four backslashes become two, then one.
  EXPECT_EQ(RXYS("\\\\", "\\", "a\\\\\\\\b"), "a\\b");
  // A replacement that forms a new occurrence with the text before it.
  EXPECT_EQ(RXYS("ab", "b", "aaab"), "b");
  EXPECT_EQ(RXYS("ab", "ba", "aabb"), "bbaa");
  count = 0;
  EXPECT_EQ(RXYS("A", "xa", "aAa", count, false), "xaxaxa") << "case off: X in Y compared without case";
  EXPECT_EQ(count, 3);
  EXPECT_EQ(RXYWS("AB", "-", "abAB", count, false), "--");
  count = 0;
  // An empty X leaves both the text and count unchanged.
  EXPECT_EQ(RXYS("", "x", "abc", count, true), "abc");
  EXPECT_EQ(RXYWS("", "x", "abc", count, false), "abc");
  EXPECT_EQ(count, 0);
  // Every replacement doubles letters, so the text grows without end in
  // practice; the loop gives up instead of filling the memory.
  EXPECT_THROW(RXYS("ab", "bbaa", std::string(40, 'a') + std::string(40, 'b')), gs::Error);
}

TEST(Replacing, LargeTextsStayFast) {
  const std::string blanks(4'000'000, ' ');
  EXPECT_EQ(RXYS("  ", " ", "a" + blanks + "b"), "a b");
}

TEST(Escapes, EscapesCommentsAndProtectedCharacters) {
  // Escaped backslashes and quotes become ##bslash## and ##quote## marks, and \b becomes a blank.
  EXPECT_EQ(Escaped2ASCII("\\n\\\\t"), "\n##bslash##t");
  EXPECT_EQ(Escaped2ASCII("say \\\"x\\\"\\t\\r\\b."), "say ##quote##x##quote##\t\r .");
  // A line whose first non-blank text is "//" is emptied. Every line, the last included, ends in
  // CRLF, and a lone CR also ends a line.
  EXPECT_EQ(RemoveEscapedLines("  // x\ny"), "\r\ny\r\n");
  EXPECT_EQ(RemoveEscapedLines("a\r\n//b\rc/\r\n"), "a\r\n\r\nc/\r\n");
  EXPECT_EQ(RemoveEscapedLines(""), "");
  // The character is replaced only between a pair of the protecting character.
  EXPECT_EQ(SaveCharBetween("a;|b;c|;d", "#", ';', '|'), "a;|b#c|;d");
  EXPECT_EQ(SaveCharBetween("\"a,b\",c", "&#44;", ',', '"'), "\"a&#44;b\",c");
  EXPECT_TRUE(SCSS__("<w xml:id", {"pc", "w"}));
  // Names are compared with case; an empty list matches nothing.
  EXPECT_FALSE(SCSS__("<W>", {"w"}));
  EXPECT_FALSE(SCSS__("abc", {}));
}

TEST(CharacterReferences, Decoding) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"A&#66;&#x43;&amp;D", "ABCD"},
      {"&toolongname;", "<error/>ame;"},
      {"&#x1F600;&#128512;", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
      {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
      {"&#x110000;", "<error/>"},
      {"&#xD800;|&#55296;", "<error/>|<error/>"},
      {"&#0;&#x0;&#;&#x;", "<error/><error/><error/><error/>"},
      {"&#6a;&#-5;", "<error/><error/>"},
      {"AT&T", "AT<error/>"},
      {"&#233; caf\xC3\xA9 \xFF", "\xC3\xA9 caf\xC3\xA9 \xFF"},
      // A broken reference that runs into a character leaves it whole.
      {"&a\xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C", "<error/>\xD8\xB3\xDB\x8C"},
      {"&#\xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C", "<error/>\xDB\x8C"},
      {"", ""},
  };
  // References become UTF-8. Zero, surrogates, values above 0x10FFFF, bad digits and overlong
  // names each give <error/>. Other bytes, even invalid UTF-8, pass through.
  for (const Case& c : cases) EXPECT_EQ(CR2WS(c.in, nullptr), c.out) << c.in;

  QLineEdit progress;
  EXPECT_EQ(CR2WS("abc", &progress), "abc");
  // The progress text shows done:total and the percentage.
  EXPECT_EQ(progress.text(), "3:3 (100.00%)");

  // References are decoded before the digits are kept, so "&#49;2" gives 12. No digits, or a value
  // beyond 32 bits, gives -1.
  EXPECT_EQ(StripToDigits("id_&#49;2a"), 12);
  EXPECT_EQ(StripToDigits("abc"), -1);
  EXPECT_EQ(StripToDigits("n99999999999"), -1) << "beyond 32 bits";
  EXPECT_EQ(StripToDigits_("anid_&#x34;0"), "40");
  EXPECT_EQ(StripToDigits_("none"), "");
}

TEST(Counting, CountsAcronymsBlanks) {
  EXPECT_EQ(CountCharInString('a', "banana"), 3);
  // Overlapping matches count: "aa" is found at 0, 1 and 2 in "aaaa".
  EXPECT_EQ(CountStrInStr("aa", "aaaa"), 3);
  EXPECT_EQ(CountStrInStr(" bz ", " bz  bz bz "), 3);
  EXPECT_EQ(CountStrInStr("", "abc"), 0);
  EXPECT_EQ(CountStrInStr("abcd", "abc"), 0);
  EXPECT_EQ(CreateAcronym("text encoding-initiative"), "TEI");
  // Letters beyond ASCII are upper-cased too; an invalid byte is kept as given.
  EXPECT_EQ(CreateAcronym("\xC3\xB6sterreichisches w\xC3\xB6rterbuch"), "\xC3\x96W");
  EXPECT_EQ(CreateAcronym(" - "), "");
  EXPECT_EQ(CreateAcronym("\xFF" "x y"), "\xFFY");
  EXPECT_EQ(CreateBlankString(3), "   ");
  // A negative length gives an empty string.
  EXPECT_EQ(CreateBlankString(-2), "");
}

TEST_F(TextFilesTest, LoadAndSaveLineByLine) {
  struct Case {
    QByteArray file;
    std::string text;
  } cases[] = {
      {"a\nb", "a\r\nb\r\n"},
      {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
      {"a\rb\n", "a\r\nb\r\n"},
      {"\xEF\xBB\xBFmit BOM\n", "mit BOM\r\n"},
      {QByteArray("bytes \xFF\x00 kept", 13), std::string("bytes \xFF\x00 kept\r\n", 15)},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string fn = writeProgramFile("in.txt", c.file).toStdString();
    // LoadTextFile turns every line end into CRLF and ends the text with one. It drops a UTF-8
    // byte-order mark and keeps other bytes, NUL included.
    EXPECT_EQ(LoadTextFile(fn), c.text) << c.file.toStdString();
  }
  const std::string out = path("out;  \"x\".txt");
  // An empty result means success; an empty text writes an empty file, with no CRLF added.
  EXPECT_EQ(SaveTextFile("one\ntwo\rthree\r\n", out), "");
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(out)), "one\r\ntwo\r\nthree\r\n");
  SaveTextFile("", out);
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(out)), "");

  const std::string big(5'000'000, 'x');
  SaveTextFile(big, out);
  // The text gains a final CRLF on the way back.
  EXPECT_EQ(LoadTextFile(out), big + "\r\n");
}

TEST_F(TextFilesTest, FailuresAreReported) {
  EXPECT_THROW(LoadTextFile(path("missing.txt")), gs::Error);
  // path("") is the program folder itself.
  EXPECT_THROW(LoadTextFile(path("")), gs::Error) << "a folder is no text file";
  writeProgramFile("file", "x");
  // A plain file stands where a folder is needed.
  EXPECT_THROW(SaveTextFile("x", path("file/below.txt")), gs::Error);
  EXPECT_THROW(CFS(path("file/below.bin")), gs::Error);
}

TEST_F(TextFilesTest, Streams) {
  TFileStream* fs = CFS(path("s.bin"));
  // The NUL byte is written, and the empty string writes nothing.
  S2FS(std::string("ab\0c", 4), fs);
  S2FS("", fs);
  // DFS frees the stream and sets the pointer to null, so a second DFS on it is allowed.
  DFS(fs);
  EXPECT_EQ(fs, nullptr);
  DFS(fs);
  EXPECT_EQ(gs::test::ReadFile(programPath("s.bin")), QByteArray("ab\0c", 4));
  // CFS on an existing file empties it.
  fs = CFS(path("s.bin"));
  DFS(fs);
  EXPECT_EQ(gs::test::ReadFile(programPath("s.bin")), "") << "an existing file is emptied";

  auto* ms = new TMemoryStream;
  // On a stream that was never opened, MS2S gives "". A count of -1, or one past the size, gives
  // the whole content, and the stream is left rewound to 0.
  EXPECT_EQ(MS2S(ms, -1), "");
  ms->open(QIODevice::ReadWrite);
  ms->write("hello");
  EXPECT_EQ(MS2S(ms, 4), "hell");
  EXPECT_EQ(MS2S(ms, -1), "hello");
  EXPECT_EQ(MS2S(ms, 99), "hello");
  EXPECT_EQ(ms->pos(), 0);
  DestroyMemStream(ms);
  EXPECT_EQ(ms, nullptr);
}

// A refusal shown while work runs beside the window must not hold that
// work up: the box is shown and the call returns before any OK.
TEST(QtDialogsNotice, ShowsAVisibleBoxWithoutWaitingForItsOk) {
  gs::QtDialogs port;
  port.notice("Not now: a macro is running. Close again when it has ended.");
  QMessageBox* shown = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) shown = box;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), "Not now: a macro is running. Close again when it has ended.");
  EXPECT_EQ(shown->windowModality(), Qt::NonModal);
  shown->button(QMessageBox::Ok)->click();
  // Deferred deletes are flushed so that the closed box leaves the top-level list before the
  // check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<QMessageBox*>(top), nullptr);
}
