// Progress texts set while a widget paints: the label is not painted
// inside that paint (a nested paint breaks the painter at work) but with
// the next update.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_strings.h"

namespace {

bool outerPainting = false;

// Sets the label's text from its own paint event, as a text pane's
// handlers do while it paints.
class Painter : public QWidget {
 public:
  explicit Painter(QLabel* label) : label_(label) { setMinimumSize(50, 50); }
  QString text = "from paint";

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    outerPainting = true;
    SetText(label_, text);
    outerPainting = false;
    painter.fillRect(rect(), Qt::white);
  }

 private:
  QLabel* label_;
};

class CountingLabel : public QLabel {
 public:
  int paintsInsideOther = 0;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    if (outerPainting) ++paintsInsideOther;
    QLabel::paintEvent(event);
  }
};

}  // namespace

TEST(SetTextWhilePainting, LabelIsPaintedAfterThePaintNotInsideIt) {
  QWidget window;
  auto* label = new CountingLabel;
  auto* painter = new Painter(label);
  auto* column = new QVBoxLayout(&window);
  column->addWidget(label);
  column->addWidget(painter);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, gs::test::KEventWaitMs));
  QApplication::processEvents();

  // Outside painting a label is painted at once.
  const int before = label->paints;
  SetText(label, "direct");
  EXPECT_GT(label->paints, before);

  painter->repaint();
  EXPECT_EQ(label->text(), "from paint");
  EXPECT_EQ(label->paintsInsideOther, 0);
  const int afterPaint = label->paints;
  QApplication::processEvents();
  EXPECT_GT(label->paints, afterPaint) << "painted with the next update";
}
