#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTimer>
#include <chrono>

#include "core/outbox/outbox_service.h"

class OnlineFlags;

// Decides when the offline queue is drained: at once when started, whenever the online flag turns
// true, when someone signs in, when the outbox is asked to drain, when another call to the server
// has succeeded, and on a paced schedule while the signed-in user's operations wait (if online).
// The pace starts again from its first step after a drain that went through, a return of the
// connection and a sign-in. An operation that keeps failing is retried without limit.
class OutboxReplayer : public QObject {
  Q_OBJECT
 public:
  explicit OutboxReplayer(OutboxService& outbox, OutboxRetryPace pace = {},
                          QObject* parent = nullptr);

  // Follows `onlineFlags` (replacing an earlier subscription) and drains at once, whatever the
  // outbox's online flag says.
  void start(OnlineFlags* onlineFlags);
  // Someone signed in: their queued work need not wait for the next connectivity change.
  void signedIn();
  // A call to the server got its answer: the server is there, so waiting operations go now
  // rather than at their next retry. When such a drain keeps operations, the next answers wait
  // for the paced retry, so a server that answers other calls and fails these is not asked at
  // the pace of those calls.
  void serverAnswered();

  // One drain with the retry rule. A store failure (the file cannot be used now) counts as a
  // drain that kept operations: the retry is armed on the pace.
  QCoro::Task<void> _drainWithRetry();

  bool retryArmed() const { return retry_.isActive(); }
  // The delay the next retry is armed with.
  std::chrono::milliseconds nextRetryDelay() const { return nextDelay_; }

 private:
  void onFlag(bool online);
  void onPendingCount(int count);
  void drainDetached(bool early = false);
  void onRetry();
  void onDrainRequested();
  void armRetry();
  void resetPace();

  OutboxService& outbox_;
  OutboxRetryPace pace_;
  std::chrono::milliseconds nextDelay_;
  QMetaObject::Connection subscription_;
  QTimer retry_;
  bool draining_ = false;
  // The last drain was started by an answer to another call.
  bool earlyDrain_ = false;
  // Work was asked to go while a drain ran.
  bool drainAgain_ = false;
  // Someone signed in while a drain ran, which may have read the queue for nobody.
  bool signedInMeanwhile_ = false;
};
