// Prints how long the offline queue takes to send 10,000 stored operations from the application's
// window (the home shell on screen, its banner counting them down) through the HTTP client to a
// loopback server on a thread of its own that answers each at once, beside the same queue drained
// with no window through handlers that finish at once (the queue's own cost). Also prints the
// frames the window presented during each drain. The window's drain runs twice: with only "/"
// open, and with every page that follows the queue open (each branch visited; the workbench with
// the notice list and a notice, the wave list and a wave, the cycle counts and the outbound page
// stacked above it, then home shown again), which follow every change the drain makes.
//
// bench_offline_drain [rounds=3] drains in the window that many times each way, in turn (only "/"
// open, then the pages open), and prints each pair and the median of each: one pair alone swings
// with the disk's syncs by more than the pages cost.
//
// bench_offline_drain --against <another build's bench_offline_drain> [rounds=3] runs this
// program and the other one in turn, each as a process of its own, round after round, and prints
// their figures side by side with the load average at the start of each run: two builds of the
// queue compared on the same machine at the same time.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdlib>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_setup.h"
#include "core/transport/http/http_client.h"
#include "support/app/demo_app_window.h"
#include "support/loopback/loopback_server.h"
#include "support/outbox/queue_filler.h"
#include "support/session/memory_preference_store.h"

namespace {

constexpr int kOperations = 10000;
const QString kKind = QStringLiteral("bench.send");

// The queue as an earlier run left it: `count` operations of the signed-in picker (user 7).
void fillQueue(const QString& path, int count) {
  ::fillQueue(path, count, kKind, [](int n) {
    return QStringLiteral(R"({"pickingId":"%1","quantity":12})").arg(3000 + n);
  });
}

double seconds(const QElapsedTimer& timer) {
  return timer.nsecsElapsed() / 1e9;
}

// The queue alone: no window, handlers that finish at once.
double queueDrain(const QString& path) {
  fillQueue(path, kOperations);
  ScopedTestRegistry registry;
  registry->registerSingleton<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
  OutboxService outbox({path}, [] { return OutboxSession{true, 7}; });
  awaitTask(outbox.init());
  outbox.registerHandler(kKind, [](QJsonObject, QString) -> QCoro::Task<void> { co_return; });
  QElapsedTimer timer;
  timer.start();
  awaitTask(outbox.drain(), std::chrono::minutes(10));
  return seconds(timer);
}

struct RealFigures {
  double drainS = 0;
  int frames = 0;
  int framesAtRest = 0;
  int sent = 0;
};

// The application's window on the home shell, each operation sent to `baseUrl`; with
// `pagesOpen`, the pages that follow the queue are open too.
RealFigures realDrain(const QString& path, const QString& baseUrl, bool pagesOpen = false) {
  fillQueue(path, kOperations);
  HttpClientOptions options;
  options.baseUrl = baseUrl;
  options.connectTimeout = std::chrono::seconds(10);
  options.receiveTimeout = std::chrono::seconds(10);
  HttpClient http(options);
  RealFigures figures;
  DemoAppWindow screen(1280, 760, Brightness::Light, QStringLiteral("zh_CN"), [&](DemoClient& c) {
    // Every key start-up registers, so the home page loads its figures and then rests as it does
    // in the program: what the window draws during the drain is the drain's doing.
    DemoAppWindow::registerStartupKeys(c);
    OutboxOptions outboxOptions;
    outboxOptions.databasePath = path;
    OutboxService* outbox = awaitTask(initOutbox(c.registry(), std::move(outboxOptions)));
    outbox->registerHandler(kKind,
                            [&http, &figures](QJsonObject payload, QString) -> QCoro::Task<void> {
                              HttpRequestOptions request;
                              request.method = QStringLiteral("POST");
                              request.path = QStringLiteral("/app/v1/bench");
                              request.body = QJsonDocument(payload).toJson(QJsonDocument::Compact);
                              co_await http.request(std::move(request));
                              ++figures.sent;
                            });
  });
  if (!screen.window) return figures;
  AppRouter* router = screen.app->router();
  router->go(QStringLiteral("/"));
  QTest::qWait(1500);
  if (pagesOpen) {
    const auto firstId = [&screen](const char* collection) {
      const QJsonArray all = screen.client.server().store().all(QLatin1String(collection));
      return all.isEmpty() ? QString() : all.first().toObject().value("id").toVariant().toString();
    };
    router->go(QStringLiteral("/approval"));
    QTest::qWait(600);
    router->go(QStringLiteral("/wms"));
    QTest::qWait(600);
    for (const QString& page :
         {QStringLiteral("/wms/asn"), QStringLiteral("/wms/asn/detail/") + firstId("asns"),
          QStringLiteral("/wms/wave"), QStringLiteral("/wms/wave/detail/") + firstId("waves"),
          QStringLiteral("/wms/count"), QStringLiteral("/wms/outbound")}) {
      (void)router->push(page);
      QTest::qWait(600);
    }
    // Home on screen again, as in the drain with only "/" open: the pages stay on their branch
    // and only what they cost the drain differs.
    router->go(QStringLiteral("/"));
    QTest::qWait(1500);
  }
  int atRest = 0;
  {
    auto counting =
        QObject::connect(screen.window, &QQuickWindow::frameSwapped, [&atRest] { ++atRest; });
    QTest::qWait(1000);
    QObject::disconnect(counting);
  }
  figures.framesAtRest = atRest;
  OutboxService& outbox = screen.client.registry().get<OutboxService>();
  int frames = 0;
  QObject::connect(screen.window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
  QElapsedTimer timer;
  timer.start();
  awaitTask(outbox.drain(), std::chrono::minutes(10));
  figures.drainS = seconds(timer);
  figures.frames = frames;
  return figures;
}

double loadAverage() {
  double load[1] = {-1};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

struct RunFigures {
  double load = -1;
  double queueS = -1;
  double realS = -1;
};

// One run of `program` (this benchmark of some build) as a process of its own.
RunFigures runOnce(const QString& program) {
  RunFigures figures;
  figures.load = loadAverage();
  QProcess run;
  run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  run.start(program, {QStringLiteral("1")});
  if (!run.waitForFinished(30 * 60 * 1000)) return figures;
  const QString text = QString::fromUtf8(run.readAllStandardOutput());
  const auto figure = [&text](const QString& label) {
    const QRegularExpression line(QRegularExpression::escape(label) +
                                  QStringLiteral(R"(: ([\d.]+) s)"));
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
  };
  figures.queueS = figure(QStringLiteral("queue alone, handlers that finish at once"));
  figures.realS = figure(QStringLiteral("window + HTTP to a server answering at once"));
  return figures;
}

double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values.isEmpty() ? -1 : values[values.size() / 2];
}

int compare(const QString& self, const QString& other, int rounds) {
  QTextStream out(stdout);
  out << "10,000 queued operations, this build against " << other << ", " << rounds
      << " round(s) in turn; seconds (load average at the start)\n";
  out << "                 queue alone          window + HTTP\n";
  QList<double> queue[2], real[2];
  const auto line = [&out](const char* who, const RunFigures& f) {
    out << who << QString::number(f.queueS, 'f', 2).rightJustified(8) << " s ("
        << QString::number(f.load, 'f', 2) << ")"
        << QString::number(f.realS, 'f', 2).rightJustified(12) << " s\n";
    out.flush();
  };
  for (int round = 0; round < rounds; ++round) {
    const RunFigures mine = runOnce(self);
    line("  this build  ", mine);
    const RunFigures theirs = runOnce(other);
    line("  other build ", theirs);
    queue[0] << mine.queueS;
    real[0] << mine.realS;
    queue[1] << theirs.queueS;
    real[1] << theirs.realS;
  }
  out << "medians: queue alone " << QString::number(median(queue[0]), 'f', 2) << " s against "
      << QString::number(median(queue[1]), 'f', 2) << " s ("
      << QString::number(median(queue[0]) / median(queue[1]), 'f', 2) << "x); window + HTTP "
      << QString::number(median(real[0]), 'f', 2) << " s against "
      << QString::number(median(real[1]), 'f', 2) << " s ("
      << QString::number(median(real[0]) / median(real[1]), 'f', 2) << "x)\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const QStringList args = [&] {
    QStringList list;
    for (int i = 1; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
    return list;
  }();
  if (args.size() >= 2 && args[0] == QLatin1String("--against")) {
    QCoreApplication app(argc, argv);
    return compare(QCoreApplication::applicationFilePath(), args[1],
                   args.size() >= 3 ? args[2].toInt() : 3);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("tarvolt.console.info=false"));
  QTextStream out(stdout);
  QTemporaryDir dir;

  // The server answers on its own thread, so its work is not counted as the client's.
  QThread serverThread;
  QObject onServerThread;
  onServerThread.moveToThread(&serverThread);
  serverThread.start();
  LoopbackServer* server = nullptr;
  QMetaObject::invokeMethod(
      &onServerThread,
      [&server] {
        server = new LoopbackServer;
        server->setHandler([](const LoopbackRequest&) { return LoopbackReply::json(200, "{}"); });
      },
      Qt::BlockingQueuedConnection);
  const QString baseUrl = server->baseUrl();

  const int rounds = std::max(1, args.isEmpty() ? 3 : args[0].toInt());
  const double loadBefore = loadAverage();
  const double queue = queueDrain(dir.filePath(QStringLiteral("queue.sqlite")));
  out << "10,000 queued operations, " << rounds << " round(s) of the window's drains\n";
  QList<double> plain, paged, ratios;
  RealFigures firstPlain, firstPaged;
  for (int round = 0; round < rounds; ++round) {
    const double load = loadAverage();
    const RealFigures one =
        realDrain(dir.filePath(QStringLiteral("real-%1.sqlite").arg(round)), baseUrl);
    const RealFigures open = realDrain(dir.filePath(QStringLiteral("paged-%1.sqlite").arg(round)),
                                       baseUrl, /*pagesOpen=*/true);
    if (round == 0) {
      firstPlain = one;
      firstPaged = open;
    }
    plain << one.drainS;
    paged << open.drainS;
    ratios << open.drainS / one.drainS;
    out << "  round " << round + 1 << " (load average " << QString::number(load, 'f', 2)
        << "): only \"/\" open " << QString::number(one.drainS, 'f', 2) << " s, pages open "
        << QString::number(open.drainS, 'f', 2) << " s ("
        << QString::number(open.drainS / one.drainS, 'f', 2) << "x)\n";
    out.flush();
  }
  const double realS = median(plain);

  out << "10,000 queued operations (load average " << QString::number(loadBefore, 'f', 2)
      << " before, " << QString::number(loadAverage(), 'f', 2) << " after)\n";
  out << "  queue alone, handlers that finish at once: " << QString::number(queue, 'f', 2)
      << " s\n";
  out << "  window + HTTP to a server answering at once: " << QString::number(realS, 'f', 2)
      << " s, median (first round: " << firstPlain.sent << " sent, " << firstPlain.frames
      << " frames presented; " << firstPlain.framesAtRest << " in the second before it)\n";
  out << "  ratio: " << QString::number(realS / queue, 'f', 2) << "x\n";
  out << "  window + HTTP, the queue's pages open: " << QString::number(median(paged), 'f', 2)
      << " s, median (first round: " << firstPaged.sent << " sent, " << firstPaged.frames
      << " frames presented); median of the rounds' ratios "
      << QString::number(median(ratios), 'f', 2) << "x the drain with only \"/\" open\n";
  out.flush();

  QMetaObject::invokeMethod(
      &onServerThread, [server] { delete server; }, Qt::BlockingQueuedConnection);
  serverThread.quit();
  serverThread.wait();
  return 0;
}
