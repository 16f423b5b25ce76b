/*
 * Checks that the login cache keeps the last account as a plain preference and the password only
 * in the secret store, that forgetting the password leaves the account in place, and that a secret
 * store refusing writes makes rememberLogin fail. Each test builds the cache on fresh in-memory
 * stores, so nothing carries over from one test to the next.
 */
#include <QtTest>

#include "core/repositories/user_login_cache.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"

class TestUserLoginCache : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void rememberAndForget() {
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    UserLoginCache cache(prefs, secrets);
    QCOMPARE(cache.lastLoginAccount(), QString());
    QCOMPARE(awaitTask(cache.lastLoginPassword()), QString());

    awaitTask(cache.rememberLogin(QStringLiteral("picker01"), QStringLiteral("密码 1")));
    QCOMPARE(prefs.values.value(QStringLiteral("LAST_LOGIN_ACCOUNT")), QStringLiteral("picker01"));
    QVERIFY(!prefs.values.contains(QStringLiteral("LAST_LOGIN_PASSWORD")));  // never in plain text
    QCOMPARE(awaitTask(cache.lastLoginPassword()), QStringLiteral("密码 1"));

    awaitTask(cache.forgetPassword());
    QCOMPARE(cache.lastLoginAccount(), QStringLiteral("picker01"));
    QCOMPARE(awaitTask(cache.lastLoginPassword()), QString());
  }

  void failingSecretStoreFailsTheCall() {
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    // Set before the cache is built, so the first write to the secret store fails; the error must
    // come out of the awaited task as a SecretStoreError.
    secrets.failWrites = true;
    UserLoginCache cache(prefs, secrets);
    QVERIFY_THROWS_EXCEPTION(SecretStoreError, awaitTask(cache.rememberLogin("picker01", "pw")));
  }
};

QTEST_GUILESS_MAIN(TestUserLoginCache)
#include "tst_user_login_cache.moc"
