#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "core/navigation/return_refresh_notifier.h"
#include "features/rma/data/rma_repository_impl.h"
#include "support/app/demo_app_window.h"
#include "support/app/stack_idle.h"

namespace {

const QString kRmas = QStringLiteral("rmas");

// The application's window with the returns repository over the demo server and the
// return-refresh notifier.
struct RmaScreen : DemoAppWindow {
  explicit RmaScreen(int width, Brightness brightness = Brightness::Light,
                     const QString& locale = QStringLiteral("en_US"), int height = 800)
      : DemoAppWindow(width, height, brightness, locale, [](DemoClient& c) {
          ServiceRegistry& r = c.registry();
          r.registerSingleton(std::make_unique<ReturnRefreshNotifier>());
          r.registerLazySingleton<RmaRepository>(
              [registry = &r] { return createRmaRepositoryImpl(*registry); });
        }) {}

  // The item of that name that is wholly on screen (not sliding in), or null.
  QQuickItem* shown(const QString& name) const { return find(window->contentItem(), name); }
  QQuickItem* find(QQuickItem* item, const QString& name) const {
    if (!item->isVisible() || item->opacity() == 0) return nullptr;
    if (item->objectName() == name) {
      const QRectF box = item->mapRectToScene(item->boundingRect());
      if (QRectF(0, 0, window->width(), window->height()).intersects(box)) return item;
    }
    for (QQuickItem* child : item->childItems())
      if (QQuickItem* found = find(child, name)) return found;
    return nullptr;
  }
  void type(QQuickItem* field, const QString& text, bool enter = false) {
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "selectAll");
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const char key : text.toLatin1()) QTest::keyClick(window, key);
    if (enter) QTest::keyClick(window, Qt::Key_Return);
  }
  int calls(const QString& method, const QString& path) {
    return client.server().callCount(method, path);
  }
  QJsonObject rma(const QString& number) {
    return *client.server().store().findBy(kRmas, QStringLiteral("rmaNumber"), number);
  }
  // Waits until nothing loads, so that no answer is on its way when the screen goes.
  bool settled() {
    return QTest::qWaitFor([&] { return !shown("rmaLoading") && !shown("rmaDetailLoading"); }) &&
           (QTest::qWait(150), true);
  }
};

qint64 quantity(const QJsonObject& rma, int line, const char* key) {
  return rma.value("lines")
      .toArray()
      .at(line)
      .toObject()
      .value(QLatin1String(key))
      .toString()
      .toLongLong();
}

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
  // The list shows the first 20 returns; an unknown number is said and the field keeps the
  // focus; a scanned number opens the return; two lines are received with their QC verdicts and
  // then settled by restock and scrap; back on the list, it has loaded again.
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

    QQuickItem* field = screen.shown("rmaNumberField");
    QVERIFY(field);
    screen.type(field, "RMA-NOPE", true);
    QTRY_VERIFY(screen.app->snackBars()->text().contains("RMA-NOPE"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/rmas"), 2);
    QVERIFY(field->hasActiveFocus());

    const QString number = QStringLiteral("RMA-20261215-001");
    screen.type(field, number, true);
    QTRY_VERIFY(screen.app->router()->location() == QStringLiteral("/wms/rma/detail"));
    QQuickItem* receive = nullptr;
    QTRY_VERIFY((receive = screen.shown("rmaReceiveButton" + suffix)));
    QVERIFY(!screen.shown("rmaSettleButton" + suffix));
    QVERIFY(waitForStackIdle(screen.window));

    screen.type(screen.shown("rmaReceiveQty0"), "1");
    screen.type(screen.shown("rmaReceiveQty1"), "2");
    QMetaObject::invokeMethod(screen.shown("rmaQc1"), "activated", Q_ARG(int, 1));
    screen.click(receive);
    QTRY_COMPARE(screen.app->snackBars()->text(), QString("Return received"));
    const QString id = screen.rma(number).value("id").toString();
    QCOMPARE(screen.calls("POST", "/app/v1/rmas/" + id + "/receive"), 1);
    QCOMPARE(quantity(screen.rma(number), 0, "receivedQty"), 1);
    QCOMPARE(quantity(screen.rma(number), 1, "receivedQty"), 2);
    QCOMPARE(
        screen.rma(number).value("lines").toArray().at(1).toObject().value("qcStatus").toString(),
        QString("QC_FAIL"));
    QTRY_COMPARE(screen.shown("rmaReceiveQty0")->property("text").toString(), QString());

    // Being received now: the settle section is offered too.
    QQuickItem* settle = nullptr;
    if (!suffix.isEmpty()) {
      QQuickItem* bar = screen.shown("detailTabBar");
      QTRY_VERIFY((bar = screen.shown("detailTabBar")) && bar->property("count").toInt() == 2);
      bar->setProperty("currentIndex", 1);
    }
    QTRY_VERIFY((settle = screen.shown("rmaSettleButton" + suffix)));
    QQuickItem* target = screen.shown("rmaTarget0");
    QVERIFY(target);
    QCOMPARE(target->property("count").toInt(), 7);  // WH-SH's usable locations only
    QMetaObject::invokeMethod(target, "activated", Q_ARG(int, 6));
    screen.type(screen.shown("rmaSettleQty0"), "1");
    QMetaObject::invokeMethod(screen.shown("rmaDisposition1"), "activated", Q_ARG(int, 2));
    QTRY_VERIFY(!screen.shown("rmaTarget1"));
    screen.type(screen.shown("rmaSettleQty1"), "2");
    screen.click(settle);
    QTRY_COMPARE(screen.app->snackBars()->text(), QString("Return settled"));
    QCOMPARE(quantity(screen.rma(number), 0, "restockedQty"), 1);
    QCOMPARE(quantity(screen.rma(number), 1, "scrappedQty"), 2);
    QVERIFY(screen.settled());

    const int lists = screen.calls("GET", "/app/v1/rmas");
    screen.app->router()->go(QStringLiteral("/wms/rma"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/rmas"), lists + 1);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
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
    QVERIFY(waitForStackIdle(screen.window));
    const QString tag = QStringLiteral("%1_%2_%3").arg(width).arg(dark ? "dark" : "light", locale);
    screen.saveShot("rma_list_" + tag + ".png");
    const QString id = screen.rma("RMA-20261215-002").value("id").toString();
    screen.app->router()->go(QStringLiteral("/wms/rma/detail"), id);
    QTRY_VERIFY(screen.shown("rmaDetailNumber"));
    QVERIFY(waitForStackIdle(screen.window));
    screen.saveShot("rma_detail_" + tag + ".png");
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestRmaPages)
#include "tst_rma_pages.moc"
