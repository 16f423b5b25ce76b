#include <QSignalSpy>
#include <QtTest>
#include <climits>

#include "core/connectivity/connectivity_bloc.h"
#include "core/session/session_manager.h"
#include "core/transport/http/api_exception.h"
#include "features/auth/data/auth_session_renewal.h"
#include "features/auth/domain/auth_failure.h"
#include "support/connectivity/fake_connectivity_monitor.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/session/fake_auth_repository.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::exception_ptr)

namespace {
const qint64 kNow = 1700000000;  // the manual clock's start, in seconds

// An access token that expires `seconds` from the manual clock's start.
QString expiringIn(double seconds) {
  return makeTestJwt({{"uid", 5}, {"exp", double(kNow) + seconds}});
}
}  // namespace

// What the manager follows and renews through: a session cache on in-memory stores and a sign-in
// repository whose renewal hands out a token good for an hour.
struct SessionFixture {
  SessionFixture() {
    registry->registerSingleton(std::make_unique<UserAuthCache>(prefs, secrets));
    registry->registerSingleton<AuthRepository>(std::make_unique<FakeAuthRepository>(cache()));
    repo().next = {expiringIn(3600), QStringLiteral("r-renewed")};
  }
  UserAuthCache& cache() { return registry->get<UserAuthCache>(); }
  FakeAuthRepository& repo() {
    return static_cast<FakeAuthRepository&>(registry->get<AuthRepository>());
  }
  SessionRenewal renewal() { return authSessionRenewal(repo()); }

  MemoryPreferenceStore prefs;
  MemorySecretStore secrets;
  ScopedTestRegistry registry;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  FakeConnectivityMonitor* monitor = new FakeConnectivityMonitor({{ConnectionKind::wifi}});
  ConnectivityBloc connectivity{std::unique_ptr<ConnectivityMonitor>(monitor)};
};

class TestSessionManager : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // When the renewal runs for a session found at start: at once, by a timer, or never.
  void scheduleAtStart_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("refreshesAtOnce");
    QTest::addColumn<qint64>("timerMs");  // -1: no timer
    QTest::newRow("30 s left") << expiringIn(30) << true << qint64(-1);
    QTest::newRow("already expired") << expiringIn(-10) << true << qint64(-1);
    QTest::newRow("60.5 s left") << expiringIn(60.5) << true << qint64(-1);
    QTest::newRow("61 s left") << expiringIn(61) << false << qint64(1000);
    QTest::newRow("62 s left") << expiringIn(62) << false << qint64(2000);
    QTest::newRow("an hour left") << expiringIn(3600) << false << qint64(3540000);
    // Longer than a timer can hold: clamped, never wrapped into an immediate renewal.
    QTest::newRow("30 days left") << expiringIn(30 * 86400) << false << qint64(INT_MAX);
    QTest::newRow("no exp claim") << makeTestJwt({{"uid", 5}}) << false << qint64(-1);
    QTest::newRow("not a JWT") << QStringLiteral("opaque") << false << qint64(-1);
  }
  void scheduleAtStart() {
    QFETCH(QString, token);
    QFETCH(bool, refreshesAtOnce);
    QFETCH(qint64, timerMs);
    SessionFixture f;
    awaitTask(f.cache().saveAuthInfo(token, QStringLiteral("r1")));
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock);
    manager.start();

    if (refreshesAtOnce) {
      QTRY_COMPARE(f.repo().refreshTokensUsed, QStringList{"r1"});
      // The renewed token (an hour) is scheduled in turn.
      QTRY_COMPARE(manager.pendingRefreshDelay(), std::optional(3540000ms));
      QVERIFY(f.cache().hasLogin());
      QCOMPARE(f.cache().refreshToken(), QStringLiteral("r-renewed"));
    } else {
      QCoreApplication::processEvents();
      QCOMPARE(f.repo().refreshTokensUsed, QStringList());
      QCOMPARE(manager.pendingRefreshDelay(),
               timerMs < 0 ? std::nullopt : std::optional(std::chrono::milliseconds(timerMs)));
    }
  }

  void timerRenewsTheSession() {
    SessionFixture f;
    awaitTask(f.cache().saveAuthInfo(expiringIn(62), QStringLiteral("r1")));
    // Same rule, shorter durations: the 2 s that would be left become 20 ms.
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock, {61980ms, 10ms});
    manager.start();
    QCOMPARE(manager.pendingRefreshDelay(), std::optional(20ms));
    QTRY_COMPARE(f.repo().refreshTokensUsed, QStringList{"r1"});
    QTRY_VERIFY(manager.pendingRefreshDelay().has_value());
    QVERIFY(f.cache().hasLogin());
  }

  // A renewal the server refuses, or one without a refresh token, signs the user out; nothing
  // stays scheduled.
  void refusedRenewalSignsOut_data() {
    QTest::addColumn<std::optional<QString>>("refreshToken");
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::newRow("refused") << std::optional<QString>("r1")
                             << std::make_exception_ptr(SessionExpiredFailure());
    QTest::newRow("answer not understood")
        << std::optional<QString>("r1") << std::make_exception_ptr(UnknownFailure());
    QTest::newRow("no refresh token") << std::optional<QString>() << std::exception_ptr();
  }
  void refusedRenewalSignsOut() {
    QFETCH(std::optional<QString>, refreshToken);
    QFETCH(std::exception_ptr, failure);
    SessionFixture f;
    f.repo().failure = failure;
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), refreshToken));
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock);
    QSignalSpy changes(&f.cache(), &UserAuthCache::loginStateChanged);
    manager.start();
    QTRY_VERIFY(!f.cache().loginState());
    QCOMPARE(changes.size(), 1);
    // Signed out in memory at once; the store removes the tokens behind it, one after the other.
    QTRY_VERIFY(f.secrets.values.isEmpty());
    QCOMPARE(manager.pendingRefreshDelay(), std::nullopt);
    QCOMPARE(f.repo().refreshTokensUsed.size(), 1);
  }

  // The server granted a renewal but the keyring cannot keep the new tokens (it answered too late):
  // the session goes on with them in memory, the failure is logged, and they are written again
  // once the keyring works.
  void storeFailureAfterRenewalKeepsTheSession() {
    SessionFixture f;
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), QStringLiteral("r1")));
    f.cache().setTokenRewriteDelay(20ms);
    f.secrets.failWrites = true;
    LogCapture console{"tarvolt.console"};
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock);
    QSignalSpy changes(&f.cache(), &UserAuthCache::loginStateChanged);
    QSignalSpy ended(&manager, &SessionManager::renewalEnded);
    manager.start();
    QTRY_COMPARE(ended.size(), 1);
    QVERIFY(f.cache().loginState());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(f.cache().accessToken(), expiringIn(3600));
    QCOMPARE(f.cache().refreshToken(), QStringLiteral("r-renewed"));
    QVERIFY(!manager.retryPending());
    QVERIFY(manager.pendingRefreshDelay().has_value());
    QVERIFY2(console.contains("renewed tokens could not be stored"),
             qPrintable(console.lines.join('\n')));
    QVERIFY(f.cache().tokenRewritePending());

    f.secrets.failWrites = false;
    QTRY_COMPARE(f.secrets.values.value("REFRESH_TOKEN"), QStringLiteral("r-renewed"));
    QCOMPARE(f.secrets.values.value("ACCESS_TOKEN"), expiringIn(3600));
    QVERIFY(!f.cache().tokenRewritePending());
    QVERIFY(f.cache().loginState());
  }

  void networkFailureKeepsTheSession_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::newRow("network") << std::make_exception_ptr(NetworkFailure());
    QTest::newRow("server unreachable (transport)") << std::make_exception_ptr(
        ApiException(std::nullopt, "connection refused", ApiExceptionCategory::network));
    QTest::newRow("server failing (transport)")
        << std::make_exception_ptr(ApiException(503, "down", ApiExceptionCategory::server));
  }
  // The server out of reach is no reason to end a session: the renewal is tried again every
  // retry period and at once when connectivity returns, until it succeeds.
  void networkFailureKeepsTheSession() {
    QFETCH(std::exception_ptr, failure);
    SessionFixture f;
    f.repo().failure = failure;
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), QStringLiteral("r1")));
    SessionManager manager(f.cache(), f.renewal(), &f.connectivity, f.clock);
    QSignalSpy changes(&f.cache(), &UserAuthCache::loginStateChanged);
    manager.start();
    QTRY_VERIFY(manager.retryPending());
    QCOMPARE(manager.pendingRefreshDelay(), std::optional(30000ms));
    QVERIFY(f.cache().loginState());
    QCOMPARE(f.secrets.values.value(QStringLiteral("REFRESH_TOKEN")), QStringLiteral("r1"));

    // Connectivity drops and comes back: tried again at once (5 s after the last attempt).
    f.monitor->goOffline();
    QTest::qWait(10);
    QCOMPARE(f.repo().refreshTokensUsed.size(), 1);
    f.clock->advanceMs(6000);
    f.repo().failure = nullptr;
    f.monitor->goOnline();
    QTRY_COMPARE(f.repo().refreshTokensUsed.size(), 2);
    QTRY_VERIFY(!manager.retryPending());
    QCOMPARE(f.cache().refreshToken(), QStringLiteral("r-renewed"));
    QVERIFY(changes.isEmpty());
  }

  void retryTimerTriesAgainUntilRefused() {
    SessionFixture f;
    f.repo().failure = std::make_exception_ptr(NetworkFailure());
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), QStringLiteral("r1")));
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock, {60s, 0ms, 0ms, 20ms});
    manager.start();
    QTRY_VERIFY(f.repo().refreshTokensUsed.size() >= 3);
    QVERIFY(f.cache().loginState());
    f.repo().failure = std::make_exception_ptr(SessionExpiredFailure());
    QTRY_VERIFY(!f.cache().loginState());
    QCOMPARE(manager.pendingRefreshDelay(), std::nullopt);
  }

  // A renewal whose session ended while it ran changes nothing, even when it fails: the user
  // who is signed in now stays signed in, the old tokens never come back, and the new session
  // gets its own renewal.
  void renewalOutlivingItsSession_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("otherLifetime");  // seconds; 0: nobody signs in again
    QTest::newRow("renewed, signed out meanwhile") << false << 0.0;
    QTest::newRow("renewed, another sign-in meanwhile") << false << 7200.0;
    QTest::newRow("refused, another sign-in meanwhile") << true << 7200.0;
    QTest::newRow("another sign-in whose token is due at once") << false << 30.0;
  }
  void renewalOutlivingItsSession() {
    QFETCH(bool, refused);
    QFETCH(double, otherLifetime);
    const bool signInAgain = otherLifetime > 0;
    SessionFixture f;
    // The first renewal's answer comes once the session it was for has gone.
    f.repo().held = true;
    if (refused) f.repo().failure = std::make_exception_ptr(SessionExpiredFailure());
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), QStringLiteral("r1")));
    // No spacing: the second session's renewal is due while the first one still runs.
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock, {60s, 1s, 0ms, 30s});
    QSignalSpy ended(&manager, &SessionManager::renewalEnded);
    manager.start();
    QCOMPARE(f.repo().refreshTokensUsed, QStringList{"r1"});
    awaitTask(f.cache().clearTokens());
    const QString other = expiringIn(otherLifetime);
    if (signInAgain) awaitTask(f.cache().saveAuthInfo(other, QStringLiteral("r-other")));
    f.repo().held = false;
    QTRY_VERIFY(!ended.isEmpty());  // the first renewal has answered
    QCOMPARE(f.cache().loginState(), signInAgain);
    if (otherLifetime == 30.0) {
      // Renewed in its turn, once the first renewal let go.
      QTRY_COMPARE(f.repo().refreshTokensUsed, (QStringList{"r1", "r-other"}));
      QTRY_COMPARE(f.cache().refreshToken(), QStringLiteral("r-renewed"));
      return;
    }
    QCOMPARE(f.cache().accessToken(), signInAgain ? other : QString());
    QCOMPARE(f.secrets.values.value(QStringLiteral("REFRESH_TOKEN")),
             signInAgain ? QStringLiteral("r-other") : QString());
    QCOMPARE(manager.pendingRefreshDelay(), signInAgain ? std::optional(7140000ms) : std::nullopt);
  }

  void renewalSpacing_data() {
    QTest::addColumn<double>("renewedLifetime");  // seconds, by the client's clock
    QTest::addColumn<qint64>("nextMs");
    QTest::newRow("an hour") << 3600.0 << qint64(3540000);
    QTest::newRow("shorter than the margin: half its life") << 30.0 << qint64(15000);
    QTest::newRow("half its life is under the spacing") << 8.0 << qint64(5000);
    QTest::newRow("client clock ahead: already expired") << -120.0 << qint64(5000);
  }
  // However short the tokens the server hands out, renewals never follow each other without
  // pause.
  void renewalSpacing() {
    QFETCH(double, renewedLifetime);
    QFETCH(qint64, nextMs);
    SessionFixture f;
    f.repo().next = {expiringIn(renewedLifetime), QStringLiteral("r-renewed")};
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), QStringLiteral("r1")));
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock);
    manager.start();
    QTRY_COMPARE(f.repo().refreshTokensUsed.size(), 1);
    QTRY_COMPARE(manager.pendingRefreshDelay(), std::optional(std::chrono::milliseconds(nextMs)));
    QTest::qWait(20);
    QCOMPARE(f.repo().refreshTokensUsed.size(), 1);
  }

  // A call that would carry an expired token waits for the renewal that is due and goes out
  // with the new token; when the renewal cannot reach the server, the call is told not to go.
  void callWithAnExpiredTokenAwaitsTheRenewal_data() {
    QTest::addColumn<bool>("reachable");
    QTest::newRow("renewed") << true;
    QTest::newRow("server still out of reach") << false;
  }
  void callWithAnExpiredTokenAwaitsTheRenewal() {
    QFETCH(bool, reachable);
    SessionFixture f;
    f.repo().failure = std::make_exception_ptr(NetworkFailure());
    awaitTask(f.cache().saveAuthInfo(expiringIn(61), QStringLiteral("r1")));
    SessionManager manager(f.cache(), f.renewal(), &f.connectivity, f.clock);
    manager.start();
    QCOMPARE(manager.pendingRefreshDelay(), std::optional(1000ms));
    // Still fresh: a call goes straight out.
    QVERIFY(awaitTask(f.cache().awaitUsableAccessToken()));
    QCOMPARE(f.repo().refreshTokensUsed.size(), 0);

    // The machine slept past the token's end; the timer has not fired yet.
    f.clock->advanceMs(120000);
    if (reachable) f.repo().failure = nullptr;
    QCOMPARE(awaitTask(f.cache().awaitUsableAccessToken()), reachable);
    QCOMPARE(f.repo().refreshTokensUsed.size(), 1);
    QVERIFY(f.cache().loginState());
    QCOMPARE(f.cache().refreshToken(), reachable ? QStringLiteral("r-renewed") : "r1");
    QCOMPARE(manager.retryPending(), !reachable);
  }

  void signOutCancelsAndSignInSchedulesAgain() {
    SessionFixture f;
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock);
    manager.start();
    QCOMPARE(manager.pendingRefreshDelay(), std::nullopt);  // signed out: idle

    awaitTask(f.cache().saveAuthInfo(expiringIn(3600), QStringLiteral("r1")));
    QCOMPARE(manager.pendingRefreshDelay(), std::optional(3540000ms));
    awaitTask(f.cache().clearTokens());
    QCOMPARE(manager.pendingRefreshDelay(), std::nullopt);
    awaitTask(f.cache().saveAuthInfo(expiringIn(7200), QStringLiteral("r2")));
    QCOMPARE(manager.pendingRefreshDelay(), std::optional(7140000ms));
    QCOMPARE(f.repo().refreshTokensUsed, QStringList());
  }

  // A token that is about to expire right after sign-in is renewed with the refresh token that
  // came with it, and the user stays signed in.
  void signInWithShortTokenRenewsWithItsRefreshToken() {
    SessionFixture f;
    SessionManager manager(f.cache(), f.renewal(), nullptr, f.clock);
    manager.start();
    QSignalSpy changes(&f.cache(), &UserAuthCache::loginStateChanged);
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), QStringLiteral("r-from-sign-in")));
    QTRY_COMPARE(f.repo().refreshTokensUsed, QStringList{"r-from-sign-in"});
    QTRY_COMPARE(f.cache().refreshToken(), QStringLiteral("r-renewed"));
    QVERIFY(f.cache().loginState());
    QCOMPARE(changes.size(), 1);
    // The cache takes the renewed tokens at once and the store writes them behind it, one
    // after the other, each when the store answers: the store has them a few turns later.
    QTRY_COMPARE(f.secrets.values.value(QStringLiteral("REFRESH_TOKEN")),
                 QStringLiteral("r-renewed"));
    QCOMPARE(f.secrets.values.value(QStringLiteral("ACCESS_TOKEN")), f.cache().accessToken());
  }
};

QTEST_GUILESS_MAIN(TestSessionManager)
#include "tst_session_manager.moc"
