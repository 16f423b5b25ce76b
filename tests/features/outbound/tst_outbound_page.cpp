#include <QQuickItem>
#include <QtTest>

#include "app/erp_app.h"
#include "instant_outbound_repository.h"
#include "l10n/s.h"
#include "outbound_screen.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"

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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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

  // While one picking's step is held by a slow server, the next picking scanned is worked at
  // once: its card's buttons are on and none carries the held step's progress; its own step goes
  // through beside the held one, and the held one still ends as it should.
  void heldStepStaysWithItsPicking() {
    OutboundScreen screen(1280);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-002")));
    screen.holdAnswers(QStringLiteral("/app/v1/stock-pickings/3002:pick"), 15000);
    QVERIFY(screen.press(QStringLiteral("outboundPickButton")));
    const auto button = [&](const char* name) {
      return itemNamed(screen.card(), QLatin1String(name), true);
    };
    QTRY_VERIFY(button("outboundPickButton")->property("running").toBool());
    const auto heldFor = [&](qint64 id) {
      const auto* ready = std::get_if<OutboundReady>(&screen.controller()->cubit().state());
      return ready && ready->busyFor(id);
    };

    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-003")));
    // Looked at while the first picking's step is still on its way.
    QVERIFY(heldFor(3002));
    QTRY_VERIFY(!screen.controller()->locked());
    for (const char* name : {"outboundPickButton", "outboundCheckButton", "outboundPackButton",
                             "outboundValidateButton", "outboundCancelButton"}) {
      QVERIFY2(button(name)->isEnabled(), name);
      QVERIFY2(!button(name)->property("running").toBool(), name);
    }
    QVERIFY(heldFor(3002));
    screen.click(button("outboundPickButton"));
    QTRY_COMPARE_WITH_TIMEOUT(screen.stateOnServer(3003), QStringLiteral("PICKED"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(screen.controller()->workingState(), QStringLiteral("PICKED"), 20000);

    // The held answer lands: the page keeps the picking it works on now.
    QTRY_VERIFY_WITH_TIMEOUT(!heldFor(3002), 40000);
    QCOMPARE(screen.stateOnServer(3002), QStringLiteral("PICKED"));
    QCOMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-003"));
    screen.client.server().clearFaults();
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A confirm saved offline shows on the card as waiting to be sent; a second confirm is refused,
  // saying that one waits. Once the queue has sent it, the picking is read again; while that read
  // is on its way, the card still says what waits beside the state of before.
  void waitingActionShownUntilRead() {
    OutboundScreen screen(1280, Brightness::Light, QStringLiteral("en_US"));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    screen.typeKeys(QStringLiteral("OUT-20261214-001"), true);
    QTRY_COMPARE(screen.cardNumber(), QStringLiteral("OUT-20261214-001"));
    auto waitingLine = [&] {
      QQuickItem* line = itemNamed(screen.card(), QStringLiteral("outboundCardWaiting"), true);
      return line && line->isVisible() ? line->property("text").toString() : QString();
    };
    QVERIFY(waitingLine().isEmpty());

    screen.client.server().setReachable(false);
    QQuickItem* confirm = nullptr;
    QTRY_VERIFY(
        (confirm = itemNamed(screen.card(), QStringLiteral("outboundConfirmButton"), true)) &&
        confirm->isEnabled());
    screen.click(confirm);
    QVERIFY(screen.snackShows(S::of().outboundQueuedOffline()));
    const QString waiting = S::of().queueWaiting(S::of().outboxKindOutboundConfirm());
    QTRY_COMPARE(waitingLine(), waiting);
    QCOMPARE(screen.controller()->workingState(), QStringLiteral("DRAFT"));

    QTRY_VERIFY(confirm->isEnabled());
    screen.click(confirm);
    QVERIFY(screen.snackShows(S::of().outboundAlreadyWaiting()));
    auto& outbox = screen.client.registry().get<OutboxService>();
    QCOMPARE(outbox.pendingCount(), 1);

    // Back online, the read after the queue is held back by the server.
    QVERIFY(screen.sendQueueHoldingRead(QStringLiteral("/app/v1/stock-pickings/3001")));
    QCOMPARE(screen.stateOnServer(3001), QStringLiteral("CONFIRMED"));
    QCOMPARE(waitingLine(), waiting);
    QCOMPARE(screen.controller()->workingState(), QStringLiteral("DRAFT"));
    // The read lands: the picking as the server holds it, nothing waiting (counted again once
    // the read is through, in the turn after the page took the picking on a busy machine).
    screen.releaseAnswers();
    QTRY_COMPARE(screen.controller()->workingState(), QStringLiteral("CONFIRMED"));
    QTRY_VERIFY(waitingLine().isEmpty());
    screen.client.server().clearFaults();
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
