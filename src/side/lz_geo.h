// Geographical coordinates as text: decimal degrees <-> degrees, minutes and
// seconds (DMS), splitting a written pair into latitude and longitude, and
// rewriting a pair through a display template. No state, no widgets.
//
// Numbers are read and written the same way under every locale: "." is
// the decimal point of every result; "." and "," are both read as one.
// A text that does not convert gives an empty result, never an exception:
// callers leave their fields as they are and say so where a command ran.
#pragma once

#include <string>

#include "lz_types.h"  // K_Lat, K_Lng: the kinds of coordinate

namespace gs::geo {
// The display template a new window starts with.
inline constexpr const char* KDefaultDMSFormat = "{degrees}°{minutes}′{seconds}″{cardinalpoints}";
}  // namespace gs::geo

// Cuts one DMS coordinate (48°12′30″N, 48 12 30 N, N48°12'30'') into its
// parts: degrees and minutes empty and seconds "0" when missing; the
// cardinal letter N, S, W or E (a later one in that order wins) in capitals.
void ParseGeoLatLng(const std::string& In_, std::string& Degrees_, std::string& Minutes_, std::string& Seconds_,
                    std::string& CardinalPoints_);

// Decimal degrees as DMS text, e.g. 48°12'30"N. Seconds are not carried into
// the minutes, so 48.9999999 gives 48°59'60"N. Kind K_Lat adds N/S, K_Lng
// E/W, any other kind no letter. Empty when the text is not a decimal.
std::string Decimal2DMS(const std::string& Decimal_, int Type_);

// One DMS coordinate as decimal degrees (up to 15 significant digits, no
// trailing zeros, never an exponent); negative for S, W or a minus before
// the degrees (which applies to the whole value). Empty when a part is not
// a number (also a missing minutes part, as in 48°N).
std::string DMS2Decimal(const std::string& DMS_);

// A DMS pair whose two coordinates hold no inner blanks: latitude + Sep_ +
// longitude in decimal; empty for a text without a blank or a part that
// does not convert.
std::string DMSS2Decimal(const std::string& DMSS_, const std::string& Sep_);

// Cuts a pair in any notation ("N 48° 12' E 16° 22'", "48.2 16.3") into
// latitude and longitude; the longitude is empty when there is no blank.
void SplitCoordinates(const std::string& In_, std::string& Lat_, std::string& Lng_);

// The pair rewritten through the template's "{degrees}", "{minutes}",
// "{seconds}" and "{cardinalpoints}"; without seconds, "{seconds}″" is
// dropped. Latitude and longitude joined by one blank.
std::string NormalizeCoords(const std::string& Format_, const std::string& Coords_, bool WithSecs_);
