/*
 * Tests drive the WMS page controller over in-memory fakes. These are a warehouse repository, a
 * dashboard repository that records each overview limit asked for, an ASN fake, and an outbound
 * fake that records each list limit. Each test builds a Rig, which loads the page and pumps events
 * until the coroutines finish. The test then checks the controller's texts, phases and lists, and
 * the calls the fakes recorded. Messages the controller raises are collected in order with their
 * kinds. Gates on the fake repository hold postings or look-ups open, so a test can observe the
 * in-between states.
 */
#include <QtTest>

#include "core/input/whole_number.h"
#include "features/asn/fake_asn_repository.h"
#include "features/dashboard/domain/dashboard_repository.h"
#include "features/outbound/instant_outbound_repository.h"
#include "features/wms/domain/wms_failure.h"
#include "features/wms/fake_wms_repository.h"
#include "features/wms/presentation/wms_page_controller.h"
#include "l10n/s.h"
#include "support/session/await_task.h"

namespace {

// The overview (`info`): 8 SKUs, 1200 pieces, two items low; fails while `failure` is
// set.
class OverviewRepository : public DashboardRepository {
 public:
  // Rethrown by each fetch after the limit is recorded, so a failing call still counts in
  // `limits`; setting it back to null lets the next read succeed.
  std::exception_ptr failure;
  // One entry per fetchOverview call; the load asks for 100, and a successful posting adds a
  // second read.
  QList<std::optional<int>> limits;
  // Built by an immediately invoked lambda so the default already holds the figures; tests may
  // change it between reads, e.g. skuCount from 8 to 9.
  InventoryOverviewInfo info = [] {
    InventoryOverviewInfo overview;
    overview.skuCount = 8;
    overview.totalQuantity = 1200;
    overview.lowStockItems = {{106, "SKU-2002", 8}, {106, "SKU-3002", 5}};
    return overview;
  }();
  QCoro::Task<InventoryOverviewInfo> fetchOverview(std::optional<int> limit) override {
    limits << limit;
    if (failure) std::rethrow_exception(failure);
    co_return info;
  }
  // The other dashboard reads answer empty; no test here checks them.
  QCoro::Task<LocationNames> locationNameMap() override { co_return {}; }
  QCoro::Task<StockAging> stockAging() override { co_return {}; }
  QCoro::Task<QList<MovementPoint>> movementTrend() override { co_return {}; }
};

class RecentOutbound : public InstantOutboundRepository {
 public:
  // One entry per listOutbound call; the load asks for 50.
  QList<int> limits;
  // Answers `recent` whatever the limit; with two drafts among three pickings the pending outbound
  // figure is 2.
  QCoro::Task<QList<OutboundPicking>> listOutbound(int limit) override {
    limits << limit;
    co_return recent;
  }
};

// A controller over the fakes: warehouses WH-A and WH-B, SKU-1 (3 pieces) in
// WH-A, 50 announced notices, three recent outbound pickings of which two are
// drafts. Messages are collected.
struct Rig {
  // Two warehouses by default so a transfer has a destination; tests pass one or none to check the
  // guards.
  explicit Rig(QList<WarehouseInfo> warehouses = {{"WH-A", "A"}, {"WH-B", "B"}}) {
    repository.warehouses = warehouses;
    // Stock is keyed by warehouse code and SKU joined with a slash; only SKU-1 in WH-A has stock,
    // 3 pieces.
    repository.stock.insert("WH-A/SKU-1", {5, "SKU-1", 3, false});
    repository.lots = {{"L1", QString("2027-01-05T00:00:00Z"), 3, "LOT_EXPIRING"}};
    repository.pickings = {{"P1", "INTERNAL", "DONE"}};
    // Page 1 of the unfiltered notice list holds the 50 notices counted as pending inbound.
    asns.pages[QString()][1] = asnsFrom(1, 50);
    outbound.recent = {outboundPicking(1, "DRAFT"), outboundPicking(2, "PICKED"),
                       outboundPicking(3, "DRAFT")};
    // The controller owns the cubit but takes the other fakes by reference, so they must outlive
    // it.
    controller = std::make_unique<WmsPageController>(std::make_unique<WmsCubit>(repository),
                                                     dashboard, asns, outbound);
    // The third argument is ignored; keeping text and kind lets tests check both the wording and
    // whether it was, say, Success or Info.
    QObject::connect(controller.get(), &StateHolder::messageRaised,
                     [this](const QString& text, StateHolder::MessageKind kind, bool) {
                       messages << text;
                       kinds << kind;
                     });
    // Loaded and settled here so each test starts with warehouses read and key figures loaded.
    controller->load();
    settle();
  }
  // Lets the detached work run to its end.
  void settle() {
    // qWait(0) turns the event loop once and processEvents drains what that queued; work held by
    // holdLookups or postGate stays pending across it.
    QTest::qWait(0);
    QCoreApplication::processEvents();
  }
  // Typing then asking mirrors the page; the controller trims the text, as " SKU-1 " in lookups
  // shows.
  void lookUp(const QString& sku) {
    controller->setSkuText(sku);
    controller->lookup();
    settle();
  }

  FakeWmsRepository repository;
  OverviewRepository dashboard;
  FakeAsnRepository asns;
  RecentOutbound outbound;
  // Declared after the fakes, so it is destroyed first, while the references it holds still live.
  std::unique_ptr<WmsPageController> controller;
  // messages and kinds grow in step, one entry each per messageRaised.
  QStringList messages;
  QList<StateHolder::MessageKind> kinds;
};

// A message as the page says it: the one with a figure names the limit.
QString textOf(const QString& key) {
  // amountTooLarge takes the limit as an argument, so its expected text must be formatted with
  // input::kAmountLimit; every other key is looked up as is.
  return key == QLatin1String("amountTooLarge") ? S::of().amountTooLarge(input::kAmountLimit)
                                                : S::of().byKey(key);
}

}  // namespace

class TestWmsPageController : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Loads the en_US strings once for all tests, so S::of() yields the same texts the controller
  // raises.
  void initTestCase() { S::load(QStringLiteral("en_US")); }

  void keyFigures() {
    Rig rig;
    WmsPageController& c = *rig.controller;
    QCOMPARE(c.figurePhase(), WmsPageController::FiguresLoaded);
    // The load reads the overview once with a limit of 100, the announced notices as page 1 of
    // size 50, and 50 recent outbound pickings.
    QCOMPARE(rig.dashboard.limits, (QList<std::optional<int>>{100}));
    QCOMPARE(rig.asns.calls, QStringList{"list 1 50  ASN_ANNOUNCED"});
    QCOMPARE(rig.outbound.limits, QList<int>{50});
    QCOMPARE(c.skuCountText(), QStringLiteral("8"));
    QCOMPARE(c.totalQuantityText(), QStringLiteral("1200"));
    QCOMPARE(c.pendingInboundText(), QStringLiteral("50"));
    QCOMPARE(c.pendingOutboundText(), QStringLiteral("2"));
    QCOMPARE(c.badge(WmsPageController::OutboundEntry, true), QStringLiteral("2+"));
    QCOMPARE(c.badge(WmsPageController::OutboundEntry, false), QStringLiteral("2"));
    // The low-stock count follows the title after a middle dot, here 2 for the two low items.
    QCOMPARE(c.lowStockTitle(), S::of().lowStockTitle() + QStringLiteral(" · 2"));
    QCOMPARE(c.lowStock()->count(), 2);
    QVERIFY(c.lowStockWarning());
  }

  // One failing source: no figure at all, the failure with a retry, which loads
  // them.
  void oneFailingSourceShowsNoFigures() {
    Rig rig;
    rig.dashboard.failure = std::make_exception_ptr(std::runtime_error("down"));
    // The failure is set after the Rig's load succeeded, so this shows a failed reload clears the
    // figures shown before.
    rig.controller->loadFigures();
    rig.settle();
    WmsPageController& c = *rig.controller;
    QCOMPARE(c.figurePhase(), WmsPageController::FiguresFailed);
    for (const QString& text : {c.skuCountText(), c.totalQuantityText(), c.pendingInboundText(),
                                c.pendingOutboundText(), c.lowStockCountText()})
      QCOMPARE(text, QStringLiteral("—"));
    // The badge is empty rather than a dash.
    QCOMPARE(c.badge(WmsPageController::InboundEntry, true), QString());
    QCOMPARE(c.lowStockTitle(), S::of().lowStockTitle());
    QCOMPARE(c.lowStock()->count(), 0);
    rig.dashboard.failure = nullptr;
    c.loadFigures();
    rig.settle();
    QCOMPARE(c.pendingInboundText(), QStringLiteral("50"));
  }

  // Four rows cover each combination of the stock read and the figure read failing.
  void quietReadKeepsWhatFailed_data() {
    QTest::addColumn<bool>("stockFails");
    QTest::addColumn<bool>("figuresFail");
    QTest::newRow("both read") << false << false;
    QTest::newRow("the stock card fails") << true << false;
    QTest::newRow("the key figures fail") << false << true;
    QTest::newRow("both fail") << true << true;
  }
  // The read after the offline queue: what fails keeps what it showed (the stock card, the key
  // figures); the page tells nothing itself (the queue's watch tells a failure for every page
  // alike).
  void quietReadKeepsWhatFailed() {
    QFETCH(bool, stockFails);
    QFETCH(bool, figuresFail);
    Rig rig;
    WmsPageController& c = *rig.controller;
    rig.lookUp("SKU-1");
    QCOMPARE(c.quantityText(), QStringLiteral("3"));
    // Both sources change so a successful reread is visible: quantity 3 to 1, SKU count 8 to 9.
    rig.repository.stock["WH-A/SKU-1"].quantity = 1;
    rig.dashboard.info.skuCount = 9;
    rig.messages.clear();
    rig.kinds.clear();
    if (stockFails) rig.repository.findFailure = std::make_exception_ptr(WmsNetworkFailure());
    if (figuresFail) rig.dashboard.failure = std::make_exception_ptr(WmsNetworkFailure());
    // rereadQuietly yields true only when both reads succeed; awaitTask waits for the task to end.
    QCOMPARE(awaitTask(c.rereadQuietly()), !stockFails && !figuresFail);
    rig.settle();
    QCOMPARE(rig.messages, QStringList());
    QCOMPARE(c.quantityText(), stockFails ? QStringLiteral("3") : QStringLiteral("1"));
    // The phase stays FiguresLoaded even when the figures fail, unlike after loadFigures in the
    // test above.
    QCOMPARE(c.figurePhase(), WmsPageController::FiguresLoaded);
    QCOMPARE(c.skuCountText(), figuresFail ? QStringLiteral("8") : QStringLiteral("9"));
  }

  void lookups() {
    Rig rig;
    WmsPageController& c = *rig.controller;
    // A blank entry is not recorded among the recent SKUs.
    rig.lookUp("   ");
    QVERIFY(c.recentSkus().isEmpty());
    rig.lookUp(" SKU-1 ");
    QCOMPARE(c.recentSkus(), QStringList{"SKU-1"});
    QVERIFY(c.hasInventory());
    QCOMPARE(c.quantityText(), QStringLiteral("3"));
    QCOMPARE(c.lots()->count(), 1);
    QCOMPARE(c.pickings()->count(), 1);
    QVERIFY(c.freezeEnabled());

    // lookupSku also fills the field; a miss is still recorded, newest first.
    c.lookupSku("NOPE");
    rig.settle();
    QCOMPARE(c.skuText(), QStringLiteral("NOPE"));
    QVERIFY(c.lookupMiss() && !c.hasInventory());
    QCOMPARE(c.recentSkus(), (QStringList{"NOPE", "SKU-1"}));

    // A warehouse switch empties the field and drops the stock, the miss and
    // the pickings; the lots stay.
    rig.lookUp("SKU-1");
    // Index 1 is WH-B.
    c.selectWarehouse(1);
    QVERIFY(c.skuText().isEmpty());
    QVERIFY(!c.hasInventory() && !c.lookupMiss());
    QCOMPARE(c.pickings()->count(), 0);
    QCOMPARE(c.lots()->count(), 1);
    QCOMPARE(c.selectedWarehouseIndex(), 1);
  }

  // Without warehouses: nothing to choose and a look-up asks for a warehouse,
  // recording nothing.
  void noWarehouses() {
    Rig rig(QList<WarehouseInfo>{});
    WmsPageController& c = *rig.controller;
    QVERIFY(!c.hasWarehouses());
    QCOMPARE(c.selectedWarehouseIndex(), -1);
    rig.lookUp("SKU-1");
    QCOMPARE(rig.messages, QStringList{S::of().pickWarehouseFirst()});
    QVERIFY(c.recentSkus().isEmpty());
    QVERIFY(!rig.repository.calls.contains("find WH-A SKU-1"));
  }

  // The dialogs keep the stock, the warehouse and the destinations they were opened with; a
  // look-up or a warehouse switch meanwhile changes neither what they show nor what they post.
  void dialogsKeepWhatTheyWereOpenedFor() {
    // Three warehouses so the transfer dialog's destinations differ from those of the warehouse
    // selected later.
    Rig rig({{"WH-A", "A"}, {"WH-B", "B"}, {"WH-C", "C"}});
    rig.repository.stock.insert("WH-A/SKU-2", {6, "SKU-2", 9, false});
    WmsPageController& c = *rig.controller;
    rig.lookUp("SKU-1");
    QVERIFY(c.openStocktake());
    rig.lookUp("SKU-2");
    QCOMPARE(c.productCode(), QStringLiteral("SKU-2"));
    QCOMPARE(c.dialogProductCode(), QStringLiteral("SKU-1"));
    // -4 is more than SKU-1's 3 pieces, though SKU-2 has 9.
    QVERIFY(!c.confirmStocktake("-4"));
    // -2 leaves 1 of SKU-1's 3 pieces, posted against WH-A, where the dialog was opened.
    QVERIFY(c.confirmStocktake("-2"));
    rig.settle();
    c.dialogClosed();
    QVERIFY(rig.repository.calls.contains("stocktake WH-A SKU-1 -2"));
    // SKU-2 stays on screen: the posting does not look SKU-1 up over it.
    QCOMPARE(c.productCode(), QStringLiteral("SKU-2"));
    // dialogClosed clears the product the dialog held.
    QVERIFY(c.dialogProductCode().isEmpty());

    rig.lookUp("SKU-1");
    QVERIFY(c.openTransfer());
    // The switch to WH-B happens after opening, so the dialog keeps WH-A's destinations: index 0
    // is WH-B and the move starts from WH-A.
    c.selectWarehouse(1);
    QCOMPARE(c.dialogDestinationLabels(), (QStringList{"WH-B — B", "WH-C — C"}));
    QVERIFY(c.confirmTransfer("1", 0));
    rig.settle();
    QVERIFY(rig.repository.calls.contains("transfer WH-A WH-B SKU-1 1"));
  }

  // While a look-up runs the stock on screen is about to change: no dialog opens on it and it is
  // not frozen.
  void nothingActsOnStockBeingReplaced() {
    Rig rig;
    WmsPageController& c = *rig.controller;
    rig.lookUp("SKU-1");
    QVERIFY(c.postingEnabled() && c.freezeEnabled());
    // Holds the next look-up pending while SKU-1's stock stays on screen.
    rig.repository.holdLookups = true;
    rig.lookUp("SKU-2");
    QVERIFY(c.lookingUp() && c.hasInventory());
    QVERIFY(!c.postingEnabled() && !c.freezeEnabled());
    QVERIFY(!c.openStocktake());
    QVERIFY(!c.openTransfer());
    // Answers the latest look-up; SKU-2 has no stock in this rig, so afterwards nothing is shown.
    rig.repository.lookupAnswers.settle(rig.repository.lookupCount - 1, true);
    rig.settle();
    QVERIFY(!c.lookingUp() && !c.hasInventory());
  }

  // A refresh asked for while a posting runs waits for it: the outcome is told, then the
  // workbench is read again.
  void refreshWaitsForThePosting() {
    Rig rig;
    WmsPageController& c = *rig.controller;
    rig.lookUp("SKU-1");
    // The gate holds the posting open until open() is called.
    rig.repository.postGate = std::make_shared<AnswerGate>();
    QVERIFY(c.openStocktake());
    QVERIFY(c.confirmStocktake("1"));
    rig.settle();
    rig.repository.calls.clear();
    // The refresh is asked for while the posting waits at the gate.
    c.load();
    rig.settle();
    QVERIFY(c.refreshing() && c.submitting() && c.hasInventory() && !c.postingEnabled());
    // The warehouses are not read yet: the refresh waits.
    QVERIFY(!rig.repository.calls.contains("warehouses"));
    rig.repository.postGate->open();
    rig.settle();
    QCOMPARE(rig.messages, QStringList{S::of().stocktakeSuccess()});
    QCOMPARE(rig.repository.calls.count("warehouses"), 1);
    // The refresh after the posting drops the looked-up stock and returns to Ready.
    QVERIFY(!c.refreshing() && c.phase() == WmsPageController::Ready && !c.hasInventory());
  }

  void freezeButton() {
    Rig rig;
    WmsPageController& c = *rig.controller;
    rig.lookUp("SKU-1");
    rig.repository.postGate = std::make_shared<AnswerGate>();
    // Freezing posts through the same gate, so it counts as submitting until the gate opens.
    c.toggleFreeze();
    QVERIFY(c.submitting() && !c.freezeEnabled());
    rig.repository.postGate->open();
    rig.settle();
    QVERIFY(c.frozen() && c.freezeEnabled());
    // With quantId 0 the stock found again cannot be frozen.
    rig.repository.stock["WH-A/SKU-1"].quantId = 0;
    rig.lookUp("SKU-1");
    QVERIFY(c.hasInventory() && !c.freezeEnabled());
  }

  // Without stock there is nothing to open or confirm; a confirm that cannot post says why.
  void dialogsNeedStock() {
    Rig rig;
    WmsPageController& c = *rig.controller;
    QVERIFY(!c.openStocktake());
    QVERIFY(!c.openTransfer());
    QVERIFY(!c.confirmStocktake("1"));
    // Each of the three refusals raises scanSkuFirst, as a Plain message.
    QCOMPARE(rig.messages, QStringList(3, S::of().scanSkuFirst()));
    QCOMPARE(rig.kinds.value(0), StateHolder::MessageKind::Plain);

    rig.lookUp("SKU-1");
    QVERIFY(c.openTransfer());
    rig.repository.postGate = std::make_shared<AnswerGate>();
    c.toggleFreeze();
    // The freeze held at the gate keeps the controller busy, so this confirm and the next open are
    // refused with wmsWaitCurrent.
    QVERIFY(!c.confirmTransfer("1", 0));
    QVERIFY(!c.openStocktake());
    QCOMPARE(rig.messages.mid(3), QStringList(2, S::of().wmsWaitCurrent()));
    rig.repository.postGate->open();
    rig.settle();
    // Opening the gate does not replay the refused transfer.
    QVERIFY(rig.repository.calls.filter("transfer").isEmpty());
  }

  // With one warehouse there is nowhere to move stock to: the transfer does not
  // open.
  void oneWarehouseHasNoDestination() {
    Rig rig(QList<WarehouseInfo>{{"WH-A", "A"}});
    rig.lookUp("SKU-1");
    QVERIFY(rig.controller->openStocktake());
    QVERIFY(!rig.controller->openTransfer());
    // Opening the stocktake raises nothing; only the refused transfer raises sameWarehouse.
    QCOMPARE(rig.messages, QStringList{S::of().sameWarehouse()});
  }

  // SKU-1 holds 3 pieces, so -3 is the largest loss allowed; 999999999 is accepted, while 13-digit
  // barcodes and a 20-digit number are refused as too large.
  void stocktakeDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("message");
    QTest::newRow("loss of all") << "-3" << true << "stocktakeSuccess";
    QTest::newRow("more loss than stock") << "-4" << false << "negativeStock";
    QTest::newRow("gain with plus") << " +3 " << true << "stocktakeSuccess";
    QTest::newRow("letters") << "abc" << false << "stocktakeWholeNumber";
    QTest::newRow("decimal") << "2.5" << false << "stocktakeWholeNumber";
    QTest::newRow("exponent") << "1e9" << false << "stocktakeWholeNumber";
    QTest::newRow("empty") << "" << false << "stocktakeWholeNumber";
    QTest::newRow("zero") << "0" << false << "stocktakeZeroDiff";
    QTest::newRow("largest gain") << "999999999" << true << "stocktakeSuccess";
    QTest::newRow("barcode as a gain") << "6901234567892" << false << "amountTooLarge";
    QTest::newRow("barcode as a loss") << "-6901234567892" << false << "amountTooLarge";
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << "amountTooLarge";
  }
  void stocktakeDialog() {
    QFETCH(QString, typed);
    QFETCH(bool, closes);
    QFETCH(QString, message);
    Rig rig;
    rig.lookUp("SKU-1");
    QVERIFY(rig.controller->openStocktake());
    // confirmStocktake returns whether the dialog closes, which is exactly when a posting is made.
    QCOMPARE(rig.controller->confirmStocktake(typed), closes);
    rig.settle();
    QCOMPARE(rig.messages, QStringList{textOf(message)});
    // A stocktake call is recorded only for rows that close.
    QCOMPARE(rig.repository.calls.filter("stocktake").size(), closes ? 1 : 0);
  }

  // Zero, negative and decimal quantities all fail the same check; 4 is more than the 3 pieces in
  // stock.
  void transferDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0"
                          << "quantityInvalid";
    QTest::newRow("negative") << "-1"
                              << "quantityInvalid";
    QTest::newRow("decimal") << "1.5"
                             << "quantityInvalid";
    QTest::newRow("more than stock") << "4"
                                     << "negativeStock";
    QTest::newRow("all of it") << "3"
                               << "transferSuccess";
    QTest::newRow("barcode") << "6901234567892"
                             << "amountTooLarge";
  }
  void transferDialog() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Rig rig;
    rig.lookUp("SKU-1");
    // The destinations leave out the current warehouse WH-A.
    QCOMPARE(rig.controller->destinationLabels(), QStringList{"WH-B — B"});
    QVERIFY(rig.controller->openTransfer());
    QCOMPARE(rig.controller->dialogDestinationLabels(), QStringList{"WH-B — B"});
    const bool closes = rig.controller->confirmTransfer(typed, 0);
    // Only rows refused before posting keep the dialog open; "more than stock" closes, and its
    // negativeStock message arrives after the settle.
    QCOMPARE(closes, message != QLatin1String("quantityInvalid") &&
                         message != QLatin1String("amountTooLarge"));
    rig.settle();
    QCOMPARE(rig.messages, QStringList{textOf(message)});
  }

  // A posting's outcome is shown once; a successful one reads the key figures
  // again.
  void outcomesShownOnceAndFiguresFollow() {
    Rig rig;
    rig.lookUp("SKU-1");
    QVERIFY(rig.controller->openStocktake());
    QVERIFY(rig.controller->confirmStocktake("2"));
    rig.settle();
    QCOMPARE(rig.messages, QStringList{S::of().stocktakeSuccess()});
    QCOMPARE(rig.kinds, QList<StateHolder::MessageKind>{StateHolder::MessageKind::Success});
    // The successful stocktake triggers a second overview read.
    QCOMPARE(rig.dashboard.limits.size(), 2);
    // 3 plus the gain of 2 gives 5: the stock is read again after the posting.
    QCOMPARE(rig.controller->quantityText(), QStringLiteral("5"));
    // The outcome is handed out once and then cleared from the cubit's ready state.
    QCOMPARE(rig.controller->cubit()->ready()->message, std::nullopt);

    // A posting queued offline still closes the dialog, but it is told as Info and does not read
    // the figures again.
    rig.repository.postFailure = std::make_exception_ptr(WmsQueuedOfflineFailure());
    QVERIFY(rig.controller->openTransfer());
    QVERIFY(rig.controller->confirmTransfer("1", 0));
    rig.settle();
    QCOMPARE(rig.messages.last(), S::of().wmsQueuedOffline());
    QCOMPARE(rig.kinds.last(), StateHolder::MessageKind::Info);
    QCOMPARE(rig.dashboard.limits.size(), 2);
  }
};

// Runs without a GUI; the controller needs only the event loop.
QTEST_GUILESS_MAIN(TestWmsPageController)
#include "tst_wms_page_controller.moc"
