#include <QtTest>

#include "support/app/demo_app_window.h"
#include "support/app/route_windows.h"

namespace {

// The application's window over the demo server with every key start-up registers (those the demo
// client has not registered already) and an outbox of its own: each page finds what it finds in
// the program.
struct FullApp : DemoAppWindow {
  explicit FullApp(int width)
      : DemoAppWindow(width, 760, Brightness::Light, QStringLiteral("zh_CN"),
                      [this](DemoClient& c) { prepareAsStartup(c); }) {}
};

// The indicators that turn while shown: named in a failure, they are the first suspects.
QStringList turningIndicators(QQuickItem* item) {
  QStringList out;
  if (!item->isVisible()) return out;
  if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool())
    out << (item->objectName().isEmpty() ? QStringLiteral("(unnamed indicator)")
                                         : item->objectName());
  for (QQuickItem* child : item->childItems()) out += turningIndicators(child);
  return out;
}

// The animations that run, named by what they animate: the other suspects.
QStringList runningAnimations(QObject* root) {
  QStringList out;
  for (QObject* object : root->findChildren<QObject*>()) {
    if (!object->inherits("QQuickAbstractAnimation") || !object->property("running").toBool())
      continue;
    QObject* owner = object->parent();
    out << QStringLiteral("%1 in %2 %3")
               .arg(QString::fromLatin1(object->metaObject()->className()),
                    owner ? QString::fromLatin1(owner->metaObject()->className()) : QString(),
                    owner ? owner->objectName() : QString());
  }
  return out;
}

// The frames the window presents in the next second, and what was turning or running then.
QString framesInASecond(const DemoAppWindow& screen, int& presented) {
  QSignalSpy frames(screen.window, &QQuickWindow::frameSwapped);
  QTest::qWait(1000);
  presented = int(frames.count());
  return QStringLiteral("%1 frames in the last second; turning: %2; running: %3")
      .arg(presented)
      .arg(turningIndicators(screen.window->contentItem()).join(QStringLiteral(", ")),
           runningAnimations(screen.window->contentItem()).join(QStringLiteral(", ")));
}

// Waits until every change made so far is on screen: nothing is left to lay out and a frame asked
// for now has been presented. The frame that draws a page's last answer (its rows, or a page of
// another branch laying out its figures out of sight) follows the answer at once at rest, but on a
// busy machine it can come a second later, where it would count as the screen's restlessness.
bool drawnSoFar(const DemoAppWindow& screen) {
  if (!QQuickTest::qWaitForPolish(screen.window, kWaitMs)) return false;
  QSignalSpy presented(screen.window, &QQuickWindow::frameSwapped);
  screen.window->update();
  return presented.wait(kWaitMs);
}

// After the router was asked to go to a screen: the page slides in, asks the demo server (which
// answers at once), shows the answer and rests. On a busy machine the answer may come late: each
// screen has the tests' whole bound to show one whole second without a frame, which an indicator
// or an animation that runs on forever never does. Returns what a restless screen did.
QStringList restless(const DemoAppWindow& screen) {
  if (route_windows::waitForRest(screen, 1000, kWaitMs)) return {};
  int presented = 0;
  return {framesInASecond(screen, presented)};
}

}  // namespace

// A screen that has finished loading and has nothing moving presents no frames: an indicator
// that turns out of sight, a fade at opacity 0 or a counter that repaints what it already shows
// would keep the processor and the graphics busy while the user only looks.
class TestScreensAtRest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyRouteHasALocation() {
    const QStringList missing = route_windows::routesWithoutLocation();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
  }

  // Every route's screen in both widths, in a few windows side by side.
  void settledScreensPresentNoFrames() {
    if (const std::optional<route_windows::Share> share = route_windows::startedShare()) {
      FullApp screen(share->width);
      const QStringList found = route_windows::visitEach(
          screen, *share, [&](const QString&) { return restless(screen); });
      QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
      return;
    }
    const QStringList failures = route_windows::runSideBySide(
        "settledScreensPresentNoFrames", route_windows::shares({420, 1280}, {false}, 4));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }

  // A list that looks finished rests at once: once its rows show and the page has slid into
  // place, the next second presents nothing (drawing that stops a few seconds after the loading
  // would pass the settle time above).
  void finishedPageRestsAtOnce_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("content");
    QTest::newRow("approval narrow") << "/approval" << 420 << "approvalCards";
    QTest::newRow("approval wide") << "/approval" << 1280 << "approvalTable";
  }
  void finishedPageRestsAtOnce() {
    QFETCH(QString, location);
    QFETCH(int, width);
    QFETCH(QString, content);
    FullApp screen(width);
    QVERIFY(screen.window);
    screen.app->router()->go(location);
    QTRY_VERIFY(screen.present(content));
    // Half a second for the last answer's work, counted from when every answer is in and the
    // page has slid into place: on a busy machine the rows can show before the page's other
    // reads (its badge, its counts) are answered, whose drawing is no restlessness. Then that
    // drawing, however late a busy machine presents it.
    QVERIFY(screen.settled({}));
    QTest::qWait(500);
    QVERIFY(drawnSoFar(screen));
    int presented = 0;
    const QString seen = framesInASecond(screen, presented);
    QVERIFY2(presented == 0, qPrintable(seen));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestScreensAtRest)
#include "tst_screens_at_rest.moc"
