/*
 * Tests the sign-in repository against a scripted transport and in-memory preference and secret
 * stores. Each test builds a Fixture, queues answers on the transport, runs a repository or
 * page-controller coroutine to completion with awaitTask, then checks the calls the transport
 * recorded and what the token and login caches hold. initTestCase installs the cipher key in the
 * test environment and runs before every other slot. The failure tests map each ApiException
 * category to an AuthFailure kind, for both sign-in and renewal. Other tests check that a failed,
 * oversized or late answer leaves no session behind.
 */
#include <qcoro/qcorotimer.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/client_transport.h"
#include "core/config/environments.h"
#include "core/repositories/user_auth_cache.h"
#include "core/repositories/user_login_cache.h"
#include "core/transport/http/api_exception.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/data/password_cipher.h"
#include "features/auth/domain/auth_failure.h"
#include "features/auth/presentation/login_page_controller.h"
#include "support/api/scripted_transport.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"
#include "support/test_registry.h"

// Registered so these enums can serve as data-table columns read back with QFETCH.
Q_DECLARE_METATYPE(ApiExceptionCategory)
Q_DECLARE_METATYPE(AuthFailure::Kind)

namespace {

// Sixteen ASCII characters, so sixteen bytes in UTF-8, the length the cipher accepts; the tests
// also pass it to encryptPassword to predict the password the repository sends.
const QString kKey = QStringLiteral("TarvoltDemoKey16");

// A null refresh (the default) leaves the refresh_token field out entirely, while any non-null
// string, even an empty one, is inserted; renewalNeedsARefreshToken relies on the one-argument
// form.
QJsonObject tokensReply(const QString& access, const QString& refresh = QString()) {
  QJsonObject o{{"access_token", access}, {"token_type", "bearer"}};
  if (!refresh.isNull()) o.insert("refresh_token", refresh);
  return o;
}

// Members are built in declaration order, so the transport exists before ApiClient takes it and
// the login cache exists before the auth cache is given its address. Each test, and each pass of a
// loop, builds a new Fixture so no tokens or calls carry over.
struct Fixture {
  MemoryPreferenceStore prefs;
  MemorySecretStore secrets;
  ScriptedTransport transport;
  ApiClient api{transport};
  UserLoginCache logins{prefs, secrets};
  UserAuthCache tokens{prefs, secrets, &logins};
  // The remote data source is handed over as a unique_ptr, so the repository owns it; the two
  // caches come from the fixture.
  AuthRepositoryImpl repository{std::make_unique<AuthRemoteDataSource>(api.authenticationService()),
                                tokens, logins};
};

}  // namespace

class TestAuthRepository : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs once before all slots; _encryptPassword in passwordCipherKnownAnswers depends on this
  // value being set.
  void initTestCase() { Environments::setValuesForTesting({{"AES_KEY", kKey}}); }

  // Expected values made with an independent AES implementation (openssl enc -aes-128-cbc, key
  // and IV both the key's bytes).
  void passwordCipherKnownAnswers_data() {
    // The rows cover empty input, one byte, one short of a block, exactly one block and multi-byte
    // characters; the 16-byte row yields a longer cipher because padding then adds a whole extra
    // block.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("cipher");
    QTest::newRow("empty") << ""
                           << "HWJrb7iwnUzuXGTnwJVU5A==";
    QTest::newRow("1 byte") << "a"
                            << "l8PnMJjgjwCjOLOI+BVicg==";
    QTest::newRow("15 bytes") << "123456789012345"
                              << "PlZL8u3xBpQwY135Qoa/7w==";
    QTest::newRow("16 bytes") << "1234567890123456"
                              << "ehtdD0XogyM/QTUP1ieVA9MXJJf9XecnDNIaT3zlRpw=";
    QTest::newRow("non-ASCII") << "密码 pass"
                               << "c4m5rasp4IhOFfMcZ1Najw==";
  }
  // The base64 text must match exactly, so any change of key, IV, padding or encoding fails every
  // row.
  void passwordCipherKnownAnswers() {
    QFETCH(QString, password);
    QFETCH(QString, cipher);
    QCOMPARE(AuthRemoteDataSource::_encryptPassword(password), cipher);
  }

  void cipherKeyMustBeSixteenBytes() {
    // 16 characters, 48 bytes in UTF-8: refused rather than cut.
    QVERIFY_THROWS_EXCEPTION(CipherKeyError,
                             encryptPassword(QString(16, QChar(0x5BC6)), QStringLiteral("x")));
  }

  // One sign-in checked end to end: a single call to the login path, a body with exactly three
  // keys, the password encrypted without trimming, and the session, user id, refresh token,
  // account and password all stored.
  void signInSendsTheWireContractAndStoresTheSession() {
    Fixture f;
    // The uid claim becomes the user id checked below.
    const QString access = makeTestJwt({{"uid", 7}, {"exp", 4102444800LL}});
    f.transport.answers << QJsonValue(tokensReply(access, "r1"));
    // The password keeps its surrounding spaces: it is trimmed neither before encryption nor
    // before it is remembered.
    const AuthSession s = awaitTask(f.repository.login({"picker", "  pass  ", QString()}));
    QCOMPARE(s.accessToken, access);
    QCOMPARE(f.transport.calls.size(), 1);
    QCOMPARE(f.transport.calls[0].path, QString("/app/v1/login"));
    const QJsonObject body = f.transport.calls[0].body;
    // QJsonObject::keys() is sorted, so this exact list also proves that no tenant_code is sent
    // for an empty tenant.
    QCOMPARE(body.keys(), QStringList({"grant_type", "password", "username"}));
    QCOMPARE(body.value("grant_type").toString(), QString("password"));
    QCOMPARE(body.value("password").toString(), encryptPassword(kKey, "  pass  "));
    QVERIFY(f.tokens.loginState());
    QCOMPARE(f.tokens.userId(), std::optional<qint64>(7));
    QCOMPARE(f.tokens.refreshToken(), QString("r1"));
    QCOMPARE(f.logins.lastLoginAccount(), QString("picker"));
    QCOMPARE(awaitTask(f.logins.lastLoginPassword()), QString("  pass  "));

    // A second sign-in with a tenant adds tenant_code to the body; its call is recorded at index
    // 1, after the first.
    f.transport.answers << QJsonValue(tokensReply(access, "r2"));
    awaitTask(f.repository.login({"picker", "pass", "DEMO"}));
    QCOMPARE(f.transport.calls[1].body.value("tenant_code").toString(), QString("DEMO"));
  }

  // The network and server categories collapse into the same network kind.
  void failuresMapByCategory_data() {
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<AuthFailure::Kind>("kind");
    QTest::newRow("auth") << ApiExceptionCategory::auth << AuthFailure::Kind::sessionExpired;
    QTest::newRow("business") << ApiExceptionCategory::business
                              << AuthFailure::Kind::invalidCredentials;
    QTest::newRow("network") << ApiExceptionCategory::network << AuthFailure::Kind::network;
    QTest::newRow("server") << ApiExceptionCategory::server << AuthFailure::Kind::network;
    QTest::newRow("unknown") << ApiExceptionCategory::unknown << AuthFailure::Kind::unknown;
  }
  // Each row runs twice on a fresh Fixture, once through login and once through refresh. For
  // renewal the cache is first seeded with a session, because a renewal without a refresh token
  // fails before any call (see renewalNeedsARefreshToken). A failed sign-in must leave neither a
  // session nor a remembered account.
  void failuresMapByCategory() {
    QFETCH(ApiExceptionCategory, category);
    QFETCH(AuthFailure::Kind, kind);
    for (bool renewal : {false, true}) {
      Fixture f;
      if (renewal) awaitTask(f.tokens.saveAuthInfo(makeTestJwt({{"uid", 1}}), QString("r")));
      // Queued as an exception, so the transport throws it in place of a reply.
      f.transport.answers << ApiException(400, "refused", category);
      try {
        if (renewal)
          awaitTask(f.repository.refresh());
        else
          awaitTask(f.repository.login({"u", "p", ""}));
        // Reached only if the awaited task returned normally; an AuthFailure of the wrong kind
        // fails at the comparison below instead.
        QFAIL("must fail");
      } catch (const AuthFailure& failure) {
        QCOMPARE(failure.kind(), kind);
      }
      if (!renewal) {
        QVERIFY(!f.tokens.loginState());
        QCOMPARE(f.logins.lastLoginAccount(), QString());
      }
    }
  }

  // An empty access token counts as no token: the reply is refused as UnknownFailure before
  // anything is stored.
  void replyWithoutAccessTokenIsUnknownAndStoresNothing() {
    Fixture f;
    f.transport.answers << QJsonValue(tokensReply("", "r"));
    QVERIFY_THROWS_EXCEPTION(UnknownFailure, awaitTask(f.repository.login({"u", "p", ""})));
    QVERIFY(!f.tokens.loginState());
    QCOMPARE(f.logins.lastLoginAccount(), QString());
  }

  void renewalNeedsARefreshToken() {
    Fixture f;
    // Signed in with a reply that had no refresh token: the renewal fails without a call.
    f.transport.answers << QJsonValue(tokensReply(makeTestJwt({{"uid", 3}})));
    // The reply has no refresh_token field, yet the sign-in itself succeeds.
    awaitTask(f.repository.login({"u", "p", ""}));
    QVERIFY(f.tokens.loginState());
    QVERIFY_THROWS_EXCEPTION(SessionExpiredFailure, awaitTask(f.repository.refresh()));
    // Still one call: the renewal failed before it reached the transport.
    QCOMPARE(f.transport.calls.size(), 1);
  }

  // The renewal body carries exactly grant_type and the stored refresh token, and the reply
  // replaces both stored tokens.
  void renewalSendsTheStoredRefreshToken() {
    Fixture f;
    awaitTask(f.tokens.saveAuthInfo(makeTestJwt({{"uid", 3}}), QString("old-refresh")));
    const QString renewed = makeTestJwt({{"uid", 3}, {"exp", 4102444800LL}});
    f.transport.answers << QJsonValue(tokensReply(renewed, "new-refresh"));
    awaitTask(f.repository.refresh());
    QCOMPARE(f.transport.calls[0].path, QString("/app/v1/refresh-token"));
    QCOMPARE(f.transport.calls[0].body,
             QJsonObject({{"grant_type", "refresh_token"}, {"refresh_token", "old-refresh"}}));
    QCOMPARE(f.tokens.accessToken(), renewed);
    QCOMPARE(f.tokens.refreshToken(), QString("new-refresh"));
  }

  // The renewal's answer comes after the user signed out: it must not sign them back in.
  void renewalAnsweredAfterSignOutIsDropped() {
    // The transport holds the reply 100 ms, and the session is cleared after 20 ms. The answer
    // therefore reaches a signed-out cache, so the renewal must throw SessionExpiredFailure and
    // write neither token back.
    Fixture f;
    awaitTask(f.tokens.saveAuthInfo(makeTestJwt({{"uid", 3}}), QString("r1")));
    f.transport.delayMs = 100;
    f.transport.answers << QJsonValue(tokensReply(makeTestJwt({{"uid", 3}, {"exp", 2}}), "r2"));
    auto renewal = f.repository.refresh();
    // Lets the refresh coroutine send its call before the sign-out; 20 ms is well inside the 100
    // ms delay.
    QTest::qWait(20);
    awaitTask(f.tokens.clearTokens());
    QVERIFY_THROWS_EXCEPTION(SessionExpiredFailure, awaitTask(std::move(renewal)));
    QVERIFY(!f.tokens.loginState());
    QVERIFY(!f.secrets.values.contains("ACCESS_TOKEN"));
    QVERIFY(!f.secrets.values.contains("REFRESH_TOKEN"));
  }

  // Exactly 16384 characters per token passes, one more on either token fails, and a huge token
  // fails the same way.
  void oversizedTokensAreRefused_data() {
    QTest::addColumn<qsizetype>("accessSize");
    QTest::addColumn<qsizetype>("refreshSize");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("both at 16 KiB") << qsizetype(16384) << qsizetype(16384) << true;
    QTest::newRow("access token over") << qsizetype(16385) << qsizetype(10) << false;
    QTest::newRow("refresh token over") << qsizetype(100) << qsizetype(16385) << false;
    QTest::newRow("50 MB") << qsizetype(50'000'000) << qsizetype(10) << false;
  }
  // A token of absurd size is a broken or hostile answer: the sign-in fails as unknown and
  // nothing reaches the keyring.
  void oversizedTokensAreRefused() {
    QFETCH(qsizetype, accessSize);
    QFETCH(qsizetype, refreshSize);
    QFETCH(bool, accepted);
    Fixture f;
    const QString jwt = makeTestJwt({{"uid", 3}});
    // Keeps the JWT prefix and pads with x up to the wanted length; max keeps the pad count from
    // going negative if the JWT is already longer.
    const QString access = jwt + QString(std::max<qsizetype>(0, accessSize - jwt.size()), 'x');
    f.transport.answers << QJsonValue(tokensReply(access, QString(refreshSize, 'r')));
    if (accepted) {
      awaitTask(f.repository.login({"u", "p", ""}));
      // At the limit the access token is stored whole, not cut.
      QCOMPARE(f.secrets.values.value("ACCESS_TOKEN").size(), accessSize);
      return;
    }
    QVERIFY_THROWS_EXCEPTION(UnknownFailure, awaitTask(f.repository.login({"u", "p", ""})));
    QVERIFY(!f.tokens.loginState());
    // An empty secret store shows that neither token nor the remembered password was written.
    QVERIFY(f.secrets.values.isEmpty());
  }

  // The logout call fails with a network error, yet the sign-out completes locally. The session
  // and refresh token are gone, the account is kept and the remembered password reads back empty.
  void signOutSurvivesAnUnreachableServer() {
    Fixture f;
    f.transport.answers << QJsonValue(tokensReply(makeTestJwt({{"uid", 3}}), "r"));
    awaitTask(f.repository.login({"picker", "secret", ""}));
    // No HTTP status (nullopt), as when the server was never reached.
    f.transport.answers << ApiException(std::nullopt, "network error",
                                        ApiExceptionCategory::network);
    awaitTask(f.repository.logout());
    QCOMPARE(f.transport.calls.last().path, QString("/app/v1/logout"));
    QVERIFY(!f.tokens.loginState());
    QCOMPARE(f.tokens.refreshToken(), QString());
    QCOMPARE(f.logins.lastLoginAccount(), QString("picker"));
    QCOMPARE(awaitTask(f.logins.lastLoginPassword()), QString());
  }

  void signInPublishesSigningInThenFailed() {
    Fixture f;
    LoginPageController page(f.repository, nullptr, true);
    QList<LoginPhase::Kind> seen;
    // Records the phase at each stateChanged, so the list shows the order of published phases.
    connect(&page, &LoginPageController::stateChanged, [&] { seen << page.phase(); });
    f.transport.answers << ApiException(400, "bad", ApiExceptionCategory::business);
    awaitTask(page.signIn({"u", "p", ""}));
    QCOMPARE(seen, QList<LoginPhase::Kind>({LoginPhase::SigningIn, LoginPhase::Failed}));
    QVERIFY(!page.sessionExpired());  // said until the first attempt

    // Not a sign-in failure (a reply of the wrong shape): said alike, and logged with its type.
    LogCapture logs("tarvolt.failure");
    seen.clear();
    // A JSON array where an object is expected: a reply of the wrong shape rather than a refused
    // sign-in.
    f.transport.answers << QJsonValue(QJsonArray());
    awaitTask(page.signIn({"u", "p", ""}));
    QCOMPARE(seen, QList<LoginPhase::Kind>({LoginPhase::SigningIn, LoginPhase::Failed}));
    QVERIFY2(logs.contains(QStringLiteral("Signing in failed unexpectedly")),
             qPrintable(logs.lines.join('\n')));
  }

  // An empty sent object means validation must stop the submit, so no call goes out; otherwise
  // only the listed keys are checked in the body. The username and tenant are trimmed and a blank
  // username fails, but only an empty password fails: a password of spaces is sent, encrypted, as
  // it is.
  void formValidatesOnSubmitAndSendsTrimmedCredentials_data() {
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("userError");
    QTest::addColumn<QString>("passwordError");
    QTest::addColumn<QJsonObject>("sent");  // empty: nothing sent
    QTest::newRow("blank user") << ""
                                << "   "
                                << "p"
                                << "usernameHint"
                                << "" << QJsonObject();
    QTest::newRow("empty password") << ""
                                    << "u"
                                    << ""
                                    << ""
                                    << "passwordHint" << QJsonObject();
    QTest::newRow("blank password passes")
        << ""
        << "u"
        << "   "
        << ""
        << "" << QJsonObject{{"username", "u"}, {"password", encryptPassword(kKey, "   ")}};
    QTest::newRow("trimmed") << " DEMO "
                             << "  picker "
                             << "p"
                             << ""
                             << "" << QJsonObject{{"username", "picker"}, {"tenant_code", "DEMO"}};
  }
  void formValidatesOnSubmitAndSendsTrimmedCredentials() {
    QFETCH(QString, tenant);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, userError);
    QFETCH(QString, passwordError);
    QFETCH(QJsonObject, sent);
    ScopedTestRegistry registry;
    Fixture f;
    f.transport.answers << QJsonValue(tokensReply(makeTestJwt({{"uid", 1}}), "r"));
    LoginPageController form(f.repository);
    form.setProperty("tenantCode", tenant);
    form.setProperty("username", user);
    form.setProperty("password", password);
    // submit returns whether a sign-in was started; the field errors it sets can be read right
    // after.
    const bool started = form.submit();
    QCOMPARE(form.usernameError(), userError);
    QCOMPARE(form.passwordError(), passwordError);
    QCOMPARE(started, !sent.isEmpty());
    if (sent.isEmpty()) {
      QVERIFY(f.transport.calls.isEmpty());
      return;
    }
    // The sign-in runs asynchronously after submit, so the call count is polled.
    QTRY_COMPARE(f.transport.calls.size(), 1);
    const QJsonObject body = f.transport.calls[0].body;
    for (auto it = sent.begin(); it != sent.end(); ++it) QCOMPARE(body.value(it.key()), *it);
    // tenant_code must be present exactly when the row expects it, so a blank tenant is left out
    // rather than sent empty.
    QCOMPARE(body.contains("tenant_code"), sent.contains("tenant_code"));
    // The sign-in ends by remembering the password; let it finish before the stores go.
    QTRY_VERIFY(f.secrets.log.contains("write LAST_LOGIN_PASSWORD"));
  }

  // The first submit starts a sign-in that the transport holds for 50 ms. A second submit during
  // it returns false and sends nothing, so only one call is recorded.
  void secondSubmitWhileSigningInIsIgnored() {
    ScopedTestRegistry registry;
    Fixture f;
    LoginPageController form(f.repository);
    form.setProperty("username", "u");
    form.setProperty("password", "p");
    // The server answers later, so the first sign-in is still running.
    f.transport.delayMs = 50;
    f.transport.answers << QJsonValue(tokensReply(makeTestJwt({{"uid", 1}}), "r"));
    QVERIFY(form.submit());
    QCOMPARE(form.phase(), LoginPhase::SigningIn);
    QVERIFY(!form.submit());
    // Success publishes nothing: the page leaves with the route, still signing in.
    QTRY_VERIFY(f.secrets.log.contains("write LAST_LOGIN_PASSWORD"));
    QVERIFY(f.tokens.loginState());
    QCOMPARE(form.phase(), LoginPhase::SigningIn);
    QCOMPARE(f.transport.calls.size(), 1);
  }

  // The page fills its fields from the login cache asynchronously. With only a password remembered
  // nothing is filled; after rememberLogin both username and password appear, and the tenant stays
  // empty.
  void prefillTakesTheRememberedAccountAndPassword() {
    Fixture f;
    UserLoginCache& cache = f.logins;

    awaitTask(cache.setLastLoginPassword("orphan"));
    LoginPageController none(f.repository, &cache);  // a password without an account fills nothing
    // Gives any asynchronous prefill time to land before checking that none did.
    QTest::qWait(20);
    QCOMPARE(none.property("password").toString(), QString());

    awaitTask(cache.rememberLogin("picker", "secret"));
    LoginPageController form(f.repository, &cache);
    QTRY_COMPARE(form.property("username").toString(), QString("picker"));
    QCOMPARE(form.property("password").toString(), QString("secret"));
    QCOMPARE(form.property("tenantCode").toString(), QString());
  }
};

// Uses QCoreApplication only, since these slots open no windows.
QTEST_GUILESS_MAIN(TestAuthRepository)
#include "tst_auth_repository.moc"
