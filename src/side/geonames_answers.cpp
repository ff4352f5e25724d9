/*
 * Turns GeoNames XML answers and map click messages into text, reading nodes by XPath through
 * X_SelectSingleNode. FillPlaceTemplate builds on DecimalPairToDMS, so a record whose lat or lng
 * does not convert fills nothing.
 */
#include "geonames_answers.h"

#include <algorithm>

#include "lz_geo.h"
#include "lz_ling_ids.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace gs {

namespace {

std::string firstNodeText(const std::string& xml, const char* xpath) { return X_SelectSingleNode(xml, xpath, KTxt); }

}  // namespace

std::string DecimalPairToDMS(const std::string& Lat, const std::string& Lng) {
  const std::string latDms = Decimal2DMS(Lat, K_Lat), lngDms = Decimal2DMS(Lng, K_Lng);
  // Both halves must convert; one empty half empties the whole pair instead of showing a lone
  // coordinate.
  return latDms.empty() || lngDms.empty() ? std::string() : latDms + " " + lngDms;
}

bool LatLngFromMessage(const QString& Message, std::string& Lat, std::string& Lng) {
  if (!Message.startsWith("LatLng", Qt::CaseInsensitive)) return false;
  const int open = Message.indexOf('(');
  // The search starts after the parenthesis; when open is -1 it starts at 0, and the open < 0 test
  // below still rejects the message.
  const int comma = Message.indexOf(',', open + 1);
  if (open < 0 || comma < 0) return false;
  Lat = TrimBlanks(Message.mid(open + 1, comma - open - 1)).toStdString();
  // E.g. "LatLng(48.2, 16.37)" gives Lat "48.2" and Lng "16.37" once the ')' is removed.
  Lng = TrimBlanks(Message.mid(comma + 1)).remove(')').toStdString();
  return !Lat.empty() && !Lng.empty();
}

bool FillPlaceTemplate(const std::string& Template, const std::string& Record, std::string& Result) {
  const std::string lat = firstNodeText(Record, "//lat"), lng = firstNodeText(Record, "//lng");
  const std::string dms = DecimalPairToDMS(lat, lng);
  if (dms.empty()) return false;
  const std::string name = firstNodeText(Record, "//name");
  // Placeholders are replaced in turn in the running text; values are escaped as XML text, the id
  // as an attribute.
  std::string text = R_("{country}", MakeXmlSafe(firstNodeText(Record, "//countryName")), Template);
  text = R_("{ddCoords}", MakeXmlSafe(lat + " " + lng), text);
  text = R_("{dmsCoords}", MakeXmlSafe(dms), text);
  text = R_("{placename}", MakeXmlSafe(name), text);
  text = R_("{id}", MakeXmlAttributeSafe(CreateID(name)), text);
  Result = R_("{geonameId}", MakeXmlSafe(firstNodeText(Record, "//geonameId")), text);
  return true;
}

std::string GeonamesServiceMessage(const std::string& Answer) {
  const std::string status = X_SelectSingleNode(Answer, "//status/@message", KTxt);
  if (!status.empty()) return status;
  const std::string text = TrimBlanks(Answer);
  if (text.empty()) return "The answer is empty.";
  // find gives npos when there is no newline, so the cut is at the first newline or 200
  // characters, whichever comes first.
  return "The answer holds no coordinates: " + text.substr(0, std::min<size_t>(text.find('\n'), 200));
}

}  // namespace gs
