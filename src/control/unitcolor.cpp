/*
 * A palette window for picking colours: TColorPalette builds a 61 by 20 grid of cells once, paints
 * it, and reports each pressed cell through ColorPick and each double-click through DblClick.
 * TfrColor shows the picked colour as "rgb(r,g,b)" text in edColor, and the panel above it follows
 * that text on every change. InitRGB must come first: it sets the page and the text to replace.
 * The double-click then writes the edited text into that page's caret line and hides the window.
 */
#include "unitcolor.h"

#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "lz_strings.h"

TfrColor* frColor = nullptr;

namespace {

// Cell colours, row by row: hue columns run from nearly white at the top to
// nearly black at the bottom; the last column is grey from white to black.
QVector<TColor> paletteColors() {
  // Reserves 61 × 20 = 1220 cells, which are filled row by row; each row's last entry is its grey
  // cell.
  QVector<TColor> colors;
  colors.reserve(TColorPalette::KColumns * TColorPalette::KRows);
  const int hues = TColorPalette::KColumns - 1;
  for (int row = 0; row < TColorPalette::KRows; ++row) {
    // Runs from 0 on the top row to 1 on row 19. With 60 hue columns, column c has hue c/60, and
    // its lightness runs from 0.95 down to 0.05.
    const double fromLight = double(row) / (TColorPalette::KRows - 1);
    for (int column = 0; column < hues; ++column) {
      const QColor c = QColor::fromHslF(double(column) / hues, 1.0, 0.95 - 0.9 * fromLight);
      colors << RGB(c.red(), c.green(), c.blue());
    }
    // On row 10, fromLight is 10/19, so grey is round(255 × 9/19) = round(120.8) = 121. Row 0
    // gives 255 and row 19 gives 0.
    const int grey = qRound(255 * (1.0 - fromLight));
    colors << RGB(grey, grey, grey);
  }
  return colors;
}

}  // namespace

// picked_ depends on colors_ already being filled, which holds because colors_ is declared first.
// It starts at cell 1219, the black grey cell at the bottom right.
TColorPalette::TColorPalette(QWidget* parent) : QWidget(parent), colors_(paletteColors()), picked_(colors_.size() - 1) {
  setObjectName("ColorPalette1");
}

QSize TColorPalette::sizeHint() const { return QSize(KColumns * KCell, KRows * KCell); }

// An index outside 0 to 1219 is ignored, and the old pick stays.
void TColorPalette::SetPickedIndex(int index) {
  if (index < 0 || index >= colors_.size()) return;
  picked_ = index;
  update();
}

QRect TColorPalette::cellRect(int index) const {
  // For example, index 62 lies in column 1 of row 1, so its cell is at (12, 12).
  return QRect((index % KColumns) * KCell, (index / KColumns) * KCell, KCell, KCell);
}

void TColorPalette::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int i = 0; i < colors_.size(); ++i) painter.fillRect(cellRect(i), ToQColor(colors_[i]));
  QPen frame(Qt::black, 3);
  painter.setPen(frame);
  // Moved one pixel inward, so the 3-pixel pen stays mostly inside the picked cell.
  painter.drawRect(cellRect(picked_).adjusted(1, 1, -1, -1));
}

void TColorPalette::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int column = at.x() / KCell, row = at.y() / KCell;
  // A press beyond the grid, where the widget is larger than its size hint, picks nothing and
  // emits nothing.
  if (column < 0 || column >= KColumns || row < 0 || row >= KRows) return;
  SetPickedIndex(row * KColumns + column);
  emit ColorPick(picked_);
}

// Because this handler is overridden, the second press of a double-click does not pick again. The
// cell picked by the first press stays.
void TColorPalette::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

TfrColor::TfrColor() : TForm("frColor", "Color") {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel1 = new QFrame;
  Panel1->setObjectName("Panel1");
  Panel1->setAutoFillBackground(true);
  auto* top = new QVBoxLayout(Panel1);
  edColor = new QLineEdit("rgb(0,0,0)");
  edColor->setObjectName("edColor");
  edColor->setMaximumWidth(200);
  top->addWidget(edColor);
  column->addWidget(Panel1);

  ColorPalette1 = new TColorPalette;
  column->addWidget(ColorPalette1, 1);
  setCentralWidget(central);

  connect(ColorPalette1, &TColorPalette::ColorPick, this, [this](int index) { ColorPalette1ColorPick(index); });
  connect(ColorPalette1, &TColorPalette::DblClick, this, [this] { ColorPalette1DblClick(); });
  connect(edColor, &QLineEdit::textChanged, this, [this] { edColorChange(); });
  // Run once, so the panel shows the colour of the starting text before any edit.
  edColorChange();
  FormCreate();
}

void TfrColor::FormCreate() { TargetEditor = nullptr; }

// Setting the text fires textChanged, which recolours the panel. The first cell whose colour
// equals the value exactly is marked. If no cell matches, the old pick stays.
void TfrColor::InitRGB(const QString& RGB, TSynEdit* SynEdit, bool Show) {
  TargetEditor = SynEdit;
  ReplaceString = RGB;
  edColor->setText(RGB);
  const TColor wanted = RGB2TColor(RGB.toStdString());
  for (int i = 0; i < ColorPalette1->ColorCount(); ++i) {
    if (ColorPalette1->Colors(i) == wanted) {
      ColorPalette1->SetPickedIndex(i);
      break;
    }
  }
  if (Show) show();
}

void TfrColor::ColorPalette1ColorPick(int Index) {
  // The new text fires textChanged, so the panel follows the picked cell.
  edColor->setText(QString::fromStdString(Color2RGBString(ColorPalette1->Colors(Index))));
}

void TfrColor::edColorChange() {
  QPalette palette = Panel1->palette();
  palette.setColor(QPalette::Window, ToQColor(RGB2TColor(edColor->text().toStdString())));
  Panel1->setPalette(palette);
}

void TfrColor::ColorPalette1DblClick() {
  // With no page, the window stays open, because this returns before the hide at the end.
  if (!TargetEditor) return;
  const QPoint caret = TargetEditor->CaretXY();
  const std::string line = TargetEditor->LineText();
  const std::string changed = R_(ReplaceString.toStdString(), edColor->text().toStdString(), line);
  if (changed != line) {
    // The caret row counts from 1, the line list from 0. The caret is restored because replacing
    // the line would otherwise move it.
    TargetEditor->Lines().SetString(caret.y() - 1, changed);
    TargetEditor->SetCaretXY(caret);
  }
  // Updated so that the next double-click replaces the value just written, not the old one.
  ReplaceString = edColor->text();
  hide();
}
