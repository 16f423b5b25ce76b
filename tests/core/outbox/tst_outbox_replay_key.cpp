#include <QSignalSpy>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/stock_picking.h"
#include "core/outbox/outbox_service.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client.h"
#include "core/transport/http/http_client_transport.h"
#include "features/auth/domain/auth_repository.h"
#include "support/loopback/loopback_server.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/demo_client.h"

// A replayed operation reaches the server with its id as the Idempotency-Key (the outbox hands it
// to the handler, which passes it in the call's options), so that a replay repeated after a crash
// is not performed twice.
class TestOutboxReplayKey : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void replayedCallsCarryTheOperationIdAndDirectCallsNone() {
    LoopbackServer server;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::json(200, "{}"); });
    HttpClient client(HttpClientOptions{server.baseUrl()});
    HttpClientTransport transport(client);
    const TransportMeta meta{"StockPickingService", "Pick"};

    OutboxFixture f;
    auto outbox = f.makeService();
    outbox->registerHandler("outbound.pick", [&](QJsonObject, QString key) -> QCoro::Task<void> {
      TransportMeta keyed = meta;
      keyed.idempotencyKey = key;
      co_await transport.unary("/app/v1/stock-pickings/1:pick", "POST", QByteArray("{}"), keyed);
    });
    awaitTask(outbox->enqueue("outbound.pick", {{"id", "1"}}));
    const QString id = f.storedRecords().at(0).toObject().value("id").toString();
    QCOMPARE(awaitTask(outbox->drain()), true);
    awaitTask(transport.unary("/app/v1/stock-pickings/2:pick", "POST", QByteArray("{}"), meta));

    QCOMPARE(server.requestCount(), 2);
    QCOMPARE(server.requests()[0].header("Idempotency-Key"), id.toUtf8());
    QVERIFY(!server.requests()[1].hasHeader("Idempotency-Key"));
  }

  // The program dies after the server confirmed a picking and before the replay's removal was
  // committed. The next run sends it again under the same key; the demo server answers as the
  // first time and does not confirm it again, so the replay succeeds instead of being refused.
  void replayRepeatedAfterACrashIsPerformedOnce() {
    OutboxFixture f;
    DemoClient demo;
    awaitTask(locate<AuthRepository>().login({"picker", "picker123", "DEMO"}));
    StockPickingServiceClient& pickings = demo.api().stockPickingService();
    const qint64 id = 3001;  // OUT-20261214-001, a draft
    const QString confirmPath = QStringLiteral("/app/v1/stock-pickings/%1:confirm").arg(id);
    auto confirm = [&pickings](QJsonObject payload, QString key) -> QCoro::Task<void> {
      InventoryServiceV1ConfirmStockPickingRequest request;
      request.id = payload.value("id").toString().toLongLong();
      const CallOptions options{key};
      co_await pickings.confirm(std::move(request), options);
    };

    auto dying = f.makeService();
    bool answered = false;
    Gate never;
    dying->registerHandler("outbound.confirm",
                           [&](QJsonObject payload, QString key) -> QCoro::Task<void> {
                             co_await confirm(payload, key);
                             answered = true;
                             co_await qCoro(&never, &Gate::opened);
                           });
    awaitTask(dying->enqueue("outbound.confirm", {{"id", QString::number(id)}}));
    auto running = dying->drain();
    QTRY_VERIFY(answered);
    const QString image = f.crashImage();

    auto nextRun = f.makeService(image);
    QSignalSpy drops(nextRun.get(), &OutboxService::operationDropped);
    nextRun->registerHandler("outbound.confirm", confirm);
    QCOMPARE(awaitTask(nextRun->drain()), true);
    QCOMPARE(drops.size(), 0);
    QCOMPARE(nextRun->pendingCount(), 0);
    QCOMPARE(demo.server().callCount("POST", confirmPath), 2);
    InventoryServiceV1GetStockPickingRequest get;
    get.id = id;
    QCOMPARE(awaitTask(pickings.get(get)).derivedState,
             std::optional(InventoryServiceV1StockPicking_DerivedState::confirmed));

    // A direct call carries no key: the server confirms nothing twice and says so.
    InventoryServiceV1ConfirmStockPickingRequest again;
    again.id = id;
    QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(pickings.confirm(again)));
  }
};

QTEST_GUILESS_MAIN(TestOutboxReplayKey)
#include "tst_outbox_replay_key.moc"
