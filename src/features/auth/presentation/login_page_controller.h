#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>

#include "core/state/state_holder.h"
#include "features/auth/domain/login_credentials.h"
#include "features/auth/presentation/login_page_state.h"

class AuthRepository;
class UserLoginCache;

// The sign-in page's holder: the three fields, the hidden-password flag, validation on submit
// only, the prefill from the last sign-in and the sign-in itself.
class LoginPageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the sign-in page")
  Q_PROPERTY(QString tenantCode READ tenantCode WRITE setTenantCode NOTIFY stateChanged)
  Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY stateChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY stateChanged)
  Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY stateChanged)
  Q_PROPERTY(QString usernameError READ usernameError NOTIFY stateChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY stateChanged)
  Q_PROPERTY(LoginPhase::Kind phase READ phase NOTIFY stateChanged)
  Q_PROPERTY(QString failureKey READ failureKey NOTIFY stateChanged)
  Q_PROPERTY(bool sessionExpired READ sessionExpired NOTIFY stateChanged)

 public:
  // `lastLogin` (may be null) fills the account, and the password when one is remembered;
  // `sessionExpired`: the page opens because the session ended without the user's sign-out.
  explicit LoginPageController(AuthRepository& repository, UserLoginCache* lastLogin = nullptr,
                               bool sessionExpired = false, QObject* parent = nullptr);

  const LoginPageState& state() const { return state_.get(); }
  QString tenantCode() const { return state().tenantCode; }
  QString username() const { return state().username; }
  QString password() const { return state().password; }
  bool passwordHidden() const { return state().passwordHidden; }
  QString usernameError() const { return state().usernameError; }
  QString passwordError() const { return state().passwordError; }
  LoginPhase::Kind phase() const { return state().phase; }
  QString failureKey() const { return state().failureKey; }
  bool sessionExpired() const { return state().sessionExpired; }

  void setTenantCode(const QString& text);
  void setUsername(const QString& text);
  void setPassword(const QString& text);
  Q_INVOKABLE void togglePasswordHidden();
  // Validates; when the fields pass, starts the sign-in without waiting for it. A sign-in that
  // is still running is not started a second time. Answers whether one started.
  Q_INVOKABLE bool submit();

  // A refused sign-in (an AuthFailure) and anything else alike end as Failed; anything other
  // than a sign-in failure is logged with its type first. A keyring that refuses to store the
  // session is told as such, not as wrong credentials. A sign-in that went through publishes
  // nothing more: the page leaves with the route.
  QCoro::Task<void> signIn(LoginCredentials credentials);

 private:
  void update(const std::function<void(LoginPageState&)>& change);
  QCoro::Task<void> prefill(UserLoginCache& logins, QString account);

  AuthRepository& repository_;
  StateCell<LoginPageState> state_{*this, LoginPageState{}};
};
