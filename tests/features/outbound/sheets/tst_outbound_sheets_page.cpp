/*
 * Walks one picked picking through the outbound page's check, pack and serial capture sheets in
 * the real application window over the demo server, and reads the server's store after each step
 * to confirm the new state and rows. SheetsPage creates an outbox database in a temporary folder
 * and registers the repositories from the window's setup callback. It then finds visible items by
 * object name, tells when a sliding sheet has settled inside the window, and types as a scanner
 * does. The test runs once for each width, so the narrow and wide layouts follow the same path.
 */
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include "core/outbox/outbox_setup.h"
#include "core/product/product_name_resolver.h"
#include "features/consumable/data/consumable_repository_impl.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/serial/data/serial_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"

namespace {

// Name of the server store's table that stateOnServer reads the picking from by id.
const QString kPickings = QStringLiteral("stockPickings");
// Picked, one line: four pieces of SKU-2002 (45 g each).
const QString kPicked = QStringLiteral("OUT-20261214-004");
// The store id of kPicked; onServer keeps only rows whose pickingId is the string "3004".
const qint64 kPickedId = 3004;

// The outbox's database lives as long as the window that uses it.
struct OutboxFolder {
  // This sits in a base listed before DemoAppWindow, so the folder exists when the setup callback
  // builds the database path, and it is destroyed only after the window.
  QTemporaryDir dir;
};

// The application's window on the outbound page over the demo server, with the repositories the
// sheets use.
struct SheetsPage : OutboxFolder, DemoAppWindow {
  explicit SheetsPage(int width)
      : DemoAppWindow(width, 760, Brightness::Light, QStringLiteral("zh_CN"),
                      [this](DemoClient& c) {
                        ServiceRegistry& r = c.registry();
                        OutboxOptions options;
                        options.databasePath = dir.filePath(QStringLiteral("outbox.sqlite"));
                        // The outbox is initialised and awaited inside the callback, before any
                        // repository is registered.
                        awaitTask(initOutbox(r, std::move(options)));
                        // Each factory runs lazily and captures the registry by pointer, not by
                        // copy.
                        r.registerLazySingleton<OutboundRepository>(
                            [registry = &r] { return createOutboundRepositoryImpl(*registry); });
                        r.registerLazySingleton<ConsumableRepository>(
                            [registry = &r] { return createConsumableRepositoryImpl(*registry); });
                        r.registerLazySingleton<SerialRepository>(
                            [registry = &r] { return createSerialRepositoryImpl(*registry); });
                        r.registerLazySingleton<ProductNameResolver>(
                            [registry = &r] { return createProductNameResolver(*registry); });
                      }) {}

  // Returns the first visible match in tree order, or null when there is none, since value(0) on
  // an empty list gives a null pointer.
  QQuickItem* shown(const QString& name) const { return allShown(name).value(0); }
  QList<QQuickItem*> allShown(const QString& name) const {
    QList<QQuickItem*> found;
    collect(window->contentItem(), name, found);
    return found;
  }
  void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) const {
    // A hidden item cuts off its whole subtree, so items inside a closed sheet are never
    // collected.
    if (!item->isVisible()) return;
    if (item->objectName() == name) out << item;
    for (QQuickItem* child : item->childItems()) collect(child, name, out);
  }
  // The item once it shows where it can be pressed (sheets slide in from below).
  QQuickItem* settled(const QString& name) const {
    QQuickItem* item = shown(name);
    if (!item) return nullptr;
    const QRectF box = item->mapRectToScene(item->boundingRect());
    // The whole bounding box must lie inside the window, so an item still partly below the bottom
    // edge gives null.
    return QRectF(0, 0, window->width(), window->height()).contains(box) ? item : nullptr;
  }
  // Types `text` and Enter as a keyboard-wedge scanner does, into whatever has the focus.
  void scan(const QString& text) const {
    // Sends one key click per Latin-1 byte.
    for (const char key : text.toLatin1()) QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Return);
  }
  static void edit(QQuickItem* field, const QString& text) {
    field->setProperty("text", text);
    // Emits textEdited after setting the text, so handlers that react only to user edits run as
    // well.
    QMetaObject::invokeMethod(field, "textEdited");
  }
  QString stateOnServer() {
    // The result of find is dereferenced without a check, so the picking must already be in the
    // store.
    return client.server().store().find(kPickings, kPickedId)->value("derivedState").toString();
  }
  QList<QJsonObject> onServer(const QString& table) {
    QList<QJsonObject> rows;
    for (const QJsonValue& v : client.server().store().all(table)) {
      const QJsonObject row = v.toObject();
      // Compared as text, so a row counts only if its pickingId is a string such as "3004".
      if (row.value(QStringLiteral("pickingId")).toString() == QString::number(kPickedId))
        rows << row;
    }
    return rows;
  }
  // Presses a button of the picking card.
  bool press(const char* button) {
    QQuickItem* item = nullptr;
    // Waits until the button is fully inside the window and enabled; returns false if that never
    // happens, so the caller's QVERIFY fails.
    if (!QTest::qWaitFor(
            [&] { return (item = settled(QLatin1String(button))) && item->isEnabled(); }))
      return false;
    click(item);
    return true;
  }
};

}  // namespace

// The check, pack and serial capture flows opened from the outbound page's card against the demo
// server: a picked picking is checked by typed codes, packed into two cartons with a consumable
// and two serial numbers are captured.
class TestOutboundSheetsPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void checkPackAndCapture_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("wide") << 1280;
  }
  void checkPackAndCapture() {
    QFETCH(int, width);
    SheetsPage page(width);
    QVERIFY(page.window);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    // Opens the page by number, so the page has to look up the picked picking itself.
    page.app->router()->go(QStringLiteral("/wms/outbound?number=") + kPicked);
    QTRY_VERIFY(page.settled(QStringLiteral("outboundCheckButton")));

    QVERIFY(page.press("outboundCheckButton"));
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = page.shown(QStringLiteral("checkScanField"))) && field->hasActiveFocus());
    // Four scans, one for each of the line's four pieces.
    for (int i = 0; i < 4; ++i) page.scan(QStringLiteral("SKU-2002"));
    QVERIFY(page.press("checkConfirm"));
    QTRY_COMPARE(page.stateOnServer(), QStringLiteral("CHECKED"));
    QTRY_COMPARE(page.app->snackBars()->text(), S::of().outboundChecked());

    QVERIFY(page.press("outboundPackButton"));
    QTRY_VERIFY(page.settled(QStringLiteral("packConfirm")));
    QVERIFY(page.shown(QStringLiteral("packConsumables")));
    // Emits clicked directly instead of clicking with the mouse, so the button does not have to be
    // scrolled into view.
    QMetaObject::invokeMethod(page.shown(QStringLiteral("packAddCarton")), "clicked");
    // Adding a carton gives one quantity field per carton, two in all.
    QTRY_COMPARE(page.allShown(QStringLiteral("packQuantity")).size(), 2);
    const QList<QQuickItem*> quantities = page.allShown(QStringLiteral("packQuantity"));
    // 3 + 1 spreads the four pieces over the two cartons; the first carton's 140 g is set against
    // three 45 g pieces, 135 g.
    SheetsPage::edit(quantities[0], QStringLiteral("3"));
    SheetsPage::edit(quantities[1], QStringLiteral("1"));
    SheetsPage::edit(page.allShown(QStringLiteral("packWeight"))[0], QStringLiteral("140"));
    SheetsPage::edit(page.allShown(QStringLiteral("packConsumableQuantity"))[0],
                     QStringLiteral("2"));
    QVERIFY(page.press("packConfirm"));
    QTRY_COMPARE(page.stateOnServer(), QStringLiteral("PACKED"));
    QTRY_COMPARE(page.onServer(QStringLiteral("stockCartons")).size(), 2);
    const QList<QJsonObject> cartons = page.onServer(QStringLiteral("stockCartons"));
    // The carton rows are expected in box-number order.
    QCOMPARE(cartons[0].value("boxNo").toString(), QStringLiteral("BOX-001"));
    QCOMPARE(cartons[1].value("boxNo").toString(), QStringLiteral("BOX-002"));

    QVERIFY(page.press("outboundCaptureSnButton"));
    QQuickItem* text = nullptr;
    QTRY_VERIFY((text = page.shown(QStringLiteral("captureSnText"))) && text->hasActiveFocus());
    // Two serials typed key by key, with the comma and the space between them.
    for (const char key : QByteArray("SN-A1, SN-A2")) QTest::keyClick(page.window, key);
    QVERIFY(page.press("captureSnConfirm"));
    QTRY_COMPARE(page.app->snackBars()->text(), S::of().outboundCaptureSnSuccess(2));
    QTRY_VERIFY(!page.shown(QStringLiteral("captureSnText")));
    QCOMPARE(page.onServer(QStringLiteral("serials")).size(), 2);
    // Any warning the window collected during the run fails the test, and all of them are printed.
    QVERIFY2(page.warnings.isEmpty(), qPrintable(page.warnings.join('\n')));
  }
};

QTEST_MAIN(TestOutboundSheetsPage)
#include "tst_outbound_sheets_page.moc"
