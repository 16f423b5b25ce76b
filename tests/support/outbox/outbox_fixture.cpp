/*
 * Test support for an offline queue kept in SQLite. The fixture puts an in-memory preference store
 * in a registry, points services at a database in a temporary folder, and hands them lambdas that
 * read `session` and `micros` at call time, so a test can change either between calls. The probe
 * opens its own named connection to the same file. Through it a test reads rows back, plants
 * records as an earlier run would, and injects failures with triggers or an exclusive lock. Every
 * probe failure goes through probeFailed, which fails the current test function, or stops the
 * process when no test function is running.
 */
#include "support/outbox/outbox_fixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "core/outbox/outbox_store.h"

using namespace std::chrono_literals;

namespace {

// Passing false returns the named connection without opening it again; the probe's constructor
// must already have added it.
QSqlDatabase db(const QString& connection) {
  return QSqlDatabase::database(connection, false);
}

// A probe that cannot do what the test asked fails the test function that asked, and only that
// one: it may be called where a check cannot return (inside a handler the queue runs), and the
// functions after it still run.
void probeFailed(const QString& what) {
  // Outside a test function there is nothing for qFail to mark, so the process stops instead.
  if (!QTest::currentTestFunction()) qFatal("probe: %s", qPrintable(what));
  QTest::qFail(qPrintable(QStringLiteral("probe: ") + what), __FILE__, __LINE__);
}

// The query is returned even when it failed, so a caller stepping through it just sees no rows.
QSqlQuery run(const QString& connection, const QString& sql) {
  QSqlQuery q(db(connection));
  if (!q.exec(sql)) probeFailed(sql + QStringLiteral(": ") + q.lastError().text());
  return q;
}

}  // namespace

OutboxDatabaseProbe::OutboxDatabaseProbe(QString path) {
  // Each probe gets a distinct connection name, so two probes never share a connection: the first
  // is "outbox-probe-1", the next "outbox-probe-2".
  static int serial = 0;
  connection_ = QStringLiteral("outbox-probe-%1").arg(++serial);
  {
    // The tables, when no service has made them yet.
    OutboxStore schema(path, 50ms);
    // The store's open makes the tables if they are missing. The inner scope closes that store
    // before the probe's own connection opens.
    schema.open(QDateTime::currentDateTime());
  }
  QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  d.setDatabaseName(path);
  // The probe waits up to a second for a lock held by a service, well past the 50 ms that the
  // fixture gives the services.
  d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
  // Opening failures are reported but the constructor goes on, so each later query also fails and
  // reports its own error.
  if (!d.open()) probeFailed(QStringLiteral("cannot open ") + path);
}

OutboxDatabaseProbe::~OutboxDatabaseProbe() {
  // The temporary handle from db() is destroyed at the end of this statement, so no handle to the
  // connection is left when it is removed.
  db(connection_).close();
  QSqlDatabase::removeDatabase(connection_);
}

void OutboxDatabaseProbe::exec(const QString& sql) {
  run(connection_, sql);
}

QList<OutboxOp> OutboxDatabaseProbe::ops() {
  QSqlQuery q = run(connection_, QStringLiteral("SELECT id, kind, payload, created_at, attempts,"
                                                " user_id FROM ops ORDER BY seq"));
  QList<OutboxOp> ops;
  while (q.next()) {
    OutboxOp op;
    op.id = q.value(0).toString();
    op.kind = q.value(1).toString();
    op.payload = q.value(2).toString();
    // Times are stored as milliseconds since the epoch.
    op.createdAt = QDateTime::fromMSecsSinceEpoch(q.value(3).toLongLong());
    op.attempts = q.value(4).toLongLong();
    // A NULL user_id leaves op.userId empty rather than zero.
    if (!q.value(5).isNull()) op.userId = q.value(5).toLongLong();
    ops << op;
  }
  return ops;
}

QJsonArray OutboxDatabaseProbe::dropped() {
  QSqlQuery q = run(connection_, QStringLiteral("SELECT id, kind, payload, created_at, attempts,"
                                                " user_id, dropped_at, refused, reason"
                                                " FROM dropped ORDER BY seq"));
  QJsonArray records;
  while (q.next()) {
    // "refused" is stored as an integer; any nonzero value reads as true.
    QJsonObject r{{"id", q.value(0).toString()},         {"kind", q.value(1).toString()},
                  {"payload", q.value(2).toString()},    {"createdAt", q.value(3).toLongLong()},
                  {"attempts", q.value(4).toLongLong()}, {"droppedAt", q.value(6).toLongLong()},
                  {"refused", q.value(7).toInt() != 0},  {"reason", q.value(8).toString()}};
    // The key is absent when the column is NULL; otherwise the number is written as decimal text,
    // so 7 becomes "7".
    if (!q.value(5).isNull()) r.insert("userId", QString::number(q.value(5).toLongLong()));
    records.append(r);
  }
  return records;
}

void OutboxDatabaseProbe::insert(const OutboxOp& op) {
  QSqlQuery q(db(connection_));
  // The positional placeholders take the bound values in the order addBindValue is called, which
  // must follow this column list.
  q.prepare(
      QStringLiteral("INSERT INTO ops (id, kind, payload, created_at, attempts, user_id)"
                     " VALUES (?, ?, ?, ?, ?, ?)"));
  q.addBindValue(op.id);
  q.addBindValue(op.kind);
  q.addBindValue(op.payload);
  q.addBindValue(op.createdAt.toMSecsSinceEpoch());
  q.addBindValue(op.attempts);
  // A typed null makes the column SQL NULL when the operation has no user.
  q.addBindValue(op.userId ? QVariant(*op.userId) : QVariant(QMetaType(QMetaType::LongLong)));
  if (!q.exec()) probeFailed(QStringLiteral("insert: ") + q.lastError().text());
}

qint64 OutboxDatabaseProbe::changeMark() {
  // SQLite's data_version stays the same for this connection's own commits and changes when
  // another connection commits. It reads as -1 if no row comes back.
  QSqlQuery q = run(connection_, QStringLiteral("PRAGMA data_version"));
  return q.next() ? q.value(0).toLongLong() : -1;
}

void OutboxDatabaseProbe::failWrites(bool fail) {
  // This makes nine triggers, one for each of the three tables and three changes, named like
  // probe_fail_ops_insert. Each trigger is dropped first, so setting true twice does not collide,
  // and false leaves none.
  for (const char* table : {"ops", "dropped", "facts"}) {
    for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
      const QString name = QStringLiteral("probe_fail_%1_%2")
                               .arg(QLatin1String(table), QString::fromLatin1(change).toLower());
      exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
      if (fail)
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN"
                            " SELECT RAISE(ABORT, 'injected write failure'); END")
                 .arg(name, QLatin1String(change), QLatin1String(table)));
    }
  }
}

void OutboxDatabaseProbe::failReads(bool fail) {
  // The exclusive transaction holds the lock until the ROLLBACK. A false must therefore follow a
  // true: a ROLLBACK with no open transaction is an error, and the test fails.
  exec(fail ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("ROLLBACK"));
}

void OutboxDatabaseProbe::failInsertsFrom(int rows) {
  exec(QStringLiteral("DROP TRIGGER IF EXISTS probe_fail_from"));
  // The count is checked before each row is inserted. With rows 3 and an empty queue, inserts pass
  // at counts 0, 1 and 2, and the fourth is aborted. A negative value only drops the trigger.
  if (rows >= 0)
    exec(QStringLiteral("CREATE TRIGGER probe_fail_from BEFORE INSERT ON ops"
                        " WHEN (SELECT COUNT(*) FROM ops) >= %1 BEGIN"
                        " SELECT RAISE(ABORT, 'the process died'); END")
             .arg(rows));
}

bool setFileReadOnly(const QString& path, bool readOnly) {
#ifdef Q_OS_LINUX
  // For root, sets or clears the immutable attribute instead of permissions. Returns false if the
  // open or either ioctl fails; the descriptor is closed either way.
  if (::geteuid() == 0) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      // Only the immutable bit changes; the file's other attribute flags are written back as they
      // were.
      flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
#endif
  const QFile::Permissions read = QFile::ReadOwner | QFile::ReadUser;
  // setPermissions sets the whole permission set, so group and other bits end up cleared, and
  // owner and user read stay on.
  return QFile::setPermissions(path, readOnly ? read : read | QFile::WriteOwner | QFile::WriteUser);
}

OutboxFixture::OutboxFixture() {
  auto owned = std::make_unique<MemoryPreferenceStore>();
  // The raw pointer is taken before ownership moves into the registry, which then keeps the store
  // alive.
  store = owned.get();
  registry->registerSingleton<PreferenceStore>(std::move(owned));
  databasePath = dir.filePath(QStringLiteral("outbox.sqlite"));
  options.databasePath = databasePath;
  options.drainSlice = 1h;
  options.busyTimeout = 50ms;
}

std::unique_ptr<OutboxService> OutboxFixture::makeService(const QString& path) {
  // Works on a copy, so a `path` given here does not change `options` for later services. The
  // lambdas capture `this`, so the fixture must outlive every service it makes.
  OutboxOptions made = options;
  if (!path.isEmpty()) made.databasePath = path;
  return std::make_unique<OutboxService>(
      made, [this] { return session; }, [this] { return micros; });
}

OutboxService* OutboxFixture::registerService() {
  auto owned = makeService();
  OutboxService* service = owned.get();
  registry->registerSingleton<OutboxService>(std::move(owned));
  return service;
}

OutboxService::Handler OutboxFixture::recorder(const QString& kind, std::function<void()> then) {
  // For kind "pick" with payload {"a":1}, this records `pick {"a":1}`. The record is added before
  // `then` runs, so a `then` that throws still leaves it.
  return [this, kind, then](QJsonObject payload, QString) -> QCoro::Task<void> {
    replayed << kind + QLatin1Char(' ') +
                    QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    if (then) then();
    co_return;
  };
}

OutboxService::Handler OutboxFixture::gated(const QString& kind, Gate* gate,
                                            std::function<void()> then) {
  return [this, kind, gate, then](QJsonObject, QString) -> QCoro::Task<void> {
    // The kind is recorded before the wait, so a test can see the replay has started while the
    // gate still holds it. The gate is captured as a raw pointer and must outlive the replay.
    replayed << kind;
    co_await qCoro(gate, &Gate::opened);
    if (then) then();
  };
}

QString OutboxFixture::storedText() {
  QByteArray text("[");
  const QList<OutboxOp> ops = probe().ops();
  // Joins each operation's JSON text between brackets, with a comma before every item after the
  // first: two operations give "[a,b]".
  for (qsizetype i = 0; i < ops.size(); ++i) {
    if (i) text.append(',');
    text.append(ops[i].toJson());
  }
  return QString::fromUtf8(text.append(']'));
}

QJsonArray OutboxFixture::storedRecords() {
  // Text that does not parse as an array gives an empty array.
  return QJsonDocument::fromJson(storedText().toUtf8()).array();
}

QStringList OutboxFixture::storedKinds() {
  QStringList kinds;
  for (const OutboxOp& op : probe().ops()) kinds << op.kind;
  return kinds;
}

QString OutboxFixture::crashImage() {
  // The counter gives each copy a new name (crash-1.sqlite, crash-2.sqlite, ...), since
  // QFile::copy does not overwrite.
  const QString image = dir.filePath(QStringLiteral("crash-%1.sqlite").arg(++images_));
  // The journal and WAL files are copied only when they exist, so the copy holds whatever a reopen
  // would recover from.
  for (const char* suffix : {"", "-journal", "-wal"}) {
    const QString from = databasePath + QLatin1String(suffix);
    if (QFile::exists(from) && !QFile::copy(from, image + QLatin1String(suffix)))
      qFatal("cannot copy %s", qPrintable(from));
  }
  return image;
}

OutboxDatabaseProbe& OutboxFixture::probe() {
  // The probe is made on first use, so its connection, and the tables it creates if needed, appear
  // only once a test reads or tampers.
  if (!probe_) probe_ = std::make_unique<OutboxDatabaseProbe>(databasePath);
  return *probe_;
}
