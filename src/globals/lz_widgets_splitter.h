// A splitter bar between a panel and its neighbour: dragging it gives the
// panel a new width, the way a form designer's splitter resizes the panel
// it is aligned with. Unlike a splitter handle of QSplitter it is a control
// of its own, so a layout can hide and show it by its name.
#pragma once

#include <QPointer>
#include <QWidget>

class TSplitter : public QWidget {
  Q_OBJECT
 public:
  // Which side of the bar the resized panel stands on.
  enum class PanelSide { Left, Right };

  TSplitter(const QString& name, QWidget* panel, PanelSide side, QWidget* parent = nullptr);

  // The narrowest width a drag leaves the panel.
  static constexpr int KMinPanelWidth = 20;

 signals:
  // The drag has ended; the panel has its new width.
  void moved();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointer<QWidget> panel_;
  PanelSide side_;
  int pressX_ = 0;
  int pressWidth_ = 0;
  bool dragging_ = false;
};
