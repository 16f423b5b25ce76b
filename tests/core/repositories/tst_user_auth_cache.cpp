/*
 * Tests UserAuthCache over in-memory preference and secret stores that log their operations and
 * can be made to fail on chosen keys, on reads or on writes. awaitTask drives each coroutine to
 * completion. The cases cover creating and reusing the device id, moving tokens left in
 * preferences into the secret store during init, reading a stored session, deriving the user id
 * from the token's uid claim, and the order of writes and signals on sign-in, renewal and
 * sign-out. They also cover session generations that drop stale renewals and how store failures
 * surface. Log checks run only when Logger::enabled() is true.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/repositories/user_auth_cache.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"

// Needed so the userId column can carry an optional 64-bit id.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
// The same key names are used in both the preference store and the secret store.
const QString kAccess = QStringLiteral("ACCESS_TOKEN");
const QString kRefresh = QStringLiteral("REFRESH_TOKEN");
// A cell of the legacy-move table: "-" stands for a key that is not there at all.
const QString kAbsent = QStringLiteral("-");

// A "-" cell leaves the key out, while "" stores an empty value, so the table can tell "missing"
// from "empty". cell maps a missing key back to "-".
void put(QHash<QString, QString>& values, const QString& key, const QString& value) {
  if (value != kAbsent) values.insert(key, value);
}
QString cell(const QHash<QString, QString>& values, const QString& key) {
  return values.value(key, kAbsent);
}
}  // namespace

class TestUserAuthCache : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The id is 20 characters long, is stored under DEVICE_ID, and is reused by a later instance on
  // the same store. A stored empty value is treated as missing, so a new id is made and written.
  void deviceIdIsMadeOnceAndReused() {
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    UserAuthCache first(prefs, secrets);
    awaitTask(first.init());
    QCOMPARE(first.deviceId().size(), 20);
    QCOMPARE(prefs.values.value(QStringLiteral("DEVICE_ID")), first.deviceId());

    UserAuthCache later(prefs, secrets);
    awaitTask(later.init());
    QCOMPARE(later.deviceId(), first.deviceId());

    prefs.values.insert(QStringLiteral("DEVICE_ID"), QString());  // empty counts as none
    UserAuthCache again(prefs, secrets);
    awaitTask(again.init());
    QCOMPARE(again.deviceId().size(), 20);
    QCOMPARE(prefs.values.value(QStringLiteral("DEVICE_ID")), again.deviceId());
  }

  // A failed write of DEVICE_ID does not fail init; the generated id still serves this run and the
  // failure is logged.
  void deviceIdThatCannotBeStoredStillServesThisRun() {
    MemoryPreferenceStore prefs;
    prefs.failingKeys << QStringLiteral("DEVICE_ID");
    MemorySecretStore secrets;
    UserAuthCache cache(prefs, secrets);
    LogCapture log;
    awaitTask(cache.init());
    QCOMPARE(cache.deviceId().size(), 20);
    if (Logger::enabled()) QVERIFY(log.contains(QStringLiteral("cannot store the device id")));
  }

  // The first four columns seed the stores; the last two are the expected secret values after
  // init. A legacy value is moved only where the secret store has no non-empty value. For example,
  // in "empty secret counts as none" old-a replaces "" while new-r is kept.
  void legacyTokensMoveToTheSecretStore_data() {
    QTest::addColumn<QString>("prefAccess");
    QTest::addColumn<QString>("prefRefresh");
    QTest::addColumn<QString>("secretAccess");
    QTest::addColumn<QString>("secretRefresh");
    QTest::addColumn<QString>("movedAccess");
    QTest::addColumn<QString>("movedRefresh");

    QTest::newRow("only legacy") << "old-a"
                                 << "old-r" << kAbsent << kAbsent << "old-a"
                                 << "old-r";
    QTest::newRow("newer access token kept") << "old-a"
                                             << "old-r"
                                             << "new-a" << kAbsent << "new-a"
                                             << "old-r";
    QTest::newRow("empty secret counts as none") << "old-a" << kAbsent << ""
                                                 << "new-r"
                                                 << "old-a"
                                                 << "new-r";
    // An empty legacy access token is not moved. The key still existed, so its removal is still
    // logged.
    QTest::newRow("empty legacy access alone")
        << "" << kAbsent << kAbsent << kAbsent << kAbsent << kAbsent;
    QTest::newRow("no legacy keys") << kAbsent << kAbsent << "new-a"
                                    << "new-r"
                                    << "new-a"
                                    << "new-r";
  }
  void legacyTokensMoveToTheSecretStore() {
    QFETCH(QString, prefAccess);
    QFETCH(QString, prefRefresh);
    QFETCH(QString, secretAccess);
    QFETCH(QString, secretRefresh);
    QFETCH(QString, movedAccess);
    QFETCH(QString, movedRefresh);
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    put(prefs.values, kAccess, prefAccess);
    put(prefs.values, kRefresh, prefRefresh);
    put(secrets.values, kAccess, secretAccess);
    put(secrets.values, kRefresh, secretRefresh);

    UserAuthCache cache(prefs, secrets);
    awaitTask(cache.init());

    QCOMPARE(cell(secrets.values, kAccess), movedAccess);
    QCOMPARE(cell(secrets.values, kRefresh), movedRefresh);
    // Both legacy keys are always gone from preferences after init.
    QVERIFY(!prefs.values.contains(kAccess));
    QVERIFY(!prefs.values.contains(kRefresh));
    // If either legacy key existed, removals of both keys are logged in this order, even when only
    // one was present. If neither existed, nothing is removed.
    if (prefAccess != kAbsent || prefRefresh != kAbsent) {
      QCOMPARE(prefs.log.filter(QStringLiteral("remove")),
               QStringList({"remove ACCESS_TOKEN", "remove REFRESH_TOKEN"}));
    } else {
      QVERIFY(prefs.log.filter(QStringLiteral("remove")).isEmpty());
    }
    // The token read that follows sees the moved tokens.
    const QString expectAccess = movedAccess == kAbsent ? QString() : movedAccess;
    QCOMPARE(cache.accessToken(), expectAccess);
    QCOMPARE(cache.hasLogin(), !expectAccess.isEmpty());
    QCOMPARE(cache.loginState(), !expectAccess.isEmpty());
  }

  // init reads the secret store: uid becomes userId, exp becomes accessTokenExpiresAt in UTC, and
  // one loginStateChanged(true) is emitted. The spy is attached before init so it sees that
  // signal.
  void storedSessionIsReadAtStart() {
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    secrets.values.insert(kAccess, makeTestJwt({{"uid", 42}, {"exp", 1700000100}}));
    secrets.values.insert(kRefresh, QStringLiteral("r1"));
    UserAuthCache cache(prefs, secrets);
    QSignalSpy changes(&cache, &UserAuthCache::loginStateChanged);
    awaitTask(cache.init());
    QCOMPARE(cache.userId(), std::optional<qint64>(42));
    QCOMPARE(cache.refreshToken(), QStringLiteral("r1"));
    QCOMPARE(cache.accessTokenExpiresAt(),
             std::optional(QDateTime::fromSecsSinceEpoch(1700000100, Qt::UTC)));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
  }

  // The user id follows the token's "uid" claim; a token that does not give one keeps the
  // previous id, still counts as signed in, and never reaches the log.
  void userIdFromToken_data() {
    // Numbers above 2^53 and the full signed 64-bit range must come through exactly. Decimal text
    // is accepted only if it is a plain integer that fits in 64 bits; a fraction, leading blank,
    // empty text or overflow is rejected.
    QTest::addColumn<QString>("token");
    QTest::addColumn<std::optional<qint64>>("userId");
    QTest::addColumn<QString>("logged");
    const std::optional<qint64> previous = 7;
    QTest::newRow("uid") << makeTestJwt({{"uid", 42}}) << std::optional<qint64>(42) << QString();
    QTest::newRow("uid above 2^53") << makeTestJwt({{"uid", qint64(9007199254740993)}})
                                    << std::optional<qint64>(9007199254740993) << QString();
    QTest::newRow("no uid") << makeTestJwt({{"sub", "x"}}) << previous
                            << "UserID not found in JWT payload";
    // The server writes 64-bit integers as decimal text.
    QTest::newRow("uid as text") << makeTestJwt({{"uid", "42"}}) << std::optional<qint64>(42)
                                 << QString();
    QTest::newRow("uid as 64-bit text")
        << makeTestJwt({{"uid", "9223372036854775807"}})
        << std::optional<qint64>(9223372036854775807LL) << QString();
    QTest::newRow("uid as negative text")
        << makeTestJwt({{"uid", "-3"}}) << std::optional<qint64>(-3) << QString();
    QTest::newRow("uid text beyond 64 bits")
        << makeTestJwt({{"uid", "9223372036854775808"}}) << previous << "parse jwt payload failed";
    QTest::newRow("uid text with a fraction")
        << makeTestJwt({{"uid", "4.2"}}) << previous << "parse jwt payload failed";
    QTest::newRow("uid text with blanks")
        << makeTestJwt({{"uid", " 42"}}) << previous << "parse jwt payload failed";
    QTest::newRow("uid empty text")
        << makeTestJwt({{"uid", ""}}) << previous << "parse jwt payload failed";
    QTest::newRow("uid is a flag")
        << makeTestJwt({{"uid", true}}) << previous << "parse jwt payload failed";
    QTest::newRow("uid is fractional")
        << makeTestJwt({{"uid", 4.5}}) << previous << "parse jwt payload failed";
    QTest::newRow("not a JWT") << QStringLiteral("opaque-session-secret") << previous
                               << "parse jwt payload failed";
    QTest::newRow("payload not JSON")
        << QStringLiteral("aaa.bm90IGpzb24.sig") << previous << "parse jwt payload failed";
  }
  // The cache is first given a token with uid 7, so rows that cannot yield an id show that the
  // previous id is kept.
  void userIdFromToken() {
    QFETCH(QString, token);
    QFETCH(std::optional<qint64>, userId);
    QFETCH(QString, logged);
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    UserAuthCache cache(prefs, secrets);
    awaitTask(cache.saveAccessToken(makeTestJwt({{"uid", 7}})));

    LogCapture log;
    awaitTask(cache.saveAccessToken(token));
    QCOMPARE(cache.userId(), userId);
    QVERIFY(cache.hasLogin());
    QCOMPARE(secrets.values.value(kAccess), token);
    if (Logger::enabled() && !logged.isEmpty())
      QVERIFY2(log.contains(logged), qPrintable(log.lines.join('\n')));
    // No log line may contain the token text, whatever the outcome.
    for (const QString& line : log.lines) QVERIFY(!line.contains(token));
  }

  // saveAuthInfo sets the in-memory fields before its store writes finish. A renewal while signed
  // in does not signal, and a nullopt refresh token is stored as empty text rather than deleted.
  // clearTokens signals false and deletes both keys. A second clear signals nothing, and
  // saveRefreshToken then writes the current empty refresh token.
  void saveAndClearSequence() {
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    UserAuthCache cache(prefs, secrets);
    awaitTask(cache.init());
    QSignalSpy changes(&cache, &UserAuthCache::loginStateChanged);
    const QString first = makeTestJwt({{"uid", 1}});
    const QString renewed = makeTestJwt({{"uid", 1}, {"exp", 1800000000}});

    // Fields change before the store answers.
    auto signIn = cache.saveAuthInfo(first, QStringLiteral("r1"));
    QCOMPARE(cache.accessToken(), first);
    QCOMPARE(cache.refreshToken(), QStringLiteral("r1"));
    awaitTask(std::move(signIn));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(secrets.values.value(kAccess), first);
    QCOMPARE(secrets.values.value(kRefresh), QStringLiteral("r1"));

    // A refresh while signed in stores new tokens without telling the observers.
    awaitTask(cache.saveAuthInfo(renewed, std::nullopt));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(cache.refreshToken(), QString());
    QCOMPARE(secrets.values.value(kRefresh, kAbsent), QString());  // stored empty

    awaitTask(cache.clearTokens());
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
    QVERIFY(!cache.hasLogin());
    QCOMPARE(cache.userId(), std::nullopt);
    QCOMPARE(cache.refreshToken(), QString());
    QVERIFY(!secrets.values.contains(kAccess));
    QVERIFY(!secrets.values.contains(kRefresh));

    awaitTask(cache.clearTokens());  // already signed out: nobody is told
    QCOMPARE(changes.size(), 2);

    awaitTask(cache.saveRefreshToken());
    QCOMPARE(secrets.values.value(kRefresh, kAbsent), QString());
  }

  // Observers woken by a sign-in find the whole session, and the writes keep their order.
  void signInIsPublishedWithBothTokens() {
    // The signal fires only after both tokens are set, and the secret store sees the access token
    // written before the refresh token.
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    UserAuthCache cache(prefs, secrets);
    QString refreshSeen = QStringLiteral("<not told>");
    connect(&cache, &UserAuthCache::loginStateChanged, this,
            [&] { refreshSeen = cache.refreshToken(); });
    awaitTask(cache.saveAuthInfo(makeTestJwt({{"uid", 1}}), QStringLiteral("r1")));
    QCOMPARE(refreshSeen, QStringLiteral("r1"));
    QCOMPARE(secrets.log, QStringList({"write ACCESS_TOKEN", "write REFRESH_TOKEN"}));
  }

  // Sign-ins and sign-outs start a new session generation; a renewal does not, and a renewal
  // that outlived its session stores nothing.
  void renewalOfAnEndedSessionIsDropped_data() {
    QTest::addColumn<bool>("signInAgain");
    QTest::newRow("signed out meanwhile") << false;
    QTest::newRow("someone else signed in meanwhile") << true;
  }
  // A renewal carrying the current generation succeeds and keeps the generation. After
  // clearTokens, optionally followed by a new sign-in, the generation is larger, so the old
  // renewal returns false and writes nothing. The cache and the stores reflect only the later
  // state.
  void renewalOfAnEndedSessionIsDropped() {
    QFETCH(bool, signInAgain);
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    UserAuthCache cache(prefs, secrets);
    const QString first = makeTestJwt({{"uid", 1}});
    awaitTask(cache.saveAuthInfo(first, QStringLiteral("r1")));
    const quint64 session = cache.sessionGeneration();
    QVERIFY(awaitTask(cache.saveRenewedAuthInfo(session, makeTestJwt({{"uid", 1}, {"exp", 2}}),
                                                QStringLiteral("r2"))));
    QCOMPARE(cache.sessionGeneration(), session);
    QCOMPARE(cache.refreshToken(), QStringLiteral("r2"));

    // The renewal's answer arrives after the session ended.
    awaitTask(cache.clearTokens());
    const QString other = makeTestJwt({{"uid", 2}});
    if (signInAgain) awaitTask(cache.saveAuthInfo(other, QStringLiteral("r-other")));
    QVERIFY(cache.sessionGeneration() > session);
    QVERIFY(!awaitTask(cache.saveRenewedAuthInfo(session, makeTestJwt({{"uid", 1}, {"exp", 3}}),
                                                 QStringLiteral("r3"))));
    QCOMPARE(cache.loginState(), signInAgain);
    QCOMPARE(cache.accessToken(), signInAgain ? other : QString());
    QCOMPARE(secrets.values.value(kAccess, kAbsent), signInAgain ? other : kAbsent);
    QCOMPARE(secrets.values.value(kRefresh, kAbsent),
             signInAgain ? QStringLiteral("r-other") : kAbsent);
  }

  // A sign-out during the renewal's store writes wins: nothing of the renewal stays behind.
  void signOutDuringTheRenewalsWritesWins() {
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    UserAuthCache cache(prefs, secrets);
    awaitTask(cache.saveAuthInfo(makeTestJwt({{"uid", 1}}), QStringLiteral("r1")));
    // The renewal task is created first, but its result is awaited only after clearTokens has
    // finished.
    auto renewal = cache.saveRenewedAuthInfo(cache.sessionGeneration(),
                                             makeTestJwt({{"uid", 1}, {"exp", 2}}), "r2");
    awaitTask(cache.clearTokens());
    QVERIFY(!awaitTask(std::move(renewal)));
    QVERIFY(!cache.loginState());
    QVERIFY(!secrets.values.contains(kAccess));
    QVERIFY(!secrets.values.contains(kRefresh));
  }

  // A failed secret write on sign-in surfaces as SecretStoreError from the awaited task.
  void storeFailures() {
    MemoryPreferenceStore prefs;
    MemorySecretStore secrets;
    UserAuthCache cache(prefs, secrets);
    secrets.failWrites = true;
    QVERIFY_THROWS_EXCEPTION(SecretStoreError,
                             awaitTask(cache.saveAuthInfo(QStringLiteral("a"), "r")));

    // A sign-out whose delete fails still signs out in memory and tells the observers, so no
    // screen stays open without a token; the caller still learns of the failure.
    secrets.failWrites = false;
    awaitTask(cache.saveAuthInfo(QStringLiteral("a"), QStringLiteral("r")));
    QVERIFY(cache.loginState());
    secrets.failWrites = true;
    QVERIFY_THROWS_EXCEPTION(SecretStoreError, awaitTask(cache.clearTokens()));
    QVERIFY(!cache.hasLogin());
    QVERIFY(!cache.loginState());

    MemoryPreferenceStore unreadable;
    unreadable.failReads = true;
    UserAuthCache starting(unreadable, secrets);
    // A failed preference read during init surfaces as PreferenceStoreError.
    QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, awaitTask(starting.init()));
  }
};

// Runs under a QCoreApplication, giving QSignalSpy and the tasks an event loop.
QTEST_GUILESS_MAIN(TestUserAuthCache)
#include "tst_user_auth_cache.moc"
