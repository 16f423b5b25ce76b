#pragma once

#include <QtQml/qqmlregistration.h>
#include <QElapsedTimer>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

class ConnectivityBloc;

// The status banner above the home shell's content: offline comes first and hides the pending
// count; then a stalled queue (its file cannot be written, so the work waiting in it is held
// back) with the number waiting, for as long as the stall lasts; otherwise the number of
// operations waiting in the offline queue, when there are any; otherwise nothing. No
// connectivity report yet counts as online.
//
// The pending count is read from any object with an int property `pendingCount` that has a
// notify signal (the offline queue's service); without one the count is 0. The stall is read
// from its bool property `stalled`, when it has one.
//
// A change of kind shows at once. A drain changes the count once per operation, thousands of times
// a second, and each change would repaint the window: a count that changes within
// `countInterval` of the last one shown waits for the end of that interval, and only the latest
// count is shown then.
class ShellBanner : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Read from the home shell's state")
  Q_PROPERTY(Kind kind READ kind NOTIFY changed)
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)

 public:
  enum class Kind { None, Offline, Stalled, Pending };
  Q_ENUM(Kind)

  static constexpr std::chrono::milliseconds kCountInterval{250};

  ShellBanner(ConnectivityBloc* connectivity, QObject* pendingSource, QObject* parent = nullptr,
              std::chrono::milliseconds countInterval = kCountInterval);

  static Kind kindFor(bool offline, int pendingCount, bool stalled = false);

  Kind kind() const { return kind_; }
  int pendingCount() const { return pendingCount_; }

 Q_SIGNALS:
  void changed();

 private Q_SLOTS:
  void update();

 private:
  QPointer<ConnectivityBloc> connectivity_;
  QPointer<QObject> pendingSource_;
  QMetaProperty pendingProperty_;
  QMetaProperty stalledProperty_;
  std::chrono::milliseconds countInterval_;
  // Since the count shown last changed; invalid before the first change.
  QElapsedTimer shown_;
  QTimer countTimer_;
  Kind kind_ = Kind::None;
  int pendingCount_ = 0;
};
