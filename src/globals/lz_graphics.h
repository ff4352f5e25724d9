// Colour values and colour texts, and pictures of windows.
//
// A colour value keeps red in the low byte, green in the next and blue in
// the third (red + 256 x green + 65536 x blue), as stored settings have it;
// -1 (all bits set) stands for no colour. A colour text reads rgb(r,g,b).
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

class QWidget;

using TColor = int32_t;
constexpr TColor clNone = -1;

uint8_t GetRValue(uint32_t RGB);
uint8_t GetGValue(uint32_t RGB);
uint8_t GetBValue(uint32_t RGB);
TColor RGB(uint8_t R, uint8_t G, uint8_t B);
// "rgb(r,g,b)"; "Error" for clNone.
std::string Color2RGBString(TColor C);
// Reads the three numbers of a colour text after its first "(" (the whole
// text when it has none); a part that is not a plain decimal number leaves
// its variable as it was.
void RGBVals(const std::string& ColorString, int64_t& R, int64_t& G, int64_t& B);
// clNone for a blank text; otherwise RGB of the numbers read, each taken to
// its low byte (300 becomes 44); an unreadable part counts as 0.
TColor RGB2TColor(const std::string& ColorString);
// The toolkit colour of a colour value (clNone gives an invalid QColor).
QColor ToQColor(TColor C);
TColor FromQColor(const QColor& C);

// Writes a Width x Height bitmap (BMP whatever the extension; -1 takes the
// window's own width or height) of the window's client area, from its
// top-left corner; room beyond the window stays black. With ShowMessage,
// "Saved to " + FN once the file exists. A failed write throws gs::Error.
void SaveScreenShot(const std::string& FN, QWidget* Fr, int Width, int Height, bool ShowMessage);
