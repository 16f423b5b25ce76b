/*
 * Exercises the scripted loopback server through a real QNetworkAccessManager. Replies queued with
 * enqueue answer requests one by one in order, and once the queue runs out a request gets status
 * 500. A handler set with setHandler answers every try instead, and a stream reply stays open for
 * pushed data until endStreams. Each test also checks what the server recorded: method, raw
 * target, path, headers, body and the raw bytes.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "support/loopback/loopback_server.h"

// The scripted server that the transport and event-stream tests stand on: what it records and
// what it sends must be exactly what was scripted.
class TestLoopbackServer : public QObject {
  Q_OBJECT
 private:
  QNetworkAccessManager nam_;

  // Turns HTTP/2 off so the GET goes out as HTTP/1.1. The caller holds the reply through the
  // unique_ptr, which deletes it when the test's pointer goes out of scope.
  std::unique_ptr<QNetworkReply> get(LoopbackServer& server, const QString& path) {
    QNetworkRequest request(server.url(path));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return std::unique_ptr<QNetworkReply>(nam_.get(request));
  }

 private Q_SLOTS:
  void recordsRequestsAndAnswersInScriptOrder() {
    LoopbackServer server;
    server.enqueue(LoopbackReply::json(201, R"({"a":1})").withHeader("X-Trace", "t1"));
    server.enqueue(LoopbackReply::text(503, "busy").withReason("Try Later"));

    // The target holds an escaped slash and an escaped space, so the checks below can show the
    // server keeps the target exactly as sent.
    QNetworkRequest request(server.url(QStringLiteral("/app/v1/x%2Fy?q=a%20b")));
    request.setRawHeader("X-Probe", "p");
    request.setRawHeader("Content-Type", "application/json");
    std::unique_ptr<QNetworkReply> first(nam_.post(request, QByteArray("{\"k\":true}")));
    QTRY_VERIFY(first->isFinished());
    QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    QCOMPARE(first->rawHeader("X-Trace"), QByteArray("t1"));
    QCOMPARE(first->readAll(), QByteArray(R"({"a":1})"));

    auto second = get(server, QStringLiteral("/two"));
    QTRY_VERIFY(second->isFinished());
    QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
    QCOMPARE(second->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
             QByteArray("Try Later"));

    // Only two replies were scripted, so this third request finds the queue empty and gets 500.
    auto third = get(server, QStringLiteral("/three"));
    QTRY_VERIFY(third->isFinished());
    QCOMPARE(third->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);

    QCOMPARE(server.requestCount(), 3);
    const LoopbackRequest& r = server.requests().at(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/app/v1/x%2Fy?q=a%20b"));
    QCOMPARE(r.path(), QByteArray("/app/v1/x%2Fy"));
    // Sent as X-Probe but looked up as x-probe, so header look-up ignores case.
    QCOMPARE(r.header("x-probe"), QByteArray("p"));
    QCOMPARE(r.body, QByteArray("{\"k\":true}"));
    QVERIFY(r.raw.startsWith("POST /app/v1/x%2Fy?q=a%20b HTTP/1.1\r\n"));
    QVERIFY(r.raw.endsWith("\r\n\r\n{\"k\":true}"));
  }

  void streamsChunksAndPushedData() {
    LoopbackServer server;
    server.enqueue(LoopbackReply::stream().withChunk("one;", 0).withChunk("two;", 30));
    QSignalSpy opened(&server, &LoopbackServer::streamOpened);
    auto reply = get(server, QStringLiteral("/events"));
    QByteArray received;
    // readyRead may deliver data in any number of pieces, so the bytes are appended and compared
    // as a whole.
    connect(reply.get(), &QNetworkReply::readyRead, this, [&] { received += reply->readAll(); });
    QVERIFY(opened.wait(kWaitMs));
    QTRY_COMPARE(received, QByteArray("one;two;"));
    QCOMPARE(server.openStreamCount(), 1);
    server.push("three;");
    QTRY_COMPARE(received, QByteArray("one;two;three;"));
    QVERIFY(!reply->isFinished());
    server.endStreams();
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->rawHeader("Content-Type"), QByteArray("text/event-stream"));
  }

  void dropsAndStalls() {
    LoopbackServer server;
    // Qt resends an idempotent request once when its connection drops, so every try drops.
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::drop(); });
    auto dropped = get(server, QStringLiteral("/drop"));
    QTRY_VERIFY(dropped->isFinished());
    QCOMPARE(dropped->error(), QNetworkReply::RemoteHostClosedError);

    // An empty handler gives answering back to the queue. Clearing the recorded requests makes the
    // count below see only the stalled GET.
    server.setHandler({});
    server.clearRequests();
    server.enqueue(LoopbackReply::stall());
    auto stalled = get(server, QStringLiteral("/stall"));
    QTRY_COMPARE(server.requestCount(), 1);
    // A short wait gives a stalled reply the chance to finish wrongly; it must still be open
    // afterwards.
    QTest::qWait(50);
    QVERIFY(!stalled->isFinished());
    server.dropConnections();
    QTRY_VERIFY(stalled->isFinished());
    QVERIFY(stalled->error() != QNetworkReply::NoError);
  }
};

QTEST_GUILESS_MAIN(TestLoopbackServer)
#include "tst_loopback_server.moc"
