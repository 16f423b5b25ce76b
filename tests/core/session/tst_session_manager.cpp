#include <QSignalSpy>
#include <QtTest>
#include <climits>

#include "core/session/session_manager.h"
#include "support/session/await_task.h"
#include "support/session/fake_auth_repository.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

namespace {
const qint64 kNow = 1700000000;  // the manual clock's start, in seconds

// An access token that expires `seconds` from the manual clock's start.
QString expiringIn(double seconds) {
  return makeTestJwt({{"uid", 5}, {"exp", double(kNow) + seconds}});
}
}  // namespace

// The registry the manager looks into: a session cache on in-memory stores and a sign-in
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

  MemoryPreferenceStore prefs;
  MemorySecretStore secrets;
  ScopedTestRegistry registry;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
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
    SessionManager manager(f.clock);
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
    SessionManager manager(f.clock, 61980ms, 10ms);
    manager.start();
    QCOMPARE(manager.pendingRefreshDelay(), std::optional(20ms));
    QTRY_COMPARE(f.repo().refreshTokensUsed, QStringList{"r1"});
    QTRY_VERIFY(manager.pendingRefreshDelay().has_value());
    QVERIFY(f.cache().hasLogin());
  }

  // Any failed renewal signs the user out; nothing stays scheduled.
  void failedRenewalSignsOut_data() {
    QTest::addColumn<std::optional<QString>>("refreshToken");
    QTest::addColumn<std::optional<QString>>("failure");
    QTest::newRow("server unreachable")
        << std::optional<QString>("r1") << std::optional<QString>("network down");
    QTest::newRow("no refresh token") << std::optional<QString>() << std::optional<QString>();
  }
  void failedRenewalSignsOut() {
    QFETCH(std::optional<QString>, refreshToken);
    QFETCH(std::optional<QString>, failure);
    SessionFixture f;
    f.repo().failure = failure;
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), refreshToken));
    SessionManager manager(f.clock);
    QSignalSpy changes(&f.cache(), &UserAuthCache::loginStateChanged);
    manager.start();
    QTRY_VERIFY(!f.cache().loginState());
    QCOMPARE(changes.size(), 1);
    QVERIFY(f.secrets.values.isEmpty());
    QCOMPARE(manager.pendingRefreshDelay(), std::nullopt);
    QCOMPARE(f.repo().refreshTokensUsed.size(), 1);
  }

  void signOutCancelsAndSignInSchedulesAgain() {
    SessionFixture f;
    SessionManager manager(f.clock);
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
    SessionManager manager(f.clock);
    manager.start();
    QSignalSpy changes(&f.cache(), &UserAuthCache::loginStateChanged);
    awaitTask(f.cache().saveAuthInfo(expiringIn(30), QStringLiteral("r-from-sign-in")));
    QTRY_COMPARE(f.repo().refreshTokensUsed, QStringList{"r-from-sign-in"});
    QTRY_COMPARE(f.cache().refreshToken(), QStringLiteral("r-renewed"));
    QVERIFY(f.cache().loginState());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(f.secrets.values.value(QStringLiteral("REFRESH_TOKEN")), QStringLiteral("r-renewed"));
  }
};

QTEST_GUILESS_MAIN(TestSessionManager)
#include "tst_session_manager.moc"
