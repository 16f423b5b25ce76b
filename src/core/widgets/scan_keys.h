#pragma once

#include <QElapsedTimer>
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

// How a keyboard-wedge scanner types, against a person, by the key events' own timestamps.
// Measured on recorded sequences: scanners send a key every 1 to 25 ms, now and then one late
// (60 to 120 ms, the machine busy for a moment), and many send their Enter 50 to 90 ms after the
// code; a person's keys come 60 ms apart and more, rarely two under 40 ms in a row.
namespace ScanSpeed {
// A scan's typical gap between two keys (the upper median of its gaps) is at most this: a few
// late keys leave a scan a scan, a person's few quick ones leave typing typing.
inline constexpr unsigned long kTypicalGapMs = 35;
// Keys further apart than this are not of one burst; a scanner's late key stays within it.
inline constexpr unsigned long kLateKeyMs = 150;
// A scan's end key (Enter or Tab) comes at most this long after its last character.
inline constexpr unsigned long kEndKeyMs = 200;
// The fewest characters of a scan.
inline constexpr int kMinKeys = 3;
// From this many characters at scanner speed a burst is no person's roll of keys: its end key
// may come as late as `kLateEndMs`, and one that never ends is taken back rather than left typed.
inline constexpr int kSureKeys = 4;
inline constexpr unsigned long kLateEndMs = 1000;
// How long a burst waits, on the window's clock, for its next key or end key before it is
// decided without one: longer than a late key and a late end key. It is decided only once the
// window has nothing more to read (keys already stamped may be waiting behind a busy moment),
// or after a second such wait that ran on time.
inline constexpr int kHoldMs = 250;
// A wait that ends this much past its time ran while the window was busy: it is waited again,
// at most `kLateWaits` times.
inline constexpr int kLateWindowMs = 50;
inline constexpr int kLateWaits = 8;
}  // namespace ScanSpeed

// A run of printable keys and whether it is a scan, judged on the whole run by the timestamps of
// its keys alone (never by when the window got round to them).
class KeyBurst {
 public:
  // Whether a printable key at `timestamp` goes on the burst: it came within a late key's gap
  // after the last one.
  bool goesOn(unsigned long timestamp) const;
  // Adds a printable key; one that does not go on the burst starts a new one.
  void add(unsigned long timestamp, const QString& text);
  // Whether its characters came at scanner speed: enough of them, at a scanner's typical gap.
  bool atScannerSpeed() const;
  // Whether it is surely a machine's: at scanner speed and longer than a person's roll of keys.
  bool surelyScan() const { return keys_ >= ScanSpeed::kSureKeys && atScannerSpeed(); }
  // Whether an Enter or Tab at `timestamp` ends a scan.
  bool endsScan(unsigned long timestamp) const;
  QString text() const { return text_; }
  void clear();

 private:
  QString text_;
  std::vector<unsigned long> gaps_;
  int keys_ = 0;
  unsigned long last_ = 0;
};

// Tells a scan from typing before any item of the window sees the keys, and sends a scan only
// where a code belongs:
//
// - The focused field takes codes (`PageKeys.codes`): the scan replaces its text, and a scan
//   field's own Enter submits it; a field of several codes (`PageKeys.codeList`) gets it after
//   what it holds, and no Enter.
// - Otherwise, with nothing open over the page, the page's scan field (its home, or its only code
//   field) takes it as its next look-up.
// - Otherwise nothing takes it and `scanNotUsed` tells the worker why.
//
// A field where the worker signs in or proves who they are (`PageKeys.credential`) takes every
// key as typed: a password manager and a badge reader type there at a scanner's speed.
//
// A scan never stays in a field that takes no codes, never chooses, presses or submits anything,
// and it fails closed: the keys of a burst go on to an input as typed and the input is put back
// as it was once the burst proves a scan (at its end key, or when a burst that is surely a scan
// gets none); keys meant for any other control are held until the burst is known and handed on
// only when it is typing. The burst is judged by its keys' timestamps; a hold ends only after the
// window has read every key already waiting for it.
class ScanKeys : public QObject {
  Q_OBJECT

 public:
  explicit ScanKeys(QObject* parent = nullptr);
  ~ScanKeys() override;

  // Installs its filter on `window`. Qt asks the filters installed last first: the window's
  // `PageKeys` installs this one after its `PopupKeys`, so that a scan is known before anything
  // open over the page sees its keys.
  void setWindow(QQuickWindow* window);
  // Whether keys are held back now, waiting to be known as typing or a scan.
  bool holding() const { return !held_.empty(); }

 Q_SIGNALS:
  // A scan that no field could take; `overPage`: because something is open over the page (else
  // the page has no field for a code).
  void scanNotUsed(bool overPage);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool press(QKeyEvent* key);
  bool release(QKeyEvent* key);
  // An end key: the burst before it decides what it is.
  bool end(QKeyEvent* key);
  // Starts the burst's wait for its next key.
  void startHold();
  // The burst's wait for its next key ran out: it is decided once the window is idle.
  void holdEnded();
  // The window read every event it had; a burst whose wait ran out is decided now.
  void windowIdle();
  // Decides a burst that got no end key.
  void decideUnended();
  // The keys held so far were typing: they go on to the focused control, in order.
  void handOn();
  // The keys so far were typing: the held ones are handed on and the burst forgotten.
  void typed();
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
  // Keys down now, by their presses and releases: a press marked auto-repeat that follows its
  // key's release is the platform's guess at a doubled character, not a key held down.
  QSet<int> down_;
  // The burst, surely a scan, was taken back for want of an end key; a late one still ends it.
  bool unended_ = false;
  QTimer holdTimer_;
  QElapsedTimer holdClock_;
  // The wait ran out; the burst is decided when the window is next idle.
  bool waitedOut_ = false;
  int lateWaits_ = 0;
  bool replaying_ = false;
};
