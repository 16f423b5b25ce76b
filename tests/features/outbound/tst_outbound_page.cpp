#include <QQuickItem>
#include <QtTest>

#include "app/erp_app.h"
#include "core/outbox/outbox_service.h"
#include "core/product/product_name_resolver.h"
#include "features/consumable/data/consumable_repository_impl.h"
#include "features/dashboard/data/dashboard_repository_impl.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/serial/data/serial_repository_impl.h"
#include "instant_outbound_repository.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"
#include "support/log_capture.h"

namespace {

const QString kPickings = QStringLiteral("stockPickings");

// The application's window on the outbound page, over the demo server's pickings, or over
// `repository` when one is given. The dashboard has its data only with `dashboard` (its loads
// would otherwise still run when a test ends).
struct OutboundScreen : DemoAppWindow {
  explicit OutboundScreen(int width, Brightness brightness = Brightness::Light,
                          const QString& locale = QStringLiteral("zh_CN"),
                          std::unique_ptr<OutboundRepository> repository = nullptr,
                          bool dashboard = false)
      : DemoAppWindow(width, 760, brightness, locale,
                      [this, dashboard,
                       held = std::make_shared<std::unique_ptr<OutboundRepository>>(
                           std::move(repository))](DemoClient& c) {
                        ServiceRegistry& r = c.registry();
                        if (dashboard)
                          r.registerLazySingleton<DashboardRepository>(
                              [registry = &r] { return createDashboardRepositoryImpl(*registry); });
                        if (*held) {
                          r.registerSingleton<OutboundRepository>(std::move(*held));
                          return;
                        }
                        openOutbox(c);
                        r.registerLazySingleton<OutboundRepository>(
                            [registry = &r] { return createOutboundRepositoryImpl(*registry); });
                        // What the card's sheets use.
                        r.registerLazySingleton<ConsumableRepository>(
                            [registry = &r] { return createConsumableRepositoryImpl(*registry); });
                        r.registerLazySingleton<SerialRepository>(
                            [registry = &r] { return createSerialRepositoryImpl(*registry); });
                        r.registerLazySingleton<ProductNameResolver>(
                            [registry = &r] { return createProductNameResolver(*registry); });
                      }) {}

  bool wide() const { return window->width() >= 900; }
  QQuickItem* scanField() const {
    return present(wide() ? QStringLiteral("outboundScanFieldWide")
                          : QStringLiteral("outboundScanFieldNarrow"));
  }
  QQuickItem* card() const {
    return present(wide() ? QStringLiteral("outboundCardWide")
                          : QStringLiteral("outboundCardNarrow"));
  }
  QString cardNumber() const {
    QQuickItem* c = card();
    QQuickItem* number = c ? itemNamed(c, QStringLiteral("outboundCardNumber")) : nullptr;
    return number ? number->property("text").toString() : QString();
  }
  OutboundPageController* controller() const {
    QQuickItem* field = scanField();
    return field ? field->property("controller").value<OutboundPageController*>() : nullptr;
  }
  QString stateOnServer(qint64 id) {
    return client.server().store().find(kPickings, id)->value("derivedState").toString();
  }
  int listCalls() { return calls(QStringLiteral("GET"), QStringLiteral("/app/v1/stock-pickings")); }
  // Presses the named button once it can be pressed (sheets slide in from below).
  bool press(const QString& name) { return clickShown(name, true); }
  // The rows of a table of the demo server that belong to picking `id`.
  QList<QJsonObject> ofPicking(const QString& table, qint64 id) {
    QList<QJsonObject> rows;
    for (const QJsonValue& v : client.server().store().all(table))
      if (v.toObject().value(QStringLiteral("pickingId")).toString() == QString::number(id))
        rows << v.toObject();
    return rows;
  }
  // Whether the keyboard focus lies in a dialog or sheet of the window's overlay, not on a page.
  bool focusInOverlay() const {
    QQuickItem* focused = window->activeFocusItem();
    QQuickItem* pages = itemNamed(window->contentItem(), QStringLiteral("pages"));
    return focused && pages && !pages->isAncestorOf(focused) && focused != pages &&
           focused != window->contentItem();
  }
  // Scans a picking number as a keyboard-wedge scanner does (into whatever has the focus) and
  // waits until its card shows; false when it never does.
  bool scan(const QString& number) {
    typeKeys(number, true);
    return QTest::qWaitFor([&] { return cardNumber() == number; });
  }
  // Tabs to the card's button of that name and presses Enter, once it is enabled; false when it
  // never is.
  bool pressByKeys(const QString& name) {
    QQuickItem* button = nullptr;
    if (!QTest::qWaitFor([&] {
          return (button = itemNamed(card(), name, true)) && button->isEnabled() && idle();
        }))
      return false;
    button->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    return true;
  }
  // Goes to the page and waits until its recent pickings are there.
  bool open(const QString& location = QStringLiteral("/wms/outbound")) {
    app->router()->go(location);
    const bool ok = QTest::qWaitFor([this] { return controller() && !controller()->loading(); });
    // A page that cannot be built says why in the error placeholder, not among the warnings.
    if (QQuickItem* error = present(QStringLiteral("errorMessage")))
      warnings << error->property("text").toString();
    return ok;
  }
};

}  // namespace

// The outbound page in the application's window.
class TestOutboundPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void confirmPickAndValidate_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("narrow, clicks") << 420 << false;
    QTest::newRow("wide, clicks") << 1280 << false;
    QTest::newRow("wide, Tab and Enter") << 1280 << true;
  }
  // A draft picking is scanned, confirmed, picked and validated from its card against the demo
  // server; each button works only in its state, and none opens a flow that is not there yet.
  // Pressed with the keyboard, a button hands the focus back to the scan field.
  void confirmPickAndValidate() {
    QFETCH(int, width);
    QFETCH(bool, keyboard);
    OutboundScreen screen(width);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    screen.typeKeys(QStringLiteral("OUT-20261214-001"), true);
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-001"));

    const struct {
      const char* button;
      const char* after;
    } steps[] = {{"outboundConfirmButton", "CONFIRMED"},
                 {"outboundPickButton", "PICKED"},
                 {"outboundValidateButton", "DONE"}};
    for (const auto& step : steps) {
      QQuickItem* button = nullptr;
      QTRY_VERIFY((button = itemNamed(screen.card(), QLatin1String(step.button), true)) &&
                  button->isEnabled());
      if (keyboard) {
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(screen.window, Qt::Key_Return);
      } else {
        screen.click(button);
      }
      QTRY_COMPARE(screen.stateOnServer(3001), QLatin1String(step.after));
      QVERIFY(screen.scanField()->hasActiveFocus());
      QTRY_COMPARE(screen.controller()->workingState(), QLatin1String(step.after));
    }
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundValidated());
    // The clicks left the focus in the scan field, ready for the next picking.
    QVERIFY(screen.scanField()->hasActiveFocus());
    // Done: nothing on the card works any more.
    for (const char* name : {"outboundConfirmButton", "outboundPickButton",
                             "outboundValidateButton", "outboundCancelButton"})
      QVERIFY2(!itemNamed(screen.card(), QLatin1String(name), true)->isEnabled(), name);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void keyboardWedgeScansOneNumberAfterAnother_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("wide") << 1280;
  }
  // A hardware scanner types each number and Enter; the field stays focused and empty for the
  // next one, and blanks around a number do not matter. F5 refreshes without the mouse too.
  void keyboardWedgeScansOneNumberAfterAnother() {
    QFETCH(int, width);
    OutboundScreen screen(width);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QQuickItem* field = screen.scanField();
    QTRY_VERIFY(field->hasActiveFocus());

    screen.typeKeys(QStringLiteral(" OUT-20261214-002 "), true);
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-002"));
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(field->hasActiveFocus());

    screen.typeKeys(QStringLiteral("OUT-20261214-005"), true);
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-005"));
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(field->hasActiveFocus());

    // Only blanks: nothing is looked up, the field is emptied.
    screen.typeKeys(QStringLiteral("   "), true);
    QCOMPARE(field->property("text").toString(), QString());
    QCOMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-005"));

    // F5 reloads the recent pickings once (one refresh per layout is listening).
    const int lists = screen.listCalls();
    QTest::keyClick(screen.window, Qt::Key_F5);
    QTRY_COMPARE(screen.listCalls(), lists + 1);
    // A look-up sent after it has come back, so a second refresh would have arrived by now.
    screen.typeKeys(QStringLiteral("OUT-20261214-001"), true);
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-001"));
    QCOMPARE(screen.listCalls(), lists + 1);

    // "." and ".." are numbers no picking has: the not-found text, and no fault reported.
    LogCapture log;
    for (const QString& number : {QStringLiteral("."), QStringLiteral("..")}) {
      screen.app->snackBars()->clear();
      screen.typeKeys(number, true);
      QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundNotFound());
      QVERIFY(field->hasActiveFocus());
    }
    QVERIFY2(!log.contains(QStringLiteral("failed")), qPrintable(log.lines.join('\n')));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The route's number is put into the field and looked up; going there again with another
  // number looks that one up on the same page, and so does a tap on a recent picking.
  void routeNumberOpensThePicking() {
    OutboundScreen screen(420);
    QVERIFY(screen.window);
    QVERIFY2(screen.open(QStringLiteral("/wms/outbound?number=OUT-20261214-003")),
             qPrintable(screen.warnings.join('\n')));
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-003"));
    QCOMPARE(screen.scanField()->property("text").toString(), QStringLiteral("OUT-20261214-003"));
    OutboundPageController* first = screen.controller();

    screen.app->router()->go(QStringLiteral("/wms/outbound?number=OUT-20261214-004"));
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-004"));
    QCOMPARE(screen.controller(), first);

    QQuickItem* row = nullptr;
    for (QQuickItem* r : screen.allPresent(QStringLiteral("outboundRecentRow")))
      if (r->property("number").toString() == QLatin1String("OUT-20261214-001")) row = r;
    QVERIFY(row);
    // Scroll the list so the row is on screen.
    QQuickItem* list = screen.present(QStringLiteral("outboundNarrow"));
    QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
    list->setProperty("contentY", row->mapToItem(content, QPointF(0, 0)).y() - 100);
    screen.click(row);
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-001"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Cancelling asks first, naming the picking: "no" keeps it, "yes" cancels it, even when the
  // page has looked another picking up while the question was open.
  void cancelAsksFirst() {
    OutboundScreen screen(1280, Brightness::Light, QStringLiteral("en_US"));
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(QStringLiteral("/wms/outbound?number=OUT-20261214-002")),
             qPrintable(screen.warnings.join('\n')));
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-002"));
    for (const char* answer : {"confirmCancel", "confirmAccept"}) {
      QQuickItem* cancel = nullptr;
      QTRY_VERIFY((cancel = itemNamed(screen.card(), "outboundCancelButton", true)) &&
                  cancel->isEnabled());
      screen.click(cancel);
      QQuickItem* button = nullptr;
      QTRY_VERIFY((button = screen.present(QLatin1String(answer))));
      QVERIFY(
          screen.shownText(S::of().outboundCancelPickingTitle(QStringLiteral("OUT-20261214-002"))));
      awaitTask(screen.controller()->cubit().lookupByNumber(QStringLiteral("OUT-20261214-003")));
      QCOMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-003"));
      screen.click(button);
      QTRY_VERIFY(!screen.present(QLatin1String(answer)));
      if (QLatin1String(answer) == QLatin1String("confirmCancel"))
        awaitTask(screen.controller()->cubit().lookupByNumber(QStringLiteral("OUT-20261214-002")));
    }
    QTRY_COMPARE(screen.stateOnServer(3002), QStringLiteral("CANCELLED"));
    QCOMPARE(screen.stateOnServer(3003), QStringLiteral("CONFIRMED"));
    // Only the "yes" reached the server.
    QCOMPARE(screen.client.server().callCount(QStringLiteral("POST"),
                                              QStringLiteral("/app/v1/stock-pickings/3002:cancel")),
             1);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The wide table: the picked filter with no picked picking shows the empty text although
  // there are pickings; a packed row's next step only opens the picking; a picking without moves
  // counts 0 lines and 0 pieces; a done row has no next step but opens on a tap.
  void wideTableFilterAndNextStep() {
    auto repository = std::make_unique<InstantOutboundRepository>();
    repository->recent = {outboundPicking(1, "PACKED", {{"A", 2}, {"B", 3}}),
                          outboundPicking(2, "DONE"), outboundPicking(3, "DRAFT", {{"A", 1}})};
    for (const OutboundPicking& p : repository->recent)
      repository->pickings.insert(p.pickingNumber, p);
    InstantOutboundRepository* fake = repository.get();
    OutboundScreen screen(1280, Brightness::Light, QStringLiteral("en_US"), std::move(repository));
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_COMPARE(screen.allShown(QStringLiteral("outboundTableRow")).size(), 3);
    QVERIFY(!screen.present(QStringLiteral("outboundTableEmpty")));

    const QList<QQuickItem*> rows = screen.allShown(QStringLiteral("outboundTableRow"));
    QCOMPARE(itemNamed(rows[1], "outboundRowLines")->property("text").toString(), QString("0"));
    QCOMPARE(itemNamed(rows[1], "outboundRowPlanned")->property("text").toString(), QString("0"));
    QCOMPARE(itemNamed(rows[0], "outboundRowPlanned")->property("text").toString(), QString("5"));
    QVERIFY(!itemNamed(rows[1], "outboundNextStep", true));

    QQuickItem* next = itemNamed(rows[0], "outboundNextStep", true);
    QVERIFY(next);
    QCOMPARE(next->property("text").toString(), S::of().outboundValidate());
    screen.click(next);
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-1"));
    QVERIFY(fake->actions.isEmpty());

    // The card of a packed picking (with its pack and capture buttons) pushes the table's second
    // row below this window's edge: the row is tapped without going through the pointer.
    QMetaObject::invokeMethod(rows[1], "clicked");
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-2"));

    QQuickItem* picked = screen.present(QStringLiteral("outboundFilterChip3"));
    QVERIFY(picked);
    QCOMPARE(picked->property("text").toString(), S::of().outboundStatePicked());
    screen.click(picked);
    QTRY_VERIFY(screen.present(QStringLiteral("outboundTableEmpty")));
    QVERIFY(screen.allShown(QStringLiteral("outboundTableRow")).isEmpty());
    QVERIFY(picked->property("checked").toBool());
    screen.click(picked);
    QVERIFY(picked->property("checked").toBool());
    screen.click(screen.present(QStringLiteral("outboundFilterChip1")));
    QTRY_COMPARE(screen.allShown(QStringLiteral("outboundTableRow")).size(), 1);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The verify field tints the rows of a matched code; the tint survives a resize.
  void verifyTintSurvivesAResize() {
    OutboundScreen screen(1280);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(QStringLiteral("/wms/outbound?number=OUT-20261214-002")),
             qPrintable(screen.warnings.join('\n')));
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-002"));
    QQuickItem* verify = itemNamed(screen.card(), "outboundVerifyField", true);
    QVERIFY(verify);
    QMetaObject::invokeMethod(verify, "forceActiveFocus");
    screen.typeKeys(QStringLiteral("SKU-2001"), true);
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundSkuMatched());
    QCOMPARE(verify->property("text").toString(), QString());
    auto tinted = [&] {
      QList<bool> out;
      for (QQuickItem* row : screen.allShown(QStringLiteral("outboundMoveRow")))
        out << (row->property("color").value<QColor>().alpha() > 0);
      return out;
    };
    QTRY_COMPARE(tinted(), (QList<bool>{false, true}));
    screen.window->resize(420, 760);
    QTRY_VERIFY(screen.card());
    QTRY_COMPARE(tinted(), (QList<bool>{false, true}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The dashboard's outbound tile leads to this page.
  void dashboardTileReachesThePage() {
    OutboundScreen screen(1280, Brightness::Light, QStringLiteral("zh_CN"), nullptr, true);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    screen.app->router()->go(QStringLiteral("/"));
    // The trend is the dashboard's last load.
    QTRY_VERIFY(screen.present(QStringLiteral("trendBar0")));
    QQuickItem* tile = screen.present(QStringLiteral("entryTile1"));
    QVERIFY(tile);
    screen.click(tile);
    QTRY_COMPARE(screen.app->router()->location(), QStringLiteral("/wms/outbound"));
    QTRY_VERIFY(screen.controller() && !screen.controller()->loading());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The page with a picking open, in both layouts, themes and languages; with
  // TARVOLT_SCREENSHOT_DIR set, each is saved as a picture to look at.
  void checkPackAndCaptureFromTheCard_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("wide") << 1280;
  }
  // A picked picking (four pieces of SKU-2002, 45 g each) is checked by typed codes, packed into
  // two cartons with a consumable, and two serial numbers are captured, each opened from its
  // card button, against the demo server.
  void checkPackAndCaptureFromTheCard() {
    QFETCH(int, width);
    OutboundScreen screen(width);
    QVERIFY(screen.window);
    QVERIFY2(screen.open(QStringLiteral("/wms/outbound?number=OUT-20261214-004")),
             qPrintable(screen.warnings.join('\n')));
    const qint64 id = 3004;

    QVERIFY(screen.press(QStringLiteral("outboundCheckButton")));
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.present(QStringLiteral("checkScanField"))) &&
                field->hasActiveFocus());
    for (int i = 0; i < 4; ++i) screen.typeKeys(QStringLiteral("SKU-2002"), true);
    QVERIFY(screen.press(QStringLiteral("checkConfirm")));
    QTRY_COMPARE(screen.stateOnServer(id), QStringLiteral("CHECKED"));
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundChecked());

    QVERIFY(screen.press(QStringLiteral("outboundPackButton")));
    QTRY_VERIFY(screen.inView(QStringLiteral("packConfirm")));
    QVERIFY(screen.present(QStringLiteral("packConsumables")));
    QMetaObject::invokeMethod(screen.present(QStringLiteral("packAddCarton")), "clicked");
    QTRY_COMPARE(screen.allShown(QStringLiteral("packQuantity")).size(), 2);
    const QList<QQuickItem*> quantities = screen.allShown(QStringLiteral("packQuantity"));
    DemoAppWindow::edit(quantities[0], QStringLiteral("3"));
    DemoAppWindow::edit(quantities[1], QStringLiteral("1"));
    DemoAppWindow::edit(screen.present(QStringLiteral("packWeight")), QStringLiteral("140"));
    DemoAppWindow::edit(screen.present(QStringLiteral("packConsumableQuantity")),
                        QStringLiteral("2"));
    QVERIFY(screen.press(QStringLiteral("packConfirm")));
    QTRY_COMPARE(screen.stateOnServer(id), QStringLiteral("PACKED"));
    QTRY_COMPARE(screen.ofPicking(QStringLiteral("stockCartons"), id).size(), 2);
    const QList<QJsonObject> cartons = screen.ofPicking(QStringLiteral("stockCartons"), id);
    QCOMPARE(cartons[0].value("boxNo").toString(), QStringLiteral("BOX-001"));
    QCOMPARE(cartons[1].value("boxNo").toString(), QStringLiteral("BOX-002"));

    QVERIFY(screen.press(QStringLiteral("outboundCaptureSnButton")));
    QQuickItem* text = nullptr;
    QTRY_VERIFY((text = screen.present(QStringLiteral("captureSnText"))) && text->hasActiveFocus());
    for (const char key : QByteArray("SN-SPK-0001, SN-SPK-0007"))
      QTest::keyClick(screen.window, key);
    QVERIFY(screen.press(QStringLiteral("captureSnConfirm")));
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundCaptureSnSuccess(2));
    QTRY_VERIFY(!screen.present(QStringLiteral("captureSnText")));
    QCOMPARE(screen.ofPicking(QStringLiteral("serials"), id).size(), 2);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void dialogsKeepTheKeysAcrossAResize_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const struct {
      const char* name;
      const char* number;
      const char* button;
      const char* inside;
    } flows[] = {{"check", "OUT-20261214-004", "outboundCheckButton", "checkScanField"},
                 {"pack", "OUT-20261214-005", "outboundPackButton", "packConfirm"},
                 {"serial capture", "OUT-20261214-005", "outboundCaptureSnButton", "captureSnText"},
                 {"cancel", "OUT-20261214-002", "outboundCancelButton", "confirmAccept"}};
    for (const auto& flow : flows) {
      QTest::addRow("%s, wide to narrow", flow.name)
          << flow.number << flow.button << flow.inside << 1280 << 800;
      QTest::addRow("%s, narrow to wide", flow.name)
          << flow.number << flow.button << flow.inside << 800 << 1280;
    }
  }
  // A sheet or dialog opened from the card keeps the keyboard across a resize that switches the
  // page's layout (the page's scan field does not take it from behind the modal layer); Esc then
  // closes it and leaves the page where it is, and nothing reached the server.
  void dialogsKeepTheKeysAcrossAResize() {
    QFETCH(QString, number);
    QFETCH(QString, button);
    QFETCH(QString, inside);
    QFETCH(int, from);
    QFETCH(int, to);
    OutboundScreen screen(from);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(QStringLiteral("/wms/outbound?number=") + number),
             qPrintable(screen.warnings.join('\n')));
    QTRY_COMPARE(screen.cardNumber(), number);
    const QString location = screen.app->router()->location();
    const qint64 id = 3000 + number.right(3).toInt();
    const QString state = screen.stateOnServer(id);
    QVERIFY(screen.press(button));
    QTRY_VERIFY(screen.inView(inside));
    QTRY_VERIFY(screen.focusInOverlay());
    screen.window->resize(to, 760);
    QTRY_VERIFY(screen.scanField());
    QTest::qWait(50);  // the layout switch's deferred focus moves have run
    QVERIFY(screen.focusInOverlay());
    QTest::keyClick(screen.window, Qt::Key_Escape);
    QTRY_VERIFY(!screen.present(inside));
    QCOMPARE(screen.app->router()->location(), location);
    QCOMPARE(screen.cardNumber(), number);
    QCOMPARE(screen.stateOnServer(id), state);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The next picking scanned after a resize with the pack sheet open never becomes the sheet's
  // picking: the scan goes into the sheet, whose title names the picking it was opened for and
  // whose Confirm packs that one, against the demo server.
  void packAfterAResizeAndAScan() {
    OutboundScreen screen(1280);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(QStringLiteral("/wms/outbound?number=OUT-20261214-005")),
             qPrintable(screen.warnings.join('\n')));
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-005"));
    const int otherCartons = screen.ofPicking(QStringLiteral("stockCartons"), 3006).size();
    QVERIFY(screen.press(QStringLiteral("outboundPackButton")));
    QTRY_VERIFY(screen.inView(QStringLiteral("packConfirm")));
    QVERIFY(screen.shownText(S::of().outboundPackSheetTitle(QStringLiteral("OUT-20261214-005"))));
    screen.window->resize(800, 760);
    QTRY_VERIFY(screen.inView(QStringLiteral("packConfirm")));
    screen.typeKeys(QStringLiteral("OUT-20261214-006"), true);
    QTest::qWait(50);
    QCOMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-005"));
    QVERIFY(screen.press(QStringLiteral("packConfirm")));
    QTRY_COMPARE(screen.stateOnServer(3005), QStringLiteral("PACKED"));
    QTRY_COMPARE(screen.ofPicking(QStringLiteral("stockCartons"), 3005).size(), 1);
    QCOMPARE(screen.ofPicking(QStringLiteral("stockCartons"), 3006).size(), otherCartons);
    QCOMPARE(screen.client.server().callCount(QStringLiteral("POST"),
                                              QStringLiteral("/app/v1/stock-pickings/3006:pack")),
             0);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The serial capture dialog gives Tab to the next control instead of typing it (serial numbers
  // are separated by blanks, commas or line breaks), and every way of leaving it gives the keys
  // back to the scan field: the next scanned number opens its own picking, never the dialog of
  // the one before.
  void serialDialogTabAndTheNextScan() {
    OutboundScreen screen(1280);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-004")));

    QVERIFY(screen.pressByKeys(QStringLiteral("outboundCaptureSnButton")));
    QQuickItem* text = nullptr;
    QTRY_VERIFY((text = screen.present(QStringLiteral("captureSnText"))) && text->hasActiveFocus());
    screen.typeKeys(QStringLiteral("SN-SPK-0001"));
    QTest::keyClick(screen.window, Qt::Key_Tab);
    QCOMPARE(text->property("text").toString(), QStringLiteral("SN-SPK-0001"));
    QVERIFY(!text->hasActiveFocus());
    QVERIFY(screen.focusInOverlay());
    QTest::keyClick(screen.window, Qt::Key_Backtab);
    QVERIFY(text->hasActiveFocus());

    // Esc: the dialog goes, the scan field has the keys.
    QTest::keyClick(screen.window, Qt::Key_Escape);
    QTRY_VERIFY(!screen.present(QStringLiteral("captureSnText")));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-005")));
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-004")));
    QVERIFY(!screen.present(QStringLiteral("captureSnText")));

    // A capture that went through: the same.
    QVERIFY(screen.pressByKeys(QStringLiteral("outboundCaptureSnButton")));
    QTRY_VERIFY((text = screen.present(QStringLiteral("captureSnText"))) && text->hasActiveFocus());
    screen.typeKeys(QStringLiteral("SN-SPK-0001"), true);
    screen.typeKeys(QStringLiteral("SN-SPK-0007"), true);
    QVERIFY(screen.press(QStringLiteral("captureSnConfirm")));
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundCaptureSnSuccess(2));
    QTRY_VERIFY(!screen.present(QStringLiteral("captureSnText")));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-005")));
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-004")));
    QVERIFY(!screen.present(QStringLiteral("captureSnText")));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void everyFlowGivesTheScanFieldBack_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("button");
    // What shows while the flow is open, closed with Esc; empty: the flow only says something.
    QTest::addColumn<QString>("inside");
    QTest::newRow("photo without a camera") << "OUT-20261214-004"
                                            << "outboundPhotoButton" << QString();
    QTest::newRow("photos, none archived") << "OUT-20261214-004"
                                           << "outboundViewPhotosButton" << QString();
    QTest::newRow("photo gallery") << "OUT-20261214-006"
                                   << "outboundViewPhotosButton"
                                   << "photoPager";
    QTest::newRow("check") << "OUT-20261214-004"
                           << "outboundCheckButton"
                           << "checkScanField";
    QTest::newRow("pack") << "OUT-20261214-005"
                          << "outboundPackButton"
                          << "packConfirm";
    QTest::newRow("cancel") << "OUT-20261214-002"
                            << "outboundCancelButton"
                            << "confirmAccept";
  }
  // Whatever a card button opens or says, the scan field has the keys afterwards: the next
  // number scanned (its keys, then Enter) opens that picking and presses nothing on the card.
  void everyFlowGivesTheScanFieldBack() {
    QFETCH(QString, number);
    QFETCH(QString, button);
    QFETCH(QString, inside);
    OutboundScreen screen(420);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    QVERIFY(screen.scan(number));
    const qint64 id = 3000 + number.right(3).toInt();
    const QString state = screen.stateOnServer(id);
    for (int round = 0; round < 2; ++round) {
      QVERIFY(screen.pressByKeys(button));
      if (inside.isEmpty()) {
        QTRY_VERIFY(!screen.app->snackBars()->text().isEmpty());
      } else {
        QTRY_VERIFY(screen.present(inside) && screen.focusInOverlay() && screen.idle());
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!screen.present(inside));
      }
      QTRY_VERIFY(screen.scanField()->hasActiveFocus());
      screen.app->snackBars()->clear();
      QVERIFY(screen.scan(QStringLiteral("OUT-20261214-007")));
      QVERIFY(screen.scan(number));
      QVERIFY(!screen.focusInOverlay());
    }
    QCOMPARE(screen.stateOnServer(id), state);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void secondActionWhileOneWaits_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("waiting");
    QTest::newRow("pick") << "OUT-20261214-002"
                          << "pick" << S::of().outboundAlreadyWaiting();
    QTest::newRow("pack") << "OUT-20261214-005"
                          << "pack" << S::of().outboundPackAlreadyWaiting();
  }
  // With the server refusing the action for now, the first press queues it; the second says
  // that one for this picking already waits, and nothing more is queued.
  void secondActionWhileOneWaits() {
    QFETCH(QString, number);
    QFETCH(QString, action);
    QFETCH(QString, waiting);
    OutboundScreen screen(1280);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    screen.client.server().setActionFault(action, true);
    OutboxService& outbox = screen.client.registry().get<OutboxService>();
    const QString button = action == QLatin1String("pick") ? QStringLiteral("outboundPickButton")
                                                           : QStringLiteral("outboundPackButton");
    const QStringList expected = {S::of().outboundQueuedOffline(), waiting};
    for (const QString& text : expected) {
      QVERIFY(screen.scan(number));
      screen.app->snackBars()->clear();
      QVERIFY(screen.pressByKeys(button));
      if (action == QLatin1String("pack")) {
        QTRY_VERIFY(screen.inView(QStringLiteral("packConfirm")));
        QVERIFY(screen.press(QStringLiteral("packConfirm")));
      }
      QTRY_COMPARE(screen.app->snackBars()->text(), text);
      QCOMPARE(outbox.pendingCount(), 1);
    }
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A server that answers the consumables only after a while, and then with a fault: the pack
  // button shows its progress meanwhile; the sheet does not open and the message says why. Once
  // the server answers, the same keys open the sheet with its consumables.
  void packSheetWaitsForItsConsumables() {
    OutboundScreen screen(1280);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-005")));
    FakeWmsServer::Fault stalled;
    stalled.kind = FakeWmsServer::Fault::Kind::status;
    stalled.status = 503;
    stalled.delayMs = 800;
    stalled.times = 1;
    screen.client.server().scriptFault(QStringLiteral("/app/v1/consumables"), stalled);

    QVERIFY(screen.pressByKeys(QStringLiteral("outboundPackButton")));
    QQuickItem* pack = itemNamed(screen.card(), QStringLiteral("outboundPackButton"), true);
    QQuickItem* progress = itemNamed(pack, QStringLiteral("outboundButtonProgress"));
    QVERIFY(progress);
    QTRY_VERIFY(progress->isVisible());
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundConsumablesFailed());
    QVERIFY(!progress->isVisible());
    QTest::qWait(100);
    QVERIFY(!screen.present(QStringLiteral("packConfirm")));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());

    QVERIFY(screen.pressByKeys(QStringLiteral("outboundPackButton")));
    QTRY_VERIFY(screen.inView(QStringLiteral("packConfirm")));
    QVERIFY(screen.present(QStringLiteral("packConsumables")));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void cardFollowsTheReplay_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("after");
    QTest::newRow("delivered") << false << "PICKED";
    QTest::newRow("refused") << true << "CANCELLED";
  }
  // A pick that waited in the queue: once the queue has delivered it, or dropped it because the
  // server refused it, the card and the table show the picking as the server has it now.
  void cardFollowsTheReplay() {
    QFETCH(bool, refused);
    QFETCH(QString, after);
    OutboundScreen screen(1280);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    FakeWmsServer& server = screen.client.server();
    server.setActionFault(QStringLiteral("pick"), true);
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-003")));
    QVERIFY(screen.pressByKeys(QStringLiteral("outboundPickButton")));
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundQueuedOffline());
    QCOMPARE(screen.controller()->workingState(), QStringLiteral("CONFIRMED"));

    server.setActionFault(QStringLiteral("pick"), false);
    if (refused) {
      QJsonObject picking = *server.store().find(kPickings, 3003);
      picking.insert(QStringLiteral("derivedState"), QStringLiteral("CANCELLED"));
      server.store().update(kPickings, picking);
    }
    awaitTask(screen.client.registry().get<OutboxService>().drain());
    QTRY_COMPARE(screen.controller()->workingState(), after);
    QCOMPARE(screen.stateOnServer(3003), after);
    const auto listed = [&screen] {
      for (const OutboundPicking& p : screen.controller()->tableRows()->rows())
        if (p.pickingNumber == QLatin1String("OUT-20261214-003")) return p.state;
      return QString();
    };
    QTRY_COMPARE(listed(), after);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void pictures_data() { addLayoutThemeLocaleRows(); }
  void pictures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    OutboundScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale);
    QVERIFY(screen.window);
    QVERIFY2(screen.open(QStringLiteral("/wms/outbound?number=OUT-20261214-003")),
             qPrintable(screen.warnings.join('\n')));
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-003"));
    // The chip takes the size of its text also in the layout that was hidden when it changed.
    QQuickItem* chip = itemNamed(screen.card(), QStringLiteral("outboundCardState"));
    QTRY_COMPARE(chip->width(), chip->implicitWidth());
    QVERIFY(chip->implicitWidth() > 40);
    QTest::qWait(150);
    screen.saveShot(QStringLiteral("outbound_%1_%2_%3.png")
                        .arg(width < 900 ? "narrow" : "wide", dark ? "dark" : "light", locale));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestOutboundPage)
#include "tst_outbound_page.moc"
