// Prints what one server call costs the client on top of the network: sequential calls through
// the whole transport (interceptor, classification, JSON decoding) against the loopback server,
// and a batch of concurrent calls, plus the cost of classifying a failure.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <vector>

#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client.h"
#include "core/transport/http/http_client_transport.h"
#include "support/loopback/loopback_server.h"
#include "support/session/await_task.h"

using namespace std::chrono_literals;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  // Turns off debug output from the client's logging categories, so logging does not enter the
  // timings.
  QLoggingCategory::setFilterRules(QStringLiteral("tarvolt.log.*.debug=false"));

  LoopbackServer server;
  // A JSON body of 50 identical items, built once and returned by every successful call.
  QByteArray items = "{\"items\":[";
  for (int i = 0; i < 50; ++i)
    items +=
        (i ? "," : "") + QByteArray(R"({"id":"9007199254740993","name":"托盘 A-01","qty":12})");
  items += "]}";
  // Paths ending in /fail get a 404 with a JSON message; every other path gets the item list.
  server.setHandler([&](const LoopbackRequest& r) {
    return r.path().endsWith("/fail") ? LoopbackReply::json(404, R"({"message":"不存在"})")
                                      : LoopbackReply::json(200, items);
  });

  HttpClient client(HttpClientOptions{server.baseUrl(), 5s, 5s, 5});
  // A fixed token and a sign-out that does nothing, so the auth interceptor runs on every call
  // without touching a real session.
  client.addInterceptor(std::make_shared<UnifiedAuthInterceptor>(TokenHooks{
      [] { return QStringLiteral("token"); }, []() -> QCoro::Task<void> { co_return; }, {}}));
  HttpClientTransport transport(client);
  const TransportMeta meta{QStringLiteral("WaveService"), QStringLiteral("ListWave")};

  const int sequential = 300;
  QElapsedTimer timer;
  timer.start();
  // Each call is awaited before the next starts. The average per call in microseconds is therefore
  // total nanoseconds / 1000 / 300.
  for (int i = 0; i < sequential; ++i)
    awaitTask(
        transport.unary(QStringLiteral("/app/v1/waves?page=1"), QStringLiteral("GET"), {}, meta));
  out << "sequential call (50-item answer, loopback): "
      << timer.nsecsElapsed() / 1000.0 / sequential << " us\n";

  const int failures = 200;
  timer.restart();
  for (int i = 0; i < failures; ++i) {
    // Each 404 is classified into an ApiException and swallowed; only the elapsed time is kept.
    try {
      awaitTask(transport.unary(QStringLiteral("/app/v1/fail"), QStringLiteral("GET"), {}, meta));
    } catch (const ApiException&) {
    }
  }
  out << "failed call (404, classified): " << timer.nsecsElapsed() / 1000.0 / failures << " us\n";

  const int batch = 24;
  auto concurrent = [&]() -> QCoro::Task<int> {
    // All 24 tasks are started before any is awaited, so their requests are in flight together.
    // Awaiting them in order then lasts until the slowest one ends.
    std::vector<QCoro::Task<QJsonValue>> tasks;
    for (int i = 0; i < batch; ++i)
      tasks.push_back(transport.unary(QStringLiteral("/app/v1/waves?page=%1").arg(i),
                                      QStringLiteral("GET"), {}, meta));
    int done = 0;
    for (auto& t : tasks) {
      co_await std::move(t);
      ++done;
    }
    co_return done;
  };
  timer.restart();
  const int rounds = 10;
  // Ten rounds, reported per round in milliseconds as total nanoseconds / 1e6 / 10.
  for (int i = 0; i < rounds; ++i) awaitTask(concurrent());
  out << batch << " concurrent calls, whole batch: " << timer.nsecsElapsed() / 1e6 / rounds
      << " ms\n";
  return 0;
}
