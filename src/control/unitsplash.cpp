/*
 * Builds the frameless splash window. A gradient picture with the program's name, painted to the
 * window's size, fills a label that serves as the central widget. Two text labels sit on top of
 * it: a large one near the top and a small one pushed to the bottom by a stretch. Building the
 * window runs FormCreate, which sets AfterSplash.
 */
#include "unitsplash.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "lz_globals.h"

TfrSplash* frSplash = nullptr;

namespace {

// The splash picture: a soft diagonal gradient with the program's name.
QPixmap splashPicture(const QSize& size) {
  // The gradient fill covers the whole rectangle, so nothing of the pixmap's unset content shows.
  QPixmap picture(size);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, QColor(250, 245, 255));
  gradient.setColorAt(1, QColor(215, 200, 240));
  painter.fillRect(picture.rect(), gradient);
  QFont font("DejaVu Serif", 28, QFont::Bold);
  painter.setFont(font);
  painter.setPen(QColor(90, 40, 130));
  painter.drawText(QRect(24, 16, size.width() - 48, 60), Qt::AlignLeft | Qt::AlignVCenter, "glossmith");
  return picture;
}

}  // namespace

TfrSplash::TfrSplash() : TForm("frSplash", "Splash") {
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  resize(620, 360);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  // The picture takes the size that resize set above, so resize must come before this line; the
  // picture is made only once, at that size.
  Image1->setPixmap(splashPicture(size()));
  setCentralWidget(Image1);

  auto* texts = new QVBoxLayout(Image1);
  // The top margin of 90 puts the texts below the name, which is drawn in the band from y 16 to
  // 76.
  texts->setContentsMargins(28, 90, 28, 20);
  Label2 = new QLabel(Image1);
  Label2->setObjectName("Label2");
  Label2->setStyleSheet("color: purple; font-size: 18pt; background: transparent;");
  // The closing rule is wider than the window: it is cut at the edge.
  Label2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Label1 = new QLabel(Image1);
  Label1->setObjectName("Label1");
  Label1->setStyleSheet("color: grey; font-size: 9pt; background: transparent;");
  texts->addWidget(Label2);
  texts->addStretch();
  texts->addWidget(Label1);

  FormCreate();
}

void TfrSplash::FormCreate() { AfterSplash = true; }
