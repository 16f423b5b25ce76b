#pragma once

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "core/async/outcome.h"
#include "core/errors/not_kept_failure.h"
#include "core/errors/saved_for_later.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store.h"
#include "core/outbox/queue_follower.h"
#include "core/outbox/replay_key.h"

// How a feature makes a state-changing server call that may be deferred to the offline queue.
//
// Every such call has one operation key, issued before its first attempt: every attempt is sent
// with it as its Idempotency-Key and, when the call does not get through, the queued record is
// stored under it, so its replay carries the same key. A server that honours the header then
// performs the operation once, whatever happened to the answer of the first attempt (a call that
// timed out after the server applied it is not applied again by its replay).
//
// The repository method takes the key as a `ReplayKey`: empty when the user makes the call, the
// record's key when the queue replays it (the outbox hands it to the handler). A replay is never
// queued again.
namespace outbox_staging {

// What a new operation does while one of the same kind waits in the queue.
enum class Repeat {
  // One per record: a state move (confirm, pick, check, validate, cancel, run), or a pack, which
  // replaces the picking's cartons. While one of the kind for the same record (the payloads'
  // "id") waits, a new one is neither sent nor stored and `AlreadyWaiting` is thrown: sent now
  // it would act before the waiting one, which the server would then refuse or which would undo
  // it.
  onePerRecord,
  // Each its own record, queued in order: operations with content of their own (receipts,
  // putaways, stocktakes, transfers, counts). A new one is sent whatever waits.
  eachOwn,
};

// One operation as the queue stores it: its kind (the handler's name), its payload (everything
// the replay needs; "id" names the record, "number" its number for the user's messages) and its
// rule for repeats.
struct Operation {
  QString kind;
  QJsonObject payload;
  Repeat repeat = Repeat::onePerRecord;
};

// The whole number under `key` of a stored payload; absent when it is missing, not a number, not
// whole or not above 0.
std::optional<qint64> positiveId(const QJsonObject& payload,
                                 const QString& key = QStringLiteral("id"));

// The kinds among `waiting` whose payload names record `id` under `key`, each once, in queue
// order: what a page says waits for that record.
QStringList kindsWaitingFor(const QList<QueuedOperation>& waiting, qint64 id,
                            const QString& key = QStringLiteral("id"));

// The stored form of an operation on one record: {"id": id} (a JSON integer, exact above 2^53),
// with {"number": number} when the record has one, for the messages about it.
QJsonObject idPayload(qint64 id, const QString& number = {});

// The key of step `step` (from 1) of an operation that posts in several calls, derived from the
// operation's key: every step is sent once, and a replay repeats each with the same key.
QString stepKey(const QString& operationKey, int step);

// Whether the signed-in user's queue holds an operation of `operation`'s kind for its record.
// Throws OutboxWaitingUnknownError when that cannot be known now (OutboxService::hasPending).
QCoro::Task<bool> isWaiting(OutboxService& outbox, Operation operation);

// Runs one state-changing call that may be deferred. `call(key)` performs it, sending `key` as
// its Idempotency-Key, and throws the feature's mapped failure.
//
// A replay (`replay` set) is only `call(replay key)`. The user's call first applies the
// operation's repeat rule (`AlreadyWaiting` thrown, nothing sent or stored), then takes a new key
// and calls. When the call throws `Unreachable` (it did not get through), the operation is stored
// under that key and `Queued` is thrown once it is on disk, with the call's failure nested
// (throwSavedForLater); when it cannot be stored either (the queue's file cannot be written),
// `NotKeptFailure`, as when what waits cannot be read to apply the repeat rule (nothing is sent
// then). Every other failure passes out unchanged,
// and nothing is stored. With nobody signed in there is no owner for the record: the
// call's own failure is thrown instead.
template <class Queued, class AlreadyWaiting, class Unreachable>
QCoro::Task<void> callOrQueue(OutboxService& outbox, Operation operation, ReplayKey replay,
                              std::function<QCoro::Task<void>(QString key)> call) {
  if (replay.isReplay()) {
    co_await call(replay.value);
    co_return;
  }
  if (operation.repeat == Repeat::onePerRecord) {
    bool waits = false;
    try {
      waits = co_await isWaiting(outbox, operation);
    } catch (const OutboxWaitingUnknownError&) {
      // Sent now it might act before one of its kind still waiting for the record: neither sent
      // nor kept, and the user does it again once the queue is back.
      throw NotKeptFailure();
    }
    if (waits) throw AlreadyWaiting();
  }
  const QString key = outbox.issueKey();
  std::exception_ptr failure;
  try {
    co_await call(key);
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failedWith<Unreachable>(failure)) std::rethrow_exception(failure);
  try {
    co_await outbox.enqueue(operation.kind, operation.payload, key);
  } catch (const OutboxNoOwnerError&) {
    std::rethrow_exception(failure);
  } catch (const OutboxStoreError&) {
    // Neither sent nor kept: the user must do it again, and is told so.
    throw NotKeptFailure();
  }
  throwSavedForLater<Queued>(failure);
}

}  // namespace outbox_staging
