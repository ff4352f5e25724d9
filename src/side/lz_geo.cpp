#include "lz_geo.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdlib>

#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_types.h"

namespace {

bool containsNoCase(const std::string& s, char letter) {
  return s.find(letter) != std::string::npos || s.find(static_cast<char>(letter + 32)) != std::string::npos;
}

double number(const std::string& text) {
  bool ok = false;
  // Whole numbers are usual; a decimal comma of the user's habit is read too.
  const double value = QLocale::c().toDouble(QString::fromStdString(R_(",", ".", text)), &ok);
  if (!ok) throw gs::Error("'" + text + "' is not a valid floating point value");
  return value;
}

// "6e-06" as "0.000006": a number in plain decimal notation.
std::string plainDecimal(double value) {
  const std::string g = QString::number(value, 'g', 15).toStdString();
  const size_t e = g.find('e');
  if (e == std::string::npos) return g;
  std::string mantissa = g.substr(0, e);
  const int exponent = std::atoi(g.c_str() + e + 1);
  const bool negative = !mantissa.empty() && mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  const size_t dot = mantissa.find('.');
  std::string digits = mantissa;
  int pointAt = static_cast<int>(dot == std::string::npos ? mantissa.size() : dot);
  if (dot != std::string::npos) digits.erase(dot, 1);
  pointAt += exponent;
  std::string out;
  if (pointAt <= 0) {
    out = "0." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
  } else if (pointAt >= static_cast<int>(digits.size())) {
    out = digits + std::string(static_cast<size_t>(pointAt) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(pointAt)) + "." + digits.substr(static_cast<size_t>(pointAt));
  }
  return (negative ? "-" : "") + out;
}

double fraction(const std::string& digits) { return digits.empty() ? 0.0 : number("0." + digits); }

}  // namespace

void ParseGeoLatLng(const std::string& In_, std::string& Degrees_, std::string& Minutes_, std::string& Seconds_,
                    std::string& CardinalPoints_) {
  Degrees_.clear();
  Minutes_.clear();
  Seconds_ = "0";
  CardinalPoints_.clear();
  std::string text = In_;
  for (const char* mark : {"°", "'", "\"", "′", "″"}) text = R_(mark, " ", text);
  for (const char letter : {'N', 'S', 'W', 'E'}) {
    if (!containsNoCase(text, letter)) continue;
    text = R_(std::string(1, letter), "", text);
    CardinalPoints_ = std::string(1, letter);
  }
  std::string* parts[] = {&Degrees_, &Minutes_, &Seconds_};
  size_t k = 0, start = 0;
  while (k < 3 && start < text.size()) {
    const size_t blank = text.find(' ', start);
    const std::string piece = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (!piece.empty()) *parts[k++] = piece;
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
}

std::string DMS2Decimal(const std::string& DMS_) {
  std::string d, m, s, c;
  ParseGeoLatLng(DMS_, d, m, s, c);
  double value = number(d) + number(m) / 60 + number(s) / 3600;
  if (c == "S" || c == "W") value = -value;
  return QString::number(value, 'g', 15).toStdString();
}

std::string Decimal2DMS(const std::string& Decimal_, int Type_) {
  const size_t dot = Decimal_.find('.');
  const std::string whole = Decimal_.substr(0, dot);
  const std::string digits = dot == std::string::npos ? std::string() : Decimal_.substr(dot + 1);
  const bool negative = !Decimal_.empty() && Decimal_[0] == '-';
  const std::string minutesText = plainDecimal(fraction(digits) * 60);
  const size_t minutesDot = minutesText.find('.');
  const std::string minutes = minutesText.substr(0, minutesDot);
  const double seconds =
      std::nearbyint(fraction(minutesDot == std::string::npos ? std::string() : minutesText.substr(minutesDot + 1)) * 60);
  std::string letter;
  if (Type_ == 0) letter = negative ? "S" : "N";
  if (Type_ == 1) letter = negative ? "W" : "E";
  return Int2Str(std::llabs(STI(whole))) + "°" + minutes + "'" + Int2Str(static_cast<int64_t>(seconds)) + "\"" + letter;
}

std::string DMSS2Decimal(const std::string& DMSS_, const std::string& Sep_) {
  const size_t blank = DMSS_.find(' ');
  if (blank == std::string::npos) return {};
  return DMS2Decimal(DMSS_.substr(0, blank)) + Sep_ + DMS2Decimal(gs::TrimBlanks(DMSS_.substr(blank + 1)));
}

void SplitCoordinates(const std::string& In_, std::string& Lat_, std::string& Lng_) {
  std::string text = R_("\t", " ", In_);
  text = R_("° ", "°", text);
  text = R_("'' ", "''", text);
  text = R_("' ", "'", text);
  if (UC_(text.substr(0, 2)) == "N ") text = R_("N ", "N", text);
  if (UC_(text.substr(0, 2)) == "S ") text = R_("S ", "S", text);
  text = gs::TrimBlanks(text);
  for (const char letter : {'E', 'W'}) {
    if (text.find(letter) != std::string::npos && !text.empty() && std::toupper(text.back()) != letter)
      text = R_(std::string(1, letter), std::string(" ") + letter, text);
  }
  text = R_(" W ", " W", text, false);
  text = R_(" E ", " E", text, false);
  const size_t blank = text.find(' ');
  Lat_ = text.substr(0, blank);
  Lng_ = blank == std::string::npos ? std::string() : gs::TrimBlanks(text.substr(blank + 1));
}

std::string NormalizeCoords(const std::string& Format_, const std::string& Coords_, bool WithSecs_) {
  std::string lat, lng;
  SplitCoordinates(Coords_, lat, lng);
  auto written = [&](const std::string& coordinate) {
    std::string d, m, s, c;
    ParseGeoLatLng(coordinate, d, m, s, c);
    std::string out = R_("{degrees}", d, Format_);
    out = R_("{minutes}", m, out);
    out = R_("{cardinalpoints}", c, out);
    return WithSecs_ ? R_("{seconds}", s, out) : R_("{seconds}″", "", out);
  };
  return written(lat) + " " + written(lng);
}
