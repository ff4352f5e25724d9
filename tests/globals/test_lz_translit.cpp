#include <gtest/gtest.h>

#include "lz_ling_translit.h"

namespace {

std::string persian(const char16_t* latin) { return Pers_Translit_2_Pers(QString::fromUtf16(latin)); }
std::string utf8(const char16_t* s) { return QString::fromUtf16(s).toStdString(); }

}  // namespace

TEST(PersianTransliteration, Words) {
  struct Case {
    const char16_t* latin;
    const char16_t* persian;
  } cases[] = {
      {u"", u""},
      {u"na", u"نه"},
      {u"māšāllāh", u"ماشاء الله"},
      {u"ketāb", u"کتاب"},
      {u"pedar", u"پدر"},
      {u"ab", u"اب"},
      {u"ābād", u"آباد"},
      {u"in", u"این"},
      {u"u", u"او"},
      {u"ru", u"رو"},
      {u"ke", u"که"},
      {u"be", u"به"},
      {u"ḫāne", u"خانه"},
      {u"mardi", u"مرد\u0649"},
      {u"i", u"ای"},
      {u"xāne", u"#120(???) انه"},
      {u"tamām-e dars", u"تمام درس"},
      {u"ketāb-e man", u"کتاب من"},
      {u"ketāb-hā", u"کتابها"},
      {u"ketāb˗hā", u"کتاب\u200Cها"},
      {u"ammā", u"ام\u0651ا"},
      {u"1,5", u"١\u066B۵"},
      {u"a, b", u"ا\u060C ب"},
      {u"barāye", u"برا\u0649"},
      {u"ketāb barāye man", u"کتاب برا\u0649 من"},
      {u"eš-šams", u"الشمس"},
      {u"ma'ni", u"مان\u0649"},
      {u"ḥaqq", u"حق\u0651"},
      {u"s\u0320ābet", u"ثابت"},
      {u"ʕelm-o honar", u"علما هنر"},
      {u"ketāb-hā-ye man", u"کتابها\u0649 من"},
      {u"dust-an", u"دوستا"},
      {u"0123456789?;«»", u"٠١٢٣۴۵۶۷۸۹؟؛«»"},
      {u"ǧ č ẕ ž ṣ ż ṭ ẓ ġ f q g l y", u"ج چ ذ ژ ص ض ط ظ غ ف ق گ ل ی"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(persian(c.latin), utf8(c.persian)) << QString::fromUtf16(c.latin).toStdString();
}

TEST(PersianTransliteration, DoublingMarkOnlyOnRepeatedLetters) {
  EXPECT_EQ(persian(u"a  b"), utf8(u"ا  ب"));
  EXPECT_EQ(persian(u"ab.. ab!!"), utf8(u"اب.. اب!!"));
  EXPECT_EQ(persian(u"ab--ab"), utf8(u"ابب"));
  EXPECT_EQ(persian(u"1122"), utf8(u"١١٢٢"));
  EXPECT_EQ(persian(u"ʕʕ"), utf8(u"ع\u0651"));
}

TEST(PersianTransliteration, UnknownCharactersAreMarked) {
  EXPECT_EQ(persian(u"cAj\n"), "#99(???) #65(???) #106(???) #10(???) ");
  EXPECT_EQ(persian(u"ā\U0001F600"), utf8(u"آ#55357(???) #56832(???) "));
}
