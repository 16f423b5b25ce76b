#pragma once

#include <QQuickWindow>
#include <QString>
#include <QTest>

// Types `code` key by key and then Enter into whatever has the focus in `window`, as a
// keyboard-wedge scanner does. The code is Latin-1, as barcodes are.
inline void wedgeScan(QQuickWindow* window, const QString& code) {
  for (const char key : code.toLatin1()) QTest::keyClick(window, key);
  QTest::keyClick(window, Qt::Key_Return);
}
