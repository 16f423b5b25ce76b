/*
 * Keeps each user's multi-factor state in memory (not in the store) and serves status, enrolment,
 * confirmation, backup codes and disabling. Enrolment creates a pending secret under a new
 * operation id. Confirm checks a code from that secret against the current time and only then
 * makes it the user's secret. Backup codes require a confirmed secret, and disabling drops
 * everything the user had.
 */
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QUrl>
#include <QUuid>
#include <memory>

#include "support/fake_server/fake_totp.h"
#include "support/fake_server/fake_wms_server.h"

namespace {

// Each user's multi-factor settings: an authenticator secret once confirmed, the enrolment
// waiting for its first code, and the unused backup codes. Codes are checked against the real
// clock, so an authenticator app (or oathtool) fed the enrolment address works.
struct MfaData {
  struct Pending {
    QString operationId;
    QByteArray secret;
  };
  struct User {
    QByteArray secret;  // empty: not enrolled
    std::optional<Pending> pending;
    QStringList backupCodes;
  };
  // Keyed by user id. Routes use operator[], so even a GET creates an empty entry for a user seen
  // for the first time.
  QHash<qint64, User> users;
};

// Every byte comes from QRandomGenerator::global(); enrolment uses 20 of them as the secret.
QByteArray randomBytes(int count) {
  QByteArray out(count, '\0');
  for (char& c : out) c = char(QRandomGenerator::global()->bounded(256));
  return out;
}

// The label is issuer:account, percent-encoded including the colon. The secret is base32 of the
// raw bytes, and the parameters are SHA1, six digits and a 30-second period.
QString otpAuthUrl(const QString& account, const QByteArray& secret) {
  const QString issuer = QStringLiteral("Tarvolt WMS");
  return QStringLiteral("otpauth://totp/") +
         QString::fromLatin1(QUrl::toPercentEncoding(issuer + QLatin1Char(':') + account)) +
         QStringLiteral("?secret=") + fake_totp::base32(secret) + QStringLiteral("&issuer=") +
         QString::fromLatin1(QUrl::toPercentEncoding(issuer)) +
         QStringLiteral("&algorithm=SHA1&digits=6&period=30");
}

QStringList newBackupCodes() {
  QStringList codes;
  // Ten codes, each from 0 to 99999999, zero-padded to eight digits and split four and four; for
  // example, 42 becomes "0000-0042". Each call makes a new set.
  for (int i = 0; i < 10; ++i) {
    const quint32 n = QRandomGenerator::global()->bounded(100000000u);
    const QString digits = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    codes << digits.left(4) + QLatin1Char('-') + digits.mid(4);
  }
  return codes;
}

}  // namespace

void installMfaRoutes(FakeWmsServer& server) {
  FakeStore& store = server.store();
  // Shared by every route lambda, so the state lives as long as the routes do and is shared across
  // calls.
  auto data = std::make_shared<MfaData>();
  FakeRouter& r = server.router();

  r.add("GET", "/app/v1/profile/mfa", [data](FakeCall& c) {
    const MfaData::User& user = data->users[c.userId];
    QJsonArray enrolled;
    if (!user.secret.isEmpty())
      enrolled << QJsonObject{{"id", QStringLiteral("totp-%1").arg(c.userId)},
                              {"method", "TOTP"},
                              {"display", "Authenticator"},
                              {"enabled", true}};
    return FakeResponse::json({{"enabled", !user.secret.isEmpty()},
                               {"enforcement", "MFA_OPTIONAL"},
                               {"enrolled", enrolled}});
  });

  r.add("POST", "/app/v1/profile/mfa:enroll", [data, &store](FakeCall& c) {
    const auto body = c.request.jsonBody();
    // A missing or non-JSON body is refused, as is any method other than TOTP.
    if (!body || body->value(QStringLiteral("method")).toString() != QLatin1String("TOTP"))
      return FakeResponse::badRequest({QStringLiteral("只支持验证器应用绑定"),
                                       QStringLiteral("only TOTP enrolment is offered")});
    MfaData::User& user = data->users[c.userId];
    // Only a confirmed secret blocks enrolment. A waiting enrolment is simply replaced, which
    // makes its operation id stop matching.
    if (!user.secret.isEmpty())
      return FakeResponse::error(409, QStringLiteral("MFA_ALREADY_ENABLED"),
                                 {QStringLiteral("多因素登录已开启"),
                                  QStringLiteral("multi-factor sign-in is already on")});
    const auto account = store.find(QStringLiteral("users"), c.userId);
    const QString name =
        account ? account->value(QStringLiteral("username")).toString() : QStringLiteral("user");
    user.pending =
        MfaData::Pending{QUuid::createUuid().toString(QUuid::WithoutBraces), randomBytes(20)};
    // Reported only; neither Pending nor User stores an expiry.
    const QString expires =
        QDateTime::currentDateTimeUtc().addSecs(600).toString(Qt::ISODateWithMs);
    return FakeResponse::json(
        {{"operationId", user.pending->operationId},
         {"expiresAt", expires},
         {"totp", QJsonObject{{"otpAuthUrl", otpAuthUrl(name, user.pending->secret)},
                              {"secret", fake_totp::base32(user.pending->secret)}}}});
  });

  r.add("POST", "/app/v1/profile/mfa:confirm", [data](FakeCall& c) {
    const auto body = c.request.jsonBody();
    MfaData::User& user = data->users[c.userId];
    const QString operationId = body ? body->value(QStringLiteral("operationId")).toString() : "";
    const QString code = body ? body->value(QStringLiteral("totpCode")).toString() : "";
    // A missing body leaves operationId empty, which never matches the UUID made at enrolment.
    if (!user.pending || user.pending->operationId != operationId)
      return FakeResponse::error(400, QStringLiteral("ENROLLMENT_NOT_FOUND"),
                                 {QStringLiteral("没有待确认的绑定"),
                                  QStringLiteral("no enrolment is waiting under this operation")});
    // A wrong code leaves the pending enrolment in place, so the same operation id can be retried.
    if (!fake_totp::accepts(user.pending->secret, code, QDateTime::currentSecsSinceEpoch()))
      return FakeResponse::error(400, QStringLiteral("INVALID_TOTP_CODE"),
                                 {QStringLiteral("验证码不匹配，请检查应用的时间"),
                                  QStringLiteral("the code does not match, check the app's time")});
    user.secret = user.pending->secret;
    user.pending.reset();
    return FakeResponse::json(
        {{"success", true}, {"credentialId", QStringLiteral("totp-%1").arg(c.userId)}});
  });

  r.add("POST", "/app/v1/profile/mfa:backup-codes", [data](FakeCall& c) {
    MfaData::User& user = data->users[c.userId];
    if (user.secret.isEmpty())
      return FakeResponse::error(400, QStringLiteral("MFA_NOT_ENABLED"),
                                 {QStringLiteral("请先开启多因素登录"),
                                  QStringLiteral("turn multi-factor sign-in on first")});
    // Replaces any earlier set.
    user.backupCodes = newBackupCodes();
    return FakeResponse::json(
        {{"codes", QJsonArray::fromStringList(user.backupCodes)},
         {"generatedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}});
  });

  r.add("POST", "/app/v1/profile/mfa:disable", [data](FakeCall& c) {
    // Erases the confirmed secret, any pending enrolment and the backup codes, and succeeds even
    // when the user had none.
    data->users.remove(c.userId);
    return FakeResponse::json({});
  });
}
