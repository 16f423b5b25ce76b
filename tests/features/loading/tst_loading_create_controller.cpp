/*
 * Tests LoadingCreateController and the LoadingScanBasket it shares with the add-lines dialog,
 * over a FakeLoadingRepository filled with six pickings. A Rig owns the fake, the SnackBarQueue
 * that the page's messages are routed to, and the ReturnRefreshNotifier the page bumps when a list
 * is made; parts() passes pointers to these to each controller. Tests scan numbers through a
 * basket and hold lookup or create calls at the fake's gate so they overlap. They then check the
 * shown message, the accepted pickings, the calls sent, and the busy and editable states,
 * including after the page is destroyed before answers arrive.
 */
#include <QtTest>

#include "core/navigation/return_refresh_notifier.h"
#include "core/widgets/snack_bar_queue.h"
#include "fake_loading_repository.h"
#include "features/loading/presentation/loading_create_controller.h"
#include "features/loading/presentation/loading_detail_controller.h"
#include "l10n/s.h"
#include "support/session/await_task.h"

namespace {

// Pickings of two warehouses, one without a warehouse, one incoming and one not yet packed.
void addPickings(FakeLoadingRepository& repository) {
  // Keyed by picking number, the key the fake's lookup uses.
  for (const ScannedPicking& p :
       {packedPicking(1, "OUT-A", "WH-SH"), packedPicking(2, "OUT-A2", "WH-SH"),
        packedPicking(3, "OUT-B", "WH-BJ"), packedPicking(4, "OUT-N", ""),
        packedPicking(5, "IN-1", "WH-SH", "INCOMING"),
        packedPicking(6, "OUT-CK", "WH-SH", "OUTGOING", "CHECKED")})
    repository.pickings.insert(p.pickingNumber, p);
}

struct Rig {
  // Every Rig starts with the same six pickings.
  Rig() { addPickings(repository); }
  // Returns pointers into the Rig, so the Rig must outlive every controller built from them.
  LoadingPageParts parts() {
    LoadingPageParts p;
    p.repository = &repository;
    p.listChanged = &listChanged;
    return p;
  }
  // The window's snack bars show what the page says, as in the application.
  void follow(StateHolder& page) {
    QObject::connect(&page, &StateHolder::messageRaised, &snackBars, &SnackBarQueue::showRaised);
  }
  // Counts "lookup" entries in the fake's call log; each scan that reaches the repository adds
  // one.
  int lookups() const { return int(repository.calls.count(QStringLiteral("lookup"))); }

  FakeLoadingRepository repository;
  SnackBarQueue snackBars;
  ReturnRefreshNotifier listChanged;
};

// Numbers of the accepted pickings, in basket order.
QStringList numbers(const LoadingScanBasket& basket) {
  QStringList out;
  for (const ScannedPicking& p : basket.scanned()) out << p.pickingNumber;
  return out;
}

}  // namespace

class TestLoadingCreateController : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { S::load(QStringLiteral("en_US")); }

  // The picking scan check of both places, each in its order: the creation page (warehouse
  // fixed by its first picking) and the add dialog of a list of WH-SH holding OUT-A and, by
  // mistake, OUT-B of WH-BJ.
  void scanCheck_data() {
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("listWarehouse");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("accepted");
    const QString sh = QStringLiteral("WH-SH");
    const S& s = S::of();
    // Input that is blank after trimming makes no lookup and no message.
    QTest::newRow("blank: nothing") << false << "" << QStringList{} << "   "
                                    << "" << QStringList{};
    // The scanned number is trimmed before lookup and in the message.
    QTest::newRow("first picking fixes the warehouse")
        << false << "" << QStringList{} << " OUT-A " << s.loadingPickingAdded("OUT-A")
        << QStringList{"OUT-A"};
    QTest::newRow("unknown number")
        << false << "" << QStringList{} << "OUT-X" << s.loadingPickingNotFound() << QStringList{};
    QTest::newRow("incoming, though packed")
        << false << "" << QStringList{} << "IN-1" << s.loadingNotOutgoing() << QStringList{};
    QTest::newRow("not packed") << false << "" << QStringList{} << "OUT-CK" << s.loadingNotPacked()
                                << QStringList{};
    QTest::newRow("duplicate") << false << "" << QStringList{"OUT-A"} << "OUT-A"
                               << s.loadingDuplicate() << QStringList{"OUT-A"};
    QTest::newRow("other warehouse") << false << "" << QStringList{"OUT-A"} << "OUT-B"
                                     << s.loadingWarehouseMismatch() << QStringList{"OUT-A"};
    // The first picking must carry a warehouse to fix one; a later one without a warehouse is
    // accepted.
    QTest::newRow("first without warehouse")
        << false << "" << QStringList{} << "OUT-N" << s.loadingNeedWarehouse() << QStringList{};
    QTest::newRow("later without warehouse")
        << false << "" << QStringList{"OUT-A"} << "OUT-N" << s.loadingPickingAdded("OUT-N")
        << QStringList{"OUT-A", "OUT-N"};

    // In the dialog the list's own lines count as duplicates; OUT-A is already a line.
    QTest::newRow("dialog: already a line")
        << true << sh << QStringList{} << "OUT-A" << s.loadingDuplicate() << QStringList{};
    // OUT-B is also a line, yet the message is the mismatch: the warehouse is checked before
    // duplicates.
    QTest::newRow("dialog: warehouse tested before taken")
        << true << sh << QStringList{} << "OUT-B" << s.loadingWarehouseMismatch() << QStringList{};
    // A list without a warehouse refuses a WH-SH picking rather than taking its warehouse.
    QTest::newRow("dialog: list without warehouse")
        << true << "" << QStringList{} << "OUT-A2" << s.loadingWarehouseMismatch() << QStringList{};
    QTest::newRow("dialog: scanned twice") << true << sh << QStringList{"OUT-A2"} << "OUT-A2"
                                           << s.loadingDuplicate() << QStringList{"OUT-A2"};
    QTest::newRow("dialog: picking without warehouse")
        << true << sh << QStringList{} << "OUT-N" << s.loadingPickingAdded("OUT-N")
        << QStringList{"OUT-N"};
    // Not packed is reported before the warehouse mismatch this picking would also hit.
    QTest::newRow("dialog: not packed first")
        << true << "" << QStringList{} << "OUT-CK" << s.loadingNotPacked() << QStringList{};
  }
  void scanCheck() {
    QFETCH(bool, dialog);
    QFETCH(QString, listWarehouse);
    QFETCH(QStringList, before);
    QFETCH(QString, scan);
    QFETCH(QString, message);
    QFETCH(QStringList, accepted);
    Rig rig;
    LoadingListInfo list;
    list.warehouseCode = listWarehouse;
    // Lines for OUT-A and OUT-B; only the dialog basket, built from this list, sees them.
    list.lines = {LoadingLineInfo{11, 1, "OUT-A", {}, 2}, LoadingLineInfo{12, 3, "OUT-B", {}, 1}};
    LoadingCreateController page(rig.parts());
    rig.follow(page);
    LoadingScanBasket dialogBasket(&rig.repository, list);
    // Chooses which basket the row drives: the dialog's own or the page's.
    LoadingScanBasket& basket = dialog ? dialogBasket : *page.basket();
    // Basket messages go to the snack bars, so either basket's message is read the same way.
    QObject::connect(&basket, &LoadingScanBasket::message, &rig.snackBars,
                     [&rig](const QString& text) { rig.snackBars.showMessage(text); });
    // `accepted` is emitted when a picking is taken, and that is what empties the scan field.
    QSignalSpy cleared(&basket, &LoadingScanBasket::accepted);
    // Earlier scans run first; their lookups, signals and messages then form the baseline.
    for (const QString& number : before) awaitTask(basket.scanTask(number));
    const int lookupsBefore = rig.lookups();
    const int clearedBefore = int(cleared.size());
    rig.snackBars.clear();

    awaitTask(basket.scanTask(scan));
    QCOMPARE(rig.snackBars.text(), message);
    QCOMPARE(numbers(basket), accepted);
    // A blank scan makes no lookup; any other makes exactly one, even when refused.
    QCOMPARE(rig.lookups() - lookupsBefore, scan.trimmed().isEmpty() ? 0 : 1);
    // Only an accepted picking empties the scan field.
    const bool added = message.startsWith(QStringLiteral("Added"));
    QCOMPARE(int(cleared.size()) - clearedBefore, added ? 1 : 0);
    // On the page, every row that accepts something starts from a WH-SH picking, so the basket
    // holds WH-SH.
    if (!dialog && !accepted.isEmpty()) QCOMPARE(basket.warehouseCode(), QStringLiteral("WH-SH"));
    // The dialog keeps the list's warehouse, even an empty one.
    if (dialog) QCOMPARE(basket.warehouseCode(), listWarehouse);
  }

  // Removing every picking keeps the warehouse the first one fixed.
  void warehouseStaysAfterRemovingAll() {
    Rig rig;
    LoadingCreateController page(rig.parts());
    rig.follow(page);
    awaitTask(page.basket()->scanTask("OUT-A"));
    // Removing the only picking empties the basket but leaves the warehouse fixed.
    page.basket()->remove(0);
    QCOMPARE(page.basket()->count(), 0);
    awaitTask(page.basket()->scanTask("OUT-B"));
    QCOMPARE(rig.snackBars.text(), S::of().loadingWarehouseMismatch());
    QCOMPARE(page.basket()->warehouseCode(), QStringLiteral("WH-SH"));
  }

  // Two look-ups of one number running at once: each tests against what was accepted when its
  // own answer arrived.
  void sameNumberTwiceQuicklyIsAcceptedOnce() {
    Rig rig;
    LoadingCreateController page(rig.parts());
    rig.follow(page);
    // Both lookups wait at the gate, so they are running at once.
    rig.repository.held = {QStringLiteral("lookup")};
    // `scan` starts the lookup without waiting, unlike `scanTask`.
    page.basket()->scan("OUT-A");
    page.basket()->scan("OUT-A");
    QCOMPARE(rig.lookups(), 2);
    QVERIFY(page.busy());
    rig.repository.gate.open();
    // Spins the event loop until both held lookups have ended.
    QTRY_VERIFY(!page.busy());
    QCOMPARE(numbers(*page.basket()), QStringList{"OUT-A"});
    // The second answer finds OUT-A already accepted and is refused as a duplicate.
    QCOMPARE(rig.snackBars.text(), S::of().loadingDuplicate());
  }

  void create_data() {
    QTest::addColumn<QStringList>("typed");  // vehicle, carrier, driver, phone, remark
    QTest::addColumn<QStringList>("sent");   // carrier, driver, phone, remark, vehicle, warehouse
    QTest::newRow("all empty: five empty texts")
        << QStringList{"", "", "", "", ""} << QStringList{"", "", "", "", "", "WH-SH"};
    // Every text is trimmed and the all-space remark becomes empty; the fake records them in its
    // own order, with the warehouse the pickings fixed last.
    QTest::newRow("trimmed") << QStringList{" 沪A·00001 ", "SF ", " 赵磊", " 138 ", "  "}
                             << QStringList{"SF", "赵磊", "138", "", "沪A·00001", "WH-SH"};
  }
  // Create sends the trimmed texts and the pickings in scan order, says so, tells the list
  // beneath and opens the new list's detail.
  void create() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, sent);
    Rig rig;
    LoadingCreateController page(rig.parts());
    rig.follow(page);
    QSignalSpy created(&page, &LoadingCreateController::created);
    awaitTask(page.basket()->scanTask("OUT-A2"));
    awaitTask(page.basket()->scanTask("OUT-A"));
    // The five texts in the page's order: vehicle, carrier, driver, phone, remark.
    awaitTask(page.submitTask({typed[0], typed[1], typed[2], typed[3], typed[4]}));
    QCOMPARE(rig.repository.created.size(), 1);
    QCOMPARE(rig.repository.created[0].texts, sent);
    // Picking ids in scan order: OUT-A2 (2), then OUT-A (1).
    QCOMPARE(rig.repository.created[0].pickingIds, (QList<qint64>{2, 1}));
    QCOMPARE(created.size(), 1);
    // The fake's created list always has id 901, so the detail route ends in 901.
    QCOMPARE(created[0][0].toString(), QStringLiteral("/wms/loading/detail/901"));
    QCOMPARE(rig.snackBars.text(), S::of().loadingCreateSuccess());
    // One change is signalled to the list page beneath.
    QCOMPARE(rig.listChanged.value(), 1);
  }

  void createWithoutPickingsCallsNothing() {
    Rig rig;
    LoadingCreateController page(rig.parts());
    rig.follow(page);
    awaitTask(page.submitTask({}));
    // With no pickings, not even create is called, so the log is empty.
    QVERIFY(rig.repository.calls.isEmpty());
    QCOMPARE(rig.snackBars.text(), S::of().loadingNeedPickings());
  }

  // A failed creation says why (the server's reason, never the client's own English of a call
  // that failed on the way) and keeps everything for another try.
  void failedCreationKeepsTheInput_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");
    // A business refusal appends the server's message to the failure text.
    QTest::newRow("refused") << true << S::of().loadingCreateFailed() + ": 车辆已满";
    // A failure without a status, carrying the client's own message, shows only the failure text.
    QTest::newRow("empty answer") << false << S::of().loadingCreateFailed();
  }
  void failedCreationKeepsTheInput() {
    QFETCH(bool, refused);
    QFETCH(QString, text);
    const ApiException failure =
        refused ? ApiException(400, "车辆已满", ApiExceptionCategory::business)
                : ApiException(std::nullopt, "create loading list returned empty",
                               ApiExceptionCategory::unknown);
    Rig rig;
    LoadingCreateController page(rig.parts());
    rig.follow(page);
    QSignalSpy created(&page, &LoadingCreateController::created);
    awaitTask(page.basket()->scanTask("OUT-A"));
    // Only the next create fails; the fake removes the entry when it throws.
    rig.repository.failures.emplace("create", failure);
    awaitTask(page.submitTask({}));
    QCOMPARE(rig.snackBars.text(), text);
    QCOMPARE(created.size(), 0);
    // The scanned picking is still there for another try.
    QCOMPARE(page.basket()->count(), 1);
    QVERIFY(!page.busy());
    QCOMPARE(rig.listChanged.value(), 0);
  }

  // A look-up that ends while the creation runs leaves Create disabled, so a second click
  // cannot make a second list.
  void lookupEndingDuringCreationKeepsCreateDisabled() {
    Rig rig;
    LoadingCreateController page(rig.parts());
    rig.follow(page);
    awaitTask(page.basket()->scanTask("OUT-A"));
    // Holds create so it is still running when the next lookup ends.
    rig.repository.held = {QStringLiteral("create")};
    page.submit({}, {}, {}, {}, {});
    QVERIFY(page.creating());
    // This lookup is not held and ends while create still waits.
    awaitTask(page.basket()->scanTask("OUT-A2"));
    QVERIFY(page.busy());
    // Still busy and not editable: the ended lookup must not end the creating state.
    QVERIFY(!page.basket()->editable());
    // A second submit during creation must send nothing.
    page.submit({}, {}, {}, {}, {});
    rig.repository.gate.open();
    QTRY_VERIFY(!page.busy());
    QCOMPARE(rig.repository.calls.count(QStringLiteral("create")), 1);
  }

  // Answers that arrive after the page has gone change and show nothing.
  void pageGoneMeanwhile() {
    Rig rig;
    auto page = std::make_unique<LoadingCreateController>(rig.parts());
    rig.follow(*page);
    awaitTask(page->basket()->scanTask("OUT-A"));
    // Holds both kinds of call so that both are waiting when the page goes.
    rig.repository.held = {QStringLiteral("create"), QStringLiteral("lookup")};
    page->submit({}, {}, {}, {}, {});
    page->basket()->scan("OUT-A2");
    // After the first lookup, the log holds the waiting create and then the waiting lookup.
    QCOMPARE(rig.repository.calls.mid(1), (QStringList{"create", "lookup"}));
    rig.snackBars.clear();
    // The page is destroyed while both calls wait at the gate.
    page.reset();
    rig.repository.gate.open();
    // Processes events so the resumed calls can run to their end.
    QTest::qWait(0);
    // Neither late answer showed a message or told the list page.
    QVERIFY(!rig.snackBars.showing());
    QCOMPARE(rig.listChanged.value(), 0);
  }
};

QTEST_GUILESS_MAIN(TestLoadingCreateController)
#include "tst_loading_create_controller.moc"
