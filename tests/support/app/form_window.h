#pragma once

#include <QString>
#include <QtTest>

#include "support/app/demo_app_window.h"

// The window of a page test that fills in a form on a scrolled page or in a sheet and chooses
// from its drop-downs as a user does: a field or button is scrolled into view before it is
// used, and a drop-down is opened and its entry clicked with the mouse.
struct FormWindow : DemoAppWindow {
  using DemoAppWindow::DemoAppWindow;

  // The item of that name, scrolled into view where it can be; otherwise the visible one (a
  // field that the typing reaches by focus need not be in view).
  QQuickItem* field(const QString& name) {
    QQuickItem* item = reveal(name);
    return item ? item : present(name);
  }

  // Scrolls the button of that name into view and clicks it once the window is at rest; false
  // when there is no such button or the window does not come to rest.
  bool press(const QString& name) {
    QQuickItem* button = reveal(name);
    if (!button || !idle()) return false;
    click(button);
    return true;
  }

  // Clicks the drop-down, then its entry that reads `entry`, as a user does with the mouse;
  // false when either cannot be reached.
  bool choose(const QString& dropDown, const QString& entry) {
    QQuickItem* box = field(dropDown);
    if (!box || !idle()) return false;
    click(box);
    QQuickItem* choice = nullptr;
    if (!QTest::qWaitFor([&] { return (choice = shownText(entry)) != nullptr; }, kWaitMs) ||
        !idle())
      return false;
    click(choice);
    return idle();
  }
};
