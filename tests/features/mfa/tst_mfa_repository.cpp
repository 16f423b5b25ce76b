/*
 * Tests the MFA repository in two ways: against a recording transport that captures each request
 * and replays a queued JSON reply, and against a demo client backed by a fake server. Table-driven
 * checks pin the method, path and body of each of the five repository calls. Other checks cover
 * how replies map to models, when a confirmation counts as refused, and that transport failures
 * reach the caller unchanged. They also check that an authentication refusal ends the session, and
 * the helper TOTP generator is checked against fixed values before the round trip relies on it.
 */
#include <QDateTime>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/api_exception.h"
#include "features/auth/domain/auth_repository.h"
#include "features/mfa/data/mfa_repository_impl.h"
#include "support/api/recording_transport.h"
#include "support/fake_server/fake_totp.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

// Makes ApiExceptionCategory known to Qt's meta-type system, so QtTest can carry and print it.
Q_DECLARE_METATYPE(ApiExceptionCategory)

namespace {

// Members are built in declaration order, so the transport exists before the client and the client
// before the repository that uses it.
struct Fixture {
  RecordingTransport transport;
  ApiClient api{transport};
  MfaRepositoryImpl repository{api};

  // Queues the parsed object as the reply to the next request; text that fails to parse gives an
  // empty object.
  void answer(const char* json) { transport.answerWith(QJsonDocument::fromJson(json).object()); }
  QString lastBody() const {
    const auto& body = transport.last().body;
    return body ? QString::fromUtf8(*body) : QStringLiteral("<none>");
  }
};

// The secret inside an enrolment address.
QByteArray secretOf(const QString& otpAuthUrl) {
  // Takes the secret query item of the address and decodes it from base32 into raw bytes.
  return fake_totp::fromBase32(QUrlQuery(QUrl(otpAuthUrl)).queryItemValue("secret"));
}

// JSON texts of the tests (kept out of the test class, whose moc pass cannot read them).
const char* const kJson0 = R"({"method":"TOTP"})";
const char* const kJson1 = R"({"method":"TOTP","operationId":"op-7","totpCode":"ab 12c"})";
const char* const kJson2 = R"({"enabled":true,"enforcement":"MFA_OPTIONAL"})";
const char* const kJson3 = R"({"operationId":"op-1"})";
// Has a nested secret but neither otpAuthUrl nor operationId, so the model is expected to leave
// both fields empty.
const char* const kJson4 = R"({"totp":{"secret":"ABC"}})";
const char* const kJson5 =
    R"({"operationId":"op-2","totp":{"otpAuthUrl":"otpauth://totp/x?secret=ABC"}})";
const char* const kJson6 = R"({"generatedAt":"2026-01-01T00:00:00Z"})";
const char* const kJson7 = R"({"codes":["b","a","c"]})";
const char* const kJson8 = R"({"success":true,"credentialId":"c"})";
const char* const kJson9 = R"({"success":false})";
// An enforcement value the status reader does not accept, used to show that an unreadable reply
// throws.
const char* const kJson10 = R"({"enforcement":"SOMETIMES"})";

}  // namespace

class TestMfaRepository : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Each row names an operation by index, which requests() dispatches on; the expected body is the
  // raw text the transport recorded.
  void requests_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::newRow("status") << 0 << "GET"
                            << "/app/v1/profile/mfa"
                            << "<none>";
    QTest::newRow("enrol") << 1 << "POST"
                           << "/app/v1/profile/mfa:enroll" << kJson0;
    // The code goes out exactly as given: the page has trimmed and checked it.
    QTest::newRow("confirm") << 2 << "POST"
                             << "/app/v1/profile/mfa:confirm" << kJson1;
    // Calls without parameters still send an empty JSON object as their body.
    QTest::newRow("backup codes") << 3 << "POST"
                                  << "/app/v1/profile/mfa:backup-codes"
                                  << "{}";
    QTest::newRow("disable") << 4 << "POST"
                             << "/app/v1/profile/mfa:disable"
                             << "{}";
  }
  void requests() {
    QFETCH(int, operation);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    Fixture f;
    // Index 4, and any index not listed, falls to the default branch and calls disable.
    switch (operation) {
      case 0:
        awaitTask(f.repository.getStatus());
        break;
      case 1:
        awaitTask(f.repository.startEnroll());
        break;
      case 2:
        awaitTask(f.repository.confirmEnroll("op-7", "ab 12c"));
        break;
      case 3:
        awaitTask(f.repository.generateBackupCodes());
        break;
      default:
        awaitTask(f.repository.disable());
    }
    // One repository call must make exactly one request, with no retry or extra lookup.
    QCOMPARE(f.transport.calls().size(), 1);
    QCOMPARE(f.transport.last().method, method);
    QCOMPARE(f.transport.last().path, path);
    QCOMPARE(f.lastBody(), body);
  }

  // Each reply is queued just before its call, so each assertion sees only the reply prepared for
  // it.
  void repliesToModels() {
    Fixture f;
    f.answer("{}");
    // An empty reply reads as MFA switched off.
    QCOMPARE(awaitTask(f.repository.getStatus()), MfaStatus{false});
    f.answer(kJson2);
    QCOMPARE(awaitTask(f.repository.getStatus()), MfaStatus{true});

    f.answer(kJson3);
    QCOMPARE(awaitTask(f.repository.startEnroll()), (MfaEnrollStart{"", "op-1"}));
    f.answer(kJson4);
    QCOMPARE(awaitTask(f.repository.startEnroll()), (MfaEnrollStart{"", ""}));
    f.answer(kJson5);
    QCOMPARE(awaitTask(f.repository.startEnroll()),
             (MfaEnrollStart{"otpauth://totp/x?secret=ABC", "op-2"}));

    // A reply without a codes array yields an empty list.
    f.answer(kJson6);
    QVERIFY(awaitTask(f.repository.generateBackupCodes()).codes.isEmpty());
    f.answer(kJson7);
    // Codes keep the reply's order; they are not sorted.
    QCOMPARE(awaitTask(f.repository.generateBackupCodes()).codes, (QStringList{"b", "a", "c"}));
  }

  // Only an explicit "no" refuses the confirmation.
  void confirmOutcome_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("refused");
    // Success is absent here rather than false, so no refusal is expected.
    QTest::newRow("empty reply") << "{}" << false;
    QTest::newRow("success") << kJson8 << false;
    QTest::newRow("not confirmed") << kJson9 << true;
  }
  void confirmOutcome() {
    QFETCH(QString, reply);
    QFETCH(bool, refused);
    Fixture f;
    // The row's text is turned back into UTF-8 bytes for the fixture's const char* parameter.
    f.answer(reply.toUtf8().constData());
    bool threw = false;
    try {
      awaitTask(f.repository.confirmEnroll("op", "123456"));
    } catch (const MfaConfirmRefused&) {
      threw = true;
    }
    QCOMPARE(threw, refused);
  }

  void failuresPassUnchanged() {
    Fixture f;
    // A business refusal from the transport must reach the caller as an equal ApiException, not
    // wrapped in an MFA-specific error.
    const ApiException refusal(400, "the code does not match", ApiExceptionCategory::business);
    f.transport.failNextWith(std::make_exception_ptr(refusal));
    try {
      awaitTask(f.repository.confirmEnroll("op", "123456"));
      QFAIL("no failure");
    } catch (const ApiException& e) {
      QCOMPARE(e, refusal);
    }
    // A reply the client cannot read is not a server failure.
    f.answer(kJson10);
    // Only the base std::exception is required, so the reader's own error type is not pinned down.
    QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(f.repository.getStatus()));
  }

  void totpMatchesReferenceValues() {
    // The published reference values of the HMAC-SHA1 variant, cut to six digits.
    const QByteArray secret("12345678901234567890");
    QCOMPARE(fake_totp::code(secret, 59), QString("287082"));
    QCOMPARE(fake_totp::code(secret, 1111111109), QString("081804"));
    QCOMPARE(fake_totp::code(secret, 2000000000), QString("279037"));
    QCOMPARE(fake_totp::fromBase32(fake_totp::base32(secret)), secret);
    // The expected text has no '=' padding, so this base32 encoder emits none.
    QCOMPARE(fake_totp::base32("foobar"), QString("MZXW6YTBOI"));
  }

  // A refusal for authentication reaches the caller after the session has been ended.
  void unauthorizedEndsTheSession() {
    // Logs in first so that there is a session to lose.
    DemoClient client;
    awaitTask(client.registry().get<AuthRepository>().login({"picker", "picker123", "DEMO"}));
    QVERIFY(client.tokens().loginState());
    FakeWmsServer::Fault refused;
    refused.status = 401;
    // Both the MFA path and the token refresh answer 401, so refreshing cannot recover and the
    // client must end the session.
    client.server().scriptFault(QStringLiteral("/app/v1/profile/mfa"), refused);
    client.server().scriptFault(QStringLiteral("/app/v1/refresh-token"), refused);
    MfaRepositoryImpl repository(client.api());
    try {
      awaitTask(repository.getStatus());
      QFAIL("no failure");
    } catch (const ApiException& e) {
      QCOMPARE(e.category(), ApiExceptionCategory::auth);
    }
    // After the failure the login state is cleared and the access token emptied.
    QVERIFY(!client.tokens().loginState());
    QVERIFY(client.tokens().accessToken().isEmpty());
  }

  // Against the demo server: enrol with a code computed from the address's secret, issue backup
  // codes, switch off. Neither the secret nor a code reaches the log.
  void demoServerRoundTrip() {
    // Capture starts before the client exists, so every line written during the round trip is
    // searched.
    LogCapture logs;
    DemoClient client;
    awaitTask(client.registry().get<AuthRepository>().login({"picker", "picker123", "DEMO"}));
    MfaRepositoryImpl repository(client.api());
    QVERIFY(!awaitTask(repository.getStatus()).enabled);

    const MfaEnrollStart started = awaitTask(repository.startEnroll());
    QVERIFY(started.otpAuthUrl.startsWith("otpauth://totp/"));
    QVERIFY(!started.operationId.isEmpty());
    const QByteArray secret = secretOf(started.otpAuthUrl);
    QCOMPARE(secret.size(), 20);
    const QString code = fake_totp::code(secret, QDateTime::currentSecsSinceEpoch());
    // Adding 500000 modulo one million and padding to six digits always yields a different
    // six-digit code: 287082 becomes 787082, 600000 becomes 100000.
    const QString wrong = QString::number((code.toInt() + 500000) % 1000000).rightJustified(6, '0');
    try {
      awaitTask(repository.confirmEnroll(started.operationId, wrong));
      QFAIL("a wrong code was accepted");
    } catch (const ApiException& e) {
      QCOMPARE(e.category(), ApiExceptionCategory::business);
    }
    // The same operation id stays usable after a refused code.
    awaitTask(repository.confirmEnroll(started.operationId, code));
    QVERIFY(awaitTask(repository.getStatus()).enabled);

    const QStringList codes = awaitTask(repository.generateBackupCodes()).codes;
    QCOMPARE(codes.size(), 10);
    // A second request issues a fresh set rather than repeating the first.
    QVERIFY(awaitTask(repository.generateBackupCodes()).codes != codes);

    awaitTask(repository.disable());
    QVERIFY(!awaitTask(repository.getStatus()).enabled);

    // The log must not be empty, or the absence checks below would pass without testing anything.
    QVERIFY(!logs.lines.isEmpty());
    // Searches for the base32 form of the secret, the form the enrolment address carries.
    QVERIFY(!logs.contains(fake_totp::base32(secret)));
    for (const QString& backup : codes) QVERIFY2(!logs.contains(backup), qPrintable(backup));
  }
};

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(TestMfaRepository)
#include "tst_mfa_repository.moc"
