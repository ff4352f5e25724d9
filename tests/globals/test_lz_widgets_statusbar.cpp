/*
 * Checks that TStatusBar keeps its panels as labels reached by index: an index out of range, such
 * as 7 or -1, gives nullptr, and setting text through it changes no panel.
 */
#include <gtest/gtest.h>

#include "lz_strings.h"
#include "lz_widgets_statusbar.h"

TEST(StatusBar, PanelsAreAddressedByIndex) {
  TStatusBar bar(nullptr, "sbMain", 3);
  EXPECT_EQ(bar.objectName(), "sbMain");
  ASSERT_EQ(bar.PanelCount(), 3);
  SetText(bar.Panel(1), QString("12:40"));
  SetText(bar.Panel(7), QString("ignored"));
  EXPECT_EQ(bar.Panel(1)->text(), "12:40");
  EXPECT_EQ(bar.Panel(0)->text(), "");
  EXPECT_EQ(bar.Panel(-1), nullptr);
  SetText(&bar, QString("first"));
  EXPECT_EQ(bar.Panel(0)->text(), "first") << "the bar's own text is its first panel";
  bar.AddPanel(80);
  EXPECT_EQ(bar.PanelCount(), 4);
  EXPECT_EQ(bar.Panel(3)->maximumWidth(), 80);
}
