#include <QtTest>

#include "core/outbox/outbox_service.h"
#include "features/cyclecount/data/cycle_count_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"
#include "support/scan/wedge_scan.h"

namespace {

const QString kTasks = QStringLiteral("cycleCountTasks");

// The application's window with the cycle-count repository over the demo server and an outbox
// of its own.
struct CountScreen : DemoAppWindow {
  CountScreen(int width, int height, Brightness brightness = Brightness::Light,
              const QString& locale = QStringLiteral("en_US"))
      : DemoAppWindow(width, height, brightness, locale, [this](DemoClient& c) {
          openOutbox(c);
          ServiceRegistry& r = c.registry();
          r.registerLazySingleton<CycleCountRepository>(
              [registry = &r] { return createCycleCountRepositoryImpl(*registry); });
        }) {}

  bool wide() const { return window->width() >= 900; }
  QQuickItem* scanField() const { return shown(scanName()); }
  QJsonObject task(qint64 id) {
    return client.server().store().find(kTasks, id).value_or(QJsonObject());
  }
  QString scanName() const { return wide() ? "countScanWide" : "countScanNarrow"; }
  QString rowName(int row) const {
    return (wide() ? QStringLiteral("countRow%1") : QStringLiteral("countTile%1")).arg(row);
  }
  int rowCount() {
    QQuickItem* list = shown(wide() ? "countRows" : "countTiles");
    return list ? list->property("count").toInt() : -1;
  }
  // Scans a code into the scan field as a keyboard-wedge scanner does.
  void scan(const QString& code) {
    QQuickItem* field = scanField();
    QVERIFY(field);
    type(field, code, true);
  }
  // The counted-quantity field of the task located: the panel's, or the dialog's when narrow.
  QString quantityName() const { return wide() ? "countPanelQty" : "countDialogQty"; }
  bool quantityFocused() {
    return QTest::qWaitFor(
        [&] {
          QQuickItem* field = shown(quantityName());
          return field && field->hasActiveFocus();
        },
        kWaitMs);
  }
  // Counts the task in `row`: the dialog on a narrow window, the panel on a wide one.
  void count(int row, const QString& quantity) {
    QQuickItem* item = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (item = shown(rowName(row))) != nullptr; }, kWaitMs));
    QVERIFY(idle());
    if (wide()) {
      click(item);
      QQuickItem* qty = nullptr;
      QVERIFY(QTest::qWaitFor(
          [&] { return (qty = shown("countPanelQty")) && qty->hasActiveFocus(); }, kWaitMs));
    } else {
      QQuickItem* button = itemNamed(item, "countTileSubmit");
      QVERIFY(button);
      click(button);
      QQuickItem* qty = nullptr;
      QVERIFY(QTest::qWaitFor(
          [&] { return (qty = shown("countDialogQty")) && qty->hasActiveFocus(); }, kWaitMs));
    }
    typeKeys(quantity, true);
  }
  // The meta line of the row whose SKU is `sku`; empty when no row shows it.
  QString metaOf(const QString& sku) {
    for (int row = 0; row < rowCount(); ++row) {
      QQuickItem* item = present(rowName(row));
      if (item && item->property("skuCode").toString() == sku)
        return item->property("metaText").toString();
    }
    return {};
  }
  QString planText() {
    QQuickItem* plan = shown("countPlan");
    return plan ? plan->property("displayText").toString() : QString();
  }
  // Picks the plan at `index` from the keyboard: the selector opens on Enter, the arrows move
  // to the plan, Enter chooses it; the selector keeps the focus.
  void choosePlan(int index) {
    QQuickItem* selector = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (selector = shown("countPlan")) != nullptr; }, kWaitMs));
    QVERIFY(idle());
    selector->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    auto* menu = selector->property("popup").value<QObject*>();
    QVERIFY(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kWaitMs));
    const int from = selector->property("highlightedIndex").toInt();
    for (int i = from; i < index; ++i) QTest::keyClick(window, Qt::Key_Down);
    for (int i = from; i > index; --i) QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, kWaitMs));
    QVERIFY(selector->hasActiveFocus());
  }
};

}  // namespace

// The cycle-count page in the application's window against the demo server.
class TestCycleCountPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void countFlow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("narrow") << 420 << 800;
    QTest::newRow("wide") << 1280 << 720;
  }
  // Scan a SKU, count a task; switch to the blind plan and count a blind task while the server
  // cannot be reached: it waits in the queue and is sent once when the server is back.
  void countFlow() {
    QFETCH(int, width);
    QFETCH(int, height);
    CountScreen screen(width, height);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms/count"));
    // Plan CC-2026-0002, its four pending tasks.
    QTRY_COMPARE(screen.rowCount(), 4);
    QTRY_VERIFY(screen.shown("countPlan"));
    QVERIFY(screen.shown("countPlan")
                ->property("displayText")
                .toString()
                .startsWith(QString::fromUtf8("CC-2026-0002 — Monthly count zone B (3/7)")));
    QTRY_VERIFY(screen.scanField());
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());

    screen.scan(QStringLiteral("SKU-1001"));
    QVERIFY(screen.snackShows(S::of().countSkuMatched()));
    QVERIFY(screen.quantityFocused());
    const QString located = screen.wide() ? "countPanelSku" : "countDialogSku";
    QCOMPARE(screen.shown(located)->property("text").toString(), QString("SKU-1001"));
    QVERIFY(screen.idle());
    screen.typeKeys(QStringLiteral("38"), true);
    QVERIFY(screen.snackShows(S::of().countSubmitted()));
    QTRY_COMPARE(screen.rowCount(), 3);
    QCOMPARE(screen.task(9201).value("status").toString(), QString("COUNTED"));
    QCOMPARE(screen.task(9201).value("countedQty").toString(), QString("38"));
    QTRY_VERIFY(screen.shown("countPlan")->property("displayText").toString().endsWith("(4/7)"));

    // The blind plan: no book quantity of a pending blind task anywhere on screen.
    screen.choosePlan(1);
    QTRY_COMPARE(screen.rowCount(), 3);
    QQuickItem* first = nullptr;
    QTRY_VERIFY((first = screen.shown(screen.rowName(0))));
    if (screen.wide()) screen.click(first);
    QVERIFY(screen.idle());
    for (const QString& text : screen.texts()) QVERIFY2(!text.contains("37"), qPrintable(text));

    screen.client.server().setReachable(false);
    screen.count(0, QStringLiteral("36"));
    QVERIFY(screen.snackShows(S::of().countQueuedOffline()));
    auto& outbox = screen.client.registry().get<OutboxService>();
    QCOMPARE(outbox.pendingCount(), 1);
    QCOMPARE(screen.task(9208).value("status").toString(), QString("PENDING"));
    screen.client.server().setReachable(true);
    QVERIFY(awaitTask(outbox.drain()));
    QCOMPARE(outbox.pendingCount(), 0);
    QCOMPARE(
        screen.client.server().callCount("POST", "/app/v1/cycle-count-tasks/9208:submit-count"), 1);
    QCOMPARE(screen.task(9208).value("countedQty").toString(), QString("36"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A plan whose name is too long for the narrow box is cut in the name: its number and its
  // progress stay in sight, in the box and in its list.
  void longPlanNameKeepsItsProgress() {
    CountScreen screen(420, 800);
    FakeStore& store = screen.client.server().store();
    QJsonObject plan = *store.findBy(QStringLiteral("cycleCountPlans"),
                                     QStringLiteral("planNumber"), QStringLiteral("CC-2026-0002"));
    plan.insert("name", QStringLiteral("Monthly count of zone B, racks 1 to 40, with the returns "
                                       "shelf and the quarantine cage"));
    QVERIFY(store.update(QStringLiteral("cycleCountPlans"), plan));
    screen.app->router()->go(QStringLiteral("/wms/count"));
    QQuickItem* box = nullptr;
    QTRY_VERIFY((box = screen.shown("countPlan")));
    QTRY_VERIFY(box->property("displayText").toString().endsWith("(3/7)"));
    QVERIFY(screen.idle());
    // What the box and its list's entry of the plan draw.
    const QString label = box->property("displayText").toString();
    QQuickItem* inBox = textItem(box, label);
    QVERIFY(inBox);
    const QString shown = shownText(inBox);
    QVERIFY2(shown != label, "the name is not cut: the fixture shows nothing");
    QVERIFY2(shown.startsWith("CC-2026-0002") && shown.endsWith("(3/7)"), qPrintable(shown));
    auto* menu = box->property("popup").value<QObject*>();
    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY(menu->property("opened").toBool());
    QQuickItem* inList = nullptr;
    QTRY_VERIFY((inList = textItem(menu->property("contentItem").value<QQuickItem*>(), label)));
    QVERIFY2(shownText(inList).endsWith("(3/7)"), qPrintable(shownText(inList)));
    QMetaObject::invokeMethod(menu, "close");
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void waitingCountShownUntilRead_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("narrow") << 420 << 800;
    QTest::newRow("wide") << 1280 << 720;
  }
  // A count saved offline shows on its task as counted and waiting to be sent, and the plan's
  // progress counts it; a second count of that task is refused at input. Once the queue has sent
  // it, the tasks and plans are read again; while that read is on its way, the task still shows
  // its count waiting, never the pending task of before.
  void waitingCountShownUntilRead() {
    QFETCH(int, width);
    QFETCH(int, height);
    CountScreen screen(width, height);
    screen.app->router()->go(QStringLiteral("/wms/count"));
    QTRY_COMPARE(screen.rowCount(), 4);
    QTRY_VERIFY(screen.planText().endsWith("(3/7)"));
    QTRY_VERIFY(screen.scanField() && screen.scanField()->hasActiveFocus());
    auto& outbox = screen.client.registry().get<OutboxService>();

    screen.client.server().setReachable(false);
    screen.scan(QStringLiteral("SKU-1002"));
    QVERIFY(screen.quantityFocused());
    QVERIFY(screen.idle());
    screen.typeKeys(QStringLiteral("12"), true);
    QVERIFY(screen.snackShows(S::of().countQueuedOffline()));
    const QString waiting =
        S::of().countStatusCounted() + QStringLiteral(": 12 \u00B7 ") + S::of().waitingToSend();
    QTRY_VERIFY2(screen.metaOf("SKU-1002").endsWith(waiting),
                 qPrintable(screen.metaOf("SKU-1002")));
    QVERIFY2(screen.planText().endsWith("(4/7)"), qPrintable(screen.planText()));
    screen.saveShot(QStringLiteral("count_waiting_%1.png").arg(width));

    // Scanned again: refused, saying that its count waits; nothing opens for a second count.
    QTRY_VERIFY(screen.scanField() && screen.scanField()->hasActiveFocus());
    screen.scan(QStringLiteral("SKU-1002"));
    QVERIFY(screen.snackShows(S::of().countAlreadyWaiting()));
    QVERIFY(screen.idle());
    QVERIFY(!screen.shown(screen.quantityName()));
    QCOMPARE(outbox.pendingCount(), 1);

    // Back online, the read after the queue is held back by the server.
    QVERIFY(screen.sendQueueHoldingRead(QStringLiteral("/app/v1/cycle-count-plans")));
    QCOMPARE(screen.task(9202).value("status").toString(), QString("COUNTED"));
    QVERIFY(screen.metaOf("SKU-1002").endsWith(waiting));
    QVERIFY(screen.planText().endsWith("(4/7)"));
    // The read lands: the task is counted on the server and leaves the pending list.
    screen.releaseAnswers();
    QTRY_COMPARE(screen.rowCount(), 3);
    QVERIFY(screen.metaOf("SKU-1002").isEmpty());
    QVERIFY(screen.planText().endsWith("(4/7)"));
    QCOMPARE(
        screen.client.server().callCount("POST", "/app/v1/cycle-count-tasks/9202:submit-count"), 1);
    QCOMPARE(screen.task(9202).value("countedQty").toString(), QString("12"));
    screen.client.server().clearFaults();
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void scannedOneAfterAnother_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("narrow") << 420 << 800;
    QTest::newRow("wide") << 1280 << 720;
  }
  // Three SKUs counted in a row by scanner and keyboard alone: the scan (code, Enter) puts the
  // cursor into the task's counted quantity, the count and Enter submit it, and the scan field
  // takes the focus back with the last code selected, so the next scan replaces it.
  void scannedOneAfterAnother() {
    QFETCH(int, width);
    QFETCH(int, height);
    CountScreen screen(width, height);
    screen.app->router()->go(QStringLiteral("/wms/count"));
    QTRY_COMPARE(screen.rowCount(), 4);
    QTRY_VERIFY(screen.scanField() && screen.scanField()->hasActiveFocus());
    const struct {
      const char* sku;
      qint64 task;
      const char* counted;
    } counts[] = {{"SKU-1001", 9201, "38"}, {"SKU-1002", 9202, "12"}, {"SKU-1006", 9207, "99"}};
    for (const auto& count : counts) {
      QVERIFY(screen.idle());
      wedgeScan(screen.window, QLatin1String(count.sku));
      QVERIFY2(screen.quantityFocused(), count.sku);
      wedgeScan(screen.window, QLatin1String(count.counted));
      QTRY_COMPARE(screen.task(count.task).value("countedQty").toString(),
                   QLatin1String(count.counted));
      QQuickItem* field = nullptr;
      QTRY_VERIFY((field = screen.scanField()) && field->hasActiveFocus());
      QTRY_COMPARE(field->property("selectedText").toString(), QLatin1String(count.sku));
    }
    QCOMPARE(screen.task(9203).value("status").toString(), QString("PENDING"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A plan listing that gets no answer is told as a network error, in the page's own words,
  // with a retry.
  void unansweredPlanListingIsANetworkError() {
    CountScreen screen(420, 800);
    screen.client.server().setReachable(false);
    screen.app->router()->go(QStringLiteral("/wms/count"));
    QTRY_VERIFY(screen.shown("countFailureRetry"));
    QVERIFY(screen.shownText(QStringLiteral("Network error, try again later")));
    screen.client.server().setReachable(true);
    screen.click(screen.shown("countFailureRetry"));
    QTRY_COMPARE(screen.rowCount(), 4);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A refused plan listing shows its failure with a retry on the page, which reads again.
  void failedPlanListingOffersRetry() {
    CountScreen screen(420, 800);
    FakeWmsServer::Fault fault;
    fault.status = 503;
    fault.times = 1;
    screen.client.server().scriptFault(QStringLiteral("/app/v1/cycle-count-plans"), fault);
    screen.app->router()->go(QStringLiteral("/wms/count"));
    QQuickItem* retry = nullptr;
    QTRY_VERIFY((retry = screen.shown("countFailureRetry")));
    QVERIFY(screen.idle());
    screen.click(retry);
    QTRY_COMPARE(screen.rowCount(), 4);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Pictures to look at: the list and the count dialog or panel, in both layouts, both themes
  // and both languages.
  void pictures_data() { addLayoutThemeLocaleRows(); }
  void pictures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    CountScreen screen(width, width < 900 ? 800 : 720, dark ? Brightness::Dark : Brightness::Light,
                       locale);
    screen.app->router()->go(QStringLiteral("/wms/count"));
    QTRY_COMPARE(screen.rowCount(), 4);
    QQuickItem* pending = screen.shown("countPendingOnly");
    QVERIFY(pending);
    QVERIFY(screen.idle());
    screen.click(pending);
    QTRY_COMPARE(screen.rowCount(), 7);
    // A SKU whose task is counted already: highlighted, nothing to count.
    screen.scan(QStringLiteral("SKU-1003"));
    const QString name =
        QStringLiteral("cycle_count_%1_%2_%3").arg(width).arg(dark ? "dark" : "light", locale);
    QVERIFY(screen.idle());
    screen.saveShot(name + "_list.png");
    screen.scan(QStringLiteral("SKU-1001"));
    QVERIFY(screen.quantityFocused());
    screen.typeKeys(QStringLiteral("8"));
    QVERIFY(screen.idle());
    screen.saveShot(name + "_count.png");
    // Two more counted by scanner right after: the page after three counts in a row.
    QTest::keyClick(screen.window, Qt::Key_Return);
    QTRY_COMPARE(screen.task(9201).value("countedQty").toString(), QString("8"));
    const std::pair<const char*, qint64> next[] = {{"SKU-1002", 9202}, {"SKU-1006", 9207}};
    for (const auto& [sku, task] : next) {
      QTRY_VERIFY(screen.scanField() && screen.scanField()->hasActiveFocus());
      wedgeScan(screen.window, QLatin1String(sku));
      QVERIFY(screen.quantityFocused());
      wedgeScan(screen.window, QStringLiteral("12"));
      QTRY_COMPARE(screen.task(task).value("countedQty").toString(), QString("12"));
    }
    QTRY_VERIFY(screen.scanField() && screen.scanField()->hasActiveFocus());
    QVERIFY(screen.idle());
    screen.saveShot(name + "_three_counted.png");
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestCycleCountPage)
#include "tst_cycle_count_page.moc"
