#pragma once

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/outbox_op.h"

class PreferenceStore;

// Who is signed in, as far as the offline queue needs to know.
struct OutboxSession {
  bool signedIn = false;
  // Absent when nobody is signed in, or the session does not name its user.
  std::optional<qint64> userId;
};

// `enqueue` with nobody signed in: the operation has no owner and is not queued. The caller fails
// the call as it would have without the queue.
class OutboxNoOwnerError : public std::runtime_error {
 public:
  OutboxNoOwnerError() : std::runtime_error("nobody is signed in: the operation was not queued") {}
};

// The offline queue: operations whose server call could not get through, stored in the
// preference store under OUTBOX_OPS_V1 so they outlive the process, and replayed in order through
// the handler registered for their kind.
//
// Nothing is lost: `enqueue` returns once the queue is on disk, and every operation that a drain
// finishes leaves the stored queue at once, so a crash in the middle of a drain never replays
// finished work. A stored queue that cannot be read is copied to OUTBOX_OPS_V1_UNREADABLE before
// anything overwrites it. Each record names the user who queued it; a drain replays only the
// records of the user signed in (and records without an owner) and leaves the others in place.
// An operation that a drain gives up on (refused by the server, no handler, unreadable payload)
// is moved to OUTBOX_DROPPED_V1 for support and announced with `operationDropped`.
class OutboxService : public QObject {
  Q_OBJECT
  // The number of stored operations that the signed-in user would replay: their own and those
  // without an owner; 0 while nobody is signed in. The home shell's banner shows it.
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)
 public:
  // Performs one operation again from its decoded payload; completes when it succeeded and
  // throws when it did not. It must not queue the operation again.
  using Handler = std::function<QCoro::Task<void>(QJsonObject payload)>;
  using SessionSource = std::function<OutboxSession()>;
  // The current time in microseconds since the epoch.
  using MicrosClock = std::function<qint64()>;

  static const QString kStoreKey;       // OUTBOX_OPS_V1
  static const QString kUnreadableKey;  // OUTBOX_OPS_V1_UNREADABLE
  static const QString kDroppedKey;     // OUTBOX_DROPPED_V1

  // The store is the registry's PreferenceStore, looked up at each use. Without a clock the
  // system time is used.
  explicit OutboxService(SessionSource session, MicrosClock clock = {}, QObject* parent = nullptr);

  // Sets pendingCount from the stored queue.
  QCoro::Task<void> init();
  // Stores the handler under `kind`, replacing an earlier one.
  void registerHandler(const QString& kind, Handler handler);
  // Queues one operation with the signed-in user as its owner. Returns once the queue is written
  // and flushed; throws PreferenceStoreError when it could not be, and OutboxNoOwnerError (writing
  // nothing) when nobody is signed in.
  QCoro::Task<void> enqueue(QString kind, QJsonObject payload);
  // Replays the queue. True when it went through to the end without a replay that may succeed
  // later; false when such a replay failed (it and everything after it stay queued) or another
  // drain was running. A store failure is thrown.
  QCoro::Task<bool> drain();

  int pendingCount() const { return pendingCount_; }
  // The last connectivity flag the replayer received; true until the first one.
  bool online() const { return online_; }
  void setOnline(bool online) { online_ = online; }
  bool isBusy() const { return busy_; }

  // Someone signed in or out: the pending count follows the user.
  void sessionChanged();

 Q_SIGNALS:
  void pendingCountChanged(int count);
  // One per operation that a drain dropped, after its record was moved to OUTBOX_DROPPED_V1.
  // outboxDropWarning(notice) is the text to show.
  void operationDropped(const OutboxDropNotice& notice);

 private:
  struct Loaded {
    QList<OutboxOp> ops;
    // The stored text of each record, beside `ops`; empty where it has still to be encoded.
    QList<QByteArray> encoded;
    // The stored text when it could not be read as a queue (the queue then reads as empty).
    std::optional<QString> unreadableText;
  };

  Loaded _load();
  void _save(Loaded& queue);
  void _syncPendingCount();
  PreferenceStore& _prefs() const;

  // Rewrites the stored record of `op` (matched by identity) with `replacement`, or removes it.
  void updateStored(const OutboxOp& op, const std::optional<OutboxOp>& replacement);
  // Keeps `op` (as replayed) among the dropped records, then removes its stored record.
  void dropStored(const OutboxOp& stored, const OutboxOp& op, const OutboxDropNotice& notice);
  int countFor(const QList<OutboxOp>& ops) const;
  QString nextId(qint64 nowMicros);
  void setPendingCount(int count);

  SessionSource session_;
  MicrosClock clock_;
  std::map<QString, Handler> handlers_;
  bool busy_ = false;
  bool online_ = true;
  int pendingCount_ = 0;
  // The highest id issued here or found in a decoded stored queue, in microseconds.
  qint64 lastIdMicros_ = 0;

  // The last stored text read or written and the queue it holds, so that the many reads of one
  // drain do not decode the same text again.
  QString cachedText_;
  Loaded cached_;
};
