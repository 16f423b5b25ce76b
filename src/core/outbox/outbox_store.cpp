#include "core/outbox/outbox_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>
#include <iterator>
#include <vector>

#include "core/utilities/console.h"
#include "core/utilities/private_files.h"

namespace {

// SQLite's result codes for a file that is not, or no longer, a sound database.
constexpr int kSqliteError = 1;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;

const QString kLastIdFact = QStringLiteral("last_id");
// Beside a copy set aside until the user was told about it.
const QLatin1String kUntoldSuffix("-untold");
// How a commit is made durable: see takeOver.
const QLatin1String kJournalMode("truncate");
// The files SQLite keeps beside the database: its journal, and the write-ahead log with its
// index that the versions before the journal used. They belong to the database they lie beside.
const char* const kCompanions[] = {"-journal", "-wal", "-shm"};
// Beside the database, left by the versions that kept a write-ahead log: nothing reads it now.
const QLatin1String kOldLogMarkSuffix("-logmark");

// The steps that bring the tables from one version to the next: kLadder[v] takes a file at
// version v to v + 1. The files of the versions that recorded no version (0) may hold the tables
// of version 1 already, hence IF NOT EXISTS.
const std::vector<const char*> kLadder[] = {
    {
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
    },
    {
        // What a worker is told until they have seen it (a refusal, a copy set aside): one row per
        // worker it concerns, none for whoever signs in.
        "CREATE TABLE notices (seq INTEGER PRIMARY KEY, user_id INTEGER, about TEXT NOT NULL,"
        " body TEXT NOT NULL)",
    }};
static_assert(std::size(kLadder) == OutboxStore::kSchemaVersion);

// Every table and index the ladder makes, by name, with its definition as SQLite keeps it in
// sqlite_master: read once from a database in memory that the ladder built.
const QHash<QString, QString>& madeDefinitions() {
  static const QHash<QString, QString> made = [] {
    QHash<QString, QString> definitions;
    const QString name = QStringLiteral("outbox-definitions");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(QStringLiteral(":memory:"));
      if (db.open()) {
        QSqlQuery q(db);
        for (const std::vector<const char*>& step : kLadder)
          for (const char* sql : step) q.exec(QString::fromLatin1(sql));
        if (q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL")))
          while (q.next()) definitions.insert(q.value(0).toString(), q.value(1).toString());
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return definitions;
  }();
  return made;
}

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

// SQLite says a table or column that a statement names is not there. It has no code of its own
// for that (only the generic error), hence its words: SQLite has kept them for many years.
bool namesMissingPart(const QString& text) {
  return text.startsWith(QLatin1String("no such table")) ||
         text.startsWith(QLatin1String("no such column")) ||
         text.contains(QLatin1String(" has no column named "));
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
  fact,
  setFact,
  insertFollower,
  followersOf,
  unlink,
  insertNotice,
  noticesFor,
  removeNotice,
  markSeen,
  setPayload,  // the last: checkShape prepares them all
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
    // Through the table in `seq` order, never through the owner's index: for the OR of the two
    // owners SQLite would read every remaining row of the user through that index and sort them
    // for each batch, so reading the queue in batches grew with its square.
    case Statement::readAfter:
      return "SELECT seq, id, kind, payload, created_at, attempts, user_id FROM ops NOT INDEXED"
             " WHERE seq > ? AND seq <= ? AND (user_id IS NULL OR user_id = ?)"
             " ORDER BY seq LIMIT ?";
    case Statement::readOwnerless:
      return "SELECT seq, id, kind, payload, created_at, attempts, user_id FROM ops NOT INDEXED"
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
    case Statement::insertNotice:
      return "INSERT INTO notices (user_id, about, body) SELECT ?, ?, ? WHERE NOT EXISTS"
             " (SELECT 1 FROM notices WHERE about = ? AND user_id IS ?)";
    case Statement::noticesFor:
      return "SELECT user_id, about, body FROM notices WHERE user_id IS NULL OR user_id = ?"
             " ORDER BY seq";
    case Statement::removeNotice:
      return "DELETE FROM notices WHERE about = ? AND user_id = ?";
    // What is told to whoever signs in stays for the others: the reader's having seen it is kept
    // as a row of theirs without a body.
    case Statement::markSeen:
      return "INSERT INTO notices (user_id, about, body) SELECT ?, ?, '' WHERE EXISTS"
             " (SELECT 1 FROM notices WHERE about = ? AND user_id IS NULL)";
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
  const QString folder = QFileInfo(path_).absolutePath();
  if (!private_files::makeFolder(folder))
    throw OutboxStoreError("the queue's folder " + folder.toStdString() +
                           " cannot be made, or is not this user's own");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    open_ = true;
    if (!db.isValid())
      throw OutboxStoreError("the SQLite driver of Qt SQL is not installed (libqt6sql6-sqlite)");
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout_.count()));
    if (!db.open()) fail(db.lastError(), QFileInfo::exists(path_));
  }
  // SQLite makes the file under the umask; its journal takes the file's permissions.
  private_files::keepFile(path_);
  takeOver();
}

void OutboxStore::takeOver() {
  // Tables of a later version may mean what this one cannot tell: nothing is written to such a
  // file, its log included, so its version is read before anything else touches it.
  if (const std::optional<int> version = versionUntouched(); version && *version > kSchemaVersion)
    throw OutboxStoreLaterVersionError("the queue database " + path_.toStdString() +
                                       " was written by a later version of the program");
  QSqlQuery q(QSqlDatabase::database(connectionName_, false));
  // The rollback journal: a commit writes the pages it changes to the journal, syncs it, writes
  // them to the file and syncs that (FULL), so a commit that returned is in the file itself, and
  // a crash in between leaves a journal that the next program to open the file rolls back. The
  // journal is cut to nothing after each commit rather than deleted: see the architecture notes
  // for the measurement.
  //
  // A file of the versions that kept a write-ahead log (maybe left by a crash) is read through
  // that log, as SQLite recovers it, and leaving that mode copies it into the file and removes it.
  // That needs the file to itself: while another program holds it open this fails, and the next
  // use tries again.
  if (!q.exec(QStringLiteral("PRAGMA journal_mode = ") + kJournalMode)) fail(q.lastError(), true);
  if (!q.next() || q.value(0).toString().compare(kJournalMode, Qt::CaseInsensitive) != 0)
    throw OutboxStoreError("the queue database " + path_.toStdString() +
                           " could not leave its write-ahead log: another program has it open");
  q.finish();
  execText(QStringLiteral("PRAGMA synchronous = FULL"));
  // The full check, not the quick one: only it compares every index with its table, and a row
  // that the owner's index misses would never be counted or sent.
  if (!q.exec(QStringLiteral("PRAGMA integrity_check(1)"))) fail(q.lastError(), true);
  if (!q.next() || q.value(0).toString() != QLatin1String("ok")) damagedBy(q.value(0).toString());
  q.finish();
  if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) fail(q.lastError(), true);
  const int version = q.value(0).toInt();
  q.finish();
  if (version > kSchemaVersion)
    throw OutboxStoreLaterVersionError("the queue database " + path_.toStdString() +
                                       " was written by a later version of the program");
  if (version < kSchemaVersion) {
    inTransaction([&] {
      for (int step = version; step < kSchemaVersion; ++step)
        for (const char* sql : kLadder[step]) execText(QString::fromLatin1(sql));
      execText(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    });
  }
  checkDefinitions();
  checkShape();
  QFile::remove(path_ + kOldLogMarkSuffix);
}

std::optional<int> OutboxStore::versionUntouched() const {
  if (!QFileInfo::exists(path_)) return std::nullopt;
  const QString name = connectionName_ + QStringLiteral("-version");
  std::optional<int> version;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path_);
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout_.count()));
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next()) version = q.value(0).toInt();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  // Unknown (a journal to roll back, a file that is no database): the open that follows finds
  // out what it is.
  return version;
}

void OutboxStore::checkDefinitions() {
  // A changed byte in a definition may leave every statement valid and the file sound while the
  // table means something else: "seq INTEGER wRIMARY KEY" is a column of type "INTEGER wRIMARY
  // KEY" that every insert leaves empty, so nothing queued would ever be read again. Only the
  // very definitions this program makes are taken; what else the file holds is left alone.
  const QHash<QString, QString>& made = madeDefinitions();
  if (made.isEmpty()) throw OutboxStoreError("the queue's own table definitions could not be made");
  QSqlQuery q(QSqlDatabase::database(connectionName_, false));
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master"))) fail(q.lastError(), true);
  QHash<QString, QString> stored;
  while (q.next()) stored.insert(q.value(0).toString(), q.value(1).toString());
  q.finish();
  for (auto it = made.constBegin(); it != made.constEnd(); ++it) {
    const auto found = stored.constFind(it.key());
    if (found == stored.constEnd()) damagedBy(QStringLiteral("no ") + it.key());
    if (found.value() != it.value())
      damagedBy(QStringLiteral("the definition of ") + it.key() +
                QStringLiteral(" is not the one this program makes"));
  }
}

void OutboxStore::checkShape() {
  // SQLite checks pages and indexes, not whether the tables are still those this program made:
  // a changed byte in a table's definition leaves a sound file on which every statement fails.
  // Each statement is prepared once here, so that a missing table or column is found now.
  constexpr int kStatements = static_cast<int>(Statement::setPayload) + 1;
  for (int statement = 0; statement < kStatements; ++statement) {
    auto made = std::make_unique<QSqlQuery>(QSqlDatabase::database(connectionName_, false));
    made->setForwardOnly(true);
    if (!made->prepare(QString::fromLatin1(sqlOf(static_cast<Statement>(statement))))) {
      const QSqlError error = made->lastError();
      bool ok = false;
      if ((error.nativeErrorCode().toInt(&ok) & 0xff) == kSqliteError && ok)
        damagedBy(error.databaseText());
      fail(error, false);
    }
    statements_[statement] = std::move(made);
  }
}

void OutboxStore::damagedBy(const QString& finding) {
  damaged_ = true;
  damage_ = finding;
  throw OutboxStoreError("the queue database is damaged: " + finding.toStdString());
}

void OutboxStore::closeConnection() {
  if (open_ && !damaged_) {
    try {
      commitRemovals();
    } catch (const OutboxStoreError&) {
      // Rolled back: those operations are sent again, with their keys.
    }
  }
  lost_ << std::exchange(removing_, {});
  statements_.clear();
  if (!open_) return;
  {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
  open_ = false;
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
  if (!untold.open(QIODevice::WriteOnly) || untold.write("file") < 0 || !untold.commit())
    throw OutboxStoreError("the unreadable queue database " + path_.toStdString() +
                           " could not be moved aside: " + untold.errorString().toStdString());
  // A journal whose database is gone (a run stopped while it set them aside) goes too: SQLite
  // would apply it to the new database.
  if (QFileInfo::exists(path_) && !QDir().rename(path_, target)) {
    QFile::remove(target + kUntoldSuffix);
    throw OutboxStoreError("the unreadable queue database " + path_.toStdString() +
                           " could not be moved aside");
  }
  for (const char* suffix : kCompanions) {
    const QString companion = path_ + QLatin1String(suffix);
    if (QFileInfo::exists(companion)) QDir().rename(companion, target + QLatin1String(suffix));
  }
  printLine(QStringLiteral("outbox: queue database ") + path_ + QStringLiteral(" unreadable (") +
            damage_ + QStringLiteral("), kept as ") + target +
            QStringLiteral("; a new queue was started"));
  damaged_ = false;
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
    // The versions that read their write-ahead log by hand set a queue aside for its log too
    // ("log"): what such a copy holds is no count of the operations that were waiting.
    const bool fromLog = !reason.open(QIODevice::ReadOnly) || reason.readAll() == "log";
    SetAside aside = fromLog ? SetAside{} : countOpsIn(keptAs);
    aside.keptAs = keptAs;
    untold.append(aside);
  }
  return untold;
}

void OutboxStore::markTold(const QString& keptAs) {
  QFile::remove(keptAs + kUntoldSuffix);
}

OutboxStore::SetAside OutboxStore::countOpsIn(const QString& path) const {
  const QString name = connectionName_ + QStringLiteral("-aside");
  SetAside aside;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      // Through the table itself: a damaged index may miss rows.
      if (q.exec(QStringLiteral("SELECT user_id, COUNT(*) FROM ops NOT INDEXED GROUP BY user_id"
                                " ORDER BY user_id"))) {
        int count = 0;
        QList<OutboxOwnerCount> owners;
        while (q.next()) {
          OutboxOwnerCount owner;
          if (!q.value(0).isNull()) owner.userId = q.value(0).toLongLong();
          owner.operations = q.value(1).toInt();
          count += owner.operations;
          owners << owner;
        }
        // A read that stopped part-way (a damaged page) counts nothing.
        if (!q.lastError().isValid()) {
          aside.operations = count;
          aside.owners = owners;
        }
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return aside;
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
             (code == kSqliteCantOpen && damageIfCantOpen) ||
             (code == kSqliteError && namesMissingPart(error.databaseText())))) {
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
  // Transactions do not nest: removals gathered so far are committed first, on their own, so
  // that a change that fails does not take them back with it.
  commitRemovals();
  exec(prepared(Statement::begin));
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

void OutboxStore::removeSoon(qint64 seq) {
  if (removing_.isEmpty()) exec(prepared(Statement::begin));
  try {
    removeRow(seq);
    unlink(seq);
  } catch (...) {
    // What this transaction removed before goes back into the queue with it.
    lost_ << std::exchange(removing_, {});
    if (open_ && !damaged_) rollback();
    throw;
  }
  removing_ << seq;
}

void OutboxStore::commitRemovals() {
  if (removing_.isEmpty()) return;
  const QList<qint64> batch = std::exchange(removing_, {});
  try {
    commit();
  } catch (...) {
    lost_ << batch;
    if (open_ && !damaged_) rollback();
    throw;
  }
  committed_ << batch;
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
  inTransaction([&] {
    QSqlQuery& q = prepared(Statement::setPayload);
    q.bindValue(0, payload);
    q.bindValue(1, seq);
    exec(q);
  });
}

void OutboxStore::setAttempts(qint64 seq, qint64 attempts) {
  inTransaction([&] {
    QSqlQuery& q = prepared(Statement::setAttempts);
    q.bindValue(0, attempts);
    q.bindValue(1, seq);
    exec(q);
  });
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

QList<StoredOutboxOp> OutboxStore::moveToDropped(
    qint64 seq, const DroppedOutboxOp& dropped,
    const std::function<std::optional<StoredNotice>(const QList<StoredOutboxOp>&)>& tell) {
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
    if (tell)
      if (const std::optional<StoredNotice> notice = tell(followers)) insertNotice(*notice);
  });
  return followers;
}

void OutboxStore::insertNotice(const StoredNotice& notice) {
  QSqlQuery& q = prepared(Statement::insertNotice);
  q.bindValue(0, ownerValue(notice.userId));
  q.bindValue(1, notice.about);
  q.bindValue(2, notice.body);
  q.bindValue(3, notice.about);
  q.bindValue(4, ownerValue(notice.userId));
  exec(q);
}

void OutboxStore::keepNotices(const QList<StoredNotice>& notices) {
  if (notices.isEmpty()) return;
  inTransaction([&] {
    for (const StoredNotice& notice : notices) insertNotice(notice);
  });
}

QList<StoredNotice> OutboxStore::noticesFor(std::optional<qint64> reader) {
  QSqlQuery& q = prepared(Statement::noticesFor);
  q.bindValue(0, ownerValue(reader));
  exec(q);
  QList<StoredNotice> rows;
  // Seen by the reader: told to whoever signs in, and closed by them.
  QSet<QString> seen;
  while (q.next()) {
    StoredNotice notice;
    if (!q.value(0).isNull()) notice.userId = q.value(0).toLongLong();
    notice.about = q.value(1).toString();
    notice.body = q.value(2).toString();
    if (notice.body.isEmpty())
      seen.insert(notice.about);
    else
      rows << notice;
  }
  q.finish();
  QList<StoredNotice> notices;
  for (const StoredNotice& notice : rows) {
    // A copy told to its owners and to whoever signs in is one notice to its reader.
    if (seen.contains(notice.about)) continue;
    seen.insert(notice.about);
    notices << notice;
  }
  return notices;
}

void OutboxStore::removeNotice(const QString& about, std::optional<qint64> reader) {
  if (!reader) return;
  inTransaction([&] {
    QSqlQuery& q = prepared(Statement::removeNotice);
    q.bindValue(0, about);
    q.bindValue(1, *reader);
    exec(q);
    QSqlQuery& seen = prepared(Statement::markSeen);
    seen.bindValue(0, *reader);
    seen.bindValue(1, about);
    seen.bindValue(2, about);
    exec(seen);
  });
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
