/*
 * Drives WmsCubit over FakeWmsRepository through a Rig that loads, optionally looks SKU-1 up, and
 * then empties the call log and the message list, so each case sees only its own effects. The
 * cases check the ready state, the fake's call log, and the messages captured on each
 * stateChanged. Concurrency cases start tasks without awaiting them, hold look-ups or postings in
 * the fake, and then settle or open them in a chosen order. Data-driven cases take their rows from
 * the matching _data slots.
 */
#include <QtTest>
#include <stdexcept>

#include "core/errors/not_kept_failure.h"
#include "features/wms/domain/wms_failure.h"
#include "features/wms/fake_wms_repository.h"
#include "features/wms/presentation/wms_cubit.h"
#include "support/session/await_task.h"

namespace {

// A cubit over the fake, loaded with two warehouses and SKU-1 (quant 5, 3 pieces) in WH-A, and
// the messages it published, in order.
struct Rig {
  // `stock` is SKU-1's quantity in WH-A. With `lookUp` false, the cubit starts with no inventory
  // shown.
  explicit Rig(qint64 stock = 3, bool lookUp = true) {
    repository.warehouses = {{"WH-A", "A"}, {"WH-B", "B"}};
    repository.stock.insert("WH-A/SKU-1", {5, "SKU-1", stock, false});
    repository.lots = {{"L1", std::nullopt, 3, "LOT_NORMAL"}};
    repository.pickings = {{"P1", "INTERNAL", "DONE"}};
    // Connected before load(), so `published` counts every state the set-up emits. A message is
    // kept only when the state is ready and carries one.
    QObject::connect(&cubit, &StateHolder::stateChanged, [this] {
      ++published;
      if (const WmsReady* r = cubit.ready(); r && r->message) messages << *r->message;
    });
    awaitTask(cubit.load());
    if (lookUp) awaitTask(cubit.lookupInventory("SKU-1"));
    // Cleared after set-up so each case starts from an empty log.
    repository.calls.clear();
    messages.clear();
  }
  // Dereferences without a check, so it may be used only while the cubit is in its ready state.
  const WmsReady& ready() const { return *cubit.ready(); }

  FakeWmsRepository repository;
  // Declared after `repository`, so it is built after the repository and destroyed before it,
  // while holding a reference to it.
  WmsCubit cubit{repository};
  QStringList messages;
  int published = 0;
};

}  // namespace

class TestWmsCubit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void loads() {
    Rig rig(3, false);
    QCOMPARE(rig.ready().selectedWarehouseCode, std::optional<QString>("WH-A"));
    QCOMPARE(rig.ready().warehouses.size(), 2);
    QVERIFY(!rig.ready().inventory && !rig.ready().lookingUp && !rig.ready().submitting);

    // A reload keeps the chosen warehouse while it is listed and looks locations up again.
    rig.cubit.selectWarehouse("WH-B");
    awaitTask(rig.cubit.load());
    QCOMPARE(rig.ready().selectedWarehouseCode, std::optional<QString>("WH-B"));
    // 2 = the Rig's load plus this reload, one forgetReceivingLocations call each.
    QCOMPARE(rig.repository.forgotten, 2);
  }

  void loadFailures_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("kind");
    QTest::newRow("network") << 0 << int(WmsFailure::Kind::network);
    QTest::newRow("unauthorized") << 1 << int(WmsFailure::Kind::unauthorized);
    // Any exception that is not a WmsFailure maps to the unknown kind.
    QTest::newRow("malformed reply") << 2 << int(WmsFailure::Kind::unknown);
  }
  void loadFailures() {
    QFETCH(int, which);
    Rig rig(3, false);
    // Indexed by the row's `which`, in the order of the rows above.
    const std::exception_ptr errors[] = {std::make_exception_ptr(WmsNetworkFailure()),
                                         std::make_exception_ptr(WmsUnauthorizedFailure()),
                                         std::make_exception_ptr(std::runtime_error("bad"))};
    rig.repository.warehousesFailure = errors[which];
    awaitTask(rig.cubit.load());
    const auto* failure = std::get_if<WmsLoadFailure>(&rig.cubit.state());
    QVERIFY(failure);
    // Compares against the row's `kind` column.
    QTEST(int(failure->failure), "kind");
    // The retry runs the same path again.
    rig.repository.warehousesFailure = nullptr;
    awaitTask(rig.cubit.load());
    QVERIFY(rig.cubit.ready());
  }

  // With no warehouse nothing is looked up or posted.
  void noWarehouses() {
    Rig rig(3, false);
    rig.repository.warehouses.clear();
    awaitTask(rig.cubit.load());
    QCOMPARE(rig.ready().selectedWarehouseCode, std::nullopt);
    rig.repository.calls.clear();
    awaitTask(rig.cubit.lookupInventory("SKU-1"));
    // Neither posting reaches the repository, not even as a look-up.
    awaitTask(rig.cubit.submitStocktake(1));
    awaitTask(rig.cubit.submitInternalTransfer(1, "WH-B"));
    QVERIFY(rig.repository.calls.isEmpty());
  }

  void lookups() {
    Rig rig(3, false);
    // Blank input trims to nothing and makes no call, while "  SKU-1 " is trimmed to SKU-1, as the
    // log shows.
    awaitTask(rig.cubit.lookupInventory("   "));
    QVERIFY(rig.repository.calls.isEmpty());
    awaitTask(rig.cubit.lookupInventory("  SKU-1 "));
    // The order is fixed: the stock first, then the movements, then the lots.
    QCOMPARE(rig.repository.calls, (QStringList{"find WH-A SKU-1", "pickings", "lots SKU-1"}));
    QCOMPARE(rig.ready().inventory, (InventoryInfo{5, "SKU-1", 3, false}));
    QCOMPARE(rig.ready().currentSku, QStringLiteral("SKU-1"));
    QCOMPARE(rig.ready().pickings.size(), 1);
    QCOMPARE(rig.ready().lots.size(), 1);

    // A miss empties everything of the SKU before.
    awaitTask(rig.cubit.lookupInventory("NOPE"));
    // A miss keeps the code as typed in currentSku and sets lookupMiss.
    QVERIFY(!rig.ready().inventory && rig.ready().lookupMiss);
    QVERIFY(rig.ready().lots.isEmpty() && rig.ready().pickings.isEmpty());
    QCOMPARE(rig.ready().currentSku, QStringLiteral("NOPE"));

    // Failing lots and pickings are absorbed.
    rig.repository.lotsFailure = std::make_exception_ptr(WmsNetworkFailure());
    rig.repository.pickingsFailure = std::make_exception_ptr(std::runtime_error("bad reply"));
    // The stock still shows, with empty lots and pickings and no failure message.
    awaitTask(rig.cubit.lookupInventory("SKU-1"));
    QVERIFY(rig.ready().inventory && !rig.ready().lookupMiss);
    QVERIFY(rig.ready().lots.isEmpty() && rig.ready().pickings.isEmpty());
    QVERIFY(!rig.ready().lookingUp);
  }

  // A failed look-up removes the stock, lots and movements of the SKU before, so no action lands
  // on it and nothing of it is shown as this one's.
  void failedLookupRemovesTheStockCard_data() {
    QTest::addColumn<bool>("featureFailure");
    QTest::newRow("network") << true;
    QTest::newRow("malformed reply") << false;
  }
  void failedLookupRemovesTheStockCard() {
    QFETCH(bool, featureFailure);
    Rig rig;
    // A WmsFailure subclass and a plain runtime_error lead to the same outcome.
    rig.repository.findFailure = featureFailure
                                     ? std::make_exception_ptr(WmsNetworkFailure())
                                     : std::make_exception_ptr(std::runtime_error("bad reply"));
    awaitTask(rig.cubit.lookupInventory("SKU-2"));
    QCOMPARE(rig.messages, QStringList{"lookupFailed"});
    QVERIFY(!rig.ready().inventory && !rig.ready().lookingUp && !rig.ready().lookupMiss);
    QVERIFY(rig.ready().lots.isEmpty() && rig.ready().pickings.isEmpty());
    rig.repository.calls.clear();
    // With no stock shown, neither the stocktake nor the freeze calls the repository.
    awaitTask(rig.cubit.submitStocktake(1));
    awaitTask(rig.cubit.toggleFreeze());
    QVERIFY(rig.repository.calls.isEmpty());
  }

  void selectWarehouseKeepsOnlyTheLots() {
    Rig rig;
    rig.cubit.selectWarehouse("WH-B");
    const WmsReady& r = rig.ready();
    QCOMPARE(r.selectedWarehouseCode, std::optional<QString>("WH-B"));
    QVERIFY(!r.inventory && !r.lookupMiss && r.currentSku.isEmpty() && r.pickings.isEmpty());
    // Only the lots survive the switch; stock, SKU and movements are cleared.
    QCOMPARE(r.lots.size(), 1);
  }

  // The newest look-up wins, whichever answer comes first; a warehouse switch drops a running one.
  void newestLookupWins_data() {
    QTest::addColumn<bool>("olderAnswersFirst");
    QTest::newRow("older answers first") << true;
    QTest::newRow("older answers last") << false;
  }
  void newestLookupWins() {
    QFETCH(bool, olderAnswersFirst);
    Rig rig(3, false);
    rig.repository.stock.insert("WH-A/SKU-2", {6, "SKU-2", 9, false});
    rig.repository.holdLookups = true;
    // Both tasks run until they wait in the fake, holding numbers 0 and 1.
    QCoro::Task<void> older = rig.cubit.lookupInventory("SKU-1");
    QCoro::Task<void> newer = rig.cubit.lookupInventory("SKU-2");
    // In the true row, 0 is settled before 1; in the false row, 1 before 0. Either way, SKU-2, the
    // newer one, must be shown.
    rig.repository.lookupAnswers.settle(olderAnswersFirst ? 0 : 1, true);
    rig.repository.lookupAnswers.settle(olderAnswersFirst ? 1 : 0, true);
    awaitTask(std::move(older));
    awaitTask(std::move(newer));
    QCOMPARE(rig.ready().inventory->productCode, QStringLiteral("SKU-2"));
    QVERIFY(!rig.ready().lookingUp);

    // Looked up in WH-A, answered after the switch to WH-B: not shown under WH-B.
    QCoro::Task<void> stale = rig.cubit.lookupInventory("SKU-1");
    rig.cubit.selectWarehouse("WH-B");
    rig.repository.lookupAnswers.settle(2, true);
    awaitTask(std::move(stale));
    QVERIFY(!rig.ready().inventory && !rig.ready().lookingUp);
  }

  void stocktakeValidation_data() {
    QTest::addColumn<qint64>("diff");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("posted");
    QTest::newRow("zero") << qint64(0) << QStringList{"stocktakeZeroDiff"} << false;
    QTest::newRow("more loss than stock") << qint64(-5) << QStringList{"negativeStock"} << false;
    // Bounds against 3 pieces: -3 reaches zero and posts, while -5 would go below zero and is
    // refused.
    QTest::newRow("loss of all") << qint64(-3) << QStringList{"stocktakeSuccess"} << true;
    QTest::newRow("gain") << qint64(4) << QStringList{"stocktakeSuccess"} << true;
    // 999999999 is the largest accepted difference; 1000000000 in the last row is refused.
    QTest::newRow("largest gain") << qint64(999999999) << QStringList{"stocktakeSuccess"} << true;
    QTest::newRow("barcode as a gain")
        << qint64(6901234567892) << QStringList{"amountTooLarge"} << false;
    QTest::newRow("one past the largest")
        << qint64(1000000000) << QStringList{"amountTooLarge"} << false;
  }
  void stocktakeValidation() {
    QFETCH(qint64, diff);
    QFETCH(bool, posted);
    Rig rig;
    awaitTask(rig.cubit.submitStocktake(diff));
    QTEST(rig.messages, "messages");
    QCOMPARE(rig.repository.calls.contains(QStringLiteral("stocktake WH-A SKU-1 %1").arg(diff)),
             posted);
    // A posted one is followed by a fresh look-up showing the new stock.
    if (posted) QCOMPARE(rig.ready().inventory->quantity, 3 + diff);
    QVERIFY(!rig.ready().submitting);
  }

  void transferValidation_data() {
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("messages");
    // A zero quantity is refused with the same message as one above the stock.
    QTest::newRow("nothing") << qint64(0) << "WH-B" << QStringList{"negativeStock"};
    QTest::newRow("more than stock") << qint64(4) << "WH-B" << QStringList{"negativeStock"};
    QTest::newRow("same warehouse") << qint64(1) << "WH-A" << QStringList{"sameWarehouse"};
    QTest::newRow("all of it") << qint64(3) << "WH-B" << QStringList{"transferSuccess"};
  }
  void transferValidation() {
    QFETCH(qint64, quantity);
    QFETCH(QString, to);
    QFETCH(QStringList, messages);
    Rig rig;
    awaitTask(rig.cubit.submitInternalTransfer(quantity, to));
    QCOMPARE(rig.messages, messages);
    const bool posted = messages == QStringList{"transferSuccess"};
    // value(0) gives an empty string on an empty log, so rows that do not post expect no call at
    // all.
    QCOMPARE(
        rig.repository.calls.value(0),
        posted ? QStringLiteral("transfer WH-A %1 SKU-1 %2").arg(to).arg(quantity) : QString());
  }

  void postingFailures_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("messages");
    // Each row expects two messages, the stocktake's and then the transfer's.
    QTest::newRow("queued offline") << 0 << QStringList{"wmsQueuedOffline", "wmsQueuedOffline"};
    QTest::newRow("refused") << 1 << QStringList{"stocktakeFailed", "transferFailed"};
    // A logic_error is reported like a refusal.
    QTest::newRow("picking without id") << 2 << QStringList{"stocktakeFailed", "transferFailed"};
    QTest::newRow("neither sent nor kept") << 3 << QStringList{"outboxNotKept", "outboxNotKept"};
  }
  // A failed posting says why and is not followed by a look-up.
  void postingFailures() {
    QFETCH(int, which);
    Rig rig;
    const std::exception_ptr errors[] = {
        std::make_exception_ptr(WmsQueuedOfflineFailure()),
        std::make_exception_ptr(WmsInvalidInputFailure()),
        std::make_exception_ptr(std::logic_error("created picking missing id")),
        std::make_exception_ptr(NotKeptFailure())};
    rig.repository.postFailure = errors[which];
    awaitTask(rig.cubit.submitStocktake(1));
    awaitTask(rig.cubit.submitInternalTransfer(1, "WH-B"));
    QTEST(rig.messages, "messages");
    // The log holds only the two postings, with no find after either of them.
    QCOMPARE(rig.repository.calls,
             (QStringList{"stocktake WH-A SKU-1 1", "transfer WH-A WH-B SKU-1 1"}));
    QVERIFY(!rig.ready().submitting);
  }

  // While one posting runs, freezing, stocktakes and transfers do nothing: one press posts once.
  void oneAtATime() {
    Rig rig;
    // The gate holds every posting and freeze change until open() is called.
    rig.repository.postGate = std::make_shared<AnswerGate>();
    QCoro::Task<void> first = rig.cubit.submitStocktake(1);
    // The busy flag is set while the first posting is still held.
    QVERIFY(rig.ready().submitting);
    awaitTask(rig.cubit.submitStocktake(1));
    awaitTask(rig.cubit.submitInternalTransfer(1, "WH-B"));
    awaitTask(rig.cubit.toggleFreeze());
    // Only the first press reached the repository.
    QCOMPARE(rig.repository.calls, QStringList{"stocktake WH-A SKU-1 1"});
    rig.repository.postGate->open();
    awaitTask(std::move(first));
    QVERIFY(!rig.ready().submitting);
  }

  // A refresh asked for while a posting runs waits until the posting has published its outcome;
  // the stock and the busy flag stay meanwhile.
  void refreshWaitsForThePosting() {
    Rig rig;
    rig.repository.postGate = std::make_shared<AnswerGate>();
    QCoro::Task<void> posting = rig.cubit.submitInternalTransfer(1, "WH-B");
    // Returns while the posting is still held, leaving the reload pending.
    awaitTask(rig.cubit.load());
    QVERIFY(rig.cubit.reloadWaiting());
    QVERIFY(rig.ready().submitting && rig.ready().inventory);
    QVERIFY(!rig.repository.calls.contains("warehouses"));
    rig.repository.postGate->open();
    awaitTask(std::move(posting));
    QCOMPARE(rig.messages, QStringList{"transferSuccess"});
    // Warehouses are read only after the transfer has ended.
    QCOMPARE(rig.repository.calls, (QStringList{"transfer WH-A WH-B SKU-1 1", "warehouses"}));
    QVERIFY(!rig.cubit.reloadWaiting() && !rig.ready().inventory && !rig.ready().submitting);
  }

  // A posting acts on the stock it was given; after it, the stock is read again only while it is
  // still what is shown.
  void postingKeepsItsTarget() {
    Rig rig;
    rig.repository.stock.insert("WH-A/SKU-2", {6, "SKU-2", 9, false});
    // The target is taken while SKU-1 (3 pieces) is shown.
    const WmsPostingTarget sku1 = *rig.cubit.postingTarget();
    awaitTask(rig.cubit.lookupInventory("SKU-2"));
    rig.repository.calls.clear();
    // -4 is checked against SKU-1's 3, not against SKU-2's 9, so it is refused.
    awaitTask(rig.cubit.submitStocktake(-4, sku1));
    QCOMPARE(rig.messages, QStringList{"negativeStock"});
    awaitTask(rig.cubit.submitStocktake(-3, sku1));
    // No find follows, because SKU-2, not SKU-1, is what is shown.
    QCOMPARE(rig.repository.calls, QStringList{"stocktake WH-A SKU-1 -3"});
    QCOMPARE(rig.ready().inventory->productCode, QStringLiteral("SKU-2"));

    rig.cubit.selectWarehouse("WH-B");
    // The target keeps WH-A even after WH-B is selected, so a transfer to WH-A is from the same
    // warehouse.
    awaitTask(rig.cubit.submitInternalTransfer(1, "WH-A", sku1));
    QCOMPARE(rig.messages.last(), QStringLiteral("sameWarehouse"));
  }

  void freezing() {
    Rig rig;
    awaitTask(rig.cubit.toggleFreeze());
    QCOMPARE(rig.repository.calls.value(0), QStringLiteral("freeze 5"));
    QVERIFY(rig.ready().inventory->frozen);
    awaitTask(rig.cubit.toggleFreeze());
    // Exactly one unfreeze, and neither toggle publishes a message.
    QCOMPARE(rig.repository.calls.count(QStringLiteral("unfreeze 5")), 1);
    QVERIFY(rig.messages.isEmpty());

    rig.repository.freezeFailure = std::make_exception_ptr(WmsNetworkFailure());
    awaitTask(rig.cubit.toggleFreeze());
    QCOMPARE(rig.messages, QStringList{"freezeFailed"});

    // Stock without an id cannot be frozen.
    rig.repository.stock["WH-A/SKU-1"].quantId = 0;
    awaitTask(rig.cubit.lookupInventory("SKU-1"));
    rig.repository.calls.clear();
    awaitTask(rig.cubit.toggleFreeze());
    QVERIFY(rig.repository.calls.isEmpty());
  }

  void equalStatesAndMessages() {
    Rig rig;
    const int before = rig.published;
    rig.cubit.selectWarehouse("WH-B");
    rig.cubit.selectWarehouse("WH-B");
    rig.cubit.clearMessage();
    // The repeated selection and the clearing with no message pending publish nothing more.
    QCOMPARE(rig.published, before + 1);

    awaitTask(rig.cubit.submitStocktake(0));
    WmsReady withMessage = rig.ready();
    rig.cubit.clearMessage();
    QCOMPARE(rig.ready().message, std::nullopt);
    withMessage.message.reset();
    // clearMessage changes only the message; the rest of the state compares equal.
    QCOMPARE(rig.ready(), withMessage);
  }
};

QTEST_GUILESS_MAIN(TestWmsCubit)
#include "tst_wms_cubit.moc"
