#include "core/repositories/user_auth_cache.h"

#include <QJsonObject>
#include <utility>

#include "core/async/clock.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/preference/preference_store.h"
#include "core/preference/secret_store.h"
#include "core/repositories/user_login_cache.h"
#include "core/utilities/console.h"
#include "core/utilities/jwt_utils.h"
#include "core/utilities/logger.h"
#include "core/utilities/uuid.h"

namespace {
const QString kAccessToken = QStringLiteral("ACCESS_TOKEN");
const QString kRefreshToken = QStringLiteral("REFRESH_TOKEN");
const QString kDeviceId = QStringLiteral("DEVICE_ID");
}  // namespace

namespace {

// A whole number written as a JSON integer or as decimal text (the server writes 64-bit integers
// as text); anything else is absent.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
  if (value.isDouble()) {
    // Exact up to 64 bits: Qt keeps integers apart from doubles.
    const qint64 n = value.toInteger(0);
    if (n == value.toInteger(1)) return n;
    return std::nullopt;
  }
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString();
  const QStringView digits = text.startsWith(QLatin1Char('-')) ? QStringView(text).mid(1) : text;
  if (digits.isEmpty()) return std::nullopt;
  for (QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  bool ok = false;
  const qint64 n = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

}  // namespace

UserAuthCache::UserAuthCache(PreferenceStore& preferences, SecretStore& secrets,
                             UserLoginCache* logins, QObject* parent)
    : QObject(parent), preferences_(preferences), secrets_(secrets), logins_(logins) {
  rewrite_.setSingleShot(true);
  connect(&rewrite_, &QTimer::timeout, this, &UserAuthCache::onRewrite);
}

QCoro::Task<void> UserAuthCache::init() {
  CoGuard guard(this);
  loadDeviceId();
  co_await moveLegacyTokens();
  if (!guard) co_return;

  const std::optional<QString> access = co_await secrets_.read(kAccessToken);
  if (!guard) co_return;
  if (access && !access->isEmpty()) {
    accessToken_ = *access;
    readAccessToken();
  }
  const std::optional<QString> refresh = co_await secrets_.read(kRefreshToken);
  if (!guard) co_return;
  if (refresh && !refresh->isEmpty()) refreshToken_ = *refresh;
  publishLoginState();
}

void UserAuthCache::loadDeviceId() {
  const std::optional<QString> stored = preferences_.getString(kDeviceId);
  if (stored && !stored->isEmpty()) {
    deviceId_ = *stored;
    return;
  }
  deviceId_ = UuidUtils::xid();
  // The id is usable for this run even when it cannot be kept; the next run then makes another.
  try {
    preferences_.setString(kDeviceId, deviceId_);
  } catch (const PreferenceStoreError& e) {
    fatal(QStringLiteral("cannot store the device id"), QString::fromStdString(e.what()));
  }
}

QCoro::Task<void> UserAuthCache::moveLegacyTokens() {
  CoGuard guard(this);
  // Older versions kept the tokens as plain text in the preference store. A key that is present,
  // even empty, means such a version ran here: move what it left and remove both keys. A token
  // already in the secret store is newer and is never overwritten.
  if (!preferences_.containsKey(kAccessToken) && !preferences_.containsKey(kRefreshToken))
    co_return;
  const std::optional<QString> legacyAccess = preferences_.getString(kAccessToken);
  const std::optional<QString> legacyRefresh = preferences_.getString(kRefreshToken);

  const std::optional<QString> secretAccess = co_await secrets_.read(kAccessToken);
  if (!guard) co_return;
  const std::optional<QString> secretRefresh = co_await secrets_.read(kRefreshToken);
  if (!guard) co_return;

  if ((!secretAccess || secretAccess->isEmpty()) && legacyAccess && !legacyAccess->isEmpty()) {
    co_await secrets_.write(kAccessToken, *legacyAccess);
    if (!guard) co_return;
  }
  if ((!secretRefresh || secretRefresh->isEmpty()) && legacyRefresh && !legacyRefresh->isEmpty()) {
    co_await secrets_.write(kRefreshToken, *legacyRefresh);
    if (!guard) co_return;
  }
  preferences_.remove(kAccessToken);
  preferences_.remove(kRefreshToken);
}

void UserAuthCache::readAccessToken() {
  expiresAt_.reset();
  if (accessToken_.isEmpty()) return;
  // claimsOf logs its own parse failures (without the token). An unreadable token keeps the
  // previous user id and still counts as signed in: the server is the judge of its validity.
  const std::optional<QJsonObject> claims = JwtUtils::claimsOf(accessToken_);
  if (!claims) return;
  expiresAt_ = JwtUtils::expiryOf(*claims);
  const QJsonValue uid = claims->value(QStringLiteral("uid"));
  if (uid.isUndefined() || uid.isNull()) {
    fatal(QStringLiteral("UserID not found in JWT payload"));
    return;
  }
  const std::optional<qint64> value = wholeNumber(uid);
  if (!value) {
    fatal(QStringLiteral("parse jwt payload failed: the uid claim is not a whole number"));
    return;
  }
  userId_ = value;
}

void UserAuthCache::setTokens(const QString& accessToken,
                              const std::optional<QString>& refreshToken) {
  accessToken_ = accessToken;
  readAccessToken();
  refreshToken_ = refreshToken.value_or(QString());
}

void UserAuthCache::publishLoginState() {
  const bool signedIn = hasLogin();
  if (signedIn == loginState_) return;
  loginState_ = signedIn;
  Q_EMIT loginStateChanged(signedIn);
}

QCoro::Task<void> UserAuthCache::saveAccessToken(QString token) {
  CoGuard guard(this);
  ++generation_;
  sessionExpired_ = false;
  accessToken_ = token;
  readAccessToken();
  co_await secrets_.write(kAccessToken, token);
  if (!guard) co_return;
  publishLoginState();
}

QCoro::Task<void> UserAuthCache::saveRefreshToken(std::optional<QString> token) {
  refreshToken_ = token.value_or(QString());
  co_await secrets_.write(kRefreshToken, refreshToken_);
}

QCoro::Task<void> UserAuthCache::saveAuthInfo(QString accessToken,
                                              std::optional<QString> refreshToken) {
  CoGuard guard(this);
  ++generation_;
  sessionExpired_ = false;
  // Both tokens are in memory before anything is awaited, and the login state is published only
  // after both writes: an observer woken by the sign-in (the session manager refreshing a token
  // that is about to expire) must find the refresh token that belongs to the new access token.
  setTokens(accessToken, refreshToken);
  co_await secrets_.write(kAccessToken, accessToken);
  if (!guard) co_return;
  co_await secrets_.write(kRefreshToken, refreshToken.value_or(QString()));
  if (!guard) co_return;
  publishLoginState();
}

QCoro::Task<bool> UserAuthCache::saveRenewedAuthInfo(quint64 generation, QString accessToken,
                                                     std::optional<QString> refreshToken) {
  CoGuard guard(this);
  // A renewal that outlived its session (signed out, or someone else signed in) must not bring
  // that session back.
  if (generation != generation_) co_return false;
  setTokens(accessToken, refreshToken);
  rewrite_.stop();
  const bool stored = co_await storeRenewedTokens();
  if (!guard || generation != generation_) co_return false;
  if (!stored) {
    rewriteGeneration_ = generation;
    rewrite_.start(clampTimerInterval(rewriteDelay_.count()));
  }
  co_return true;
}

QCoro::Task<bool> UserAuthCache::storeRenewedTokens() {
  CoGuard guard(this);
  const quint64 generation = generation_;
  const QString access = accessToken_;
  const QString refresh = refreshToken_;
  try {
    co_await secrets_.write(kAccessToken, access);
    // A sign-out meanwhile has already cleared the memory and queued its own deletes behind this
    // write: the refresh token is not written back.
    if (!guard || generation != generation_) co_return true;
    co_await secrets_.write(kRefreshToken, refresh);
  } catch (...) {
    if (!guard) co_return false;
    printLine(QStringLiteral("session: the renewed tokens could not be stored (") +
              currentExceptionText() +
              QStringLiteral("); the session goes on with them in memory "
                             "and they are stored again later"));
    co_return false;
  }
  co_return true;
}

void UserAuthCache::onRewrite() {
  if (rewriteGeneration_ != generation_ || !hasLogin()) return;
  detached(
      [](UserAuthCache* self) -> QCoro::Task<void> {
        const CoGuard guard(self);
        const quint64 generation = self->generation_;
        const bool stored = co_await self->storeRenewedTokens();
        if (!guard || generation != self->generation_) co_return;
        if (stored)
          printLine(QStringLiteral("session: the renewed tokens are stored"));
        else
          self->rewrite_.start(clampTimerInterval(self->rewriteDelay_.count()));
      }(this),
      QStringLiteral("storing the renewed tokens"));
}

QCoro::Task<void> UserAuthCache::clearAccessToken() {
  CoGuard guard(this);
  ++generation_;
  userId_.reset();
  accessToken_.clear();
  expiresAt_.reset();
  // The token is gone from memory whatever the store answers, so no request carries it any more:
  // observers learn of the sign-out even when a delete fails (the failure still reaches the
  // caller). Otherwise the screens would stay signed in without a token. The remembered password
  // goes before the sign-out is published: the sign-in page it opens reads it at once.
  std::exception_ptr failure;
  try {
    co_await secrets_.remove(kAccessToken);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guard) co_return;
  if (logins_) {
    try {
      co_await logins_->forgetPassword();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    if (!guard) co_return;
  }
  publishLoginState();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> UserAuthCache::clearRefreshToken() {
  refreshToken_.clear();
  co_await secrets_.remove(kRefreshToken);
}

QCoro::Task<void> UserAuthCache::expireSession() {
  // Only a session that was there can expire: a second refused call finds nobody signed in.
  if (loginState()) sessionExpired_ = true;
  co_await clearTokens();
}

bool UserAuthCache::takeSessionExpired() {
  return std::exchange(sessionExpired_, false);
}

QCoro::Task<void> UserAuthCache::clearTokens() {
  CoGuard guard(this);
  co_await clearAccessToken();
  if (!guard) co_return;
  co_await clearRefreshToken();
}

QCoro::Task<bool> UserAuthCache::awaitUsableAccessToken() {
  if (!renewalGate_) co_return true;
  co_return co_await renewalGate_();
}
