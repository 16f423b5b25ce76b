#pragma once

#include <memory>

#include "core/async/co_guard.h"
#include "features/auth/data/auth_remote_data_source.h"
#include "features/auth/domain/auth_repository.h"

class ServiceRegistry;
class UserAuthCache;
class UserLoginCache;

// Signs in, renews and signs out through the server, keeping the tokens in UserAuthCache and the
// remembered login in UserLoginCache. Holds no state of its own. Signing out relies on the
// UserAuthCache having been given the UserLoginCache, so that every sign-out, whatever starts it,
// forgets the remembered password.
class AuthRepositoryImpl final : public AuthRepository {
 public:
  AuthRepositoryImpl(std::unique_ptr<AuthRemoteDataSource> remote, UserAuthCache& tokens,
                     UserLoginCache& logins);

  QCoro::Task<AuthSession> login(LoginCredentials credentials) override;
  QCoro::Task<AuthSession> refresh() override;
  QCoro::Task<void> logout() override;

 private:
  std::unique_ptr<AuthRemoteDataSource> remote_;
  UserAuthCache& tokens_;
  UserLoginCache& logins_;
  // A sign-in answered after the repository went stores nothing.
  CoLifetime lifetime_;
};

// Builds the repository from the ApiClient, UserAuthCache and UserLoginCache of `registry`.
std::unique_ptr<AuthRepository> createAuthRepositoryImpl(ServiceRegistry& registry);
