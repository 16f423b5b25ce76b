// A fault campaign over the offline queue's file. Each round runs a client (this program again,
// as a process of its own) that queues numbered operations and drains them through a handler
// standing in for the server, while the campaign does to it what disks and machines do: the
// file read-only or locked by another program when the client starts or while it drains, the
// client ended by SIGTERM or killed by SIGKILL at a random moment, and, while it is stopped, the
// rollback journal it left or the main file cut short or a byte of them flipped. A last round
// without faults drains what is left. Every outcome goes into a ledger file (written before the
// client goes on, so a kill loses none of it): "ack" once `enqueue` returned, "deliver" when the
// handler performed it, "settled" once its removal was stored, "told" when the client was told
// that queued operations were set aside.
//
// Prints: operations acknowledged, delivered once, delivered again before their removal was
// stored (the same key: a server that honours it does nothing twice), lost and told, lost
// silently (must be 0), delivered again after removal (must be 0), and the faults applied.
//
// bench_outbox_campaign [rounds=120] [seed=1]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <csignal>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store.h"
#include "core/transport/http/api_exception.h"
#include "support/outbox/file_damage.h"
#include "support/outbox/ledger.h"
#include "support/outbox/ledger_reader.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/test_registry.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

void pause(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

// The client: queues `count` operations named "<round>-<i>", draining now and then, then drains
// until the queue is empty and `runFor` has passed. `flaky`: one replay in four fails for want of
// the network (kept for the next drain).
int runClient(const QString& db, const QString& ledgerPath, int round, int count, bool flaky,
              std::chrono::milliseconds runFor) {
  ScopedTestRegistry registry;
  registry->registerSingleton<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
  Ledger ledger(ledgerPath);
  OutboxOptions options;
  options.databasePath = db;
  options.busyTimeout = 100ms;
  OutboxService outbox(options, [] { return OutboxSession{true, 7}; });
  const auto takeNotices = [&] {
    for (const OutboxStoreNotice& notice : outbox.takeStoreNotices())
      if (notice.kind == OutboxStoreNotice::Kind::setAside) {
        ledger.line(QStringLiteral("told ") + QString::number(notice.operations));
        // As a signed-in worker closing its warning.
        outbox.acknowledgeSetAside(notice.keptAs);
      }
  };
  QObject::connect(&outbox, &OutboxService::storeNoticeRaised, takeNotices);
  QObject::connect(&outbox, &OutboxService::operationSettled,
                   [&](const QString&, const QJsonObject& payload) {
                     ledger.line(QStringLiteral("settled ") + payload.value("n").toString());
                   });
  QRandomGenerator random(quint32(round * 7919 + 1));
  outbox.registerHandler("x", [&](QJsonObject payload, QString key) -> QCoro::Task<void> {
    if (flaky && random.bounded(4) == 0)
      throw ApiException(std::nullopt, "network down", ApiExceptionCategory::network);
    ledger.line(QStringLiteral("deliver ") + payload.value("n").toString() + QLatin1Char(' ') +
                key);
    co_return;
  });
  awaitTask(outbox.init());
  takeNotices();
  QElapsedTimer running;
  running.start();
  const auto drainOnce = [&] {
    try {
      awaitTask(outbox.drain());
    } catch (const OutboxStoreError&) {
    }
  };
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("%1-%2").arg(round).arg(i);
    try {
      const QString key = outbox.issueKey();
      awaitTask(outbox.enqueue("x", {{"n", name}}, key));
      ledger.line(QStringLiteral("ack ") + name + QLatin1Char(' ') + key);
    } catch (const OutboxStoreError&) {
      // Not stored: the feature tells the user, who still has the work in hand.
    }
    if (i % 3 == 2) drainOnce();
    pause(10ms);
  }
  do {
    drainOnce();
    pause(30ms);
  } while (outbox.pendingCount() > 0 || running.elapsed() < runFor.count());
  return 0;
}

// What the campaign did to the files.
struct Faults {
  int rounds = 0;
  int readOnlyAtStart = 0, lockedAtStart = 0, readOnlyInDrain = 0, lockedInDrain = 0;
  int sigterm = 0, sigkill = 0;
  int logCut = 0, logFlipped = 0, mainCut = 0, mainFlipped = 0;
};

// Holds the file's write lock from another connection until `release`.
class Locker {
 public:
  explicit Locker(const QString& db) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    d.setDatabaseName(db);
    if (d.open()) QSqlQuery(d).exec(QStringLiteral("BEGIN IMMEDIATE"));
  }
  ~Locker() {
    {
      QSqlDatabase d = QSqlDatabase::database(kName, false);
      QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
      d.close();
    }
    QSqlDatabase::removeDatabase(kName);
  }

 private:
  static inline const QString kName = QStringLiteral("campaign-locker");
};

// Answers whether it damaged the files after the client had stopped. After damage the next
// round starts without a lock from another connection: SQLite would recover the damaged files
// through that connection and, as its last one, write what it read into the main file and
// remove the log, before the client could see the damage.
bool runRound(const QString& self, const QString& db, const QString& ledger, int round, bool last,
              bool afterDamage, QRandomGenerator& random, Faults& faults) {
  ++faults.rounds;
  int startFault = last ? 0 : int(random.bounded(6));  // 1: read-only, 2: locked
  if (afterDamage && startFault == 2) startFault = 0;
  const int drainFault = last ? 0 : int(random.bounded(6));  // 1: read-only, 2: locked
  std::unique_ptr<Locker> locker;
  bool readOnly = false;
  if (startFault == 1 && QFile::exists(db) && setFileReadOnly(db, true)) {
    readOnly = true;
    ++faults.readOnlyAtStart;
  } else if (startFault == 2 && QFile::exists(db)) {
    locker = std::make_unique<Locker>(db);
    ++faults.lockedAtStart;
  }
  QProcess client;
  client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  client.setStandardOutputFile(QProcess::nullDevice());
  client.start(self, {"--client", db, ledger, QString::number(round), last ? "0" : "8",
                      last ? "0" : "1", last ? "0" : QString::number(600)});
  client.waitForStarted();
  if (readOnly || locker) {
    pause(std::chrono::milliseconds(100 + random.bounded(300)));
    if (readOnly) setFileReadOnly(db, false);
    locker.reset();
  }
  if (!last && drainFault != 0) {
    pause(std::chrono::milliseconds(random.bounded(300)));
    if (drainFault == 1 && setFileReadOnly(db, true)) {
      ++faults.readOnlyInDrain;
      pause(std::chrono::milliseconds(100 + random.bounded(300)));
      setFileReadOnly(db, false);
    } else if (drainFault == 2) {
      ++faults.lockedInDrain;
      Locker held(db);
      pause(std::chrono::milliseconds(100 + random.bounded(300)));
    }
  }
  const int end = last ? 0 : int(random.bounded(10));  // 0-2: finishes, 3-5: SIGTERM, else SIGKILL
  if (end >= 3) {
    pause(std::chrono::milliseconds(random.bounded(700)));
    if (client.state() == QProcess::Running) {
      ::kill(pid_t(client.processId()), end <= 5 ? SIGTERM : SIGKILL);
      ++(end <= 5 ? faults.sigterm : faults.sigkill);
    }
  }
  client.waitForFinished(120000);
  if (last) return false;
  bool damaged = false;
  QString what;
  switch (random.bounded(8)) {  // 0-3: no damage
    case 4:
      faults.logCut += (damaged = damageFile(db + "-journal", true, random));
      what = QStringLiteral("log-cut");
      break;
    case 5:
      faults.logFlipped += (damaged = damageFile(db + "-journal", false, random));
      what = QStringLiteral("log-flip");
      break;
    case 6:
      faults.mainFlipped += (damaged = damageFile(db, false, random));
      what = QStringLiteral("main-flip");
      break;
    case 7:
      faults.mainCut += (damaged = damageFile(db, true, random));
      what = QStringLiteral("main-cut");
      break;
  }
  // Which damage came last before an outcome, for the figures by fault.
  Ledger(ledger).line(QStringLiteral("fault ") + (damaged ? what : QStringLiteral("none")));
  return damaged;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.value(1) == QLatin1String("--client"))
    return runClient(args.value(2), args.value(3), args.value(4).toInt(), args.value(5).toInt(),
                     args.value(6) == QLatin1String("1"),
                     std::chrono::milliseconds(args.value(7).toInt()));

  const int rounds = args.size() > 1 ? args[1].toInt() : 120;
  const quint32 seed = args.size() > 2 ? args[2].toUInt() : 1;
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("outbox.sqlite"));
  const QString ledger = dir.filePath(QStringLiteral("ledger.txt"));
  QRandomGenerator random(seed);
  Faults faults;
  bool damaged = false;
  for (int round = 1; round <= rounds; ++round)
    damaged =
        runRound(app.applicationFilePath(), db, ledger, round, false, damaged, random, faults);
  runRound(app.applicationFilePath(), db, ledger, rounds + 1, true, damaged, random, faults);
  const LedgerOutcome o = readLedger(ledger, db);

  QTextStream out(stdout);
  out << "rounds " << faults.rounds << " (seed " << seed << ")\n"
      << "faults: read-only at start " << faults.readOnlyAtStart << ", locked at start "
      << faults.lockedAtStart << ", read-only in a drain " << faults.readOnlyInDrain
      << ", locked in a drain " << faults.lockedInDrain << ", SIGTERM " << faults.sigterm
      << ", SIGKILL " << faults.sigkill << ", log cut " << faults.logCut << ", log byte flipped "
      << faults.logFlipped << ", main file cut " << faults.mainCut << ", main file byte flipped "
      << faults.mainFlipped << "\n"
      << "operations acknowledged            " << o.acknowledged << "\n"
      << "delivered once                     " << o.deliveredOnce << "\n"
      << "delivered again before removal     " << o.againBeforeRemoval << " (same key)\n"
      << "applied twice (another key, 0)     " << o.appliedTwice << "\n"
      << "set aside                          " << o.setAside << " copies, " << o.untold
      << " never told (must be 0)\n"
      << "lost and told (in a told copy)     " << o.lostAndTold << "\n"
      << "lost, a told copy unreadable       " << o.lostToldUnread << "\n"
      << "lost silently (must be 0)          " << o.lostSilently << " (" << o.leftInFile
      << " left in the file)\n"
      << "delivered again after removal (0)  " << o.againAfterRemoval << "\n";
  for (auto it = o.againAfterRemovalBy.cbegin(); it != o.againAfterRemovalBy.cend(); ++it)
    out << "  after the damage " << it.key() << ": " << it.value() << "\n";
  return o.lostSilently == 0 && o.againAfterRemoval == 0 && o.appliedTwice == 0 && o.untold == 0
             ? 0
             : 1;
}
