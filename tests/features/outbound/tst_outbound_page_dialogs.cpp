#include <QQuickItem>
#include <QtTest>

#include "l10n/s.h"
#include "outbound_screen.h"

// The outbound page's dialogs and sheets in the application's window: the keys stay in them across
// a resize, the scan field has the keys back after each, and a sheet waits for what it needs.
class TestOutboundPageDialogs : public QObject {
  Q_OBJECT

 private Q_SLOTS:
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
    QVERIFY(screen.idle());  // the layout switch's deferred focus moves have run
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
    QVERIFY(screen.settled({}));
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
    screen.saveShot(QStringLiteral("outbound_serial_dialog_tab.png"));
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
      // The page hands its scan field the keys in a turn of its own, selecting the old text: a
      // scan typed before that turn loses what the selection then covers.
      QVERIFY(screen.idle());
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    screen.client.server().setActionFault(action, true);
    OutboxService& outbox = screen.client.registry().get<OutboxService>();
    const QString button = action == QLatin1String("pick") ? QStringLiteral("outboundPickButton")
                                                           : QStringLiteral("outboundPackButton");
    // The action fault answers 503: saved, told as the server being unavailable.
    const QStringList expected = {S::of().queuedServerUnavailable(), waiting};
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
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
    // The ring turns: the window never rests while it shows, so it is taken as it stands.
    if (const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR"); !dir.isEmpty()) {
      QTest::qWait(300);
      QVERIFY(screen.window->grabWindow().save(dir + "/outbound_pack_waiting.png"));
    }
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundConsumablesFailed());
    if (!qEnvironmentVariableIsEmpty("TARVOLT_SCREENSHOT_DIR")) QTest::qWait(400);
    screen.saveShot(QStringLiteral("outbound_pack_refused.png"));
    QVERIFY(!progress->isVisible());
    QVERIFY(screen.settled({}));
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
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
    QVERIFY2(screen.open(), qPrintable(screen.warnings.join('\n')));
    QTRY_VERIFY(screen.scanField()->hasActiveFocus());
    FakeWmsServer& server = screen.client.server();
    server.setActionFault(QStringLiteral("pick"), true);
    QVERIFY(screen.scan(QStringLiteral("OUT-20261214-003")));
    QVERIFY(screen.pressByKeys(QStringLiteral("outboundPickButton")));
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().queuedServerUnavailable());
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
};

QTEST_MAIN(TestOutboundPageDialogs)
#include "tst_outbound_page_dialogs.moc"
