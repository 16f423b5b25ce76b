/*
 * Drives the event-stream client against a loopback HTTP server that replays scripted replies and
 * pushes stream bytes on demand. A live session cache supplies the tokens, and a manual timer
 * stands in for the reconnect delay. The Fixture wires these together and records each delivered
 * message and each delay the client waits with. URL building and payload decoding are tested as
 * pure functions. The other tests follow the connection's life: the request's shape, delivery
 * block by block, backoff and its reset, the longer wait after a refused token, recovery from a
 * broken stream, the wait for an expired token's renewal, and how sign-out, start and resume act
 * in each state.
 */
#include <qcoro/qcorosignal.h>
#include <QSignalSpy>
#include <QtTest>

#include "core/config/environments.h"
#include "core/sse/sse_client.h"
#include "support/async/manual_timer.h"
#include "support/log_capture.h"
#include "support/loopback/endless_source.h"
#include "support/loopback/loopback_server.h"
#include "support/outbox/outbox_fixture.h"
#include "support/sse/live_session.h"

using namespace std::chrono_literals;

// Registered so that an optional payload can serve as a data column in decodePayload's rows.
Q_DECLARE_METATYPE(std::optional<QJsonObject>)

namespace {

// Short delays with the product's proportions (2 s doubling to at most 60 s; 60 s after a 401).
const SseDurations kFast{10ms, 300ms, 50ms};

// The reconnect timer is a manual one: with `autoFire` every wait ends on the next event-loop
// turn (the delays are only recorded), without it the test fires it.
struct Fixture {
  // SSE_URL points at the loopback server before the client is made, and the stall handler keeps
  // any request beyond the enqueued replies pending instead of answering it. The raw timer pointer
  // is kept so tests can fire the timer after it has been moved into the client.
  explicit Fixture(SseDurations durations = kFast, const QString& path = QStringLiteral("/events"),
                   bool autoFire = true) {
    Environments::setValuesForTesting({{QStringLiteral("SSE_URL"), server.baseUrl() + path}});
    // Whatever a test has not scripted stays unanswered.
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::stall(); });
    auto manual = std::make_unique<ManualTimer>(autoFire);
    timer = manual.get();
    client = std::make_unique<SseClient>(&session.cache, durations, std::move(manual));
    QObject::connect(client.get(), &SseClient::events,
                     [this](const SseMessage& m) { events << m; });
    // Reads the delay with value(), so this relies on every waiting state carrying a reconnect
    // delay.
    QObject::connect(client.get(), &SseClient::stateChanged, [this](SseClient::State s) {
      if (s == SseClient::State::waiting) delays << client->reconnectDelay().value().count();
    });
  }
  // Clears the overridden environment so the next test does not inherit this SSE_URL.
  ~Fixture() { Environments::setValuesForTesting({}); }

  LoopbackServer server;
  LiveSession session;
  // Declared after server and session, so it is destroyed before them while the cache it was
  // handed still exists.
  std::unique_ptr<SseClient> client;
  ManualTimer* timer = nullptr;
  QList<SseMessage> events;
  QList<qint64> delays;
};

// Shorthand for a reply that opens an event stream, which the tests then push bytes into.
LoopbackReply openStream() {
  return LoopbackReply::stream();
}

}  // namespace

class TestSseClient : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The id is appended as a `stream` parameter: after `?` when the URL has no query, after `&`
  // when it has one. A bare trailing `?` still gets `&`, which gives `?&stream=`.
  void streamUrl_data() {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("url");
    QTest::newRow("no query") << "https://wms.example/sse"
                              << "https://wms.example/sse?stream=9m4e2mr0ui3e8a215n4g";
    QTest::newRow("a query already")
        << "https://wms.example/sse?tenant=3"
        << "https://wms.example/sse?tenant=3&stream=9m4e2mr0ui3e8a215n4g";
    QTest::newRow("an empty query") << "https://wms.example/sse?"
                                    << "https://wms.example/sse?&stream=9m4e2mr0ui3e8a215n4g";
  }
  void streamUrl() {
    QFETCH(QString, configured);
    QFETCH(QString, url);
    QCOMPARE(SseClient::streamUrl(configured, QStringLiteral("9m4e2mr0ui3e8a215n4g")), url);
  }

  // Only a JSON object decodes, surrounding whitespace allowed; any other JSON value, text that is
  // not JSON, empty data or truncated data gives nullopt.
  void decodePayload_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<std::optional<QJsonObject>>("payload");
    QTest::newRow("object") << R"({"title":"t","userIds":[7]})"
                            << std::optional(
                                   QJsonObject{{"title", "t"}, {"userIds", QJsonArray{7}}});
    QTest::newRow("object with surrounding space") << " {}\n" << std::optional(QJsonObject{});
    QTest::newRow("array") << "[1,2]" << std::optional<QJsonObject>();
    QTest::newRow("number") << "7" << std::optional<QJsonObject>();
    QTest::newRow("null") << "null" << std::optional<QJsonObject>();
    QTest::newRow("not JSON") << "hello" << std::optional<QJsonObject>();
    QTest::newRow("empty") << "" << std::optional<QJsonObject>();
    QTest::newRow("truncated") << R"({"title":)" << std::optional<QJsonObject>();
  }
  void decodePayload() {
    QFETCH(QString, data);
    QFETCH(std::optional<QJsonObject>, payload);
    QCOMPARE(SseClient::decodePayload(SseMessage{QStringLiteral("wms-event"), data}), payload);
  }

  void opensTheStreamAndHandsOutEventsAsTheyArrive() {
    Fixture f;
    f.server.enqueue(openStream());
    LogCapture log;
    QCOMPARE(f.client->state(), SseClient::State::idle);  // made, not connected
    // Signing in alone starts the connection; the test never calls start.
    const QString token = f.session.signIn();
    QTRY_COMPARE(f.client->state(), SseClient::State::open);

    QCOMPARE(f.server.requestCount(), 1);
    const LoopbackRequest& request = f.server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    // The device id held by the session cache becomes the stream parameter.
    QCOMPARE(request.target, "/events?stream=" + f.session.cache.deviceId().toUtf8());
    QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
    QCOMPARE(request.header("Authorization"), "Bearer " + token.toUtf8());
    QVERIFY(request.body.isEmpty());
    // The log may show the address with its stream parameter but never the bearer token.
    if (Logger::enabled()) {
      QVERIFY(log.lines.contains(QStringLiteral("im :: sse: connecting ") + f.server.baseUrl() +
                                 QStringLiteral("/events?stream=") + f.session.cache.deviceId()));
      for (const QString& line : log.lines) QVERIFY(!line.contains(token));
    }

    // A block is handed out when its blank line arrives, while the stream stays open; a
    // character split across two writes is no error.
    f.server.push("event: wms-event\ndata: {\"title\":\"\xe4\xbb");
    // This write completes the split character, but nothing is delivered yet: the keep-alive
    // comment adds nothing, and only the following blank line ends the block.
    f.server.push("\x93\"}\n");
    f.server.push(": keep-alive\n");
    f.server.push("\n");
    QTRY_COMPARE(f.events.size(), 1);
    QCOMPARE(f.events.first(),
             (SseMessage{QStringLiteral("wms-event"), QStringLiteral("{\"title\":\"仓\"}")}));
    // CRLF also ends lines, and a block with no event line is delivered under the name `message`.
    f.server.push("data: 2\r\n\r\n");
    QTRY_COMPARE(f.events.size(), 2);
    QCOMPARE(f.events.last(), (SseMessage{QStringLiteral("message"), QStringLiteral("2")}));
    QCOMPARE(f.client->state(), SseClient::State::open);
    QCOMPARE(f.server.requestCount(), 1);
  }

  void configuredQueryKeepsItsParameters() {
    Fixture f(kFast, QStringLiteral("/events?tenant=3"));
    f.server.enqueue(openStream());
    f.session.signIn();
    QTRY_COMPARE(f.client->state(), SseClient::State::open);
    QCOMPARE(f.server.requests().first().target,
             "/events?tenant=3&stream=" + f.session.cache.deviceId().toUtf8());
  }

  void backoffDoublesToItsCapAndAnOpenStreamResetsIt() {
    Fixture f;
    LogCapture log;
    for (int i = 0; i < 7; ++i) f.server.enqueue(LoopbackReply::json(500, "{}"));
    f.server.enqueue(openStream().endingWith(LoopbackReply::StreamEnd::finish));
    f.server.enqueue(LoopbackReply::text(502, "bad gateway"));
    f.session.signIn();
    QTRY_COMPARE_WITH_TIMEOUT(f.delays.size(), 9, 10000);
    // The seven 500s wait 10, 20, 40, 80 and 160 ms, then 320 ms capped to 300, and 300 again. The
    // stream that opens and then finishes resets the backoff, so it waits 10 and the 502 after it
    // waits 20. That makes ten requests, and the last one stalls.
    QCOMPARE(f.delays, (QList<qint64>{10, 20, 40, 80, 160, 300, 300, 10, 20}));
    QTRY_COMPARE(f.server.requestCount(), 10);
    if (Logger::enabled()) {
      QCOMPARE(log.lines.count(QStringLiteral("im :: sse: connect failed 500")), 7);
      QVERIFY(log.lines.contains(QStringLiteral("im :: sse: connect failed 502")));
    }
  }

  void refusedTokenWaitsLongerAndKeepsTheBackoff() {
    Fixture f(SseDurations{10ms, 300ms, 200ms});
    LogCapture log;
    f.server.enqueue(LoopbackReply::json(500, "{}"));
    f.server.enqueue(LoopbackReply::json(401, R"({"reason":"UNAUTHORIZED"})"));
    f.server.enqueue(LoopbackReply::json(403, "{}"));
    f.server.enqueue(LoopbackReply::json(500, "{}"));
    // The session manager renews the token while the client waits after the 401; the next
    // attempt carries the new one. (The cache takes a new token in memory at once.)
    const QString renewed = LiveSession::tokenFor(7, QStringLiteral("renewed"));
    std::optional<QCoro::Task<void>> renewal;
    QObject::connect(f.client.get(), &SseClient::stateChanged, [&] {
      // Renews once the delay after the 401 has been recorded, so the third request, the one
      // answered with 403, already carries the renewed token.
      if (f.delays.size() == 2 && !renewal) renewal = f.session.cache.saveAccessToken(renewed);
    });
    f.session.signIn(7, QStringLiteral("old"));
    QTRY_COMPARE_WITH_TIMEOUT(f.delays.size(), 4, 5000);
    QVERIFY(renewal);
    awaitTask(std::move(*renewal));
    // The 500 waits the base 10 ms, the 401 and the 403 each wait the 200 ms refused-token period
    // without moving the backoff, and the final 500 continues it at 20 ms.
    QCOMPARE(f.delays, (QList<qint64>{10, 200, 200, 20}));
    QCOMPARE(f.server.requests().at(2).header("Authorization"), "Bearer " + renewed.toUtf8());
    if (Logger::enabled())
      QCOMPARE(
          log.lines.count(QStringLiteral("im :: sse: unauthorized, slow-poll for refreshed token")),
          2);
  }

  // Four ways a stream breaks after one whole block and half of another: the connection dropped,
  // the server ending the stream, a block whose bytes are not valid UTF-8, and a line one byte
  // over the parser's cap.
  void brokenStreamReconnectsWithoutItsHalfBlock_data() {
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<bool>("drop");
    QTest::newRow("connection reset") << QByteArray() << true;
    QTest::newRow("stream ended") << QByteArray() << false;
    QTest::newRow("malformed UTF-8") << QByteArray("data: \xff\xfe\n\n") << false;
    QTest::newRow("a line without end") << QByteArray(SseParser::kMaxBytes + 1, 'x') << false;
  }
  void brokenStreamReconnectsWithoutItsHalfBlock() {
    QFETCH(QByteArray, last);
    QFETCH(bool, drop);
    Fixture f;
    f.server.enqueue(openStream());
    f.server.enqueue(openStream());
    f.session.signIn();
    QTRY_COMPARE(f.client->state(), SseClient::State::open);
    // One complete block, which is delivered, and the start of a second block that must never be
    // delivered.
    f.server.push("data: whole\n\nevent: wms-event\ndata: {\"title\":\"cut");
    QTRY_COMPARE(f.events.size(), 1);
    if (!last.isEmpty())
      f.server.push(last);
    else if (drop)
      f.server.dropConnections();
    else
      f.server.endStreams();
    QTRY_COMPARE(f.server.requestCount(), 2);
    QCOMPARE(f.delays, QList<qint64>{10});  // the stream had opened: back to the first delay
    QTRY_COMPARE(f.client->state(), SseClient::State::open);
    // Only the new connection may be open, so the next push can reach the client only through it.
    QTRY_COMPARE(f.server.openStreamCount(), 1);
    f.server.push("data: next\n\n");
    QTRY_COMPARE(f.events.size(), 2);
    // Arrives as a block of its own; the half block from the broken stream is not joined to it.
    QCOMPARE(f.events.last(), (SseMessage{QStringLiteral("message"), QStringLiteral("next")}));
  }

  // A stream that opens and then sends one line without end: each connection is given up once
  // the line is over the parser's cap (the parser's own tests hold it to the cap) and counts as a
  // failed connection, so the attempts slow down although each opened with 200. What it costs the
  // process is printed, not checked: alone it stays within a few MiB, but on a busy machine Qt's
  // network thread reads ahead of the application (7 of 16 copies run at once went past 16 MiB).
  void endlessLineIsGivenUpAndBacksOff() {
    Fixture f;
    // Answers each connection with a 200 event-stream header, then `data: ` followed by `x` with
    // no line end.
    EndlessSource source(
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\ndata: ",
        "x");
    // Overrides the fixture's address so the client connects to the endless source instead of the
    // loopback server.
    Environments::setValuesForTesting({{QStringLiteral("SSE_URL"), source.baseUrl() + "/events"}});
    f.session.signIn();
    // Measured from the second connection on: the first one also pays for setting up the
    // network access, once.
    QTRY_VERIFY_WITH_TIMEOUT(f.delays.size() >= 1, 20000);
    const qint64 before = process_memory::residentBytes();
    // When the peak cannot be reset, growth becomes -1 instead of a peak that would include the
    // first connection.
    const bool peakReset = process_memory::resetPeak();
    QTRY_VERIFY_WITH_TIMEOUT(f.delays.size() >= 4, 20000);
    // Each connection that is given up counts as a failure, so the delays double as they would
    // after error statuses, although every connection opened with 200.
    QCOMPARE(f.delays.mid(0, 4), (QList<qint64>{10, 20, 40, 80}));
    f.session.signOut();
    QTRY_COMPARE(f.client->state(), SseClient::State::idle);
    const qint64 growth = peakReset ? process_memory::peakBytes() - before : -1;
    QTest::qWait(50);
    const qint64 after = process_memory::residentBytes() - before;
    qInfo(
        "memory growth: peak %lld KiB, after the stream %lld KiB, over %d connections, "
        "%lld KiB sent",
        growth / 1024, after / 1024, source.connections(), source.bytesSent() / 1024);
  }

  // A token known to have expired is not sent: the stream waits for the session's renewal and
  // goes out with the renewed token.
  void expiredTokenWaitsForTheRenewal() {
    Fixture f;
    f.server.enqueue(openStream());
    Gate renewed;
    const QString fresh = LiveSession::tokenFor(7, QStringLiteral("fresh"));
    // Holds the renewal until the test opens `renewed`, then saves the fresh token for the current
    // session generation and reports success.
    f.session.cache.setRenewalGate([&]() -> QCoro::Task<bool> {
      co_await qCoro(&renewed, &Gate::opened);
      co_await f.session.cache.saveRenewedAuthInfo(f.session.cache.sessionGeneration(), fresh,
                                                   QStringLiteral("refresh-fresh"));
      co_return true;
    });
    f.session.signIn(7, QStringLiteral("expired"));
    // While the renewal is held, the client stays in connecting and sends no request.
    QCOMPARE(f.client->state(), SseClient::State::connecting);
    QTest::qWait(30);
    QCOMPARE(f.server.requestCount(), 0);
    renewed.open();
    QTRY_COMPARE(f.client->state(), SseClient::State::open);
    QCOMPARE(f.server.requestCount(), 1);
    QCOMPARE(f.server.requests().first().header("Authorization"), "Bearer " + fresh.toUtf8());
    // Cleared because the gate captures this test's locals by reference and must not outlive them.
    f.session.cache.setRenewalGate({});
  }

  void signOutLetsGoInEveryState_data() {
    QTest::addColumn<int>("firstStatus");  // 0: an answer that comes late; 200: open; else status
    QTest::addColumn<SseClient::State>("before");
    QTest::newRow("attempt under way") << 0 << SseClient::State::connecting;
    QTest::newRow("stream open") << 200 << SseClient::State::open;
    QTest::newRow("waiting to reconnect") << 500 << SseClient::State::waiting;
  }
  void signOutLetsGoInEveryState() {
    QFETCH(int, firstStatus);
    QFETCH(SseClient::State, before);
    // With autoFire off, a waiting client stays waiting until the test fires the timer itself.
    Fixture f(kFast, QStringLiteral("/events"), false);
    if (firstStatus == 0)
      f.server.enqueue(openStream().withDelay(100).withChunk("data: late\n\n"));
    else if (firstStatus == 200)
      f.server.enqueue(openStream());
    else
      f.server.enqueue(LoopbackReply::json(firstStatus, "{}"));
    f.session.signIn();
    QTRY_COMPARE(f.client->state(), before);
    QTRY_COMPARE(f.server.requestCount(), 1);

    // Sign-out acts at once: the client is idle, with no delay, before the event loop has run
    // again.
    f.session.signOut();
    QCOMPARE(f.client->state(), SseClient::State::idle);
    QCOMPARE(f.client->reconnectDelay(), std::nullopt);
    // Past the late answer and the reconnect delay: nothing opens, nothing is asked again.
    f.timer->fire();
    QTest::qWait(150);
    QCOMPARE(f.client->state(), SseClient::State::idle);
    QCOMPARE(f.server.requestCount(), 1);
    QVERIFY(f.events.isEmpty());
    // Every stream ends up closed, including one whose late answer arrived after sign-out.
    QTRY_COMPARE(f.server.openStreamCount(), 0);
  }

  void signInAndStartInOneTurnSendOneRequest_data() {
    QTest::addColumn<bool>("startFirst");
    QTest::newRow("start heard first") << true;
    QTest::newRow("client's own listener first") << false;
  }
  // Whether the test's listener is connected before or after the client's own constructor connects
  // to the cache, one sign-in must lead to exactly one request.
  void signInAndStartInOneTurnSendOneRequest() {
    QFETCH(bool, startFirst);
    LoopbackServer server;
    // Every request gets an open stream, so a second request would open a second stream and raise
    // the count.
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::stream(); });
    Environments::setValuesForTesting({{QStringLiteral("SSE_URL"), server.baseUrl()}});
    LiveSession session;
    std::unique_ptr<SseClient> client;
    QObject listener;
    auto startOnSignIn = [&] {
      QObject::connect(&session.cache, &UserAuthCache::loginStateChanged, &listener, [&](bool in) {
        if (in) client->start();
      });
    };
    if (startFirst) startOnSignIn();
    client = std::make_unique<SseClient>(&session.cache, kFast);
    if (!startFirst) startOnSignIn();

    session.signIn();
    QTRY_COMPARE(client->state(), SseClient::State::open);
    QTest::qWait(50);
    QCOMPARE(server.requestCount(), 1);
    client->start();  // open already: nothing
    QTest::qWait(50);
    QCOMPARE(server.requestCount(), 1);
    client.reset();
    // Cleared here because this test set SSE_URL without the Fixture, whose destructor would
    // otherwise clear it.
    Environments::setValuesForTesting({});
  }

  void resumeReconnectsOnlyAnOpenStream_data() {
    QTest::addColumn<int>("firstStatus");  // -1: signed out; 0: no answer yet; else status
    QTest::addColumn<SseClient::State>("before");
    QTest::addColumn<int>("requestsAfter");
    // Only an open stream is replaced: a signed-out client sends nothing, and a client that is
    // connecting or waiting keeps its single request.
    QTest::newRow("signed out") << -1 << SseClient::State::idle << 0;
    QTest::newRow("attempt under way") << 0 << SseClient::State::connecting << 1;
    QTest::newRow("waiting to reconnect") << 500 << SseClient::State::waiting << 1;
    QTest::newRow("stream open") << 200 << SseClient::State::open << 2;
  }
  void resumeReconnectsOnlyAnOpenStream() {
    QFETCH(int, firstStatus);
    QFETCH(SseClient::State, before);
    QFETCH(int, requestsAfter);
    // Long delays and no auto-firing, so a waiting client cannot reconnect on its own during the
    // test.
    Fixture f(SseDurations{2s, 60s, 60s}, QStringLiteral("/events"), false);
    if (firstStatus == 200)
      f.server.enqueue(openStream());
    else if (firstStatus > 0)
      f.server.enqueue(LoopbackReply::json(firstStatus, "{}"));
    // In the open row this reply serves the replacement request; in the connecting row it answers
    // the first attempt.
    f.server.enqueue(openStream());
    if (firstStatus != -1) f.session.signIn();
    QTRY_COMPARE(f.client->state(), before);
    // Resume must leave the reconnect delay exactly as it found it.
    const auto delay = f.client->reconnectDelay();

    f.client->resumeReconnect();
    // A replaced stream is asked for again at once, not after a delay.
    QCOMPARE(f.client->state(), firstStatus == 200 ? SseClient::State::connecting : before);
    QTRY_COMPARE(f.server.requestCount(), requestsAfter);
    QTest::qWait(50);
    QCOMPARE(f.server.requestCount(), requestsAfter);
    QCOMPARE(f.client->reconnectDelay(), delay);
    if (firstStatus == 200) {
      QTRY_COMPARE(f.client->state(), SseClient::State::open);
      QTRY_COMPARE(f.server.openStreamCount(), 1);
      f.server.push("data: once\n\n");
      QTRY_COMPARE(f.events.size(), 1);
      QTest::qWait(50);
      // The block arrives once, only through the new stream, and not again through the replaced
      // connection.
      QCOMPARE(f.events.size(), 1);
    }
  }

  void withoutATokenOrAnAddressNothingIsSent_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("address");  // "-": no SSE_URL configured
    QTest::addColumn<QString>("logLine");
    QTest::newRow("no token") << false << "server"
                              << "im :: sse: no token, skip connect";
    QTest::newRow("no address") << true << "-"
                                << "im :: sse: no stream address";
    QTest::newRow("address that does not parse") << true << "no address"
                                                 << "im :: sse: stream address does not parse";
  }
  void withoutATokenOrAnAddressNothingIsSent() {
    QFETCH(bool, signedIn);
    QFETCH(QString, address);
    QFETCH(QString, logLine);
    Fixture f;
    // The fixture already pointed the address at the loopback server; `-` removes it, and any
    // other value replaces it.
    if (address == QLatin1String("-"))
      Environments::setValuesForTesting({});
    else if (address != QLatin1String("server"))
      Environments::setValuesForTesting({{QStringLiteral("SSE_URL"), address}});
    LogCapture log;
    if (signedIn) f.session.signIn();
    // Called directly as well, so the check also covers an explicit start: no request goes out and
    // no reconnect is scheduled.
    f.client->start();
    QCOMPARE(f.client->state(), SseClient::State::idle);
    QCOMPARE(f.client->reconnectDelay(), std::nullopt);
    QTest::qWait(50);
    QCOMPARE(f.server.requestCount(), 0);
    if (Logger::enabled()) QVERIFY2(log.contains(logLine), qPrintable(log.lines.join('\n')));
  }
};

// Runs the tests under a core application without a GUI, which provides the event loop the client
// and the loopback server rely on.
QTEST_GUILESS_MAIN(TestSseClient)
#include "tst_sse_client.moc"
