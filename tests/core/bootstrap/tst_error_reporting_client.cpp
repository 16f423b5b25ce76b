#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "core/async/detached.h"
#include "core/bootstrap/error_reporting_client.h"
#include "core/utilities/diagnostics.h"
#include "core/utilities/logger.h"
#include "support/loopback/loopback_server.h"
#include "support/test_registry.h"

namespace {
QCoro::Task<void> failing() {
  throw std::runtime_error("refresh failed: Bearer eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjd9.c2lnbmF0dXJl");
  co_return;
}
}  // namespace

class TestErrorReportingClient : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void target_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("endpoint");  // empty: not usable
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << "https://pub@reports.example/42"
                           << "https://reports.example/api/42/envelope/"
                           << "pub";
    QTest::newRow("port and prefix") << "http://pub:old@127.0.0.1:9000/base/7"
                                     << "http://127.0.0.1:9000/base/api/7/envelope/"
                                     << "pub";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("no @") << "https://reports.example/42"
                          << ""
                          << "";
    QTest::newRow("no project") << "https://pub@reports.example/"
                                << ""
                                << "";
    QTest::newRow("no key") << "https://@reports.example/42"
                            << ""
                            << "";
  }
  void target() {
    QFETCH(QString, address);
    QFETCH(QString, endpoint);
    QFETCH(QString, key);
    const auto t = ErrorReportTarget::parse(address);
    QCOMPARE(t.has_value(), !endpoint.isEmpty());
    if (!t) return;
    QCOMPARE(t->endpoint.toString(), endpoint);
    QCOMPARE(t->publicKey, key);
  }

  // Failures of detached work and fatal lines reach the service as envelopes with the auth
  // header; secrets in their texts do not.
  void reportsReachTheService() {
    LoopbackServer server;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::json(200, "{}"); });
    const auto target =
        ErrorReportTarget::parse(QStringLiteral("http://pubkey@127.0.0.1:%1/9").arg(server.port()));
    QVERIFY(target);
    ScopedTestRegistry registry;
    registry->registerSingleton(std::make_unique<Diagnostics>());
    ErrorReportingClient client(*target);
    client.install(registry->get<Diagnostics>());
    QSignalSpy sent(&client, &ErrorReportingClient::sent);

    detached(failing(), QStringLiteral("session refresh"));
    fatal(QStringLiteral("store write failed"), QStringLiteral("password=hunter2"));
    QTRY_COMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).at(0).toInt(), 200);

    for (const LoopbackRequest& r : server.requests()) {
      QCOMPARE(r.method, QByteArray("POST"));
      QCOMPARE(r.path(), QByteArray("/api/9/envelope/"));
      QVERIFY(r.header("X-Sentry-Auth").contains("sentry_key=pubkey"));
      QVERIFY(r.header("X-Sentry-Auth").contains("sentry_version=7"));
      QCOMPARE(r.header("Content-Type"), QByteArray("application/x-sentry-envelope"));
      const QList<QByteArray> lines = r.body.split('\n');
      QVERIFY(lines.size() >= 3);
      const QJsonObject head = QJsonDocument::fromJson(lines[0]).object();
      const QJsonObject item = QJsonDocument::fromJson(lines[1]).object();
      const QJsonObject event = QJsonDocument::fromJson(lines[2]).object();
      QCOMPARE(item.value("type").toString(), "event");
      QCOMPARE(event.value("event_id"), head.value("event_id"));
      QVERIFY(!event.contains("user") && !event.contains("request"));
      QVERIFY(!r.body.contains("eyJ"));
      QVERIFY(!r.body.contains("hunter2"));
    }
    const QJsonObject first =
        QJsonDocument::fromJson(server.requests().at(0).body.split('\n').at(2)).object();
    QCOMPARE(first.value("level").toString(), "fatal");
    const QJsonObject value =
        first.value("exception").toObject().value("values").toArray().at(0).toObject();
    QCOMPARE(value.value("value").toString(),
             "im :: session refresh failed (refresh failed: Bearer [redacted])");
  }

  // Once the client is gone nothing is sent.
  void nothingAfterTheClientGoes() {
    LoopbackServer server;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::json(200, "{}"); });
    ScopedTestRegistry registry;
    registry->registerSingleton(std::make_unique<Diagnostics>());
    {
      ErrorReportingClient client(
          *ErrorReportTarget::parse(QStringLiteral("http://k@127.0.0.1:%1/1").arg(server.port())));
      client.install(registry->get<Diagnostics>());
    }
    fatal(QStringLiteral("after"));
    detached(failing(), QStringLiteral("after"));
    QTest::qWait(100);
    QCOMPARE(server.requestCount(), 0);
  }
};

QTEST_GUILESS_MAIN(TestErrorReportingClient)
#include "tst_error_reporting_client.moc"
