// Walks the outbound page through two outages of the demo server, run as a process of its own as
// under ./run.sh, and prints what reached the server and when:
//  1. the server hangs (SIGSTOP) while a pack is sent; the client gives up at its receive timeout
//     and queues the pack; the server wakes (SIGCONT) and acts on the request it had; the replay
//     carries the same Idempotency-Key, so one carton stands on the server;
//  2. the server is killed; a confirm and a pick are queued; the server starts again on the same
//     port (same token secret, so the picker stays signed in); both are sent once, within the
//     first paced retry.
// The network interface stays up throughout. Exits non-zero when a figure is not as it should be.

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "core/connectivity/connectivity_bloc.h"
#include "core/outbox/outbox_replayer.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_setup.h"
#include "core/product/product_name_resolver.h"
#include "features/consumable/data/consumable_repository_impl.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/serial/data/serial_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"
#include "support/connectivity/fake_connectivity_monitor.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The demo server as a process, with its call log.
struct ServerProcess {
  ServerProcess(quint16 listenOn, const QString& env) : port(listenOn), envFile(env) {}
  ~ServerProcess() { stop(); }

  bool start() {
    log.clear();
    process = std::make_unique<QProcess>();
    QObject::connect(process.get(), &QProcess::readyReadStandardOutput, process.get(),
                     [this] { log += QString::fromUtf8(process->readAllStandardOutput()); });
    process->start(QStringLiteral(TARVOLT_FAKE_SERVER),
                   {"--env", envFile, "--port", QString::number(port), "--token-secret",
                    "walk-through", "--log-calls", "--notify-every", "0"});
    return QTest::qWaitFor([this] { return log.contains("listening"); }, 10000);
  }
  void stop() {
    if (!process) return;
    process->kill();
    process->waitForFinished(5000);
    process.reset();
  }
  void signal(int which) const { ::kill(pid_t(process->processId()), which); }
  // How many times the log shows a call starting with `call` ("POST /app/v1/...").
  int calls(const QString& call) const { return int(log.count(call + QLatin1String(" key="))); }
  QStringList keysOf(const QString& call) const {
    QStringList keys;
    for (const QString& line : log.split('\n'))
      if (line.contains(call + QLatin1String(" key="))) keys << line.section("key=", 1);
    return keys;
  }

  quint16 port;
  QString envFile;
  std::unique_ptr<QProcess> process;
  QString log;
};

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

class BenchOutboundOutage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void walkThrough() {
    QTemporaryDir dir;
    const quint16 port = freePort();
    QVERIFY(port != 0 && port != 18080);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const QString envFile = dir.filePath(QStringLiteral(".env"));
    {
      QFile env(envFile);
      QVERIFY(env.open(QIODevice::WriteOnly));
      env.write(QStringLiteral("API_BASE_URL=%1\nSSE_URL=%1/app/v1/events\nAES_KEY=%2\n")
                    .arg(base, QString::fromLatin1(DemoClient::kAesKey))
                    .toUtf8());
    }
    ServerProcess server(port, envFile);
    QVERIFY(server.start());
    DemoClient::useServerAt(base);

    DemoAppWindow screen(
        1280, 760, Brightness::Light, QStringLiteral("zh_CN"), [&dir](DemoClient& c) {
          ServiceRegistry& r = c.registry();
          r.registerSingleton(
              std::make_unique<ConnectivityBloc>(std::make_unique<FakeConnectivityMonitor>(
                  QList<ConnectionKind>{ConnectionKind::wifi})));
          OutboxOptions options;
          options.databasePath = dir.filePath(QStringLiteral("outbox.sqlite"));
          awaitTask(initOutbox(r, std::move(options)));
          r.registerLazySingleton<OutboundRepository>(
              [&r] { return createOutboundRepositoryImpl(r); });
          r.registerLazySingleton<ConsumableRepository>(
              [&r] { return createConsumableRepositoryImpl(r); });
          r.registerLazySingleton<SerialRepository>([&r] { return createSerialRepositoryImpl(r); });
          r.registerLazySingleton<ProductNameResolver>(
              [&r] { return createProductNameResolver(r); });
        });
    DemoClient::useServerAt({});
    QVERIFY(screen.window);
    ServiceRegistry& r = screen.client.registry();
    OutboxService& outbox = r.get<OutboxService>();
    OutboxReplayer& replayer = startOutboxReplayer(r);
    OutboundRepository& repository = r.get<OutboundRepository>();

    auto shown = [&](const QString& name) {
      return itemNamed(screen.window->contentItem(), name, true);
    };
    auto press = [&](const QString& name) {
      QQuickItem* item = nullptr;
      if (!QTest::qWaitFor([&] { return (item = shown(name)) && item->isEnabled(); }, 20000))
        return false;
      QTest::qWait(300);  // a sheet slides in
      screen.click(item);
      return true;
    };
    auto controller = [&]() -> OutboundPageController* {
      QQuickItem* field = shown(QStringLiteral("outboundScanFieldWide"));
      return field ? field->property("controller").value<OutboundPageController*>() : nullptr;
    };

    // 1. A hung server during a pack.
    screen.app->router()->go(QStringLiteral("/wms/outbound?number=OUT-20261214-005"));
    QTRY_VERIFY_WITH_TIMEOUT(
        controller() && controller()->workingNumber() == QLatin1String("OUT-20261214-005"), 20000);
    QVERIFY(press(QStringLiteral("outboundPackButton")));
    QVERIFY(press(QStringLiteral("packConfirm")));
    server.signal(SIGSTOP);
    const Clock::time_point hung = Clock::now();
    QTRY_VERIFY_WITH_TIMEOUT(outbox.pendingCount() == 1, 60000);
    const double queuedAfter = secondsSince(hung);
    const QString queuedText = screen.app->snackBars()->text();
    server.signal(SIGCONT);
    const Clock::time_point woke = Clock::now();
    QTRY_VERIFY_WITH_TIMEOUT(outbox.pendingCount() == 0, 180000);
    const double drainedAfter = secondsSince(woke);
    const QString pack = QStringLiteral("POST /app/v1/stock-pickings/3005:pack");
    const QList<StockCartonInfo> cartons = awaitTask(repository.listCartons(3005));
    const QStringList packKeys = server.keysOf(pack);
    std::printf(
        "hung server during a pack:\n"
        "  queued after %.1f s (%s)\n"
        "  queue empty %.1f s after the server woke\n"
        "  pack calls the server received: %d, distinct keys: %lld\n"
        "  cartons of picking 3005 on the server: %lld\n",
        queuedAfter, qPrintable(queuedText), drainedAfter, int(packKeys.size()),
        qlonglong(QSet<QString>(packKeys.begin(), packKeys.end()).size()),
        qlonglong(cartons.size()));
    QCOMPARE(cartons.size(), 1);
    QCOMPARE(QSet<QString>(packKeys.begin(), packKeys.end()).size(), 1);

    // 2. The server killed and started again with two queued actions.
    screen.app->router()->go(QStringLiteral("/wms/outbound?number=OUT-20261214-001"));
    QTRY_VERIFY_WITH_TIMEOUT(controller()->workingNumber() == QLatin1String("OUT-20261214-001"),
                             20000);
    const OutboundPicking picking2 = awaitTask(repository.getById(3002));
    server.stop();
    QVERIFY(press(QStringLiteral("outboundConfirmButton")));
    QTRY_VERIFY_WITH_TIMEOUT(outbox.pendingCount() == 1, 60000);
    awaitTask(
        controller()->cubit().act(OutboundAction::pick, std::nullopt, std::nullopt, picking2));
    QTRY_VERIFY_WITH_TIMEOUT(outbox.pendingCount() == 2, 60000);
    const auto armed = replayer.nextRetryDelay();
    QTest::qWait(2000);
    QVERIFY(server.start());
    const Clock::time_point back = Clock::now();
    QTRY_VERIFY_WITH_TIMEOUT(outbox.pendingCount() == 0, 300000);
    const double sentAfter = secondsSince(back);
    const int confirms = server.calls(QStringLiteral("POST /app/v1/stock-pickings/3001:confirm"));
    const int picks = server.calls(QStringLiteral("POST /app/v1/stock-pickings/3002:pick"));
    const OutboundPicking first = awaitTask(repository.getById(3001));
    const OutboundPicking second = awaitTask(repository.getById(3002));
    std::printf(
        "server killed and started again with two queued actions:\n"
        "  retry armed with %lld ms when the server came back\n"
        "  queue empty %.1f s after the server listened again\n"
        "  confirm calls received: %d, pick calls received: %d\n"
        "  picking 3001 %s, picking 3002 %s\n",
        qlonglong(armed.count()), sentAfter, confirms, picks, qPrintable(first.state),
        qPrintable(second.state));
    QCOMPARE(confirms, 1);
    QCOMPARE(picks, 1);
    QCOMPARE(first.state, QStringLiteral("CONFIRMED"));
    QCOMPARE(second.state, QStringLiteral("PICKED"));
  }
};

QTEST_MAIN(BenchOutboundOutage)
#include "bench_outbound_outage.moc"
