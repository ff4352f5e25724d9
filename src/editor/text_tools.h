// The text tools of the editor window that need no window: coordinate
// conversions of a selection, place identifiers, the entry-separator
// clean-up and the marker search (uniteditor_texttools.cpp calls them).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gs::texttools {

// Each blank-separated DMS value of Selected in decimal degrees, joined by
// single blanks.
std::string DmsToDecimal(const std::string& Selected);
// Each blank-separated decimal value of Selected in degrees, minutes and
// seconds, the values taken in turn as latitude and longitude (N/S, then
// E/W), joined by single blanks.
std::string DecimalToDms(const std::string& Selected);

// The identifier a place of that name gets: the name through the identifier
// table, letters the table does not know (Arabic and Persian script) kept as
// they are, anything else as "_"; "place_" in front when it would not begin
// with a letter or "_". Empty for a name that gives nothing.
std::string PlaceIdentifier(const std::string& Name);

// Xml with every tei:place given the identifier of its first tei:placeName;
// equal names are told apart by "_2", "_3", ... (also against the other
// identifiers of the document); a place without a usable name keeps its
// identifier. Empty when Xml does not parse.
std::string AssignPlaceIdentifiers(const std::string& Xml);

// Lines with the second of two consecutive "</entry><entry>" lines emptied
// (lines up to the third from last are looked at), then every blank line
// dropped. Report gets each position looked at and the line count.
std::vector<std::string> CleanEntrySeparators(std::vector<std::string> Lines,
                                              const std::function<void(int64_t, int64_t)>& Report);

// The number of marker occurrences (" bz ", " hl ", ...) in Line, trimmed.
int MarkerCount(const std::string& Line);
// The caret line (1-based) after searching below CaretLine for the first
// line with more than one marker: that line, else the line before the last
// one; CaretLine itself when it is the last line.
int NextMarkerLine(const std::vector<std::string>& Lines, int CaretLine);

}  // namespace gs::texttools
