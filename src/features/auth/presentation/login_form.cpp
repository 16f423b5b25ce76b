/*
 * Holds the sign-in form's fields and field errors for the page, and starts work on the cubit
 * handed to each call. Prefill and sign-in run as detached coroutines that hold the form through a
 * QPointer, so each checks that the form is still alive before writing to it after an await.
 */
#include "features/auth/presentation/login_form.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/repositories/user_login_cache.h"
#include "features/auth/presentation/login_cubit.h"

LoginForm::LoginForm(QObject* parent) : QObject(parent) {}

void LoginForm::togglePasswordHidden() {
  passwordHidden_ = !passwordHidden_;
  Q_EMIT passwordHiddenChanged();
}

void LoginForm::prefillLastLogin(LoginCubit* cubit) {
  UserLoginCache* source = cubit ? cubit->lastLogin() : nullptr;
  if (!source) return;
  UserLoginCache& logins = *source;
  const QString account = logins.lastLoginAccount();
  // Without a remembered account nothing is read, not even the password.
  if (account.isEmpty()) return;
  detached(
      [](QPointer<LoginForm> self, UserLoginCache& cache, QString remembered) -> QCoro::Task<void> {
        const QString password = co_await cache.lastLoginPassword();
        if (!self) co_return;
        self->username_ = remembered;
        // A blank remembered password leaves the typed one as it is.
        if (!password.isEmpty()) self->password_ = password;
        Q_EMIT self->fieldsChanged();
      }(this, logins, account),
      QStringLiteral("login prefill"));
}

bool LoginForm::submit(LoginCubit* cubit) {
  // The account counts as empty after trimming, the password only when it has no characters: "  "
  // fails as an account but passes as a password.
  usernameError_ = username_.trimmed().isEmpty() ? QStringLiteral("usernameHint") : QString();
  passwordError_ = password_.isEmpty() ? QStringLiteral("passwordHint") : QString();
  Q_EMIT errorsChanged();
  if (!usernameError_.isEmpty() || !passwordError_.isEmpty() || !cubit) return false;
  if (cubit->loading()) return false;
  failedUnexpectedly_ = false;
  Q_EMIT errorsChanged();
  detached(
      [](QPointer<LoginForm> self, QPointer<LoginCubit> holder,
         LoginCredentials credentials) -> QCoro::Task<void> {
        try {
          co_await holder->login(std::move(credentials));
        } catch (...) {
          if (self) {
            self->failedUnexpectedly_ = true;
            Q_EMIT self->errorsChanged();
          }
          throw;  // still logged and reported
        }
      }(this, cubit, {username_.trimmed(), password_, tenantCode_.trimmed()}),
      QStringLiteral("sign-in"));
  return true;
}
