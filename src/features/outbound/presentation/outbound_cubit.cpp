/*
 * Holds the outbound page's state and drives it from repository calls: number look-ups, the recent
 * list, the picking actions, photo uploads and quiet rereads. Each state change except clearing a
 * message goes through publish, which starts from the current ready state, applies an edit and
 * recomputes the busy, running and photo-busy fields from the in-flight trackers. Generation
 * tickets keep a stale look-up, list read or reread from overwriting a newer result, and a guard
 * stops a coroutine that resumes after the cubit is gone. Actions and uploads are keyed by picking
 * id, so a second request for a picking that already runs one returns at once.
 */
#include "features/outbound/presentation/outbound_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/outcome.h"
#include "features/outbound/domain/outbound_failure.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/outbound_messages.h"

// The three request generation counters share the session function, so each compares its tickets
// against the same session.
OutboundCubit::OutboundCubit(OutboundRepository& repository, std::function<quint64()> session,
                             QObject* parent)
    : StateHolder(parent),
      repository_(repository),
      lookups_(session),
      recentLoads_(session),
      rereads_(std::move(session)) {}

// Any state other than ready yields a default OutboundReady, so the edits in publish always start
// from a complete value.
OutboundReady OutboundCubit::ready() const {
  if (const auto* current = std::get_if<OutboundReady>(&state())) return *current;
  return {};
}

// Entries whose in-flight scope has ended are dropped here, so a caller resets its scope before
// publishing to clear its own running or uploading mark.
template <class Edit>
void OutboundCubit::publish(Edit edit) {
  OutboundReady next = ready();
  edit(next);
  next.busy = lookupsRunning_.any();
  // What has ended is forgotten here, where the state is made.
  runningActions_.removeIf([this](QHash<qint64, QString>::iterator it) {
    return !actions_.isRunning(QString::number(it.key()));
  });
  uploading_.removeIf([this](qint64 id) { return !photos_.isRunning(QString::number(id)); });
  next.running.clear();
  for (auto it = runningActions_.cbegin(); it != runningActions_.cend(); ++it)
    next.running.insert(it.key(), it.value());
  next.photoBusy = uploading_;
  state_.publish(std::move(next));
}

// A failed read only logs and publishes an unchanged state, so the list on screen stays.
QCoro::Task<void> OutboundCubit::load() {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = recentLoads_.begin();
  QList<OutboundPicking> recent;
  bool loaded = false;
  try {
    recent = co_await repository_.listOutbound();
    loaded = true;
  } catch (...) {
    outbound_messages::failureKey(std::current_exception());  // logs an unexpected error
  }
  // A ticket from an earlier session publishes nothing at all; an older ticket of this session
  // still publishes to refresh the busy fields.
  if (!guard || !recentLoads_.sameSession(ticket)) co_return;
  if (loaded && recentLoads_.isNewest(ticket))
    publish([&](OutboundReady& next) { next.recent = std::move(recent); });
  else
    publish([](OutboundReady&) {});
}

QCoro::Task<void> OutboundCubit::refreshRecent() {
  co_await readRecent();
}

// Answers the failure's message key without showing it, and nothing when the read succeeded or a
// newer read replaced this one.
QCoro::Task<std::optional<QString>> OutboundCubit::readRecent() {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = recentLoads_.begin();
  Outcome<QList<OutboundPicking>> recent = co_await outcomeOf(repository_.listOutbound());
  if (!guard) co_return std::nullopt;
  // Logs an unexpected error, also of a read that a newer one replaced.
  const std::optional<QString> failure =
      recent.failed() ? std::optional(outbound_messages::failureKey(recent.error())) : std::nullopt;
  if (!recentLoads_.isNewest(ticket)) co_return std::nullopt;
  if (failure) co_return failure;
  publish([&](OutboundReady& next) { next.recent = recent.take(); });
  co_return std::nullopt;
}

QCoro::Task<void> OutboundCubit::lookupByNumber(QString number) {
  // An empty number starts nothing and publishes nothing.
  if (number.isEmpty()) co_return;
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = lookups_.begin();
  // The in-flight key is this look-up's request number, so overlapping look-ups each count toward
  // the busy flag.
  std::optional<InFlight::Scope> running =
      lookupsRunning_.tryBegin(QString::number(ticket.request));
  // This publish already shows busy and clears the previous message and not-found mark before the
  // call starts.
  publish([](OutboundReady& next) {
    next.notFound = false;
    next.message.reset();
  });
  QCoro::Task<OutboundPicking> call = repository_.getByNumber(number);
  Outcome<OutboundPicking> found = co_await outcomeOf(std::move(call));
  std::optional<QString> failure;
  if (found.failed()) failure = outbound_messages::failureKey(found.error());
  const bool notFound = failedWith<OutboundNotFoundFailure>(found.error());
  if (!guard) co_return;
  // Ending the scope before the newest check lets even a superseded look-up drop out of the busy
  // flag.
  running.reset();
  if (!lookups_.isNewest(ticket)) {
    // A newer look-up decides what is shown; only the busy flag follows.
    publish([](OutboundReady&) {});
    co_return;
  }
  const bool read = !found.failed();
  publish([&](OutboundReady& next) {
    // Raising the counter makes a reread that started before this look-up discard its answer.
    ++workingShown_;
    if (!found.failed()) {
      next.working = found.take();
      return;
    }
    next.message = failure;
    // Only a 404 clears the shown picking; other failures set the message but keep it.
    if (notFound) {
      next.notFound = true;
      next.working.reset();
    }
  });
  if (read) tellRecordsRead();
}

QCoro::Task<void> OutboundCubit::runAction(QString name, PickingAction action, QString successKey,
                                           QString waitingKey,
                                           std::optional<OutboundPicking> target) {
  // An explicit target wins over the page's current picking; with neither, nothing runs.
  const std::optional<OutboundPicking> working = target ? target : ready().working;
  if (!working) co_return;
  std::optional<InFlight::Scope> busy = actions_.tryBegin(QString::number(working->id));
  // Another action on the same picking is still running: this one is dropped without a message.
  if (!busy) co_return;
  const Posting posting = startPosting();
  // The action's name stays in `running` until the scope ends and a later publish prunes it.
  runningActions_.insert(working->id, name);
  CoGuard guard(this);
  publish([](OutboundReady& next) { next.message.reset(); });
  QCoro::Task<void> call = action(*working);
  const Outcome<void> done = co_await outcomeOf(std::move(call));
  if (done.failed()) {
    // An action already waiting in the queue gets its action-specific text; every other failure,
    // an offline queueing included, maps through failureKey.
    const QString key = failedWith<OutboundAlreadyWaitingFailure>(done.error())
                            ? waitingKey
                            : outbound_messages::failureKey(done.error());
    if (!guard) co_return;
    busy.reset();
    publish([&](OutboundReady& next) { next.message = key; });
    co_return;
  }
  if (!guard) co_return;
  // The action went through: it is reported so even when the read after it fails.
  std::optional<OutboundPicking> reread;
  try {
    // A failed reread is only logged, so the success message still shows and the old picking
    // stays.
    reread = co_await repository_.getById(working->id);
  } catch (...) {
    outbound_messages::failureKey(std::current_exception());
  }
  if (!guard) co_return;
  // The list is refreshed before the scope ends, so the card stays locked until both reads are
  // done.
  co_await refreshRecent();
  if (!guard) co_return;
  busy.reset();
  bool read = false;
  publish([&](OutboundReady& next) {
    // The page may work on another picking by now: it keeps it.
    if (reread && (!next.working || next.working->id == reread->id)) {
      next.working = std::move(reread);
      ++workingShown_;
      read = true;
    }
    next.message = successKey;
  });
  if (read) tellRecordsRead();
}

QCoro::Task<void> OutboundCubit::act(OutboundAction action,
                                     std::optional<QList<PackCartonDraft>> cartons,
                                     std::optional<QList<PackConsumableDraft>> consumables,
                                     std::optional<OutboundPicking> target) {
  // Each lambda captures the repository by reference and passes no replay key, so the repository
  // treats the call as a new user action.
  OutboundRepository& repository = repository_;
  PickingAction call;
  switch (action) {
    case OutboundAction::confirm:
      call = [&repository](const OutboundPicking& p) {
        return repository.confirm(p.id, p.pickingNumber);
      };
      break;
    case OutboundAction::pick:
      call = [&repository](const OutboundPicking& p) {
        return repository.pick(p.id, p.pickingNumber);
      };
      break;
    case OutboundAction::check:
      call = [&repository](const OutboundPicking& p) {
        return repository.check(p.id, p.pickingNumber);
      };
      break;
    case OutboundAction::pack:
      // Cartons and consumables are captured by value, so they live as long as the call.
      call = [&repository, cartons, consumables](const OutboundPicking& p) {
        return repository.pack(p.id, p.pickingNumber, cartons, consumables);
      };
      break;
    case OutboundAction::validate:
      call = [&repository](const OutboundPicking& p) {
        return repository.validate(p.id, p.pickingNumber);
      };
      break;
  }
  // Named, not temporaries: GCC 12 destroys some temporaries of a co_await expression twice.
  QString successKey = outbound_messages::successKey(action);
  QString waitingKey = outbound_messages::alreadyWaitingKey(action);
  QString name = outbound_messages::actionName(action);
  co_await runAction(std::move(name), std::move(call), std::move(successKey), std::move(waitingKey),
                     std::move(target));
}

// Cancel runs through the same path as the other actions with fixed keys and its own running name.
QCoro::Task<void> OutboundCubit::cancel(std::optional<OutboundPicking> target) {
  OutboundRepository& repository = repository_;
  PickingAction call = [&repository](const OutboundPicking& p) {
    return repository.cancel(p.id, p.pickingNumber);
  };
  QString successKey = QStringLiteral("outboundCancelled");
  QString waitingKey = QStringLiteral("outboundAlreadyWaiting");
  QString name = QStringLiteral("cancel");
  co_await runAction(std::move(name), std::move(call), std::move(successKey), std::move(waitingKey),
                     std::move(target));
}

QCoro::Task<void> OutboundCubit::capturePhoto(QString filePath,
                                              std::optional<OutboundPicking> target) {
  const std::optional<OutboundPicking> working = target ? target : ready().working;
  if (!working) co_return;
  // Uploads are tracked apart from actions, so a picking can upload a photo while an action runs
  // on it.
  std::optional<InFlight::Scope> busy = photos_.tryBegin(QString::number(working->id));
  if (!busy) co_return;
  uploading_.insert(working->id);
  const Posting posting = startPosting();
  CoGuard guard(this);
  publish([](OutboundReady& next) { next.message.reset(); });
  QString key = QStringLiteral("outboundPhotoSaved");
  // The repository outlives the page: an upload that started is bound to its picking even when
  // the page has left meanwhile; only the message then has nobody to tell.
  OutboundRepository& repository = repository_;
  const qint64 pickingId = working->id;
  try {
    // The guard is checked only after both steps, so binding still happens after the page is gone.
    const qint64 fileId = co_await repository.uploadPhoto(filePath);
    // Without a file id there is nothing to archive: the photo was not saved.
    if (fileId <= 0) throw OutboundUnknownFailure();
    co_await repository.bindPickingPhoto(fileId, pickingId);
  } catch (...) {
    // Any failure of the upload or the bind, including a missing file id, leaves one message in
    // place of the saved text.
    key = outbound_messages::failureKey(std::current_exception(), true);
  }
  if (!guard) co_return;
  busy.reset();
  publish([&](OutboundReady& next) { next.message = key; });
}

// Answers true when both reads succeeded or the cubit is gone, false when either failed; nothing
// of a failure is shown.
QCoro::Task<bool> OutboundCubit::rereadQuietly(std::optional<qint64> working) {
  CoGuard guard(this);
  // Both at once; the picking's read is what the page waits for, the list shows nothing waiting.
  QCoro::Task<std::optional<QString>> recent = readRecent();
  std::optional<QString> failure;
  if (working) failure = co_await rereadWorking(*working);
  const std::optional<QString> recentFailure = co_await std::move(recent);
  if (!guard) co_return true;
  // What is shown stays; the queue's watch tells the failure once, however many of the reads
  // met it.
  co_return !failure && !recentFailure;
}

QCoro::Task<std::optional<QString>> OutboundCubit::rereadWorking(qint64 id) {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = rereads_.begin();
  // Any look-up or action publish that shows a picking meanwhile raises the counter and voids this
  // answer.
  const quint64 shown = workingShown_;
  Outcome<OutboundPicking> reread = co_await outcomeOf(repository_.getById(id));
  // Logs an unexpected error, also of an answer that comes too late to be shown.
  const std::optional<QString> failure =
      reread.failed() ? std::optional(outbound_messages::failureKey(reread.error())) : std::nullopt;
  if (!guard || !rereads_.isNewest(ticket) || shown != workingShown_) co_return std::nullopt;
  // The page no longer shows this picking, or shows none: the answer is dropped.
  if (!ready().working || ready().working->id != id) co_return std::nullopt;
  if (failure) co_return failure;
  publish([&](OutboundReady& next) { next.working = reread.take(); });
  tellRecordsRead();
  co_return std::nullopt;
}

QCoro::Task<QList<PickingPhoto>> OutboundCubit::photosOf(OutboundPicking picking) {
  // Failures pass out unchanged; the state is not touched.
  co_return co_await repository_.listPhotos(picking.id);
}

void OutboundCubit::clearMessage() {
  const auto* current = std::get_if<OutboundReady>(&state());
  // Without a ready state or a message there is nothing to publish.
  if (!current || !current->message) return;
  OutboundReady next = *current;
  next.message.reset();
  // Publishes directly, so the busy, running and photo-busy fields keep their current values.
  state_.publish(std::move(next));
}
