#pragma once

#include <QQuickItem>
#include <QtTest>

#include "support/app/demo_app_window.h"

// The application's window over the demo server with every key start-up registers, driven by keys
// only, as a user with a keyboard-wedge scanner and no mouse drives it: each page finds what it
// finds in the program.
struct KeyboardWindow : DemoAppWindow {
  KeyboardWindow(int width, Brightness brightness)
      : DemoAppWindow(width, 760, brightness, QStringLiteral("en_US"),
                      [this](DemoClient& c) { prepareAsStartup(c); }) {
    if (!window) return;
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window)) qWarning("window not active");
  }

  QQuickItem* focused() const { return window->activeFocusItem(); }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    QTest::keyClick(window, key, modifiers);
  }
  // Tabs until the control of that name has the focus; false when the walk comes round without
  // reaching it.
  bool tabTo(const QString& name, int most = 80) const {
    for (int i = 0; i < most; ++i) {
      key(Qt::Key_Tab);
      if (focused() && focused()->objectName() == name) return true;
    }
    return false;
  }
};

// Whether `object` is of the QML type `type` (a file of the style or the kit) or derives from it.
inline bool isA(const QObject* object, const char* type) {
  const QByteArray prefix = QByteArray(type) + "_QML";
  for (const QMetaObject* m = object->metaObject(); m; m = m->superClass())
    if (QByteArray(m->className()).startsWith(prefix)) return true;
  return false;
}

// The focus ring that shows on the control, or null.
inline QQuickItem* shownRing(QQuickItem* item) {
  if (!item->isVisible()) return nullptr;
  if (isA(item, "FocusRing") && item->width() > 0 && item->height() > 0) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* ring = shownRing(child)) return ring;
  return nullptr;
}
