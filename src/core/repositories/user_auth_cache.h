#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

class PreferenceStore;
class SecretStore;

// The signed-in session: access and refresh tokens (kept in the secret store), the user id read
// from the access token, the device id, and the login state that the router, the event stream,
// the notifications, the inbox and the session manager follow.
//
// Each save or clear changes the in-memory fields at once, then awaits the store; readers see the
// new value straight away. `loginStateChanged` fires only when the signed-in flag really changes
// (not when a refresh stores new tokens), and only once the whole session is in memory: a sign-in
// is published after the refresh token too is set, so an observer that refreshes at once finds it.
class UserAuthCache : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool loginState READ loginState NOTIFY loginStateChanged)

 public:
  UserAuthCache(PreferenceStore& preferences, SecretStore& secrets, QObject* parent = nullptr);

  // Device id (made once and kept), move of tokens that older versions left in the preference
  // store, token read, first publication of the login state.
  QCoro::Task<void> init();

  bool hasLogin() const { return !accessToken_.isEmpty(); }
  bool loginState() const { return loginState_; }
  // The access token's "exp" claim, or absent (no token, no claim, unreadable token).
  std::optional<QDateTime> accessTokenExpiresAt() const;

  // The access token's "uid" claim; absent while signed out.
  std::optional<qint64> userId() const { return userId_; }
  const QString& accessToken() const { return accessToken_; }
  const QString& refreshToken() const { return refreshToken_; }
  const QString& deviceId() const { return deviceId_; }

  QCoro::Task<void> saveAccessToken(QString token);
  // No token stores the empty text.
  QCoro::Task<void> saveRefreshToken(std::optional<QString> token = std::nullopt);
  // Sign-in and refresh: both tokens, access token first.
  QCoro::Task<void> saveAuthInfo(QString accessToken, std::optional<QString> refreshToken);

  QCoro::Task<void> clearAccessToken();
  QCoro::Task<void> clearRefreshToken();
  // Sign-out, a request refused for authentication, a failed refresh.
  QCoro::Task<void> clearTokens();

 Q_SIGNALS:
  void loginStateChanged(bool signedIn);

 private:
  void loadDeviceId();
  QCoro::Task<void> moveLegacyTokens();
  void takeUserIdFrom(const QString& token);
  void publishLoginState();

  PreferenceStore& preferences_;
  SecretStore& secrets_;
  std::optional<qint64> userId_;
  QString accessToken_;
  QString refreshToken_;
  QString deviceId_;
  bool loginState_ = false;
};
