#pragma once

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/outbox/outbox_service.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/test_registry.h"

// Holds a replay until the test lets it go on.
class Gate : public QObject {
  Q_OBJECT
 public:
  void open() { Q_EMIT opened(); }
 Q_SIGNALS:
  void opened();
};

// Reads and tampers with an offline queue's database file through a connection of its own, as
// another program on the machine would.
class OutboxDatabaseProbe {
 public:
  explicit OutboxDatabaseProbe(QString path);
  ~OutboxDatabaseProbe();
  OutboxDatabaseProbe(const OutboxDatabaseProbe&) = delete;
  OutboxDatabaseProbe& operator=(const OutboxDatabaseProbe&) = delete;

  // The stored operations in queue order.
  QList<OutboxOp> ops();
  // The dropped ones, each as its stored record plus "droppedAt", "refused" and "reason".
  QJsonArray dropped();
  // Stores a record as an earlier run would have left it.
  void insert(const OutboxOp& op);
  // Changes whenever another connection committed a change to the file.
  qint64 changeMark();

  // While set, every insert, update and delete is refused, as in a file opened read-only.
  void failWrites(bool fail);
  // While set, this connection holds the file's exclusive lock, so reads fail too (once the
  // store's wait for a lock is over).
  void failReads(bool fail);
  // Refuses inserts once the queue holds `rows` operations (negative: never), as a process that
  // dies in the middle of a long transaction.
  void failInsertsFrom(int rows);

  void exec(const QString& sql);

 private:
  QString connection_;
};

// Makes the file at `path` one that this process cannot write (or writable again): immutable
// when running as root, whom permissions do not stop, else without write permission. False when
// that cannot be done here.
bool setFileReadOnly(const QString& path, bool readOnly);

// A registry with an in-memory preference store (where earlier versions kept the queue), a
// queue database in a temporary folder, a settable signed-in user and clock, and handlers that
// record what they replay. Services made by `makeService` share the one database, as the runs of
// one installation do.
class OutboxFixture {
 public:
  OutboxFixture();

  // A service with `options`, over the fixture's database or the one at `path`.
  std::unique_ptr<OutboxService> makeService(const QString& path = {});
  // A service over the fixture's database, registered in its registry as start-up does (owned
  // there); the pages and the banner find it there.
  OutboxService* registerService();

  void signIn(qint64 userId) { session = OutboxSession{true, userId}; }
  void signOut() { session = OutboxSession{}; }

  // A handler that records "kind payload" and then runs `then` (which may throw).
  OutboxService::Handler recorder(const QString& kind, std::function<void()> then = {});
  // A handler that records, waits for `gate`, then runs `then`.
  OutboxService::Handler gated(const QString& kind, Gate* gate, std::function<void()> then = {});

  // The stored records as earlier versions wrote them: {"id","kind","payload","createdAt",
  // "attempts","userId"}, and the whole queue as that JSON array's text.
  QJsonArray storedRecords();
  QString storedText();
  QStringList storedKinds();
  QJsonArray droppedRecords() { return probe().dropped(); }

  // The database as a crash at this moment would leave it on disk: a copy of its files, taken
  // while the services that use it stay open. Answers the copy's path.
  QString crashImage();

  OutboxDatabaseProbe& probe();

  ScopedTestRegistry registry;
  MemoryPreferenceStore* store = nullptr;
  QTemporaryDir dir;
  QString databasePath;
  // For the services made next: the fixture's database, drains that run back to back (no pause
  // for the event loop), a lock held elsewhere failing a statement after 50 ms.
  OutboxOptions options;
  OutboxSession session{true, 7};
  qint64 micros = 1700000000123456;
  QStringList replayed;
  // The plain console lines.
  LogCapture console{"tarvolt.console"};

 private:
  std::unique_ptr<OutboxDatabaseProbe> probe_;
  int images_ = 0;
};
