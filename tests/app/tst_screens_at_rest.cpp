#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <memory>

#include "app_router/route_table.h"
#include "core/registry/service_registry.h"
#include "support/app/demo_app_window.h"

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

// Every route's location, with identifiers the demo data knows (or, where the page only shows
// the record it is handed, falls back from).
const QHash<QString, QString>& locations() {
  static const QHash<QString, QString> table{
      {"scan", "/scan"},
      {"login", "/login"},
      {"profile", "/profile"},
      {"mfa", "/profile/mfa"},
      {"notifications", "/notifications"},
      {"home", "/"},
      {"approval", "/approval"},
      {"approvalDetail", "/approval/detail/7"},
      {"wms", "/wms"},
      {"outbound", "/wms/outbound"},
      {"wave", "/wms/wave"},
      {"waveDetail", "/wms/wave/detail/%wave"},
      {"cycleCount", "/wms/count"},
      {"tasks", "/wms/tasks"},
      {"rma", "/wms/rma"},
      {"rmaDetail", "/wms/rma/detail"},
      {"loading", "/wms/loading"},
      {"loadingCreate", "/wms/loading/new"},
      {"loadingDetail", "/wms/loading/detail/3301"},
      {"consumable", "/wms/consumable"},
      {"serial", "/wms/serial"},
      {"asn", "/wms/asn"},
      {"asnDetail", "/wms/asn/detail/5"},
  };
  return table;
}

// Each width's routes are shared among this many windows. A window is a process of its own (the
// program keeps one registry a process), and the windows run side by side: each takes a second at
// least for each of its screens.
constexpr int kWindowsPerWidth = 4;
// Set in a window's process: "<width> <share>" (share 0 to kWindowsPerWidth - 1).
constexpr char kWindowVariable[] = "TARVOLT_AT_REST_WINDOW";

// Goes to each location in turn in one window and waits for a second in which it presents no
// frame: the page slides in, asks the demo server (which answers at once), shows the answer and
// rests. On a busy machine the answer may come late: each screen has six seconds to show one whole
// second without a frame, which an indicator or an animation that runs on forever never does.
// Returns what each restless screen did, and the QML warnings.
QStringList restlessScreens(int width, const QStringList& locations) {
  FullApp screen(width);
  if (!screen.window) return {QStringLiteral("no window")};
  const QJsonArray waves = screen.client.server().store().all(QStringLiteral("waves"));
  if (waves.isEmpty()) return {QStringLiteral("no waves in the demo data")};
  const QString wave = waves.first().toObject().value("id").toString();

  QElapsedTimer clock;
  clock.start();
  std::atomic<qint64> lastFrame{0};
  QObject::connect(
      screen.window, &QQuickWindow::frameSwapped, screen.window,
      [&] { lastFrame = clock.elapsed(); }, Qt::DirectConnection);

  QStringList restless;
  for (QString location : locations) {
    location.replace(QStringLiteral("%wave"), wave);
    const qsizetype warned = screen.warnings.size();
    screen.app->router()->go(location);
    const qint64 asked = clock.elapsed();
    const bool rested = QTest::qWaitFor(
        [&] { return clock.elapsed() - std::max<qint64>(asked, lastFrame) >= 1000; }, 6000);
    if (!rested) {
      int presented = 0;
      restless << QStringLiteral("%1 at %2: %3")
                      .arg(location)
                      .arg(width)
                      .arg(framesInASecond(screen, presented));
    }
    for (const QString& warning : screen.warnings.mid(warned))
      restless << QStringLiteral("%1 at %2 warned: %3").arg(location).arg(width).arg(warning);
  }
  return restless;
}

}  // namespace

// A screen that has finished loading and has nothing moving presents no frames: an indicator
// that turns out of sight, a fade at opacity 0 or a counter that repaints what it already shows
// would keep the processor and the graphics busy while the user only looks.
class TestScreensAtRest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyRouteHasALocation() {
    for (const RouteDef& route : RouteTable::instance().routes())
      QVERIFY2(locations().contains(route.name), qPrintable(route.name));
  }

  // Every route's screen in both widths, in a few windows side by side.
  void settledScreensPresentNoFrames() {
    const QList<RouteDef>& routes = RouteTable::instance().routes();
    if (qEnvironmentVariableIsSet(kWindowVariable)) {
      // One window's share.
      const QStringList window = qEnvironmentVariable(kWindowVariable).split(QLatin1Char(' '));
      QCOMPARE(window.size(), 2);
      const int share = window[1].toInt();
      QStringList mine;
      for (qsizetype i = share; i < routes.size(); i += kWindowsPerWidth)
        mine << locations().value(routes[i].name);
      const QStringList restless = restlessScreens(window[0].toInt(), mine);
      QVERIFY2(restless.isEmpty(), qPrintable(restless.join(QLatin1Char('\n'))));
      return;
    }
    QList<std::shared_ptr<QProcess>> windows;
    for (int width : {420, 1280}) {
      for (int share = 0; share < kWindowsPerWidth; ++share) {
        auto process = std::make_shared<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWindowVariable),
                   QStringLiteral("%1 %2").arg(width).arg(share));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("-silent"), QStringLiteral("settledScreensPresentNoFrames")});
        windows << process;
      }
    }
    QStringList failures;
    for (const std::shared_ptr<QProcess>& process : windows) {
      const bool ended = process->waitForFinished(120000);
      if (!ended) process->kill();
      if (!ended || process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        failures << process->processEnvironment().value(QString::fromLatin1(kWindowVariable)) +
                        QStringLiteral(":\n") + QString::fromUtf8(process->readAll());
    }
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
    QTest::qWait(500);
    int presented = 0;
    const QString seen = framesInASecond(screen, presented);
    QVERIFY2(presented == 0, qPrintable(seen));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestScreensAtRest)
#include "tst_screens_at_rest.moc"
