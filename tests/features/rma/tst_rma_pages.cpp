#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "core/navigation/return_refresh_notifier.h"
#include "features/rma/data/rma_repository_impl.h"
#include "l10n/s.h"
#include "support/app/rma_form_window.h"

namespace {

using RmaScreen = RmaFormWindow;

}  // namespace

// The returns pages in the application's window against the demo server.
class TestRmaPages : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void flow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("narrow") << 420 << "rmaCards"
                            << "";
    QTest::newRow("wide") << 1280 << "rmaRows"
                          << "Wide";
  }
  // The list shows the first 20 returns; an unknown number is said, the list comes back and the
  // field keeps the focus; a scanned number opens the return, which offers only the receive
  // section while approved; back on the list, it has loaded again.
  void flow() {
    QFETCH(int, width);
    QFETCH(QString, list);
    QFETCH(QString, suffix);
    RmaScreen screen(width);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms/rma"));
    QQuickItem* view = nullptr;
    QTRY_VERIFY((view = screen.shown(list)));
    QTRY_COMPARE(view->property("count").toInt(), 20);
    QCOMPARE(screen.calls("GET", "/app/v1/rmas"), 1);

    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.present("rmaNumberField")));
    screen.type(field, "RMA-NOPE", true);
    QTRY_VERIFY(screen.app->snackBars()->text().contains("RMA-NOPE"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/rmas"), 2);
    QVERIFY(field->hasActiveFocus());

    const QString number = QStringLiteral("RMA-20261215-001");
    screen.type(field, number, true);
    QTRY_VERIFY(screen.app->router()->location() == QStringLiteral("/wms/rma/detail"));
    QTRY_VERIFY(screen.shown("rmaReceiveButton" + suffix));
    QVERIFY(!screen.shown("rmaSettleButton" + suffix));
    QVERIFY(screen.idle());

    const int lists = screen.calls("GET", "/app/v1/rmas");
    screen.app->router()->go(QStringLiteral("/wms/rma"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/rmas"), lists + 1);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // An approved return received on two lines, one failing QC; then, being received, settled with
  // a restock to a location of its warehouse and a scrap; the server books each once, and the
  // list loads again when the detail is left.
  void receiveAndSettle_data() { flow_data(); }
  void receiveAndSettle() {
    QFETCH(int, width);
    QFETCH(QString, suffix);
    RmaScreen screen(width);
    const QString number = QStringLiteral("RMA-20261215-001");
    const QString id = screen.rma(number).value("id").toString();
    screen.app->router()->go(QStringLiteral("/wms/rma"));
    QTRY_VERIFY(screen.shown(width > 900 ? "rmaRows" : "rmaCards"));
    screen.app->router()->go(QStringLiteral("/wms/rma/detail"), id);
    QQuickItem* receive = nullptr;
    QTRY_VERIFY((receive = screen.shown("rmaReceiveButton" + suffix)));
    QVERIFY(screen.idle());

    screen.type(screen.shown("rmaReceiveQty0"), "2");
    screen.type(screen.shown("rmaReceiveQty1"), "3");
    QQuickItem* qc = screen.shown("rmaQc1");
    QVERIFY(qc);
    // The second segment of the verdict row: FAIL.
    screen.click(qc->childItems().at(1));
    screen.click(receive);
    screen.click(receive);  // a second press while the first runs sends nothing
    QTRY_COMPARE(screen.rma(number).value("status").toString(), QString("RMA_RECEIVING"));
    QTRY_VERIFY(screen.app->snackBars()->text() == S::of().rmaReceiveSuccess());
    QCOMPARE(screen.calls("POST", "/app/v1/rmas/" + id + "/receive"), 1);
    const QJsonArray received = screen.rma(number).value("lines").toArray();
    QCOMPARE(received.at(0).toObject().value("receivedQty").toString(), QString("2"));
    QCOMPARE(received.at(0).toObject().value("qcStatus").toString(), QString("QC_PASS"));
    QCOMPARE(received.at(1).toObject().value("receivedQty").toString(), QString("3"));
    QCOMPARE(received.at(1).toObject().value("qcStatus").toString(), QString("QC_FAIL"));

    // Being received, the return offers settling (wide: its own tab).
    if (width > 900) {
      QQuickItem* tab = nullptr;
      QTRY_VERIFY((tab = screen.shownText(S::of().rmaSettle())));
      screen.click(tab);
    }
    QTRY_VERIFY(screen.reveal("rmaSettleButton" + suffix));
    QVERIFY(screen.idle());
    screen.type(screen.shown("rmaSettleQty0"), "2");
    QQuickItem* target = screen.shown("rmaTarget0");
    QVERIFY(target);
    target->forceActiveFocus();
    QTest::keyClick(screen.window, Qt::Key_Down);  // the first location offered
    QQuickItem* disposition = screen.shown("rmaDisposition1");
    disposition->forceActiveFocus();
    QTest::keyClick(screen.window, Qt::Key_Down);
    QTest::keyClick(screen.window, Qt::Key_Down);  // restock → rework → scrap
    QTRY_VERIFY(!screen.shown("rmaTarget1"));      // scrap goes to no location
    screen.type(screen.shown("rmaSettleQty1"), "3");
    // The rows above changed (scrap has no location): the button moved.
    QVERIFY(screen.press("rmaSettleButton" + suffix));
    QTRY_VERIFY2(screen.calls("POST", "/app/v1/rmas/" + id + ":settle") == 1,
                 qPrintable(screen.app->snackBars()->text()));
    QTRY_VERIFY(screen.app->snackBars()->text() == S::of().rmaSettleSuccess());
    const QJsonArray settled = screen.rma(number).value("lines").toArray();
    QCOMPARE(settled.at(0).toObject().value("restockedQty").toString(), QString("2"));
    QCOMPARE(settled.at(1).toObject().value("scrappedQty").toString(), QString("3"));
    QCOMPARE(screen.rma(number).value("status").toString(), QString("RMA_RECEIVING"));  // 4 to come
    QVERIFY(screen.idle());

    const int lists = screen.calls("GET", "/app/v1/rmas");
    screen.app->router()->go(QStringLiteral("/wms/rma"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/rmas"), lists + 1);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A cancelled return is named by its status's label in the table and on its card, never by
  // the status's code.
  void cancelledReturnIsNamed_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("status");
    QTest::newRow("narrow") << 420 << "rmaCardStatus";
    QTest::newRow("wide") << 1280 << "rmaRowStatus";
  }
  void cancelledReturnIsNamed() {
    QFETCH(int, width);
    QFETCH(QString, status);
    RmaScreen screen(width);
    QCOMPARE(screen.rma("RMA-20261215-005").value("status").toString(), QString("RMA_CANCELLED"));
    screen.app->router()->go(QStringLiteral("/wms/rma"));
    QTRY_VERIFY(screen.shown(width > 900 ? "rmaRows" : "rmaCards"));
    QVERIFY(screen.idle());
    QStringList labels;
    for (QQuickItem* tag : screen.allShown(status)) labels << tag->property("text").toString();
    QVERIFY2(labels.contains(S::of().rmaStatusCancelled()), qPrintable(labels.join(", ")));
    QVERIFY2(!labels.contains("RMA_CANCELLED"), qPrintable(labels.join(", ")));
    QVERIFY(screen.settled());
  }

  // A detail location without a usable id shows the list and asks the server for no return.
  void detailWithoutIdShowsTheList() {
    RmaScreen screen(420);
    screen.app->router()->go(QStringLiteral("/wms/rma/detail"), QStringLiteral("abc"));
    QTRY_VERIFY(screen.shown("rmaCards"));
    QCOMPARE(screen.calls("GET", "/app/v1/rmas/0"), 0);
    QVERIFY(screen.settled());
  }

  // Pictures of the list and of a return being received, in both layouts, themes and languages.
  void pictures_data() { addLayoutThemeLocaleRows(); }
  void pictures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    if (qEnvironmentVariableIsEmpty("TARVOLT_SCREENSHOT_DIR")) QSKIP("no picture folder");
    RmaScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale,
                     width > 900 ? 720 : 800);
    screen.app->router()->go(QStringLiteral("/wms/rma"));
    QTRY_VERIFY(screen.shown(width > 900 ? "rmaRows" : "rmaCards"));
    QVERIFY(screen.idle());
    const QString tag = QStringLiteral("%1_%2_%3").arg(width).arg(dark ? "dark" : "light", locale);
    screen.saveShot("rma_list_" + tag + ".png");
    const QString id = screen.rma("RMA-20261215-002").value("id").toString();
    screen.app->router()->go(QStringLiteral("/wms/rma/detail"), id);
    QTRY_VERIFY(screen.shown("rmaDetailNumber"));
    QVERIFY(screen.idle());
    screen.saveShot("rma_detail_" + tag + ".png");
    if (width > 900) screen.click(screen.shownText(S::of().rmaSettle()));
    QQuickItem* dropdown = nullptr;
    QTRY_VERIFY((dropdown = screen.reveal("rmaTarget0")));
    QVERIFY(screen.idle());
    screen.click(dropdown);
    QVERIFY(screen.idle());
    screen.saveShot("rma_settle_" + tag + ".png");
    QTest::keyClick(screen.window, Qt::Key_Escape);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestRmaPages)
#include "tst_rma_pages.moc"
