/*
 * Drives HostWindow with a FakeEntry on the offscreen platform and checks the order of start-up.
 * Opening registers the plugins, the entry runs on a later turn of the event loop, and the window
 * stays hidden until the entry calls its firstFrame callback. The test reads the host's controller
 * for plugin names and next-frame callbacks, and reads what the entry recorded for its arguments
 * and environment. main sets QT_SCALE_FACTOR before the QGuiApplication is made, so the device
 * pixel ratio is 1.5 while the geometry stays in the logical pixels passed to open.
 */
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

#include "fake_entry.h"
#include "host_plugins.h"
#include "host_window.h"
#include "view_controller.h"

// The host window on the offscreen platform at a scale factor of 1.5 (set before the application
// object is made, in main below).
class TestHostWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensHiddenAndShowsAtTheFirstFrame() {
    FakeEntry entry;
    HostWindow host({{"a", "b c"}, entry.entryPoint()});
    QSignalSpy revealed(&host, &HostWindow::revealed);
    QVERIFY(host.open("Tarvolt WMS", {10, 10}, {1280, 720}));

    // The entry runs at the next turn of the loop, after the plugins are registered.
    QCOMPARE(entry.starts, 0);
    // The plugins are already registered, in this order, when open returns, even though the entry
    // has not run yet.
    QCOMPARE(host.controller()->pluginNames(),
             QStringList({host_plugins::kConnectivity, host_plugins::kSecureStorage,
                          host_plugins::kCrashReporting, host_plugins::kUrlLauncher}));
    QTRY_COMPARE(entry.starts, 1);
    QCOMPARE(entry.arguments, QStringList({"a", "b c"}));
    // Each environment hook is only checked to be set; none of them is called here.
    QVERIFY(entry.environment.makeConnectivityMonitor);
    QVERIFY(entry.environment.makeSecretStore);
    QVERIFY(entry.environment.openUrl);

    // Start-up still runs: nothing is on screen.
    QCoreApplication::processEvents();
    QVERIFY(entry.window);
    QVERIFY(!entry.window->isVisible());
    QCOMPARE(revealed.count(), 0);

    // The window is shown inside the firstFrame call itself, so the checks that follow need no
    // waiting.
    entry.releaseFirstFrame();
    QCOMPARE(host.window(), entry.window.data());
    QVERIFY(entry.window->isVisible());
    QCOMPARE(revealed.count(), 1);
    QCOMPARE(entry.window->title(), QString("Tarvolt WMS"));
    QCOMPARE(entry.window->geometry(), QRect(10, 10, 1280, 720));
    QCOMPARE(entry.window->devicePixelRatio(), 1.5);

    // Only the first frame reveals.
    QVERIFY(QTest::qWaitForWindowExposed(entry.window));
    // A further frame is asked for and the loop turned; revealed must still be 1.
    entry.window->update();
    QCoreApplication::processEvents();
    QCOMPARE(revealed.count(), 1);
  }

  // A callback queued before the reveal runs when the first frame is handed over, not when the
  // entry starts. One queued after the window is exposed runs at the next frame, and later frames
  // never run either callback again.
  void nextFrameCallbacksRunOnce() {
    FakeEntry entry;
    HostWindow host({{}, entry.entryPoint()});
    QVERIFY(host.open("Tarvolt WMS", {10, 10}, {1280, 720}));
    int beforeShown = 0;
    host.controller()->runAtNextFrame([&] { ++beforeShown; });
    QTRY_COMPARE(entry.starts, 1);
    QCOMPARE(beforeShown, 0);
    entry.releaseFirstFrame();
    QCOMPARE(beforeShown, 1);

    QVERIFY(QTest::qWaitForWindowExposed(entry.window));
    int whileShown = 0;
    host.controller()->runAtNextFrame([&] { ++whileShown; });
    QTRY_COMPARE(whileShown, 1);
    QSignalSpy frames(entry.window.data(), &QQuickWindow::frameSwapped);
    entry.window->update();
    QTRY_VERIFY(frames.count() > 0);
    // One more turn of the loop after the swap, so that a second run of either callback would be
    // counted.
    QCoreApplication::processEvents();
    QCOMPARE(whileShown, 1);
    QCOMPARE(beforeShown, 1);
  }
};

int main(int argc, char* argv[]) {
  qputenv("QT_SCALE_FACTOR", "1.5");
  QGuiApplication application(argc, argv);
  TestHostWindow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_host_window.moc"
