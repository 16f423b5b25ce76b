#pragma once

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/async/co_guard.h"
#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/outbox_notice.h"
#include "core/outbox/outbox_op.h"
#include "core/outbox/outbox_store_notice.h"
#include "core/outbox/queue_follower.h"
#include "core/outbox/waiting_index.h"

class OutboxService;
class OutboxStore;
class OutboxStoreThread;
struct StoredOutboxOp;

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

// What waits in the queue could not be read (its file is locked by another program, or cannot
// be used now), so whether a posting must follow older work of its record is not known: it is
// neither sent nor kept.
class OutboxWaitingUnknownError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One operation to queue: its kind (the handler's name) and its payload.
struct OutboxRecord {
  QString kind;
  QJsonObject payload;
};

// How a posting recorded with `OutboxService::beginPosting` ended.
enum class PostingEnd {
  // It went through: its record goes; what follows it waits in the queue, to be sent next.
  done,
  // It did not get through: its record stays queued, as far as it came, for the replay.
  queued,
  // The server refused it: its record goes, and what follows it too, unsent.
  refused,
};

// A posting made in several calls, as its caller holds it across them (OutboxService::
// beginPosting). It acts on the queue only while the queue and the caller's `owner` (the
// repository's CoGuard) are both there: when the application ends while the posting waits for
// the server, it takes them down and the call comes back cancelled; the posting then touches
// neither, and its record stays as far as it came, so the next start resumes it. A cancelled
// call is no refusal.
class OutboxPosting {
 public:
  OutboxPosting() = default;
  // A posting that has no record of its own: a replay, whose steps go into the record being
  // replayed under `key`.
  OutboxPosting(OutboxService& outbox, CoGuard owner, QString key);

  const QString& key() const { return key_; }
  // Its record is stored: a crash leaves it to the next start.
  bool recorded() const { return recorded_; }
  // The queue or the owner went away while the posting ran: the caller must touch neither and
  // only pass its failure on.
  bool interrupted() const { return !outbox_ || (owner_ && !*owner_); }
  // The posting came a step further (OutboxService::postingStep); completes once the step is
  // stored (or could not be), so that the next step goes out after it.
  QCoro::Task<void> step(QJsonObject payload) const;
  // The posting has ended (OutboxService::endPosting); nothing when it was interrupted. Completes
  // once its record was changed. One that went through (`done`) with its record has what follows
  // it sent next by the queue; one without a record sends what follows it now, online, each part
  // under a key of its own, since no record can carry them: what does not get through is queued,
  // what the server refuses is announced as not applied (as the queue's replay would), and what
  // can be neither sent nor queued is announced as not applied.
  QCoro::Task<void> finish(PostingEnd how) const;
  // As `finish`, in the background: for a caller that cannot wait (a failure being handled).
  void end(PostingEnd how) const;

 private:
  friend class OutboxService;
  QPointer<OutboxService> outbox_;
  std::optional<CoGuard> owner_;
  QString key_;
  bool recorded_ = false;
  // Not recorded: what was to follow the posting from its record.
  QList<OutboxRecord> followers_;
};

// How often the queue's work is tried again while it cannot go: the replayer while the queue
// holds the signed-in user's operations (the first retry `first` after a drain that kept some, or
// after the first one was stored), and a page whose read after the queue failed. Each next try
// waits twice as long, at most `cap`.
struct OutboxRetryPace {
  std::chrono::milliseconds first = std::chrono::seconds(5);
  std::chrono::milliseconds cap = std::chrono::minutes(2);
};

// Where the queue lives and how it paces itself.
struct OutboxOptions {
  // The queue's SQLite file; empty: "outbox.sqlite" in the application's data folder.
  QString databasePath;
  // A drain whose replays finish at once lets the event loop run after this long, so that the
  // window stays responsive through a long queue.
  std::chrono::milliseconds drainSlice{10};
  // How long a statement waits for a lock that another program holds on the file.
  std::chrono::milliseconds busyTimeout{1000};
  // How often what could not go is tried again (the replayer's retry, a page's read again).
  OutboxRetryPace retryPace{};
};

// The offline queue: operations whose server call could not get through, stored in an SQLite
// database (OutboxStore) so they outlive the process, and replayed in order through the handler
// registered for their kind.
//
// Nothing is lost: `enqueue` returns once the operation is committed to disk. The removals of the
// operations a drain delivers are committed together, a few at a time (at most kRemovalBatch, or
// what was delivered in kRemovalWait, and at the drain's end), since a synced commit each would
// cost more than the sending itself; a crash in the middle of a drain replays at most those whose
// removal was not committed yet, and that replay carries the same Idempotency-Key as before (the
// operation's id), so a server that honours the header does not perform it twice. Each record names
// the user who queued it; a drain replays only the records of the user signed in (and records
// without an owner) and leaves the others in place. An operation that a drain gives up on (refused
// by the server, no handler, unreadable payload) is moved to the dropped table for support and
// announced with `operationDropped`.
//
// At its first use the service moves a queue that an earlier version kept under OUTBOX_OPS_V1 in
// the preference store into the database (one transaction, the key removed only after it
// committed); a text there that cannot be read is copied to OUTBOX_OPS_V1_UNREADABLE first.
class OutboxService : public QObject {
  Q_OBJECT
  // The number of stored operations that the signed-in user would replay: their own and those
  // without an owner; 0 while nobody is signed in. The home shell's banner shows it.
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)
  // Replay outcomes cannot be written at present: queued work is held back. The home shell's
  // banner shows it for as long as it lasts.
  Q_PROPERTY(bool stalled READ stalled NOTIFY stalledChanged)
 public:
  // Performs one operation again from its decoded payload; completes when it succeeded and
  // throws when it did not. It must not queue the operation again. `key` is the operation's
  // Idempotency-Key (its record's id, the key its first attempt was sent with): the handler
  // sends its state-changing call with it (CallOptions), so that a server that saw an earlier
  // attempt answers it again instead of performing it twice.
  using Handler = std::function<QCoro::Task<void>(QJsonObject payload, QString key)>;
  using SessionSource = std::function<OutboxSession()>;
  // The current time in microseconds since the epoch.
  using MicrosClock = std::function<qint64()>;

  static const QString kStoreKey;       // OUTBOX_OPS_V1, the queue of earlier versions
  static const QString kUnreadableKey;  // OUTBOX_OPS_V1_UNREADABLE
  // The fact that records which OUTBOX_OPS_V1 text was moved in, so that it is never moved twice.
  static const QString kMovedFact;
  // The removals of delivered operations committed together at most: what a crash may send again.
  static constexpr int kRemovalBatch = 64;
  // How long the first of them waits at most for the others to be committed with it.
  static constexpr std::chrono::milliseconds kRemovalWait{100};

  // The preference store (for the earlier versions' queue) is the registry's PreferenceStore,
  // looked up when the database is first opened. Without a clock the system time is used.
  explicit OutboxService(OutboxOptions options, SessionSource session, MicrosClock clock = {},
                         QObject* parent = nullptr);
  ~OutboxService() override;

  // Opens the queue and sets pendingCount. A database that cannot be opened now is reported on
  // the console and tried again at the next use.
  QCoro::Task<void> init();
  // Stores the handler under `kind`, replacing an earlier one.
  void registerHandler(const QString& kind, Handler handler);
  // A new operation key: unique and increasing like the records' ids. A call that may be queued
  // takes one before its first attempt, sends every attempt with it as its Idempotency-Key, and
  // is queued under it, so that its replay carries the same key.
  QString issueKey();
  // Queues one operation with the signed-in user as its owner, its id being `key` (one from
  // `issueKey`; empty: a new one). Returns once it is committed; throws OutboxStoreError when it
  // could not be, and OutboxNoOwnerError (writing nothing) when nobody is signed in.
  QCoro::Task<void> enqueue(QString kind, QJsonObject payload, QString key = {});
  // Queues what travels together, in one transaction: the first record leads, under `key` (empty:
  // a new one), and the others follow it. A follower is sent only after its leader went through;
  // when the leader is dropped, its followers are dropped with it, unsent, and the leader's
  // `operationDropped` notice names them. Throws as `enqueue`, storing nothing.
  QCoro::Task<void> enqueueGroup(QList<OutboxRecord> records, QString key = {});

  // A posting made in several calls, recorded before its first call as the very record its
  // replay would resume from, so that a run that stops part-way (a crash, a kill) leaves it
  // queued and the next drain finishes it. `records` as for `enqueueGroup`; the leader is the
  // posting, stored under `key`. While the posting runs, no drain sends it (a drain that reaches
  // it stops there) and it does not count as waiting (pendingCount, hasPending): it is not in
  // the queue's hands until `endPosting` gives it there.
  //
  // The posting goes out whether or not it could be recorded; the answer says which. With
  // nobody signed in it has no owner and is not recorded. When the record cannot be written (the
  // file read-only, locked by another program, the disk full) the queue stalls, which the banner
  // tells, and only this posting's resume after a crash is lost. `owner` goes with the caller
  // (see OutboxPosting); none: the posting lives as long as the queue.
  // Completes once the record is stored, or could not be.
  QCoro::Task<OutboxPosting> beginPosting(QList<OutboxRecord> records, QString key,
                                          std::optional<CoGuard> owner = std::nullopt);
  // The posting under `key` (one that runs, or the record a drain replays) came a step further:
  // its stored payload becomes `payload`; completes once it is written, so that the posting's
  // next call goes out only after the step it follows was stored. A store failure is reported on
  // the console only: the replay then repeats a step, with that step's key.
  QCoro::Task<void> postingStep(QString key, QJsonObject payload);
  // The posting under `key` that `beginPosting` recorded has ended; its record changes in the
  // background. A store failure is reported on the console only (the record then waits, and its
  // replay repeats its steps with their keys). Ended `queued`, it and its followers count as
  // waiting from now on (waitingChanged).
  QCoro::Task<void> endPosting(QString key, PostingEnd end);
  // Replays the queue as it stood when the drain began. True when it went through to the end
  // without a replay that may succeed later; false when such a replay failed (it and everything
  // after it stay queued) or another drain was running. A store failure in reading is thrown.
  //
  // When the outcome of a replay cannot be written (the file is read-only, locked by another
  // program, the disk is full), the drain stops before it sends anything further, answers false
  // and raises a `stalled` notice once; every later drain first checks that the file takes a
  // write and sends nothing (answering false) until it does. The operations whose outcome was
  // lost (with a batch of removals that failed to commit: the whole batch) are then sent again,
  // with their keys, so a server that honours the key does not do them twice.
  QCoro::Task<bool> drain();
  // Whether the signed-in user's queue holds an operation of `kind` whose payload `matches`
  // (false while nobody is signed in): a feature neither queues the same action twice nor sends
  // a posting ahead of older work of its record. A posting that runs online is not counted, nor
  // what follows it; a delivered operation is until its removal is committed.
  //
  // Answered from memory once what waits was read. Until then the answer is not guessed: the
  // queue is read first (waiting for the file as any statement does), and when it cannot be
  // read (locked by another program, unusable) OutboxWaitingUnknownError is thrown, so that the
  // posting is neither sent past an older operation nor kept, and the user does it again once
  // the queue is back. This is the one place where that unknown answer is decided.
  QCoro::Task<bool> hasPending(QString kind, std::function<bool(const QJsonObject&)> matches);
  // What waits of `kinds` for the signed-in user (nothing while nobody is signed in), each kind
  // in queue order, counted as hasPending counts; with `records`, only what waits for them. Both
  // answer from memory (WaitingIndex), kept by every change of the queue: the file is read only
  // when the index is made anew (at the open, for another user, after a lost batch).
  QList<QueuedOperation> waitingOf(const QStringList& kinds,
                                   const std::optional<WaitingRecords>& records = {});

  int pendingCount() const { return pendingCount_; }
  const OutboxRetryPace& retryPace() const { return options_.retryPace; }
  // The last connectivity flag the replayer received; true until the first one.
  bool online() const { return online_; }
  void setOnline(bool online) { online_ = online; }
  bool isBusy() const { return busy_; }

  // Someone signed in or out: the pending count follows the user.
  void sessionChanged();
  // Work was queued that should go now rather than at the next retry (it waits behind an older
  // operation the server may take at once). The replayer drains when online.
  void requestDrain() { Q_EMIT drainRequested(); }

  // The notices about the queue's file raised since the last call, in order; raised before
  // anybody listened (a damaged file found at start-up) they wait here. What a worker must see
  // of a copy set aside is told through `notices` until they acknowledge it.
  QList<OutboxStoreNotice> takeStoreNotices();
  // What the signed-in worker is to be told until they acknowledge it, oldest first: their
  // operations that a drain gave up on, and the copies set aside that held operations of theirs
  // (or of nobody's naming). Kept in the queue's file per worker, so that each is told at every
  // sign-in and start until that worker has seen it; read when the file is read for the worker
  // (noticesChanged). Empty while nobody is signed in.
  QList<OutboxNotice> notices() const { return told_; }
  // The signed-in worker has seen the notice about `about`: it is not told to them again. Other
  // workers it concerns are still told. Nothing while nobody is signed in.
  void acknowledge(const QString& about);
  // The signed-in worker has seen the notice of the copy kept as `keptAs` (see `acknowledge`).
  void acknowledgeSetAside(const QString& keptAs) { acknowledge(OutboxNotice::aboutCopy(keptAs)); }
  // What waits for the signed-in user has been read since the file was opened or the user
  // changed (true while nobody is signed in). Until then `waitingOf` and `hasPending` answer
  // nothing and the pages say that what waits is not known yet.
  bool waitingKnown() const;
  // The signed-in user's id; absent while nobody is signed in.
  std::optional<qint64> signedInUser() const;
  // Replay outcomes cannot be written at present.
  bool stalled() const { return stalled_; }

 Q_SIGNALS:
  void pendingCountChanged(int count);
  // What waits in the queue changed: an operation was queued, left it, or a posting that ran
  // online was handed to it. A page that counts what waits for its record (hasPending) counts
  // again; the count may be the same as before.
  void waitingChanged();
  void stalledChanged(bool stalled);
  // What `notices` holds changed.
  void noticesChanged();
  // One per operation that a drain dropped, after it was moved to the dropped table.
  // outboxDropWarning(notice) is the text to show.
  void operationDropped(const OutboxDropNotice& notice);
  // One per operation that left the queue in a drain, delivered or dropped, in the same turn as
  // the pending count. A delivered one leaves when its removal is committed, with the next few
  // (see the class): until then it still counts as waiting, since a crash would send it again.
  // A page that shows the record named in `payload` reads it again. The payload is empty when it
  // could not be read. `delivered` is false for one that was dropped (refused, unsendable):
  // nothing of it was applied.
  void operationSettled(const QString& kind, const QJsonObject& payload, bool delivered);
  // A notice about the queue's file waits in takeStoreNotices().
  void storeNoticeRaised();
  void drainRequested();
  // Someone signed in or out.
  void sessionSeen();

 private:
  friend class OutboxPosting;

  struct CountBasis {
    bool signedIn = false;
    std::optional<qint64> userId;
    bool operator==(const CountBasis&) const = default;
  };

  // An operation that left the queue: what `operationSettled` tells.
  struct Settled {
    OutboxOp op;
    QJsonObject payload;
    bool delivered = true;
  };
  // What lives on the store's thread (the store, and the removals of its open batch); defined
  // with the service.
  struct StoreSide;
  // What a job on the store's thread found beside its own answer.
  struct StoreReport;
  // What a job needs to open the store first, taken on the window's thread.
  struct OpenArgs;

  // Runs `job` on the store's thread (opening the store first when it is not) and completes with
  // its answer once it returned; the window's thread goes on meanwhile. What the job's commits
  // settled is told before the caller resumes.
  template <class Job>
  auto _inStore(const Job& job) -> QCoro::Task<decltype(job(std::declval<StoreSide&>()))>;
  OpenArgs _openArgs();
  // Takes on the window's thread what a job on the store's thread found: the store opened (with
  // what it set aside and the earlier queue moved in), removals committed or rolled back.
  void _afterStore(const StoreReport& report);
  void _finishEarlierMove(const StoreReport& report);
  // Operations whose leaving (removal or drop) was committed: counted out and told settled, in
  // the turn the commit returned. Every such path goes through here.
  void _settle(const QList<Settled>& gone);
  // Reads what waits anew (the index of it, and the pending count: waitingChanged), in turn
  // with the jobs posted to the store before it.
  QCoro::Task<void> _syncPendingCount();
  // Adds what waits for `session` as the store holds it to `into`: the delivered operations
  // whose removal is not committed first (they were first in the queue), then the stored ones
  // in one pass in queue order; run on the store's thread, payloads decoded there.
  static void _readWaiting(StoreSide& side, const OutboxSession& session, WaitingIndex& into);
  // Takes the index of what waits (and the pending count) that `_readWaiting` made, with the
  // notices kept for the worker.
  void _takeWaiting(const OutboxSession& session, WaitingIndex made,
                    const QList<StoredNotice>& notices);
  // `notice` is the signed-in worker's from now on (it is kept in the file, or could not be).
  void _tell(const OutboxNotice& notice);
  // The notices told are the signed-in worker's: another worker's are let go.
  void _followTold();
  // The worker told has acknowledged `notice` in this run.
  bool _acknowledged(const OutboxNotice& notice) const;
  // The index is the signed-in user's (or nobody's) as the window's thread has seen the queue.
  bool _waitingKnown() const;
  // The index of what waits; when it is not known for the signed-in user, an empty one, and a
  // read is started on the store's thread (never waited for here).
  const WaitingIndex& _waitingIndex();
  // `_syncPendingCount` in the background, for a caller that cannot wait, one at a time; a store
  // failure is said on the console.
  void _recountLater();
  // `ops` were stored (+1) or removed (-1) together.
  void _countChanges(const QList<OutboxOp>& ops, int delta);
  // Where a drain stands after one operation.
  enum class DrainStep {
    next,       // on with the next operation
    skip,       // it left with its leader earlier in this drain: on with the next one
    readAgain,  // someone else signed in: read on with their operations
    end,        // nobody is signed in any more: the drain ends here
    stop,       // it is kept, or its outcome was not stored: the drain ends, answering false
  };
  // What one drain has passed so far.
  struct DrainPass {
    // The place of the last operation it reached.
    qint64 after = 0;
    // The places of operations dropped with their leader.
    QSet<qint64> droppedWith;
  };
  // Whether the operation at `row` may be replayed now, by the user who was signed in when its
  // batch was read.
  DrainStep _mayReplay(const StoredOutboxOp& row, const OutboxSession& reader, DrainPass& pass);
  // Replays one operation and records what became of it: removed, kept with its attempt
  // counted, or dropped.
  QCoro::Task<DrainStep> _replay(StoredOutboxOp row, DrainPass& pass);
  // Drops the operation at `seq` with those that follow it and records that; `stop` when the
  // store would not take it.
  QCoro::Task<DrainStep> _dropRecorded(qint64 seq, OutboxOp op, OutboxDropNotice notice,
                                       DrainPass& pass);
  // A drop to be written: the operation at `seq` and those that follow it go to the dropped
  // table.
  struct LostDrop {
    qint64 seq = 0;
    OutboxOp op;
    OutboxDropNotice notice;
    qint64 droppedAtMs = 0;
  };
  // Writes `drop`, then announces it and tells it settled; answers the followers' places, none
  // when the store would not take it (the queue then stalls).
  QCoro::Task<std::optional<QList<qint64>>> _recordDrop(LostDrop drop);
  // The body of `drain`.
  QCoro::Task<bool> _drainQueue();
  // Stores `records` as one group (owner: the signed-in user); answers the leader's place. When
  // `stored` is given the operations are not counted as waiting but handed back there.
  QCoro::Task<qint64> _appendGroup(QList<OutboxRecord> records, QString key,
                                   QList<OutboxOp>* stored = nullptr);
  // Sends, each under a key of its own, what was to follow a posting that went through without a
  // record; queues what does not get through and announces what can be neither sent nor queued.
  QCoro::Task<void> _sendFollowers(QString key, QList<OutboxRecord> followers);
  // Keeps the notice of `notice` (about the operation `id`, which has no record) for the
  // signed-in worker, and tells it.
  QCoro::Task<void> _keepNotice(QString id, OutboxDropNotice notice);
  // Runs `change` on the store's thread, which records what became of a replay; false (the
  // drain then stops) when the store would not take it.
  QCoro::Task<bool> _record(OutboxOp op, const std::function<void(StoreSide&)>& change);
  // A delivered operation's removal joins the batch, which is committed when it is full; false
  // (the drain then stops) when the store would not take it.
  QCoro::Task<bool> _removeDelivered(StoredOutboxOp row, QJsonObject payload);
  // Commits the removals of delivered operations gathered so far (told settled as they commit);
  // false when they could not be committed: they are queued again.
  QCoro::Task<bool> _commitRemovals();
  // The gathered removals were rolled back: the queue stalls and counts anew.
  void _removalsLost(const QString& why);
  // The outcome of a send could not be written: the queue stalls, and the next drain writes it
  // (or at least a write goes through) before it sends anything.
  void _outcomeLost(const QString& why);
  // Writes the outcomes that could not be written (removals, drops), then a fact of its own;
  // false when the store would not take them yet.
  QCoro::Task<bool> _recordLostOutcomes();
  // Whether a replay's outcome could be stored now; stalls the queue when not.
  QCoro::Task<bool> _canRecord();
  // Nothing more is sent until the queue takes a write again: said on the console, and told
  // once per stall.
  void _stall(const QString& why);
  void _raise(const OutboxStoreNotice& notice);
  void _setStalled(bool stalled);

  QString nextId(qint64 nowMicros);
  void setPendingCount(int count);

  OutboxOptions options_;
  SessionSource session_;
  MicrosClock clock_;
  // Touched only on the store's thread, by the jobs posted there.
  std::unique_ptr<StoreSide> side_;
  std::unique_ptr<OutboxStoreThread> storeThread_;
  // The store was opened once: the ids it holds are known.
  bool opened_ = false;
  bool earlierQueueChecked_ = false;
  std::map<QString, Handler> handlers_;
  bool busy_ = false;
  bool online_ = true;
  int pendingCount_ = 0;
  // Whose operations pendingCount counts; absent until first counted.
  std::optional<CountBasis> countedFor_;
  // What pendingCount counts, by kind and record: kept by the same changes as the count.
  WaitingIndex waiting_;
  QList<OutboxStoreNotice> notices_;
  // What the signed-in worker is told (see `notices`), and for whom it was read.
  QList<OutboxNotice> told_;
  std::optional<qint64> toldFor_;
  // Acknowledged in this run, by whom and about what: a read of the file posted before the
  // acknowledgement was written does not bring it back to that worker.
  QSet<std::pair<qint64, QString>> acknowledged_;
  // A read of what waits runs in the background (_recountLater), and another is owed after it.
  bool recounting_ = false;
  bool recountAgain_ = false;
  // Reads of what waits on their way (_syncPendingCount).
  int syncing_ = 0;
  bool stalled_ = false;
  // Commits the gathered removals kRemovalWait after the first of them.
  QTimer* removalTimer_ = nullptr;
  // A drain stops when the outcome of a replay could not be stored, and the next one sends
  // nothing before a write went through again: set while that is to be checked.
  bool outcomeLost_ = false;
  // Drops whose move to the dropped table could not be written, in order.
  QList<LostDrop> lostDrops_;
  // The highest id issued here or stored in the database, in microseconds.
  qint64 lastIdMicros_ = 0;
  // A posting that runs in this process: its record's place and what was stored for it.
  struct RunningPosting {
    qint64 seq = 0;
    QList<OutboxOp> ops;
  };
  // The postings that run in this process, by key.
  std::map<QString, RunningPosting> postings_;
  // The record a drain replays now, if any: its key and place.
  std::optional<std::pair<QString, qint64>> replaying_;
};
