/*
 * Attaches to a widget one filter object per hook. The object sees only events of one type, hands
 * them to the handler, and lets the handler's result decide whether the widget still gets the
 * event. Key handlers get the event already ignored and keep it from the widget by accepting it;
 * the click hook always passes the event on; the double-click hook keeps left-button double-clicks
 * from the widget.
 */
#include "control_hooks.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace gs {
namespace {

// Lives as a child of the widget it watches, so it goes with it.
class EventHook : public QObject {
 public:
  EventHook(QWidget* widget, QEvent::Type type, std::function<bool(QEvent*)> handler)
      : QObject(widget), type_(type), handler_(std::move(handler)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == type_ ? handler_(event) : false;
  }

 private:
  QEvent::Type type_;
  std::function<bool(QEvent*)> handler_;
};

bool runKeyHandler(const KeyHandler& handler, QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  // The event starts ignored, so a handler that does nothing lets the widget have the key; the
  // accept flag the handler leaves is the filter's answer.
  key->ignore();
  handler(key);
  return key->isAccepted();
}

}  // namespace

void OnKeyDown(QWidget* widget, KeyHandler handler) {
  new EventHook(widget, QEvent::KeyPress, [handler](QEvent* e) { return runKeyHandler(handler, e); });
}

void OnKeyUp(QWidget* widget, KeyHandler handler) {
  new EventHook(widget, QEvent::KeyRelease, [handler](QEvent* e) { return runKeyHandler(handler, e); });
}

void OnClick(QWidget* widget, ClickHandler handler) {
  new EventHook(widget, QEvent::MouseButtonRelease, [handler](QEvent* e) {
    if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) handler();
    // false lets the widget still get the release.
    return false;
  });
}

void OnDoubleClick(QWidget* widget, ClickHandler handler) {
  new EventHook(widget, QEvent::MouseButtonDblClick, [handler](QEvent* e) {
    // Only a left-button double-click is taken; others go on to the widget.
    if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
    handler();
    return true;
  });
}

}  // namespace gs
