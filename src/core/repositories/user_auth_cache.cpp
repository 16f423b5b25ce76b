#include "core/repositories/user_auth_cache.h"

#include <QJsonObject>

#include "core/async/co_guard.h"
#include "core/preference/preference_store.h"
#include "core/preference/secret_store.h"
#include "core/utilities/jwt_utils.h"
#include "core/utilities/logger.h"
#include "core/utilities/uuid.h"

namespace {
const QString kAccessToken = QStringLiteral("ACCESS_TOKEN");
const QString kRefreshToken = QStringLiteral("REFRESH_TOKEN");
const QString kDeviceId = QStringLiteral("DEVICE_ID");
}  // namespace

UserAuthCache::UserAuthCache(PreferenceStore& preferences, SecretStore& secrets, QObject* parent)
    : QObject(parent), preferences_(preferences), secrets_(secrets) {}

QCoro::Task<void> UserAuthCache::init() {
  CoGuard guard(this);
  loadDeviceId();
  co_await moveLegacyTokens();
  if (!guard) co_return;

  const std::optional<QString> access = co_await secrets_.read(kAccessToken);
  if (!guard) co_return;
  if (access && !access->isEmpty()) {
    accessToken_ = *access;
    takeUserIdFrom(accessToken_);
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

std::optional<QDateTime> UserAuthCache::accessTokenExpiresAt() const {
  return JwtUtils::expiryOf(accessToken_);
}

void UserAuthCache::takeUserIdFrom(const QString& token) {
  if (token.isEmpty()) return;
  // claimsOf logs its own parse failures (without the token). An unreadable token keeps the
  // previous user id and still counts as signed in: the server is the judge of its validity.
  const std::optional<QJsonObject> claims = JwtUtils::claimsOf(token);
  if (!claims) return;
  const QJsonValue uid = claims->value(QStringLiteral("uid"));
  if (uid.isUndefined() || uid.isNull()) {
    fatal(QStringLiteral("UserID not found in JWT payload"));
    return;
  }
  // An integral JSON number, exact up to 64 bits (Qt keeps integers apart from doubles).
  const qint64 value = uid.toInteger(0);
  if (!uid.isDouble() || value != uid.toInteger(1)) {
    fatal(QStringLiteral("parse jwt payload failed: the uid claim is not an integer"));
    return;
  }
  userId_ = value;
}

void UserAuthCache::publishLoginState() {
  const bool signedIn = hasLogin();
  if (signedIn == loginState_) return;
  loginState_ = signedIn;
  Q_EMIT loginStateChanged(signedIn);
}

QCoro::Task<void> UserAuthCache::saveAccessToken(QString token) {
  CoGuard guard(this);
  accessToken_ = token;
  takeUserIdFrom(token);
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
  // Both tokens are in memory before anything is awaited, and the login state is published only
  // after both writes: an observer woken by the sign-in (the session manager refreshing a token
  // that is about to expire) must find the refresh token that belongs to the new access token.
  accessToken_ = accessToken;
  takeUserIdFrom(accessToken);
  refreshToken_ = refreshToken.value_or(QString());
  co_await secrets_.write(kAccessToken, accessToken);
  if (!guard) co_return;
  co_await secrets_.write(kRefreshToken, refreshToken.value_or(QString()));
  if (!guard) co_return;
  publishLoginState();
}

QCoro::Task<void> UserAuthCache::clearAccessToken() {
  CoGuard guard(this);
  userId_.reset();
  accessToken_.clear();
  // The token is gone from memory whatever the store answers, so no request carries it any more:
  // observers learn of the sign-out even when the delete fails (the failure still reaches the
  // caller). Otherwise the screens would stay signed in without a token.
  std::exception_ptr failure;
  try {
    co_await secrets_.remove(kAccessToken);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guard) co_return;
  publishLoginState();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> UserAuthCache::clearRefreshToken() {
  refreshToken_.clear();
  co_await secrets_.remove(kRefreshToken);
}

QCoro::Task<void> UserAuthCache::clearTokens() {
  CoGuard guard(this);
  co_await clearAccessToken();
  if (!guard) co_return;
  co_await clearRefreshToken();
}
