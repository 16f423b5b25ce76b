#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "core/widgets/page_keys.h"

// Keys sent to a window with timestamps of their own, as the platform delivers them: the window
// tells a scanner from a person by the keys' timestamps, so a test types at either speed, evenly
// or not, on any machine, however busy it is.
namespace KeySpeed {
// A keyboard-wedge scanner: a key every few milliseconds.
inline constexpr unsigned long kScannerGapMs = 5;
// A person typing: well over the scanner's gap.
inline constexpr unsigned long kPersonGapMs = 120;

// One key event as the platform gives it.
struct Key {
  QEvent::Type type;
  int key;
  QString text;
  unsigned long at;
  // The platform's auto-repeat mark.
  bool repeat = false;
};

// How the keys of a text come.
struct Shape {
  // The gap between two characters.
  unsigned long gapMs = kScannerGapMs;
  // The characters (by index) that come late, and how late: a scanner's uneven moment.
  QList<int> lateKeys = {};
  unsigned long lateMs = 0;
  // How long after the last character its end key comes (0: at the gap).
  unsigned long endMs = 0;
  // Added to the gaps in turn: a person's unevenness.
  QList<int> wobble = {};
};

// The clock of the keys sent: each run starts a pause after the last one.
inline unsigned long& clock() {
  static unsigned long now = 1'000'000;
  return now;
}

// The events of `text` (Latin-1) typed as `shape` says, then `end` (Enter, Tab) when it is a key.
// Each key is let go a millisecond after its press, or with the next press where that comes
// sooner; a character typed twice in a row then comes as the X11 platform gives it: the release
// and the second press in one millisecond, both marked auto-repeat.
inline QList<Key> keysOf(const QString& text, const Shape& shape, int end = Qt::Key_unknown) {
  unsigned long& now = clock();
  now += 10'000;
  QList<Key> keys;
  const QByteArray chars = text.toLatin1();
  QList<int> codes;
  QStringList texts;
  for (const char c : chars) {
    codes << QChar::fromLatin1(c).toUpper().unicode();
    texts << QString(QChar::fromLatin1(c));
  }
  if (end != Qt::Key_unknown) {
    codes << end;
    texts << (end == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
  }
  for (int i = 0; i < codes.size(); ++i) {
    const bool isEnd = end != Qt::Key_unknown && i == codes.size() - 1;
    long gap = static_cast<long>(shape.gapMs);
    if (!shape.wobble.isEmpty()) gap += shape.wobble.at(i % shape.wobble.size());
    if (shape.lateKeys.contains(i)) gap = static_cast<long>(shape.lateMs);
    if (isEnd && shape.endMs > 0) gap = static_cast<long>(shape.endMs);
    now += static_cast<unsigned long>(std::max(1L, gap));
    const bool doubled = !keys.isEmpty() && keys.last().key == codes.at(i) &&
                         keys.last().type == QEvent::KeyRelease && keys.last().at >= now;
    if (doubled) {
      keys.last().at = now;
      keys.last().repeat = true;
    }
    keys << Key{QEvent::KeyPress, codes.at(i), texts.at(i), now, doubled};
    keys << Key{QEvent::KeyRelease, codes.at(i), texts.at(i), now + 1};
  }
  return keys;
}

inline void send(QQuickWindow* window, const Key& key) {
  QKeyEvent event(key.type, key.key, Qt::NoModifier, key.text, key.repeat);
  event.setTimestamp(key.at);
  QCoreApplication::sendEvent(window, &event);
  QCoreApplication::processEvents();
}

// Sends `keys` to the window. With `lateAfter` set, the window is busy for `lateMs` after the
// events up to that index, and those after it (already stamped) reach it only then, after the
// timers that ran out meanwhile, as a busy window reads the keys that waited for it.
inline void play(QQuickWindow* window, const QList<Key>& keys, int lateAfter = -1,
                 int lateMs = 400) {
  for (int i = 0; i < keys.size() && (lateAfter < 0 || i <= lateAfter); ++i) send(window, keys[i]);
  if (lateAfter < 0) return;
  const QList<Key> rest = keys.mid(lateAfter + 1);
  auto done = std::make_shared<bool>(false);
  // Due just after the window's wait for a burst's next key, and run out with it while the
  // window is busy.
  QTimer::singleShot(ScanSpeed::kHoldMs + 20, window, [window, rest, done] {
    for (const Key& key : rest) send(window, key);
    *done = true;
  });
  QThread::msleep(static_cast<unsigned long>(std::max(lateMs, ScanSpeed::kHoldMs + 100)));
  (void)QTest::qWaitFor([&] { return *done; }, kWaitMs);
}

// Types `text` (Latin-1) key by key, `gapMs` apart, then `end` (Enter, Tab) when it is a key.
inline void type(QQuickWindow* window, const QString& text, unsigned long gapMs,
                 int end = Qt::Key_unknown) {
  play(window, keysOf(text, Shape{gapMs}, end));
}

// Waits until the window holds back no keys: typing that went to a control that takes no text
// reaches it once the window knows it is no scan.
inline bool handedOn(QQuickWindow* window) {
  return QTest::qWaitFor([window] { return !PageKeys::holdsKeys(window); }, kWaitMs);
}

// The ways a scanner's keys come, in turn: evenly, with one key late (in the middle of a code of
// `length` characters, when it has a middle), with a late Enter, and at full speed with a doubled
// character's keys in one millisecond.
inline Shape nextScanShape(qsizetype length) {
  static int turn = 0;
  switch (turn++ % 4) {
    case 1:
      if (length < 5) return Shape{kScannerGapMs};
      return Shape{kScannerGapMs, {static_cast<int>(length / 2)}, 90};
    case 2:
      return Shape{kScannerGapMs, {}, 0, 120};
    case 3:
      return Shape{1};
    default:
      return Shape{kScannerGapMs};
  }
}
}  // namespace KeySpeed

// Types `code` and then Enter into whatever has the focus in `window`, as a keyboard-wedge scanner
// does: scan after scan in each of the ways a scanner's keys come (`KeySpeed::nextScanShape`).
// The code is Latin-1, as barcodes are.
inline void wedgeScan(QQuickWindow* window, const QString& code) {
  KeySpeed::play(window,
                 KeySpeed::keysOf(code, KeySpeed::nextScanShape(code.size()), Qt::Key_Return));
}

// Types `text` (and Enter) as a person does, and waits until it has reached the focused control.
inline void typeAsPerson(QQuickWindow* window, const QString& text, bool enter = false) {
  KeySpeed::type(window, text, KeySpeed::kPersonGapMs, enter ? Qt::Key_Return : Qt::Key_unknown);
  QVERIFY(KeySpeed::handedOn(window));
}
