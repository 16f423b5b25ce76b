#include "core/outbox/outbox_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>

#include "core/outbox/outbox_log_check.h"
#include "core/utilities/console.h"

namespace {

// SQLite's result codes for a file that is not, or no longer, a sound database.
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;

const QString kLastIdFact = QStringLiteral("last_id");
// Beside the database: "1" while its write-ahead log may hold changes that no other program has
// seen, "0" (or no file) once the log was emptied.
const QLatin1String kLogMarkSuffix("-logmark");
// Beside a copy set aside until the user was told about it.
const QLatin1String kUntoldSuffix("-untold");

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ops ("
    " seq INTEGER PRIMARY KEY, id TEXT NOT NULL, kind TEXT NOT NULL, payload TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, attempts INTEGER NOT NULL, user_id INTEGER)",
    "CREATE INDEX IF NOT EXISTS ops_by_user ON ops (user_id)",
    "CREATE TABLE IF NOT EXISTS dropped ("
    " seq INTEGER PRIMARY KEY, id TEXT NOT NULL, kind TEXT NOT NULL, payload TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, attempts INTEGER NOT NULL, user_id INTEGER,"
    " dropped_at INTEGER NOT NULL, refused INTEGER NOT NULL, reason TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS facts (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    // An operation that travels with another one (its leader): sent after it, dropped with it.
    "CREATE TABLE IF NOT EXISTS followers (seq INTEGER PRIMARY KEY, leader INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS followers_by_leader ON followers (leader)",
};

QVariant ownerValue(const std::optional<qint64>& owner) {
  return owner ? QVariant(*owner) : QVariant(QMetaType(QMetaType::LongLong));
}

// Binds the six columns of an operation, in the order the inserts name them: id, kind, payload,
// created_at, attempts, user_id.
void bindOp(QSqlQuery& q, const OutboxOp& op) {
  q.bindValue(0, op.id);
  q.bindValue(1, op.kind);
  q.bindValue(2, op.payload);
  q.bindValue(3, op.createdAt.toMSecsSinceEpoch());
  q.bindValue(4, op.attempts);
  q.bindValue(5, ownerValue(op.userId));
}

// The op held by six columns of `q` from `first` on: id, kind, payload, created_at, attempts,
// user_id.
OutboxOp opFrom(const QSqlQuery& q, int first) {
  OutboxOp op;
  op.id = q.value(first).toString();
  op.kind = q.value(first + 1).toString();
  op.payload = q.value(first + 2).toString();
  op.createdAt = QDateTime::fromMSecsSinceEpoch(q.value(first + 3).toLongLong(), Qt::LocalTime);
  op.attempts = q.value(first + 4).toLongLong();
  if (!q.value(first + 5).isNull()) op.userId = q.value(first + 5).toLongLong();
  return op;
}

}  // namespace

enum class OutboxStore::Statement {
  begin,
  commit,
  rollback,
  insertOp,
  raiseLastId,
  readAfter,
  readOwnerless,
  lastSeq,
  remove,
  setAttempts,
  insertDropped,
  countFor,
  countOwnerless,
  fact,
  setFact,
  insertFollower,
  followersOf,
  unlink,
  setPayload,
};

const char* OutboxStore::sqlOf(Statement statement) {
  switch (statement) {
    case Statement::begin:
      return "BEGIN IMMEDIATE";
    case Statement::commit:
      return "COMMIT";
    case Statement::rollback:
      return "ROLLBACK";
    case Statement::insertOp:
      return "INSERT INTO ops (id, kind, payload, created_at, attempts, user_id)"
             " VALUES (?, ?, ?, ?, ?, ?)";
    case Statement::raiseLastId:
      return "INSERT INTO facts (key, value) VALUES ('last_id', ?) ON CONFLICT (key) DO UPDATE"
             " SET value = excluded.value"
             " WHERE CAST(excluded.value AS INTEGER) > CAST(value AS INTEGER)";
    case Statement::readAfter:
      return "SELECT seq, id, kind, payload, created_at, attempts, user_id FROM ops"
             " WHERE seq > ? AND seq <= ? AND (user_id IS NULL OR user_id = ?)"
             " ORDER BY seq LIMIT ?";
    case Statement::readOwnerless:
      return "SELECT seq, id, kind, payload, created_at, attempts, user_id FROM ops"
             " WHERE seq > ? AND seq <= ? AND user_id IS NULL ORDER BY seq LIMIT ?";
    case Statement::lastSeq:
      return "SELECT COALESCE(MAX(seq), 0) FROM ops";
    case Statement::remove:
      return "DELETE FROM ops WHERE seq = ?";
    case Statement::setAttempts:
      return "UPDATE ops SET attempts = ? WHERE seq = ?";
    case Statement::insertDropped:
      return "INSERT INTO dropped (id, kind, payload, created_at, attempts, user_id, dropped_at,"
             " refused, reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    case Statement::countFor:
      return "SELECT COUNT(*) FROM ops WHERE user_id IS NULL OR user_id = ?";
    case Statement::countOwnerless:
      return "SELECT COUNT(*) FROM ops WHERE user_id IS NULL";
    case Statement::fact:
      return "SELECT value FROM facts WHERE key = ?";
    case Statement::setFact:
      return "INSERT INTO facts (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET"
             " value = excluded.value";
    case Statement::insertFollower:
      return "INSERT INTO followers (seq, leader) VALUES (?, ?)";
    case Statement::followersOf:
      return "SELECT o.seq, o.id, o.kind, o.payload, o.created_at, o.attempts, o.user_id"
             " FROM followers f JOIN ops o ON o.seq = f.seq WHERE f.leader = ? ORDER BY o.seq";
    case Statement::unlink:
      return "DELETE FROM followers WHERE seq = ? OR leader = ?";
    case Statement::setPayload:
      return "UPDATE ops SET payload = ? WHERE seq = ?";
  }
  return "";
}

OutboxStore::OutboxStore(QString path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {
  static std::atomic<int> serial{0};
  connectionName_ = QStringLiteral("outbox-%1").arg(++serial);
}

OutboxStore::~OutboxStore() {
  closeConnection();
}

QString OutboxStore::defaultPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("outbox.sqlite"));
}

QString OutboxStore::open(const QDateTime& now) {
  if (usable()) return {};
  if (readOnly_) closeConnection();
  QString keptAs;
  if (!open_) checkLog();
  if (damaged_) {
    closeConnection();
    keptAs = keepAside(now);
  }
  for (bool first = true;; first = false) {
    try {
      openConnection();
      return keptAs;
    } catch (const OutboxStoreError&) {
      closeConnection();
      if (!damaged_ || !first) throw;
      keptAs = keepAside(now);
    }
  }
}

void OutboxStore::openConnection() {
  damaged_ = false;
  readOnly_ = false;
  QDir().mkpath(QFileInfo(path_).absolutePath());
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    open_ = true;
    if (!db.isValid())
      throw OutboxStoreError("the SQLite driver of Qt SQL is not installed (libqt6sql6-sqlite)");
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout_.count()));
    if (!db.open()) fail(db.lastError(), QFileInfo::exists(path_));
  }
  // The write-ahead log makes a commit one synchronous append; FULL syncs it at every commit, so
  // a change that returned survives a power cut too.
  execText(QStringLiteral("PRAGMA journal_mode = WAL"));
  execText(QStringLiteral("PRAGMA synchronous = FULL"));
  // A log started anew is cut to what it holds, so no frames of an older one linger after it
  // (they would look like lost commits to checkLog).
  execText(QStringLiteral("PRAGMA journal_size_limit = 0"));
  for (const char* sql : kSchema) execText(QString::fromLatin1(sql));
  QSqlQuery check(QSqlDatabase::database(connectionName_, false));
  if (!check.exec(QStringLiteral("PRAGMA quick_check(1)"))) fail(check.lastError(), true);
  if (!check.next() || check.value(0).toString() != QLatin1String("ok")) {
    damaged_ = true;
    damage_ = check.value(0).toString();
    throw OutboxStoreError("the queue database is damaged: " + damage_.toStdString());
  }
}

void OutboxStore::closeConnection() {
  statements_.clear();
  if (!open_) return;
  // A store that ends leaves no log behind (SQLite would do so itself as its last connection
  // closes, unless another program is reading the file).
  if (!damaged_) checkpoint();
  {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  open_ = false;
  // A connection that never got a change through (opened read-only) leaves no log to look for.
  const QFileInfo log(path_ + QStringLiteral("-wal"));
  if (!damaged_ && (!log.exists() || log.size() == 0)) {
    try {
      markLog(false);
    } catch (const OutboxStoreError&) {
    }
  }
}

QString OutboxStore::asideName(const QDateTime& now) const {
  const QString base =
      path_ + QStringLiteral(".unreadable-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = base;
  for (int n = 2; QFileInfo::exists(target); ++n) target = base + QStringLiteral("-%1").arg(n);
  return target;
}

QString OutboxStore::keepAside(const QDateTime& now) {
  const QString target = asideName(now);
  // Written before anything moves, and removed once the user was told: a run that stops in
  // between tells at the next start.
  QSaveFile untold(target + kUntoldSuffix);
  if (!untold.open(QIODevice::WriteOnly) || untold.write(logDamaged_ ? "log" : "file") < 0 ||
      !untold.commit())
    throw OutboxStoreError("the unreadable queue database " + path_.toStdString() +
                           " could not be moved aside: " + untold.errorString().toStdString());
  // A log whose database is gone (a run stopped while it set them aside) goes too: SQLite would
  // apply it to the new database.
  if (QFileInfo::exists(path_) && !QDir().rename(path_, target)) {
    QFile::remove(target + kUntoldSuffix);
    throw OutboxStoreError("the unreadable queue database " + path_.toStdString() +
                           " could not be moved aside");
  }
  logMarked_ = false;
  for (const char* suffix : {"-wal", "-shm", "-journal", "-logmark"}) {
    const QString companion = path_ + QLatin1String(suffix);
    if (QFileInfo::exists(companion)) QDir().rename(companion, target + QLatin1String(suffix));
  }
  printLine(QStringLiteral("outbox: queue database ") + path_ + QStringLiteral(" unreadable (") +
            damage_ + QStringLiteral("), kept as ") + target +
            QStringLiteral("; a new queue was started"));
  damaged_ = false;
  logDamaged_ = false;
  return target;
}

QList<OutboxStore::SetAside> OutboxStore::takeSetAside() {
  const QFileInfo db(path_);
  QStringList names = db.dir().entryList(
      {db.fileName() + QStringLiteral(".unreadable-*") + kUntoldSuffix}, QDir::Files, QDir::Name);
  QList<SetAside> untold;
  for (const QString& name : names) {
    const QString keptAs = db.dir().filePath(name.chopped(kUntoldSuffix.size()));
    if (announced_.contains(keptAs)) continue;
    announced_.insert(keptAs);
    QFile reason(keptAs + kUntoldSuffix);
    // What SQLite reads of a queue whose log is damaged is no count of the operations that were
    // waiting: it lacks those the damage took and may hold some already delivered.
    const bool fromLog = !reason.open(QIODevice::ReadOnly) || reason.readAll() == "log";
    untold.append({keptAs, fromLog ? -1 : countOpsIn(keptAs)});
  }
  return untold;
}

void OutboxStore::markTold(const QString& keptAs) {
  QFile::remove(keptAs + kUntoldSuffix);
}

void OutboxStore::checkLog() {
  QFile mark(path_ + kLogMarkSuffix);
  logMarked_ = mark.open(QIODevice::ReadOnly) && mark.read(1) == "1";
  QFile log(path_ + QStringLiteral("-wal"));
  if (!log.exists()) {
    if (!logMarked_ || !QFileInfo::exists(path_)) return;
    // The log this store left was taken into the database by another program that opened the
    // file first and removed the log at its last close, unchecked: had the log been damaged,
    // SQLite kept only what came before the damage, and nothing can tell that now. (A log this
    // store empties stays in place, empty.)
    damaged_ = true;
    logDamaged_ = true;
    damage_ = QStringLiteral(
        "its write-ahead log was applied by another program before it could be checked:"
        " committed changes may be lost");
    return;
  }
  if (log.size() == 0 || !log.open(QIODevice::ReadOnly)) return;
  if (!logLosesCommits(log.readAll())) return;
  damaged_ = true;
  logDamaged_ = true;
  damage_ = QStringLiteral("its write-ahead log is damaged: committed changes would be lost");
}

void OutboxStore::markLog(bool outstanding) {
  if (logMarked_ == outstanding) return;
  QSaveFile mark(path_ + kLogMarkSuffix);
  if (!mark.open(QIODevice::WriteOnly) || mark.write(outstanding ? "1" : "0") != 1 ||
      !mark.commit())
    throw OutboxStoreError("the mark of the queue's write-ahead log could not be written: " +
                           mark.errorString().toStdString());
  logMarked_ = outstanding;
}

bool OutboxStore::checkpoint() {
  if (!usable()) return false;
  QSqlQuery q(QSqlDatabase::database(connectionName_, false));
  // The first column is 1 when another connection kept it from finishing.
  if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !q.next() ||
      q.value(0).toInt() != 0)
    return false;
  try {
    markLog(false);
  } catch (const OutboxStoreError&) {
    // The mark stays set: the next open finds an empty log and sets the queue aside, which
    // loses nothing without a word.
  }
  return true;
}

int OutboxStore::countOpsIn(const QString& path) const {
  const QString name = connectionName_ + QStringLiteral("-aside");
  int count = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ops")) && q.next())
        count = q.value(0).toInt();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return count;
}

void OutboxStore::checkWritable(const QDateTime& now) {
  inTransaction([&] {
    QSqlQuery& q = prepared(Statement::setFact);
    q.bindValue(0, QStringLiteral("written_at"));
    q.bindValue(1, QString::number(now.toMSecsSinceEpoch()));
    exec(q);
  });
}

void OutboxStore::checkCanWrite() {
  // Taking the write lock is not enough: SQLite grants it on a file it opened read-only and
  // refuses only the first change.
  begin();
  try {
    QSqlQuery& q = prepared(Statement::setFact);
    q.bindValue(0, QStringLiteral("write_check"));
    q.bindValue(1, QStringLiteral("1"));
    exec(q);
  } catch (...) {
    if (open_ && !damaged_) rollback();
    throw;
  }
  rollback();
}

void OutboxStore::fail(const QSqlError& error, bool damageIfCantOpen) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
  if (ok && code == kSqliteReadOnly) readOnly_ = true;
  if (ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase ||
             (code == kSqliteCantOpen && damageIfCantOpen))) {
    damaged_ = true;
    damage_ = error.text();
  }
  throw OutboxStoreError("offline queue database: " + error.text().toStdString());
}

QSqlQuery& OutboxStore::prepared(Statement statement) {
  if (!open_ || damaged_) throw OutboxStoreError("the offline queue database is not open");
  std::unique_ptr<QSqlQuery>& query = statements_[static_cast<int>(statement)];
  if (!query) {
    auto made = std::make_unique<QSqlQuery>(QSqlDatabase::database(connectionName_, false));
    made->setForwardOnly(true);
    if (!made->prepare(QString::fromLatin1(sqlOf(statement)))) fail(made->lastError(), false);
    query = std::move(made);
  }
  return *query;
}

void OutboxStore::exec(QSqlQuery& query) {
  if (!query.exec()) fail(query.lastError(), false);
}

void OutboxStore::execText(const QString& sql) {
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  if (!query.exec(sql)) fail(query.lastError(), true);
}

void OutboxStore::begin() {
  QSqlQuery& query = prepared(Statement::begin);
  markLog(true);
  exec(query);
}

void OutboxStore::commit() {
  exec(prepared(Statement::commit));
}

void OutboxStore::rollback() {
  // Nothing to add when this fails too: the first failure is the one reported, and SQLite rolls
  // back an unfinished transaction itself when the connection closes.
  QSqlQuery& query = prepared(Statement::rollback);
  query.exec();
}

template <class Body>
void OutboxStore::inTransaction(Body body) {
  begin();
  try {
    body();
    commit();
  } catch (...) {
    if (open_ && !damaged_) rollback();
    throw;
  }
}

void OutboxStore::insertOp(const OutboxOp& op) {
  QSqlQuery& q = prepared(Statement::insertOp);
  bindOp(q, op);
  exec(q);
}

void OutboxStore::raiseHighestId(qint64 micros) {
  QSqlQuery& q = prepared(Statement::raiseLastId);
  q.bindValue(0, QString::number(micros));
  exec(q);
}

qint64 OutboxStore::append(const OutboxOp& op) {
  return appendGroup({op});
}

qint64 OutboxStore::appendGroup(const QList<OutboxOp>& ops) {
  qint64 leader = 0;
  inTransaction([&] {
    qint64 highest = 0;
    for (const OutboxOp& op : ops) {
      insertOp(op);
      const qint64 seq = prepared(Statement::insertOp).lastInsertId().toLongLong();
      if (leader == 0) {
        leader = seq;
      } else {
        QSqlQuery& link = prepared(Statement::insertFollower);
        link.bindValue(0, seq);
        link.bindValue(1, leader);
        exec(link);
      }
      if (const auto micros = op.idMicros()) highest = std::max(highest, *micros);
    }
    if (highest > 0) raiseHighestId(highest);
  });
  return leader;
}

void OutboxStore::appendAll(const QList<OutboxOp>& ops, const QString& key, const QString& value) {
  inTransaction([&] {
    qint64 highest = 0;
    for (const OutboxOp& op : ops) {
      insertOp(op);
      if (const auto micros = op.idMicros()) highest = std::max(highest, *micros);
    }
    if (highest > 0) raiseHighestId(highest);
    QSqlQuery& q = prepared(Statement::setFact);
    q.bindValue(0, key);
    q.bindValue(1, value);
    exec(q);
  });
}

QList<StoredOutboxOp> OutboxStore::readAfter(qint64 after, qint64 upTo, std::optional<qint64> owner,
                                             int limit) {
  QSqlQuery& q = prepared(owner ? Statement::readAfter : Statement::readOwnerless);
  int i = 0;
  q.bindValue(i++, after);
  q.bindValue(i++, upTo);
  if (owner) q.bindValue(i++, *owner);
  q.bindValue(i++, limit);
  exec(q);
  QList<StoredOutboxOp> rows;
  while (q.next()) rows.append({q.value(0).toLongLong(), opFrom(q, 1)});
  q.finish();
  return rows;
}

qint64 OutboxStore::lastSeq() {
  QSqlQuery& q = prepared(Statement::lastSeq);
  exec(q);
  const qint64 seq = q.next() ? q.value(0).toLongLong() : 0;
  q.finish();
  return seq;
}

void OutboxStore::removeRow(qint64 seq) {
  QSqlQuery& q = prepared(Statement::remove);
  q.bindValue(0, seq);
  exec(q);
}

void OutboxStore::unlink(qint64 seq) {
  QSqlQuery& q = prepared(Statement::unlink);
  q.bindValue(0, seq);
  q.bindValue(1, seq);
  exec(q);
}

void OutboxStore::remove(qint64 seq) {
  inTransaction([&] {
    removeRow(seq);
    unlink(seq);
  });
}

void OutboxStore::removeGroup(qint64 seq) {
  inTransaction([&] {
    for (const StoredOutboxOp& follower : followersOf(seq)) {
      removeRow(follower.seq);
      unlink(follower.seq);
    }
    removeRow(seq);
    unlink(seq);
  });
}

QList<StoredOutboxOp> OutboxStore::followersOf(qint64 leader) {
  QSqlQuery& q = prepared(Statement::followersOf);
  q.bindValue(0, leader);
  exec(q);
  QList<StoredOutboxOp> rows;
  while (q.next()) rows.append({q.value(0).toLongLong(), opFrom(q, 1)});
  q.finish();
  return rows;
}

void OutboxStore::setPayload(qint64 seq, const QString& payload) {
  QSqlQuery& q = prepared(Statement::setPayload);
  markLog(true);
  q.bindValue(0, payload);
  q.bindValue(1, seq);
  exec(q);
}

void OutboxStore::setAttempts(qint64 seq, qint64 attempts) {
  QSqlQuery& q = prepared(Statement::setAttempts);
  markLog(true);
  q.bindValue(0, attempts);
  q.bindValue(1, seq);
  exec(q);
}

void OutboxStore::insertDropped(const DroppedOutboxOp& dropped) {
  QSqlQuery& q = prepared(Statement::insertDropped);
  bindOp(q, dropped.op);
  q.bindValue(6, dropped.droppedAtMs);
  q.bindValue(7, dropped.refusedByServer ? 1 : 0);
  // NULL is no reason in SQL: the empty text stands for "none given".
  q.bindValue(8, dropped.reason.isNull() ? QStringLiteral("") : dropped.reason);
  exec(q);
}

QList<StoredOutboxOp> OutboxStore::moveToDropped(qint64 seq, const DroppedOutboxOp& dropped) {
  QList<StoredOutboxOp> followers;
  inTransaction([&] {
    insertDropped(dropped);
    followers = followersOf(seq);
    for (const StoredOutboxOp& follower : followers) {
      DroppedOutboxOp with = dropped;
      with.op = follower.op;
      with.reason = QStringLiteral("dropped with %1 %2").arg(dropped.op.kind, dropped.op.id);
      insertDropped(with);
      removeRow(follower.seq);
      unlink(follower.seq);
    }
    removeRow(seq);
    unlink(seq);
  });
  return followers;
}

int OutboxStore::countFor(std::optional<qint64> owner) {
  QSqlQuery& q = prepared(owner ? Statement::countFor : Statement::countOwnerless);
  if (owner) q.bindValue(0, *owner);
  exec(q);
  const int count = q.next() ? q.value(0).toInt() : 0;
  q.finish();
  return count;
}

std::optional<QString> OutboxStore::fact(const QString& key) {
  QSqlQuery& q = prepared(Statement::fact);
  q.bindValue(0, key);
  exec(q);
  std::optional<QString> value;
  if (q.next()) value = q.value(0).toString();
  q.finish();
  return value;
}

qint64 OutboxStore::highestIdMicros() {
  return fact(kLastIdFact).value_or(QString()).toLongLong();
}
