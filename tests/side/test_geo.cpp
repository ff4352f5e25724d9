// Coordinate routines: the conversion tables, the splitting of pairs and the
// display template, also under a locale that writes "," as decimal point,
// and the texts that do not convert.
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>
#include <locale>

#include "lz_geo.h"

namespace {

struct DmsCase {
  const char* dms;
  const char* decimal;
};
struct DecimalCase {
  const char* decimal;
  int kind;
  const char* dms;
};
struct PairCase {
  const char* pair;
  const char* lat;
  const char* lng;
};

const DmsCase kDmsToDecimal[] = {
    {"48°12′30″N", "48.2083333333333"},
    {"16°22′21″W", "-16.3725"},
    {"S33°52'", "-33.8666666666667"},
    {"48° 12′", "48.2"},
    {"48 12 30 N", "48.2083333333333"},
    {"N48°12'30''", "48.2083333333333"},
    {"48 12 30 n", "48.2083333333333"},         // lower-case letter: the letter counts, its piece is ignored
    {"48 12 30 15 N", "48.2083333333333"},      // a fourth number is ignored
    {"-16°22′21″", "-16.3725"},                 // the minus applies to the whole value
    {"0°0'0.036\"N", "0.00001"},                // no exponent
    {"48°12′30,5″N", "48.2084722222222"},      // "," read as decimal point
    {"0°0'0\"S", "0"},
};

const DecimalCase kDecimalToDms[] = {
    {"48.2083333", 0, "48°12'30\"N"},
    {"-16.3725", 1, "16°22'21\"W"},
    {"48", 0, "48°0'0\"N"},
    {"-0.5", 0, "0°30'0\"S"},
    {"48.9999999", 0, "48°59'60\"N"},  // 60 seconds are not carried
    {"16.0000001", 1, "16°0'0\"E"},
    {"16.0000001", 2, "16°0'0\""},     // other kinds carry no letter
    {" 48.2083333 ", 0, "48°12'30\"N"},
    {"48,2083333", 0, "48°12'30\"N"},
    {"0.0020833", 0, "0°0'7\"N"},      // 7.49988 s
    {"0.0625", 1, "0°3'45\"E"},        // 45 s exactly
};

const PairCase kPairs[] = {
    {"48°12'30''N 16°22'21''E", "48°12'30''N", "16°22'21''E"},
    {"N 48° 12' E 16° 22'", "N48°12'", "E16°22'"},
    {"S 33° 52' E 151° 12'", "S33°52'", "E151°12'"},
    {"48.2083 16.3725", "48.2083", "16.3725"},
    {"48.2083\t16.3725", "48.2083", "16.3725"},
    {"48.2083", "48.2083", ""},
    {"N48°12'W16°22'", "N48°12'", "W16°22'"},
};

void checkTables() {
  for (const DmsCase& c : kDmsToDecimal) EXPECT_EQ(DMS2Decimal(c.dms), c.decimal) << c.dms;
  for (const DecimalCase& c : kDecimalToDms) EXPECT_EQ(Decimal2DMS(c.decimal, c.kind), c.dms) << c.decimal;
  for (const PairCase& c : kPairs) {
    std::string lat = "old", lng = "old";
    SplitCoordinates(c.pair, lat, lng);
    EXPECT_EQ(lat, c.lat) << c.pair;
    EXPECT_EQ(lng, c.lng) << c.pair;
  }
  EXPECT_EQ(DMSS2Decimal("48°12′30″N 16°22′21″E", ", "), "48.2083333333333, 16.3725");
}

// Writes "," as decimal point in Qt, in the C++ streams and, where the
// machine has such a C locale, in the C library.
struct CommaDecimalLocale : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class CommaLocale {
 public:
  CommaLocale() : cLocale_(std::setlocale(LC_NUMERIC, nullptr)) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimalLocale));
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
      if (std::setlocale(LC_NUMERIC, name)) break;
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, cLocale_.c_str());
    std::locale::global(std::locale::classic());
    QLocale::setDefault(QLocale::c());
  }

 private:
  std::string cLocale_;
};

}  // namespace

TEST(Coordinates, ConversionTables) { checkTables(); }

TEST(Coordinates, ConversionTablesUnderACommaDecimalLocale) {
  CommaLocale comma;
  ASSERT_EQ(QLocale().decimalPoint(), ",");
  checkTables();
}

TEST(Coordinates, PartsOfOneCoordinate) {
  std::string d, m, s, letter;
  ParseGeoLatLng("48°12′30″N", d, m, s, letter);
  EXPECT_EQ((std::vector<std::string>{d, m, s, letter}), (std::vector<std::string>{"48", "12", "30", "N"}));
  ParseGeoLatLng("48 12 E N", d, m, s, letter);
  EXPECT_EQ(letter, "E") << "E comes after N in the order of letters";
  EXPECT_EQ(s, "0") << "missing seconds";
  ParseGeoLatLng("", d, m, s, letter);
  EXPECT_EQ((std::vector<std::string>{d, m, s, letter}), (std::vector<std::string>{"", "", "0", ""}));
}

TEST(Coordinates, TextsThatDoNotConvertGiveAnEmptyResult) {
  for (const char* dms : {"45°N", "48°N", "", "abc", "48°x'", "48°12'3e5\"", "48°-12'", "N"})
    EXPECT_EQ(DMS2Decimal(dms), "") << dms;
  for (const char* decimal : {"", "-", ".", "abc", "1e5", "48.2.3", "48.x", "99999999999999999999.5"})
    EXPECT_EQ(Decimal2DMS(decimal, 0), "") << decimal;
  EXPECT_EQ(DMSS2Decimal("48°12′30″N", ","), "") << "no blank";
  EXPECT_EQ(DMSS2Decimal("48°N 16°22′21″E", ","), "") << "a part that does not convert";
  // Out of range is still a number: the conversion keeps it.
  EXPECT_EQ(DMS2Decimal("200°0'"), "200");
  EXPECT_EQ(Decimal2DMS(".5", 1), "0°30'0\"E");
}

TEST(Coordinates, DisplayTemplate) {
  const std::string format = gs::geo::KDefaultDMSFormat;
  EXPECT_EQ(NormalizeCoords(format, "48°12'30''N 16°22'21''E", true), "48°12′30″N 16°22′21″E");
  EXPECT_EQ(NormalizeCoords(format, "48°12'30''N 16°22'21''E", false), "48°12′N 16°22′E");
  EXPECT_EQ(NormalizeCoords(format, "N 48° 12' E 16° 22'", true), "48°12′0″N 16°22′0″E");
  // Without "″" after it the placeholder stays; an empty part empties its placeholder.
  EXPECT_EQ(NormalizeCoords("{degrees}/{seconds}", "48 16", false), "48/{seconds} 16/{seconds}");
  EXPECT_EQ(NormalizeCoords("[{minutes}]", "48", true), "[] []");
}
