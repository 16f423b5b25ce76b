#include <QQuickWindow>
#include <QtTest>
#include <csignal>
#include <stdexcept>

#include "fake_entry.h"
#include "host_main.h"

// The whole program around a stand-in entry; each run makes its own application object.
class TestHostMain : public QObject {
  Q_OBJECT

  static int run(QList<QByteArray> arguments, ProjectSettings::EntryPoint entryPoint) {
    arguments.prepend("tarvolt_desk");
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = int(arguments.size());
    return hostMain(argc, argv.data(), std::move(entryPoint));
  }

 private Q_SLOTS:
  void endsWithZeroWhenTheWindowIsClosed() {
    FakeEntry entry;
    // The application ends start-up at once; the user closes the window once it shows.
    entry.onStart = [](FakeEntry& e) {
      QObject::connect(e.window, &QWindow::visibleChanged, e.window, [window = e.window] {
        QMetaObject::invokeMethod(window, &QWindow::close, Qt::QueuedConnection);
      });
      e.releaseFirstFrame();
    };
    QCOMPARE(run({"a", "b c"}, entry.entryPoint()), 0);
    QCOMPARE(entry.starts, 1);
    QCOMPARE(entry.arguments, QStringList({"a", "b c"}));
  }

  // Asked by the system to end (SIGTERM, SIGINT), the program ends as when its window is closed:
  // the event loop returns 0 and the application is torn down; the signal's own handling comes
  // back afterwards.
  void endsAsOnACloseWhenASignalAsksIt_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
  }
  void endsAsOnACloseWhenASignalAsksIt() {
    QFETCH(int, number);
    struct sigaction before = {};
    QCOMPARE(::sigaction(number, nullptr, &before), 0);
    FakeEntry entry;
    entry.onStart = [number](FakeEntry& e) {
      QObject::connect(e.window, &QWindow::visibleChanged, e.window,
                       [number] { std::raise(number); });
      e.releaseFirstFrame();
    };
    QCOMPARE(run({}, entry.entryPoint()), 0);
    QCOMPARE(entry.starts, 1);
    QVERIFY(!entry.window);
    struct sigaction after = {};
    QCOMPARE(::sigaction(number, nullptr, &after), 0);
    QVERIFY(after.sa_handler == before.sa_handler);
  }

  void endsWithOneWhenTheEntryFails() {
    const auto failing = [](QQmlApplicationEngine&,
                            app_entry::Launch) -> std::unique_ptr<app_entry::Run> {
      throw std::runtime_error("no view");
    };
    QCOMPARE(run({}, failing), 1);
  }

  void endsWithOneWhenTheApplicationHasNoWindow() {
    FakeEntry entry;
    entry.onStart = [](FakeEntry& e) { e.firstFrame(nullptr); };
    QCOMPARE(run({}, entry.entryPoint()), 1);
  }
};

QTEST_APPLESS_MAIN(TestHostMain)
#include "tst_host_main.moc"
