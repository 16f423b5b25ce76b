// A kill -9 campaign over inbound work. The demo server runs in this process; the client runs as
// a process of its own (this program with --worker) that signs in, starts the offline queue and
// its replayer as the application does, and works through a fixed list of operations by rounds:
// a receipt with one serial number (its own notice line), the putaway of that line, a cycle
// count, a stocktake and a transfer. Each run of the client is killed with SIGKILL at a random
// moment (or ends after a batch), while the server fails calls at random (503, connection dropped,
// applied and then dropped, slow answers). The client writes a journal ("start i", "told i
// outcome") as a user would remember what the screen said. A last run without faults lets the
// queue drain, then the server's record of what it applied (every call it performed, by the
// operation it belongs to) is checked against the journal:
//  - lost: told "done" or "saved offline", yet neither applied nor refused by the server (for a
//    receipt, its serial numbers too);
//  - applied twice: one operation performed by the server more than once;
//  - serials without their receipt: a serial number registered whose receipt was never applied;
//  - postings left half done: a stocktake or transfer picking made but never validated, with no
//    refusal from the server to explain it.
// Usage: bench_inbound_campaign [runs (default 120)] [seed]. Exits non-zero when a figure is
// not 0.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>

#include "core/connectivity/connectivity_bloc.h"
#include "core/errors/feature_failure.h"
#include "core/outbox/outbox_replayer.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_setup.h"
#include "features/asn/data/asn_repository_impl.h"
#include "features/asn/domain/asn_failure.h"
#include "features/auth/domain/auth_repository.h"
#include "features/cyclecount/data/cycle_count_repository_impl.h"
#include "features/cyclecount/domain/cycle_count_failure.h"
#include "features/serial/data/serial_repository_impl.h"
#include "features/wms/data/wms_repository_impl.h"
#include "features/wms/domain/wms_failure.h"
#include "support/connectivity/fake_connectivity_monitor.h"
#include "support/fake_server/fake_wms_server.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

namespace {

// Every receipt and putaway goes to this one notice, whose lines are seeded by seed().
constexpr qint64 kNoticeId = 880000;
constexpr qint64 kFirstLine = 881000;
// The counted quantity is kCountBase + round, which lets the ledger tell which operation a count
// call belongs to: 1003 counted is round 3, operation 3 * 5 + 2 = 17.
constexpr qint64 kCountBase = 1000;
// Stocktake quantity is kStocktakeBase + round, far above any transfer quantity (round + 1), so
// the two picking kinds decode apart: 100004 planned is round 4, operation 23.
constexpr qint64 kStocktakeBase = 100000;
// An operation index is round * kKinds + kind, with kinds in the order of kKindNames.
constexpr int kKinds = 5;  // receipt, putaway, count, stocktake, transfer
const char* const kKindNames[] = {"receipt", "putaway", "count", "stocktake", "transfer"};
const QString kSku = QStringLiteral("SKU-CAMPAIGN");

// The serial number's suffix is the round, which the ledger reads back after the 8-character
// "CAMP-SN-" prefix.
QString serialOf(int round) {
  return QStringLiteral("CAMP-SN-%1").arg(round);
}

// Ids and quantities may arrive as JSON strings or numbers; both read as a 64-bit integer.
qint64 whole(const QJsonValue& value) {
  return value.isString() ? value.toString().toLongLong() : value.toInteger();
}

// ---- the client ----------------------------------------------------------------------------

struct WorkerArgs {
  // Directory shared by every run of the client; it holds the outbox database and the journal.
  QString dir;
  QString server;
  // Up to 8 open count task ids; count operations use the first `tasks` of them.
  qint64 taskIds[8] = {};
  int tasks = 0;
  qint64 location = 0;
  int batch = 10;
  // When set, the worker only drains the queue and writes no journal.
  bool settle = false;
};

class Journal {
 public:
  // Append mode keeps the lines of earlier killed runs, so the journal grows over the whole
  // campaign.
  explicit Journal(const QString& path) : file_(path) {
    file_.open(QIODevice::Append | QIODevice::Text);
  }
  // Written through to the system at once: a kill right after it keeps the line.
  void line(const QString& text) {
    file_.write(text.toUtf8() + '\n');
    file_.flush();
  }

 private:
  QFile file_;
};

// The index of the next operation: one past the last one started.
int nextOperation(const QString& path) {
  // For example, "start 0", "told 0 done", "start 1" gives 2, so an operation cut off by a kill is
  // not performed again by the next run; a missing or empty file gives 0.
  QFile file(path);
  int next = 0;
  if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    for (const QByteArray& line : file.readAll().split('\n'))
      if (line.startsWith("start ")) next = std::max(next, line.mid(6).toInt() + 1);
  return next;
}

// args is taken by value, so the coroutine keeps its own copy across suspension.
QCoro::Task<QString> perform(int op, WorkerArgs args, AsnRepository& asn, WmsRepository& wms,
                             CycleCountRepository& counts) {
  // For example, op 12 is round 2, kind 2: a count on taskIds[2 % tasks].
  const int round = op / kKinds;
  const qint64 line = kFirstLine + round;
  // The queued failures are listed before the broader handlers because the first handler that fits
  // is taken; an operation kept for later is told "queued", any other failure "failed", and a
  // normal return "done".
  try {
    switch (op % kKinds) {
      case 0: {
        ReceiveLineDraft draft;
        draft.asnLineId = line;
        draft.skuCode = kSku;
        draft.quantity = 1;
        draft.qcStatus = QStringLiteral("QC_PASS");
        draft.lotName = QStringLiteral("CAMP-LOT-%1").arg(round);
        draft.serialNos = {serialOf(round)};
        QList<ReceiveLineDraft> lines{draft};
        co_await asn.receive(kNoticeId, QStringLiteral("WH-SH"), std::move(lines));
        break;
      }
      case 1: {
        QList<PutawayLineDraft> lines{PutawayLineDraft{line, 1, args.location}};
        co_await asn.putaway(kNoticeId, std::move(lines));
        break;
      }
      case 2: {
        // Count operations rotate over the task ids by round.
        const qint64 task = args.taskIds[round % args.tasks];
        co_await counts.submitCount(task, kCountBase + round, QString());
        break;
      }
      case 3: {
        StocktakeDraft draft{QStringLiteral("WH-SH"), kSku, kStocktakeBase + round};
        co_await wms.submitStocktake(draft);
        break;
      }
      case 4: {
        InternalTransferDraft draft{QStringLiteral("WH-SH"), QStringLiteral("WH-SZ"), kSku,
                                    round + 1};
        co_await wms.submitInternalTransfer(draft);
        break;
      }
    }
  } catch (const AsnQueuedOfflineFailure&) {
    co_return QStringLiteral("queued");
  } catch (const WmsQueuedOfflineFailure&) {
    co_return QStringLiteral("queued");
  } catch (const CycleCountQueuedOfflineFailure&) {
    co_return QStringLiteral("queued");
  } catch (const CycleCountQueuedBehindFailure&) {
    co_return QStringLiteral("queued");
  } catch (const FeatureFailure&) {
    co_return QStringLiteral("failed");
  } catch (const std::exception&) {
    co_return QStringLiteral("failed");
  }
  co_return QStringLiteral("done");
}

int runWorker(const WorkerArgs& args) {
  // The server address is set just for the construction of this client and cleared right after.
  DemoClient::useServerAt(args.server);
  DemoClient client;
  DemoClient::useServerAt({});
  ServiceRegistry& r = client.registry();
  try {
    awaitTask(r.get<AuthRepository>().login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "worker: sign-in failed: %s\n", e.what());
    // Exit code 3 marks a failed sign-in; 4 below marks a settle run that left operations waiting.
    return 3;
  }
  // The fake monitor reports a wifi connection.
  r.registerSingleton(std::make_unique<ConnectivityBloc>(
      std::make_unique<FakeConnectivityMonitor>(QList<ConnectionKind>{ConnectionKind::wifi})));
  OutboxOptions options;
  options.databasePath = QDir(args.dir).filePath(QStringLiteral("outbox.sqlite"));
  // The outbox database lives in the shared directory, so operations queued by a killed run are
  // still there for the next run and for the settle run.
  OutboxService& outbox = *awaitTask(initOutbox(r, std::move(options)));
  r.registerLazySingleton<SerialRepository>([&r] { return createSerialRepositoryImpl(r); });
  r.registerLazySingleton<AsnRepository>([&r] { return createAsnRepositoryImpl(r); });
  r.registerLazySingleton<WmsRepository>([&r] { return createWmsRepositoryImpl(r); });
  r.registerLazySingleton<CycleCountRepository>([&r] { return createCycleCountRepositoryImpl(r); });
  AsnRepository& asn = r.get<AsnRepository>();
  WmsRepository& wms = r.get<WmsRepository>();
  CycleCountRepository& counts = r.get<CycleCountRepository>();
  startOutboxReplayer(r);

  // Waits at most 600 × 100 ms, about a minute, and starts a drain only when none is running.
  if (args.settle) {
    // Until the queue is empty, draining again whenever a drain kept something.
    for (int i = 0; i < 600 && outbox.pendingCount() > 0; ++i) {
      if (!outbox.isBusy()) (void)awaitTask(outbox.drain());
      QTest::qWait(100);
    }
    std::printf("settled with %d waiting\n", outbox.pendingCount());
    return outbox.pendingCount() == 0 ? 0 : 4;
  }

  const QString journalPath = QDir(args.dir).filePath(QStringLiteral("journal.txt"));
  Journal journal(journalPath);
  // Seeded with the process id, so each run pauses differently between operations.
  QRandomGenerator pause(quint32(QCoreApplication::applicationPid()));
  // Numbering resumes after the last operation started by earlier runs.
  const int first = nextOperation(journalPath);
  for (int op = first; op < first + args.batch; ++op) {
    // "start" is written before the call and "told" after it, so a kill in between leaves a
    // started operation with no outcome.
    journal.line(QStringLiteral("start %1").arg(op));
    // awaitTask holds this process on the operation, so the kill can land anywhere inside it.
    const QString outcome = awaitTask(perform(op, args, asn, wms, counts));
    journal.line(QStringLiteral("told %1 %2").arg(op).arg(outcome));
    QTest::qWait(int(pause.bounded(40)));
  }
  (void)QTest::qWaitFor([&outbox] { return outbox.pendingCount() == 0; }, 1500);
  return 0;
}

// ---- the server and the campaign -----------------------------------------------------------

// What the server performed, by operation.
struct Ledger {
  // Counted when the server answers 2xx; for pickings, only on a successful validate.
  QHash<int, int> applied;       // operation index → times performed
  QHash<int, int> refused;       // operation index → refusals
  QHash<int, int> serials;       // round → registrations performed
  // Filled when a picking is created, so that later confirm and validate calls, which carry only
  // the picking id, can be traced to their operation.
  QHash<qint64, int> pickingOp;  // picking id → operation index
  QSet<qint64> validated;
  // Pickings whose confirm or validate got a 4xx.
  QSet<qint64> pickingRefused;
};

// Wraps the route that serves `method path` so that every call it performs (a new key: a repeated
// one is answered from the server's memory) is told to `seen` with its answer.
void watch(FakeWmsServer& server, const QString& method, const QString& path,
           std::function<void(FakeCall&, const FakeResponse&)> seen) {
  // Stops the program if no route serves the call, since the ledger would otherwise count nothing
  // for it.
  const FakeRouter::Match match = server.router().match(method, path);
  if (!match.handler) qFatal("no route for %s %s", qPrintable(method), qPrintable(path));
  // The original handler is copied out and the route's stored handler is replaced in place, so the
  // server's own routing calls the wrapper from now on.
  FakeHandler original = *match.handler;
  *const_cast<FakeHandler*>(match.handler) = [original, seen](FakeCall& call) {
    FakeResponse response = original(call);
    seen(call, response);
    return response;
  };
}

// 5xx answers and dropped calls count as neither performed nor refused.
bool ok(const FakeResponse& r) {
  return r.status >= 200 && r.status < 300;
}
bool refusal(const FakeResponse& r) {
  return r.status >= 400 && r.status < 500;
}

void installLedger(FakeWmsServer& server, Ledger& ledger, qint64 anyTask) {
  // The operation comes from the first line's asnLineId; each campaign receipt and putaway carries
  // one line.
  auto lineOp = [](FakeCall& c, int kind) {
    const QJsonArray lines = c.request.jsonBody()->value(QStringLiteral("lines")).toArray();
    const qint64 line = lines.isEmpty() ? 0 : whole(lines[0].toObject().value("asnLineId"));
    return int(line - kFirstLine) * kKinds + kind;
  };
  // tally counts a 2xx as performed and a 4xx as refused, leaving other statuses uncounted.
  auto tally = [&ledger](int op, const FakeResponse& r) {
    if (ok(r)) ledger.applied[op] += 1;
    if (refusal(r)) ledger.refused[op] += 1;
  };
  const QString notice = QStringLiteral("/app/v1/asns/%1").arg(kNoticeId);
  watch(server, "POST", notice + "/receive",
        [=](FakeCall& c, const FakeResponse& r) { tally(lineOp(c, 0), r); });
  watch(server, "POST", notice + "/putaway",
        [=](FakeCall& c, const FakeResponse& r) { tally(lineOp(c, 1), r); });
  watch(server, "POST", "/app/v1/serials:register", [&ledger](FakeCall& c, const FakeResponse& r) {
    // Only successful registrations of the campaign's own serial numbers count, keyed by round.
    if (!ok(r)) return;
    for (const QJsonValue& v : c.request.jsonBody()->value("serialNos").toArray())
      if (v.toString().startsWith(QLatin1String("CAMP-SN-")))
        ledger.serials[v.toString().mid(8).toInt()] += 1;
  });
  // The path is built with the first task id to find the submit-count route; the decoded counted
  // quantity, not the task, gives the operation.
  watch(server, "POST", QStringLiteral("/app/v1/cycle-count-tasks/%1:submit-count").arg(anyTask),
        [=](FakeCall& c, const FakeResponse& r) {
          const qint64 counted = whole(c.request.jsonBody()->value("countedQty"));
          tally(int(counted - kCountBase) * kKinds + 2, r);
        });
  watch(server, "POST", "/app/v1/stock-pickings", [&ledger](FakeCall& c, const FakeResponse& r) {
    const QJsonObject data = c.request.jsonBody()->value("data").toObject();
    const QJsonObject move = data.value("moves").toArray().first().toObject();
    // Pickings of other products are not the campaign's and are ignored.
    if (move.value("productCode").toString() != kSku) return;
    const qint64 planned = whole(move.value("plannedQuantity"));
    const bool stocktake =
        data.value("pickingType").toString() == QLatin1String("INVENTORY_ADJUSTMENT");
    // For example, a transfer planned 5 is round 4, operation 24.
    const int op =
        stocktake ? int(planned - kStocktakeBase) * kKinds + 3 : int(planned - 1) * kKinds + 4;
    // Creating a picking is not yet a performed operation; it is only recorded against its id
    // here, and counted as applied once validated.
    if (ok(r))
      ledger.pickingOp.insert(whole(QJsonDocument::fromJson(r.body).object().value("id")), op);
    if (refusal(r)) ledger.refused[op] += 1;
  });
  // Confirm and validate are both wrapped, with 1 in the path to find the route; the picking id
  // for the ledger comes from each call's idParam.
  for (const char* step : {"confirm", "validate"}) {
    const bool validate = QLatin1String(step) == QLatin1String("validate");
    watch(server, "POST", QStringLiteral("/app/v1/stock-pickings/1:%1").arg(QLatin1String(step)),
          [&ledger, validate](FakeCall& c, const FakeResponse& r) {
            const qint64 id = c.idParam().value_or(0);
            const auto op = ledger.pickingOp.constFind(id);
            // Calls on pickings this campaign did not create are skipped.
            if (op == ledger.pickingOp.constEnd()) return;
            if (refusal(r)) {
              ledger.pickingRefused.insert(id);
              ledger.refused[*op] += 1;
            }
            if (validate && ok(r)) {
              ledger.validated.insert(id);
              ledger.applied[*op] += 1;
            }
          });
  }
}

// Each round gets its own notice line, expecting 10, with nothing received or put away yet.
void seed(FakeStore& store, int rounds) {
  QJsonArray lines;
  for (int i = 0; i < rounds; ++i)
    lines.append(QJsonObject{{"id", QString::number(kFirstLine + i)},
                             {"asnId", QString::number(kNoticeId)},
                             {"skuCode", kSku},
                             {"expectedQty", "10"},
                             {"receivedQty", "0"},
                             {"putawayQty", "0"},
                             {"declareConfirmStatus", "DECLARE_UNCONFIRMED"}});
  store.load(QJsonObject{{"asns", QJsonArray{QJsonObject{{"id", QString::number(kNoticeId)},
                                                         {"asnNumber", "ASN-CAMPAIGN"},
                                                         {"warehouseCode", "WH-SH"},
                                                         {"partnerCode", "SUP-ACME"},
                                                         {"status", "ASN_ANNOUNCED"},
                                                         {"expectedDate", "2026-12-20"},
                                                         {"tenantId", "1"},
                                                         {"lines", lines}}}}});
}

struct Outcomes {
  QHash<int, QString> told;  // operation → what the client was told
  int started = 0;
};

Outcomes readJournal(const QString& path) {
  // For example, lines "start 4" and "told 4 queued" give started 5 and told[4] = "queued"; a line
  // that does not split into three parts gives no outcome.
  Outcomes out;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QList<QByteArray> parts = raw.split(' ');
    if (parts.value(0) == "start") out.started = std::max(out.started, parts.value(1).toInt() + 1);
    if (parts.value(0) == "told" && parts.size() == 3)
      out.told.insert(parts[1].toInt(), QString::fromUtf8(parts[2]));
  }
  return out;
}

int runCampaign(int runs, quint32 seedValue) {
  QTemporaryDir dir;
  const int batch = 10;
  // For example, 120 runs of batch 10 make at most 1200 operations, or 240 rounds, plus kKinds + 2
  // spare lines.
  const int rounds = runs * batch / kKinds + kKinds + 2;
  FakeWmsServer::Options options;
  options.aesKey = DemoClient::kAesKey;
  options.tokenSecret = "campaign";
  FakeWmsServer server(options);
  seed(server.store(), rounds);

  // An open count plan's tasks, and a location of the notice's warehouse to put away to.
  WorkerArgs args;
  // Collects the ids of plans in progress, then up to 8 of their tasks, then the first WH-SH
  // location not under RECV.
  QStringList plans;
  for (const QJsonValue& p : server.store().all(QStringLiteral("cycleCountPlans")))
    if (p.toObject().value("status").toString() == QLatin1String("IN_PROGRESS"))
      plans << p.toObject().value("id").toString();
  for (const QJsonValue& t : server.store().all(QStringLiteral("cycleCountTasks")))
    if (plans.contains(t.toObject().value("planId").toString()) && args.tasks < 8)
      args.taskIds[args.tasks++] = whole(t.toObject().value("id"));
  for (const QJsonValue& l : server.store().all(QStringLiteral("stockLocations"))) {
    const QJsonObject location = l.toObject();
    if (location.value("warehouseCode").toString() == QLatin1String("WH-SH") &&
        !location.value("code").toString().startsWith(QLatin1String("RECV"))) {
      args.location = whole(location.value("id"));
      break;
    }
  }
  // Without these, counts or putaways would have nothing to work on, so the campaign exits with
  // code 2.
  if (args.tasks == 0 || args.location == 0) {
    std::fprintf(stderr, "campaign: the demo data has no open count task or putaway location\n");
    return 2;
  }
  Ledger ledger;
  installLedger(server, ledger, args.taskIds[0]);

  QRandomGenerator random(seedValue);
  const QStringList prefixes{QStringLiteral("/app/v1/asns/"), QStringLiteral("/app/v1/serials"),
                             QStringLiteral("/app/v1/stock-pickings"),
                             QStringLiteral("/app/v1/cycle-count-tasks")};
  // The order must match what main reads for --worker: directory, server, location, batch, mode,
  // then the task ids.
  auto workerArgs = [&](bool settle) {
    QStringList a{"--worker",
                  dir.path(),
                  server.baseUrl(),
                  QString::number(args.location),
                  QString::number(batch),
                  settle ? "settle" : "work"};
    for (int i = 0; i < args.tasks; ++i) a << QString::number(args.taskIds[i]);
    return a;
  };
  int killed = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int run = 0; run < runs; ++run) {
    // Each run gets 0 to 2 new faults, each firing 1 to 3 times on one of four path prefixes, as a
    // 503, a dropped connection, a call applied then dropped, or a 400 ms delay.
    server.clearFaults();
    for (int f = int(random.bounded(3)); f > 0; --f) {
      FakeWmsServer::Fault fault;
      const int kind = int(random.bounded(4));
      fault.kind = kind == 0   ? FakeWmsServer::Fault::Kind::status
                   : kind == 1 ? FakeWmsServer::Fault::Kind::drop
                   : kind == 2 ? FakeWmsServer::Fault::Kind::applyThenDrop
                               : FakeWmsServer::Fault::Kind::delay;
      fault.status = 503;
      fault.delayMs = 400;
      fault.times = 1 + int(random.bounded(3));
      server.scriptFault(prefixes[int(random.bounded(prefixes.size()))], fault);
    }
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QCoreApplication::applicationFilePath(), workerArgs(false));
    if (!worker.waitForStarted(10000)) return 2;
    // The kill comes 150 to 1949 ms after the start; a worker that ends first is not counted as
    // killed.
    const int killAfter = 150 + int(random.bounded(1800));
    // If the worker still runs at killAfter, SIGKILL ends it with no chance to finish its journal
    // line or outbox work.
    if (!QTest::qWaitFor([&worker] { return worker.state() == QProcess::NotRunning; }, killAfter)) {
      ::kill(pid_t(worker.processId()), SIGKILL);
      ++killed;
    }
    (void)QTest::qWaitFor([&worker] { return worker.state() == QProcess::NotRunning; }, 20000);
  }
  // The last run has no faults, so the queue can drain.
  server.clearFaults();
  QProcess settle;
  // Its output, including the "settled with" line, reaches this console.
  settle.setProcessChannelMode(QProcess::ForwardedChannels);
  settle.start(QCoreApplication::applicationFilePath(), workerArgs(true));
  (void)QTest::qWaitFor([&settle] { return settle.state() == QProcess::NotRunning; }, 120000);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const Outcomes journal = readJournal(QDir(dir.path()).filePath("journal.txt"));
  int lost = 0, twice = 0, serialsWithout = 0, halfDone = 0, unknown = 0, refused = 0;
  int byKind[kKinds] = {};
  // Each operation up to one past the last one started is judged against what the server recorded.
  for (int op = 0; op < journal.started; ++op) {
    const QString told = journal.told.value(op);
    const int applied = ledger.applied.value(op);
    byKind[op % kKinds] += 1;
    // Started with no outcome written: the kill fell between the two journal lines.
    if (told.isEmpty()) ++unknown;
    if (told == QLatin1String("failed")) ++refused;
    if (applied > 1) {
      ++twice;
      std::printf("  applied %d times: %s %d (told %s)\n", applied, kKindNames[op % kKinds], op,
                  qPrintable(told));
    }
    const bool toldTaken = told == QLatin1String("done") || told == QLatin1String("queued");
    // An operation told "done" or "queued" must have been performed or refused by the server.
    if (toldTaken && applied == 0 && ledger.refused.value(op) == 0) {
      ++lost;
      std::printf("  lost: %s %d (told %s)\n", kKindNames[op % kKinds], op, qPrintable(told));
    }
    if (op % kKinds == 0) {
      const int round = op / kKinds;
      // A serial registered for a round whose receipt was never performed counts, whatever the
      // client was told.
      if (ledger.serials.value(round) > 0 && applied == 0) {
        ++serialsWithout;
        std::printf("  serial of receipt %d registered without it\n", op);
      }
      // A receipt performed while its serial number never registered counts as lost too.
      if (toldTaken && applied > 0 && ledger.serials.value(round) == 0) {
        ++lost;
        std::printf("  lost: the serial number of receipt %d (told %s)\n", op, qPrintable(told));
      }
    }
  }
  // A picking that was made but neither validated nor refused, with no refusal on its operation
  // either, is left half done.
  for (auto it = ledger.pickingOp.constBegin(); it != ledger.pickingOp.constEnd(); ++it)
    if (!ledger.validated.contains(it.key()) && !ledger.pickingRefused.contains(it.key()) &&
        ledger.refused.value(it.value()) == 0) {
      ++halfDone;
      std::printf("  picking %lld of %s %d made but never validated\n", qlonglong(it.key()),
                  kKindNames[it.value() % kKinds], it.value());
    }

  std::printf(
      "inbound kill -9 campaign (seed %u): %d runs, %d killed, %.0f s\n"
      "  operations started: %d (receipts with a serial number %d, putaways %d, counts %d,\n"
      "    stocktakes %d, transfers %d); outcome not seen before the kill: %d; refused: %d\n"
      "  queue settled: %s\n"
      "  lost: %d\n  applied twice: %d\n  serials registered without their receipt: %d\n"
      "  postings left half done after a restart: %d\n",
      seedValue, runs, killed, seconds, journal.started, byKind[0], byKind[1], byKind[2], byKind[3],
      byKind[4], unknown, refused, settle.exitCode() == 0 ? "yes" : "NO", lost, twice,
      serialsWithout, halfDone);
  // Any non-zero figure, or an unsettled queue, fails the campaign with exit code 1.
  return (lost || twice || serialsWithout || halfDone || settle.exitCode() != 0) ? 1 : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList a = app.arguments();
  // --worker runs this same binary as the client, with the arguments in the order runCampaign
  // builds them.
  if (a.value(1) == QLatin1String("--worker")) {
    WorkerArgs args;
    args.dir = a.value(2);
    args.server = a.value(3);
    args.location = a.value(4).toLongLong();
    args.batch = a.value(5).toInt();
    args.settle = a.value(6) == QLatin1String("settle");
    for (int i = 7; i < a.size() && args.tasks < 8; ++i)
      args.taskIds[args.tasks++] = a[i].toLongLong();
    return runWorker(args);
  }
  // Runs default to 120 and are kept at least 1; the seed defaults to 58.
  const int runs = a.size() > 1 ? a[1].toInt() : 120;
  const quint32 seedValue = a.size() > 2 ? a[2].toUInt() : 58;
  return runCampaign(std::max(1, runs), seedValue);
}
