#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtTest>
#include <algorithm>

#include "core/themes/status_palette.h"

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
    if (!QTest::qWaitForWindowActive(window, kWaitMs)) qWarning("window not active");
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

// How far the focus ring that shows on a control stands out from what lies behind it, as the
// window draws it: the window is drawn with the ring and again without it, and at the middle of
// each side the ring's band (its outline and the lining inside it, 4 deep) is compared with the
// same pixels without it; a side counts with the best contrast across its band. The ring's figure
// is that of its second best side: it is seen when two sides stand out, also where a list clips
// the others. 0 when fewer than two sides are drawn at all.
inline double ringContrast(const KeyboardWindow& screen, QQuickItem* ring) {
  const QImage with = screen.window->grabWindow();
  const qreal opacity = ring->opacity();
  ring->setOpacity(0);
  const QImage without = screen.window->grabWindow();
  ring->setOpacity(opacity);
  const qreal scale = with.devicePixelRatio();
  const QRectF box = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
  struct Side {
    QPointF edge;
    QPointF inward;
  };
  const QList<Side> sides{{{box.center().x(), box.top()}, {0, 1}},
                          {{box.center().x(), box.bottom()}, {0, -1}},
                          {{box.left(), box.center().y()}, {1, 0}},
                          {{box.right(), box.center().y()}, {-1, 0}}};
  QList<double> drawn;
  for (const Side& side : sides) {
    double best = 0;
    bool differs = false;
    for (int depth = 0; depth < 4; ++depth) {
      const QPointF at = side.edge + side.inward * (depth + 0.5);
      const QPoint pixel(int(std::floor(at.x() * scale)), int(std::floor(at.y() * scale)));
      if (!with.rect().contains(pixel)) continue;
      const QColor a = with.pixelColor(pixel);
      const QColor b = without.pixelColor(pixel);
      if (a != b) differs = true;
      best = std::max(best, StatusPalette::contrast(a, b));
    }
    if (differs) drawn << best;
  }
  if (drawn.size() < 2) return 0;
  std::sort(drawn.begin(), drawn.end(), std::greater<double>());
  return drawn.at(1);
}

// Whether the control with the focus shows its ring, drawn in the window and standing out by 3:1
// or more from what lies behind it. Empty when it does.
inline QString ringFault(const KeyboardWindow& screen, QQuickItem* item) {
  QQuickItem* ring = shownRing(item);
  if (!ring) return QStringLiteral("no focus ring");
  const double contrast = ringContrast(screen, ring);
  if (contrast == 0) return QStringLiteral("focus ring not drawn");
  if (contrast < 3.0)
    return QStringLiteral("focus ring of too little contrast (%1:1)").arg(contrast, 0, 'f', 2);
  return {};
}
