#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/preference/keychain_secret_store.h"
#include "support/session/await_task.h"

using namespace std::chrono_literals;

namespace {
// A secret service that takes every call and never answers, as a stuck keyring does.
class SilentService : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};
}  // namespace

// The keychain store against a secret service that never answers, on a private bus of its own
// (its own process: the platform's keychain library keeps the first session bus it meets).
class TestKeychainAnswerTime : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QProcess bus_;
  SilentService silent_;

 private Q_SLOTS:
  void initTestCase() {
    QFile config(dir_.filePath("bus.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n<type>session</type>\n<listen>unix:tmpdir=" +
        dir_.path().toUtf8() +
        "</listen>\n<auth>EXTERNAL</auth>\n<policy context=\"default\">\n"
        "<allow send_destination=\"*\" eavesdrop=\"true\"/>\n<allow eavesdrop=\"true\"/>\n"
        "<allow own=\"*\"/>\n</policy>\n</busconfig>\n");
    config.close();
    bus_.start("dbus-daemon",
               {"--nofork", "--print-address=1", "--config-file=" + config.fileName()});
    QVERIFY2(bus_.waitForStarted(), "dbus-daemon is needed");
    QTRY_VERIFY(bus_.canReadLine());
    const QString address = QString::fromUtf8(bus_.readLine()).trimmed();
    QDBusConnection connection = QDBusConnection::connectToBus(address, "silent");
    QVERIFY(connection.isConnected());
    QVERIFY(connection.registerService("org.freedesktop.secrets"));
    QVERIFY(connection.registerVirtualObject("/", &silent_, QDBusConnection::SubPath));
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
  }
  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus("silent");
    bus_.kill();
    bus_.waitForFinished();
  }

  // Every operation ends after the answer time with the "unavailable" failure, instead of
  // waiting for the bus's own time-out of 25 s.
  void noAnswerFailsInTime() {
    KeychainSecretStore store(QStringLiteral("tarvolt-test-silent"), 300ms);
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY_THROWS_EXCEPTION(SecretServiceUnavailable,
                             awaitTask(store.read(QStringLiteral("ACCESS_TOKEN"))));
    QVERIFY_THROWS_EXCEPTION(SecretServiceUnavailable,
                             awaitTask(store.write(QStringLiteral("ACCESS_TOKEN"), "token")));
    QVERIFY_THROWS_EXCEPTION(SecretServiceUnavailable,
                             awaitTask(store.remove(QStringLiteral("ACCESS_TOKEN"))));
    QVERIFY2(elapsed.elapsed() < 10000, qPrintable(QString::number(elapsed.elapsed())));
  }
};

QTEST_GUILESS_MAIN(TestKeychainAnswerTime)
#include "tst_keychain_answer_time.moc"
