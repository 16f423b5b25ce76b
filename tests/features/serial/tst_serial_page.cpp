/*
 * Runs the serial route in an application window at a narrow and a wide width, with OneSerial
 * registered as the repository for the length of each test. OneSerial knows only "SN/1", so a
 * first submission fails and a second succeeds. Items are found by object name, whose Wide or
 * Narrow variant follows a 900-pixel split. The field is driven either through its own signals or
 * by a simulated keyboard-wedge scanner, and the checks cover the error text, the record card, a
 * saved screenshot, the absence of QML warnings and navigation through the asn link.
 */
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "features/serial/domain/serial_repository.h"
#include "l10n/s.h"
#include "support/app/item_search.h"
#include "support/app/route_page_window.h"
#include "support/scan/wedge_scan.h"
#include "support/test_registry.h"

namespace {

// Knows one serial number.
class OneSerial : public SerialRepository {
 public:
  // The comparison is exact, so any other number throws and the page shows it as not found. The
  // found record has every id set, which gives the wide view an asn link to follow.
  QCoro::Task<SerialInfo> getByNumber(QString serialNo) override {
    if (serialNo != QLatin1String("SN/1")) throw std::runtime_error("unknown");
    SerialInfo info;
    info.id = 1;
    info.serialNo = serialNo;
    info.skuCode = QStringLiteral("SKU-2001");
    info.status = QStringLiteral("SERIAL_PICKED");
    info.warehouseCode = QStringLiteral("WH-SH");
    info.lotName = QStringLiteral("LOT-1");
    info.locationId = 101;
    info.asnId = 15;
    info.pickingId = 9;
    co_return info;
  }
  QCoro::Task<void> registerSerials(qint64, std::optional<QString>, QList<QString>, QString,
                                    QString, QString) override {
    co_return;
  }
  QCoro::Task<void> captureOutbound(qint64, QList<QString>) override { co_return; }
};

}  // namespace

// The serial look-up page in the application's window: both layouts, a failed and a found
// look-up, and the link to the inbound notice.
class TestSerialPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void looksUpAndLinks_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 480;
    QTest::newRow("wide") << 1280;
  }
  void looksUpAndLinks() {
    QFETCH(int, width);
    // Widths of 900 or more are expected to show the wide layout, whose object names end in Wide;
    // the narrow layout's names end in Narrow.
    const bool wide = width >= 900;
    ScopedTestRegistry registry;
    // Registered before the page window is built; ScopedTestRegistry undoes the registration when
    // the test ends.
    registry->registerSingleton<SerialRepository>(std::make_unique<OneSerial>());
    RoutePageWindow page(QStringLiteral("serial"), width);
    QVERIFY(page.window());
    QVERIFY(QTest::qWaitForWindowExposed(page.window(), kWaitMs));
    QQuickItem* root = page.root();
    const char* fieldName = wide ? "serialFieldWide" : "serialFieldNarrow";
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = itemNamed(root, fieldName, true)));

    // The text is set, then textEdited and accepted are invoked in that order, mimicking an edit
    // followed by Enter.
    auto submit = [&](const QString& text) {
      field->setProperty("text", text);
      QMetaObject::invokeMethod(field, "textEdited");
      QMetaObject::invokeMethod(field, "accepted");
    };
    // The blanks and the unknown number lead to the not-found text.
    submit(QStringLiteral(" nope "));
    QQuickItem* error = nullptr;
    QTRY_VERIFY((error = itemNamed(root, wide ? "serialErrorWide" : "serialErrorNarrow", true)));
    QCOMPARE(error->property("text").toString(), S::of().serialNotFound());

    submit(QStringLiteral("SN/1"));
    QTRY_VERIFY(itemNamed(root, wide ? "serialArchiveCard" : "serialRecordCard", true));
    // A found record removes the earlier error item.
    QVERIFY(!itemNamed(root, wide ? "serialErrorWide" : "serialErrorNarrow", true));
    QVERIFY(page.saveShot(QStringLiteral("serial_%1.png").arg(wide ? "wide" : "narrow")));
    // Any QML warning collected during the run fails the test and is printed.
    QVERIFY2(page.warnings.isEmpty(), qPrintable(page.warnings.join('\n')));
    // The history and the asn link are checked only in the wide layout.
    if (wide) {
      QTRY_VERIFY(itemNamed(root, "serialHistory", true));
      QQuickItem* link = itemNamed(root, "serialAsnLink", true);
      QVERIFY(link);
      QMetaObject::invokeMethod(link, "clicked");
      QTRY_COMPARE(page.router->location(), QStringLiteral("/wms/asn/detail/15"));
    }
  }

  // A keyboard-wedge scanner types each number and Enter into the field that has the focus from
  // the start: the second number replaces the first instead of running on from it.
  void scansOneNumberAfterAnother_data() { looksUpAndLinks_data(); }
  void scansOneNumberAfterAnother() {
    QFETCH(int, width);
    const bool wide = width >= 900;
    ScopedTestRegistry registry;
    registry->registerSingleton<SerialRepository>(std::make_unique<OneSerial>());
    RoutePageWindow page(QStringLiteral("serial"), width);
    QVERIFY(page.window());
    // The window must be active for the field to hold active focus and receive the scanner's key
    // events.
    page.window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(page.window(), kWaitMs));
    QQuickItem* field = nullptr;
    QTRY_VERIFY(
        (field = itemNamed(page.root(), wide ? "serialFieldWide" : "serialFieldNarrow", true)));
    // The field has focus without the test ever clicking it.
    QTRY_VERIFY(field->hasActiveFocus());

    // SN/0 is unknown, so it shows the error while focus stays in the field for the next scan.
    wedgeScan(page.window(), QStringLiteral("SN/0"));
    QTRY_VERIFY(itemNamed(page.root(), wide ? "serialErrorWide" : "serialErrorNarrow", true));
    QVERIFY(field->hasActiveFocus());
    wedgeScan(page.window(), QStringLiteral("SN/1"));
    QTRY_VERIFY(itemNamed(page.root(), wide ? "serialArchiveCard" : "serialRecordCard", true));
    // The field holds exactly the second number.
    QCOMPARE(field->property("text").toString(), QStringLiteral("SN/1"));
    QVERIFY(field->hasActiveFocus());
    QVERIFY2(page.warnings.isEmpty(), qPrintable(page.warnings.join('\n')));
  }
};

QTEST_MAIN(TestSerialPage)
#include "tst_serial_page.moc"
