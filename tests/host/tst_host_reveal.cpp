#include <QGuiApplication>
#include <QQuickWindow>
#include <QtTest>

#include "fake_entry.h"
#include "host_window.h"

// The host window on a real X server (Xvfb): it is not mapped while start-up runs and is on
// screen once the application's first frame is there.
class TestHostReveal : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void mapsTheWindowOnlyAtTheFirstFrame() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    FakeEntry entry;
    HostWindow host({{}, entry.entryPoint()});
    QSignalSpy revealed(&host, &HostWindow::revealed);
    QVERIFY(host.open("Tarvolt WMS", {10, 10}, {1280, 720}));
    QTRY_COMPARE(entry.starts, 1);
    QCoreApplication::processEvents();
    QVERIFY(!entry.window->isVisible());
    QVERIFY(!entry.window->isExposed());

    entry.releaseFirstFrame();
    QVERIFY(QTest::qWaitForWindowExposed(entry.window));
    QCOMPARE(revealed.count(), 1);
    QCOMPARE(entry.window->title(), QString("Tarvolt WMS"));
    QCOMPARE(entry.window->size(), QSize(1280, 720));
    // It draws: the first frame is the application's.
    QSignalSpy frames(entry.window.data(), &QQuickWindow::frameSwapped);
    entry.window->update();
    QTRY_VERIFY(frames.count() > 0);
    QCOMPARE(entry.window->grabWindow().pixelColor(5, 5), QColor("green"));
  }
};

QTEST_MAIN(TestHostReveal)
#include "tst_host_reveal.moc"
