#include <QUuid>
#include <QtTest>

#include "core/preference/keychain_secret_store.h"
#include "support/session/await_task.h"

// Talks to a real Secret Service. scripts/run-tests.sh provides one: a private D-Bus session with
// a throw-away unlocked keyring, so nothing here touches a developer's own keyring.
class TestKeychainSecretStore : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("TARVOLT_TEST_SESSION"))
      QSKIP("needs the private keyring session of scripts/run-tests.sh");
  }

  void writeReadDeleteRoundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("token") << QStringLiteral(
        "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjQyLCJleHAiOjE3MDAwMDAwMDB9.c2lnbmF0dXJl");
    QTest::newRow("non-ASCII password") << QStringLiteral("密码 pässwörd €😀");
    QTest::newRow("empty") << QString();
  }
  void writeReadDeleteRoundTrip() {
    QFETCH(QString, value);
    KeychainSecretStore store(uniqueService());
    const QString key = QStringLiteral("REFRESH_TOKEN");

    QCOMPARE(awaitTask(store.read(key)), std::nullopt);
    awaitTask(store.write(key, QStringLiteral("first")));
    awaitTask(store.write(key, value));  // overwrites
    QCOMPARE(awaitTask(store.read(key)), std::optional(value));

    // Another store object with the same service sees the same entry: it is really stored.
    KeychainSecretStore other(store.service());
    QCOMPARE(awaitTask(other.read(key)), std::optional(value));

    awaitTask(store.remove(key));
    QCOMPARE(awaitTask(store.read(key)), std::nullopt);
    awaitTask(store.remove(key));  // absent: no error
  }

  void keysAndServicesAreSeparate() {
    KeychainSecretStore a(uniqueService());
    KeychainSecretStore b(uniqueService());
    awaitTask(a.write(QStringLiteral("ACCESS_TOKEN"), QStringLiteral("a-access")));
    awaitTask(a.write(QStringLiteral("REFRESH_TOKEN"), QStringLiteral("a-refresh")));
    QCOMPARE(awaitTask(a.read(QStringLiteral("ACCESS_TOKEN"))),
             std::optional(QStringLiteral("a-access")));
    QCOMPARE(awaitTask(b.read(QStringLiteral("ACCESS_TOKEN"))), std::nullopt);
    awaitTask(a.remove(QStringLiteral("ACCESS_TOKEN")));
    QCOMPARE(awaitTask(a.read(QStringLiteral("REFRESH_TOKEN"))),
             std::optional(QStringLiteral("a-refresh")));
    awaitTask(a.remove(QStringLiteral("REFRESH_TOKEN")));
  }

 private:
  static QString uniqueService() {
    return QStringLiteral("tarvolt-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
};

QTEST_GUILESS_MAIN(TestKeychainSecretStore)
#include "tst_keychain_secret_store.moc"
