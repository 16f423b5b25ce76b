/*
 * Keeps the whole sign-in page as one LoginPageState value, which every change copies, edits and
 * republishes through update. The constructor sets the expired-session flag and may start the
 * prefill. submit validates the fields and starts signIn detached, which moves the phase to
 * SigningIn and, unless the sign-in goes through, to Failed with a catalog key. The coroutines
 * check their guard after each await before touching the state.
 */
#include "features/auth/presentation/login_page_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "core/preference/secret_store.h"
#include "core/repositories/user_login_cache.h"
#include "features/auth/domain/auth_failure.h"
#include "features/auth/domain/auth_repository.h"

LoginPageController::LoginPageController(AuthRepository& repository, UserLoginCache* lastLogin,
                                         bool sessionExpired, QObject* parent)
    : StateHolder(parent), repository_(repository) {
  update([sessionExpired](LoginPageState& s) { s.sessionExpired = sessionExpired; });
  if (!lastLogin) return;
  const QString account = lastLogin->lastLoginAccount();
  // The password is read asynchronously, so the prefill runs detached, and only when an account is
  // remembered.
  if (!account.isEmpty()) detached(prefill(*lastLogin, account), QStringLiteral("login prefill"));
}

// Works on a copy so that each change is published as a single new state value.
void LoginPageController::update(const std::function<void(LoginPageState&)>& change) {
  LoginPageState next = state_.get();
  change(next);
  state_.publish(std::move(next));
}

QCoro::Task<void> LoginPageController::prefill(UserLoginCache& logins, QString account) {
  CoGuard guard(this);
  const QString remembered = co_await logins.lastLoginPassword();
  if (!guard) co_return;
  update([&](LoginPageState& s) {
    s.username = account;
    if (!remembered.isEmpty()) s.password = remembered;
  });
}

void LoginPageController::setTenantCode(const QString& text) {
  update([&text](LoginPageState& s) { s.tenantCode = text; });
}

void LoginPageController::setUsername(const QString& text) {
  update([&text](LoginPageState& s) { s.username = text; });
}

void LoginPageController::setPassword(const QString& text) {
  update([&text](LoginPageState& s) { s.password = text; });
}

void LoginPageController::togglePasswordHidden() {
  update([](LoginPageState& s) { s.passwordHidden = !s.passwordHidden; });
}

bool LoginPageController::submit() {
  update([](LoginPageState& s) {
    s.usernameError = s.username.trimmed().isEmpty() ? QStringLiteral("usernameHint") : QString();
    s.passwordError = s.password.isEmpty() ? QStringLiteral("passwordHint") : QString();
  });
  // Read after update has published, so the checks see the errors just set.
  const LoginPageState& s = state();
  if (!s.usernameError.isEmpty() || !s.passwordError.isEmpty()) return false;
  // Checked after validation, so a second tap while signing in still refreshes the field errors
  // but starts nothing.
  if (s.phase == LoginPhase::SigningIn) return false;
  detached(signIn({s.username.trimmed(), s.password, s.tenantCode.trimmed()}),
           QStringLiteral("sign-in"));
  return true;
}

QCoro::Task<void> LoginPageController::signIn(LoginCredentials credentials) {
  CoGuard guard(this);
  update([](LoginPageState& s) {
    s.phase = LoginPhase::SigningIn;
    s.sessionExpired = false;
  });
  // The page says that the sign-in failed whatever the failure; one that is no sign-in failure
  // (a reply of the wrong shape, a store that failed) is logged as well. The server may have
  // accepted the credentials when the keyring refuses to keep the session: the page says so, as
  // asking to check them would send the user the wrong way.
  QString failure = QStringLiteral("loginFailed");
  try {
    co_await repository_.login(std::move(credentials));
    // Reached only when login returned; an AuthFailure keeps "loginFailed" and is not logged.
    failure.clear();
  } catch (const AuthFailure&) {
  } catch (const SecretStoreError&) {
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("Signing in"));
    failure = QStringLiteral("loginKeyringFailed");
  } catch (...) {
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("Signing in"));
  }
  // After a success the phase stays SigningIn, as the page is left by the route.
  if (!guard || failure.isEmpty()) co_return;
  update([&failure](LoginPageState& s) {
    s.phase = LoginPhase::Failed;
    s.failureKey = failure;
  });
}
