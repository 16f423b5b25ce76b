#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

class PreferenceStore;
class SecretStore;

// The last sign-in, to prefill the sign-in page: the account in the preference store, the
// password as typed in the secret store. Holds nothing itself; every call reads or writes a store.
class UserLoginCache {
 public:
  UserLoginCache(PreferenceStore& preferences, SecretStore& secrets);

  // Empty when none is stored.
  QString lastLoginAccount() const;
  QCoro::Task<QString> lastLoginPassword();

  // After a successful sign-in: the account, then the password.
  QCoro::Task<void> rememberLogin(QString account, QString password);
  void setLastLoginAccount(const QString& account);
  QCoro::Task<void> setLastLoginPassword(QString password);
  // Sign-out: the password goes, the account stays.
  QCoro::Task<void> forgetPassword();

 private:
  PreferenceStore& preferences_;
  SecretStore& secrets_;
};
