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

// How long a person holds the mouse button down in a click.
inline constexpr int kPersonPressMs = 120;

// Clicks the middle of `item` as a person does: pressed, held down for kPersonPressMs while the
// window goes on with its work (what the press set off runs before the button is let go), and
// let go where it was pressed. A click of `clickItem` lets the window do nothing in between.
inline void clickItemAsPerson(QQuickItem* item) {
  QVERIFY(item && item->window());
  QVERIFY(QQuickTest::qWaitForPolish(item->window(), kWaitMs));
  const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  QTest::mousePress(item->window(), Qt::LeftButton, {}, centre);
  QTest::mouseRelease(item->window(), Qt::LeftButton, {}, centre, kPersonPressMs);
}
