// GeoNames answers and map messages as text, without a window: the place
// a record describes, the service's own message and the coordinates of a
// map click.
#pragma once

#include <QString>
#include <string>

namespace gs {

// A decimal pair as DMS text ("48°12'0\"N 16°22'0\"E"); empty when either
// does not convert.
std::string DecimalPairToDMS(const std::string& Lat, const std::string& Lng);

// The coordinates of a map click message "LatLng(48.2, 16.37)"; false for
// any other message.
bool LatLngFromMessage(const QString& Message, std::string& Lat, std::string& Lng);

// The place template filled from a GeoNames record; false (Result
// unchanged) when the record has no //lat and //lng.
bool FillPlaceTemplate(const std::string& Template, const std::string& Record, std::string& Result);

// The GeoNames service's own message in an answer without coordinates
// (its <status message="..."/>), or the answer's first line.
std::string GeonamesServiceMessage(const std::string& Answer);

}  // namespace gs
