#pragma once

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "core/outbox/outbox_op.h"

class PreferenceStore;

// Who is signed in, as far as the offline queue needs to know.
struct OutboxSession {
  bool signedIn = false;
  // Absent when nobody is signed in, or the session does not name its user.
  std::optional<qint64> userId;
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
class OutboxService : public QObject {
  Q_OBJECT
  // The number of stored operations, whoever queued them; the home shell's banner shows it.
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

  // The store is the registry's PreferenceStore, looked up at each use. Without a clock the
  // system time is used.
  explicit OutboxService(SessionSource session, MicrosClock clock = {}, QObject* parent = nullptr);

  // Sets pendingCount from the stored queue.
  QCoro::Task<void> init();
  // Stores the handler under `kind`, replacing an earlier one.
  void registerHandler(const QString& kind, Handler handler);
  // Queues one operation for the signed-in user. Returns once the queue is written and flushed;
  // throws PreferenceStoreError when it could not be.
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

 Q_SIGNALS:
  void pendingCountChanged(int count);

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
