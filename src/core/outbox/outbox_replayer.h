#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTimer>
#include <chrono>

class OutboxService;
class OnlineFlags;

// Decides when the offline queue is drained: at once when started, whenever the online flag turns
// true, when someone signs in, and after a drain that kept operations (or found another drain
// running) once the retry delay has passed, if still online. An operation that keeps failing is
// retried without limit.
class OutboxReplayer : public QObject {
  Q_OBJECT
 public:
  explicit OutboxReplayer(OutboxService& outbox,
                          std::chrono::milliseconds retryDelay = std::chrono::seconds(30),
                          QObject* parent = nullptr);

  // Follows `onlineFlags` (replacing an earlier subscription) and drains at once, whatever the
  // outbox's online flag says.
  void start(OnlineFlags* onlineFlags);
  // Someone signed in: their queued work need not wait for the next connectivity change.
  void signedIn();

  // One drain with the retry rule. A store failure is thrown and arms no retry.
  QCoro::Task<void> _drainWithRetry();

  bool retryArmed() const { return retry_.isActive(); }

 private:
  void onFlag(bool online);
  void drainDetached();
  void onRetry();

  OutboxService& outbox_;
  QMetaObject::Connection subscription_;
  QTimer retry_;
};
