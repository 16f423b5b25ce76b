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
  Q_PROPERTY(bool sessionExpired READ sessionExpired NOTIFY stateChanged)

 public:
  // `sessionExpired`: the page opens because the session ended without the user's sign-out.
  explicit LoginCubit(AuthRepository& repository, UserLoginCache* lastLogin = nullptr,
                      bool sessionExpired = false, QObject* parent = nullptr);

  UserLoginCache* lastLogin() const { return lastLogin_; }

  const LoginState& state() const { return state_.get(); }
  bool loading() const { return std::holds_alternative<LoginLoading>(state_.get()); }
  bool failed() const { return std::holds_alternative<LoginFailure>(state_.get()); }
  bool sessionExpired() const {
    const auto* initial = std::get_if<LoginInitial>(&state_.get());
    return initial && initial->sessionExpired;
  }

  // Publishes loading, then a failure when the repository throws an AuthFailure. Any other
  // exception passes out; the loading state is taken back first so the page can be used again.
  QCoro::Task<void> login(LoginCredentials credentials);

 private:
  AuthRepository& repository_;
  UserLoginCache* lastLogin_;
  StateCell<LoginState> state_{*this, LoginInitial{}};
};
