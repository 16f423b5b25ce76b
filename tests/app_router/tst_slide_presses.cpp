#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QtTest>
#include <functional>

#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/stack_idle.h"

namespace {

// The application's window over the demo server as start-up registers it.
struct StackScreen : DemoAppWindow {
  explicit StackScreen(int width)
      : DemoAppWindow(width, 720, Brightness::Light, QStringLiteral("zh_CN"),
                      [this](DemoClient& c) { prepareAsStartup(c); }) {}

  QList<QQuickItem*> stackViews() const {
    QList<QQuickItem*> out;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      if (item->inherits("QQuickStackView")) out << item;
      for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(window->contentItem());
    return out;
  }
  // Every page stack made so far slides for `ms`, so that a press lands in the middle of a slide
  // however busy the machine is.
  void slowSlides(int ms) const {
    for (QQuickItem* view : stackViews()) QVERIFY(view->setProperty("slideDuration", ms));
  }
  bool sliding() const {
    for (QQuickItem* view : stackViews())
      if (view->property("busy").toBool()) return true;
    return false;
  }
  // The page of a stack that `item` lies on.
  static QQuickItem* pageOf(QQuickItem* item) {
    for (; item && item->parentItem(); item = item->parentItem())
      if (item->parentItem()->inherits("QQuickStackView")) return item;
    return nullptr;
  }
  // How far right of its place the page of `item` is drawn now: what is left of its slide.
  static qreal offsetOf(QQuickItem* item) {
    QQuickItem* page = pageOf(item);
    if (!page) return 0;
    return page->mapToScene(QPointF(0, 0)).x() - page->parentItem()->mapToScene(QPointF(0, 0)).x();
  }
  QJsonObject wave(int n) {
    for (const QJsonValue& v : client.server().store().all(QStringLiteral("waves")))
      if (v.toObject()
              .value("waveNumber")
              .toString()
              .endsWith(QStringLiteral("-%1").arg(n, 3, 10, QLatin1Char('0'))))
        return v.toObject();
    return {};
  }
  QString taskStatus(const QString& id) {
    return client.server()
        .store()
        .find(QStringLiteral("warehouseTasks"), id.toLongLong())
        ->value(QStringLiteral("status"))
        .toString();
  }
  // The shown control of that name whose page is between `least` and `most` px from its place,
  // or null.
  QQuickItem* slidingControl(const QString& name, qreal least, qreal most) const {
    for (QQuickItem* item : allShown(name)) {
      const qreal offset = offsetOf(item);
      if (item->isEnabled() && offset >= least && offset <= most) return item;
    }
    return nullptr;
  }
  // Presses the middle of `item` where it is drawn now, holds the button down while the window
  // goes on with its work, and lets it go where it was pressed, as a person clicks.
  void clickAsSeen(QQuickItem* item) const {
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::qWait(kPersonPressMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
  }
  // The place of the narrow app bar's Back.
  QPoint back() const {
    const QList<QQuickItem*> bars = allShown(QStringLiteral("scaffoldAppBar"));
    if (bars.size() != 1) return {};
    return bars.first()->mapToScene(QPointF(28, bars.first()->height() / 2)).toPoint();
  }
};

}  // namespace

// What a press acts on while a page stack's pages move: the control that was under the pointer
// when it was pressed, as the worker saw it, or nothing; never a control that the moving page
// brings under the pointer before the release.
class TestSlidePresses : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A narrow wave's run, clicked while its detail slides in so far from its place that its
  // cancel would lie under the pointer there: the run's question opens, not the cancel's.
  void runClickedWhileTheDetailSlidesIn() {
    StackScreen screen(420);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.inView(QStringLiteral("waveNumber")));
    QVERIFY(screen.idle());
    const QJsonObject wave = screen.wave(1);
    const QString number = wave.value("waveNumber").toString();
    screen.slowSlides(12000);
    screen.app->router()->go("/wms/wave/detail/" + wave.value("id").toString());
    QQuickItem* run = nullptr;
    QVERIFY2(QTest::qWaitFor([&] { return (run = screen.slidingControl("waveRun", 130, 260)); },
                             kWaitMs),
             "the run never showed 130-260 px from its place");
    screen.clickAsSeen(run);
    QTRY_VERIFY(screen.shownText(S::of().waveRunTitle(number)));
    QVERIFY(!screen.shownText(S::of().waveCancelWaveTitle(number)));
    QTRY_VERIFY(screen.inView("confirmCancel"));
    QVERIFY(QMetaObject::invokeMethod(screen.inView("confirmCancel"), "clicked"));
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A narrow task card's step, clicked while the list slides in so far from its place (a few
  // dozen px) that the step would no longer lie under the pointer there: the step runs.
  void taskStepClickedWhileTheListSlidesIn() {
    StackScreen screen(420);
    screen.app->router()->go(QStringLiteral("/wms"));
    QVERIFY(screen.idle());
    screen.slowSlides(15000);
    screen.app->router()->go(QStringLiteral("/wms/tasks"));
    QQuickItem* step = nullptr;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   for (QQuickItem* action : screen.allShown(QStringLiteral("taskAction"))) {
                     const qreal offset = StackScreen::offsetOf(action);
                     const qreal middle = action->mapToScene(QPointF(action->width() / 2, 0)).x();
                     if (action->property("text").toString() == S::of().tasksClaim() &&
                         action->isEnabled() && offset >= action->width() / 2 + 4 &&
                         middle < screen.window->width() - 2)
                       return (step = action) != nullptr;
                   }
                   return false;
                 },
                 kWaitMs),
             "no claim showed in the window more than half its width from its place");
    QString id;
    for (QQuickItem* up = step; up && id.isEmpty(); up = up->parentItem())
      id = up->property("idText").toString();
    QCOMPARE(screen.taskStatus(id), QStringLiteral("TASK_OPEN"));
    screen.clickAsSeen(step);
    QTRY_COMPARE(screen.taskStatus(id), QStringLiteral("TASK_ASSIGNED"));
    QVERIFY(screen.settled({"taskLoading"}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A press on the page going out acts on nothing: the wave detail sliding away, its run pressed
  // where it is drawn, neither opens a question nor reaches the list coming back beneath it.
  // The list is in place at once, and its next click acts.
  void pressOnThePageGoingOutActsOnNothing() {
    StackScreen screen(420);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.inView(QStringLiteral("waveNumber")));
    const QJsonObject wave = screen.wave(1);
    const QString number = wave.value("waveNumber").toString();
    screen.app->router()->go("/wms/wave/detail/" + wave.value("id").toString());
    QTRY_VERIFY(screen.inView(QStringLiteral("waveRun")));
    QVERIFY(screen.idle());
    screen.slowSlides(12000);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QQuickItem* run = nullptr;
    QVERIFY2(
        QTest::qWaitFor([&] { return (run = screen.slidingControl("waveRun", 40, 150)); }, kWaitMs),
        "the run never showed 40-150 px from its place");
    screen.clickAsSeen(run);
    QVERIFY(screen.idle());
    QCOMPARE(screen.app->router()->location(), QStringLiteral("/wms/wave"));
    QVERIFY(!screen.shownText(S::of().waveRunTitle(number)));
    QVERIFY(!screen.shown("confirmCancel"));
    QVERIFY(screen.settled({"waveLoading"}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A double click on Back goes back one page, whenever its second press comes within the
  // platform's double-click interval: while the page it went back to still slides in, or after
  // the slide has ended.
  void doubleClickOnBackGoesBackOnce_data() {
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("duringSlide");
    QTest::newRow("second press during the slide") << 100 << true;
    QTest::newRow("second press 350 ms after the first, the slide over") << 350 << false;
  }
  void doubleClickOnBackGoesBackOnce() {
    QFETCH(int, gap);
    QFETCH(bool, duringSlide);
    QVERIFY(gap < QGuiApplication::styleHints()->mouseDoubleClickInterval());
    StackScreen screen(420);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.inView(QStringLiteral("waveNumber")));
    screen.app->router()->go("/wms/wave/detail/" + screen.wave(1).value("id").toString());
    QTRY_VERIFY(screen.inView(QStringLiteral("waveDetailNumber")));
    QVERIFY(screen.idle());
    if (duringSlide) screen.slowSlides(6000);
    const QPoint back = screen.back();
    QVERIFY(!back.isNull());

    QTest::mousePress(screen.window, Qt::LeftButton, {}, back);
    const int first = QTest::lastMouseTimestamp;
    QTest::mouseRelease(screen.window, Qt::LeftButton, {}, back);
    QTRY_COMPARE(screen.app->router()->location(), QStringLiteral("/wms/wave"));
    if (duringSlide)
      QVERIFY(screen.sliding());
    else
      QVERIFY(screen.idle());
    // The second press's timestamp, as the platform counts the interval.
    QTest::lastMouseTimestamp = first + gap - 1;
    QTest::mousePress(screen.window, Qt::LeftButton, {}, back, 1);
    QCOMPARE(QTest::lastMouseTimestamp - first, gap);
    QTest::mouseRelease(screen.window, Qt::LeftButton, {}, back);

    QVERIFY(screen.idle());
    QCOMPARE(screen.app->router()->location(), QStringLiteral("/wms/wave"));
    QVERIFY(screen.settled({"waveLoading"}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestSlidePresses)
#include "tst_slide_presses.moc"
