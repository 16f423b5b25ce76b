#pragma once

#include <qcoro/qcorotask.h>

#include "api/app/service/v1/auth.h"
#include "features/auth/domain/login_credentials.h"

// The three server calls of signing in and out. Reads the cipher key from the configuration at
// every encryption; keeps nothing else.
class AuthRemoteDataSource {
 public:
  explicit AuthRemoteDataSource(AuthenticationServiceClient& client) : client_(client) {}

  QCoro::Task<AuthenticationServiceV1LoginResponse> login(LoginCredentials credentials);
  QCoro::Task<AuthenticationServiceV1LoginResponse> refresh(QString refreshToken);
  QCoro::Task<void> logout();

  static QString _encryptPassword(const QString& password);

 private:
  AuthenticationServiceClient& client_;
};
