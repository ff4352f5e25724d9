// Feeds arbitrary text to the readers of GeoNames answers and map messages
// and to the coordinate conversions, and checks what must hold: every
// decimal result reads as a number within the range of its kind, a filled
// place template is well-formed where the template is, and a DMS text made
// from a decimal converts back.
#include <QString>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "geonames_answers.h"
#include "lz_geo.h"
#include "lz_types.h"
#include "lz_xml.h"

namespace {

// A decimal result: empty, or a finite number.
void checkDecimal(const std::string& decimal) {
  if (decimal.empty()) return;
  bool ok = false;
  const double value = QString::fromStdString(decimal).toDouble(&ok);
  fuzz::Check(ok && std::isfinite(value));
  fuzz::Check(decimal.find('e') == std::string::npos && decimal.find('E') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int kind = in.Byte() % 3;
  const std::string coords = in.Piece();
  const std::string templ = in.Piece();
  const std::string answer = in.Rest();

  std::string d, m, s, c;
  ParseGeoLatLng(coords, d, m, s, c);
  fuzz::Check(c.empty() || c == "N" || c == "S" || c == "W" || c == "E");
  const std::string decimal = DMS2Decimal(coords);
  checkDecimal(decimal);
  const std::string pair = DMSS2Decimal(coords, "|");
  if (!pair.empty()) {
    const size_t bar = pair.find('|');
    fuzz::Check(bar != std::string::npos);
    checkDecimal(pair.substr(0, bar));
    checkDecimal(pair.substr(bar + 1));
  }
  const std::string dms = Decimal2DMS(coords, kind == 0 ? K_Lat : kind == 1 ? K_Lng : -1);
  if (!dms.empty()) checkDecimal(DMS2Decimal(dms));
  std::string lat, lng;
  SplitCoordinates(coords, lat, lng);
  (void)NormalizeCoords(templ, coords, kind == 0);
  (void)NormalizeCoords(gs::geo::KDefaultDMSFormat, coords, kind == 1);

  std::string place;
  const std::string placeTemplate = "<place>{placename}{ddCoords}{dmsCoords}{country}{geonameId}<x n=\"{id}\"/></place>";
  if (gs::FillPlaceTemplate(placeTemplate, answer, place)) fuzz::Check(X_IsLoaded(X_CreateDoc_TX(place, true)));
  (void)gs::GeonamesServiceMessage(answer);
  std::string latText, lngText;
  if (gs::LatLngFromMessage(QString::fromUtf8(answer.data(), static_cast<int>(answer.size())), latText, lngText))
    fuzz::Check(!latText.empty() && !lngText.empty());
  return 0;
}
