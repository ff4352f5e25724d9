// Geographical coordinates as text: decimal degrees and degrees, minutes
// and seconds (DMS), written coordinate pairs and their display through a
// template. No state; decimal results always use "." as the separator.
#pragma once

#include <string>

// The parts of one DMS coordinate ("48°12′30″N", "48 12 30 N",
// "N48°12'30''"): degrees, minutes, seconds ("0" when missing) and the
// cardinal letter (the capital of the last of N, S, W, E found in any case).
void ParseGeoLatLng(const std::string& In_, std::string& Degrees_, std::string& Minutes_, std::string& Seconds_,
                    std::string& CardinalPoints_);
// Decimal degrees as degrees°minutes'seconds" and the letter (Type_ 0:
// latitude N/S, 1: longitude E/W, other: none). Seconds are rounded half to
// even and not carried into the minutes.
std::string Decimal2DMS(const std::string& Decimal_, int Type_);
// One DMS coordinate in decimal degrees (up to 15 significant digits),
// negative for S and W. A part that is not a number throws gs::Error.
std::string DMS2Decimal(const std::string& DMS_);
// A DMS pair "lat lng" (each without inner blanks) as two decimals joined
// by Sep_; empty when the text holds no blank.
std::string DMSS2Decimal(const std::string& DMSS_, const std::string& Sep_);
// A pair in any notation cut into latitude and longitude.
void SplitCoordinates(const std::string& In_, std::string& Lat_, std::string& Lng_);
// The pair written through the template ({degrees}, {minutes}, {seconds},
// {cardinalpoints}); without seconds "{seconds}″" is left out.
std::string NormalizeCoords(const std::string& Format_, const std::string& Coords_, bool WithSecs_);
