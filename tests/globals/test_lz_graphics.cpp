/*
 * Checks the colour helpers and the screenshot writer. A TColor packs red in the low byte, green
 * in the next and blue in the third, can be read from rgb(...) texts and converts to and from
 * QColor. SaveScreenShot writes a BMP of a window, or of an asked size with the room beyond the
 * window left black. The fixture's dialog port records the message that reports where the file
 * went.
 */
#include <QImage>
#include <QMainWindow>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_graphics.h"
#include "lz_types.h"

TEST(ColourStrings, TextsAndValuesKeepRedInTheLowByte) {
  EXPECT_EQ(Color2RGBString(RGB(233, 254, 158)), "rgb(233,254,158)");
  // 255 sets only the low byte, so it reads back as pure red.
  EXPECT_EQ(Color2RGBString(255), "rgb(255,0,0)");
  EXPECT_EQ(Color2RGBString(clNone), "Error");
  EXPECT_EQ(static_cast<uint32_t>(RGB(233, 254, 158)), CLSAVED);
  EXPECT_EQ(GetRValue(CLSAVED), 233);
  EXPECT_EQ(GetGValue(CLSAVED), 254);
  EXPECT_EQ(GetBValue(CLSAVED), 158);

  struct Case {
    std::string text;
    TColor expected;
  } cases[] = {
      {"rgb( 10 , 20 , 30 )", 10 + 20 * 256 + 30 * 65536},
      {"1,2,3)", RGB(1, 2, 3)},
      {"color: rgb(300,0,1)", RGB(44, 0, 1)},
      {"  ", clNone},
      {"", clNone},
  };
  // 10 + 20*256 + 30*65536 shows the packing; text before the numbers is skipped; 300 comes back
  // as 44, that is 300 - 256; blank or empty text gives clNone.
  for (const Case& c : cases) EXPECT_EQ(RGB2TColor(c.text), c.expected) << c.text;

  // The values start non-zero so that a part left untouched can be seen; "-3" is no plain number
  // either, so b keeps 9.
  int64_t r = 7, g = 8, b = 9;
  RGBVals("rgb(1,x2,-3)", r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 8) << "a part that is no plain number leaves its value";
  EXPECT_EQ(b, 9);

  EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
  EXPECT_FALSE(ToQColor(clNone).isValid());
  EXPECT_EQ(FromQColor(QColor(233, 254, 158)), RGB(233, 254, 158));
}

class ScreenShot : public gs::test::ProgramFolderTest {};

TEST_F(ScreenShot, WritesABitmapOfTheWindowOrOfTheAskedSize) {
  QMainWindow window;
  window.resize(700, 600);
  window.setStyleSheet("background: rgb(10, 200, 30)");
  window.show();
  const std::string own = programPath("shot.png").toStdString();
  // -1, -1 asks for the window's own size. The last argument decides whether the "Saved to"
  // message is shown, as the second call, with false, adds none.
  SaveScreenShot(own, &window, -1, -1, true);
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(own)).left(2), QByteArray("BM")) << "BMP whatever the extension";
  // The format is forced to BMP because the file name ends in .png.
  QImage picture(QString::fromStdString(own), "BMP");
  EXPECT_EQ(picture.size(), QSize(700, 600));
  EXPECT_EQ(picture.pixelColor(5, 5), QColor(10, 200, 30));
  EXPECT_EQ(dialogs.lastMessage(), QString::fromStdString("Saved to " + own));

  const std::string sized = programPath("small.bmp").toStdString();
  SaveScreenShot(sized, &window, 800, 50, false);
  picture = QImage(QString::fromStdString(sized), "BMP");
  EXPECT_EQ(picture.size(), QSize(800, 50));
  EXPECT_EQ(picture.pixelColor(750, 10), QColor(Qt::black)) << "room beyond the window";
  EXPECT_EQ(dialogs.messages.size(), 1);

  // A missing folder throws gs::Error before any message is shown.
  EXPECT_THROW(SaveScreenShot(programPath("no/such/folder/x.bmp").toStdString(), &window, -1, -1, true), gs::Error);
  EXPECT_EQ(dialogs.messages.size(), 1) << "a failed write shows no message";
}
