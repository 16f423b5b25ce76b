/*
 * Drives the demo server's consumable and serial-number routes through the client's real
 * repositories rather than raw HTTP. `init` builds a DemoClient for each test and signs in as the
 * DEMO picker. `awaitTask` runs each repository call to its end. `apiFailureOf` reports whether a
 * call ended in an API failure, so the tests can check the failure's category, status code and
 * message.
 */
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "core/transport/http/api_exception.h"
#include "features/auth/domain/auth_repository.h"
#include "features/consumable/data/consumable_repository_impl.h"
#include "features/serial/data/serial_repository_impl.h"
#include "support/api/api_failure.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

namespace {

// Returns the first item whose code matches, or nullopt when none does.
std::optional<ConsumableInfo> byCode(const QList<ConsumableInfo>& items, const QString& code) {
  for (const ConsumableInfo& info : items)
    if (info.code == code) return info;
  return std::nullopt;
}

}  // namespace

// The demo server's consumables and serial numbers, through the client's own repositories.
class TestInventoryDemoRoutes : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoClient> client;

 private Q_SLOTS:
  void init() {
    client = std::make_unique<DemoClient>();
    // Every repository call in the tests relies on this session.
    awaitTask(client->registry().get<AuthRepository>().login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));
  }
  void cleanup() { client.reset(); }

  void consumablesChangeWithAdjustments() {
    ConsumableRepositoryImpl consumables(client->api().consumableService());
    const QList<ConsumableInfo> items = awaitTask(consumables.list());
    // The sample data includes at least eight consumables, at least one low on stock and at least
    // one disabled.
    QVERIFY(items.size() >= 8);
    QVERIFY(std::any_of(items.begin(), items.end(), [](const auto& i) { return i.isLow(); }));
    QVERIFY(std::any_of(items.begin(), items.end(), [](const auto& i) { return !i.enable; }));
    const ConsumableInfo box = *byCode(items, QStringLiteral("CB-S"));

    // Trace: -20 and then +5 is a net change of -15 from the quantity listed before.
    awaitTask(consumables.adjust(box.id, -20, QStringLiteral("packing"), QStringLiteral("OUT-1")));
    awaitTask(consumables.adjust(box.id, 5, QStringLiteral("return"), std::nullopt));
    QCOMPARE(byCode(awaitTask(consumables.list()), QStringLiteral("CB-S"))->quantity,
             box.quantity - 15);

    // More than is on hand, and a disabled consumable: refused with a message to show.
    const auto tooMany = apiFailureOf(consumables.adjust(box.id, -100000, QStringLiteral("x"), {}));
    // A business failure carries a message the client can show, unlike a transport failure.
    QVERIFY(tooMany && tooMany->category() == ApiExceptionCategory::business);
    QVERIFY(!tooMany->message().isEmpty());
    const ConsumableInfo disabled =
        *std::find_if(items.begin(), items.end(), [](const auto& i) { return !i.enable; });
    QVERIFY(apiFailureOf(consumables.adjust(disabled.id, 1, QStringLiteral("x"), {})));
  }

  void serialsAreLookedUpRegisteredAndCaptured() {
    SerialRepositoryImpl serials(client->api().serialService());
    // A serial number containing slashes must still be found by number.
    const SerialInfo slashed = awaitTask(serials.getByNumber(QStringLiteral("SN/2026/0006")));
    QCOMPARE(slashed.serialNo, QStringLiteral("SN/2026/0006"));
    QVERIFY(slashed.asnId > 0 && slashed.locationId > 0);
    const auto unknown = apiFailureOf(serials.getByNumber(QStringLiteral("NO-SUCH")));
    QVERIFY(unknown && unknown->statusCode() == 404);

    awaitTask(serials.registerSerials(slashed.asnId, QStringLiteral("LOT-9"),
                                      {QStringLiteral("SN-NEW-1"), QStringLiteral("SN/2026/0006")},
                                      QStringLiteral("SKU-2001"), QStringLiteral("WH-SH")));
    const SerialInfo registered = awaitTask(serials.getByNumber(QStringLiteral("SN-NEW-1")));
    QCOMPARE(registered.status, std::optional<QString>("SERIAL_IN_STOCK"));
    QCOMPARE(registered.lotName, std::optional<QString>("LOT-9"));

    // 3003 is the picking the serial is captured against; it is read back as `pickingId`.
    awaitTask(serials.captureOutbound(3003, {QStringLiteral("SN-NEW-1")}));
    const SerialInfo captured = awaitTask(serials.getByNumber(QStringLiteral("SN-NEW-1")));
    QCOMPARE(captured.pickingId, 3003);
    QCOMPARE(captured.status, std::optional<QString>("SERIAL_PICKED"));
    // A number the server does not know is refused, and nothing of the request is captured.
    const auto refused = apiFailureOf(
        serials.captureOutbound(3003, {QStringLiteral("SN-SPK-0001"), QStringLiteral("NO-SUCH")}));
    QVERIFY(refused && refused->statusCode() == 400);
    QVERIFY(refused->message().contains(QStringLiteral("NO-SUCH")));
    // The known number in the refused request is still in stock, so the capture is all or nothing.
    QCOMPARE(awaitTask(serials.getByNumber(QStringLiteral("SN-SPK-0001"))).status,
             std::optional<QString>("SERIAL_IN_STOCK"));
  }
};

QTEST_MAIN(TestInventoryDemoRoutes)
#include "tst_inventory_demo_routes.moc"
