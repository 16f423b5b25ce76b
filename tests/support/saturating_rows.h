#pragma once

#include <QList>
#include <QTest>
#include <limits>

// The rows of a table test for a sum of outside figures: the figures in the order summed and
// the sum shown. Past the 64-bit range the sum stays at its end, never wraps to the other sign.
inline void addSaturatingSumRows() {
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  constexpr qint64 kMin = std::numeric_limits<qint64>::min();
  QTest::addColumn<QList<qint64>>("figures");
  QTest::addColumn<qint64>("sum");
  QTest::newRow("plain") << QList<qint64>{5, 7, -2} << qint64(10);
  QTest::newRow("largest and 2") << QList<qint64>{kMax, 2} << kMax;
  QTest::newRow("largest twice") << QList<qint64>{kMax, kMax} << kMax;
  QTest::newRow("back from the top") << QList<qint64>{kMax, 2, -3} << kMax - 3;
  QTest::newRow("below the bottom") << QList<qint64>{kMin, -1} << kMin;
  QTest::newRow("exactly the largest") << QList<qint64>{kMax - 1, 1} << kMax;
}
