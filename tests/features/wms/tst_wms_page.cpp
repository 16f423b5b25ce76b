#include <QJsonArray>
#include <QtTest>

#include "core/outbox/outbox_service.h"
#include "features/asn/data/asn_repository_impl.h"
#include "features/cyclecount/data/cycle_count_repository_impl.h"
#include "features/dashboard/data/dashboard_repository_impl.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/serial/data/serial_repository_impl.h"
#include "features/wms/data/wms_repository_impl.h"
#include "features/wms/presentation/wms_page_controller.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/session/await_task.h"

namespace {

// The application's window with the workbench's repositories (and the key
// figures' and the cycle count's) over the demo server.
struct WorkbenchScreen : DemoAppWindow {
  WorkbenchScreen(int width, int height, Brightness brightness = Brightness::Light,
                  const QString& locale = QStringLiteral("en_US"))
      : DemoAppWindow(width, height, brightness, locale, [this](DemoClient& c) {
          openOutbox(c);
          ServiceRegistry& r = c.registry();
          r.registerLazySingleton<WmsRepository>([&r] { return createWmsRepositoryImpl(r); });
          r.registerLazySingleton<SerialRepository>([&r] { return createSerialRepositoryImpl(r); });
          r.registerLazySingleton<AsnRepository>([&r] { return createAsnRepositoryImpl(r); });
          r.registerLazySingleton<OutboundRepository>(
              [&r] { return createOutboundRepositoryImpl(r); });
          r.registerLazySingleton<DashboardRepository>(
              [&r] { return createDashboardRepositoryImpl(r); });
          r.registerLazySingleton<CycleCountRepository>(
              [&r] { return createCycleCountRepositoryImpl(r); });
        }) {}

  bool wide() const { return window->width() >= 900; }
  QString name(const char* narrow, const char* wideName) const {
    return QLatin1String(wide() ? wideName : narrow);
  }
  QQuickItem* scanField() const { return shown(name("wmsScanNarrow", "wmsScanWide")); }
  QString quantityLine() const {
    QQuickItem* q = shown(name("wmsQuantity", "wmsQuantityWide"));
    return q ? q->property("text").toString() : QString();
  }
  void scan(const QString& code) {
    QQuickItem* f = scanField();
    QVERIFY(f);
    type(f, code, true);
    QVERIFY(f->hasActiveFocus());
  }
  // Opens a dialog with its button and enters `text` in its field, then Enter.
  void post(const QString& button, const QString& fieldName, const QString& text) {
    QVERIFY2(clickShown(button), qPrintable(button));
    QQuickItem* f = nullptr;
    QVERIFY(
        QTest::qWaitFor([&] { return (f = shown(fieldName)) && f->hasActiveFocus(); }, kWaitMs));
    typeKeys(text, true);
  }
  QString stockQuantity(qint64 location, const QString& product) {
    return quant(location, product).value("quantity").toString();
  }
  // Holds the answers to calls under `path` back until `releaseAnswers` (the next `times` calls;
  // -1: all).
  void hold(const QString& path, int times = 1) {
    FakeWmsServer::Fault fault;
    fault.kind = FakeWmsServer::Fault::Kind::hold;
    fault.times = times;
    client.server().scriptFault(path, fault);
  }
  // Waits until the key figures were asked for, so that a fault scripted next meets the call
  // it is meant for.
  bool figuresAsked() {
    return QTest::qWaitFor(
        [&] { return calls("GET", QStringLiteral("/app/v1/stock-quants:overview")) > 0; }, kWaitMs);
  }
  // The page's holder, from the item above the scan field that shows it.
  WmsPageController* controller() const {
    for (QQuickItem* item = scanField(); item; item = item->parentItem())
      if (auto* c =
              qobject_cast<WmsPageController*>(item->property("controller").value<QObject*>()))
        return c;
    return nullptr;
  }
  bool enabled(const QString& name) const {
    QQuickItem* item = shown(name);
    return item && item->isEnabled();
  }
  QJsonObject quant(qint64 location, const QString& product) {
    for (const QJsonValue& v : client.server().store().all(QStringLiteral("stockQuants"))) {
      const QJsonObject q = v.toObject();
      if (q.value("locationId").toString() == QString::number(location) &&
          q.value("productCode").toString() == product)
        return q;
    }
    return {};
  }
};

}  // namespace

// The workbench in the application's window against the demo server.
class TestWmsPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Every quick entry shows its whole label inside its tile, in English (the longer labels), in
  // both layouts and on the narrowest narrow window.
  void quickEntriesShowWholeLabels_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("entries");
    QTest::newRow("narrow") << 420 << "wmsTile" << 8;
    QTest::newRow("narrowest narrow") << 360 << "wmsTile" << 8;
    QTest::newRow("wide") << 1280 << "wmsEntry" << 6;
  }
  void quickEntriesShowWholeLabels() {
    QFETCH(int, width);
    QFETCH(QString, prefix);
    QFETCH(int, entries);
    WorkbenchScreen screen(width, 800);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.scanField());
    QVERIFY(screen.idle());
    QList<QQuickItem*> tiles;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
      if (item->isVisible() && item->objectName().startsWith(prefix + "/wms")) tiles << item;
      for (QQuickItem* child : item->childItems()) collect(child);
    };
    collect(screen.window->contentItem());
    QCOMPARE(tiles.size(), entries);
    for (QQuickItem* tile : std::as_const(tiles)) {
      std::function<void(QQuickItem*)> check = [&](QQuickItem* item) {
        if (item->isVisible() && item->inherits("QQuickText") &&
            !item->property("text").toString().isEmpty()) {
          const QString text = item->property("text").toString();
          QVERIFY2(!item->property("truncated").toBool(),
                   qPrintable(tile->objectName() + ": " + text));
          const QRectF box = item->mapRectToItem(tile, item->boundingRect());
          QVERIFY2(box.bottom() <= tile->height() + 0.5,
                   qPrintable(tile->objectName() + ": " + text));
        }
        for (QQuickItem* child : item->childItems()) check(child);
      };
      check(tile);
    }
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void workbenchFlow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("narrow") << 420 << 800;
    QTest::newRow("wide") << 1280 << 720;
  }
  // Scan two SKUs with Enter (the field keeps the focus), freeze the stock,
  // post a stocktake and a transfer and see the toasts and the new quantities;
  // then an entry reaches its screen.
  void workbenchFlow() {
    QFETCH(int, width);
    QFETCH(int, height);
    WorkbenchScreen screen(width, height);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms"));

    QTRY_VERIFY(screen.scanField());
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    const QString quantity = S::of().inventoryQuantity() + QStringLiteral(": ");

    screen.scan(QStringLiteral("SKU-2001"));
    QTRY_COMPARE(screen.quantityLine(), quantity + "40");
    screen.scan(QStringLiteral("SKU-1001"));
    QTRY_COMPARE(screen.quantityLine(), quantity + "120");

    QVERIFY(screen.clickShown(screen.name("wmsFreezeNarrow", "wmsFreezeWide")));
    QTRY_VERIFY(screen.quant(106, "SKU-1001").value("frozen").toBool());
    QTRY_VERIFY(screen.shown(screen.name("wmsFreezeNarrow", "wmsFreezeWide"))
                    ->property("text")
                    .toString() == S::of().unfreezeAction());

    screen.post(screen.name("wmsStocktakeNarrow", "wmsStocktakeWide"), "stocktakeDialogDiff",
                "-20");
    QVERIFY(screen.snackShows(S::of().stocktakeSuccess()));
    QTRY_COMPARE(screen.quantityLine(), quantity + "100");

    screen.post(screen.name("wmsTransferNarrow", "wmsTransferWide"), "transferDialogQuantity",
                "10");
    QVERIFY(screen.snackShows(S::of().transferSuccess()));
    QTRY_COMPARE(screen.quantityLine(), quantity + "90");
    QCOMPARE(screen.quant(201, "SKU-1001").value("quantity").toString(), QString("40"));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());

    QVERIFY(screen.clickShown(screen.name("wmsTile/wms/count", "wmsEntry/wms/count")));
    QTRY_COMPARE(screen.app->router()->location(), QStringLiteral("/wms/count"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void waitingStocktakeShownUntilRead_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("narrow") << 420 << 800;
    QTest::newRow("wide") << 1280 << 720;
  }
  // A stocktake saved offline shows on the stock card as waiting to be sent, beside the stock the
  // server holds; the stocktake dialog, opened again, says that one waits. Once the queue has
  // sent it, the stock is read again; while that read is on its way, the card still says what
  // waits.
  void waitingStocktakeShownUntilRead() {
    QFETCH(int, width);
    QFETCH(int, height);
    WorkbenchScreen screen(width, height);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.scanField() && screen.scanField()->hasActiveFocus());
    const QString quantity = S::of().inventoryQuantity() + QStringLiteral(": ");
    screen.scan(QStringLiteral("SKU-1001"));
    QTRY_COMPARE(screen.quantityLine(), quantity + "120");
    const QString waitingName = screen.name("wmsStockWaiting", "wmsStockWaitingWide");
    QVERIFY(!screen.shown(waitingName));

    screen.client.server().setReachable(false);
    screen.post(screen.name("wmsStocktakeNarrow", "wmsStocktakeWide"), "stocktakeDialogDiff",
                "-20");
    QVERIFY(screen.snackShows(S::of().wmsQueuedOffline()));
    const QString waiting = S::of().queueWaiting(S::of().outboxKindWmsStocktake() + " -20");
    QQuickItem* line = nullptr;
    QTRY_VERIFY((line = screen.shown(waitingName)));
    QCOMPARE(line->property("text").toString(), waiting);
    QCOMPARE(screen.quantityLine(), quantity + "120");

    // Another stocktake of the stock: its dialog says that one waits.
    QVERIFY(screen.clickShown(screen.name("wmsStocktakeNarrow", "wmsStocktakeWide")));
    QQuickItem* said = nullptr;
    QTRY_VERIFY((said = screen.shown("stocktakeDialogWaiting")));
    QCOMPARE(said->property("text").toString(), waiting);
    QTest::keyClick(screen.window, Qt::Key_Escape);
    QTRY_VERIFY(!screen.shown("stocktakeDialogDiff"));
    QVERIFY(screen.idle());

    // Back online, the stock read after the queue is held back by the server.
    QVERIFY(screen.sendQueueHoldingRead(QStringLiteral("/app/v1/stock-quants")));
    QCOMPARE(screen.stockQuantity(106, "SKU-1001"), QString("100"));
    QVERIFY(screen.shown(waitingName));
    QCOMPARE(screen.quantityLine(), quantity + "120");
    // The read lands: the stock as the server holds it, nothing waiting.
    screen.releaseAnswers();
    QTRY_COMPARE(screen.quantityLine(), quantity + "100");
    QVERIFY(!screen.shown(waitingName));
    QCOMPARE(screen.client.registry().get<OutboxService>().pendingCount(), 0);
    screen.client.server().clearFaults();
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Once the queue has sent a stocktake, the workbench reads what it reads after a stocktake
  // made online: the stock card and the key figures beneath it (overview, notices, pickings).
  void stocktakeSentByTheQueueReadsWhatOneMadeOnlineReads() {
    WorkbenchScreen screen(1280, 720);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.scanField() && screen.scanField()->hasActiveFocus());
    const QString quantity = S::of().inventoryQuantity() + QStringLiteral(": ");
    screen.scan(QStringLiteral("SKU-1001"));
    QTRY_COMPARE(screen.quantityLine(), quantity + "120");
    QVERIFY(screen.figuresAsked());
    QVERIFY(screen.idle());
    const auto reads = [&screen] {
      QSet<QString> paths;
      for (const QString& call : screen.client.server().callLog())
        if (call.startsWith(QLatin1String("GET ")))
          paths.insert(call.section(QLatin1Char('?'), 0, 0));
      return paths;
    };

    screen.client.server().clearCallLog();
    screen.post("wmsStocktakeWide", "stocktakeDialogDiff", "-20");
    QVERIFY(screen.snackShows(S::of().stocktakeSuccess()));
    QTRY_COMPARE(screen.quantityLine(), quantity + "100");
    QVERIFY(screen.idle());
    const QSet<QString> online = reads();
    QVERIFY(online.contains("GET /app/v1/stock-quants:overview"));

    screen.client.server().setReachable(false);
    screen.post("wmsStocktakeWide", "stocktakeDialogDiff", "-20");
    QVERIFY(screen.snackShows(S::of().wmsQueuedOffline()));
    QVERIFY(screen.idle());
    screen.client.server().setReachable(true);
    screen.client.server().clearCallLog();
    QVERIFY(awaitTask(screen.client.registry().get<OutboxService>().drain()));
    QTRY_COMPARE(screen.quantityLine(), quantity + "80");
    QTRY_VERIFY2(reads().contains(online),
                 qPrintable(QStringList(online.cbegin(), online.cend()).join(", ")));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void dialogsActOnTheStockTheyWereOpenedFor_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("stocktake");
    QTest::newRow("narrow, stocktake") << 420 << true;
    QTest::newRow("wide, transfer") << 1280 << false;
  }
  // SKU-2002 scanned while SKU-1001 is shown: Stocktake, Transfer and Freeze are off until its
  // stock has come. An open dialog keeps the SKU it was opened for when a look-up lands
  // meanwhile, and posts to it.
  void dialogsActOnTheStockTheyWereOpenedFor() {
    QFETCH(int, width);
    QFETCH(bool, stocktake);
    WorkbenchScreen screen(width, width < 900 ? 800 : 720);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.scanField());
    QVERIFY(screen.figuresAsked());
    const QString quantity = S::of().inventoryQuantity() + QStringLiteral(": ");
    screen.scan(QStringLiteral("SKU-1001"));
    QTRY_COMPARE(screen.quantityLine(), quantity + "120");

    const QString stocktakeButton = screen.name("wmsStocktakeNarrow", "wmsStocktakeWide");
    const QString transferButton = screen.name("wmsTransferNarrow", "wmsTransferWide");
    const QString freezeButton = screen.name("wmsFreezeNarrow", "wmsFreezeWide");
    screen.hold(QStringLiteral("/app/v1/stock-quants"));
    screen.scan(QStringLiteral("SKU-2002"));
    QTRY_VERIFY(screen.controller() && screen.controller()->lookingUp());
    QCOMPARE(screen.quantityLine(), quantity + "120");
    QVERIFY(!screen.enabled(stocktakeButton));
    QVERIFY(!screen.enabled(transferButton));
    QVERIFY(!screen.enabled(freezeButton));
    screen.releaseAnswers();
    QTRY_COMPARE(screen.quantityLine(), quantity + "8");

    const QString button = stocktake ? stocktakeButton : transferButton;
    const QString field = stocktake ? "stocktakeDialogDiff" : "transferDialogQuantity";
    QVERIFY(screen.clickShown(button));
    QTRY_VERIFY(screen.shown(field) && screen.shown(field)->hasActiveFocus());
    // A look-up of another SKU lands while the dialog is open.
    screen.controller()->lookupSku(QStringLiteral("SKU-1001"));
    QTRY_VERIFY(!screen.controller()->lookingUp());
    QCOMPARE(screen.controller()->productCode(), QStringLiteral("SKU-1001"));
    QVERIFY(screen.shownText(S::of().skuLabel() + QStringLiteral(": SKU-2002")));
    screen.typeKeys(stocktake ? QStringLiteral("-3") : QStringLiteral("2"), true);
    QVERIFY(screen.snackShows(stocktake ? S::of().stocktakeSuccess() : S::of().transferSuccess()));
    QTRY_COMPARE(screen.stockQuantity(106, "SKU-2002"), QString(stocktake ? "5" : "6"));
    if (!stocktake) QCOMPARE(screen.stockQuantity(201, "SKU-2002"), QStringLiteral("62"));
    QCOMPARE(screen.stockQuantity(106, "SKU-1001"), QStringLiteral("120"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A difference that is no whole number is told so, and the dialog stays for another try.
  void stocktakeAsksForAWholeNumber() {
    WorkbenchScreen screen(420, 800);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.scanField());
    screen.scan(QStringLiteral("SKU-1001"));
    QTRY_VERIFY(!screen.quantityLine().isEmpty());
    QVERIFY(screen.clickShown(QStringLiteral("wmsStocktakeNarrow")));
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.shown(QStringLiteral("stocktakeDialogDiff"))));
    QStringList told;
    QObject::connect(screen.controller(), &StateHolder::messageRaised,
                     [&told](const QString& text) { told << text; });
    for (const QString& typed : {QStringLiteral("2.5"), QStringLiteral("1e9")}) {
      screen.type(field, typed, true);
      QVERIFY(screen.snackShows(S::of().stocktakeWholeNumber()));
      QVERIFY(screen.shown(QStringLiteral("stocktakeDialogDiff")));
    }
    QCOMPARE(told, QStringList(2, S::of().stocktakeWholeNumber()));
    QCOMPARE(screen.stockQuantity(106, "SKU-1001"), QStringLiteral("120"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void refreshWaitsForThePosting_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("wide") << 1280;
  }
  // F5 while a stocktake posts: the buttons stay off and the page stays until the posting has
  // ended; its outcome is shown, then the workbench is read again.
  void refreshWaitsForThePosting() {
    QFETCH(int, width);
    WorkbenchScreen screen(width, width < 900 ? 800 : 720);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.scanField());
    screen.scan(QStringLiteral("SKU-1001"));
    QTRY_COMPARE(screen.quantityLine(), S::of().inventoryQuantity() + QStringLiteral(": 120"));
    const QString stocktake = screen.name("wmsStocktakeNarrow", "wmsStocktakeWide");
    WmsPageController* c = screen.controller();
    QVERIFY(c);
    const int warehouseReads = screen.calls("GET", QStringLiteral("/app/v1/warehouses"));

    screen.hold(QStringLiteral("/app/v1/stock-pickings"), -1);
    screen.post(stocktake, "stocktakeDialogDiff", "-20");
    QTRY_VERIFY(c->submitting());
    QVERIFY(screen.idle());
    QTest::keyClick(screen.window, Qt::Key_F5);
    QVERIFY(screen.idle());
    QVERIFY(screen.shown(stocktake));
    QVERIFY(!screen.enabled(stocktake));
    QCOMPARE(screen.calls("GET", QStringLiteral("/app/v1/warehouses")), warehouseReads);
    screen.releaseAnswers();
    QVERIFY(screen.snackShows(S::of().stocktakeSuccess()));
    QTRY_COMPARE(screen.calls("GET", QStringLiteral("/app/v1/warehouses")), warehouseReads + 1);
    QTRY_VERIFY(c->phase() == WmsPageController::Ready && !c->hasInventory());
    screen.client.server().clearFaults();
    QCOMPARE(screen.stockQuantity(106, "SKU-1001"), QStringLiteral("100"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A failed look-up takes the lots and movements of the SKU before away with its stock.
  void failedLookupClearsTheLastSku() {
    WorkbenchScreen screen(420, 800);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.scanField());
    QVERIFY(screen.figuresAsked());
    screen.scan(QStringLiteral("SKU-1001"));
    QTRY_VERIFY(screen.present(QStringLiteral("wmsLotCard")));
    QTRY_VERIFY(screen.present(QStringLiteral("wmsPickingCard")));
    FakeWmsServer::Fault fault;
    fault.status = 500;
    fault.times = 1;
    screen.client.server().scriptFault(QStringLiteral("/app/v1/stock-quants"), fault);
    screen.scan(QStringLiteral("SKU-2002"));
    QVERIFY(screen.snackShows(S::of().lookupFailed()));
    QVERIFY(!screen.present(QStringLiteral("wmsStockCard")));
    QVERIFY(!screen.present(QStringLiteral("wmsLotCard")));
    QVERIFY(!screen.present(QStringLiteral("wmsPickingCard")));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Failing key figures: "—" and, on the wide page, the failure with a retry
  // that loads them.
  void failedFiguresOfferRetry() {
    WorkbenchScreen screen(1280, 720);
    FakeWmsServer::Fault fault;
    fault.status = 503;
    screen.client.server().scriptFault(QStringLiteral("/app/v1/stock-quants:overview"), fault);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.shown(QStringLiteral("wmsFiguresRetry")));
    QCOMPARE(screen.shown(QStringLiteral("wmsLowStockTitle"))->property("text").toString(),
             S::of().lowStockTitle());
    screen.client.server().clearFaults();
    QVERIFY(screen.clickShown(QStringLiteral("wmsFiguresRetry")));
    QTRY_VERIFY(screen.shown(QStringLiteral("wmsLowStockTable")));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void pictures_data() { addLayoutThemeLocaleRows(); }
  void pictures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    WorkbenchScreen screen(width, width < 900 ? 800 : 720,
                           dark ? Brightness::Dark : Brightness::Light, locale);
    screen.app->router()->go(QStringLiteral("/wms"));
    QTRY_VERIFY(screen.scanField());
    screen.scan(QStringLiteral("SKU-1001"));
    QTRY_VERIFY(!screen.quantityLine().isEmpty());
    QTRY_VERIFY(!screen.wide() || screen.shown(QStringLiteral("wmsLowStockTable")));
    QVERIFY(screen.idle());
    const QString name =
        QStringLiteral("wms_%1_%2_%3").arg(width).arg(dark ? "dark" : "light", locale);
    screen.saveShot(name + ".png");
    QVERIFY(screen.clickShown(screen.name("wmsTransferNarrow", "wmsTransferWide")));
    QTRY_VERIFY(screen.shown(QStringLiteral("transferDialogQuantity")));
    QVERIFY(screen.idle());
    screen.saveShot(name + "_transfer.png");
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestWmsPage)
#include "tst_wms_page.moc"
