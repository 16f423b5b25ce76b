#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/outbox/outbox_notice.h"
#include "core/outbox/outbox_op.h"
#include "core/outbox/outbox_store_notice.h"

class QSqlError;
class QSqlQuery;

// A read or write of the offline queue's database that did not go through.
class OutboxStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The queue's file was written by a later version of the program: it is left as it is, and the
// queue is not available to this one.
class OutboxStoreLaterVersionError : public OutboxStoreError {
 public:
  using OutboxStoreError::OutboxStoreError;
};

// One stored operation and its place in the queue; operations are replayed in `seq` order.
struct StoredOutboxOp {
  qint64 seq = 0;
  OutboxOp op;
};

// An operation that a drain gave up on, as kept for support.
struct DroppedOutboxOp {
  // As last replayed: its attempt count includes that replay.
  OutboxOp op;
  qint64 droppedAtMs = 0;
  bool refusedByServer = false;
  QString reason;
};

// The offline queue's SQLite database (through Qt SQL): the table of queued operations, one row
// each, the table of dropped ones, and a few facts about the queue (the highest id issued, what
// was moved in from an older store).
//
// Every change is one committed transaction that is on disk when the call returns (SQLite's
// rollback journal, synchronous commits): a crash in the middle of one leaves a journal that
// whichever program opens the file next rolls back, so a crash loses nothing that a call reported
// done. The one exception is asked for by name: `removeSoon` gathers the removals of delivered
// operations into one transaction that `commitRemovals` ends. A file that is not a readable
// database of the queue is kept aside, never deleted. Single-threaded: use it on the thread that
// opened it (the queue's own thread, OutboxStoreThread).
class OutboxStore {
 public:
  // `busyTimeout`: how long a statement waits for a lock that another program holds on the file
  // before it fails.
  OutboxStore(QString path, std::chrono::milliseconds busyTimeout);
  ~OutboxStore();
  OutboxStore(const OutboxStore&) = delete;
  OutboxStore& operator=(const OutboxStore&) = delete;

  // "outbox.sqlite" in the application's data folder.
  static QString defaultPath();
  // The version of the tables this store keeps, recorded in the file (PRAGMA user_version) so
  // that a later change of them knows what it starts from. 0 is a file of the versions that
  // did not record it; 2 added the notices kept for the workers until they have seen them.
  static constexpr int kSchemaVersion = 2;

  // Open, sound, and not refused a write as read-only. SQLite opens a file it may not write
  // read-only and keeps it so even once the file can be written: after such a refusal the next
  // `open` opens it again.
  bool usable() const { return open_ && !damaged_ && !readOnly_; }

  // What the last `open` set aside: the name it was kept under and how many queued operations
  // it held that were not sent (negative: that could not be read).
  struct SetAside {
    QString keptAs;
    int operations = -1;
    // How many each owner had, when they could be read.
    QList<OutboxOwnerCount> owners;
  };

  // Opens the database unless it is `usable`, bringing its tables up to this version's (see
  // `kSchemaVersion`). A file that an earlier version kept with a write-ahead log is taken over
  // as it stands: SQLite applies the log as it opens the file, and the file then moves to the
  // rollback journal. A file that cannot be read as a database, whose indexes disagree with their
  // tables, whose tables and indexes are not defined exactly as this program defines them (the
  // stored definition compared byte for byte), or that a statement found damaged, is renamed to
  // "<path>.unreadable-<now as yyyyMMdd-HHmmss>" (with its journal) and a new database is started;
  // answers that name then, else an empty text. Throws OutboxStoreError when no database can be
  // opened (the file locked by another program, no space, no folder, written by a later version:
  // such a file is not written to at all).
  QString open(const QDateTime& now);
  // What was set aside and whose notices are not kept yet (`markTold`), oldest first, also by
  // earlier runs: one that stopped before they were kept keeps them at the next start. Each is
  // answered once per store.
  QList<SetAside> takeSetAside();
  // The notices of the copy kept as `keptAs` are kept (`keepNotices`): its mark goes.
  static void markTold(const QString& keptAs);

  // Writes and commits a fact of its own, to learn whether the file takes writes now; throws
  // OutboxStoreError when it does not (read-only, locked by another program, disk full).
  void checkWritable(const QDateTime& now);

  // Makes a change and rolls it back, to learn without storing anything whether a change could
  // be stored now; throws OutboxStoreError when it could not (the file opened read-only, locked
  // by another program).
  void checkCanWrite();

  // Appends `op` (one committed insert) and answers its place.
  qint64 append(const OutboxOp& op);
  // Appends `ops` in their order in one transaction, the first leading the others: they follow
  // it (see `followersOf`). Answers the leader's place.
  qint64 appendGroup(const QList<OutboxOp>& ops);
  // The operations that follow the one at `leader`, in order.
  QList<StoredOutboxOp> followersOf(qint64 leader);
  // The operations with a place in (after, upTo], in order, at most `limit`, owned by `owner` or
  // by nobody.
  QList<StoredOutboxOp> readAfter(qint64 after, qint64 upTo, std::optional<qint64> owner,
                                  int limit);
  // The place of the last stored operation; 0 when the queue is empty.
  qint64 lastSeq();
  // Removes the operation at `seq`; those that followed it stay, on their own now.
  void remove(qint64 seq);
  // Removes the operation at `seq` as `remove` does, in a transaction that stays open for the
  // removals that come next, until `commitRemovals` (or any other change) commits them together:
  // reads here see them at once, other programs and a crash only once committed. What a crash
  // loses of them is sent again, with its key.
  void removeSoon(qint64 seq);
  // Commits the removals gathered by `removeSoon`. When that fails they are rolled back (they
  // are queued again) and OutboxStoreError is thrown.
  void commitRemovals();
  // The removals gathered and not committed yet.
  int removalsToCommit() const { return int(removing_.size()); }
  // The places of gathered removals committed since the last call, whoever committed them (any
  // other change commits them first).
  QList<qint64> takeCommittedRemovals() { return std::exchange(committed_, {}); }
  // The places of gathered removals rolled back since the last call (also when another change,
  // which commits them first, failed to): they are queued again.
  QList<qint64> takeLostRemovals() { return std::exchange(lost_, {}); }
  // Removes the operation at `seq` and those that follow it, in one transaction.
  void removeGroup(qint64 seq);
  void setAttempts(qint64 seq, qint64 attempts);
  // Rewrites the payload of the operation at `seq` (one committed update).
  void setPayload(qint64 seq, const QString& payload);
  // Moves the operation at `seq` and those that follow it into the dropped table, in one
  // transaction; answers the followers as they were stored. What `tell` makes of the followers
  // is kept as the notice of it in the same transaction, so that the worker is told of the drop
  // whenever the process ends after it.
  QList<StoredOutboxOp> moveToDropped(
      qint64 seq, const DroppedOutboxOp& dropped,
      const std::function<std::optional<StoredNotice>(const QList<StoredOutboxOp>&)>& tell = {});

  // Keeps `notices` (one transaction); one that is kept already for the same worker and about
  // the same thing is not kept twice.
  void keepNotices(const QList<StoredNotice>& notices);
  // The notices kept for `reader` and for whoever signs in (unless the reader has seen it), oldest
  // first, one per `about`.
  QList<StoredNotice> noticesFor(std::optional<qint64> reader);
  // `reader` has seen the notice about `about`: theirs goes, and one told to whoever signs in is
  // not told to them again; other workers' stay. Nothing without a reader.
  void removeNotice(const QString& about, std::optional<qint64> reader);

  // The highest id time in microseconds ever stored here; 0 when none.
  qint64 highestIdMicros();

  // A fact about the queue kept beside it; absent when never set.
  std::optional<QString> fact(const QString& key);
  // Appends `ops` in their order and sets the fact `key` to `value`, all in one transaction.
  void appendAll(const QList<OutboxOp>& ops, const QString& key, const QString& value);

 private:
  enum class Statement;
  static const char* sqlOf(Statement statement);

  void openConnection();
  void closeConnection();
  QString keepAside(const QDateTime& now);
  // The name a copy set aside now is kept under (free of earlier ones).
  QString asideName(const QDateTime& now) const;
  // Moves the file to the rollback journal and its tables to this version's, after checking what
  // SQLite does not check by itself.
  void takeOver();
  // The file's version as read through a read-only connection, which writes nothing (a log
  // included); absent when it cannot be read so.
  std::optional<int> versionUntouched() const;
  // Compares the stored definition of every table and index this program makes with the one it
  // makes: any difference is damage.
  void checkDefinitions();
  // Prepares every statement, finding a table or column of this program's that is missing.
  void checkShape();
  // Marks the file damaged by `finding` and throws.
  [[noreturn]] void damagedBy(const QString& finding);
  // The operations a database set aside at `path` holds, with their owners; negative when they
  // cannot be read.
  SetAside countOpsIn(const QString& path) const;
  // Throws the error as OutboxStoreError, first marking the file damaged when the error says so
  // (or, with `damageIfCantOpen`, when something that is no database stands at the path).
  [[noreturn]] void fail(const QSqlError& error, bool damageIfCantOpen);
  QSqlQuery& prepared(Statement statement);
  void exec(QSqlQuery& query);
  void execText(const QString& sql);
  void begin();
  void commit();
  void rollback();
  // Runs `body` in one transaction: committed when it returns, rolled back when it throws.
  template <class Body>
  void inTransaction(Body body);
  void insertOp(const OutboxOp& op);
  void insertDropped(const DroppedOutboxOp& dropped);
  void insertNotice(const StoredNotice& notice);
  void removeRow(qint64 seq);
  // Forgets the links of the operation at `seq`, as leader and as follower.
  void unlink(qint64 seq);
  void raiseHighestId(qint64 micros);

  QString path_;
  std::chrono::milliseconds busyTimeout_;
  // The name of this store's connection in Qt's table of connections.
  QString connectionName_;
  bool open_ = false;
  // Prepared once per connection, by statement.
  std::map<int, std::unique_ptr<QSqlQuery>> statements_;
  bool damaged_ = false;
  bool readOnly_ = false;
  // The places removed in the transaction that `removeSoon` keeps open.
  QList<qint64> removing_;
  QList<qint64> committed_;
  QList<qint64> lost_;
  // What was found wrong with the file, for the console line.
  QString damage_;
  // The copies set aside that `takeSetAside` answered.
  QSet<QString> announced_;
};
