#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include "core/widgets/page_keys.h"

// Keys sent to a window with timestamps of their own: the window tells a scanner from a person by
// the keys' timestamps, so a test types at either speed on any machine, however busy it is.
namespace KeySpeed {
// A keyboard-wedge scanner: a key every few milliseconds.
inline constexpr unsigned long kScannerGapMs = 5;
// A person typing: well over the scanner's gap.
inline constexpr unsigned long kPersonGapMs = 120;

// The clock of the keys sent: each run starts a pause after the last one.
inline unsigned long& clock() {
  static unsigned long now = 1'000'000;
  return now;
}

inline void send(QQuickWindow* window, QEvent::Type type, int key, const QString& text,
                 unsigned long at) {
  QKeyEvent event(type, key, Qt::NoModifier, text);
  event.setTimestamp(at);
  QCoreApplication::sendEvent(window, &event);
  QCoreApplication::processEvents();
}

// Types `text` (Latin-1) key by key, `gapMs` apart, then `end` (Enter, Tab) when it is a key.
inline void type(QQuickWindow* window, const QString& text, unsigned long gapMs,
                 int end = Qt::Key_unknown) {
  unsigned long& now = clock();
  now += 10'000;
  for (const char c : text.toLatin1()) {
    const int key = QChar::fromLatin1(c).toUpper().unicode();
    const QString typed(QChar::fromLatin1(c));
    now += gapMs;
    send(window, QEvent::KeyPress, key, typed, now);
    send(window, QEvent::KeyRelease, key, typed, now + 1);
  }
  if (end == Qt::Key_unknown) return;
  now += gapMs;
  const QString typed = end == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r");
  send(window, QEvent::KeyPress, end, typed, now);
  send(window, QEvent::KeyRelease, end, typed, now + 1);
}

// Waits until the window holds back no keys: typing that went to a control that takes no text
// reaches it once the window knows it is no scan.
inline bool handedOn(QQuickWindow* window) {
  return QTest::qWaitFor([window] { return !PageKeys::holdsKeys(window); }, kWaitMs);
}
}  // namespace KeySpeed

// Types `code` and then Enter into whatever has the focus in `window`, as a keyboard-wedge scanner
// does. The code is Latin-1, as barcodes are.
inline void wedgeScan(QQuickWindow* window, const QString& code) {
  KeySpeed::type(window, code, KeySpeed::kScannerGapMs, Qt::Key_Return);
}

// Types `text` (and Enter) as a person does, and waits until it has reached the focused control.
inline void typeAsPerson(QQuickWindow* window, const QString& text, bool enter = false) {
  KeySpeed::type(window, text, KeySpeed::kPersonGapMs, enter ? Qt::Key_Return : Qt::Key_unknown);
  QVERIFY(KeySpeed::handedOn(window));
}
