// The colour window: picks a colour for an "rgb(r,g,b)" value in an editor
// page and writes it back into the page's caret line.
#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

#include "lz_graphics.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"

class QFrame;
class QLineEdit;

// A grid of colour cells, 61 columns by 20 rows of 12 x 12 pixels: a
// column per hue from light to dark, and a last column of greys from white
// to black. A press picks a cell; the picked one has a thick frame.
class TColorPalette : public QWidget {
  Q_OBJECT
 public:
  static constexpr int KColumns = 61, KRows = 20, KCell = 12;

  explicit TColorPalette(QWidget* parent = nullptr);
  int ColorCount() const { return colors_.size(); }
  TColor Colors(int index) const { return colors_[index]; }
  int PickedIndex() const { return picked_; }
  void SetPickedIndex(int index);
  QSize sizeHint() const override;

 signals:
  void ColorPick(int index);
  void DblClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QRect cellRect(int index) const;
  QVector<TColor> colors_;
  int picked_;
};

class TfrColor : public TForm {
  Q_OBJECT
 public:
  TfrColor();

  // Prepares the window for one colour value RGB of the page SynEdit: a
  // later double-click replaces RGB in the page's caret line.
  void InitRGB(const QString& RGB, TSynEdit* SynEdit, bool Show);

  void FormCreate();
  void ColorPalette1ColorPick(int Index);
  void ColorPalette1DblClick();
  void edColorChange();

  QFrame* Panel1 = nullptr;
  QLineEdit* edColor = nullptr;
  TColorPalette* ColorPalette1 = nullptr;
  // The page to write into; never one that was closed meanwhile.
  QPointer<TSynEdit> TargetEditor;
  // The colour text that the next write replaces in the caret line.
  QString ReplaceString;
};

extern TfrColor* frColor;
