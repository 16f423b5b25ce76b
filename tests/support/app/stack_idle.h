#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

// Waits until the window is at rest: every page stack has ended its transition (a page still
// sliding in takes no input) and every popup, sheet or dialog that shows has ended its entrance
// or exit. In place of fixed waits before a click or a picture: it returns as soon as the window
// is idle, and gives false when it is not within `timeoutMs`.
inline bool windowIdle(QQuickWindow* window) {
  bool idle = true;
  const std::function<void(QObject*)> visit = [&](QObject* object) {
    if (!idle) return;
    if (object->inherits("QQuickStackView") && object->property("busy").toBool()) idle = false;
    if (object->inherits("QQuickPopup") && object->property("visible").toBool() &&
        !object->property("opened").toBool())
      idle = false;
    for (QObject* child : object->children()) visit(child);
  };
  // Pages and popups hang below the content item; the window's overlay holds the open popups.
  visit(window->contentItem());
  if (QQuickItem* overlay = window->property("overlay").value<QQuickItem*>()) visit(overlay);
  visit(window);
  return idle;
}

inline bool waitForStackIdle(QQuickWindow* window, int timeoutMs = 5000) {
  // One turn first, so that a transition that a change just asked for has begun.
  QTest::qWait(0);
  return window && QTest::qWaitFor([window] { return windowIdle(window); }, timeoutMs);
}
