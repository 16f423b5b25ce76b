#pragma once

#include <QtQuickTest/quicktest.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Clicks the middle of `item` once the window has run the layout passes it has pending, so the
// point is where the item is drawn now and not where it stood before content arrived.
inline void clickItem(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
  QVERIFY(item && item->window());
  QVERIFY(QQuickTest::qWaitForPolish(item->window(), kWaitMs));
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(item->window(), button, {}, centre.toPoint());
}
