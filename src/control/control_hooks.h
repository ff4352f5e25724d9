// Small event hooks for designed controls: a key press, a key release or a
// double-click on any widget runs a handler of the owning window, the way a
// form designer wires OnKeyDown / OnKeyUp / OnDblClick.
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <functional>

class QWidget;

namespace gs {

using KeyHandler = std::function<void(QKeyEvent*)>;
using ClickHandler = std::function<void()>;

// The handler sees every key press of the widget; it accepts the event to
// keep it from the widget (e.g. F2 that replaced the text), otherwise the
// widget still gets it.
void OnKeyDown(QWidget* widget, KeyHandler handler);
void OnKeyUp(QWidget* widget, KeyHandler handler);
// A click (left button released); the widget gets it as well. For a
// scroll area (a text pane) watch its viewport.
void OnClick(QWidget* widget, ClickHandler handler);
// A double-click with the left button; the widget does not get it.
void OnDoubleClick(QWidget* widget, ClickHandler handler);

// Ctrl held (other modifiers allowed) / Ctrl alone.
inline bool CtrlHeld(const QKeyEvent* e) { return e->modifiers() & Qt::ControlModifier; }
inline bool CtrlAlone(const QKeyEvent* e) {
  return (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
}
inline bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace gs
