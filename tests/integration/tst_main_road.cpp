/*
 * Runs the client stack against a local demo server. Sign-in stores tokens, the generated
 * stock-picking client lists, reads and picks a picking, and the event stream reports the pick to
 * user 7. Other tests cover an offline pick replayed through the outbox, token refresh with
 * sign-out, and the failure kind of each failed sign-in. Each test gets a fresh DemoClient in
 * init, which cleanup drops. The raw pointers kept beside it are borrowed from that client and are
 * valid only between those two calls.
 */
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/stock_picking.h"
#include "core/outbox/outbox_service.h"
#include "core/preference/preference_store.h"
#include "core/repositories/user_auth_cache.h"
#include "core/sse/sse_client.h"
#include "core/transport/http/api_exception.h"
#include "features/auth/domain/auth_failure.h"
#include "features/auth/domain/auth_repository.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"
#include "support/session/memory_preference_store.h"

// Lets the failure kind be a column of the data-driven sign-in rows.
Q_DECLARE_METATYPE(AuthFailure::Kind)

// The whole road from sign-in to a picked picking, through the real transport, the generated
// clients and the event stream, against the local demo server.
class TestMainRoad : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoClient> client;
  FakeWmsServer* server = nullptr;
  UserAuthCache* tokens = nullptr;
  ApiClient* api = nullptr;
  AuthRepository* auth = nullptr;

 private Q_SLOTS:
  // The client is made first because every pointer below is taken from it.
  void init() {
    client = std::make_unique<DemoClient>();
    server = &client->server();
    tokens = &client->tokens();
    api = &client->api();
    auth = &locate<AuthRepository>();
  }
  // Dropping the client means the next test, or the next data row, starts with a new server and
  // token cache.
  void cleanup() { client.reset(); }

  void signInPickAndHearAboutIt() {
    const AuthSession session = awaitTask(auth->login({"picker", "picker123", "DEMO"}));
    QVERIFY(!session.accessToken.isEmpty());
    QVERIFY(tokens->loginState());
    // The picker is user 7; the event payload checked below must be addressed to the same id.
    QCOMPARE(tokens->userId(), std::optional<qint64>(7));

    SseClient sse(tokens);
    QSignalSpy events(&sse, &SseClient::events);
    // The stream opens after sign-in and before the pick, so the pick's event is sent while it is
    // open.
    sse.start();
    QTRY_COMPARE(server->openEventStreams(), 1);

    auto& pickings = api->stockPickingService();
    PaginationPagingRequest paging;
    paging.pageSize = 50;
    const auto list = awaitTask(pickings.list(paging));
    QVERIFY(list.items && list.items->size() >= 8);
    // The samples and the waves' member pickings.
    QVERIFY(list.total && *list.total >= 15);

    InventoryServiceV1GetStockPickingByNumberRequest byNumber;
    byNumber.number = "OUT-20261214-002";
    const auto picking = awaitTask(pickings.getStockPickingByNumber(byNumber));
    // This picking starts confirmed, so it can be picked once.
    QCOMPARE(picking.derivedState,
             std::optional(InventoryServiceV1StockPicking_DerivedState::confirmed));
    QVERIFY(picking.moves && !picking.moves->isEmpty());

    InventoryServiceV1PickStockPickingRequest pick;
    pick.id = picking.id;
    awaitTask(pickings.pick(pick));
    InventoryServiceV1GetStockPickingRequest get;
    get.id = picking.id;
    QCOMPARE(awaitTask(pickings.get(get)).derivedState,
             std::optional(InventoryServiceV1StockPicking_DerivedState::picked));

    // The event may arrive after the pick's reply, hence the waiting check.
    QTRY_VERIFY(!events.isEmpty());
    const SseMessage message = events.first().first().value<SseMessage>();
    QCOMPARE(message.event, QString("wms-event"));
    const auto payload = SseClient::decodePayload(message);
    QVERIFY(payload.has_value());
    QCOMPARE(payload->value("type").toString(), QString("stock-picking.pick"));
    QCOMPARE(payload->value("userIds").toArray(), QJsonArray({7}));

    // Picking again is a business rejection with the server's message.
    try {
      // Sending the same request a second time must be refused as a business error with status
      // 400, not as a network fault.
      awaitTask(pickings.pick(pick));
      QFAIL("a second pick must be refused");
    } catch (const ApiException& e) {
      QCOMPARE(e.category(), ApiExceptionCategory::business);
      QCOMPARE(e.statusCode(), std::optional<int>(400));
      QVERIFY(e.message().contains("OUT-20261214-002"));
    }
  }

  // The network drops: the pick waits in the offline queue and reaches the server once it is
  // back, exactly once.
  void pickQueuedOfflineIsReplayedOnce() {
    // Registered before sign-in, so the preferences this test touches stay in memory.
    client->registry().registerSingleton<PreferenceStore>(
        std::make_unique<MemoryPreferenceStore>());
    awaitTask(auth->login({"picker", "picker123", "DEMO"}));
    auto& pickings = api->stockPickingService();
    InventoryServiceV1GetStockPickingByNumberRequest byNumber;
    byNumber.number = "OUT-20261214-003";
    const qint64 id = *awaitTask(pickings.getStockPickingByNumber(byNumber)).id;
    const QString pickPath = QStringLiteral("/app/v1/stock-pickings/%1:pick").arg(id);

    QTemporaryDir dir;
    // The session callback lets the outbox ask, whenever it needs to, whether someone is signed in
    // and who.
    OutboxService outbox({dir.filePath("outbox.sqlite")}, [this] {
      return OutboxSession{tokens->hasLogin(), tokens->userId()};
    });
    awaitTask(outbox.init());
    // The handler turns a stored payload back into a pick request. The id is stored as a string,
    // and the key the outbox passes goes into the call options.
    outbox.registerHandler("outbound.pick",
                           [&pickings](QJsonObject payload, QString key) -> QCoro::Task<void> {
                             InventoryServiceV1PickStockPickingRequest request;
                             request.id = payload.value("id").toString().toLongLong();
                             const CallOptions options{key};
                             co_await pickings.pick(std::move(request), options);
                           });

    // With the server unreachable, the direct pick fails as a network fault, and only then is the
    // pick queued.
    server->setReachable(false);
    InventoryServiceV1PickStockPickingRequest pick;
    pick.id = id;
    try {
      awaitTask(pickings.pick(pick));
      QFAIL("the server is down");
    } catch (const ApiException& e) {
      QCOMPARE(e.category(), ApiExceptionCategory::network);
      awaitTask(outbox.enqueue("outbound.pick", {{"id", QString::number(id)}}));
    }
    QCOMPARE(outbox.pendingCount(), 1);
    // drain returns false while the server is still down and keeps the item queued.
    QVERIFY(!awaitTask(outbox.drain()));  // still down: kept
    QCOMPARE(outbox.pendingCount(), 1);

    server->setReachable(true);
    QVERIFY(awaitTask(outbox.drain()));
    QCOMPARE(outbox.pendingCount(), 0);
    // This drain has nothing left to send. The server's call count then shows the queued pick
    // arrived once and was not sent again.
    awaitTask(outbox.drain());
    QCOMPARE(server->callCount("POST", pickPath), 1);
    InventoryServiceV1GetStockPickingRequest get;
    get.id = id;
    QCOMPARE(awaitTask(pickings.get(get)).derivedState,
             std::optional(InventoryServiceV1StockPicking_DerivedState::picked));
  }

  void refreshAndSignOut() {
    awaitTask(auth->login({"admin", "admin123", ""}));
    // Refreshing must replace the refresh token, not reuse it.
    const QString firstRefresh = tokens->refreshToken();
    awaitTask(auth->refresh());
    QVERIFY(tokens->refreshToken() != firstRefresh);
    QVERIFY(tokens->loginState());
    awaitTask(auth->logout());
    QVERIFY(!tokens->loginState());
    QCOMPARE(server->callCount("POST", "/app/v1/logout"), 1);
  }

  // A wrong password and an unknown tenant both give invalidCredentials; only an unreachable
  // server gives network.
  void signInFailures_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<AuthFailure::Kind>("kind");
    QTest::newRow("wrong password") << "picker"
                                    << "wrong"
                                    << "DEMO" << false << AuthFailure::Kind::invalidCredentials;
    QTest::newRow("unknown tenant") << "picker"
                                    << "picker123"
                                    << "NOPE" << false << AuthFailure::Kind::invalidCredentials;
    QTest::newRow("server down") << "picker"
                                 << "picker123"
                                 << "DEMO" << true << AuthFailure::Kind::network;
  }
  void signInFailures() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, tenant);
    QFETCH(bool, serverDown);
    QFETCH(AuthFailure::Kind, kind);
    // Each row sets reachability itself, on the fresh server that init makes for every row.
    server->setReachable(!serverDown);
    try {
      awaitTask(auth->login({user, password, tenant}));
      QFAIL("must fail");
    } catch (const AuthFailure& failure) {
      QCOMPARE(failure.kind(), kind);
    }
    // A failed sign-in leaves no login state behind.
    QVERIFY(!tokens->loginState());
  }
};

QTEST_GUILESS_MAIN(TestMainRoad)
#include "tst_main_road.moc"
