#pragma once

#include <QtQuickTest/quicktest.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "support/wait_bound.h"

// Whether the window is at rest: no page stack in a transition (a page still sliding in has not
// come to its place) and no popup, sheet or dialog in its entrance or exit. The whole visual tree
// is searched, the shells' nested page stacks and the overlay's popups included.
inline bool windowIdle(QQuickWindow* window) {
  bool idle = true;
  const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
    if (!idle) return;
    if (item->inherits("QQuickStackView") && item->property("busy").toBool()) idle = false;
    // A shown popup's item lies in the overlay; the popup itself is its QObject parent.
    QObject* owner = item->parent();
    if (owner && owner->inherits("QQuickPopup") && owner->property("visible").toBool() &&
        !owner->property("opened").toBool())
      idle = false;
    for (QQuickItem* child : item->childItems()) visit(child);
  };
  visit(window->contentItem());
  return idle;
}

// Waits until the window is at rest, in place of fixed waits before a click or a picture: it
// returns as soon as the window is idle and laid out, and gives false when it is not within
// `timeoutMs`. Laid out matters on a busy machine: a layout that has not been polished yet still
// has the sizes of its first pass, and a place measured then is not where the worker sees it.
inline bool waitForStackIdle(QQuickWindow* window, int timeoutMs = kWaitMs) {
  // One turn first, so that a transition that a change just asked for has begun.
  QTest::qWait(0);
  return window && QTest::qWaitFor([window] { return windowIdle(window); }, timeoutMs) &&
         QQuickTest::qWaitForPolish(window, timeoutMs);
}
