/*
 * Checks the core helpers for strings, lists, arrays, time stamps and messages. The string tests
 * cover blank and containment tests, prefix and suffix checks, single-pass replacing, cutting and
 * searching, trimming and case, and UTF-16 positions in UTF-8 text. They also cover number and
 * percent formatting and progress text written to widgets. String lists own list items but not
 * other objects, and list items start with -1 in every number. A pinned clock fixes time stamps,
 * and the fixture's dialog port records messages and gives preset answers.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_arrays.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_time.h"

TEST(CoreStrings, EmptinessAndContainment) {
  // Blanks, tabs and line breaks alone count as no string, while "0" is a string.
  EXPECT_FALSE(StrExists(std::string(" \t\r\n ")));
  EXPECT_TRUE(StrExists(std::string("0")));
  EXPECT_TRUE(NotStrExists(std::string()));
  // An empty needle is never found. The third argument true makes the match case-sensitive.
  EXPECT_FALSE(StrHasStr("abc", ""));
  EXPECT_TRUE(StrHasStr("Abc", "aB", false));
  EXPECT_FALSE(StrHasStr("Abc", "aB", true));
  EXPECT_FALSE(StrHasStr("\xC3\x84" "b", "\xC3\xA4" "b", false)) << "only ASCII letters are folded";
  EXPECT_TRUE(NStrHasStr("abc", "x"));
  EXPECT_TRUE(CIS_('b', "abc"));
  // Only digits count, so an empty text, a blank, a sign or a point fails.
  for (const char* s : {"", " 12", "-1", "1.5"}) EXPECT_FALSE(IsDigit(s)) << s;
  EXPECT_TRUE(IsDigit("007"));
}

TEST(CoreStrings, PrefixAndSuffix) {
  // SSOS takes the prefix first and accepts a prefix equal to the whole text. SEOS takes the
  // suffix first and does not accept a suffix equal to the whole text.
  EXPECT_TRUE(SSOS("ab", "ab", true));
  EXPECT_FALSE(SEOS("ab", "ab", true));
  EXPECT_FALSE(SSOS("", "ab", true));
  EXPECT_FALSE(SEOS("ab", "", true));
  EXPECT_TRUE(SEOS("-an", "Xyz-AN", false));
  EXPECT_TRUE(SSOS("\xC3\xA4" "b", "\xC3\x84" "BC", false)) << "full upper-casing with case off";
  // Upper-casing sharp s gives two letters: the prefix is still compared by characters.
  EXPECT_TRUE(SSOS("\xC3\x9F" "x", "\xC3\x9F" "xyz", false));
  EXPECT_FALSE(SSOS("\xC3\x9F" "y", "\xC3\x9F" "xyz", false));
  // Only the start of a long text counts, whatever its characters' lengths.
  const std::string tail(3'000'000, 'x');
  EXPECT_TRUE(SSOS("<html", "<HTML>" + tail, false));
  EXPECT_TRUE(SSOS("كت", "كتاب" + tail, false));
  EXPECT_TRUE(SSOS("\xF0\x9D\x92\x9C" "a", "\xF0\x9D\x92\x9C" "A" + tail, false)) << "a letter beyond 16 bits";
  EXPECT_FALSE(SSOS("<?xml", "<html>" + tail, false));
}

TEST(CoreStrings, ReplacePass) {
  struct Case {
    std::string x, y, s, expected;
  } cases[] = {
      {"ab", "x", "abab", "xx"},      {"", "x", "abc", "abc"},          {"a", "aa", "aa", "aaaa"},
      {"  ", " ", "a    b", "a  b"}, {"xyz", "q", "xy", "xy"},        {"b", "", "abcb", "ac"},
  };
  // Each case replaces every x in s by y in one pass, and the text put in is not searched again.
  // So "a" to "aa" on "aa" gives "aaaa", and four blanks become two rather than one. An empty
  // pattern leaves s as it is.
  for (const Case& c : cases) EXPECT_EQ(R_(c.x, c.y, c.s), c.expected) << c.s;
  // With false the match ignores case, so "N" also removes "n".
  EXPECT_EQ(R_("N", "", "47.5n", false), "47.5");
  int64_t count = 0;
  // count ends as the number of replacements made, 3 here.
  EXPECT_EQ(ReplaceCounting("a", "b", "aXaXa", true, count), "bXbXb");
  EXPECT_EQ(count, 3);
}

TEST(CoreStrings, CuttingAndSearching) {
  std::string in = "a,b,c";
  // With true, the part before the separator is returned and cut from the input together with the
  // separator. With no separator, the whole text is returned and the input emptied; with false,
  // the input is left alone.
  EXPECT_EQ(StringBefore(in, ",", true), "a");
  EXPECT_EQ(in, "b,c");
  in = "abc";
  EXPECT_EQ(StringBefore(in, ",", true), "abc");
  EXPECT_EQ(in, "");
  in = "a;b";
  EXPECT_EQ(StringBefore(in, ";", false), "a");
  EXPECT_EQ(in, "a;b");

  EXPECT_EQ(ExtractStrBetween("x<a>1</a>", "<a>", "</a>", false), "1");
  // true keeps the delimiters in the result; an end marker that comes before the start gives an
  // empty result.
  EXPECT_EQ(ExtractStrBetween("x<a>1</a>", "<a>", "</a>", true), "<a>1</a>");
  EXPECT_EQ(ExtractStrBetween("</a>x<a>1", "<a>", "</a>", false), "");
  // The position is 1-based. Position 4 of "ab;cd;ef" is 'c', between the two ';'. With no ';'
  // before position 2 of "abc;d", the result starts at the position itself, giving "bc".
  EXPECT_EQ(ExtractStringBetween("ab;cd;ef", ';', ';', 4), "cd");
  EXPECT_EQ(ExtractStringBetween("abc;d", ';', ';', 2), "bc");

  EXPECT_EQ(LeftPos('"', "\"abc", 4), -1);
  // The search runs leftward from position 3 of "abcb" and finds 'b' at 1-based position 2.
  EXPECT_EQ(LeftPos('b', "abcb", 3), 2);
  // RightPos gives the 1-based position of the last match, 4 for the last '/', and 0 when nothing
  // matches.
  EXPECT_EQ(RightPos('/', "a/b/c"), 4);
  EXPECT_EQ(RightPos(std::string("b/"), "a/b/c"), 3);
  EXPECT_EQ(RightPos('x', "abc"), 0);
  EXPECT_EQ(ReturnAfterLast("a/b/c", "."), "c");
  // The text is padded to the width plus one and always gains at least one fill. "ab" takes three
  // blanks to reach 5, "abcdef" takes one '-', and "x" with width 80 becomes 81 long.
  EXPECT_EQ(FillRight("ab", " ", 4), "ab   ");
  EXPECT_EQ(FillRight("abcdef", "-", 4), "abcdef-");
  EXPECT_EQ(FillRight("x", " ", 80).size(), 81u);
}

TEST(CoreStrings, TrimmingBlanksAndCase) {
  // Only the given characters are trimmed from both ends; an empty set trims nothing.
  EXPECT_EQ(ExtTrim("--ab-c--", "-"), "ab-c");
  EXPECT_EQ(ExtTrim("abc", ""), "abc");
  EXPECT_EQ(UCTrim(" \xC3\xA4" "bc\t"), QString::fromUtf8("\xC3\x84" "BC"));
  EXPECT_TRUE(UCTrimComp(std::string(" straße "), std::string("STRASSE")));
  EXPECT_EQ(UC_(std::string("\xC3\xA4" "a")), "\xC3\x84" "A");
  EXPECT_EQ(InitialLowerCase("ABC"), "aBC");
  // Blanks are removed, but a text of blanks only comes back unchanged.
  EXPECT_EQ(DelBlanks("a b "), "ab");
  EXPECT_EQ(DelBlanks("   "), "   ");
  // CR LF becomes one blank, and double blanks are halved in one pass, so three blanks become two.
  EXPECT_EQ(Remove1310DoubleBlanks("a\r\nb   c"), "a b  c");
  EXPECT_EQ(Remove13109DoubleBlanks("<a>\r\n  <b>"), "<a><b>");
  // Control characters such as \x01 and \x1F are trimmed like blanks.
  EXPECT_EQ(gs::TrimBlanks(std::string_view(" \t\x01" "a b\r\n")), "a b");
  EXPECT_EQ(gs::TrimBlanks(std::string_view("\xC2\xA0" "a ")), "\xC2\xA0" "a") << "a no-break space is no blank";
  EXPECT_EQ(gs::TrimBlanks(QString(" \x1F" "x\t")), "x");
}

TEST(CoreStrings, Utf16PositionsInUtf8Text) {
  // a (1 unit), a-umlaut (2 bytes, 1 unit), U+1F600 (4 bytes, 2 units), b
  const std::string s = "a\xC3\xA4\xF0\x9F\x98\x80" "b";
  EXPECT_EQ(gs::Utf16Length(s), 5);
  EXPECT_EQ(gs::Utf16Length(""), 0);
  EXPECT_EQ(gs::Utf16Length("\x80x"), 2) << "a stray byte counts one";
  const size_t offsets[] = {0, 1, 3, 3, 7, 8, 8};  // after 0..6 units; inside the pair: before it
  // Worked from the offsets: 2 units end after the 2-byte letter at byte 3, and 3 units fall
  // inside the surrogate pair and stay at 3. 4 units reach byte 7, and 6 units, past the end, give
  // the text's length, 8.
  for (int units = 0; units < 7; ++units) EXPECT_EQ(gs::Utf8OffsetOfUtf16(s, units), offsets[units]) << units;
  EXPECT_EQ(gs::Utf8OffsetOfUtf16("\xF0\x9F", 2), 2u) << "a cut-off character ends at the text's end";
}

TEST(CoreStrings, Numbers) {
  // Thousands are grouped with dots.
  EXPECT_EQ(EIntToStr(999), "999");
  EXPECT_EQ(EIntToStr(1000), "1.000");
  EXPECT_EQ(EIntToStr(100000), "100.000");
  EXPECT_EQ(EIntToStr(1234567), "1.234.567");
  // 15 out of 40 is 37.50%; with 0 and 0 the result is a bare "0%".
  EXPECT_EQ(SPercent_(40, 15), "37.50%");
  EXPECT_EQ(SPercent_(0, 0), "0%");
  EXPECT_EQ(SPercent_(0, 5), "0.00%");
  EXPECT_EQ(Int2Str(-42), "-42");
}

TEST(CoreStrings, SetTextAndProgress) {
  QLabel label;
  QLineEdit edit;
  // The text is position:total with the percent, 15 of 40 being 37.50%.
  SetText(&label, int64_t(15), int64_t(40));
  EXPECT_EQ(label.text(), "15:40 (37.50%)");
  SetText(&edit, QString("x"));
  EXPECT_EQ(edit.text(), "x");
  SetText(nullptr, QString("ignored"));
  SetText(&label, QString(""));
  EXPECT_EQ(label.text(), "");
  // Push buttons and memos take the text; check boxes and radio buttons
  // keep their captions.
  QPushButton button("Run");
  QPlainTextEdit memo;
  QCheckBox check("Preview");
  QRadioButton radio("libxslt");
  for (QObject* control : std::initializer_list<QObject*>{&button, &memo, &check, &radio})
    SetText(control, QString("12:40 (30.00%)"));
  EXPECT_EQ(button.text(), "12:40 (30.00%)");
  EXPECT_EQ(memo.toPlainText(), "12:40 (30.00%)");
  EXPECT_EQ(check.text(), "Preview");
  EXPECT_EQ(radio.text(), "libxslt");
  // With threshold 2, position 3 writes nothing and returns false, while position 4 writes the
  // progress text and returns true.
  EXPECT_FALSE(Do__(&label, 3, 10, 2, false));
  EXPECT_TRUE(Do__(&label, 4, 10, 2, false));
  EXPECT_EQ(label.text(), "4:10 (40.00%)");
  EXPECT_TRUE(Do__(&label, 7, 10, 0, false)) << "a zero threshold must not divide by zero";
}

TEST(StringLists, SortingDuplicatesAndCase) {
  // The list is sorted and refuses duplicates. The duplicate check ignores case, and a refused Add
  // returns -1.
  TStringList* sorted = CreateStringList(true, false);
  sorted->Add("b");
  sorted->Add("A");
  EXPECT_EQ(sorted->Add("a"), -1) << "a duplicate differing in case only is dropped";
  sorted->Add("c");
  EXPECT_EQ(sorted->ToVector(), (std::vector<std::string>{"A", "b", "c"}));
  // IsInSL also ignores case.
  EXPECT_TRUE(IsInSL("B", sorted));
  DestroyStringList(sorted);
  // DestroyStringList takes the pointer by reference and sets it to null, so the second call below
  // is given null.
  EXPECT_EQ(sorted, nullptr);
  DestroyStringList(sorted);  // harmless twice

  TStringList* dups = CreateStringList(true, true);
  dups->Add("x");
  dups->Add("X");
  EXPECT_EQ(dups->Count(), 2);
  DestroyStringList(dups);
}

TEST(StringLists, TextLinesAndObjects) {
  TStringList list;
  // CR LF, LF and CR all end lines, and a final line break adds no empty item. Text() joins the
  // items with CR LF and ends with one.
  list.SetText("a\r\nb\nc\rd\r\n");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
  list.SetText("x\n\ny");
  EXPECT_EQ(list.Count(), 3) << "empty lines are items";
  // The index is 0-based, and -1 means no line matched.
  EXPECT_EQ(FindFirstLineWith(&list, "y"), 2);
  TStringList empty;
  EXPECT_EQ(FindFirstLineWith(&empty, "y"), -1);

  // Objects that are not list items are left alone by DestroyStringList.
  struct Other : TObject {
    bool* freed;
    ~Other() override { *freed = true; }
  };
  bool otherFreed = false;
  Other other;
  other.freed = &otherFreed;
  TStringList* owned = CreateStringList();
  owned->AddObject("item", new tListItem("a", "b", "c"));
  // other lives on the stack and is not a tListItem, and the list leaves it untouched.
  owned->AddObject("other", &other);
  DestroyStringList(owned);
  EXPECT_FALSE(otherFreed);
}

TEST(StringLists, String2StringList) {
  // With false, empty pieces are dropped. With true, each piece keeps the separator that follows
  // it, giving "a,", "," and "b,".
  TStringList* pieces = String2StringList("a,,b,", ",", false);
  EXPECT_EQ(pieces->ToVector(), (std::vector<std::string>{"a", "b"}));
  DestroyStringList(pieces);
  pieces = String2StringList("a,,b,", ",", true);
  EXPECT_EQ(pieces->ToVector(), (std::vector<std::string>{"a,", ",", "b,"}));
  DestroyStringList(pieces);
}

TEST(ListItems, ConstructorsAndCopy) {
  tListItem item("a", "b", "c");
  EXPECT_EQ(item.S3, "c");
  EXPECT_EQ(item.S4, "");
  // Strings not given stay empty, and every integer not given starts at -1.
  for (int32_t v : {item.I1, item.I5, item.I10}) EXPECT_EQ(v, -1);
  tListItem full("1", "2", "3", "4", "5", 1, 2, 3, 4, 5);
  EXPECT_EQ(full.S5, "5");
  EXPECT_EQ(full.I5, 5);
  EXPECT_EQ(full.I6, -1);
  full.U1 = "u";
  full.DomNode = &item;
  // Copying from a pointer copies the strings and integers but leaves DomNode null.
  tListItem copy(&full);
  EXPECT_EQ(copy.U1, "u");
  EXPECT_EQ(copy.I3, 3);
  EXPECT_EQ(copy.DomNode, nullptr);
}

TEST(Arrays, GrowAndSearch) {
  // Each call returns a new array with the string appended.
  TStringArray a = AddStr2StrArr("x", {});
  a = AddStr2StrArr("y", a);
  EXPECT_EQ(a, (TStringArray{"x", "y"}));
  EXPECT_TRUE(SISA("y", a));
  // SISA is case-sensitive, and an empty array holds nothing.
  EXPECT_FALSE(SISA("Y", a));
  EXPECT_FALSE(SISA("x", {}));
  EXPECT_EQ(AddInt2IntArr(3, {1}), (TIntArray{1, 3}));
}

TEST(TimeStamps, PinnedClock) {
  // Pinning the clock fixes every "now" and "today" below; the empty QDateTime at the end is what
  // this test pins to undo it.
  gs::PinClock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)));
  EXPECT_EQ(NormalizedNow(), "2024_03_07_09_05_02");
  EXPECT_EQ(NormalizedNow_ISO(), "2024-03-07T09:05:02");
  EXPECT_EQ(NormalizedToday_ISO(), "2024-03-07");
  EXPECT_EQ(NormalizedDate_ISO(QDate(2023, 12, 1)), "2023-12-01");
  gs::PinClock(QDateTime());
}

class Messages : public gs::test::ProgramFolderTest {};

TEST_F(Messages, GoThroughTheDialogPort) {
  // MessBox only records a message, while each dialog call takes the answer set just before it;
  // the three calls count as three questions.
  MessBox("hello");
  EXPECT_EQ(dialogs.messages, QStringList{"hello"});
  dialogs.answerYes();
  EXPECT_TRUE(YesNoDlg("Proceed?"));
  dialogs.answerNo();
  EXPECT_FALSE(YesNoDlg("Proceed?"));
  dialogs.answerAbort();
  EXPECT_EQ(YesNoAbortDlg("Save?"), mrAbort);
  EXPECT_EQ(dialogs.questions.size(), 3);
}
