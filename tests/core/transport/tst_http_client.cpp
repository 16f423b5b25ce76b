/*
 * Tests HttpClient and HttpClientTransport end to end against loopback test servers. It covers how
 * each kind of answer or failure becomes an ApiException and whether the global error notifier
 * fires, along with time-outs, cancellation, size caps, headers, redirects, and the auth
 * interceptor's sign-out and renewal rules. Most tests build a client with clientFor(), which
 * installs UnifiedAuthInterceptor over a FakeSession and the notifier registered in
 * initTestCase(). failureOf() drives a task to its end and returns the ApiException it threw. The
 * configuration tests set environment values for createHttpClient(), and the last test wires the
 * client through a registry to a real UserAuthCache.
 */
#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <chrono>
#include <memory>

#include "core/config/environments.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/global_error_notifier.h"
#include "core/transport/http/http_client.h"
#include "core/transport/http/http_client_transport.h"
#include "support/log_capture.h"
#include "support/loopback/endless_source.h"
#include "support/loopback/loopback_blackhole.h"
#include "support/loopback/loopback_server.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

// Lets these types be used as QTest data columns.
Q_DECLARE_METATYPE(ApiExceptionCategory)
Q_DECLARE_METATYPE(LoopbackReply)

namespace {

// The session as the interceptor sees it: a token, and a sign-out that takes a moment, as the
// secret store does.
struct FakeSession {
  // The token the hooks return on each call. Some tests change it while a request is in flight.
  QString token;
  // Counts sign-outs, so tests can check that one happens only for auth failures.
  int clears = 0;
  TokenHooks hooks() {
    // The lambdas capture this, so the session must outlive any client that holds the hooks.
    return TokenHooks{[this] { return token; },
                      [this]() -> QCoro::Task<void> {
                        // The sign-out is counted before the pause, and the token is cleared only
                        // after 30 ms. A caller that sees the failure with the token already empty
                        // therefore proves the sign-out was awaited first.
                        ++clears;
                        co_await QCoro::sleepFor(30ms);
                        token.clear();
                      },
                      {}};
  }
};

// Returns nullopt when the task succeeds. Exceptions of any other type propagate to the test.
template <class T>
std::optional<ApiException> failureOf(QCoro::Task<T> task) {
  try {
    awaitTask(std::move(task));
  } catch (const ApiException& e) {
    return e;
  }
  return std::nullopt;
}

// A GET for the given path, with no body.
HttpRequestOptions get(const QString& path) {
  HttpRequestOptions request;
  request.method = QStringLiteral("GET");
  request.path = path;
  return request;
}

const TransportMeta kMeta{QStringLiteral("WaveService"), QStringLiteral("ListWave")};

}  // namespace

class TestHttpClient : public QObject {
  Q_OBJECT
 private:
  ScopedTestRegistry registry_;
  // Set once in initTestCase, and owned by registry_. Every client reaches it through
  // notifierHook, so spies on it see all reports.
  GlobalErrorNotifier* notifier_ = nullptr;

  std::function<GlobalErrorNotifier*()> notifierHook() {
    return [this] { return notifier_; };
  }

  std::unique_ptr<HttpClient> clientFor(const QString& baseUrl, FakeSession& session,
                                        std::chrono::milliseconds connectTimeout = 2s,
                                        std::chrono::milliseconds receiveTimeout = 2s) {
    // Tests against a server that stalls pass 0ms where a time-out must not end the call before
    // the event under test.
    auto client =
        std::make_unique<HttpClient>(HttpClientOptions{baseUrl, connectTimeout, receiveTimeout, 5});
    client->addInterceptor(
        std::make_shared<UnifiedAuthInterceptor>(session.hooks(), notifierHook()));
    return client;
  }

 private Q_SLOTS:
  void initTestCase() {
    // Registered once for the whole test case, so every client's hook reaches the same notifier.
    auto notifier = std::make_unique<GlobalErrorNotifier>();
    notifier_ = notifier.get();
    registry_->registerSingleton(std::move(notifier));
  }

  void classification_data() {
    QTest::addColumn<LoopbackReply>("reply");
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<int>("status");  // -1: none
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("notified");
    const auto auth = ApiExceptionCategory::auth;
    const auto business = ApiExceptionCategory::business;
    const auto server = ApiExceptionCategory::server;
    const auto unknown = ApiExceptionCategory::unknown;
    const auto network = ApiExceptionCategory::network;
    // Each row gives the reply, the expected category, the status (-1 for none), the message
    // (empty means any non-empty text) and whether the notifier fires. Auth and business failures
    // never notify here; server, unknown and network failures do.
    QTest::newRow("401 with a message") << LoopbackReply::json(401, R"({"message":"登录已过期"})")
                                        << auth << 401 << "登录已过期" << false;
    QTest::newRow("401 with a bearer challenge")
        << LoopbackReply::json(401, R"({"message":"invalid token"})")
               .withHeader("WWW-Authenticate", R"(Bearer realm="wms", error="invalid_token")")
        << auth << 401 << "invalid token" << false;
    // An error body that is not JSON falls back to "HTTP", the status and the reason phrase.
    QTest::newRow("401 with HTML") << LoopbackReply::text(401, "<h1>no</h1>", "text/html") << auth
                                   << 401 << "HTTP 401 Unauthorized" << false;
    // A 403 is auth for the reasons FORBIDDEN and UNAUTHORIZED. Any other reason, or none, makes
    // it business.
    QTest::newRow("403 FORBIDDEN")
        << LoopbackReply::json(403, R"({"reason":"FORBIDDEN","message":"无权限"})") << auth << 403
        << "无权限" << false;
    QTest::newRow("403 UNAUTHORIZED") << LoopbackReply::json(403, R"({"reason":"UNAUTHORIZED"})")
                                      << auth << 403 << "HTTP 403 Forbidden" << false;
    QTest::newRow("403 other reason")
        << LoopbackReply::json(403, R"({"reason":"WAREHOUSE_LOCKED","message":"仓库已锁定"})")
        << business << 403 << "仓库已锁定" << false;
    QTest::newRow("403 without reason")
        << LoopbackReply::json(403, R"({"message":"拒绝"})") << business << 403 << "拒绝" << false;
    QTest::newRow("404 with a message") << LoopbackReply::json(404, R"({"message":"拣货单不存在"})")
                                        << business << 404 << "拣货单不存在" << false;
    QTest::newRow("400 message not a text") << LoopbackReply::json(400, R"({"message":42})")
                                            << business << 400 << "HTTP 400 Bad Request" << false;
    QTest::newRow("502 with HTML")
        << LoopbackReply::text(502, "<html><body>Bad Gateway</body></html>", "text/html") << server
        << 502 << "HTTP 502 Bad Gateway" << true;
    QTest::newRow("500 with a message") << LoopbackReply::json(500, R"({"message":"库存服务异常"})")
                                        << server << 500 << "库存服务异常" << true;
    // A 304 is neither a success nor a 4xx or 5xx error, so it is classified as unknown.
    QTest::newRow("304") << LoopbackReply::empty(304) << unknown << 304 << "HTTP 304 Not Modified"
                         << true;
    // A 200 with no usable JSON is still a failure, classified as unknown with a message saying
    // why.
    QTest::newRow("2xx not JSON") << LoopbackReply::text(200, "<html>portal login</html>")
                                  << unknown << 200 << "the answer is not JSON" << true;
    QTest::newRow("2xx empty") << LoopbackReply::empty(200) << unknown << 200
                               << "the answer is empty" << true;
    // The reply declares 100 bytes but sends fewer, so the body never completes. The result is a
    // network failure without a status.
    QTest::newRow("2xx truncated") << LoopbackReply::raw(
                                          "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                          "Content-Length: 100\r\n\r\n{\"items\":[")
                                   << network << -1 << "" << true;
    QTest::newRow("connection dropped") << LoopbackReply::drop() << network << -1 << "" << true;
    // The 300 ms receive time-out set in classification() ends this one.
    QTest::newRow("stall past the receive time-out")
        << LoopbackReply::stall() << network << -1 << "receive timed out" << true;
  }
  // Every outcome reaches the caller as one ApiException of the right kind, in time.
  void classification() {
    QFETCH(LoopbackReply, reply);
    QFETCH(ApiExceptionCategory, category);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, notified);
    LoopbackServer server;
    server.setHandler([reply](const LoopbackRequest&) { return reply; });
    FakeSession session{QStringLiteral("t1")};
    // A short receive time-out keeps the stall row fast; the connect time-out stays at 2 s.
    auto client = clientFor(server.baseUrl(), session, 2s, 300ms);
    HttpClientTransport transport(*client);
    // The spy starts here, so it counts only this row's notifications.
    QSignalSpy pings(notifier_, &GlobalErrorNotifier::notified);

    const auto failure = failureOf(
        transport.unary(QStringLiteral("/app/v1/waves"), QStringLiteral("GET"), {}, kMeta));
    QVERIFY(failure);
    QCOMPARE(failure->category(), category);
    QCOMPARE(failure->statusCode(), status < 0 ? std::nullopt : std::optional<int>(status));
    if (message.isEmpty()) {
      // Rows with an empty message only require that the failure gives some explanation.
      QVERIFY2(!failure->message().isEmpty(), "a failure without an answer still says why");
    } else {
      QCOMPARE(failure->message(), message);
    }
    QCOMPARE(pings.count(), notified ? 1 : 0);
    // The interceptor signs out on auth failures and on nothing else.
    QCOMPARE(session.clears, category == ApiExceptionCategory::auth ? 1 : 0);
  }

  void connectionRefused() {
    QString baseUrl;
    {
      // The server is destroyed at the end of this block, so its address now refuses connections.
      LoopbackServer gone;
      baseUrl = gone.baseUrl();
    }
    FakeSession session;
    auto client = clientFor(baseUrl, session);
    const auto failure = failureOf(client->request(get(QStringLiteral("/x"))));
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::network);
    QVERIFY(!failure->statusCode());
    QVERIFY(!failure->message().isEmpty());
  }

  void connectTimeOut() {
    // The blackhole never completes a connection, so the 150 ms connect time-out decides the
    // outcome.
    LoopbackBlackhole blackhole;
    FakeSession session;
    auto client = clientFor(blackhole.baseUrl(), session, 150ms, 0ms);
    const auto failure = failureOf(client->request(get(QStringLiteral("/x"))));
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::network);
    QCOMPARE(failure->message(), QStringLiteral("connect timed out"));
  }

  void cancelled_data() {
    QTest::addColumn<bool>("beforeSending");
    QTest::newRow("while waiting for the answer") << false;
    QTest::newRow("before it was sent") << true;
  }
  void cancelled() {
    QFETCH(bool, beforeSending);
    LoopbackServer server;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::stall(); });
    FakeSession session;
    auto client = clientFor(server.baseUrl(), session, 0ms, 0ms);
    HttpCancelToken token;
    // Cancelled before request() is even called; the failure must be the same as a cancel
    // mid-flight.
    if (beforeSending) token.cancel();
    auto task = client->request(get(QStringLiteral("/app/v1/waves")), &token);
    if (!beforeSending) {
      // Waits until the server holds the request, so the cancel hits a call that is waiting for
      // its answer.
      QTRY_COMPARE(server.requestCount(), 1);
      token.cancel();
    }
    const auto failure = failureOf(std::move(task));
    QVERIFY(failure);
    // A cancel is unknown with the message "network error", matching the classification rules.
    QCOMPARE(failure->category(), ApiExceptionCategory::unknown);
    QCOMPARE(failure->message(), QStringLiteral("network error"));
    QVERIFY(!failure->statusCode());
  }

  // A client that goes away with requests in flight ends them; nobody is left waiting. Its
  // interceptors are not run for them: what they reach (the session, the error notifier) closes
  // with the client, and a closing is no failure to report.
  void clientDestroyedInFlight() {
    LoopbackServer server;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::stall(); });
    FakeSession session;
    QSignalSpy notified(notifier_, &GlobalErrorNotifier::notified);
    auto client = clientFor(server.baseUrl(), session, 0ms, 0ms);
    auto task = client->request(get(QStringLiteral("/app/v1/waves")));
    QTRY_COMPARE(server.requestCount(), 1);
    // Destroys the client while the task is still pending. The task must still end, with a
    // failure.
    client.reset();
    const auto failure = failureOf(std::move(task));
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::unknown);
    // No notification: interceptors are not run for calls that the client ends on its own
    // destruction.
    QCOMPARE(notified.count(), 0);
  }

  // A slow answer that keeps arriving is not a stalled one: the receive time-out restarts with
  // every piece.
  void receiveTimeOutRestartsWithData() {
    LoopbackServer server;
    // Six chunks with five 100 ms gaps take about 500 ms in all. That is above the 350 ms receive
    // time-out, though no single gap reaches it.
    server.enqueue(LoopbackReply::json(200, QByteArray())
                       .withChunk("{\"items\":[", 0)
                       .withChunk("1,", 100)
                       .withChunk("2,", 100)
                       .withChunk("3", 100)
                       .withChunk(" ", 100)
                       .withChunk("]}", 100));
    FakeSession session;
    auto client = clientFor(server.baseUrl(), session, 2s, 350ms);
    const HttpResponse response = awaitTask(client->request(get(QStringLiteral("/slow"))));
    QCOMPARE(response.statusCode, 200);
    // The assembled body is {"items":[1,2,3 ]}, so the array holds three items.
    QCOMPARE(response.data.toObject().value(QStringLiteral("items")).toArray().size(), 3);
  }

  // An answer that trickles in, each piece well within the receive time-out, still ends as a
  // network failure instead of running to its end. (That it is not cut while it progresses is
  // the slow answer's test above; a lower bound on the time here fails on a busy machine.)
  void tricklingAnswerIsBounded() {
    LoopbackServer server;
    LoopbackReply trickle = LoopbackReply::json(200, QByteArray()).withChunk("{\"items\":[", 0);
    // Each 30 ms gap is far under the 150 ms receive time-out, so restarting the time-out per
    // piece alone would let this run to its end.
    for (int i = 0; i < 60; ++i) trickle.withChunk("1,", 30);  // would complete after ~1.8 s
    server.enqueue(trickle.withChunk("1]}", 30));
    FakeSession session;
    auto client = clientFor(server.baseUrl(), session, 2s, 150ms);
    const auto failure = failureOf(client->request(get(QStringLiteral("/slow"))));
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::network);
    // A network failure with no status, even though a 200 head had arrived.
    QVERIFY(!failure->statusCode());
  }

  void answerSizeCap_data() {
    QTest::addColumn<LoopbackReply>("reply");
    QTest::addColumn<bool>("accepted");
    // A quote, 1022 x's and a quote make exactly 1024 bytes. That equals the cap set below and is
    // accepted.
    const QByteArray fits = "\"" + QByteArray(1022, 'x') + "\"";  // 1024 bytes
    const QByteArray tooLarge = "\"" + QByteArray(4096, 'x') + "\"";
    QTest::newRow("at the cap") << LoopbackReply::json(200, fits) << true;
    QTest::newRow("over the cap, with a length") << LoopbackReply::json(200, tooLarge) << false;
    // The same oversized body split at byte 2000 and sent without a length, with the rest
    // following 20 ms later.
    QTest::newRow("over the cap, chunked") << LoopbackReply::json(200, QByteArray())
                                                  .withChunk(tooLarge.left(2000))
                                                  .withChunk(tooLarge.mid(2000), 20)
                                           << false;
  }
  // An answer beyond the size cap is cut off as an unknown failure rather than kept in memory.
  void answerSizeCap() {
    QFETCH(LoopbackReply, reply);
    QFETCH(bool, accepted);
    LoopbackServer server;
    server.enqueue(reply);
    FakeSession session;
    HttpClientOptions options{server.baseUrl(), 2s, 2s, 5};
    options.maxAnswerBytes = 1024;
    HttpClient client(options);
    client.addInterceptor(
        std::make_shared<UnifiedAuthInterceptor>(session.hooks(), notifierHook()));
    const auto failure = failureOf(client.request(get(QStringLiteral("/big"))));
    // Rows marked accepted must succeed; all others must fail as unknown.
    QCOMPARE(!failure, accepted);
    if (failure) QCOMPARE(failure->category(), ApiExceptionCategory::unknown);
  }

  // The cap acts on an answer as it arrives, both ways one can be too large: a declared length over
  // it ends the call before any of the body comes, and bytes that keep coming without a length
  // end it once they pass it. Neither is held in memory first.
  void oversizedAnswerEndsAsItArrives_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("stallAfterHead");
    // A declared length of 1073741824 bytes, 1024 times the 1 MiB cap, with nothing sent after the
    // head.
    QTest::newRow("declared length over the cap, no body yet")
        << QByteArray(
               "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
               "Content-Length: 1073741824\r\n\r\n")
        << true;
    // No length and a closing connection, with data that never ends.
    QTest::newRow("no length, bytes without end")
        << QByteArray(
               "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
               "Connection: close\r\n\r\n")
        << false;
  }
  void oversizedAnswerEndsAsItArrives() {
    QFETCH(QByteArray, head);
    QFETCH(bool, stallAfterHead);
    constexpr qint64 kCap = 1024 * 1024;
    EndlessSource source(head, "[1,", stallAfterHead);
    // A 10 s receive time-out, so a failure within 5 s must come from the cap.
    HttpClientOptions options{source.baseUrl(), 2s, 10s, 5};
    options.maxAnswerBytes = kCap;
    HttpClient client(options);
    const qint64 before = process_memory::residentBytes();
    // Memory is checked only where the peak counter could be reset.
    const bool peakReset = process_memory::resetPeak();
    QElapsedTimer elapsed;
    elapsed.start();
    const auto failure = failureOf(client.request(get(QStringLiteral("/big"))));
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::unknown);
    QVERIFY2(failure->message().contains(QStringLiteral("larger than")),
             qPrintable(failure->message()));
    // Well before the receive time-out.
    QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
    if (peakReset) {
      const qint64 growth = process_memory::peakBytes() - before;
      qInfo("peak memory growth %lld KiB, %lld KiB sent", growth / 1024, source.bytesSent() / 1024);
      // Peak growth must stay under 16 times the cap, which rules out buffering the endless body.
      QVERIFY2(growth < 16 * kCap, qPrintable(QString::number(growth)));
    }
  }

  void headers_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("body");           // empty: none
    QTest::addColumn<QByteArray>("authorization");  // empty: header absent
    // Sign-in is sent without the token even when one exists. A path that only begins like it
    // still gets the header.
    QTest::newRow("sign-in never carries the token")
        << "POST"
        << "/app/v1/login"
        << "t1" << QByteArray(R"({"username":"u"})") << QByteArray();
    QTest::newRow("a call with a token") << "GET"
                                         << "/app/v1/waves?page=1"
                                         << "t1" << QByteArray() << QByteArray("Bearer t1");
    QTest::newRow("token refresh carries it")
        << "POST"
        << "/app/v1/refresh-token"
        << "t1" << QByteArray(R"({"refresh_token":"r"})") << QByteArray("Bearer t1");
    QTest::newRow("sign-out carries it") << "POST"
                                         << "/app/v1/logout"
                                         << "t1" << QByteArray("{}") << QByteArray("Bearer t1");
    // An empty token sends no Authorization header at all.
    QTest::newRow("signed out: no header") << "DELETE"
                                           << "/app/v1/notifications/7"
                                           << "" << QByteArray() << QByteArray();
    QTest::newRow("a path that only starts like sign-in")
        << "GET"
        << "/app/v1/login-history"
        << "t1" << QByteArray() << QByteArray("Bearer t1");
  }
  void headers() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, token);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, authorization);
    LoopbackServer server;
    server.enqueue(LoopbackReply::json(200, "{}"));
    FakeSession session{token};
    auto client = clientFor(server.baseUrl(), session);
    HttpClientTransport transport(*client);
    const QJsonValue answer = awaitTask(transport.unary(
        path, method, body.isEmpty() ? std::nullopt : std::optional<QByteArray>(body), kMeta));
    QVERIFY(answer.isObject());

    QCOMPARE(server.requestCount(), 1);
    const LoopbackRequest& request = server.requests().first();
    QCOMPARE(request.method, method.toLatin1());
    // The target the server sees is the path unchanged, query included.
    QCOMPARE(request.target, path.toLatin1());
    QCOMPARE(request.hasHeader("Authorization"), !authorization.isEmpty());
    QCOMPARE(request.header("Authorization"), authorization);
    QCOMPARE(request.body, body);
    QCOMPARE(request.header("Content-Type"),
             body.isEmpty() ? QByteArray() : QByteArray("application/json"));
  }

  void authFailureSignsOut_data() {
    QTest::addColumn<QString>("tokenWhileInFlight");  // what the session holds when it fails
    QTest::addColumn<bool>("signedOut");
    QTest::newRow("the request carried the current token") << "t1" << true;
    QTest::newRow("the token was refreshed meanwhile") << "t2" << false;
    QTest::newRow("the user signed out meanwhile") << "" << false;
  }
  // An auth failure signs the user out before the caller sees it, but only when the request
  // carried the token that is still current: a request sent just before a token refresh must
  // not end the new session.
  void authFailureSignsOut() {
    QFETCH(QString, tokenWhileInFlight);
    QFETCH(bool, signedOut);
    LoopbackServer server;
    // The 50 ms delay lets the requestReceived handler change the token before the 401 arrives.
    server.enqueue(LoopbackReply::json(401, R"({"message":"expired"})").withDelay(50));
    FakeSession session{QStringLiteral("t1")};
    // Simulates a refresh or a sign-out that happens while the request is in flight.
    connect(&server, &LoopbackServer::requestReceived, this,
            [&] { session.token = tokenWhileInFlight; });
    auto client = clientFor(server.baseUrl(), session);
    HttpClientTransport transport(*client);
    QString tokenWhenCallerSawIt = QStringLiteral("not seen");
    auto call = [&]() -> QCoro::Task<QJsonValue> {
      try {
        co_return co_await transport.unary(QStringLiteral("/app/v1/waves"), QStringLiteral("GET"),
                                           {}, kMeta);
      } catch (const ApiException&) {
        // Records the token at the moment the caller first sees the failure, which is after any
        // sign-out.
        tokenWhenCallerSawIt = session.token;
        throw;
      }
    };
    const auto failure = failureOf(call());
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::auth);
    // A sign-out happens only when the failing request's token is still the session's token.
    QCOMPARE(session.clears, signedOut ? 1 : 0);
    // When signed out, FakeSession has already cleared the token before the caller sees the
    // failure.
    QCOMPARE(tokenWhenCallerSawIt, signedOut ? QString() : tokenWhileInFlight);
  }

  void callAwaitsTheSessionsRenewal_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("renewed");     // what the awaited renewal gives
    QTest::addColumn<QByteArray>("sent");  // the token the server saw; empty: nothing sent
    QTest::newRow("renewed: goes out with the new token")
        << "/app/v1/waves" << true << QByteArray("Bearer t2");
    QTest::newRow("not renewed: not sent") << "/app/v1/waves" << false << QByteArray();
    // The session's own calls never wait for a renewal: one of them is the renewal.
    QTest::newRow("renewal call") << "/app/v1/refresh-token" << false << QByteArray("Bearer t1");
    QTest::newRow("sign-out call") << "/app/v1/logout" << false << QByteArray("Bearer t1");
  }
  // A call waits for the renewal its expired token is owed before it takes a token; while the
  // token cannot be renewed it fails as a network failure instead of drawing the refusal that
  // would end the session.
  void callAwaitsTheSessionsRenewal() {
    QFETCH(QString, path);
    QFETCH(bool, renewed);
    QFETCH(QByteArray, sent);
    LoopbackServer server;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::json(200, "{}"); });
    FakeSession session{QStringLiteral("t1")};
    TokenHooks hooks = session.hooks();
    int waits = 0;
    // Replaces the renewal hook. It counts its calls, waits 30 ms, then installs t2 when renewal
    // succeeds.
    hooks.awaitUsableToken = [&]() -> QCoro::Task<bool> {
      ++waits;
      co_await QCoro::sleepFor(30ms);
      if (renewed) session.token = QStringLiteral("t2");
      co_return renewed;
    };
    HttpClient client(HttpClientOptions{server.baseUrl(), 2s, 2s, 5});
    client.addInterceptor(std::make_shared<UnifiedAuthInterceptor>(hooks, notifierHook()));
    QSignalSpy pings(notifier_, &GlobalErrorNotifier::notified);
    HttpRequestOptions request = get(path);
    // Every row is sent as a POST with a body.
    request.method = QStringLiteral("POST");
    request.body = "{}";
    const auto failure = failureOf(client.request(request));
    // Nothing reaches the server when renewal fails.
    QCOMPARE(server.requestCount(), sent.isEmpty() ? 0 : 1);
    if (sent.isEmpty()) {
      QVERIFY(failure);
      QCOMPARE(failure->category(), ApiExceptionCategory::network);
      // That failure is network: it notifies once and signs nobody out.
      QCOMPARE(pings.count(), 1);
      QCOMPARE(session.clears, 0);
    } else {
      QVERIFY(!failure);
      QCOMPARE(server.requests().at(0).header("Authorization"), sent);
    }
    // Only the ordinary call waits. The refresh-token and logout calls never invoke the hook.
    QCOMPARE(waits, path == QLatin1String("/app/v1/waves") ? 1 : 0);
  }

  // The sign-out that an auth failure triggers may itself fail; the caller still gets the auth
  // failure, not the store's error.
  void failedSignOutKeepsTheAuthFailure() {
    LoopbackServer server;
    server.enqueue(LoopbackReply::json(401, "{}"));
    auto client = std::make_unique<HttpClient>(HttpClientOptions{server.baseUrl(), 2s, 2s, 5});
    client->addInterceptor(std::make_shared<UnifiedAuthInterceptor>(
        TokenHooks{[] { return QStringLiteral("t1"); },
                   []() -> QCoro::Task<void> {
                     // The sign-out hook throws. The co_return after it only makes the lambda a
                     // coroutine.
                     throw std::runtime_error("keyring locked");
                     co_return;
                   },
                   {}}));
    LogCapture log;
    const auto failure = failureOf(client->request(get(QStringLiteral("/app/v1/me"))));
    QVERIFY(failure);
    // Still an auth failure, not the runtime_error thrown by the hook.
    QCOMPARE(failure->category(), ApiExceptionCategory::auth);
  }

  void redirectsByVerb_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("followed");
    // Twenty rows; only GET is followed, for all five redirect statuses.
    for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
      for (int status : {301, 302, 303, 307, 308}) {
        QTest::addRow("%s %d", method, status)
            << QString::fromLatin1(method) << status << (QByteArray(method) == "GET");
      }
    }
  }
  // A GET follows a redirect within its origin, token included. A write is never followed: it
  // would be repeated as a GET without its body, or sent twice; it fails with the redirect's
  // status as an unknown failure, which nothing retries.
  void redirectsByVerb() {
    QFETCH(QString, method);
    QFETCH(int, status);
    QFETCH(bool, followed);
    LoopbackServer server;
    // First the redirect, then the answer the followed request receives.
    server.enqueue(LoopbackReply::redirect(status, "/app/v1/waves/moved"));
    server.enqueue(LoopbackReply::json(200, R"({"id":"1"})"));
    FakeSession session{QStringLiteral("t1")};
    auto client = clientFor(server.baseUrl(), session);
    HttpRequestOptions request = get(QStringLiteral("/app/v1/waves"));
    request.method = method;
    // Requests other than GET carry a body.
    if (method != QLatin1String("GET")) request.body = R"({"qty":1})";

    if (followed) {
      const HttpResponse moved = awaitTask(client->request(request));
      QCOMPARE(moved.data.toObject().value(QStringLiteral("id")).toString(), QStringLiteral("1"));
      QCOMPARE(server.requestCount(), 2);
      QCOMPARE(server.requests().at(1).target, QByteArray("/app/v1/waves/moved"));
      // The followed request keeps the bearer token, since it stays on the same server.
      QCOMPARE(server.requests().at(1).header("Authorization"), QByteArray("Bearer t1"));
      return;
    }
    const auto failure = failureOf(client->request(request));
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::unknown);
    // The failure carries the redirect's own status.
    QCOMPARE(failure->statusCode(), status);
    // Waits 50 ms, so a late resend would still be counted.
    QTest::qWait(50);
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.requests().at(0).method, method.toLatin1());
  }

  void redirectToAnotherOriginIsRefused() {
    LoopbackServer server;
    LoopbackServer elsewhere;
    elsewhere.setHandler([](const LoopbackRequest&) { return LoopbackReply::json(200, "{}"); });
    FakeSession session{QStringLiteral("t1")};
    auto client = clientFor(server.baseUrl(), session);
    // Another port is another origin: refused; the token never leaves.
    server.enqueue(LoopbackReply::redirect(307, elsewhere.url("/collect").toEncoded()));
    const auto failure = failureOf(client->request(get(QStringLiteral("/app/v1/waves"))));
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::unknown);
    QCOMPARE(failure->statusCode(), 307);
    QTest::qWait(50);
    // The other server was never contacted.
    QCOMPARE(elsewhere.requestCount(), 0);
  }

  // A POST whose connection drops is not sent again: the server may have acted on it.
  void droppedPostIsNotResent() {
    LoopbackServer server;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::drop(); });
    FakeSession session;
    auto client = clientFor(server.baseUrl(), session);
    HttpRequestOptions request = get(QStringLiteral("/app/v1/stock-pickings/9:pick"));
    request.method = QStringLiteral("POST");
    request.body = "{}";
    const auto failure = failureOf(client->request(request));
    QVERIFY(failure);
    QCOMPARE(failure->category(), ApiExceptionCategory::network);
    // The message for a connection that closes before the answer comes.
    QCOMPARE(failure->message(), QStringLiteral("the connection closed before the answer came"));
    QTest::qWait(50);
    // Still one request after the wait, so nothing was sent again.
    QCOMPARE(server.requestCount(), 1);
  }

  void baseAddressJoin_data() {
    QTest::addColumn<QString>("prefix");  // appended to the server's address
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("target");
    // Each row gives a prefix added to the server address, the request path, and the target the
    // server must see.
    QTest::newRow("bare") << ""
                          << "/app/v1/waves?page=1&pageSize=20"
                          << QByteArray("/app/v1/waves?page=1&pageSize=20");
    QTest::newRow("trailing slash") << "/"
                                    << "/app/v1/waves" << QByteArray("/app/v1/waves");
    // A prefix with or without a trailing slash gives the same target, with no doubled slash.
    QTest::newRow("path prefix") << "/wms"
                                 << "/app/v1/waves" << QByteArray("/wms/app/v1/waves");
    QTest::newRow("path prefix, trailing slash")
        << "/wms/"
        << "/app/v1/waves" << QByteArray("/wms/app/v1/waves");
    // Percent escapes in the path and query are sent as written, neither decoded nor encoded
    // again.
    QTest::newRow("encoded segment and query")
        << ""
        << "/app/v1/stock-pickings/number/OUT%2F01%3F?query=a%20b%26c&filter=%E4%BB%93"
        << QByteArray("/app/v1/stock-pickings/number/OUT%2F01%3F?query=a%20b%26c&filter=%E4%BB%93");
  }
  // The configured client: base address joined with the path as text, time-outs from the
  // configuration.
  void baseAddressJoin() {
    QFETCH(QString, prefix);
    QFETCH(QString, path);
    QFETCH(QByteArray, target);
    LoopbackServer server;
    server.enqueue(LoopbackReply::json(200, "{}"));
    Environments::setValuesForTesting({{QStringLiteral("API_BASE_URL"), server.baseUrl() + prefix},
                                       {QStringLiteral("CONNECTION_TIMEOUT"), QStringLiteral("")},
                                       {QStringLiteral("RECEIVE_TIMEOUT"), QStringLiteral("30")}});
    FakeSession session;
    auto client = createHttpClient(session.hooks());
    QCOMPARE(client->options().connectTimeout, 0ms);
    QCOMPARE(client->options().receiveTimeout, 30s);
    awaitTask(client->request(get(path)));
    // value(0) yields an empty request when none arrived, so the comparison fails instead of
    // crashing.
    QCOMPARE(server.requests().value(0).target, target);
  }

  void missingConfigurationFailsOnCreation() {
    // A time-out that is not a number makes createHttpClient throw ConfigError.
    Environments::setValuesForTesting(
        {{QStringLiteral("API_BASE_URL"), QStringLiteral("x")},
         {QStringLiteral("CONNECTION_TIMEOUT"), QStringLiteral("ten")},
         {QStringLiteral("RECEIVE_TIMEOUT"), QStringLiteral("30")}});
    FakeSession session;
    QVERIFY_THROWS_EXCEPTION(ConfigError, createHttpClient(session.hooks()));
  }

  // The transport's log line names the call and nothing that could hold a secret.
  void logLine() {
    LoopbackServer server;
    // The answer carries a token and the request a password; neither may appear in the log.
    server.enqueue(LoopbackReply::json(200, R"({"access_token":"eyJ.secret.sig"})"));
    FakeSession session{QStringLiteral("old-token")};
    auto client = clientFor(server.baseUrl(), session);
    HttpClientTransport transport(*client);
    LogCapture log;
    const QJsonValue answer = awaitTask(
        transport.unary(QStringLiteral("/app/v1/login"), QStringLiteral("POST"),
                        QByteArray(R"({"username":"amy","password":"hunter2"})"),
                        {QStringLiteral("AuthenticationService"), QStringLiteral("Login")}));
    QCOMPARE(answer.toObject().value(QStringLiteral("access_token")).toString(),
             QStringLiteral("eyJ.secret.sig"));
    // Skipped when this build writes no log lines; the answer has still been checked.
    if (!Logger::enabled()) QSKIP("this build writes no log lines");
    // Exactly one line, naming the service and method, the verb and the path.
    QCOMPARE(log.lines, QStringList{QStringLiteral(
                            "HttpClientTransport :: unary AuthenticationService.Login POST "
                            "/app/v1/login")});
    for (const char* secret : {"hunter2", "eyJ", "old-token"})
      QVERIFY2(!log.lines.join('\n').contains(secret), qPrintable(secret));
  }

  // Calls in flight at once do not wait for or disturb each other.
  void concurrentCalls() {
    LoopbackServer server;
    server.setHandler([](const LoopbackRequest& r) {
      // The last path segment is n. Answer n is delayed by 20 × (8 − n) ms, from 160 ms for 0 down
      // to 20 ms for 7, so later calls are answered first.
      const int n = r.path().split('/').last().toInt();
      return LoopbackReply::json(200, "{\"n\":" + QByteArray::number(n) + "}")
          .withDelay(20 * (8 - n));
    });
    FakeSession session;
    auto client = clientFor(server.baseUrl(), session);
    HttpClientTransport transport(*client);
    auto all = [&]() -> QCoro::Task<QList<int>> {
      std::vector<QCoro::Task<QJsonValue>> tasks;
      for (int n = 0; n < 8; ++n)
        tasks.push_back(transport.unary(QStringLiteral("/app/v1/n/%1").arg(n),
                                        QStringLiteral("GET"), {}, kMeta));
      QList<int> got;
      // Awaited in request order; each answer must still match its own call.
      for (auto& t : tasks) got.append((co_await std::move(t)).toObject().value("n").toInt());
      co_return got;
    };
    // Values 0 to 7 in order show that no answers were mixed up, even though they arrived in
    // reverse.
    QCOMPARE(awaitTask(all()), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  }

  // The registered client reaches the session through the registry: it sends the cache's token,
  // and an auth failure has signed the cache out, store included, before the caller hears of it.
  void sessionWiring() {
    LoopbackServer server;
    server.enqueue(LoopbackReply::json(200, "{}"));
    // Two answers are queued: a success for the first call and a 401 for the second.
    server.enqueue(LoopbackReply::json(401, R"({"message":"token revoked"})"));
    Environments::setValuesForTesting({{QStringLiteral("API_BASE_URL"), server.baseUrl()},
                                       {QStringLiteral("CONNECTION_TIMEOUT"), QStringLiteral("5")},
                                       {QStringLiteral("RECEIVE_TIMEOUT"), QStringLiteral("5")}});
    MemoryPreferenceStore preferences;
    MemorySecretStore secrets;
    ScopedTestRegistry registry;
    registry->registerSingleton(std::make_unique<GlobalErrorNotifier>());
    // The cache is created lazily, on first get(), from the in-memory stores.
    registry->registerLazySingleton<UserAuthCache>(
        [&] { return std::make_unique<UserAuthCache>(preferences, secrets); });
    registerHttpClient(*registry);
    // Registering does not build the client; it is created on first get().
    QVERIFY(!registry->isCreated<HttpClient>());

    UserAuthCache& cache = registry->get<UserAuthCache>();
    awaitTask(cache.init());
    // A test JWT with uid 7, saved together with the refresh token r1.
    const QString token = makeTestJwt({{"uid", 7}});
    awaitTask(cache.saveAuthInfo(token, QStringLiteral("r1")));
    HttpClientTransport transport(registry->get<HttpClient>());
    awaitTask(transport.unary(QStringLiteral("/app/v1/me"), QStringLiteral("GET"), {}, kMeta));
    // The first call carries the cache's access token as a bearer header.
    QCOMPARE(server.requests().at(0).header("Authorization"), "Bearer " + token.toLatin1());

    bool signedOutWhenSeen = false;
    auto call = [&]() -> QCoro::Task<QJsonValue> {
      try {
        co_return co_await transport.unary(QStringLiteral("/app/v1/me"), QStringLiteral("GET"), {},
                                           kMeta);
      } catch (const ApiException&) {
        // Checked inside the catch: the login, the refresh token and both stored secrets must
        // already be gone when the caller sees the failure.
        signedOutWhenSeen = !cache.hasLogin() && cache.refreshToken().isEmpty() &&
                            !secrets.values.contains(QStringLiteral("ACCESS_TOKEN")) &&
                            !secrets.values.contains(QStringLiteral("REFRESH_TOKEN"));
        throw;
      }
    };
    const auto failure = failureOf(call());
    QVERIFY(failure);
    // The caller sees the server's own message.
    QCOMPARE(failure->message(), QStringLiteral("token revoked"));
    QVERIFY(signedOutWhenSeen);
    // After the call, the cache reports no login state.
    QVERIFY(!cache.loginState());
  }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
