#include <QJsonArray>
#include <QtTest>

#include "features/asn/data/asn_repository_impl.h"
#include "features/cyclecount/data/cycle_count_repository_impl.h"
#include "features/dashboard/data/dashboard_repository_impl.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/serial/data/serial_repository_impl.h"
#include "features/wms/data/wms_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"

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
    QVERIFY(QTest::qWaitFor([&] { return (f = shown(fieldName)) && f->hasActiveFocus(); }));
    typeKeys(text, true);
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
