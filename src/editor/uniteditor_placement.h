// Where an editor window opens on the screen. Without bounds of its own in
// the settings store it opens cascaded by its registry slot, so that open
// windows do not cover each other exactly; stored bounds are kept where the
// screen allows. Either way the window fits the screen's free area.
#pragma once

#include <QRect>

namespace gs {

// The room a window frame takes beyond the window's own area: the title
// bar above it and the borders beside it.
inline constexpr int KFrameWidth = 10;
inline constexpr int KFrameHeight = 40;
// How far each slot's window stands below and right of the one before.
inline constexpr int KCascadeStep = 30;
// Steps of the cascade that a window without stored bounds leaves room
// for, shrinking when the screen is too small for it otherwise.
inline constexpr int KCascadeRoom = 3;

// Requested: the bounds read from the store or the defaults (Stored tells
// which); Slot: the registry slot from 1; Screen: the screen's free area.
QRect EditorWindowBounds(const QRect& Requested, bool Stored, int Slot, const QRect& Screen);

}  // namespace gs
