#include "core/outbox/outbox_service.h"

#include <qcoro/qcorotimer.h>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <coroutine>
#include <type_traits>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/outbox/outbox_store.h"
#include "core/outbox/outbox_store_thread.h"
#include "core/outbox/replay_failure.h"
#include "core/preference/preference_store.h"
#include "core/registry/service_registry.h"
#include "core/utilities/console.h"

const QString OutboxService::kStoreKey = QStringLiteral("OUTBOX_OPS_V1");
const QString OutboxService::kUnreadableKey = QStringLiteral("OUTBOX_OPS_V1_UNREADABLE");
const QString OutboxService::kMovedFact = QStringLiteral("moved_OUTBOX_OPS_V1");

namespace {

// Operations read from the database at a time during a drain.
constexpr int kDrainBatch = 256;

qint64 systemMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Milliseconds of a time in microseconds, rounded down (also before the epoch).
qint64 floorMillis(qint64 micros) {
  qint64 ms = micros / 1000;
  if (micros % 1000 < 0) --ms;
  return ms;
}

bool belongsTo(const OutboxOp& op, const OutboxSession& session) {
  return !op.userId || (session.userId && *op.userId == *session.userId);
}

QJsonObject payloadOf(const OutboxOp& op) {
  return QJsonDocument::fromJson(op.payload.toUtf8()).object();
}

// Lets the event loop run (input, painting, timers) before the caller goes on.
QCoro::Task<void> nextEventLoopTurn() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(0);
  co_await timer;
}

// Resumes the awaiting coroutine on the window's thread once `job` ran on the store's thread.
struct StoreAwaiter {
  OutboxStoreThread* thread;
  std::function<void()> job;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    thread->post(std::move(job), [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace

struct OutboxService::StoreSide {
  StoreSide(const QString& path, std::chrono::milliseconds busyTimeout)
      : store(path, busyTimeout) {}
  // A delivered operation whose removal was asked for.
  struct Removal {
    qint64 seq = 0;
    Settled settled;
  };
  OutboxStore store;
  // Removed in the store's open batch, not committed yet.
  QList<Removal> delivered;
  // Removals rolled back: removed again before anything more is sent, so that a delivered
  // operation is not sent again only because its outcome could not be written.
  QList<Removal> toRetry;
};

struct OutboxService::OpenArgs {
  QDateTime now;
  // An earlier version's queue, while it was not looked at.
  std::optional<QString> earlierText;
};

struct OutboxService::StoreReport {
  bool opened = false;
  QString keptAs;
  QList<OutboxStore::SetAside> asides;
  qint64 highestIdMicros = 0;
  enum class Earlier { none, moved, unreadable, failed };
  Earlier earlier = Earlier::none;
  QString earlierError;
  // Delivered operations whose removal was committed in the job.
  QList<Settled> settled;
  // Gathered removals were rolled back in the job.
  bool removalsLost = false;
  // The store could not be opened for the job (locked by another program, no space): why.
  QString openFailed;
};

namespace {

template <class Side, class Args, class Report>
void openIfNeeded(Side& side, const Args& args, Report& report) {
  if (side.store.usable()) return;
  report.keptAs = side.store.open(args.now);
  report.opened = true;
  report.asides = side.store.takeSetAside();
  for (const OutboxStore::SetAside& aside : report.asides) {
    // Kept in the new file for each worker whose operations it held, each told it until they
    // have seen it; the mark beside the copy goes once they are kept. When they cannot be kept
    // now, the mark stays and the next open keeps them.
    const OutboxStoreNotice notice{OutboxStoreNotice::Kind::setAside, aside.operations,
                                   aside.keptAs, aside.owners};
    try {
      side.store.keepNotices(OutboxNotice::ofCopy(notice));
      OutboxStore::markTold(aside.keptAs);
    } catch (const OutboxStoreError&) {
    }
  }
  report.highestIdMicros = side.store.highestIdMicros();
  if (!args.earlierText) return;
  const QString& text = *args.earlierText;
  const std::optional<QList<OutboxOp>> ops =
      text.isEmpty() ? QList<OutboxOp>() : OutboxOp::listFromJson(text);
  if (!ops) {
    report.earlier = Report::Earlier::unreadable;
    return;
  }
  try {
    if (!ops->isEmpty()) {
      // The text's digest commits with its operations: a run that stops before the key is
      // removed finds it next time and does not add them again.
      const QString digest = QString::fromLatin1(
          QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
      if (side.store.fact(OutboxService::kMovedFact) != digest)
        side.store.appendAll(*ops, OutboxService::kMovedFact, digest);
      report.highestIdMicros = side.store.highestIdMicros();
    }
    report.earlier = Report::Earlier::moved;
  } catch (const OutboxStoreError& e) {
    report.earlier = Report::Earlier::failed;
    report.earlierError = QString::fromUtf8(e.what());
  }
}

// What the job's changes did to the removals gathered: committed ones are settled, rolled back
// ones are to be removed again.
template <class Side, class Report>
void takeRemovals(Side& side, Report& report) {
  const QList<qint64> committed = side.store.takeCommittedRemovals();
  const QList<qint64> lost = side.store.takeLostRemovals();
  for (auto it = side.delivered.begin(); it != side.delivered.end();) {
    if (committed.contains(it->seq)) {
      report.settled << it->settled;
      it = side.delivered.erase(it);
    } else if (lost.contains(it->seq)) {
      side.toRetry << *it;
      it = side.delivered.erase(it);
    } else {
      ++it;
    }
  }
  report.removalsLost = !lost.isEmpty();
}

// Runs `job` on the store's thread (opening the store first), keeping its answer or what it
// threw, and what its commits did to the removals gathered.
template <class Side, class Args, class Report, class Job, class Answer>
void runJob(Side& side, const Args& args, Report& report, const Job& job, Answer& answer,
            std::exception_ptr& error) {
  try {
    try {
      openIfNeeded(side, args, report);
    } catch (const OutboxStoreLaterVersionError&) {
      throw;  // not to be waited out: the queue is not this version's to use
    } catch (const OutboxStoreError& e) {
      report.openFailed = QString::fromUtf8(e.what());
      throw;
    }
    if constexpr (std::is_void_v<decltype(job(side))>)
      job(side);
    else
      answer = job(side);
  } catch (...) {
    error = std::current_exception();
  }
  takeRemovals(side, report);
}

}  // namespace

template <class Job>
auto OutboxService::_inStore(const Job& job)
    -> QCoro::Task<decltype(job(std::declval<StoreSide&>()))> {
  using Answer = decltype(job(std::declval<StoreSide&>()));
  std::conditional_t<std::is_void_v<Answer>, bool, std::optional<Answer>> answer{};
  std::exception_ptr error;
  StoreReport report;
  StoreSide* side = side_.get();
  const OpenArgs args = _openArgs();
  // Everything the job touches lives in this frame or on the store's thread; the frame stays
  // until the job has run.
  StoreAwaiter run{storeThread_.get(), [&] { runJob(*side, args, report, job, answer, error); }};
  co_await run;
  _afterStore(report);
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<Answer>) co_return std::move(*answer);
}

OutboxService::OpenArgs OutboxService::_openArgs() {
  OpenArgs args{QDateTime::fromMSecsSinceEpoch(floorMillis(clock_())), std::nullopt};
  if (earlierQueueChecked_ || !ServiceRegistry::current().isRegistered<PreferenceStore>())
    return args;
  try {
    args.earlierText = locate<PreferenceStore>().getString(kStoreKey);
  } catch (const std::runtime_error& e) {
    printLine(QStringLiteral("outbox: stored queue not moved to the database (") +
              QString::fromUtf8(e.what()) + QStringLiteral("), kept under ") + kStoreKey);
  }
  return args;
}

void OutboxService::_afterStore(const StoreReport& report) {
  // The file cannot be used now: the queue is held back, which the banner tells, until a drain
  // (the retry pace, any use) finds it usable again.
  if (!report.openFailed.isEmpty() && !stalled_)
    _stall(QStringLiteral("the queue database cannot be opened (") + report.openFailed +
           QLatin1Char(')'));
  if (report.opened) {
    opened_ = true;
    // A new file after a damaged one: the count is read anew.
    if (!report.keptAs.isEmpty()) countedFor_.reset();
    for (const OutboxStore::SetAside& aside : report.asides) {
      countedFor_.reset();
      _raise({OutboxStoreNotice::Kind::setAside, aside.operations, aside.keptAs, aside.owners});
    }
    lastIdMicros_ = std::max(lastIdMicros_, report.highestIdMicros);
    _finishEarlierMove(report);
    // What waits is read as soon as the file can be, with no other call to wait for: the pages
    // learn it by waitingChanged.
    if (!_waitingKnown() && syncing_ == 0) _recountLater();
  }
  if (!report.settled.isEmpty()) _settle(report.settled);
  if (report.removalsLost)
    _removalsLost(QStringLiteral("the removal of delivered operations could not be stored"));
}

void OutboxService::_finishEarlierMove(const StoreReport& report) {
  if (earlierQueueChecked_ || !ServiceRegistry::current().isRegistered<PreferenceStore>()) return;
  earlierQueueChecked_ = true;
  PreferenceStore& prefs = locate<PreferenceStore>();
  try {
    switch (report.earlier) {
      case StoreReport::Earlier::none:
        return;
      case StoreReport::Earlier::unreadable:
        if (const std::optional<QString> text = prefs.getString(kStoreKey))
          prefs.setString(kUnreadableKey, *text);
        printLine(QStringLiteral("outbox: stored queue unreadable, copied to ") + kUnreadableKey);
        break;
      case StoreReport::Earlier::failed:
        // The stored queue stays where it is, whole, and the next start moves it.
        printLine(QStringLiteral("outbox: stored queue not moved to the database (") +
                  report.earlierError + QStringLiteral("), kept under ") + kStoreKey);
        return;
      case StoreReport::Earlier::moved:
        break;
    }
    prefs.remove(kStoreKey);
  } catch (const std::runtime_error& e) {
    printLine(QStringLiteral("outbox: stored queue not moved to the database (") +
              QString::fromUtf8(e.what()) + QStringLiteral("), kept under ") + kStoreKey);
  }
}

void OutboxService::_settle(const QList<Settled>& gone) {
  if (gone.isEmpty()) return;
  QList<OutboxOp> ops;
  for (const Settled& one : gone) ops << one.op;
  // Counted out and told settled in the same turn, so that a page reads its record again before
  // it counts what waits without it.
  _countChanges(ops, -1);
  for (const Settled& one : gone) Q_EMIT operationSettled(one.op.kind, one.payload, one.delivered);
}

OutboxService::OutboxService(OutboxOptions options, SessionSource session, MicrosClock clock,
                             QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      session_(std::move(session)),
      clock_(std::move(clock)) {
  if (!clock_) clock_ = systemMicros;
  if (!session_) session_ = [] { return OutboxSession{}; };
  if (options_.databasePath.isEmpty()) options_.databasePath = OutboxStore::defaultPath();
  side_ = std::make_unique<StoreSide>(options_.databasePath, options_.busyTimeout);
  storeThread_ = std::make_unique<OutboxStoreThread>();
  removalTimer_ = new QTimer(this);
  removalTimer_->setSingleShot(true);
  removalTimer_->setInterval(kRemovalWait);
  connect(removalTimer_, &QTimer::timeout, this, [this] {
    detached(
        [](OutboxService* self) -> QCoro::Task<void> { co_await self->_commitRemovals(); }(this),
        QStringLiteral("outbox removals"));
  });
}

OutboxService::~OutboxService() {
  // The store closes on its thread (committing the removals gathered), after the jobs before.
  storeThread_->runNow([this] { side_.reset(); });
  storeThread_.reset();
}

QCoro::Task<void> OutboxService::init() {
  try {
    // Opened by the read (by itself when nobody is signed in, which reads nothing).
    const auto open = [](StoreSide&) {};
    if (session_().signedIn)
      co_await _syncPendingCount();
    else
      co_await _inStore(open);
  } catch (const OutboxStoreError& e) {
    printLine(QStringLiteral("outbox: queue database unavailable (") + QString::fromUtf8(e.what()) +
              QStringLiteral("), tried again at the next use"));
  }
}

void OutboxService::registerHandler(const QString& kind, Handler handler) {
  handlers_[kind] = std::move(handler);
}

QString OutboxService::issueKey() {
  // Never below the stored ids, which are known once the store was opened (at start-up, on the
  // store's thread). The window's thread never waits for that: before it (or while the file
  // cannot be opened) the key is still above every id issued by this run, and storing the
  // operation opens the file or reports the queue's failure if it comes to it.
  return nextId(clock_());
}

QCoro::Task<void> OutboxService::enqueue(QString kind, QJsonObject payload, QString key) {
  QList<OutboxRecord> records{OutboxRecord{std::move(kind), std::move(payload)}};
  co_await _appendGroup(std::move(records), std::move(key));
}

QCoro::Task<void> OutboxService::enqueueGroup(QList<OutboxRecord> records, QString key) {
  co_await _appendGroup(std::move(records), std::move(key));
}

QCoro::Task<qint64> OutboxService::_appendGroup(QList<OutboxRecord> records, QString key,
                                                QList<OutboxOp>* stored) {
  const OutboxSession session = session_();
  if (!session.signedIn || !session.userId) throw OutboxNoOwnerError();
  if (records.isEmpty()) co_return 0;
  CoGuard guard(this);
  const auto open = [](StoreSide&) {};
  if (!opened_) co_await _inStore(open);  // the stored ids first
  if (!guard) throw OutboxStoreError("the queue closed");
  const qint64 micros = clock_();
  QList<OutboxOp> ops;
  for (const OutboxRecord& record : records) {
    OutboxOp op;
    op.id = ops.isEmpty() && !key.isEmpty() ? key : nextId(micros);
    op.kind = record.kind;
    op.payload = QString::fromUtf8(QJsonDocument(record.payload).toJson(QJsonDocument::Compact));
    op.createdAt = QDateTime::fromMSecsSinceEpoch(floorMillis(micros), Qt::LocalTime);
    op.attempts = 0;
    op.userId = session.userId;
    ops << op;
  }
  removalTimer_->stop();
  const auto job = [ops](StoreSide& side) {
    // The removals gathered go first, on their own: when they fail, the stall tells it and the
    // append is tried all the same.
    try {
      side.store.commitRemovals();
    } catch (const OutboxStoreError&) {
    }
    return side.store.appendGroup(ops);
  };
  const qint64 seq = co_await _inStore(job);
  if (!guard) co_return seq;
  if (stored) {
    *stored = ops;
  } else if (countedFor_ == CountBasis{session.signedIn, session.userId}) {
    _countChanges(ops, +1);
  } else {
    // Not counted for this user yet: read, so that "saved" is told with the count that holds it.
    co_await _syncPendingCount();
  }
  co_return seq;
}

OutboxPosting::OutboxPosting(OutboxService& outbox, CoGuard owner, QString key)
    : outbox_(&outbox), owner_(std::move(owner)), key_(std::move(key)) {}

QCoro::Task<void> OutboxPosting::step(QJsonObject payload) const {
  if (interrupted()) return []() -> QCoro::Task<void> { co_return; }();
  return outbox_->postingStep(key_, std::move(payload));
}

void OutboxPosting::end(PostingEnd how) const {
  if (!interrupted() && recorded_)
    detached(outbox_->endPosting(key_, how), QStringLiteral("outbox posting end"));
}

QCoro::Task<void> OutboxPosting::finish(PostingEnd how) const {
  if (interrupted()) co_return;
  if (recorded_)
    co_await outbox_->endPosting(key_, how);
  else if (how == PostingEnd::done && !followers_.isEmpty())
    co_await outbox_->_sendFollowers(key_, followers_);
}

QCoro::Task<OutboxPosting> OutboxService::beginPosting(QList<OutboxRecord> records, QString key,
                                                       std::optional<CoGuard> owner) {
  OutboxPosting posting;
  posting.outbox_ = this;
  posting.owner_ = std::move(owner);
  posting.key_ = key;
  CoGuard guard(this);
  try {
    RunningPosting running;
    running.seq = co_await _appendGroup(records, key, &running.ops);
    if (!guard) co_return posting;
    postings_[key] = std::move(running);
    posting.recorded_ = true;
  } catch (const OutboxNoOwnerError&) {
    // Nobody to own the record: the posting is only sent.
    co_return posting;
  } catch (const OutboxStoreError& e) {
    if (!guard) co_return posting;
    // The server may well take it: it goes out unrecorded, and the stall says why it could not
    // be kept. The drain that the stall asks for clears it once the file takes writes again.
    _stall(QStringLiteral("the record of ") + key + QStringLiteral(" could not be stored (") +
           QString::fromUtf8(e.what()) + QStringLiteral("), so it is sent without one"));
    requestDrain();
    posting.followers_ = records.mid(1);
  }
  co_return posting;
}

QCoro::Task<void> OutboxService::_sendFollowers(QString key, QList<OutboxRecord> followers) {
  CoGuard guard(this);
  bool queueTheRest = false;
  bool queued = false;
  for (const OutboxRecord& follower : followers) {
    const QString number = outboxRecordNumber(follower.payload);
    const auto found = handlers_.find(follower.kind);
    if (!queueTheRest && found != handlers_.end()) {
      // As the queue's replay would send it, under a key of its own.
      const Handler handler = found->second;
      const QString followerKey = nextId(clock_());
      std::exception_ptr error;
      try {
        QCoro::Task<void> call = handler(follower.payload, followerKey);
        co_await std::move(call);
      } catch (...) {
        error = std::current_exception();
      }
      if (!guard) co_return;
      if (!error) continue;
      const ReplayFailure failure = classifyReplayFailure(error);
      if (failure.rejection) {
        printLine(QStringLiteral("outbox: ") + follower.kind + QStringLiteral(" that followed ") +
                  key + QStringLiteral(" rejected (") + failure.text + QLatin1Char(')'));
        const OutboxDropNotice refused{follower.kind, true, failure.reason, number,
                                       failure.warning};
        Q_EMIT operationDropped(refused);
        co_await _keepNotice(followerKey, refused);
        if (!guard) co_return;
        continue;
      }
      // It did not get through: it and what comes after it wait in the queue, in order.
      queueTheRest = true;
    }
    try {
      QList<OutboxRecord> alone{follower};
      co_await _appendGroup(std::move(alone), QString());
      if (!guard) co_return;
      queued = true;
      continue;
    } catch (const OutboxNoOwnerError&) {
      printLine(QStringLiteral("outbox: nobody is signed in, ") + follower.kind +
                QStringLiteral(" that followed ") + key + QStringLiteral(" not queued"));
    } catch (const OutboxStoreError& e) {
      if (!guard) co_return;
      _stall(follower.kind + QStringLiteral(" that followed ") + key +
             QStringLiteral(" could not be queued (") + QString::fromUtf8(e.what()) +
             QLatin1Char(')'));
    }
    if (!guard) co_return;
    const OutboxDropNotice unsendable{follower.kind, false, {}, number};
    Q_EMIT operationDropped(unsendable);
    co_await _keepNotice(nextId(clock_()), unsendable);
    if (!guard) co_return;
  }
  if (queued) requestDrain();
}

QCoro::Task<void> OutboxService::_keepNotice(QString id, OutboxDropNotice notice) {
  const std::optional<qint64> owner = signedInUser();
  if (!owner) co_return;
  const StoredNotice stored = OutboxNotice::ofDrop(owner, id, notice, {});
  CoGuard guard(this);
  try {
    const auto job = [stored](StoreSide& side) { side.store.keepNotices({stored}); };
    co_await _inStore(job);
  } catch (const OutboxStoreError& e) {
    // Told for as long as this run lasts.
    printLine(QStringLiteral("outbox: the notice of ") + notice.kind +
              QStringLiteral(" not stored (") + QString::fromUtf8(e.what()) + QLatin1Char(')'));
  }
  if (!guard || owner != signedInUser()) co_return;
  if (const std::optional<OutboxNotice> told = OutboxNotice::read(stored)) _tell(*told);
}

QCoro::Task<void> OutboxService::postingStep(QString key, QJsonObject payload) {
  std::optional<qint64> seq;
  if (const auto running = postings_.find(key); running != postings_.end())
    seq = running->second.seq;
  else if (replaying_ && replaying_->first == key)
    seq = replaying_->second;
  if (!seq) co_return;
  const QString text = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
  try {
    const auto job = [place = *seq, text](StoreSide& side) { side.store.setPayload(place, text); };
    co_await _inStore(job);
  } catch (const OutboxStoreError& e) {
    printLine(QStringLiteral("outbox: the progress of ") + key + QStringLiteral(" not stored (") +
              QString::fromUtf8(e.what()) + QStringLiteral("); its replay repeats the step"));
  }
}

QCoro::Task<void> OutboxService::endPosting(QString key, PostingEnd end) {
  const auto running = postings_.find(key);
  if (running == postings_.end()) co_return;
  const RunningPosting posting = running->second;
  postings_.erase(running);
  if (end == PostingEnd::queued) {
    // In the queue's hands from now on: it waits, with what follows it (waitingChanged).
    _countChanges(posting.ops, +1);
    co_return;
  }
  CoGuard guard(this);
  bool stored = true;
  try {
    const auto job = [seq = posting.seq, end](StoreSide& side) {
      if (end == PostingEnd::done)
        side.store.remove(seq);
      else
        side.store.removeGroup(seq);
    };
    co_await _inStore(job);
  } catch (const OutboxStoreError& e) {
    stored = false;
    printLine(QStringLiteral("outbox: the end of ") + key + QStringLiteral(" not stored (") +
              QString::fromUtf8(e.what()) + QStringLiteral("); it is sent again with its keys"));
  }
  if (!guard) co_return;
  // Its followers, or the record whose end was not stored with them, wait from now on: counted
  // as they are, without reading the queue again, so that the end of a posting costs the same
  // however much waits.
  if (!stored)
    _countChanges(posting.ops, +1);
  else if (end == PostingEnd::done && posting.ops.size() > 1)
    _countChanges(posting.ops.mid(1), +1);
  // What waits behind it, or followed it, goes now rather than at the next retry.
  if (pendingCount_ > 0) requestDrain();
}

QCoro::Task<bool> OutboxService::hasPending(QString kind,
                                            std::function<bool(const QJsonObject&)> matches) {
  if (!session_().signedIn) co_return false;
  if (!_waitingKnown()) {
    // "Nothing" would let a posting overtake older work of its record, which the replay would
    // then lay over it: what waits is read now, or the posting does not go.
    CoGuard guard(this);
    QString why;
    try {
      co_await _syncPendingCount();
    } catch (const OutboxStoreError& e) {
      why = QString::fromUtf8(e.what());
    }
    if (!guard) throw OutboxWaitingUnknownError("the queue closed");
    if (why.isEmpty() && !_waitingKnown()) why = QStringLiteral("another user signed in");
    if (!why.isEmpty())
      throw OutboxWaitingUnknownError("what waits in the queue is not known (" + why.toStdString() +
                                      ")");
  }
  co_return waiting_.any(kind, matches);
}

QList<QueuedOperation> OutboxService::waitingOf(const QStringList& kinds,
                                                const std::optional<WaitingRecords>& records) {
  if (!session_().signedIn) return {};
  return _waitingIndex().waiting(kinds, records);
}

QCoro::Task<bool> OutboxService::drain() {
  if (busy_) co_return false;
  busy_ = true;
  CoGuard guard(this);
  std::exception_ptr error;
  bool through = false;
  try {
    through = co_await _drainQueue();
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard) co_return false;
  // A drain never leaves removals behind it uncommitted (one cut short by a throw included), and
  // it has not ended before they are: a drain asked for meanwhile is refused as busy, and the
  // one that asked drains again after this one.
  const bool committed = co_await _commitRemovals();
  if (!guard) co_return false;
  busy_ = false;
  if (error) std::rethrow_exception(error);
  co_return through&& committed;
}

QCoro::Task<bool> OutboxService::_drainQueue() {
  CoGuard guard(this);
  // After a replay whose outcome was lost, nothing goes out until that outcome is written, or at
  // least a write went through.
  if ((stalled_ || outcomeLost_) && !co_await _recordLostOutcomes()) co_return false;
  if (!guard) co_return false;

  // Operations queued while this drain runs wait for the next one, after those kept now.
  const auto last = [](StoreSide& side) { return side.store.lastSeq(); };
  const qint64 upTo = co_await _inStore(last);
  if (!guard) co_return false;
  if (upTo == 0) co_return true;
  // Nothing is sent before what becomes of it can be stored: a file that SQLite opened
  // read-only, or that another program holds, would otherwise see the first replay go out and
  // then lose its removal.
  if (!co_await _canRecord()) co_return false;
  if (!guard) co_return false;

  DrainPass pass;
  QElapsedTimer slice;
  slice.start();
  DrainStep step = DrainStep::next;
  while (step == DrainStep::next) {
    const OutboxSession reader = session_();
    if (!reader.signedIn) break;
    const qint64 after = pass.after;
    const auto read = [after, upTo, reader](StoreSide& side) {
      return side.store.readAfter(after, upTo, reader.userId, kDrainBatch);
    };
    const QList<StoredOutboxOp> batch = co_await _inStore(read);
    if (!guard) co_return false;
    if (batch.isEmpty()) break;
    for (const StoredOutboxOp& row : batch) {
      step = _mayReplay(row, reader, pass);
      if (step == DrainStep::skip) continue;
      if (step == DrainStep::next) {
        step = co_await _replay(row, pass);
        if (!guard) co_return false;
      }
      if (step != DrainStep::next) break;
      if (slice.elapsed() >= options_.drainSlice.count()) {
        co_await nextEventLoopTurn();
        if (!guard) co_return false;
        slice.restart();
      }
    }
    if (step == DrainStep::skip || step == DrainStep::readAgain) step = DrainStep::next;
  }
  if (!co_await _commitRemovals()) co_return false;
  if (!guard) co_return false;
  co_await _syncPendingCount();
  if (!guard) co_return false;
  co_return step != DrainStep::stop;
}

OutboxService::DrainStep OutboxService::_mayReplay(const StoredOutboxOp& row,
                                                   const OutboxSession& reader, DrainPass& pass) {
  // Read at every step: a replay that fails for authentication signs the user out.
  const OutboxSession session = session_();
  if (!session.signedIn) return DrainStep::end;
  // Someone else signed in meanwhile: read on with their operations.
  if (session.userId != reader.userId) return DrainStep::readAgain;
  // Dropped with its leader earlier in this drain.
  if (pass.droppedWith.contains(row.seq)) {
    pass.after = row.seq;
    return DrainStep::skip;
  }
  // A posting that runs in this process is not sent twice at once: it and what follows it wait
  // for the next drain.
  if (postings_.count(row.op.id) > 0) return DrainStep::stop;
  pass.after = row.seq;
  return DrainStep::next;
}

QCoro::Task<OutboxService::DrainStep> OutboxService::_replay(StoredOutboxOp row, DrainPass& pass) {
  CoGuard guard(this);
  const QJsonDocument payload = QJsonDocument::fromJson(row.op.payload.toUtf8());
  // Named in the warnings about it.
  const QString number = payload.isObject() ? outboxRecordNumber(payload.object()) : QString();
  const auto found = handlers_.find(row.op.kind);
  if (found == handlers_.end()) {
    printLine(QStringLiteral("outbox: no handler for ") + row.op.kind +
              QStringLiteral(", dropped"));
    const OutboxDropNotice unsendable{row.op.kind, false, {}, number};
    co_return co_await _dropRecorded(row.seq, row.op, unsendable, pass);
  }

  OutboxOp op = row.op;
  op.attempts += 1;
  if (!payload.isObject()) {
    // Cannot be replayed by any handler, now or later.
    printLine(QStringLiteral("outbox: replay ") + op.kind +
              QStringLiteral(" rejected (payload is not a JSON object), dropped"));
    const OutboxDropNotice unreadable{op.kind, false, {}, number};
    co_return co_await _dropRecorded(row.seq, op, unreadable, pass);
  }

  // A copy lives in this frame for the whole replay: a lambda coroutine reads its captures from
  // its closure, which must outlive the call even if the handler is replaced meanwhile.
  const Handler handler = found->second;
  std::exception_ptr error;
  replaying_ = std::make_pair(op.id, row.seq);
  try {
    // The operation's id is the key its first attempt was sent with.
    QCoro::Task<void> replay = handler(payload.object(), op.id);
    co_await std::move(replay);
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard) co_return DrainStep::stop;
  replaying_.reset();

  if (!error) {
    const StoredOutboxOp delivered{row.seq, op};
    const QJsonObject sent = payload.object();
    const bool removed = co_await _removeDelivered(delivered, sent);
    co_return removed ? DrainStep::next : DrainStep::stop;
  }
  const ReplayFailure failure = classifyReplayFailure(error);
  if (!failure.rejection) {
    printLine(QStringLiteral("outbox: replay ") + op.kind + QStringLiteral(" failed (") +
              failure.text + QStringLiteral("), kept"));
    const qint64 seq = row.seq;
    const qint64 attempts = op.attempts;
    const std::function<void(StoreSide&)> change = [seq, attempts](StoreSide& side) {
      side.store.setAttempts(seq, attempts);
    };
    co_await _record(op, change);
    co_return DrainStep::stop;
  }
  printLine(QStringLiteral("outbox: replay ") + op.kind + QStringLiteral(" rejected (") +
            failure.text + QStringLiteral("), dropped"));
  const OutboxDropNotice refused{op.kind, true, failure.reason, number, failure.warning};
  co_return co_await _dropRecorded(row.seq, op, refused, pass);
}

QCoro::Task<OutboxService::DrainStep> OutboxService::_dropRecorded(qint64 seq, OutboxOp op,
                                                                   OutboxDropNotice notice,
                                                                   DrainPass& pass) {
  CoGuard guard(this);
  const LostDrop drop{seq, op, notice, floorMillis(clock_())};
  // What was delivered before it is told settled before it. When those removals cannot be
  // committed, the drop is kept all the same, to be written (after them) before anything more is
  // sent: the server is not asked again for what it refused.
  if (!co_await _commitRemovals()) {
    if (guard) lostDrops_ << drop;
    co_return DrainStep::stop;
  }
  if (!guard) co_return DrainStep::stop;
  std::optional<QList<qint64>> places = co_await _recordDrop(drop);
  if (!guard) co_return DrainStep::stop;
  if (!places) {
    // Written before anything more is sent: the server is not asked again for what it refused.
    lostDrops_ << drop;
    co_return DrainStep::stop;
  }
  for (qint64 place : *places) pass.droppedWith.insert(place);
  co_return DrainStep::next;
}

QCoro::Task<std::optional<QList<qint64>>> OutboxService::_recordDrop(LostDrop drop) {
  CoGuard guard(this);
  QList<StoredOutboxOp> followers;
  // Told to the worker whose operation it was (one that names nobody: to the one whose drain
  // replayed it), kept with the drop itself: whenever the process ends after the drop was
  // written, its notice is there.
  const std::optional<qint64> owner = drop.op.userId ? drop.op.userId : signedInUser();
  std::optional<StoredNotice> kept;
  const auto tell = [&kept, owner, drop](const QList<StoredOutboxOp>& with) {
    QList<OutboxNotice::Follower> names;
    for (const StoredOutboxOp& follower : with)
      names << OutboxNotice::Follower{follower.op.kind, outboxRecordNumber(payloadOf(follower.op))};
    kept = OutboxNotice::ofDrop(owner, drop.op.id, drop.notice, names);
    return owner ? kept : std::nullopt;
  };
  const std::function<void(StoreSide&)> change = [&followers, drop, tell](StoreSide& side) {
    followers = side.store.moveToDropped(
        drop.seq, {drop.op, drop.droppedAtMs, drop.notice.refusedByServer, drop.notice.reason},
        tell);
  };
  const bool recorded = co_await _record(drop.op, change);
  if (!guard || !recorded) co_return std::nullopt;
  OutboxDropNotice notice = drop.notice;
  QList<Settled> gone{{drop.op, payloadOf(drop.op), false}};
  QList<qint64> places;
  for (const StoredOutboxOp& follower : followers) {
    gone << Settled{follower.op, payloadOf(follower.op), false};
    places << follower.seq;
    QString name = outboxOperationName(follower.op.kind);
    if (const QString number = outboxRecordNumber(gone.last().payload); !number.isEmpty())
      name += QLatin1Char(' ') + number;
    notice.followers << name;
  }
  if (!followers.isEmpty())
    printLine(QStringLiteral("outbox: %1 operation(s) that followed %2 %3 dropped with it")
                  .arg(followers.size())
                  .arg(drop.op.kind, drop.op.id));
  Q_EMIT operationDropped(notice);
  if (kept && owner == signedInUser())
    if (const std::optional<OutboxNotice> told = OutboxNotice::read(*kept)) _tell(*told);
  _settle(gone);
  co_return places;
}

QCoro::Task<bool> OutboxService::_record(OutboxOp op,
                                         const std::function<void(StoreSide&)>& change) {
  CoGuard guard(this);
  try {
    const auto job = [&change](StoreSide& side) { change(side); };
    co_await _inStore(job);
  } catch (const OutboxStoreError& e) {
    if (guard)
      _outcomeLost(QStringLiteral("the outcome of ") + op.kind + QStringLiteral(" ") + op.id +
                   QStringLiteral(" could not be stored (") + QString::fromUtf8(e.what()) +
                   QStringLiteral(")"));
    co_return false;
  }
  if (guard) _setStalled(false);
  co_return true;
}

QCoro::Task<bool> OutboxService::_removeDelivered(StoredOutboxOp row, QJsonObject payload) {
  CoGuard guard(this);
  int gathered = 0;
  try {
    const auto job = [row, payload](StoreSide& side) {
      const StoreSide::Removal removal{row.seq, {row.op, payload}};
      try {
        side.store.removeSoon(row.seq);
      } catch (const OutboxStoreError&) {
        // Removed before anything more is sent.
        side.toRetry << removal;
        throw;
      }
      // It still waits, for the count and for the pages, until its removal is committed: a
      // crash before that sends it again, and a page told it settled would not show it waiting
      // then.
      side.delivered << removal;
      return side.store.removalsToCommit();
    };
    gathered = co_await _inStore(job);
  } catch (const OutboxStoreError& e) {
    if (guard)
      _outcomeLost(QStringLiteral("the outcome of ") + row.op.kind + QStringLiteral(" ") +
                   row.op.id + QStringLiteral(" could not be stored (") +
                   QString::fromUtf8(e.what()) + QStringLiteral(")"));
    co_return false;
  }
  if (!guard) co_return false;
  _setStalled(false);
  if (gathered >= kRemovalBatch) co_return co_await _commitRemovals();
  if (!removalTimer_->isActive()) removalTimer_->start();
  co_return true;
}

QCoro::Task<bool> OutboxService::_commitRemovals() {
  removalTimer_->stop();
  CoGuard guard(this);
  try {
    // What it commits is told settled as the job comes back (_afterStore).
    const auto job = [](StoreSide& side) { side.store.commitRemovals(); };
    co_await _inStore(job);
  } catch (const OutboxStoreError&) {
    // Told by the report: the removals are lost.
    co_return false;
  }
  if (!guard) co_return false;
  // Another change commits them first, and may have failed to.
  co_return !outcomeLost_;
}

void OutboxService::_removalsLost(const QString& why) {
  _outcomeLost(why);
  // They are back in the file (and removed again before anything more is sent).
  _recountLater();
}

void OutboxService::_outcomeLost(const QString& why) {
  outcomeLost_ = true;
  _stall(why);
}

QCoro::Task<bool> OutboxService::_recordLostOutcomes() {
  CoGuard guard(this);
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(floorMillis(clock_()));
  try {
    // The delivered operations whose removal was rolled back are removed first: they were
    // delivered, and are not sent again only because their outcome could not be written.
    const auto job = [now](StoreSide& side) {
      QList<StoreSide::Removal> retry = std::exchange(side.toRetry, {});
      while (!retry.isEmpty()) {
        try {
          side.store.removeSoon(retry.first().seq);
        } catch (const OutboxStoreError&) {
          side.toRetry << retry;
          throw;
        }
        side.delivered << retry.takeFirst();
      }
      side.store.commitRemovals();
      try {
        side.store.checkWritable(now);
      } catch (const OutboxStoreError&) {
        if (side.store.usable()) throw;
        // Opened read-only by a read while the file could not be written: SQLite keeps such a
        // connection so, so the file is opened again before it counts as unwritable.
        side.store.open(now);
        side.store.checkWritable(now);
      }
    };
    co_await _inStore(job);
  } catch (const OutboxStoreError&) {
    co_return false;
  }
  if (!guard) co_return false;
  // Dropped operations whose move to the dropped table could not be written.
  while (!lostDrops_.isEmpty()) {
    const std::optional<QList<qint64>> places = co_await _recordDrop(lostDrops_.first());
    if (!guard || !places) co_return false;
    lostDrops_.removeFirst();
  }
  outcomeLost_ = false;
  _setStalled(false);
  co_return true;
}

QCoro::Task<bool> OutboxService::_canRecord() {
  CoGuard guard(this);
  try {
    const auto job = [](StoreSide& side) { side.store.checkCanWrite(); };
    co_await _inStore(job);
    co_return true;
  } catch (const OutboxStoreError& e) {
    if (guard)
      _stall(QStringLiteral("the queue cannot be written (") + QString::fromUtf8(e.what()) +
             QStringLiteral(")"));
    co_return false;
  }
}

void OutboxService::_stall(const QString& why) {
  printLine(QStringLiteral("outbox: ") + why +
            QStringLiteral("; nothing more is sent until the queue can be written"));
  if (stalled_) return;
  _setStalled(true);
  _raise({OutboxStoreNotice::Kind::stalled, -1});
}

void OutboxService::_setStalled(bool stalled) {
  if (stalled == stalled_) return;
  stalled_ = stalled;
  Q_EMIT stalledChanged(stalled);
}

QList<OutboxStoreNotice> OutboxService::takeStoreNotices() {
  return std::exchange(notices_, {});
}

void OutboxService::_raise(const OutboxStoreNotice& notice) {
  notices_.append(notice);
  Q_EMIT storeNoticeRaised();
}

void OutboxService::_followTold() {
  const std::optional<qint64> reader = signedInUser();
  if (reader == toldFor_) return;
  toldFor_ = reader;
  if (told_.isEmpty()) return;
  told_.clear();
  Q_EMIT noticesChanged();
}

bool OutboxService::_acknowledged(const OutboxNotice& notice) const {
  return toldFor_ && acknowledged_.contains({*toldFor_, notice.about});
}

void OutboxService::_tell(const OutboxNotice& notice) {
  _followTold();
  if (!toldFor_ || _acknowledged(notice)) return;
  for (const OutboxNotice& told : told_)
    if (told.about == notice.about) return;
  told_ << notice;
  Q_EMIT noticesChanged();
}

void OutboxService::acknowledge(const QString& about) {
  const std::optional<qint64> reader = signedInUser();
  // Seen only by a worker who signed in.
  if (!reader) return;
  _followTold();
  acknowledged_.insert({*reader, about});
  const auto gone = std::remove_if(told_.begin(), told_.end(),
                                   [&](const OutboxNotice& one) { return one.about == about; });
  if (gone != told_.end()) {
    told_.erase(gone, told_.end());
    Q_EMIT noticesChanged();
  }
  detached(
      [](OutboxService* self, QString seen, qint64 seenBy) -> QCoro::Task<void> {
        const auto job = [seen, seenBy](StoreSide& side) { side.store.removeNotice(seen, seenBy); };
        try {
          co_await self->_inStore(job);
        } catch (const OutboxStoreError& e) {
          // Told again at the next start, or the next read of the file.
          printLine(QStringLiteral("outbox: the notice ") + seen +
                    QStringLiteral(" was seen, but that could not be stored (") +
                    QString::fromUtf8(e.what()) + QLatin1Char(')'));
        }
      }(this, about, *reader),
      QStringLiteral("outbox notice seen"));
}

void OutboxService::sessionChanged() {
  // Another worker's notices are not shown to this one; theirs come with the read below.
  _followTold();
  _recountLater();
  // What waits for the new user is not known until it was read: the pages say so meanwhile.
  Q_EMIT waitingChanged();
  Q_EMIT sessionSeen();
}

bool OutboxService::waitingKnown() const {
  return !session_().signedIn || _waitingKnown();
}

std::optional<qint64> OutboxService::signedInUser() const {
  const OutboxSession session = session_();
  return session.signedIn ? session.userId : std::nullopt;
}

QCoro::Task<void> OutboxService::_syncPendingCount() {
  const OutboxSession session = session_();
  CoGuard guard(this);
  auto made = std::make_shared<WaitingIndex>();
  auto notices = std::make_shared<QList<StoredNotice>>();
  if (session.signedIn) {
    // Read in turn with the changes posted before it, and taken once theirs were: the index it
    // makes holds exactly what the window's thread has seen of them. It is made there too, so
    // that a long queue costs the window's thread nothing. The worker's notices come with it.
    const auto job = [session, made, notices](StoreSide& side) {
      _readWaiting(side, session, *made);
      *notices = side.store.noticesFor(session.userId);
    };
    ++syncing_;
    try {
      co_await _inStore(job);
    } catch (const OutboxStoreError&) {
      if (guard) {
        --syncing_;
        // Not current until it is made whole again: the next ask reads it.
        countedFor_.reset();
      }
      throw;
    }
    if (!guard) co_return;
    --syncing_;
  }
  _takeWaiting(session, std::move(*made), *notices);
}

void OutboxService::_readWaiting(StoreSide& side, const OutboxSession& session,
                                 WaitingIndex& into) {
  for (const StoreSide::Removal& one : side.delivered)
    if (belongsTo(one.settled.op, session)) into.add(one.settled.op, one.settled.payload);
  // One pass through the table in queue order (readAfter reads by `seq`, never through the
  // owner's index), a batch at a time.
  const qint64 upTo = side.store.lastSeq();
  qint64 after = 0;
  while (after < upTo) {
    const QList<StoredOutboxOp> batch =
        side.store.readAfter(after, upTo, session.userId, kDrainBatch);
    if (batch.isEmpty()) break;
    for (const StoredOutboxOp& row : batch) into.add(row.op);
    after = batch.last().seq;
  }
}

void OutboxService::_takeWaiting(const OutboxSession& session, WaitingIndex made,
                                 const QList<StoredNotice>& notices) {
  // Read for the worker signed in when the read was posted: one who signed in since has theirs
  // read by the read their sign-in started.
  if (const OutboxSession now = session_();
      now.signedIn == session.signedIn && now.userId == session.userId) {
    _followTold();
    QList<OutboxNotice> told;
    for (const StoredNotice& stored : notices)
      if (const std::optional<OutboxNotice> notice = OutboxNotice::read(stored);
          notice && !_acknowledged(*notice))
        told << *notice;
    // Told in this run and not in the file (it could not be written): still told.
    for (const OutboxNotice& notice : told_)
      if (!std::any_of(told.begin(), told.end(),
                       [&](const OutboxNotice& one) { return one.about == notice.about; }))
        told << notice;
    if (told != told_) {
      told_ = told;
      Q_EMIT noticesChanged();
    }
  }
  // Running postings are not the queue's yet (those begun since the read was posted included).
  for (const auto& [key, posting] : postings_)
    for (const OutboxOp& op : posting.ops) made.remove(op.id);
  // The index it replaces is let go on the store's thread: freeing a long one costs as much as
  // making it.
  auto old = std::make_shared<WaitingIndex>(std::exchange(waiting_, std::move(made)));
  storeThread_->post([old]() mutable { old.reset(); }, [] {});
  countedFor_ = CountBasis{session.signedIn, session.userId};
  // The count is what the index holds: one read of the file makes both.
  setPendingCount(waiting_.size());
  Q_EMIT waitingChanged();
}

bool OutboxService::_waitingKnown() const {
  const OutboxSession session = session_();
  return countedFor_ && *countedFor_ == CountBasis{session.signedIn, session.userId};
}

const WaitingIndex& OutboxService::_waitingIndex() {
  static const WaitingIndex nothing;
  if (!session_().signedIn) return nothing;
  if (_waitingKnown()) return waiting_;
  // Not known for this user yet (the file not opened yet, or not usable): it is read on the
  // store's thread, never here, and the pages count again once it is taken (waitingChanged). A
  // read on its way already (the start's included) is that read: a second one would hold up the
  // first posting by a whole read of the file.
  if (!recounting_ && syncing_ == 0) _recountLater();
  return nothing;
}

void OutboxService::_recountLater() {
  // One read at a time: a change told while one runs reads once more after it.
  if (recounting_) {
    recountAgain_ = true;
    return;
  }
  recounting_ = true;
  detached(
      [](OutboxService* self) -> QCoro::Task<void> {
        CoGuard guard(self);
        bool read = false;
        do {
          self->recountAgain_ = false;
          try {
            co_await self->_syncPendingCount();
            read = true;
          } catch (const OutboxStoreError& e) {
            if (!guard) co_return;
            read = false;
            printLine(QStringLiteral("outbox: pending count not read (") +
                      QString::fromUtf8(e.what()) + QLatin1Char(')'));
          }
          if (!guard) co_return;
          // A file that cannot be read now is tried again at the next use and on the retry pace.
        } while (read && self->recountAgain_);
        self->recounting_ = false;
        self->recountAgain_ = false;
      }(this),
      QStringLiteral("outbox count"));
}

void OutboxService::_countChanges(const QList<OutboxOp>& ops, int delta) {
  const OutboxSession session = session_();
  if (!session.signedIn || !countedFor_ ||
      !(*countedFor_ == CountBasis{session.signedIn, session.userId})) {
    _recountLater();
    return;
  }
  bool changed = false;
  for (const OutboxOp& op : ops) {
    if (!belongsTo(op, session)) continue;
    changed = true;
    if (delta > 0)
      waiting_.add(op);
    else
      waiting_.remove(op.id);
  }
  // The count is what the index holds: a change told twice (a read made at once may already
  // hold what a job's answer tells after it) counts once.
  setPendingCount(waiting_.size());
  if (changed) Q_EMIT waitingChanged();
}

QString OutboxService::nextId(qint64 now) {
  // Never below an id already issued or stored, so that ids stay unique and increasing when two
  // operations share a clock tick or the clock steps back. Ids are idempotency keys too: one
  // that repeated would make the server take a new operation for an old one.
  lastIdMicros_ = now > lastIdMicros_ ? now : lastIdMicros_ + 1;
  return QString::number(lastIdMicros_, 36);
}

void OutboxService::setPendingCount(int count) {
  if (count == pendingCount_) return;
  pendingCount_ = count;
  Q_EMIT pendingCountChanged(count);
}
