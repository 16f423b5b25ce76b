/*
 * Tests the profile repository over the real API client, with a scripted transport that returns
 * queued answers in order and records each request. It checks how the me record becomes
 * ProfileInfo, the exact verb, path and body of every write, the avatar upload as base64, and how
 * API exception categories map to profile failure keys. A final round trip runs against the demo
 * server with a real login. Fixture chains transport, client and profile service, so each test
 * starts with no calls and no answers.
 */
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <variant>

#include "api/app/service/v1/api_client.h"
#include "api/client_transport.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/api_exception.h"
#include "features/auth/domain/auth_repository.h"
#include "features/profile/data/profile_repository_impl.h"
#include "features/profile/domain/profile_failure.h"
#include "support/api/scripted_transport.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

// Lets the exception category be a column of the failureMapping table.
Q_DECLARE_METATYPE(ApiExceptionCategory)

namespace {

struct Fixture {
  ScriptedTransport transport;
  ApiClient api{transport};
  ProfileRepositoryImpl repository{api.userProfileService()};
};

QString bodyOf(const ScriptedTransport::Call& call) {
  return call.rawBody ? QString::fromUtf8(*call.rawBody) : QStringLiteral("<none>");
}

// JSON texts of the tables (kept out of the test class, whose moc pass cannot read them).
const char* const kJson0 = R"({"nickname":"Nick","realname":"Real","username":"user"})";
const char* const kJson1 = R"({"nickname":"","realname":"Real","username":"user"})";
const char* const kJson2 = R"({"username":"user"})";
const char* const kJson3 = R"({"avatar":""})";
const char* const kJson4 = R"({"avatar":"http://a/1"})";
// Empty names are left out of the update: nickname only gives kJson5, and two empty names give an
// empty data object.
const char* const kJson5 = R"({"data":{"nickname":"N"}})";
const char* const kJson6 = R"({"data":{"nickname":"N","realname":"R"}})";
const char* const kJson7 = R"({"data":{}})";
// A verification request carries an empty code, and the contact under a key named after its type.
const char* const kJson8 = R"({"phone":{"code":"","phone":"13800000000"}})";
const char* const kJson9 = R"({"email":{"code":"","email":"a@b.c"}})";
const char* const kJson10 = R"({"phone":{"code":"123456","phone":"13800000000"}})";
// Binding an email puts the code under verificationCode, while binding a phone puts it under code.
const char* const kJson11 = R"({"email":{"email":"a@b.c","verificationCode":"123456"}})";
// Both passwords are sent exactly as given, spaces included.
const char* const kJson12 = R"({"newPassword":" new ","oldPassword":"old "})";
const char* const kJson13 = R"({"imageBase64":""})";
const char* const kJson14 = R"({"imageBase64":"/9j/AAH+"})";

}  // namespace

class TestProfileRepository : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void fromDtoAndDisplayName_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<bool>("hasAvatar");
    // With no name at all the display name is a dash.
    QTest::newRow("empty record") << "{}"
                                  << "\u2014" << false;
    QTest::newRow("nickname first") << kJson0 << "Nick" << false;
    // The display name takes the nickname, then the real name when the nickname is empty, then the
    // user name.
    QTest::newRow("empty nickname: real name") << kJson1 << "Real" << false;
    QTest::newRow("only the user name") << kJson2 << "user" << false;
    // An empty avatar address counts as no avatar.
    QTest::newRow("empty avatar is none") << kJson3 << "\u2014" << false;
    QTest::newRow("avatar") << kJson4 << "\u2014" << true;
  }
  void fromDtoAndDisplayName() {
    QFETCH(QString, record);
    QFETCH(QString, displayName);
    QFETCH(bool, hasAvatar);
    Fixture f;
    f.transport.answers << QJsonDocument::fromJson(record.toUtf8()).object();
    const ProfileInfo info = awaitTask(f.repository.getMe());
    QCOMPARE(f.transport.calls.first().method, QString("GET"));
    QCOMPARE(f.transport.calls.first().path, QString("/app/v1/me"));
    QCOMPARE(info.displayName(), displayName);
    QCOMPARE(info.avatar.has_value(), hasAvatar);
  }

  void fromDtoDefaultsAndKeptTexts() {
    Fixture f;
    f.transport.answers << QJsonObject();
    // An empty record gives a default ProfileInfo.
    QCOMPARE(awaitTask(f.repository.getMe()), ProfileInfo{});
    // The id arrives as text and must come out as exactly this 64-bit value; the login time is
    // kept as the text received.
    f.transport.answers << QJsonObject{{"id", "9007199254740993"},
                                       {"lastLoginAt", "2024-05-20T08:30:00.123+08:00"},
                                       {"mobile", "138"},
                                       {"tenantName", "T"}};
    const ProfileInfo info = awaitTask(f.repository.getMe());
    QCOMPARE(info.id, Q_INT64_C(9007199254740993));
    QCOMPARE(info.lastLoginAt, std::optional<QString>("2024-05-20T08:30:00.123+08:00"));
    QCOMPARE(info.mobile, QString("138"));
    QCOMPARE(info.tenantName, QString("T"));
  }

  // Each operation's verb, path and exact body.
  void requests_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::newRow("nickname only") << 0 << "PUT"
                                   << "/app/v1/me" << kJson5;
    QTest::newRow("both names") << 1 << "PUT"
                                << "/app/v1/me" << kJson6;
    QTest::newRow("both empty") << 2 << "PUT"
                                << "/app/v1/me" << kJson7;
    QTest::newRow("verify phone") << 3 << "POST"
                                  << "/app/v1/me/contact/verify" << kJson8;
    QTest::newRow("verify email") << 4 << "POST"
                                  << "/app/v1/me/contact/verify" << kJson9;
    QTest::newRow("bind phone") << 5 << "POST"
                                << "/app/v1/me/contact" << kJson10;
    QTest::newRow("bind email") << 6 << "POST"
                                << "/app/v1/me/contact" << kJson11;
    QTest::newRow("password, spaces kept") << 7 << "POST"
                                           << "/app/v1/me/password" << kJson12;
    QTest::newRow("delete avatar") << 8 << "DELETE"
                                   << "/app/v1/me/avatar"
                                   << "<none>";
  }
  void requests() {
    QFETCH(int, operation);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    Fixture f;
    auto& r = f.repository;
    const QString phone = QStringLiteral("13800000000");
    const QString mail = QStringLiteral("a@b.c");
    const QString code = QStringLiteral("123456");
    // The operation number picks the call; the boolean of the contact calls is true for a phone
    // and false for an email.
    switch (operation) {
      case 0:
        awaitTask(r.updateProfile("N", ""));
        break;
      case 1:
        awaitTask(r.updateProfile("N", "R"));
        break;
      case 2:
        awaitTask(r.updateProfile("", ""));
        break;
      case 3:
        awaitTask(r.sendContactVerification(phone, true));
        break;
      case 4:
        awaitTask(r.sendContactVerification(mail, false));
        break;
      case 5:
        awaitTask(r.bindContact(code, phone, true));
        break;
      case 6:
        awaitTask(r.bindContact(code, mail, false));
        break;
      case 7:
        awaitTask(r.changePassword("old ", " new "));
        break;
      case 8:
        awaitTask(r.deleteAvatar());
        break;
    }
    // Each operation sends exactly one request.
    QCOMPARE(f.transport.calls.size(), 1);
    QCOMPARE(f.transport.calls.first().method, method);
    QCOMPARE(f.transport.calls.first().path, path);
    QCOMPARE(bodyOf(f.transport.calls.first()), body);
  }

  void uploadSendsTheFileAsBase64() {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.jpg");
    const QString picture = dir.filePath("picture.jpg");
    QFile(empty).open(QIODevice::WriteOnly);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xff\xd8\xff\x00\x01\xfe", 6));
    file.close();

    Fixture f;
    // Two answers, one per upload: the first carries a url, the second none, so that upload
    // returns an empty string.
    f.transport.answers << QJsonObject{{"url", "http://pictures/1"}} << QJsonObject();
    QCOMPARE(awaitTask(f.repository.uploadAvatar(empty)), QString("http://pictures/1"));
    // An empty file is sent as an empty base64 text.
    QCOMPARE(bodyOf(f.transport.calls[0]), QString(kJson13));
    QCOMPARE(awaitTask(f.repository.uploadAvatar(picture)), QString());
    QCOMPARE(bodyOf(f.transport.calls[1]), QString(kJson14));
    QCOMPARE(f.transport.calls[1].path, QString("/app/v1/me/avatar"));

    // A file that cannot be read is not a server failure and sends nothing.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             awaitTask(f.repository.uploadAvatar(dir.filePath("missing.jpg"))));
    QCOMPARE(f.transport.calls.size(), 2);
  }

  void failureMapping_data() {
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("rejection");
    // Network and server errors share one key, and only a business error counts as a rejection.
    QTest::newRow("auth") << ApiExceptionCategory::auth << "profileUnauthorized" << false;
    QTest::newRow("business") << ApiExceptionCategory::business << "profileRejected" << true;
    QTest::newRow("network") << ApiExceptionCategory::network << "profileNetwork" << false;
    QTest::newRow("server") << ApiExceptionCategory::server << "profileNetwork" << false;
    QTest::newRow("unknown") << ApiExceptionCategory::unknown << "profileUnknown" << false;
  }
  void failureMapping() {
    QFETCH(ApiExceptionCategory, category);
    QFETCH(QString, key);
    QFETCH(bool, rejection);
    Fixture f;
    // One answer for each of the two calls: a read and a write map the same category the same way.
    for (int i = 0; i < 2; ++i) f.transport.answers << ApiException(400, "no", category);
    for (auto call : {0, 1}) {
      try {
        if (call == 0)
          awaitTask(f.repository.getMe());
        else
          awaitTask(f.repository.changePassword("a", "b"));
        // Reached only if no exception came; an exception of another type would escape the handler
        // and fail the test.
        QFAIL("no failure");
      } catch (const ProfileFailure& failure) {
        QCOMPARE(failure.messageKey(), key);
        QCOMPARE(failure.isRejection(), rejection);
      }
    }
  }

  // A record the client cannot read is the client's error, not a profile failure.
  void unreadableRecordPassesThrough() {
    Fixture f;
    // An unknown status makes the reply unreadable to the client, and that error must not become a
    // profile failure.
    f.transport.answers << QJsonObject{{"status", "SOMETHING_NEW"}};
    bool profileFailure = false;
    bool otherError = false;
    try {
      awaitTask(f.repository.getMe());
    } catch (const ProfileFailure&) {
      profileFailure = true;
    } catch (const std::exception&) {
      otherError = true;
    }
    QVERIFY(!profileFailure);
    QVERIFY(otherError);
  }

  // Against the demo server: the name, a bound mobile number and a new password that signs in.
  void demoServerRoundTrip() {
    DemoClient client;
    auto& auth = client.registry().get<AuthRepository>();
    // Signing in first gives the profile service a session on the demo server.
    awaitTask(auth.login({"picker", "picker123", "DEMO"}));
    ProfileRepositoryImpl repository(client.api().userProfileService());

    ProfileInfo me = awaitTask(repository.getMe());
    QCOMPARE(me.username, QString("picker"));
    QVERIFY(!me.avatar);

    awaitTask(repository.updateProfile("拣货小李", ""));
    awaitTask(repository.sendContactVerification("13700000007", true));
    // A wrong code is rejected as a profile rejection and binds nothing; the right code then binds
    // the number.
    QVERIFY_THROWS_EXCEPTION(ProfileRejectedFailure,
                             awaitTask(repository.bindContact("000000", "13700000007", true)));
    awaitTask(repository.bindContact("123456", "13700000007", true));
    me = awaitTask(repository.getMe());
    QCOMPARE(me.nickname, QString("拣货小李"));
    // The update sent an empty real name, which is left out of the request, so the server keeps
    // its own real name.
    QCOMPARE(me.realname, QString("李拣货"));
    QCOMPARE(me.mobile, QString("13700000007"));

    // A wrong current password is a rejection and leaves the password as it was.
    QVERIFY_THROWS_EXCEPTION(ProfileRejectedFailure,
                             awaitTask(repository.changePassword("wrong", "picker456")));
    awaitTask(repository.changePassword("picker123", "picker456"));
    awaitTask(auth.logout());
    // After the change the old password no longer signs in and the new one does.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             awaitTask(auth.login({"picker", "picker123", "DEMO"})));
    awaitTask(auth.login({"picker", "picker456", "DEMO"}));
    QVERIFY(client.tokens().loginState());
  }
};

QTEST_GUILESS_MAIN(TestProfileRepository)
#include "tst_profile_repository.moc"
