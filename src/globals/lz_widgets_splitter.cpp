/*
 * Resizes a neighbouring panel by mouse drag. A press records the pointer's global x and the
 * panel's width, each move sets the panel's fixed width from that start, and the release emits
 * moved().
 */
#include "lz_widgets_splitter.h"

#include <QMouseEvent>
#include <algorithm>

TSplitter::TSplitter(const QString& name, QWidget* panel, PanelSide side, QWidget* parent)
    : QWidget(parent), panel_(panel), side_(side) {
  setObjectName(name);
  setFixedWidth(5);
  setCursor(Qt::SplitHCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !panel_) return;
  dragging_ = true;
  pressX_ = qRound(event->globalPosition().x());
  pressWidth_ = panel_->width();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !panel_) return;
  const int dx = qRound(event->globalPosition().x()) - pressX_;
  // A panel on the right shrinks as the bar moves right: from width 200, dx 30 gives 230 on the
  // left and 170 on the right.
  const int width = pressWidth_ + (side_ == PanelSide::Left ? dx : -dx);
  panel_->setFixedWidth(std::max(KMinPanelWidth, width));
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  emit moved();
}
