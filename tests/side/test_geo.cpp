// Coordinate conversions.
#include <gtest/gtest.h>

#include "lz_geo.h"
#include "lz_types.h"

TEST(Geo, DmsToDecimal) {
  const std::pair<const char*, const char*> cases[] = {
      {"48°12′30″N", "48.2083333333333"}, {"16°22′21″W", "-16.3725"}, {"S33°52'", "-33.8666666666667"},
      {"48° 12′", "48.2"},               {"48 12 30 n", "48.2083333333333"}, {"1 2 3 4", "1.03416666666667"},
  };
  for (const auto& [dms, decimal] : cases) EXPECT_EQ(DMS2Decimal(dms), decimal) << dms;
  EXPECT_THROW(DMS2Decimal("48°N"), gs::Error);
  EXPECT_EQ(DMSS2Decimal("48°12′30″N 16°22′21″W", ","), "48.2083333333333,-16.3725");
  EXPECT_EQ(DMSS2Decimal("48°12′30″N", ","), "");
}

TEST(Geo, DecimalToDms) {
  const struct {
    const char* decimal;
    int type;
    const char* dms;
  } cases[] = {
      {"48.2083333", 0, "48°12'30\"N"}, {"-16.3725", 1, "16°22'21\"W"}, {"48", 0, "48°0'0\"N"},
      {"-0.5", 0, "0°30'0\"S"},         {"48.9999999", 0, "48°59'60\"N"}, {"16.0000001", 1, "16°0'0\"E"},
      {"10.5", 2, "10°30'0\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Decimal2DMS(c.decimal, c.type), c.dms) << c.decimal;
}

TEST(Geo, SplitAndNormalise) {
  const struct {
    const char* pair;
    const char* lat;
    const char* lng;
  } cases[] = {
      {"48°12'30''N 16°22'21''E", "48°12'30''N", "16°22'21''E"},
      {"N 48° 12' E 16° 22'", "N48°12'", "E16°22'"},
      {"S 33° 52' E 151° 12'", "S33°52'", "E151°12'"},
      {"48.2083 16.3725", "48.2083", "16.3725"},
  };
  for (const auto& c : cases) {
    std::string lat, lng;
    SplitCoordinates(c.pair, lat, lng);
    EXPECT_EQ(lat, c.lat) << c.pair;
    EXPECT_EQ(lng, c.lng) << c.pair;
  }
  const std::string format = "{degrees}°{minutes}′{seconds}″{cardinalpoints}";
  EXPECT_EQ(NormalizeCoords(format, "48°12'30''N 16°22'21''E", true), "48°12′30″N 16°22′21″E");
  EXPECT_EQ(NormalizeCoords(format, "48°12'30''N 16°22'21''E", false), "48°12′N 16°22′E");
}
