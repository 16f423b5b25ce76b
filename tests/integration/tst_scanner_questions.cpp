#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtTest>

#include "app_router/app_router.h"
#include "l10n/s.h"
#include "support/app/scanner_screen.h"
#include "support/fake_server/fake_totp.h"

using namespace scanner_walk;

// What a scanner meets beside the day's pages: questions, lists and camera pages over a page,
// postings that wait for the server, and a sheet's first input. A scan answers nothing, chooses
// nothing and reaches the page's look-up or nothing; Esc closes the topmost thing only.
class TestScannerQuestions : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Freeze clicked with the mouse, then the next SKU scanned: the scan is a look-up, and its
  // Enter presses nothing the mouse chose.
  void freezeClickedThenNextScan() {
    ScannerScreen s;
    QVERIFY(s.window);
    s.router()->go(QStringLiteral("/wms"));
    s.rest();
    s.scanKeys(QStringLiteral("SKU-3001"));
    QQuickItem* freeze = nullptr;
    QTRY_VERIFY((freeze = s.shown(QStringLiteral("wmsFreezeWide"))) && freeze->isEnabled());
    s.click(freeze);
    QTRY_COMPARE(s.shown(QStringLiteral("wmsFreezeWide"))->property("text").toString(),
                 S::of().unfreezeAction());
    s.server().clearCallLog();
    s.scanKeys(QStringLiteral("SKU-3002"));
    QTRY_VERIFY(s.server().callLog().join('\n').contains(QLatin1String("SKU-3002")));
    s.rest();
    s.saveShot(QStringLiteral("scanner_walk_freeze_then_scan.png"));
    const QString calls = s.server().callLog().join('\n');
    QVERIFY2(!calls.contains(QLatin1String(":unfreeze")), qPrintable(calls));
    QCOMPARE(s.shown(QStringLiteral("wmsScanWide"))->property("submittedCode").toString(),
             QStringLiteral("SKU-3002"));
  }

  // Every question that a page asks, opened by a click and by keys: it opens with the keys on the
  // choice that changes nothing; a scan made while it shows neither confirms nor dismisses it
  // (the worker is told that the scan was not used), and an Enter of the worker's own takes
  // that default. Nothing reaches the server.
  void questionsTakeNoScan_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("location");
    // Scanned first, where the question is about the record a scan shows.
    QTest::addColumn<QString>("record");
    // The control that asks; "name*" for the first whose name starts so.
    QTest::addColumn<QString>("opener");
    // The key that asks once Tab has reached the control; 0 for a click.
    QTest::addColumn<int>("key");
    // What comes before the question: nothing, an enrolment in multi-factor sign-in ("enrolled"),
    // or the pack sheet with a gross weight far from what its goods weigh ("pack sheet").
    QTest::addColumn<QString>("before");
    // The question's choice that changes nothing, and the one that acts.
    QTest::addColumn<QString>("keep");
    QTest::addColumn<QString>("act");
    const struct {
      const char* name;
      const char* location;
      const char* record;
      const char* opener;
      const char* before;
      const char* keep;
      const char* act;
    } questions[] = {
        {"cancel a picking", "/wms/outbound", "OUT-20261214-003", "outboundCancelButton", "",
         "confirmCancel", "confirmAccept"},
        {"run a wave", "/wms/wave/detail/%wave", "", "waveRunWide", "", "confirmCancel",
         "confirmAccept"},
        {"cancel a wave", "/wms/wave/detail/%wave", "", "waveCancelWide", "", "confirmCancel",
         "confirmAccept"},
        {"mark a loading list loaded", "/wms/loading/detail/3301", "", "loadingMarkLoadedButton",
         "", "confirmCancel", "confirmAccept"},
        {"sign out", "/profile", "", "logoutRow", "", "confirmCancel", "confirmAccept"},
        {"disable multi-factor sign-in", "/profile/mfa", "", "mfaDisableButton", "enrolled",
         "confirmCancel", "confirmAccept"},
        {"pack a weight out of tolerance", "/wms/outbound", "OUT-20261214-005", "packConfirm",
         "pack sheet", "packWeightCancel", "packWeightConfirm"},
    };
    for (const auto& q : questions) {
      QTest::addRow("%s, by a click", q.name)
          << 1280 << q.location << q.record << q.opener << 0 << q.before << q.keep << q.act;
      QTest::addRow("%s, by keys", q.name) << 1280 << q.location << q.record << q.opener
                                           << int(Qt::Key_Return) << q.before << q.keep << q.act;
    }
    // A long press on a card asks it; its key is the menu key.
    QTest::addRow("cancel an approval, by keys") << 420 << "/approval"
                                                 << ""
                                                 << "approvalCard*" << int(Qt::Key_Menu) << ""
                                                 << "confirmCancel"
                                                 << "confirmAccept";
  }
  void questionsTakeNoScan() {
    QFETCH(int, width);
    QFETCH(QString, location);
    QFETCH(QString, record);
    QFETCH(QString, opener);
    QFETCH(int, key);
    QFETCH(QString, before);
    QFETCH(QString, keep);
    QFETCH(QString, act);
    ScannerScreen s(width);
    QVERIFY(s.window);
    const QJsonArray waves = s.server().store().all(QStringLiteral("waves"));
    if (!waves.isEmpty())
      location.replace(QStringLiteral("%wave"), waves.first().toObject().value("id").toString());
    s.router()->go(location);
    s.rest();
    if (!record.isEmpty()) {
      s.scanKeys(record);
      s.rest();
    }
    if (before == QLatin1String("enrolled")) {
      // Enrolled with the code of the address the page shows, as an authenticator app would.
      QVERIFY(s.clickShown(QStringLiteral("mfaStartEnroll"), true));
      QQuickItem* address = nullptr;
      QTRY_VERIFY((address = s.shown(QStringLiteral("mfaOtpAuthUrl"))));
      const QByteArray secret = fake_totp::fromBase32(
          QUrlQuery(QUrl(address->property("text").toString())).queryItemValue("secret"));
      QVERIFY(s.typeInto(QStringLiteral("mfaCodeField"),
                         fake_totp::code(secret, QDateTime::currentSecsSinceEpoch()), true));
      QTRY_VERIFY(s.shown(QStringLiteral("mfaDisableButton")));
      s.rest();
    } else if (before == QLatin1String("pack sheet")) {
      QVERIFY(s.clickShown(QStringLiteral("outboundPackButton"), true));
      QTRY_VERIFY(s.present(QStringLiteral("packWeight")));
      s.rest();
      QVERIFY(s.typeInto(QStringLiteral("packWeight"), QStringLiteral("99999")));
    }
    if (key == 0) {
      QVERIFY(s.clickShown(opener, true));
    } else {
      QVERIFY2(s.tabToOpener(opener), qPrintable(opener));
      s.key(Qt::Key(key));
    }
    QQuickItem* cancel = nullptr;
    QTRY_VERIFY((cancel = s.shown(keep)));
    s.rest();
    const QObject* page = s.router()->top();
    QTRY_COMPARE(s.focused(), cancel);

    s.app->snackBars()->clear();
    s.server().clearCallLog();
    s.scanKeys(QStringLiteral("SKU-3001"));
    s.rest();
    QVERIFY2(s.shown(act), "the scan answered the question");
    QCOMPARE(s.app->snackBars()->text(), S::of().scanNotUsed());
    QCOMPARE(s.focused(), cancel);

    s.key(Qt::Key_Return);
    QTRY_VERIFY(!s.present(act));
    s.rest();
    QCOMPARE(s.router()->top(), page);
    QCOMPARE(s.otherCalls(), QStringList());
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // Esc closes the topmost thing the worker sees and only it: a list of choices opened by the
  // mouse over a page or over a sheet, and a camera page opened from a dialog. The page, sheet
  // or dialog under it stays with what was typed, and the next scan goes where it went before.
  void escClosesTheTopmostOnly_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("plan list over cycle counts") << "plan list";
    QTest::newRow("disposition list over a return") << "disposition list";
    QTest::newRow("location list over the putaway sheet") << "location list";
    QTest::newRow("camera page over the add-picking dialog") << "camera page";
  }
  void escClosesTheTopmostOnly() {
    QFETCH(QString, what);
    ScannerScreen s;
    QVERIFY(s.window);
    QQuickItem* underneath = nullptr;
    // Where the next scan goes once Esc has closed the list or page, and its look-up.
    QString field;
    QString lookup;
    if (what == QLatin1String("plan list")) {
      s.router()->go(QStringLiteral("/wms/count"));
      s.rest();
      QVERIFY(s.clickShown(QStringLiteral("countPlan"), true));
      field = QStringLiteral("countScanWide");
    } else if (what == QLatin1String("disposition list")) {
      // A return being received, which offers settling on a tab of its own.
      const std::optional<QJsonObject> rma = s.server().store().findBy(
          QStringLiteral("rmas"), QStringLiteral("rmaNumber"), QStringLiteral("RMA-20261215-002"));
      QVERIFY(rma);
      s.router()->go(QStringLiteral("/wms/rma/detail"), rma->value("id").toString());
      QQuickItem* tab = nullptr;
      QTRY_VERIFY((tab = s.shownText(S::of().rmaSettle())));
      s.rest();
      s.click(tab);
      s.rest();
      QTRY_VERIFY(s.reveal(QStringLiteral("rmaDisposition0")));
      s.rest();
      QVERIFY(s.clickShown(QStringLiteral("rmaDisposition0"), true));
    } else if (what == QLatin1String("location list")) {
      const std::optional<QJsonObject> notice = s.server().store().findBy(
          QStringLiteral("asns"), QStringLiteral("asnNumber"), QStringLiteral("ASN-20261215-004"));
      QVERIFY(notice);
      s.router()->go(QStringLiteral("/wms/asn/detail/") + notice->value("id").toString());
      s.rest();
      QVERIFY(s.clickShown(QStringLiteral("asnPutawayWide"), true));
      QQuickItem* box = nullptr;
      QTRY_VERIFY((box = s.present(QStringLiteral("asnLocation0"))) &&
                  box->property("count").toInt() > 0);
      s.rest();
      QVERIFY(s.typeInto(QStringLiteral("asnQty0"), QStringLiteral("1")));
      underneath = s.present(QStringLiteral("asnQty0"));
      QVERIFY(s.clickShown(QStringLiteral("asnLocation0"), true));
    } else {
      s.router()->go(QStringLiteral("/wms/loading/detail/3301"));
      s.rest();
      QVERIFY(s.clickShown(QStringLiteral("loadingAddLinesButton"), true));
      QQuickItem* dialogField = nullptr;
      QTRY_VERIFY((dialogField = s.shown(QStringLiteral("addPickingScan"))));
      s.rest();
      QQuickItem* camera = nullptr;
      for (QQuickItem* child : dialogField->childItems())
        if (child->objectName() == QLatin1String("scanFieldCamera")) camera = child;
      QVERIFY(camera);
      s.click(camera);
      QTRY_COMPARE(s.router()->top()->name(), QStringLiteral("scan"));
      s.rest();
      field = QStringLiteral("addPickingScan");
      lookup = QStringLiteral("GET /app/v1/stock-pickings/by-number/OUT-20261215-103");
    }
    s.rest();
    const bool page = what == QLatin1String("camera page");
    if (!page) QTRY_VERIFY2(s.list(), "no list opened");
    const QString location = s.router()->location();
    const int depth = s.router()->rootStack()->depth();

    s.key(Qt::Key_Escape);
    s.rest();
    if (page) {
      QTRY_VERIFY(s.router()->top()->name() != QLatin1String("scan"));
      QVERIFY2(s.shown(field), "the dialog under the camera page did not come back");
    } else {
      QVERIFY2(!s.list(), "Esc left the list open");
      QCOMPARE(s.router()->location(), location);
      QCOMPARE(s.router()->rootStack()->depth(), depth);
    }
    if (underneath) {
      QVERIFY2(s.present(QStringLiteral("asnSheetSubmit")), "Esc closed the sheet under the list");
      QCOMPARE(underneath->property("text").toString(), QStringLiteral("1"));
      QTRY_COMPARE(s.focused(), underneath);
    }
    if (!field.isEmpty()) {
      s.server().clearCallLog();
      s.scanKeys(QStringLiteral("OUT-20261215-103"));
      QTRY_COMPARE(s.present(field)->property("submittedCode").toString(),
                   QStringLiteral("OUT-20261215-103"));
      if (!lookup.isEmpty()) QTRY_VERIFY(s.calls().contains(lookup));
      s.rest();
      QCOMPARE(s.otherCalls(QRegularExpression(QRegularExpression::escape(lookup)),
                            {QStringLiteral("^GET /app/v1/stock-pickings/\\d+")}),
               QStringList());
    }
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // A list opened by the mouse takes the keys while it is open: Down and Enter choose from it
  // (not the scan field under it), and the scan field has the keys back once it has closed.
  void aListOpenedByTheMouseTakesTheKeys() {
    ScannerScreen s;
    QVERIFY(s.window);
    QQuickItem* field = s.openCounts();
    QVERIFY(field);
    QQuickItem* box = s.shown(QStringLiteral("countPlan"));
    QVERIFY(box && box->property("count").toInt() > 1);
    const int chosen = box->property("currentIndex").toInt();
    s.click(box);
    QTRY_VERIFY(s.list());
    s.rest();
    s.key(Qt::Key_Down);
    s.key(Qt::Key_Return);
    QTRY_VERIFY(!s.list());
    QTRY_VERIFY(box->property("currentIndex").toInt() != chosen);
    s.rest();
    QTRY_VERIFY(field->hasActiveFocus());
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // A posting sent by keys to a server that holds its answer back, on every kind of page that
  // posts: the page shows that it is on its way, and the keys are back in its scan field as soon
  // as it was sent, so the next scan is the page's look-up (not glued onto a number, not lost on
  // the button that was pressed); a page without a scan field takes the scan nowhere. Nothing
  // else reaches the server.
  void scanWhileAPostingIsOnItsWay_data() {
    QTest::addColumn<QString>("location");
    // Scanned first: the record the posting is about.
    QTest::addColumn<QString>("record");
    // The control pressed by keys (Tab, then Enter); empty where the record's scan moves the
    // keys on to a number, which is typed and entered.
    QTest::addColumn<QString>("opener");
    // Whether the control asks first, and the worker answers yes by keys.
    QTest::addColumn<bool>("asks");
    // The calls held back (a path's start) and the posting's call.
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("posted");
    // The scan made meanwhile, the page's scan field (empty for none) and its look-up.
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("lookup");
    QTest::newRow("a count") << "/wms/count"
                             << "SKU-1001"
                             << "" << false << "/app/v1/cycle-count-tasks"
                             << "POST /app/v1/cycle-count-tasks/9201:submit-count"
                             << "SKU-1002"
                             << "countScanWide"
                             << "";
    QTest::newRow("a picking step")
        << "/wms/outbound"
        << "OUT-20261214-002"
        << "outboundPickButton" << false << "/app/v1/stock-pickings/3002:"
        << "POST /app/v1/stock-pickings/3002:pick"
        << "OUT-20261214-003"
        << "outboundScanFieldWide"
        << "^GET /app/v1/stock-pickings/by-number/OUT-20261214-003$";
    QTest::newRow("a freeze") << "/wms"
                              << "SKU-3001"
                              << "wmsFreezeWide" << false << "/app/v1/stock-quants/"
                              << "POST /app/v1/stock-quants/%quant:freeze"
                              << "SKU-3002"
                              << "wmsScanWide"
                              << "^GET /app/v1/stock-quants\\?.*\"productCode\":\"SKU-3002\"";
    QTest::newRow("a wave run") << "/wms/wave/detail/%wave"
                                << ""
                                << "waveRunWide" << true << "/app/v1/waves/%wave:"
                                << "POST /app/v1/waves/%wave:run"
                                << "SKU-3001"
                                << ""
                                << "";
  }
  void scanWhileAPostingIsOnItsWay() {
    QFETCH(QString, location);
    QFETCH(QString, record);
    QFETCH(QString, opener);
    QFETCH(bool, asks);
    QFETCH(QString, held);
    QFETCH(QString, posted);
    QFETCH(QString, next);
    QFETCH(QString, field);
    QFETCH(QString, lookup);
    ScannerScreen s;
    QVERIFY(s.window);
    const QJsonArray waves = s.server().store().all(QStringLiteral("waves"));
    if (!waves.isEmpty()) {
      const QString wave = waves.first().toObject().value("id").toString();
      location.replace(QStringLiteral("%wave"), wave);
      held.replace(QStringLiteral("%wave"), wave);
      posted.replace(QStringLiteral("%wave"), wave);
    }
    s.router()->go(location);
    s.rest();
    QQuickItem* scanField = field.isEmpty() ? nullptr : s.shown(field);
    if (!field.isEmpty()) QTRY_VERIFY((scanField = s.shown(field)) && scanField->hasActiveFocus());
    if (!record.isEmpty()) {
      s.scanKeys(record);
      s.rest();
    }
    s.holdAnswers(held, 20000);
    s.server().clearCallLog();
    QQuickItem* quantity = nullptr;
    if (opener.isEmpty()) {
      QTRY_VERIFY((quantity = s.focused()) && quantity != scanField);
      s.typeKeys(QStringLiteral("41"), true);
    } else {
      QVERIFY2(s.tabToOpener(opener), qPrintable(opener));
      s.key(Qt::Key_Return);
      if (asks) {
        QTRY_VERIFY(s.shown(QStringLiteral("confirmCancel")));
        s.rest();
        QVERIFY(s.tabToOpener(QStringLiteral("confirmAccept")));
        s.key(Qt::Key_Return);
      }
    }
    // "%quant" stands for the id of the stock that the record shows.
    QStringList parts = posted.split(QStringLiteral("%quant"));
    for (QString& part : parts) part = QRegularExpression::escape(part);
    const QRegularExpression postedCall(QLatin1Char('^') + parts.join(QLatin1String("\\d+")) +
                                        QLatin1Char('$'));
    const auto postings = [&] {
      const QStringList made = s.calls();
      return std::count_if(made.cbegin(), made.cend(),
                           [&](const QString& call) { return postedCall.match(call).hasMatch(); });
    };
    QTRY_COMPARE(postings(), 1);
    QTRY_VERIFY2(s.shown(QStringLiteral("pagePosting")), "nothing shows that the posting is sent");
    if (scanField) {
      QTRY_VERIFY2(scanField->hasActiveFocus(),
                   qPrintable(QStringLiteral("the keys stayed on ") + describe(s.focused())));
      // Whatever it shows is selected, so the next scan replaces it.
      QCOMPARE(scanField->property("selectedText").toString(),
               scanField->property("text").toString());
    }

    s.server().clearCallLog();
    s.app->snackBars()->clear();
    s.scanKeys(next);
    if (scanField) QTRY_COMPARE(scanField->property("submittedCode").toString(), next);
    if (!lookup.isEmpty()) {
      const QRegularExpression lookedUp(lookup);
      const auto looksUp = [&] {
        const QStringList made = s.calls();
        return std::any_of(made.cbegin(), made.cend(),
                           [&](const QString& call) { return lookedUp.match(call).hasMatch(); });
      };
      QTRY_VERIFY2(looksUp(), qPrintable(s.calls().join(QLatin1Char('\n'))));
    }
    QTest::qWait(200);
    QVERIFY2(s.shown(QStringLiteral("pagePosting")), "the posting was no longer on its way");
    if (quantity) QVERIFY(!quantity->property("text").toString().contains(next));
    QVERIFY2(!s.question(), "the scan opened a question");
    QCOMPARE(s.otherCalls(lookup.isEmpty() ? QRegularExpression() : QRegularExpression(lookup),
                          {QStringLiteral("^GET /app/v1/stock-pickings/\\d+"),
                           QStringLiteral("^GET /app/v1/outbound-photos"),
                           QStringLiteral("^GET /app/v1/warehouses\\?"),
                           QStringLiteral("^GET /app/v1/stock-lots\\?"),
                           QStringLiteral("^GET /app/v1/stock-pickings\\?")}),
             QStringList());
    s.server().clearFaults();
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // The receive sheet opens with its first input, the quantity, focused; Tab goes on through
  // its inputs in the order they read.
  void receiveSheetStartsAtItsFirstInput() {
    ScannerScreen s;
    QVERIFY(s.window);
    // An announced notice: nothing of it received yet.
    s.router()->go(QStringLiteral("/wms/asn/detail/5006"));
    s.rest();
    QVERIFY(s.clickShown(QStringLiteral("asnReceiveWide")));
    QTRY_VERIFY(s.shown(QStringLiteral("asnQty0")));
    s.rest();
    const auto focusedName = [&] { return s.focused() ? s.focused()->objectName() : QString(); };
    QTRY_COMPARE(focusedName(), QStringLiteral("asnQty0"));
    s.typeKeys(QStringLiteral("3"));
    // The QC choice beside the quantity comes next, by its two segments.
    s.key(Qt::Key_Tab);
    s.key(Qt::Key_Tab);
    s.key(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("asnLot0"));
    s.key(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("asnExpiry0"));
    QCOMPARE(s.shown(QStringLiteral("asnQty0"))->property("text").toString(), QStringLiteral("3"));
    s.saveShot(QStringLiteral("scanner_walk_receive_sheet_1280.png"));

    // Narrowed through the wide width, the page changes its layout under the sheet, which keeps
    // the keys.
    s.window->resize(880, s.window->height());
    s.rest();
    QCOMPARE(focusedName(), QStringLiteral("asnExpiry0"));
    s.saveShot(QStringLiteral("scanner_walk_receive_sheet_880.png"));
  }
};

QTEST_MAIN(TestScannerQuestions)
#include "tst_scanner_questions.moc"
