#include "features/auth/presentation/login_cubit.h"

#include "core/async/co_guard.h"
#include "features/auth/domain/auth_repository.h"

LoginCubit::LoginCubit(AuthRepository& repository, QObject* parent)
    : QObject(parent), repository_(repository) {}

void LoginCubit::emitState(LoginState next) {
  if (next == state_) return;
  state_ = std::move(next);
  Q_EMIT stateChanged();
}

QCoro::Task<void> LoginCubit::login(LoginCredentials credentials) {
  CoGuard guard(this);
  emitState(LoginLoading{});
  try {
    co_await repository_.login(std::move(credentials));
  } catch (const AuthFailure& failure) {
    if (guard) emitState(LoginFailure{failure.kind()});
    co_return;
  } catch (...) {
    if (guard) emitState(LoginInitial{});
    throw;
  }
}
