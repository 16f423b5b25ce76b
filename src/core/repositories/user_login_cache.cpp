/*
 * Reads and writes the last sign-in through two stores under fixed keys: the account in the
 * preference store, the password in the secret store.
 */
#include "core/repositories/user_login_cache.h"

#include "core/preference/preference_store.h"
#include "core/preference/secret_store.h"

namespace {
const QString kAccount = QStringLiteral("LAST_LOGIN_ACCOUNT");
const QString kPassword = QStringLiteral("LAST_LOGIN_PASSWORD");
}  // namespace

UserLoginCache::UserLoginCache(PreferenceStore& preferences, SecretStore& secrets)
    : preferences_(preferences), secrets_(secrets) {}

QString UserLoginCache::lastLoginAccount() const {
  return preferences_.getString(kAccount).value_or(QString());
}

QCoro::Task<QString> UserLoginCache::lastLoginPassword() {
  const std::optional<QString> password = co_await secrets_.read(kPassword);
  // An absent entry reads as empty text, the same as a stored empty password.
  co_return password.value_or(QString());
}

QCoro::Task<void> UserLoginCache::rememberLogin(QString account, QString password) {
  // The account is written before the password write is awaited, so it is kept even if that write
  // fails.
  setLastLoginAccount(account);
  co_await setLastLoginPassword(std::move(password));
}

void UserLoginCache::setLastLoginAccount(const QString& account) {
  preferences_.setString(kAccount, account);
}

QCoro::Task<void> UserLoginCache::setLastLoginPassword(QString password) {
  co_await secrets_.write(kPassword, password);
}

QCoro::Task<void> UserLoginCache::forgetPassword() {
  co_await secrets_.remove(kPassword);
}
