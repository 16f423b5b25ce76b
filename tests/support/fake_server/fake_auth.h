#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "support/fake_server/fake_http.h"

// Sign-in for the demo server: decrypts the password the way the client encrypts it
// (AES-128-CBC, PKCS#7, key and IV both the configured 16-byte key, Base64 text), checks the
// user and issues HS256-signed access tokens carrying "uid" and "exp", plus opaque refresh
// tokens. The signing secret is given, kept in a file (keptSecret), or made fresh for the run.
class FakeAuth {
 public:
  struct User {
    qint64 id = 0;
    QString username;
    QString password;
    QString tenantCode;  // empty: a platform user signing in without a tenant
  };

  // `tokenSecret` signs the access tokens; empty: a fresh one for this run.
  explicit FakeAuth(QByteArray aesKey, QByteArray tokenSecret = {});

  void addUser(const User& user) { users_.insert(user.username, user); }
  void setAccessLifetimeSeconds(qint64 seconds) { accessLifetime_ = seconds; }

  struct Outcome {
    int status = 200;
    QString reason;
    FakeSaid message;
    QJsonObject reply;  // the token reply on success
  };
  Outcome login(const QJsonObject& body);
  Outcome refresh(const QJsonObject& body);
  // Gives the user `next` as the password when `current` is the present one.
  bool changePassword(qint64 userId, const QString& current, const QString& next);
  // Forgets every refresh token of the user.
  void logout(qint64 userId);

  // The user id of a valid "Bearer <token>" header, or absent (missing, forged, expired).
  std::optional<qint64> userOf(const QByteArray& authorization) const;

  // The signing secret kept in `file`: read when it is there, else made at random and written
  // there (0600, its folder made 0700) for the next run. Throws std::runtime_error when it can be
  // neither read nor written.
  static QByteArray keptSecret(const QString& file);

  // Encrypts like the client does; for tests.
  static QString encryptPassword(const QByteArray& key, const QString& password);
  static std::optional<QString> decryptPassword(const QByteArray& key, const QString& cipherText);

 private:
  QJsonObject issue(qint64 userId);
  QString sign(const QJsonObject& claims) const;

  QByteArray aesKey_;
  QByteArray secret_;
  QHash<QString, User> users_;
  QHash<QString, QPair<qint64, qint64>> refreshTokens_;  // token -> (user id, expiry seconds)
  qint64 accessLifetime_ = 3600;
  qint64 refreshLifetime_ = 7 * 24 * 3600;
};
