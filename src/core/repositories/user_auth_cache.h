#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

class PreferenceStore;
class SecretStore;
class UserLoginCache;

// The signed-in session: access and refresh tokens (kept in the secret store), the user id read
// from the access token, the device id, and the login state that the router, the event stream,
// the notifications, the inbox and the session manager follow.
//
// Each save or clear changes the in-memory fields at once, then awaits the store; readers see the
// new value straight away. `loginStateChanged` fires only when the signed-in flag really changes
// (not when a refresh stores new tokens), and only once the whole session is in memory: a sign-in
// is published after the refresh token too is set, so an observer that refreshes at once finds it.
//
// The session generation counts sign-ins and sign-outs. Work that started in one session (a token
// renewal, a screen's load) compares it when it ends and drops its result when it changed.
class UserAuthCache : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool loginState READ loginState NOTIFY loginStateChanged)

 public:
  // With `logins`, every sign-out forgets the remembered password before it is published, so the
  // sign-in page that the sign-out opens can never show it.
  UserAuthCache(PreferenceStore& preferences, SecretStore& secrets,
                UserLoginCache* logins = nullptr, QObject* parent = nullptr);

  // Device id (made once and kept), move of tokens that older versions left in the preference
  // store, token read, first publication of the login state.
  QCoro::Task<void> init();

  bool hasLogin() const { return !accessToken_.isEmpty(); }
  bool loginState() const { return loginState_; }
  // The access token's "exp" claim, or absent (no token, no claim, unreadable token).
  std::optional<QDateTime> accessTokenExpiresAt() const { return expiresAt_; }
  // Raised at every sign-in and every sign-out (never by a renewal).
  quint64 sessionGeneration() const { return generation_; }

  // The access token's "uid" claim; absent while signed out.
  std::optional<qint64> userId() const { return userId_; }
  const QString& accessToken() const { return accessToken_; }
  const QString& refreshToken() const { return refreshToken_; }
  const QString& deviceId() const { return deviceId_; }

  QCoro::Task<void> saveAccessToken(QString token);
  // No token stores the empty text.
  QCoro::Task<void> saveRefreshToken(std::optional<QString> token = std::nullopt);
  // Sign-in: both tokens, access token first; a new session generation.
  QCoro::Task<void> saveAuthInfo(QString accessToken, std::optional<QString> refreshToken);
  // A renewal's tokens, kept only while the session it was started in (`generation`) is still the
  // current one; false when they were dropped. The server has granted them, so a store that
  // cannot keep them now (a keyring that does not answer in time) does not end the session: they
  // stay in memory, the failure is logged and the write is tried again every
  // `tokenRewriteDelay` until it goes through or the session ends.

  QCoro::Task<bool> saveRenewedAuthInfo(quint64 generation, QString accessToken,
                                        std::optional<QString> refreshToken);

  void setTokenRewriteDelay(std::chrono::milliseconds delay) { rewriteDelay_ = delay; }
  // Renewed tokens are waiting to be written again.
  bool tokenRewritePending() const { return rewrite_.isActive(); }

  QCoro::Task<void> clearAccessToken();
  QCoro::Task<void> clearRefreshToken();
  // Sign-out, a request refused for authentication, a refused renewal.
  QCoro::Task<void> clearTokens();
  // The session ended without the user asking (a request refused for authentication, a refused
  // renewal): clearTokens, remembering why for the sign-in page.
  QCoro::Task<void> expireSession();
  // Whether the last sign-out was an expiry that nobody has been told of yet; clears it, so the
  // sign-in page says it once. A sign-in clears it too.
  bool takeSessionExpired();

  // Held by whoever renews the session: awaited before a call goes out, it settles a renewal that
  // the call's token is waiting for and says whether the call may go out now (false: the token
  // could not be renewed for the time being and the call should fail as a network failure).
  using RenewalGate = std::function<QCoro::Task<bool>()>;
  void setRenewalGate(RenewalGate gate) { renewalGate_ = std::move(gate); }
  // True at once when nobody renews the session.
  QCoro::Task<bool> awaitUsableAccessToken();

 Q_SIGNALS:
  void loginStateChanged(bool signedIn);

 private:
  void loadDeviceId();
  QCoro::Task<void> moveLegacyTokens();
  // Takes the user id and the expiry from the token now held.
  void readAccessToken();
  void setTokens(const QString& accessToken, const std::optional<QString>& refreshToken);
  void publishLoginState();
  // Writes the tokens held now; false (logged) when the store failed.
  QCoro::Task<bool> storeRenewedTokens();
  void onRewrite();

  PreferenceStore& preferences_;
  SecretStore& secrets_;
  UserLoginCache* logins_;
  RenewalGate renewalGate_;
  quint64 generation_ = 0;
  bool sessionExpired_ = false;
  std::optional<QDateTime> expiresAt_;
  std::optional<qint64> userId_;
  QString accessToken_;
  QString refreshToken_;
  QString deviceId_;
  bool loginState_ = false;
  QTimer rewrite_;
  std::chrono::milliseconds rewriteDelay_{std::chrono::seconds(30)};
  // The session whose renewed tokens wait to be written.
  quint64 rewriteGeneration_ = 0;
};
