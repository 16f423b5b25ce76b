/*
 * Moves the sign-in page's state through the repository: the constructor publishes the initial
 * state, and login goes to loading, then to a failure kind or back to initial.
 */
#include "features/auth/presentation/login_cubit.h"

#include "core/async/co_guard.h"
#include "features/auth/domain/auth_repository.h"

LoginCubit::LoginCubit(AuthRepository& repository, UserLoginCache* lastLogin, bool sessionExpired,
                       QObject* parent)
    : StateHolder(parent), repository_(repository), lastLogin_(lastLogin) {
  state_.publish(LoginInitial{sessionExpired});
}

QCoro::Task<void> LoginCubit::login(LoginCredentials credentials) {
  CoGuard guard(this);
  state_.publish(LoginLoading{});
  try {
    // A sign-in that goes through publishes nothing more and leaves the state loading.
    co_await repository_.login(std::move(credentials));
  } catch (const AuthFailure& failure) {
    if (guard) state_.publish(LoginFailure{failure.kind()});
    co_return;
  } catch (...) {
    if (guard) state_.publish(LoginInitial{});
    throw;
  }
}
