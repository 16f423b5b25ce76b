#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "core/navigation/return_refresh_notifier.h"
#include "features/rma/data/rma_repository_impl.h"
#include "l10n/s.h"
#include "support/app/rma_form_window.h"

namespace {

// A return's page in the application's window.
struct RmaWindow : RmaFormWindow {
  explicit RmaWindow(int width) : RmaFormWindow(width) {}

  // Opens the return's detail.
  bool open(const QString& number) {
    app->router()->go(QStringLiteral("/wms/rma/detail"), rma(number).value("id").toString());
    return QTest::qWaitFor([&] { return shown(QStringLiteral("rmaDetailNumber")) != nullptr; },
                           kWaitMs) &&
           idle();
  }
  // Wide, the settle section is a tab of its own.
  bool toSettle(bool wide) {
    if (wide) {
      QQuickItem* tab = nullptr;
      if (!QTest::qWaitFor([&] { return (tab = shownText(S::of().rmaSettle())) != nullptr; },
                           kWaitMs))
        return false;
      click(tab);
    }
    return QTest::qWaitFor([&] { return reveal(QStringLiteral("rmaTarget0")) != nullptr; },
                           kWaitMs) &&
           idle();
  }
};

// Being received, in WH-SH: line 0 has 4 to settle, line 1 one piece left to receive.
const QString kReceiving = QStringLiteral("RMA-20261215-002");

}  // namespace

// Settling a return in the application's window, with the mouse.
class TestRmaSettleWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void restockTarget_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("narrow") << 420 << "";
    QTest::newRow("wide") << 1280 << "Wide";
  }
  // After a receipt has read the return again, every restock drop-down still shows its hint and
  // Settle asks for a location; a location chosen with the mouse is shown and sent. A location
  // chosen before a re-read that no longer offers it is neither shown nor sent.
  void restockTarget() {
    QFETCH(int, width);
    QFETCH(QString, suffix);
    RmaWindow screen(width);
    const bool wide = width > 900;
    const QString id = screen.rma(kReceiving).value("id").toString();
    const QString settlePath = "/app/v1/rmas/" + id + ":settle";
    QVERIFY(screen.open(kReceiving));
    QVERIFY(screen.reveal("rmaReceiveQty1"));
    screen.type(screen.reveal("rmaReceiveQty1"), "1");
    QVERIFY(screen.press("rmaReceiveButton" + suffix));
    QTRY_COMPARE(screen.snack(), S::of().rmaReceiveSuccess());
    QVERIFY(screen.toSettle(wide));

    QQuickItem* target = screen.reveal("rmaTarget0");
    QVERIFY(target);
    QTRY_VERIFY(target->property("count").toInt() > 0);
    QCOMPARE(target->property("displayText").toString(), S::of().rmaTargetLocation());
    screen.type(screen.reveal("rmaSettleQty0"), "1");
    QVERIFY(screen.press("rmaSettleButton" + suffix));
    QTRY_COMPARE(screen.snack(), S::of().rmaSettleLocationRequired());
    QCOMPARE(screen.calls("POST", settlePath), 0);

    QVERIFY(screen.choose("rmaTarget0", "RETURNS-01"));
    QTRY_COMPARE(target->property("displayText").toString(), QString("RETURNS-01"));
    QVERIFY(screen.press("rmaSettleButton" + suffix));
    QTRY_COMPARE(screen.calls("POST", settlePath), 1);
    QTRY_COMPARE(screen.snack(), S::of().rmaSettleSuccess());
    QCOMPARE(screen.rma(kReceiving).value("lines").toArray().at(0).toObject().value("restockedQty"),
             QJsonValue("2"));
    QTRY_COMPARE(target->property("displayText").toString(), QString("RETURNS-01"));

    // RETURNS-01 is retired; the next settlement (a scrap of line 2) reads the return again,
    // which offers it no more: line 0 shows the hint and asks for a location.
    FakeStore& store = screen.client.server().store();
    QJsonObject retired = *store.findBy("stockLocations", "name", "RETURNS-01");
    retired.insert("deletedAt", "2026-12-15T08:00:00Z");
    store.update("stockLocations", retired);
    QVERIFY(screen.toSettle(wide));
    QQuickItem* disposition = screen.field("rmaDisposition2");
    QVERIFY(disposition);
    disposition->forceActiveFocus();
    QTest::keyClick(screen.window, Qt::Key_Down);
    QTest::keyClick(screen.window, Qt::Key_Down);  // restock → rework → scrap
    QVERIFY(screen.field("rmaSettleQty2"));
    screen.type(screen.field("rmaSettleQty2"), "1");
    const int readsBefore = screen.calls("GET", "/app/v1/rmas/" + id);
    QVERIFY(screen.press("rmaSettleButton" + suffix));
    QTRY_COMPARE(screen.calls("POST", settlePath), 2);
    QTRY_COMPARE(screen.snack(), S::of().rmaSettleSuccess());
    // The return is read again after the settlement: the settle section is looked at once that
    // reading has landed.
    QTRY_VERIFY(screen.calls("GET", "/app/v1/rmas/" + id) > readsBefore);
    QVERIFY(screen.settled());
    QVERIFY(screen.toSettle(wide));
    QTRY_VERIFY((target = screen.field("rmaTarget0")));
    QTRY_COMPARE(target->property("displayText").toString(), S::of().rmaTargetLocation());
    QQuickItem* quantity = nullptr;
    QTRY_VERIFY((quantity = screen.field("rmaSettleQty0")));
    screen.type(quantity, "1");
    QVERIFY(screen.press("rmaSettleButton" + suffix));
    QTRY_COMPARE(screen.snack(), S::of().rmaSettleLocationRequired());
    QCOMPARE(screen.calls("POST", settlePath), 2);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // After a settlement the page stays where the worker was: on a wide window the settle tab
  // stays chosen, on a narrow one the column keeps its place, so the next line is settled
  // without looking for the section again.
  void settlingKeepsThePlace_data() { restockTarget_data(); }
  void settlingKeepsThePlace() {
    QFETCH(int, width);
    QFETCH(QString, suffix);
    RmaWindow screen(width);
    const bool wide = width > 900;
    const QString id = screen.rma(kReceiving).value("id").toString();
    QVERIFY(screen.open(kReceiving));
    QVERIFY(screen.toSettle(wide));
    QQuickItem* disposition = screen.field("rmaDisposition0");
    QVERIFY(disposition);
    disposition->forceActiveFocus();
    QTest::keyClick(screen.window, Qt::Key_Down);
    QTest::keyClick(screen.window, Qt::Key_Down);  // restock → rework → scrap
    screen.type(screen.field("rmaSettleQty0"), "1");
    QQuickItem* button = screen.reveal("rmaSettleButton" + suffix);
    QVERIFY(button);
    const QPointF before = button->mapToScene(QPointF(0, 0));
    const int reads = screen.calls("GET", "/app/v1/rmas/" + id);
    QVERIFY(screen.idle());
    screen.click(button);
    QTRY_COMPARE(screen.snack(), S::of().rmaSettleSuccess());
    QTRY_VERIFY(screen.calls("GET", "/app/v1/rmas/" + id) > reads);
    QVERIFY(screen.settled());
    QTRY_VERIFY(screen.shown("rmaSettleButton" + suffix));
    QCOMPARE(screen.shown("rmaSettleButton" + suffix)->mapToScene(QPointF(0, 0)), before);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A quantity field shows the number typed once: the remainder it suggests goes while it holds
  // a number, and comes back when it is emptied.
  void quantityShowsWhatIsTyped_data() {
    QTest::addColumn<QString>("quantity");
    QTest::newRow("receive") << "rmaReceiveQty0";
    QTest::newRow("settle") << "rmaSettleQty0";
  }
  void quantityShowsWhatIsTyped() {
    QFETCH(QString, quantity);
    RmaWindow screen(420);
    QVERIFY(screen.open(kReceiving));
    QQuickItem* field = screen.field(quantity);
    QVERIFY(field);
    const QString hint = field->property("placeholderText").toString();
    QVERIFY(!hint.isEmpty());
    const auto hintShown = [&] {
      for (QQuickItem* child : field->childItems())
        if (child->isVisible() && child->property("text").toString() == hint) return true;
      return false;
    };
    QVERIFY(hintShown());
    screen.type(field, "1");
    QCOMPARE(field->property("text").toString(), QString("1"));
    QVERIFY(!hintShown());
    screen.type(field, "");
    QVERIFY(hintShown());
    QVERIFY(screen.settled());
  }

  // A warehouse without any location to restock to says so, and Settle says why.
  void noLocationSaysSo() {
    RmaWindow screen(420);
    screen.client.server().store().removeBy("stockLocations", "warehouseCode", "WH-SH");
    QVERIFY(screen.open(kReceiving));
    QVERIFY(screen.toSettle(false));
    const QString none = S::of().rmaNoLocations("WH-SH");
    QTRY_VERIFY(screen.shownText(none));
    screen.type(screen.reveal("rmaSettleQty0"), "1");
    QVERIFY(screen.press("rmaSettleButton"));
    QTRY_COMPARE(screen.snack(), none);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // While the server does not answer, the pressed button shows that it works and neither button
  // can be pressed again.
  void pressedButtonWorks() {
    RmaWindow screen(420);
    const QString id = screen.rma(kReceiving).value("id").toString();
    screen.client.server().scriptFault("/app/v1/rmas/" + id + "/receive",
                                       {FakeWmsServer::Fault::Kind::hold, 0, 0, 1});
    QVERIFY(screen.open(kReceiving));
    screen.type(screen.reveal("rmaReceiveQty1"), "1");
    QVERIFY(screen.press("rmaReceiveButton"));
    QTRY_VERIFY(screen.shown("rmaReceiveProgress"));
    QVERIFY(!screen.present("rmaReceiveButton")->isEnabled());
    QVERIFY(!screen.present("rmaSettleButton")->isEnabled());
    screen.releaseAnswers();
    QTRY_COMPARE(screen.snack(), S::of().rmaReceiveSuccess());
    QVERIFY(!screen.shown("rmaReceiveProgress"));
    QVERIFY(screen.settled());
  }
};

QTEST_MAIN(TestRmaSettleWindow)
#include "tst_rma_settle_window.moc"
