#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "app_router/route_table.h"
#include "core/outbox/outbox_setup.h"
#include "core/registry/service_registry.h"
#include "init.h"
#include "support/app/demo_app_window.h"

namespace {

// The application's window over the demo server with every key start-up registers (those the demo
// client has not registered already) and an outbox of its own: each page finds what it finds in
// the program.
struct OutboxFolder {
  QTemporaryDir dir;
};

struct FullApp : OutboxFolder, DemoAppWindow {
  explicit FullApp(int width)
      : DemoAppWindow(width, 760, Brightness::Light, QStringLiteral("zh_CN"),
                      [this](DemoClient& c) {
                        ServiceRegistry& r = c.registry();
                        const QList<StartupRegistration> keys =
                            app_init::applicationKeys(StartupEnvironment());
                        for (const StartupRegistration& key : keys) {
                          try {
                            key.registerKey(r);
                          } catch (const RegistryError&) {
                            // The demo client's own key (the API client, the sign-in).
                          }
                        }
                        OutboxOptions options;
                        options.databasePath = dir.filePath(QStringLiteral("outbox.sqlite"));
                        awaitTask(initOutbox(r, std::move(options)));
                        for (const StartupRegistration& key : keys)
                          if (key.makeForOutbox) key.makeForOutbox(r);
                      }) {}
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

  void settledScreenPresentsNoFrames_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");
    for (const RouteDef& route : RouteTable::instance().routes())
      for (int width : {420, 1280})
        QTest::addRow("%s %d", qPrintable(route.name), width)
            << locations().value(route.name) << width;
  }
  void settledScreenPresentsNoFrames() {
    QFETCH(QString, location);
    QFETCH(int, width);
    QVERIFY(!location.isEmpty());
    FullApp screen(width);
    QVERIFY(screen.window);
    const QJsonArray waves = screen.client.server().store().all(QStringLiteral("waves"));
    QVERIFY(!waves.isEmpty());
    location.replace(QStringLiteral("%wave"), waves.first().toObject().value("id").toString());

    screen.app->router()->go(location);
    // The page slides in, asks the demo server (which answers at once) and shows the answer;
    // then it rests. On a busy machine the answer may come late: the screen has three seconds
    // to show one whole second without a frame, which an indicator or an animation that runs
    // on forever never does.
    QTest::qWait(1500);
    int presented = 0;
    for (int second = 0; second < 3; ++second) {
      QSignalSpy frames(screen.window, &QQuickWindow::frameSwapped);
      QTest::qWait(1000);
      presented = int(frames.count());
      if (presented == 0) break;
    }
    QVERIFY2(
        presented == 0,
        qPrintable(
            QStringLiteral("%1 frames in the last second; turning: %2")
                .arg(presented)
                .arg(turningIndicators(screen.window->contentItem()).join(QStringLiteral(", ")))));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestScreensAtRest)
#include "tst_screens_at_rest.moc"
