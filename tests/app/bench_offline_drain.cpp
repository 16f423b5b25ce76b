// Prints how long the offline queue takes to send 10,000 stored operations from the application's
// window (the home shell on screen, its banner counting them down) through the HTTP client to a
// loopback server on a thread of its own that answers each at once, beside the same queue drained
// with no window through handlers that finish at once (the queue's own cost). Also prints the
// frames the window presented during each drain.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_setup.h"
#include "core/outbox/outbox_store.h"
#include "core/transport/http/http_client.h"
#include "support/app/demo_app_window.h"
#include "support/loopback/loopback_server.h"
#include "support/session/memory_preference_store.h"

namespace {

constexpr int kOperations = 10000;
const QString kKind = QStringLiteral("bench.send");

// The queue as an earlier run left it: `count` operations of the signed-in picker (user 7).
void fillQueue(const QString& path, int count) {
  QList<OutboxOp> ops;
  ops.reserve(count);
  for (int i = 0; i < count; ++i) {
    OutboxOp op;
    op.id = QString::number(1700000000000000LL + i, 36);
    op.kind = kKind;
    op.payload = QStringLiteral(R"({"pickingId":"%1","quantity":12})").arg(3000 + i);
    op.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000LL + i);
    op.userId = 7;
    ops << op;
  }
  OutboxStore store(path, std::chrono::seconds(1));
  store.open(QDateTime::currentDateTime());
  store.appendAll(ops, QStringLiteral("bench"), QStringLiteral("filled"));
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

// The application's window on the home shell, each operation sent to `baseUrl`.
RealFigures realDrain(const QString& path, const QString& baseUrl) {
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
  screen.app->router()->go(QStringLiteral("/"));
  QTest::qWait(1500);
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

}  // namespace

int main(int argc, char** argv) {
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

  const double queue = queueDrain(dir.filePath(QStringLiteral("queue.sqlite")));
  const RealFigures real = realDrain(dir.filePath(QStringLiteral("real.sqlite")), baseUrl);

  out << "10,000 queued operations\n";
  out << "  queue alone, handlers that finish at once: " << QString::number(queue, 'f', 2)
      << " s\n";
  out << "  window + HTTP to a server answering at once: " << QString::number(real.drainS, 'f', 2)
      << " s (" << real.sent << " sent, " << real.frames << " frames presented; "
      << real.framesAtRest << " in the second before it)\n";
  out << "  ratio: " << QString::number(real.drainS / queue, 'f', 2) << "x\n";
  out.flush();

  QMetaObject::invokeMethod(
      &onServerThread, [server] { delete server; }, Qt::BlockingQueuedConnection);
  serverThread.quit();
  serverThread.wait();
  return 0;
}
