// Every call of the service clients, written out by hand: verb, concrete path with its query,
// body and call description, checked against what the generated clients hand the transport.

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <functional>

#include "api/app/service/v1/index.h"
#include "support/api/recording_transport.h"

namespace {

struct CallCase {
  const char* name;
  std::function<void(ApiClient&)> invoke;
  const char* verb;
  const char* path;
  const char* body;  // nullptr: no body
  const char* service;
  const char* method;
};

template <class T>
void run(QCoro::Task<T> task) {
  runNow(std::move(task));
}

using Paging = PaginationPagingRequest;

QList<CallCase> callTable() {
  return {
      // --- sign-in and multi-factor -----------------------------------------------------------
      {"login",
       [](ApiClient& api) {
         run(api.authenticationService().login(
             {.grant_type = AuthenticationServiceV1GrantType::password,
              .password = "c2VjcmV0",
              .username = "alice"}));
       },
       "POST", "/app/v1/login",
       R"({"grant_type":"password","password":"c2VjcmV0","username":"alice"})",
       "AuthenticationService", "Login"},
      {"login with tenant",
       [](ApiClient& api) {
         run(api.authenticationService().login(
             {.grant_type = AuthenticationServiceV1GrantType::password,
              .password = "p",
              .tenant_code = "T1",
              .username = "alice"}));
       },
       "POST", "/app/v1/login",
       R"({"grant_type":"password","password":"p","tenant_code":"T1","username":"alice"})",
       "AuthenticationService", "Login"},
      {"refreshToken",
       [](ApiClient& api) {
         run(api.authenticationService().refreshToken(
             {.grant_type = AuthenticationServiceV1GrantType::refreshToken,
              .refresh_token = "r.t"}));
       },
       "POST", "/app/v1/refresh-token", R"({"grant_type":"refresh_token","refresh_token":"r.t"})",
       "AuthenticationService", "RefreshToken"},
      {"logout", [](ApiClient& api) { run(api.authenticationService().logout(QJsonObject())); },
       "POST", "/app/v1/logout", "{}", "AuthenticationService", "Logout"},
      {"getMFAStatus", [](ApiClient& api) { run(api.mFAService().getMFAStatus({})); }, "GET",
       "/app/v1/profile/mfa", nullptr, "MFAService", "GetMFAStatus"},
      {"startEnrollMethod",
       [](ApiClient& api) {
         run(api.mFAService().startEnrollMethod(
             {.method = AuthenticationServiceV1MFAMethod::totp}));
       },
       "POST", "/app/v1/profile/mfa:enroll", R"({"method":"TOTP"})", "MFAService",
       "StartEnrollMethod"},
      {"confirmEnrollMethod",
       [](ApiClient& api) {
         run(api.mFAService().confirmEnrollMethod({.method = AuthenticationServiceV1MFAMethod::totp,
                                                   .operationId = "op-1",
                                                   .totpCode = "123456"}));
       },
       "POST", "/app/v1/profile/mfa:confirm",
       R"({"method":"TOTP","operationId":"op-1","totpCode":"123456"})", "MFAService",
       "ConfirmEnrollMethod"},
      {"generateBackupCodes", [](ApiClient& api) { run(api.mFAService().generateBackupCodes({})); },
       "POST", "/app/v1/profile/mfa:backup-codes", "{}", "MFAService", "GenerateBackupCodes"},
      {"disableMFA", [](ApiClient& api) { run(api.mFAService().disableMFA({})); }, "POST",
       "/app/v1/profile/mfa:disable", "{}", "MFAService", "DisableMFA"},

      // --- products ------------------------------------------------------------------------------
      {"product list",
       [](ApiClient& api) {
         run(api.productService().list({.page = 1, .pageSize = 1, .query = R"({"code":"SKU 1"})"}));
       },
       "GET", "/app/v1/products?page=1&pageSize=1&query=%7B%22code%22%3A%22SKU%201%22%7D", nullptr,
       "ProductService", "List"},

      // --- stock pickings ------------------------------------------------------------------------
      {"picking cancel", [](ApiClient& api) { run(api.stockPickingService().cancel({.id = 17})); },
       "POST", "/app/v1/stock-pickings/17:cancel", "{}", "StockPickingService", "Cancel"},
      {"picking validate",
       [](ApiClient& api) { run(api.stockPickingService().validate({.id = 17})); }, "POST",
       "/app/v1/stock-pickings/17:validate", "{}", "StockPickingService", "Validate"},
      {"picking check", [](ApiClient& api) { run(api.stockPickingService().check({.id = 17})); },
       "POST", "/app/v1/stock-pickings/17:check", "{}", "StockPickingService", "Check"},
      {"picking pick", [](ApiClient& api) { run(api.stockPickingService().pick({.id = 17})); },
       "POST", "/app/v1/stock-pickings/17:pick", "{}", "StockPickingService", "Pick"},
      {"picking confirm",
       [](ApiClient& api) { run(api.stockPickingService().confirm({.id = 17})); }, "POST",
       "/app/v1/stock-pickings/17:confirm", "{}", "StockPickingService", "Confirm"},
      {"picking pack",
       [](ApiClient& api) {
         run(api.stockPickingService().pack(
             {.cartons =
                  QList<InventoryServiceV1StockCarton>{
                      {.boxNo = "B1",
                       .lines = QList<InventoryServiceV1StockCartonLine>{{.productCode = "SKU-1",
                                                                          .quantity = 2}}}},
              .consumables = QList<InventoryServiceV1PackConsumableUsage>{},
              .id = 17}));
       },
       "POST", "/app/v1/stock-pickings/17:pack",
       R"({"cartons":[{"boxNo":"B1","lines":[{"productCode":"SKU-1","quantity":"2"}]}],"consumables":[]})",
       "StockPickingService", "Pack"},
      {"picking pack with consumables, lists unset",
       [](ApiClient& api) {
         run(api.stockPickingService().pack(
             {.consumables =
                  QList<InventoryServiceV1PackConsumableUsage>{{.consumableId = 4, .quantity = 1},
                                                               {.consumableId = 5, .quantity = 3}},
              .id = 17}));
       },
       "POST", "/app/v1/stock-pickings/17:pack",
       R"({"cartons":[],"consumables":[{"consumableId":"4","quantity":"1"},{"consumableId":"5","quantity":"3"}]})",
       "StockPickingService", "Pack"},
      {"picking get", [](ApiClient& api) { run(api.stockPickingService().get({.id = 17})); }, "GET",
       "/app/v1/stock-pickings/17", nullptr, "StockPickingService", "Get"},
      {"picking create",
       [](ApiClient& api) {
         run(api.stockPickingService().create(
             {.data = InventoryServiceV1StockPicking{
                  .fromWarehouseCode = "WH1",
                  .moves = QList<InventoryServiceV1StockMove>{{.destinationLocationId = 8,
                                                               .plannedQuantity = 3,
                                                               .productCode = "SKU-1",
                                                               .sourceLocationId = 7}},
                  .pickingType = InventoryServiceV1StockPicking_PickingType::internal}}));
       },
       "POST", "/app/v1/stock-pickings",
       R"({"data":{"fromWarehouseCode":"WH1","moves":[{"destinationLocationId":"8","plannedQuantity":"3","productCode":"SKU-1","sourceLocationId":"7"}],"pickingType":"INTERNAL"}})",
       "StockPickingService", "Create"},
      {"picking list",
       [](ApiClient& api) { run(api.stockPickingService().list({.page = 1, .pageSize = 100})); },
       "GET", "/app/v1/stock-pickings?page=1&pageSize=100", nullptr, "StockPickingService", "List"},
      {"picking list without paging",
       [](ApiClient& api) { run(api.stockPickingService().list({})); }, "GET",
       "/app/v1/stock-pickings", nullptr, "StockPickingService", "List"},
      {"picking by number",
       [](ApiClient& api) {
         run(api.stockPickingService().getStockPickingByNumber({.number = "OUT-2024-0001"}));
       },
       "GET", "/app/v1/stock-pickings/by-number/OUT-2024-0001", nullptr, "StockPickingService",
       "GetStockPickingByNumber"},
      {"picking by number with slash",
       [](ApiClient& api) {
         run(api.stockPickingService().getStockPickingByNumber({.number = "A/B?c#d"}));
       },
       "GET", "/app/v1/stock-pickings/by-number/A%2FB%3Fc%23d", nullptr, "StockPickingService",
       "GetStockPickingByNumber"},
      {"picking cartons",
       [](ApiClient& api) { run(api.stockPickingService().listCartons({.pickingId = 17})); }, "GET",
       "/app/v1/stock-pickings/17/cartons", nullptr, "StockPickingService", "ListCartons"},
  };
}

}  // namespace

class TestApiCalls : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void eachCall_data() {
    QTest::addColumn<int>("index");
    const auto table = callTable();
    for (int i = 0; i < table.size(); ++i) QTest::newRow(table[i].name) << i;
  }

  void eachCall() {
    QFETCH(int, index);
    const CallCase c = callTable().at(index);
    RecordingTransport transport;
    ApiClient api(transport);
    c.invoke(api);
    QCOMPARE(transport.calls().size(), 1);
    const auto& sent = transport.last();
    QCOMPARE(sent.method, QString::fromLatin1(c.verb));
    QCOMPARE(sent.path, QString::fromUtf8(c.path));
    if (c.body) {
      QVERIFY(sent.body.has_value());
      QCOMPARE(*sent.body, QByteArray(c.body));
    } else {
      QVERIFY(!sent.body.has_value());
    }
    QCOMPARE(sent.meta,
             (TransportMeta{QString::fromLatin1(c.service), QString::fromLatin1(c.method)}));
  }

  // Each getter makes its client once and hands out the same one afterwards.
  void clientsAreMadeOnce() {
    RecordingTransport transport;
    ApiClient api(transport);
    QCOMPARE(&api.stockPickingService(), &api.stockPickingService());
    QCOMPARE(&api.authenticationService(), &api.authenticationService());
  }
};

QTEST_GUILESS_MAIN(TestApiCalls)
#include "tst_api_calls.moc"
