#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

// How fast a keyboard-wedge scanner types, against a person: scanners send a key every 1 to 25 ms,
// a person's keys come 60 ms apart and more (measured on the scanners in use and on fast typists).
namespace ScanSpeed {
// The longest time between two keys of a scan, by the key events' own timestamps.
inline constexpr unsigned long kMaxKeyGapMs = 40;
// The fewest characters that make a scan: a person's fast roll of two or three keys is typing.
inline constexpr int kMinKeys = 4;
// How long keys held from a control that takes no text wait for the next one, on the window's
// clock: a little more than the gap, so that a window that handles its keys late still sees a
// scan's next key before it gives up on it.
inline constexpr int kHoldMs = 80;
}  // namespace ScanSpeed

// A run of printable keys and whether it is a scan, by the timestamps of the keys alone (never by
// when the window got round to them, so a busy window never makes typing look like a scan).
class KeyBurst {
 public:
  // Whether a printable key at `timestamp` goes on the burst: it came at scanner speed after the
  // last one.
  bool goesOn(unsigned long timestamp) const { return keys_ > 0 && fast(last_, timestamp); }
  // Adds a printable key; one that does not go on the burst starts a new one.
  void add(unsigned long timestamp, const QString& text);
  // Whether an Enter or Tab at `timestamp` ends a scan: enough characters, every one of them and
  // the end key at scanner speed.
  bool endsScan(unsigned long timestamp) const;
  QString text() const { return text_; }
  bool isEmpty() const { return text_.isEmpty(); }
  void clear();

 private:
  static bool fast(unsigned long from, unsigned long to) {
    return to >= from && to - from <= ScanSpeed::kMaxKeyGapMs;
  }

  QString text_;
  int keys_ = 0;
  unsigned long last_ = 0;
};

// Tells a scan from typing before any item of the window sees the keys, and sends a scan only
// where a code belongs:
//
// - The focused field takes codes (`PageKeys.codes`): the scan replaces its text whole and its
//   Enter submits it.
// - Otherwise, with nothing open over the page, the page's scan field (its home, or its only code
//   field) takes it as its next look-up.
// - Otherwise nothing takes it and `scanNotUsed` tells the worker.
//
// A scan never stays in a field that takes no codes, never chooses, presses or submits anything:
// the keys of a burst go on to an input as typed and the input is put back as it was once the
// burst proves a scan; keys meant for any other control are held until the burst is known (at
// most `ScanSpeed::kHoldMs` after its last key) and handed on only when it is typing.
//
// Made by the window's `PageKeys`, after its `PopupKeys`, so that it sees the keys first.
class ScanKeys : public QObject {
  Q_OBJECT

 public:
  explicit ScanKeys(QObject* parent = nullptr);
  ~ScanKeys() override;

  void setWindow(QQuickWindow* window);
  // Whether keys are held back now, waiting to be known as typing or a scan.
  bool holding() const { return !held_.empty(); }

 Q_SIGNALS:
  // A scan that no field could take.
  void scanNotUsed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool press(QKeyEvent* key);
  bool release(QKeyEvent* key);
  // The keys held so far were typing: they go on to the focused control, in order.
  void handOn();
  // The burst was a scan: what it did to the focused input is undone and the keys held dropped.
  void takeBack();
  void route(const QString& code);
  void submitInto(QQuickItem* field, const QString& code);
  void forget();

  struct Before {
    QPointer<QQuickItem> input;
    QString text;
    int cursor = 0;
    int selectionStart = 0;
    int selectionEnd = 0;
  };

  QPointer<QQuickWindow> window_;
  KeyBurst burst_;
  // The input the burst's keys went on to, as it was before the first of them.
  Before before_;
  // Keys kept from a control that takes no text while the burst is not known yet.
  std::vector<std::unique_ptr<QKeyEvent>> held_;
  // Keys whose press was taken by a scan: their release is taken too.
  QSet<int> taken_;
  QTimer holdTimer_;
  bool replaying_ = false;
};
