#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include "core/state/state_holder.h"
#include "features/auth/domain/login_credentials.h"
#include "features/auth/presentation/login_state.h"

class AuthRepository;
class UserLoginCache;

// The sign-in page's state: initial, loading while the server is asked, failure with the kind.
// It also lends the page's form the remembered last sign-in (`lastLogin`, may be null).
class LoginCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the sign-in page")
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)

 public:
  explicit LoginCubit(AuthRepository& repository, UserLoginCache* lastLogin = nullptr,
                      QObject* parent = nullptr);

  UserLoginCache* lastLogin() const { return lastLogin_; }

  const LoginState& state() const { return state_.get(); }
  bool loading() const { return std::holds_alternative<LoginLoading>(state_.get()); }
  bool failed() const { return std::holds_alternative<LoginFailure>(state_.get()); }

  // Publishes loading, then a failure when the repository throws an AuthFailure. Any other
  // exception passes out; the loading state is taken back first so the page can be used again.
  QCoro::Task<void> login(LoginCredentials credentials);

 private:
  AuthRepository& repository_;
  UserLoginCache* lastLogin_;
  StateCell<LoginState> state_{*this, LoginInitial{}};
};
