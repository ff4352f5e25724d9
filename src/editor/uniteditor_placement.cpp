#include "uniteditor_placement.h"

#include <algorithm>

QRect gs::EditorWindowBounds(const QRect& Requested, bool Stored, int Slot, const QRect& Screen) {
  // A cascaded window leaves room for a few steps of the cascade.
  const int cascadeRoom = Stored ? 0 : KCascadeRoom * KCascadeStep;
  const int width = std::max(1, std::min(Requested.width(), Screen.width() - KFrameWidth - cascadeRoom));
  const int height = std::max(1, std::min(Requested.height(), Screen.height() - KFrameHeight - cascadeRoom));
  // The last left and top at which the whole frame is still on the screen.
  const int maxLeft = Screen.left() + std::max(0, Screen.width() - KFrameWidth - width);
  const int maxTop = Screen.top() + std::max(0, Screen.height() - KFrameHeight - height);
  int left = std::clamp(Requested.left(), Screen.left(), maxLeft);
  int top = std::clamp(Requested.top(), Screen.top(), maxTop);
  if (!Stored) {
    // The cascade starts again at the first place when the next step would
    // leave the screen.
    const int places = std::min(maxLeft - left, maxTop - top) / KCascadeStep + 1;
    const int step = (std::max(Slot, 1) - 1) % places;
    left += step * KCascadeStep;
    top += step * KCascadeStep;
  }
  return {left, top, width, height};
}
