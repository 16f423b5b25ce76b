#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "core/navigation/return_refresh_notifier.h"
#include "core/outbox/outbox_service.h"
#include "core/product/product_name_resolver.h"
#include "features/asn/data/asn_repository_impl.h"
#include "features/serial/data/serial_repository_impl.h"
#include "l10n/s.h"
#include "support/app/asn_form_window.h"
#include "support/session/await_task.h"

namespace {

using AsnScreen = AsnFormWindow;

const QString kAnnounced = QStringLiteral("ASN-20261213-008");

}  // namespace

// The notice pages in the application's window against the demo server.
class TestAsnPages : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void flow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("narrow") << 420 << "asnEntries"
                            << "";
    QTest::newRow("wide") << 1280 << "asnRows"
                          << "Wide";
  }
  // A scanned number opens its notice with the field emptied and still focused; two lines are
  // received with a lot, an expiry and serial numbers; a line is put away to a location; the
  // names are confirmed; back on the list, it has loaded again.
  void flow() {
    QFETCH(int, width);
    QFETCH(QString, list);
    QFETCH(QString, suffix);
    AsnScreen screen(width);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QQuickItem* view = nullptr;
    QTRY_VERIFY((view = screen.shown(list)));
    QTRY_VERIFY(view->property("count").toInt() >= 20);

    QQuickItem* field = screen.shown(QStringLiteral("asnScanField"));
    QVERIFY(field);
    const QString id = screen.asn(kAnnounced).value("id").toString();
    screen.type(field, kAnnounced, true);
    QTRY_COMPARE(screen.app->router()->location(), QStringLiteral("/wms/asn/detail/") + id);
    QCOMPARE(field->property("text").toString(), QString());

    QTRY_VERIFY(screen.shown("asnDetailNumber"));
    QVERIFY(screen.idle());
    QTRY_COMPARE(screen.shown("asnDetailNumber")->property("text").toString(), kAnnounced);
    // Wide, the header reads "Inbound > number", not the page's name twice.
    if (width >= 900)
      QCOMPARE(screen.shown("pageHeaderTitle")->property("text").toString(), kAnnounced);
    QVERIFY(screen.clickShown("asnReceive" + suffix, true));
    QTRY_VERIFY(screen.sheetOpen());
    QVERIFY(screen.typeInto("asnQty0", "2"));
    QVERIFY(screen.typeInto("asnLot0", "L1"));
    QVERIFY(screen.typeInto("asnExpiry0", "2027-01-31"));
    QVERIFY(screen.typeInto("asnSerials0", "SNP-1 SNP-2"));
    QVERIFY(screen.typeInto("asnQty1", "1"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(!screen.sheetOpen());
    const QString path = QStringLiteral("/app/v1/asns/") + id;
    QCOMPARE(screen.calls("POST", path + "/receive"), 1);
    // The serial numbers follow the receipt from the queue, as the replayer drains it.
    QVERIFY(awaitTask(screen.client.registry().get<OutboxService>().drain()));
    QTRY_COMPARE(screen.calls("POST", "/app/v1/serials:register"), 1);
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().asnReceiveSuccess());

    QVERIFY(screen.clickShown("asnPutaway" + suffix));
    QTRY_VERIFY(screen.sheetOpen());
    QQuickItem* location = nullptr;
    QTRY_VERIFY((location = screen.shown("asnLocation0")) &&
                location->property("count").toInt() > 0);
    // No location is chosen until the user chooses one: the box shows its hint, and once it has
    // put back what the page holds (a turn after its entries came), no entry is current.
    QCOMPARE(location->property("chosen").toInt(), -1);
    QCOMPARE(location->property("displayText").toString(), location->property("hint").toString());
    QTRY_COMPARE(location->property("currentIndex").toInt(), -1);
    QVERIFY(screen.typeInto("asnQty0", "1"));
    const QString first = location->property("model").toStringList().value(0);
    QVERIFY(screen.choose("asnLocation0", first));
    QTRY_COMPARE(location->property("displayText").toString(), first);
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(!screen.sheetOpen());
    QCOMPARE(screen.calls("POST", path + "/putaway"), 1);

    QVERIFY(screen.clickShown("asnDeclare" + suffix, true));
    QTRY_VERIFY(screen.sheetOpen());
    // Each product reads whole over its name field, its code and its name.
    QQuickItem* product = nullptr;
    QTRY_VERIFY((product = screen.shown("asnProduct0")) &&
                product->property("text").toString().contains(QStringLiteral(" · ")));
    QVERIFY2(!product->property("truncated").toBool(),
             qPrintable(product->property("text").toString()));
    QVERIFY(screen.typeInto("asnName0", "Speaker"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(!screen.sheetOpen());
    QCOMPARE(screen.calls("POST", path + ":confirm-declare-names"), 1);
    const QJsonArray lines = screen.asn(kAnnounced).value("lines").toArray();
    QCOMPARE(lines[0].toObject().value("declareNameSnapshot").toString(),
             QStringLiteral("Speaker"));

    const int lists = screen.calls("GET", "/app/v1/asns");
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QTRY_VERIFY(screen.calls("GET", "/app/v1/asns") > lists);
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The list reads its next page when it is scrolled near its end, not when it opens; only a
  // first page too short to fill the view asks at once (it could not be scrolled).
  void nextPageWaitsForAScroll_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("listsAtOpen");
    QTest::newRow("narrow") << 420 << 800 << "asnEntries" << 1;
    QTest::newRow("wide") << 1280 << 800 << "asnRows" << 1;
    QTest::newRow("wide, end near at open") << 1280 << 1000 << "asnRows" << 1;
    QTest::newRow("wide, tall window") << 1280 << 1600 << "asnRows" << 2;
  }
  void nextPageWaitsForAScroll() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, list);
    QFETCH(int, listsAtOpen);
    AsnScreen screen(width, Brightness::Light, QStringLiteral("en_US"), height);
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QQuickItem* view = nullptr;
    QTRY_VERIFY((view = screen.shown(list)));
    QTRY_VERIFY(view->property("count").toInt() >= 20);
    QVERIFY(screen.settled());
    QTest::qWait(100);
    QCOMPARE(screen.calls("GET", "/app/v1/asns"), listsAtOpen);
    if (listsAtOpen == 1) {
      QMetaObject::invokeMethod(view, "positionViewAtEnd");
      QTRY_COMPARE(screen.calls("GET", "/app/v1/asns"), 2);
      QTRY_VERIFY(view->property("count").toInt() > 20);
    }
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Locating a line keeps the field's focus for the next scan.
  void locateKeepsFocus() {
    AsnScreen screen(420);
    const QString id = screen.asn(kAnnounced).value("id").toString();
    screen.app->router()->go(QStringLiteral("/wms/asn/detail/") + id);
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.shown("asnLocateField")));
    QVERIFY(screen.idle());
    const QString sku = screen.asn(kAnnounced)
                            .value("lines")
                            .toArray()
                            .at(2)
                            .toObject()
                            .value("skuCode")
                            .toString();
    screen.type(field, sku, true);
    QTRY_VERIFY(screen.shown("asnLine2")->property("highlighted").toBool());
    QVERIFY(field->hasActiveFocus());
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Pictures of the list, the detail and the three sheets in both layouts, themes and languages.
  void pictures_data() { addLayoutThemeLocaleRows(); }
  void pictures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    if (qEnvironmentVariableIsEmpty("TARVOLT_SCREENSHOT_DIR")) QSKIP("no picture folder");
    AsnScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale,
                     width > 900 ? 720 : 800);
    const QString suffix = width > 900 ? "Wide" : "";
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QTRY_VERIFY(screen.shown(width > 900 ? "asnRows" : "asnEntries"));
    QVERIFY(screen.idle());
    const QString tag = QStringLiteral("%1_%2_%3").arg(width).arg(dark ? "dark" : "light", locale);
    screen.saveShot("asn_list_" + tag + ".png");
    // An unknown code scanned twice: the second telling carries its repeat.
    QQuickItem* scanField = nullptr;
    QTRY_VERIFY((scanField = screen.shown("asnScanField")));
    // (A second scan while the first is on its way takes its place: the first is told first.)
    screen.type(scanField, QStringLiteral("NOPE-4711"), true);
    QTRY_COMPARE(screen.snack(), S::of().asnNotFound());
    screen.type(scanField, QStringLiteral("NOPE-4711"), true);
    QTRY_VERIFY(screen.shown("snackBarRepeat"));
    QTest::qWait(250);  // the bar's entry has run its course
    screen.saveShot("asn_list_repeat_" + tag + ".png");
    screen.app->snackBars()->clear();
    // A receiving notice: something to receive, to put away and to declare.
    const QString id = screen.asn("ASN-20261215-004").value("id").toString();
    screen.app->router()->go(QStringLiteral("/wms/asn/detail/") + id);
    QTRY_VERIFY(screen.shown("asnDetailNumber"));
    QTRY_VERIFY(screen.shown("asnLine0"));
    QVERIFY(screen.settled());
    screen.saveShot("asn_detail_" + tag + ".png");
    for (const QString& sheet :
         {QStringLiteral("Receive"), QStringLiteral("Putaway"), QStringLiteral("Declare")}) {
      QVERIFY(screen.clickShown("asn" + sheet + suffix, true));
      QTRY_VERIFY(screen.sheetOpen());
      screen.saveShot("asn_sheet_" + sheet.toLower() + "_" + tag + ".png");
      if (sheet == "Receive") {
        // A code scanned onto the QC choice: it says what it did not take.
        screen.present("asnQty0")->forceActiveFocus();
        QTest::keyClick(screen.window, Qt::Key_Tab);
        screen.typeKeys(QStringLiteral("SKU-1002"), true);
        QTRY_VERIFY(screen.shownText(S::of().segmentedTypedAside("SKU-1002")));
        QVERIFY(screen.idle());
        screen.saveShot("asn_sheet_qc_typed_" + tag + ".png");
      }
      QVERIFY(screen.clickShown(sheet == "Declare" ? "asnSheetSubmit" : "asnSheetCancel", true));
      QTRY_VERIFY(!screen.sheetOpen());
      QVERIFY(screen.idle());
    }
    // A warehouse without any location: the putaway sheet says so.
    screen.client.server().store().removeBy(QStringLiteral("stockLocations"),
                                            QStringLiteral("warehouseCode"), "WH-SZ");
    QVERIFY(screen.clickShown("asnPutaway" + suffix, true));
    QTRY_VERIFY(screen.shownText(S::of().asnNoLocations("WH-SZ")));
    QVERIFY(screen.idle());
    screen.saveShot("asn_sheet_no_location_" + tag + ".png");
    QVERIFY(screen.clickShown("asnSheetCancel", true));
    QTRY_VERIFY(!screen.sheetOpen());
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestAsnPages)
#include "tst_asn_pages.moc"
