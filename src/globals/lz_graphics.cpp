/*
 * Converts colour values to and from rgb(r,g,b) texts and toolkit colours, and saves bitmaps of
 * windows. Color2RGBString and RGB2TColor undo each other for channels in 0..255. clNone becomes
 * an invalid QColor and back.
 */
#include "lz_graphics.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_types.h"

uint8_t GetRValue(uint32_t RGB) { return static_cast<uint8_t>(RGB & 0xFF); }
uint8_t GetGValue(uint32_t RGB) { return static_cast<uint8_t>((RGB >> 8) & 0xFF); }
uint8_t GetBValue(uint32_t RGB) { return static_cast<uint8_t>((RGB >> 16) & 0xFF); }

// Packs the three bytes, for example RGB(1,2,3) = 1 + 512 + 196608 = 197121.
TColor RGB(uint8_t R, uint8_t G, uint8_t B) { return R + 256 * G + 65536 * B; }

std::string Color2RGBString(TColor C) {
  if (C == clNone) return "Error";
  const auto value = static_cast<uint32_t>(C);
  return "rgb(" + std::to_string(GetRValue(value)) + "," + std::to_string(GetGValue(value)) + "," +
         std::to_string(GetBValue(value)) + ")";
}

void RGBVals(const std::string& ColorString, int64_t& R, int64_t& G, int64_t& B) {
  std::string rest = ColorString;
  const size_t open = rest.find('(');
  if (open != std::string::npos) rest.erase(0, open + 1);
  // A braced initialiser runs its calls left to right, so the parts are taken in R, G, B order,
  // each from rest as the call before left it.
  const std::string parts[3] = {StringBefore(rest, ",", true), StringBefore(rest, ",", true),
                                StringBefore(rest, ")", true)};
  int64_t* targets[3] = {&R, &G, &B};
  for (int i = 0; i < 3; ++i) {
    const std::string number = QString::fromStdString(parts[i]).trimmed().toStdString();
    // A part that fails IsDigit, such as an empty one, leaves its target unchanged.
    if (IsDigit(number)) *targets[i] = STI(number);
  }
}

TColor RGB2TColor(const std::string& ColorString) {
  if (!StrExists(ColorString)) return clNone;
  int64_t r = 0, g = 0, b = 0;
  RGBVals(ColorString, r, g, b);
  // Only the low byte of each channel is kept, so 300 & 0xFF gives 44.
  return RGB(static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF), static_cast<uint8_t>(b & 0xFF));
}

QColor ToQColor(TColor C) {
  if (C == clNone) return QColor();
  const auto value = static_cast<uint32_t>(C);
  return QColor(GetRValue(value), GetGValue(value), GetBValue(value));
}

TColor FromQColor(const QColor& C) {
  if (!C.isValid()) return clNone;
  return RGB(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()), static_cast<uint8_t>(C.blue()));
}

void SaveScreenShot(const std::string& FN, QWidget* Fr, int Width, int Height, bool ShowMessage) {
  if (!Fr) return;
  const QPixmap shot = Fr->grab();
  const int width = Width == -1 ? Fr->width() : Width;
  const int height = Height == -1 ? Fr->height() : Height;
  if (width <= 0 || height <= 0) throw gs::Error("Cannot take a picture of " + std::to_string(width) + " x " +
                                                 std::to_string(height) + " pixels");
  QImage picture(width, height, QImage::Format_RGB32);
  // The black fill covers whatever the grabbed picture does not reach. A picture larger than the
  // target is cropped at the right and bottom.
  picture.fill(Qt::black);
  {
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, shot);
  }
  if (!picture.save(QString::fromStdString(FN), "BMP")) throw gs::Error("Cannot write " + FN);
  if (FileExists_(FN) && ShowMessage) MessBox("Saved to " + FN);
}
