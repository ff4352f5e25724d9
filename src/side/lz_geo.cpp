/*
 * Converts coordinate text between decimal degrees and degrees, minutes and seconds, the same
 * under every locale. Reading goes through ParseGeoLatLng, which turns marks into blanks, takes
 * out the cardinal letter and cuts the rest at blanks. DMS2Decimal sums those parts, and
 * DMSS2Decimal does so for both halves of a pair. SplitCoordinates glues each half of a pair into
 * one blank-free word and cuts it at its first blank, and NormalizeCoords feeds those halves
 * through ParseGeoLatLng into a template. Decimal2DMS splits the fraction by cutting rounded
 * decimal text, not by arithmetic on raw doubles, so minutes and seconds come from the digits a
 * reader would see.
 */
#include "lz_geo.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <regex>
#include <vector>

#include "lz_strings.h"

namespace {

// v written in plain decimal notation with at most `significant`
// significant digits, trailing zeros and a bare point dropped, never an
// exponent. Built from the digits of the rounded scientific form, so no
// binary noise beyond those digits shows.
std::string plainDecimal(double v, int significant = 15) {
  // A non-finite value gives empty text, which roundSignificant then reads as 0.
  if (!std::isfinite(v)) return {};
  // The one leading digit and significant - 1 decimals make `significant` digits in all; below,
  // the digits are taken without the point, and the exponent says where the point goes.
  const std::string sci = QString::number(v, 'e', significant - 1).toStdString();  // -4.82083333333333e+01
  const size_t e = sci.find('e');
  const bool negative = sci[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  const int point = std::stoi(sci.substr(e + 1)) + 1;  // digits before the point
  std::string text;
  // Traces with 15 digits: 48.2083333333333 has point 2 and keeps its point after 48; 0.05 has
  // point -1 and gives 0.0500000000000000 before trimming; 1e20 has point 21, beyond the 15
  // digits, so six zeros are appended and no point appears.
  if (point <= 0)
    text = "0." + std::string(-point, '0') + digits;
  else if (point >= static_cast<int>(digits.size()))
    text = digits + std::string(point - digits.size(), '0');
  else
    text = digits.substr(0, point) + "." + digits.substr(point);
  // Zeros are trimmed only after a point, so the appended zeros of a large value stay; 1200 comes
  // out as 1200.00000000000, then 1200. and then 1200.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // Zero, negative zero included, returns without a minus sign.
  if (text == "0") return text;
  return negative ? "-" + text : text;
}

// Rounds v to 15 significant digits, as the written form holds it.
double roundSignificant(double v) {
  // The double nearest the 15-digit text, so a product such as 11.999999999999998 becomes exactly
  // 12.
  const std::string text = plainDecimal(v);
  double r = 0;
  std::from_chars(text.data(), text.data() + text.size(), r);
  return r;
}

// Halves go to the even neighbour.
int64_t roundHalfEven(double v) {
  const double lower = std::floor(v);
  const double rest = v - lower;
  if (rest > 0.5) return static_cast<int64_t>(lower) + 1;
  if (rest < 0.5) return static_cast<int64_t>(lower);
  // Exactly half: 2.5 keeps 2, 3.5 goes to 4, and -2.5 (floor -3, odd, remainder -1) goes to -2.
  return static_cast<int64_t>(lower) + (static_cast<int64_t>(lower) % 2 == 0 ? 0 : 1);
}

// An unsigned number of digits with one optional "." or "," as decimal
// point, read the same under every locale.
std::optional<double> readUnsigned(std::string text) {
  // Whole digits with an optional point and fraction, or a point with digits: 12, 12,5 and .5
  // pass; signs, blanks and an empty text do not, so a missing part reads as no number.
  static const std::regex number(R"(\d+([.,]\d*)?|[.,]\d+)");
  if (!std::regex_match(text, number)) return std::nullopt;
  for (char& c : text)
    if (c == ',') c = '.';
  if (text[0] == '.') text.insert(0, "0");
  double v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Pieces between runs of blanks or tabs; empty pieces from repeated or edge blanks are dropped, so
// "48  12 " gives 48 and 12.
std::vector<std::string> blankSeparated(const std::string& text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// Adding 32 to an ASCII capital gives its small letter, so capital must be an upper-case ASCII
// letter.
bool containsEitherCase(const std::string& text, char capital) {
  return text.find(capital) != std::string::npos || text.find(static_cast<char>(capital + 32)) != std::string::npos;
}

bool endsWithEitherCase(const std::string& text, char capital) {
  return !text.empty() && (text.back() == capital || text.back() == capital + 32);
}

// The text before the first blank, and the trimmed rest.
void cutAtFirstBlank(const std::string& text, std::string& before, std::string& rest) {
  // With no blank, before is the whole text and rest is empty.
  const size_t blank = text.find(' ');
  before = text.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : gs::TrimBlanks(text.substr(blank + 1));
}

}  // namespace

void ParseGeoLatLng(const std::string& In_, std::string& Degrees_, std::string& Minutes_, std::string& Seconds_,
                    std::string& CardinalPoints_) {
  Degrees_.clear();
  Minutes_.clear();
  // Seconds default to 0 so DMS2Decimal accepts a coordinate without them; missing degrees or
  // minutes stay empty and fail there.
  Seconds_ = "0";
  CardinalPoints_.clear();
  std::string text = In_;
  // Each mark becomes a blank, so 48°12′30″ splits like 48 12 30; a trailing mark only adds a
  // blank that blankSeparated drops.
  for (const char* mark : {"°", "'", "\"", "′", "″"}) text = R_(mark, " ", text);
  for (const char letter : {'N', 'S', 'W', 'E'}) {
    if (!containsEitherCase(text, letter)) continue;
    text = R_(std::string(1, letter), "", text);
    CardinalPoints_ = std::string(1, letter);
  }
  // Pieces after the third are ignored.
  const std::vector<std::string> pieces = blankSeparated(text);
  if (pieces.size() > 0) Degrees_ = pieces[0];
  if (pieces.size() > 1) Minutes_ = pieces[1];
  if (pieces.size() > 2) Seconds_ = pieces[2];
}

std::string Decimal2DMS(const std::string& Decimal_, int Type_) {
  static const std::regex decimal(R"(([+-]?)(\d*)(?:[.,](\d*))?)");
  const std::string text = gs::TrimBlanks(Decimal_);
  std::smatch parts;
  // Texts with neither whole nor fraction digits, such as "", "-" or ".", give an empty result;
  // ".5" passes with whole part 0.
  if (!std::regex_match(text, parts, decimal) || (parts[2].length() == 0 && parts[3].length() == 0)) return {};
  const bool negative = parts[1] == "-";
  const std::string whole = parts[2].length() ? parts[2].str() : "0";
  int64_t degrees = 0;
  // Whole degrees that overflow int64 fail from_chars and give an empty result.
  const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), degrees);
  if (error != std::errc() || end != whole.data() + whole.size()) return {};

  const double fraction = readUnsigned("0." + parts[3].str()).value_or(0);
  // Trace of 48.2083333: the fraction 0.2083333 times 60 is 12.499998, whose text splits into
  // minutes 12 and fraction 0.499998; times 60 that is 29.99988, rounded to 30 seconds, giving
  // 48°12'30"N.
  const std::string minutesProduct = plainDecimal(roundSignificant(fraction * 60));
  const size_t point = minutesProduct.find('.');
  // A product without a point gives its whole text as minutes and 0 seconds.
  const std::string minutes = minutesProduct.substr(0, point);
  const double secondsFraction =
      point == std::string::npos ? 0 : readUnsigned("0." + minutesProduct.substr(point + 1)).value_or(0);
  const int64_t seconds = roundHalfEven(roundSignificant(secondsFraction * 60));

  std::string letter;
  if (Type_ == K_Lat) letter = negative ? "S" : "N";
  if (Type_ == K_Lng) letter = negative ? "W" : "E";
  // The degrees carry no sign; only the letter of K_Lat or K_Lng records a negative input.
  return std::to_string(degrees) + "°" + minutes + "'" + std::to_string(seconds) + "\"" + letter;
}

std::string DMS2Decimal(const std::string& DMS_) {
  std::string d, m, s, letter;
  ParseGeoLatLng(DMS_, d, m, s, letter);
  const bool minus = !d.empty() && d[0] == '-';
  // readUnsigned takes no sign, so it is read from the degrees and removed here; it then negates
  // the sum of all three parts.
  if (!d.empty() && (d[0] == '-' || d[0] == '+')) d.erase(0, 1);
  const std::optional<double> degrees = readUnsigned(d), minutes = readUnsigned(m), seconds = readUnsigned(s);
  if (!degrees || !minutes || !seconds) return {};
  // Trace of 48°12'30"N: 48 + 12/60 + 30/3600 gives 48.2083333333333 at 15 digits; with S it is
  // -48.2083333333333.
  const double value = *degrees + *minutes / 60 + *seconds / 3600;
  // A minus together with S or W still gives one negative value, not a double negation.
  const bool negative = minus || letter == "S" || letter == "W";
  return plainDecimal(negative ? -value : value);
}

std::string DMSS2Decimal(const std::string& DMSS_, const std::string& Sep_) {
  // The pair is cut once at its first blank, so a blank inside the latitude cuts it there.
  if (DMSS_.find(' ') == std::string::npos) return {};
  std::string lat, lng;
  cutAtFirstBlank(DMSS_, lat, lng);
  const std::string latDecimal = DMS2Decimal(lat), lngDecimal = DMS2Decimal(lng);
  if (latDecimal.empty() || lngDecimal.empty()) return {};
  return latDecimal + Sep_ + lngDecimal;
}

void SplitCoordinates(const std::string& In_, std::string& Lat_, std::string& Lng_) {
  // Blanks after marks and after N or S are removed so that each coordinate becomes one blank-free
  // word.
  std::string text = R_("\t", " ", In_);
  text = R_("° ", "°", text);
  text = R_("'' ", "''", text);
  text = R_("' ", "'", text);
  if (SSOS("N ", text, false)) text = R_("N ", "N", text);
  if (SSOS("S ", text, false)) text = R_("S ", "S", text);
  text = gs::TrimBlanks(text);
  // A longitude introduced by its letter gets a blank before the letter
  // and none after it.
  for (const char letter : {'E', 'W'}) {
    const std::string capital(1, letter);
    // Only a capital E or W that does not end the text counts as a leading letter; then every
    // capital of it gets a blank before it.
    if (text.find(letter) != std::string::npos && !endsWithEitherCase(text, letter))
      text = R_(capital, " " + capital, text);
  }
  text = R_(" W ", " W", text);
  text = R_(" E ", " E", text);
  // Trace: N 48° 12' E 16° 22' becomes N48°12'E 16°22', then N48°12' E 16°22', then N48°12'
  // E16°22', cut into N48°12' and E16°22'; 48°12'N 16°22'E has no leading letter and is cut at its
  // own blank.
  cutAtFirstBlank(text, Lat_, Lng_);
}

std::string NormalizeCoords(const std::string& Format_, const std::string& Coords_, bool WithSecs_) {
  std::string lat, lng;
  SplitCoordinates(Coords_, lat, lng);
  auto rewrite = [&](const std::string& coordinate) {
    std::string d, m, s, letter;
    ParseGeoLatLng(coordinate, d, m, s, letter);
    // With the default template, N48°12' gives degrees 48, minutes 12, seconds 0 and letter N:
    // 48°12′0″N, or 48°12′N without seconds.
    std::string text = R_("{degrees}", d, Format_);
    text = R_("{minutes}", m, text);
    text = R_("{cardinalpoints}", letter, text);
    return WithSecs_ ? R_("{seconds}", s, text) : R_("{seconds}″", "", text);
  };
  return rewrite(lat) + " " + rewrite(lng);
}
