/*
 * Checks how free text becomes identifiers. A table gives an ASCII spelling for listed UTF-16 code
 * units. CreateIDString_ lower-cases, spells and folds text into names joined by underscores.
 * ValidNCName strips what an XML name cannot hold, and smaller helpers handle diacritics,
 * character values and URL encoding. Characters that cannot go into a name are gathered into an
 * optional dropped string, and the checks on the dialog port confirm that no message is shown for
 * them.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_clipboard.h"
#include "lz_ling_ids.h"
#include "lz_ling_ids_table.h"

namespace {

class IdentifierTest : public gs::test::ProgramFolderTest {};

QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(IdentifierTable, HoldsEveryListedCodeUnit) {
  int inTable = 0;
  // The counter is char32_t so the loop can reach 0xFFFF and stop; a 16-bit counter would wrap to
  // 0 and never end.
  for (char32_t c = 0; c <= 0xFFFF; ++c)
    if (gs::IdCharText(static_cast<char16_t>(c))) ++inTable;
  EXPECT_EQ(inTable, 954);
  struct Row {
    char16_t c;
    const char* text;
  } rows[] = {{32, "_"},     {47, "_"},     {161, "_"},   {162, "-"},  {178, "2"},    {184, "-"},  {185, "1"},
              {188, "1_4"},  {190, "3_4"},  {214, "o"},   {246, "oe"}, {256, "aa"},   {306, "ij"}, {307, "ng"},
              {469, "uue"},  {476, "uue"},  {693, "_"},   {7477, "i"}, {7999, "-"},   {8192, "_"}, {8319, "_"},
              {8322, "2"},   {8324, "4"},   {8364, "euro"}};
  for (const Row& r : rows) {
    // The ASSERT stops at the first listed code unit the table lacks.
    ASSERT_NE(gs::IdCharText(r.c), nullptr) << int(r.c);
    EXPECT_STREQ(gs::IdCharText(r.c), r.text) << int(r.c);
  }
  // Plain ASCII letters, digits and '@' have no table entry, so they pass through unspelt.
  for (char16_t c : {u'0', u'A', u'z', u'@', char16_t{127}, char16_t{8320}, char16_t{8365}, char16_t{937}})
    EXPECT_EQ(gs::IdCharText(c), nullptr) << int(c);
}

TEST_F(IdentifierTest, CreateIDStringCases) {
  struct Case {
    const char* in;
    int maxUnderscore;
    bool addNum;
    const char* out;
  } cases[] = {
      {"\xC4\x80" "b\xC4\x81" "d-e Now", 0, false, "aabaad_e_now"},
      {" Stra\xC3\x9F" "e (alt) ", 0, false, "strasse_alt"},
      {"a b c d", 2, false, "a_b_"},
      {"a b c d", 2, true, "a_b_001"},
      {"a b c d", 9, false, "a_b_c_d"},
      {"\xC3\x96lm\xC3\xBChle", 0, false, "olmuehle"},
      {"\xC2\xBD Preis", 0, false, "1_2_preis"},
      {"__x__", 0, false, "x"},
      {"!!!", 0, false, ""},
      {"!!!", 0, true, "_001"},
      {"a\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94" "b", 0, false, "a_b"},
      {"\tMail@Home\x01", 0, false, "mail@home"},
      {"Pre\xE2\x82\xAC" "co", 0, false, "preeuroco"},
  };
  // Each case runs with doubleLong both off and on and expects the same result. A limit of 2 cuts
  // the name after its second underscore: "a b c d" becomes "a_b_", and addNum then appends 001.
  // Leading and trailing underscores go, runs of folded characters become one underscore, and
  // control characters are dropped while '@' stays.
  for (const Case& c : cases)
    for (bool doubleLong : {false, true})
      EXPECT_EQ(CreateIDString_(u8(c.in), c.maxUnderscore, doubleLong, c.addNum), u8(c.out)) << c.in;
  // None of the cases may show a message.
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(IdentifierTest, LettersOfEveryScriptStayOtherCharactersAreGatheredSilently) {
  QString dropped;
  // Greek and Arabic letters and an Arabic mark are name characters.
  EXPECT_EQ(CreateIDString_(u8("\xCE\xA9mega"), 0, true, false, &dropped), u8("\xCF\x89mega"));
  EXPECT_EQ(CreateIDString_(u8("\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 \xD9\x83\xD9\x8F"), 0, true, false, &dropped),
            u8("\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8_\xD9\x83\xD9\x8F"));
  EXPECT_TRUE(dropped.isEmpty()) << dropped.toStdString();
  // A character beyond the Basic Multilingual Plane is one character; a
  // lone surrogate is dropped as well.
  EXPECT_EQ(CreateIDString_(u8("a\xF0\x9F\x98\x80" "b"), 0, false, false, &dropped), "ab");
  EXPECT_EQ(CreateIDString_(QString(QChar(0xD800)) + "x", 0, false, false, &dropped), "x");
  EXPECT_EQ(dropped, u8("\xF0\x9F\x98\x80") + QString(QChar(0xD800)));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << "no message per character";
}

TEST_F(IdentifierTest, LettersTheTableCannotSpellStayThemselves) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\xC3\xBE\xC3\xBA" "fa", "\xC3\xBE" "ufa"},                  // þúfa: þ stays, ú is spelt u
      {"\xC3\x9E\xC3\xB3r", "\xC3\xBE" "or"},                       // Þór
      {"\xC3\x98l \xC3\xB8l", "\xC3\xB8l_\xC3\xB8l"},                // Øl øl
      {"\xC6\x90" "b", "\xC9\x9B" "b"},                              // Ɛ (Latin, not spelt) lower-cased
      {"\xE1\xBB\xA0" "t", "\xE1\xBB\xA1" "t"},                      // Ỡ (Vietnamese)
      {"\xC9\x99" "n", "en"},                                        // ə the table spells
      {"\xD9\xA1\xD9\xA2 \xD8\xA8", "\xD9\xA1\xD9\xA2_\xD8\xA8"},   // Arabic-Indic digits and a letter
      {"a\nb\tc", "a_b_c"},                                          // line breaks and tabs are blanks
      {"a\xC2\xA9" "b", "a-b"},                                      // a symbol stays folded
  };
  for (const Case& c : cases) {
    QString dropped;
    // dropped is fresh for each case, so an empty one means nothing was dropped from this input.
    const QString id = CreateIDString_(u8(c.in), 0, true, false, &dropped);
    EXPECT_EQ(id, u8(c.out)) << c.in;
    EXPECT_TRUE(dropped.isEmpty()) << c.in << ": " << dropped.toStdString();
    // The "x" prefix keeps a name that starts with a digit from being prefixed, so a valid id must
    // come back unchanged.
    EXPECT_EQ(ValidNCName("x" + id), "x" + id) << "a valid name: " << c.in;
  }
}

TEST(Identifiers, ValidNCName) {
  struct Case {
    const char* in;
    const char* out;
    const char* dropped;
  };
  const Case cases[] = {
      {"-able_001", "_-able_001", ""},
      {"comment_allez-vous?_001", "comment_allez-vous_001", "?"},
      {"l'eau", "leau", "'"},
      {"\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8_001", "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8_001", ""},
      {"1st", "_1st", ""},
      {"a:b c", "abc", ": "},
      {"?!", "", "?!"},
  };
  // ValidNCName removes colons, blanks and punctuation that a name cannot hold, and records each
  // removed character in order. It puts '_' before a leading '-' or digit, and returns an empty
  // name when nothing is left.
  for (const Case& c : cases) {
    QString dropped;
    EXPECT_EQ(ValidNCName(u8(c.in), &dropped), u8(c.out)) << c.in;
    EXPECT_EQ(dropped, u8(c.dropped)) << c.in;
  }
}

TEST(Identifiers, CreateID) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Dr. M\xC3\xBCller (Hg.)", "dr_m\xC3\xBCller_hg"},
      {"x - y", "x_y"},
      {"A+B\r\nC?!", "a_b_c"},
      {"\xC5\xA1\xC4\x8D\xC5\x99\xC3\xAD \xC4\x8F\xC5\xAF\xC2\xB4x", "scri_dju_x"},
      {"\xC4\x81 \xC5\xA0", "aa_\xC5\xA0"},
      {"it\xE2\x80\x99s a|b/c", "it_s_a_b_c"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CreateID(c.in), c.out) << c.in;
  // A run of blanks is folded 256 at a time: 256 blanks give one underscore, and 257 give one for
  // the first 256 plus one for the last blank.
  EXPECT_EQ(CreateID(std::string(256, ' ')), "_") << "runs of up to 256 underscores become one";
  EXPECT_EQ(CreateID(std::string(257, ' ')), "__");
}

TEST(Identifiers, SmallConversions) {
  EXPECT_EQ(RemoveDiacritics(u8("\xC3\x85ngstr\xC3\xB6m")), "Angstrom");
  // Some accented letters are left as they are, as this check shows.
  EXPECT_EQ(RemoveDiacritics(u8("\xC3\x91\xC3\xA7\xC3\xBD\xC3\xBF")), u8("\xC3\x91\xC3\xA7\xC3\xBD\xC3\xBF"));
  EXPECT_EQ(RemoveDiacritics(u8("\xC3\x80\xC3\x89\xC3\x8F\xC3\x94\xC3\x9C\xC3\xA5\xC3\xAB\xC3\xAC\xC3\xB6\xC3\xBA")),
            "AEIOUaeiou");
  // Each code point is written in decimal after a blank, and a character beyond 16 bits counts as
  // one value.
  EXPECT_EQ(S2CharVals("abc"), " 97 98 99");
  EXPECT_EQ(S2CharVals(u8("a\xF0\x9F\x98\x80")), " 97 128512");
  EXPECT_EQ(S2CharVals(""), "");
  // Blanks, the apostrophe and non-ASCII bytes become upper-case %XX escapes, while & ? = / #
  // stay. A lone byte that is not valid UTF-8 still becomes its own %XX.
  EXPECT_EQ(OwnEncodeURL("a b"), "a%20b");
  EXPECT_EQ(OwnEncodeURL("\xC3\xA9"), "%C3%A9");
  EXPECT_EQ(OwnEncodeURL("l'a&b?c=d/e#f"), "l%27a&b?c=d/e#f");
  EXPECT_EQ(OwnEncodeURL("\xFF"), "%FF");
}
