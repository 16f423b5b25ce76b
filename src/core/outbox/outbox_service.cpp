#include "core/outbox/outbox_service.h"

#include <qcoro/qcorotimer.h>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>
#include <chrono>

#include "core/async/co_guard.h"
#include "core/outbox/outbox_store.h"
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

// Lets the event loop run (input, painting, timers) before the caller goes on.
QCoro::Task<void> nextEventLoopTurn() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(0);
  co_await timer;
}

}  // namespace

OutboxService::OutboxService(OutboxOptions options, SessionSource session, MicrosClock clock,
                             QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      session_(std::move(session)),
      clock_(std::move(clock)) {
  if (!clock_) clock_ = systemMicros;
  if (!session_) session_ = [] { return OutboxSession{}; };
  if (options_.databasePath.isEmpty()) options_.databasePath = OutboxStore::defaultPath();
  removalTimer_ = new QTimer(this);
  removalTimer_->setSingleShot(true);
  removalTimer_->setInterval(kRemovalWait);
  connect(removalTimer_, &QTimer::timeout, this, &OutboxService::_commitRemovals);
}

OutboxService::~OutboxService() = default;

QCoro::Task<void> OutboxService::init() {
  try {
    _store();
    _syncPendingCount();
  } catch (const OutboxStoreError& e) {
    printLine(QStringLiteral("outbox: queue database unavailable (") + QString::fromUtf8(e.what()) +
              QStringLiteral("), tried again at the next use"));
  }
  co_return;
}

void OutboxService::registerHandler(const QString& kind, Handler handler) {
  handlers_[kind] = std::move(handler);
}

QString OutboxService::issueKey() {
  try {
    _store();  // the stored ids first: a new key is never below them
  } catch (const OutboxStoreError&) {
    // A queue that cannot be read now does not stop the call: the key is still above every id
    // issued by this run, and storing the operation reports the queue's failure if it comes to it.
  }
  return nextId(clock_());
}

QCoro::Task<void> OutboxService::enqueue(QString kind, QJsonObject payload, QString key) {
  _appendGroup({OutboxRecord{std::move(kind), std::move(payload)}}, std::move(key));
  co_return;
}

QCoro::Task<void> OutboxService::enqueueGroup(QList<OutboxRecord> records, QString key) {
  _appendGroup(records, std::move(key));
  co_return;
}

qint64 OutboxService::_appendGroup(const QList<OutboxRecord>& records, QString key,
                                   QList<OutboxOp>* stored) {
  const OutboxSession session = session_();
  if (!session.signedIn || !session.userId) throw OutboxNoOwnerError();
  if (records.isEmpty()) return 0;
  _store();  // the stored ids first: a new id is never below them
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
  // A failure here is told by the stall; the append then reports its own.
  _commitRemovals();
  const qint64 seq = _store().appendGroup(ops);
  if (stored)
    *stored = ops;
  else
    _countChanges(ops, +1);
  return seq;
}

OutboxPosting::OutboxPosting(OutboxService& outbox, CoGuard owner, QString key)
    : outbox_(&outbox), owner_(std::move(owner)), key_(std::move(key)) {}

void OutboxPosting::step(const QJsonObject& payload) const {
  if (!interrupted()) outbox_->postingStep(key_, payload);
}

void OutboxPosting::end(PostingEnd how) const {
  if (interrupted()) return;
  if (recorded_)
    outbox_->endPosting(key_, how);
  else if (how == PostingEnd::done && !followers_.isEmpty())
    outbox_->_queueFollowers(key_, followers_);
}

OutboxPosting OutboxService::beginPosting(const QList<OutboxRecord>& records, const QString& key,
                                          std::optional<CoGuard> owner) {
  OutboxPosting posting;
  posting.outbox_ = this;
  posting.owner_ = std::move(owner);
  posting.key_ = key;
  try {
    RunningPosting running;
    running.seq = _appendGroup(records, key, &running.ops);
    postings_[key] = std::move(running);
    posting.recorded_ = true;
  } catch (const OutboxNoOwnerError&) {
    // Nobody to own the record: the posting is only sent.
    return posting;
  } catch (const OutboxStoreError& e) {
    // The server may well take it: it goes out unrecorded, and the stall says why it could not
    // be kept. The drain that the stall asks for clears it once the file takes writes again.
    _stall(QStringLiteral("the record of ") + key + QStringLiteral(" could not be stored (") +
           QString::fromUtf8(e.what()) + QStringLiteral("), so it is sent without one"));
    requestDrain();
    posting.followers_ = records.mid(1);
  }
  return posting;
}

void OutboxService::_queueFollowers(const QString& key, const QList<OutboxRecord>& followers) {
  bool queued = false;
  for (const OutboxRecord& follower : followers) {
    try {
      _appendGroup({follower}, {});
      queued = true;
      continue;
    } catch (const OutboxNoOwnerError&) {
      printLine(QStringLiteral("outbox: nobody is signed in, ") + follower.kind +
                QStringLiteral(" that followed ") + key + QStringLiteral(" not queued"));
    } catch (const OutboxStoreError& e) {
      _stall(follower.kind + QStringLiteral(" that followed ") + key +
             QStringLiteral(" could not be queued (") + QString::fromUtf8(e.what()) +
             QLatin1Char(')'));
    }
    Q_EMIT operationDropped({follower.kind, false, {}, outboxRecordNumber(follower.payload)});
  }
  if (queued) requestDrain();
}

void OutboxService::postingStep(const QString& key, const QJsonObject& payload) {
  std::optional<qint64> seq;
  if (const auto running = postings_.find(key); running != postings_.end())
    seq = running->second.seq;
  else if (replaying_ && replaying_->first == key)
    seq = replaying_->second;
  if (!seq) return;
  try {
    _store().setPayload(*seq,
                        QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
  } catch (const OutboxStoreError& e) {
    printLine(QStringLiteral("outbox: the progress of ") + key + QStringLiteral(" not stored (") +
              QString::fromUtf8(e.what()) + QStringLiteral("); its replay repeats the step"));
  }
}

void OutboxService::endPosting(const QString& key, PostingEnd end) {
  const auto running = postings_.find(key);
  if (running == postings_.end()) return;
  const RunningPosting posting = running->second;
  postings_.erase(running);
  if (end == PostingEnd::queued) {
    // In the queue's hands from now on: it waits, with what follows it (waitingChanged).
    _countChanges(posting.ops, +1);
    return;
  }
  try {
    if (end == PostingEnd::done)
      _store().remove(posting.seq);
    else
      _store().removeGroup(posting.seq);
  } catch (const OutboxStoreError& e) {
    printLine(QStringLiteral("outbox: the end of ") + key + QStringLiteral(" not stored (") +
              QString::fromUtf8(e.what()) + QStringLiteral("); it is sent again with its keys"));
  }
  // Its followers, or the record whose end was not stored, wait from now on.
  try {
    _syncPendingCount();
  } catch (const OutboxStoreError& e) {
    printLine(QStringLiteral("outbox: pending count not read (") + QString::fromUtf8(e.what()) +
              QLatin1Char(')'));
  }
  // What waits behind it, or followed it, goes now rather than at the next retry.
  if (pendingCount_ > 0) requestDrain();
}

bool OutboxService::hasPending(const QString& kind,
                               const std::function<bool(const QJsonObject&)>& matches) {
  if (!session_().signedIn) return false;
  return _waitingIndex().any(kind, matches);
}

QList<QueuedOperation> OutboxService::waitingOf(const QStringList& kinds,
                                                const std::optional<WaitingRecords>& records) {
  if (!session_().signedIn) return {};
  return _waitingIndex().waiting(kinds, records);
}

const WaitingIndex& OutboxService::_waitingIndex() {
  const OutboxSession session = session_();
  if (!countedFor_ || !(*countedFor_ == CountBasis{session.signedIn, session.userId}))
    _syncPendingCount();
  return waiting_;
}

QCoro::Task<bool> OutboxService::drain() {
  if (busy_) co_return false;
  busy_ = true;
  CoGuard guard(this);
  // Cleared on every way out, a thrown store failure included, unless the service is gone.
  struct BusyReset {
    OutboxService* self;
    CoGuard& guard;
    ~BusyReset() {
      if (!guard) return;
      self->busy_ = false;
      // A drain never leaves removals behind it uncommitted (one cut short by a throw included).
      self->_commitRemovals();
    }
  } reset{this, guard};

  // After a replay whose outcome was lost, nothing goes out until the file takes writes again.
  if (stalled_ && !_writableAgain()) co_return false;

  // Operations queued while this drain runs wait for the next one, after those kept now.
  const qint64 upTo = _store().lastSeq();
  if (upTo == 0) co_return true;
  // Nothing is sent before what becomes of it can be stored: a file that SQLite opened
  // read-only, or that another program holds, would otherwise see the first replay go out and
  // then lose its removal, so that it goes out once more after the stall.
  if (!_canRecord()) co_return false;

  DrainPass pass;
  QElapsedTimer slice;
  slice.start();
  DrainStep step = DrainStep::next;
  while (step == DrainStep::next) {
    const OutboxSession reader = session_();
    if (!reader.signedIn) break;
    const QList<StoredOutboxOp> batch =
        _store().readAfter(pass.after, upTo, reader.userId, kDrainBatch);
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
  if (!_commitRemovals()) co_return false;
  _syncPendingCount();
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
    co_return _dropRecorded(row.seq, row.op, unsendable, pass);
  }

  OutboxOp op = row.op;
  op.attempts += 1;
  if (!payload.isObject()) {
    // Cannot be replayed by any handler, now or later.
    printLine(QStringLiteral("outbox: replay ") + op.kind +
              QStringLiteral(" rejected (payload is not a JSON object), dropped"));
    const OutboxDropNotice unreadable{op.kind, false, {}, number};
    co_return _dropRecorded(row.seq, op, unreadable, pass);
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

  if (!error)
    co_return _removeDelivered({row.seq, op}, payload.object()) ? DrainStep::next : DrainStep::stop;
  const ReplayFailure failure = classifyReplayFailure(error);
  if (!failure.rejection) {
    printLine(QStringLiteral("outbox: replay ") + op.kind + QStringLiteral(" failed (") +
              failure.text + QStringLiteral("), kept"));
    _record(op, [&] { _store().setAttempts(row.seq, op.attempts); });
    co_return DrainStep::stop;
  }
  printLine(QStringLiteral("outbox: replay ") + op.kind + QStringLiteral(" rejected (") +
            failure.text + QStringLiteral("), dropped"));
  const OutboxDropNotice refused{op.kind, true, failure.reason, number, failure.warning};
  co_return _dropRecorded(row.seq, op, refused, pass);
}

OutboxService::DrainStep OutboxService::_dropRecorded(qint64 seq, const OutboxOp& op,
                                                      const OutboxDropNotice& notice,
                                                      DrainPass& pass) {
  // What was delivered before it is told settled before it.
  if (!_commitRemovals()) return DrainStep::stop;
  const bool recorded = _record(op, [&] {
    for (qint64 place : _drop(seq, op, notice)) pass.droppedWith.insert(place);
  });
  return recorded ? DrainStep::next : DrainStep::stop;
}

QList<qint64> OutboxService::_drop(qint64 seq, const OutboxOp& op, OutboxDropNotice notice) {
  const QList<StoredOutboxOp> followers = _store().moveToDropped(
      seq, {op, floorMillis(clock_()), notice.refusedByServer, notice.reason});
  QList<OutboxOp> gone{op};
  QList<qint64> places;
  for (const StoredOutboxOp& follower : followers) {
    gone << follower.op;
    places << follower.seq;
    const QJsonObject payload = QJsonDocument::fromJson(follower.op.payload.toUtf8()).object();
    QString name = outboxOperationName(follower.op.kind);
    if (const QString number = outboxRecordNumber(payload); !number.isEmpty())
      name += QLatin1Char(' ') + number;
    notice.followers << name;
  }
  _countChanges(gone, -1);
  if (!followers.isEmpty())
    printLine(QStringLiteral("outbox: %1 operation(s) that followed %2 %3 dropped with it")
                  .arg(followers.size())
                  .arg(op.kind, op.id));
  Q_EMIT operationDropped(notice);
  Q_EMIT operationSettled(op.kind, QJsonDocument::fromJson(op.payload.toUtf8()).object());
  for (const StoredOutboxOp& follower : followers)
    Q_EMIT operationSettled(follower.op.kind,
                            QJsonDocument::fromJson(follower.op.payload.toUtf8()).object());
  return places;
}

bool OutboxService::_record(const OutboxOp& op, const std::function<void()>& change) {
  try {
    change();
  } catch (const OutboxStoreError& e) {
    _stall(QStringLiteral("the outcome of ") + op.kind + QStringLiteral(" ") + op.id +
           QStringLiteral(" could not be stored (") + QString::fromUtf8(e.what()) +
           QStringLiteral(")"));
    return false;
  }
  _setStalled(false);
  return true;
}

bool OutboxService::_removeDelivered(const StoredOutboxOp& row, const QJsonObject& payload) {
  try {
    _store().removeSoon(row.seq);
  } catch (const OutboxStoreError& e) {
    _removalsLost(QStringLiteral("the outcome of ") + row.op.kind + QStringLiteral(" ") +
                  row.op.id + QStringLiteral(" could not be stored (") +
                  QString::fromUtf8(e.what()) + QStringLiteral(")"));
    return false;
  }
  _setStalled(false);
  // It still waits, for the count and for the pages, until its removal is committed: a crash
  // before that sends it again, and a page told it settled would not show it waiting then.
  delivered_.append({row.op, payload});
  if (store_->removalsToCommit() >= kRemovalBatch) return _commitRemovals();
  if (!removalTimer_->isActive()) removalTimer_->start();
  return true;
}

bool OutboxService::_commitRemovals() {
  removalTimer_->stop();
  if (!store_) return true;
  try {
    store_->commitRemovals();
  } catch (const OutboxStoreError& e) {
    _removalsLost(QStringLiteral("the removal of delivered operations could not be stored (") +
                  QString::fromUtf8(e.what()) + QLatin1Char(')'));
    return false;
  }
  // Another change commits them first, and may have failed to.
  if (store_->takeRemovalsLost()) {
    _removalsLost(QStringLiteral("the removal of delivered operations could not be stored"));
    return false;
  }
  // Gone for good now: counted out and told settled in the same turn, so that a page reads its
  // record again before it counts what waits without them.
  const QList<Delivered> done = std::exchange(delivered_, {});
  if (done.isEmpty()) return true;
  QList<OutboxOp> ops;
  for (const Delivered& one : done) ops << one.op;
  _countChanges(ops, -1);
  for (const Delivered& one : done) Q_EMIT operationSettled(one.op.kind, one.payload);
  return true;
}

void OutboxService::_removalsLost(const QString& why) {
  store_->takeRemovalsLost();
  delivered_.clear();  // back in the queue
  _stall(why);
  // They are queued again, and sent again with their keys.
  try {
    _syncPendingCount();
  } catch (const OutboxStoreError&) {
    countedFor_.reset();  // counted at the next change that can be read
  }
}

bool OutboxService::_canRecord() {
  try {
    _store().checkCanWrite();
    return true;
  } catch (const OutboxStoreError& e) {
    _stall(QStringLiteral("the queue cannot be written (") + QString::fromUtf8(e.what()) +
           QStringLiteral(")"));
    return false;
  }
}

void OutboxService::_stall(const QString& why) {
  printLine(QStringLiteral("outbox: ") + why +
            QStringLiteral("; nothing more is sent until the queue can be written"));
  if (stalled_) return;
  _setStalled(true);
  _raise({OutboxStoreNotice::Kind::stalled, -1});
}

bool OutboxService::_writableAgain() {
  try {
    _store().checkWritable(QDateTime::fromMSecsSinceEpoch(floorMillis(clock_())));
    _setStalled(false);
    return true;
  } catch (const OutboxStoreError&) {
    return false;
  }
}

void OutboxService::_setStalled(bool stalled) {
  if (stalled == stalled_) return;
  stalled_ = stalled;
  Q_EMIT stalledChanged(stalled);
}

QList<OutboxStoreNotice> OutboxService::takeStoreNotices() {
  for (const QString& keptAs : std::exchange(untold_, {})) store_->markTold(keptAs);
  return std::exchange(notices_, {});
}

void OutboxService::_raise(const OutboxStoreNotice& notice) {
  notices_.append(notice);
  Q_EMIT storeNoticeRaised();
}

void OutboxService::sessionChanged() {
  // Called from a signal: a store failure ends here.
  try {
    _syncPendingCount();
  } catch (const OutboxStoreError& e) {
    printLine(QStringLiteral("outbox: pending count not read (") + QString::fromUtf8(e.what()) +
              QLatin1Char(')'));
  }
}

OutboxStore& OutboxService::_store() {
  if (store_ && store_->usable()) return *store_;
  if (!store_) store_ = std::make_unique<OutboxStore>(options_.databasePath, options_.busyTimeout);
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(floorMillis(clock_()));
  // A new file after a damaged one: the count is read anew.
  if (!store_->open(now).isEmpty()) countedFor_.reset();
  for (const OutboxStore::SetAside& aside : store_->takeSetAside()) {
    countedFor_.reset();
    untold_ << aside.keptAs;
    _raise({OutboxStoreNotice::Kind::setAside, aside.operations});
  }
  if (!earlierQueueChecked_) {
    earlierQueueChecked_ = true;
    _moveEarlierQueue(*store_);
  }
  lastIdMicros_ = std::max(lastIdMicros_, store_->highestIdMicros());
  return *store_;
}

void OutboxService::_moveEarlierQueue(OutboxStore& store) {
  if (!ServiceRegistry::current().isRegistered<PreferenceStore>()) return;
  PreferenceStore& prefs = locate<PreferenceStore>();
  try {
    const std::optional<QString> text = prefs.getString(kStoreKey);
    if (!text) return;
    const std::optional<QList<OutboxOp>> ops =
        text->isEmpty() ? QList<OutboxOp>() : OutboxOp::listFromJson(*text);
    if (!ops) {
      prefs.setString(kUnreadableKey, *text);
      printLine(QStringLiteral("outbox: stored queue unreadable, copied to ") + kUnreadableKey);
    } else if (!ops->isEmpty()) {
      // The text's digest commits with its operations: a run that stops before the key is
      // removed finds it next time and does not add them again.
      const QString digest = QString::fromLatin1(
          QCryptographicHash::hash(text->toUtf8(), QCryptographicHash::Sha256).toHex());
      if (store.fact(kMovedFact) != digest) store.appendAll(*ops, kMovedFact, digest);
    }
    prefs.remove(kStoreKey);
  } catch (const std::runtime_error& e) {
    // PreferenceStoreError or OutboxStoreError: the stored queue stays where it is, whole, and
    // the next start moves it.
    printLine(QStringLiteral("outbox: stored queue not moved to the database (") +
              QString::fromUtf8(e.what()) + QStringLiteral("), kept under ") + kStoreKey);
  }
}

void OutboxService::_syncPendingCount() {
  const OutboxSession session = session_();
  int count = 0;
  // Not current until it is made whole again (a read that throws leaves it to the next ask).
  countedFor_.reset();
  waiting_.clear();
  if (session.signedIn) {
    // Removed in the open batch, they wait until it commits; they were first in the queue.
    for (const Delivered& one : delivered_)
      if (belongsTo(one.op, session)) waiting_.add(one.op, one.payload);
    // Running postings are not the queue's yet.
    QSet<QString> running;
    for (const auto& [key, posting] : postings_)
      for (const OutboxOp& op : posting.ops) running.insert(op.id);
    OutboxStore& store = _store();
    const qint64 upTo = store.lastSeq();
    qint64 after = 0;
    while (after < upTo) {
      const QList<StoredOutboxOp> batch = store.readAfter(after, upTo, session.userId, kDrainBatch);
      if (batch.isEmpty()) break;
      for (const StoredOutboxOp& row : batch)
        if (!running.contains(row.op.id)) waiting_.add(row.op);
      after = batch.last().seq;
    }
    // The count is what the index holds: one read of the file makes both.
    count = waiting_.size();
  }
  countedFor_ = CountBasis{session.signedIn, session.userId};
  setPendingCount(count);
  Q_EMIT waitingChanged();
}

void OutboxService::_countChanges(const QList<OutboxOp>& ops, int delta) {
  const OutboxSession session = session_();
  if (!session.signedIn || !countedFor_ ||
      !(*countedFor_ == CountBasis{session.signedIn, session.userId})) {
    _syncPendingCount();
    return;
  }
  int change = 0;
  for (const OutboxOp& op : ops) {
    if (!belongsTo(op, session)) continue;
    change += delta;
    if (delta > 0)
      waiting_.add(op);
    else
      waiting_.remove(op.id);
  }
  setPendingCount(pendingCount_ + change);
  if (change != 0) Q_EMIT waitingChanged();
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
