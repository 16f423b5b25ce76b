/*
 * Drives the real application window through each page that reads barcode scans, one data row per
 * stretch, and collects every mismatch as text instead of stopping at the first. Each stretch
 * reaches its page by router or tile. It then hands the screen a Stop (name, field object name,
 * codes, look-up pattern, follow-up patterns), either to walk or to scan once with a single code.
 * Where a scan should open a detail page, the test waits for the route, and forces it when the
 * route does not change so the later steps still run. It then walks the detail before going back
 * to the list. At the end, the collected faults and the screen's warnings decide the row.
 */
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include "app_router/app_router.h"
#include "l10n/s.h"
#include "support/app/scanner_screen.h"

using namespace scanner_walk;

// A day's scanning with a mouse at hand: every page that takes scans, in the order a worker's
// day takes them, scanned as it comes up and after every click on it; a scan reaches the page on
// screen and its look-up, and nothing else.
class TestScannerWalk : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // One row per stretch; the row name and the value are the same word, and aDaysWork compares the
  // value against one if-block each.
  void aDaysWork_data() {
    QTest::addColumn<QString>("stretch");
    QTest::newRow("workbench") << QStringLiteral("workbench");
    QTest::newRow("dashboard") << QStringLiteral("dashboard");
    QTest::newRow("notices") << QStringLiteral("notices");
    QTest::newRow("returns") << QStringLiteral("returns");
    QTest::newRow("serials") << QStringLiteral("serials");
    QTest::newRow("counts") << QStringLiteral("counts");
    QTest::newRow("outbound") << QStringLiteral("outbound");
    QTest::newRow("loading") << QStringLiteral("loading");
    QTest::newRow("waves") << QStringLiteral("waves");
  }
  void aDaysWork() {
    QFETCH(QString, stretch);
    ScannerScreen s;
    QVERIFY(s.window);
    // Stock look-up pattern: a GET whose query carries the JSON fragment "productCode":"…", with
    // %1 in the slot where the scanned code goes.
    const QString stockLookup =
        QStringLiteral("^GET /app/v1/stock-quants\\?.*\"productCode\":\"%1\"");
    // What a look-up of the workbench reads beside the stock.
    const QStringList stockFollows = {QStringLiteral("^GET /app/v1/warehouses\\?"),
                                      QStringLiteral("^GET /app/v1/stock-lots\\?"),
                                      QStringLiteral("^GET /app/v1/stock-pickings\\?")};
    // Faults are gathered rather than asserted one by one, so a single run reports every failing
    // step of the stretch. Below, they are printed and then fail the row together.
    QStringList faults;
    if (stretch == QLatin1String("workbench")) {
      s.router()->go(QStringLiteral("/wms"));
      s.rest();
      // The workbench walks its wide scan field with two SKUs and expects the stock look-up plus
      // the warehouse, lot and picking reads in stockFollows.
      faults << s.walk({QStringLiteral("workbench"),
                        QStringLiteral("wmsScanWide"),
                        {QStringLiteral("SKU-3001"), QStringLiteral("SKU-3002")},
                        stockLookup,
                        stockFollows});
    }
    if (stretch == QLatin1String("dashboard")) {
      s.router()->go(QStringLiteral("/"));
      s.rest();
      // An empty Stop names no field, look-up or follow-up for the dashboard, and a return number
      // is scanned once while the page comes up.
      faults << s.scan({QStringLiteral("dashboard"), {}, {}, {}, {}},
                       QStringLiteral("RMA-20261215-009"), QStringLiteral("coming up"));
    }
    if (stretch == QLatin1String("notices")) {
      // Notices: a scan opens the notice, whose lines take the next scans.
      faults << s.tile(QStringLiteral("/wms/asn"));
      // The list page's own Stop, kept for the walk at the end. Its one follow-up pattern
      // `(\?.*)?$` matches the list read with or without a query string, but not a /asns/<id>
      // path.
      const Stop notices{QStringLiteral("notices"),
                         QStringLiteral("asnScanField"),
                         {QStringLiteral("ASN-NONE-001"), QStringLiteral("ASN-NONE-002")},
                         QStringLiteral("^GET /app/v1/asns/by-number/%1$"),
                         {QStringLiteral("^GET /app/v1/asns(\\?.*)?$")}};
      // The real notice number scanned as the page comes up may open the notice, so this Stop also
      // admits the detail read by numeric id and the arrival matches.
      faults << s.scan(
          {notices.name,
           notices.field,
           {},
           QStringLiteral("^GET /app/v1/asns/by-number/%1$"),
           {QStringLiteral("^GET /app/v1/asns/\\d+"), QStringLiteral("^GET /app/v1/asns(\\?.*)?$"),
            QStringLiteral("^GET /app/v1/arrival-matches")}},
          QStringLiteral("ASN-20261217-006"), QStringLiteral("coming up"));
      // Notice detail routes carry an id after the prefix, so only the prefix is compared; kWaitMs
      // bounds the wait.
      if (!QTest::qWaitFor(
              [&] { return s.router()->location().startsWith(QLatin1String("/wms/asn/detail/")); },
              kWaitMs)) {
        faults << QStringLiteral("notices: the scanned notice did not open");
        // Opens a detail page directly so the detail walk below still runs after the fault is
        // recorded.
        s.router()->go(QStringLiteral("/wms/asn/detail/5006"));
      }
      s.rest();
      faults << s.walk({QStringLiteral("notice detail"),
                        QStringLiteral("asnLocateField"),
                        {QStringLiteral("SKU-3002"), QStringLiteral("SKU-4002")},
                        {},
                        {}});
      // Back to the list before walking its Stop, since the detail page is still the one on
      // screen.
      s.router()->go(QStringLiteral("/wms/asn"));
      s.rest();
      faults << s.walk(notices);
    }
    if (stretch == QLatin1String("returns")) {
      // Returns: a scan opens the return, which takes no scans of its own.
      faults << s.tile(QStringLiteral("/wms/rma"));
      const Stop returns{QStringLiteral("returns"),
                         QStringLiteral("rmaNumberField"),
                         {QStringLiteral("RMA-NONE-001"), QStringLiteral("RMA-NONE-002")},
                         QStringLiteral("^GET /app/v1/rmas/by-number/%1$"),
                         {QStringLiteral("^GET /app/v1/rmas(\\?.*)?$")}};
      faults << s.scan(
          {returns.name,
           returns.field,
           {},
           QStringLiteral("^GET /app/v1/rmas/by-number/%1$"),
           {QStringLiteral("^GET /app/v1/rmas/\\d+"), QStringLiteral("^GET /app/v1/rmas(\\?.*)?$"),
            QStringLiteral("^GET /app/v1/stock-locations")}},
          QStringLiteral("RMA-20261215-009"), QStringLiteral("coming up"));
      // The return detail route has no id in its path, so here the location must equal it exactly.
      if (!QTest::qWaitFor(
              [&] { return s.router()->location() == QLatin1String("/wms/rma/detail"); },
              kWaitMs)) {
        faults << QStringLiteral("returns: the scanned return did not open");
        s.router()->go(QStringLiteral("/wms/rma/detail"), 9);
      }
      s.rest();
      // The return detail takes no scans of its own, so its Stop is empty and one SKU is scanned
      // as it comes up.
      faults << s.scan({QStringLiteral("return detail"), {}, {}, {}, {}},
                       QStringLiteral("SKU-1001"), QStringLiteral("coming up"));
      s.router()->go(QStringLiteral("/wms/rma"));
      s.rest();
      faults << s.walk(returns);
    }
    if (stretch == QLatin1String("serials")) {
      faults << s.tile(QStringLiteral("/wms/serial"));
      faults << s.walk({QStringLiteral("serial look-up"),
                        QStringLiteral("serialFieldWide"),
                        {QStringLiteral("SN-SPK-0001"), QStringLiteral("SN-SPK-0002")},
                        QStringLiteral("^GET /app/v1/serials/by-number/%1$"),
                        {QStringLiteral("^GET /app/v1/serials/\\d+"),
                         QStringLiteral("^GET /app/v1/serials(\\?.*)?$")}});
    }
    if (stretch == QLatin1String("counts")) {
      faults << s.tile(QStringLiteral("/wms/count"));
      faults << s.walk({QStringLiteral("cycle counts"),
                        QStringLiteral("countScanWide"),
                        {QStringLiteral("SKU-NONE-1"), QStringLiteral("SKU-NONE-2")},
                        {},
                        {}});
    }
    if (stretch == QLatin1String("outbound")) {
      faults << s.tile(QStringLiteral("/wms/outbound"));
      faults << s.walk({QStringLiteral("outbound"),
                        QStringLiteral("outboundScanFieldWide"),
                        {QStringLiteral("OUT-20261214-002"), QStringLiteral("OUT-20261214-003")},
                        QStringLiteral("^GET /app/v1/stock-pickings/by-number/%1$"),
                        {QStringLiteral("^GET /app/v1/stock-pickings/\\d+"),
                         QStringLiteral("^GET /app/v1/stock-pickings(\\?.*)?$"),
                         QStringLiteral("^GET /app/v1/outbound-photos")}});
    }
    if (stretch == QLatin1String("loading")) {
      faults << s.tile(QStringLiteral("/wms/loading"));
      // The loading-list page gets one scan with an empty Stop; the new-list page below walks its
      // own field and expects picking look-ups by number with no follow-ups.
      faults << s.scan({QStringLiteral("loading lists"), {}, {}, {}, {}},
                       QStringLiteral("OUT-20261215-101"), QStringLiteral("coming up"));
      s.router()->go(QStringLiteral("/wms/loading/new"));
      s.rest();
      faults << s.walk({QStringLiteral("new loading list"),
                        QStringLiteral("loadingScanField"),
                        {QStringLiteral("OUT-NONE-101"), QStringLiteral("OUT-NONE-102")},
                        QStringLiteral("^GET /app/v1/stock-pickings/by-number/%1$"),
                        {}});
    }
    if (stretch == QLatin1String("waves")) {
      faults << s.tile(QStringLiteral("/wms/wave"));
      faults << s.walk({QStringLiteral("waves"), {}, {QStringLiteral("WAVE-NONE-1")}, {}, {}});
    }
    for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Runs after the faults check; warnings fail the row even when every step matched.
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TestScannerWalk)
#include "tst_scanner_walk.moc"
