#include <QUuid>
#include <QtTest>

#include "core/preference/keychain_secret_store.h"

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

    QCOMPARE(QCoro::waitFor(store.read(key)), std::nullopt);
    QCoro::waitFor(store.write(key, QStringLiteral("first")));
    QCoro::waitFor(store.write(key, value));  // overwrites
    QCOMPARE(QCoro::waitFor(store.read(key)), std::optional(value));

    // Another store object with the same service sees the same entry: it is really stored.
    KeychainSecretStore other(store.service());
    QCOMPARE(QCoro::waitFor(other.read(key)), std::optional(value));

    QCoro::waitFor(store.remove(key));
    QCOMPARE(QCoro::waitFor(store.read(key)), std::nullopt);
    QCoro::waitFor(store.remove(key));  // absent: no error
  }

  void keysAndServicesAreSeparate() {
    KeychainSecretStore a(uniqueService());
    KeychainSecretStore b(uniqueService());
    QCoro::waitFor(a.write(QStringLiteral("ACCESS_TOKEN"), QStringLiteral("a-access")));
    QCoro::waitFor(a.write(QStringLiteral("REFRESH_TOKEN"), QStringLiteral("a-refresh")));
    QCOMPARE(QCoro::waitFor(a.read(QStringLiteral("ACCESS_TOKEN"))),
             std::optional(QStringLiteral("a-access")));
    QCOMPARE(QCoro::waitFor(b.read(QStringLiteral("ACCESS_TOKEN"))), std::nullopt);
    QCoro::waitFor(a.remove(QStringLiteral("ACCESS_TOKEN")));
    QCOMPARE(QCoro::waitFor(a.read(QStringLiteral("REFRESH_TOKEN"))),
             std::optional(QStringLiteral("a-refresh")));
    QCoro::waitFor(a.remove(QStringLiteral("REFRESH_TOKEN")));
  }

 private:
  static QString uniqueService() {
    return QStringLiteral("tarvolt-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
};

QTEST_GUILESS_MAIN(TestKeychainSecretStore)
#include "tst_keychain_secret_store.moc"
