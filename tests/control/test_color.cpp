// The colour window: palette picks, InitRGB and the write into the target
// page's caret line.
#include <QLineEdit>
#include <QTest>

#include "gs_test.h"
#include "unitcolor.h"

// Each test gets a colour window and a two-line page whose caret sits on the second line, the one
// holding two rgb values.
class ColorWindow : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    frColor = new TfrColor();
    page = new TSynEdit(nullptr, "page");
    page->SetText("<a style=\"color: rgb(0,0,0)\">\r\n<b style=\"color: rgb(0,0,0); border: rgb(0,0,0)\"/>");
    page->SetCaretXY(3, 2);
  }
  void TearDown() override {
    // The page goes first; a test that deletes it early sets it to null, which makes this delete
    // do nothing.
    delete page;
    delete frColor;
    frColor = nullptr;
    ProgramFolderTest::TearDown();
  }
  // Picks a palette cell with the mouse and double-clicks it.
  void pickAndWrite(int index) {
    // Cells are laid out row by row, KColumns per row and KCell pixels square; the point lies 5
    // pixels inside the cell. The click picks the cell and the double click writes it.
    const QPoint cell((index % TColorPalette::KColumns) * TColorPalette::KCell + 5,
                      (index / TColorPalette::KColumns) * TColorPalette::KCell + 5);
    QTest::mouseClick(frColor->ColorPalette1, Qt::LeftButton, {}, cell);
    QTest::mouseDClick(frColor->ColorPalette1, Qt::LeftButton, {}, cell);
  }
  QString rgbOf(int index) const {
    // Gives the palette colour as the same rgb(r,g,b) text the page and InitRGB use.
    return QString::fromStdString(Color2RGBString(frColor->ColorPalette1->Colors(index)));
  }
  TSynEdit* page = nullptr;
};

TEST_F(ColorWindow, PaletteHas1220ColoursAndStartsOnBlack) {
  EXPECT_EQ(frColor->ColorPalette1->ColorCount(), 1220);
  // The start pick is the last index, which holds black.
  EXPECT_EQ(frColor->ColorPalette1->PickedIndex(), 1219);
  EXPECT_EQ(rgbOf(1219), "rgb(0,0,0)");
  EXPECT_EQ(rgbOf(60), "rgb(255,255,255)");
  EXPECT_EQ(frColor->edColor->text(), "rgb(0,0,0)");
  EXPECT_TRUE(frColor->TargetEditor.isNull());
}

TEST_F(ColorWindow, InitRgbSelectsTheFirstEqualColourOrKeepsThePick) {
  frColor->ColorPalette1->SetPickedIndex(5);
  // Index 60 holds white, so InitRGB moves the pick there; false leaves the window hidden.
  frColor->InitRGB(rgbOf(60), page, false);
  EXPECT_EQ(frColor->ColorPalette1->PickedIndex(), 60);
  EXPECT_FALSE(frColor->isVisible());

  frColor->InitRGB("rgb(1,2,3)", page, true);
  EXPECT_EQ(frColor->ColorPalette1->PickedIndex(), 60) << "a colour not in the palette keeps the pick";
  EXPECT_EQ(frColor->edColor->text(), "rgb(1,2,3)");
  EXPECT_EQ(frColor->ReplaceString, "rgb(1,2,3)");
  EXPECT_EQ(frColor->TargetEditor, page);
  EXPECT_TRUE(frColor->isVisible());
}

TEST_F(ColorWindow, DoubleClickReplacesTheColourInTheCaretLineAndAgainAfterASecondPick) {
  // Every occurrence of the colour on the caret line is replaced, both color and border, and the
  // caret stays where it was.
  frColor->InitRGB("rgb(0,0,0)", page, true);
  pickAndWrite(30);
  const QString first = rgbOf(30);
  EXPECT_EQ(frColor->edColor->text(), first);
  EXPECT_EQ(page->Lines().WideStrings(1),
            "<b style=\"color: " + first + "; border: " + first + "\"/>");
  EXPECT_EQ(page->Lines().WideStrings(0), "<a style=\"color: rgb(0,0,0)\">") << "only the caret line changes";
  EXPECT_EQ(page->CaretXY(), QPoint(3, 2));
  EXPECT_FALSE(frColor->isVisible());

  // The first write made the new colour the one to replace, so the second pick replaces it again
  // on the same line.
  frColor->show();
  pickAndWrite(700);
  const QString second = rgbOf(700);
  EXPECT_EQ(page->Lines().WideStrings(1), "<b style=\"color: " + second + "; border: " + second + "\"/>");
}

TEST_F(ColorWindow, ACaretLineWithoutTheColourStaysButTheWindowHidesAndTakesTheNewColour) {
  // Nothing on the caret line matches, yet ReplaceString still takes the picked colour.
  frColor->InitRGB("rgb(9,9,9)", page, true);
  const std::string before = page->Text();
  pickAndWrite(100);
  EXPECT_EQ(page->Text(), before);
  EXPECT_FALSE(frColor->isVisible());
  EXPECT_EQ(frColor->ReplaceString, rgbOf(100));
}

TEST_F(ColorWindow, WithoutATargetOrWithAClosedOneNothingHappens) {
  frColor->show();
  pickAndWrite(100);
  EXPECT_TRUE(frColor->isVisible());

  frColor->InitRGB("rgb(0,0,0)", page, true);
  // TargetEditor is a guarded pointer that becomes null when the page is deleted, so a later pick
  // writes nothing, the window stays open and ReplaceString keeps its value.
  delete page;
  page = nullptr;
  EXPECT_TRUE(frColor->TargetEditor.isNull());
  pickAndWrite(200);
  EXPECT_TRUE(frColor->isVisible());
  EXPECT_EQ(frColor->ReplaceString, "rgb(0,0,0)");
}
