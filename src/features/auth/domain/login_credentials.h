#pragma once

#include <QString>

// What the sign-in page hands over: the account and tenant code already trimmed, the password
// exactly as typed.
struct LoginCredentials {
  QString account;
  QString password;
  QString tenantCode;  // empty: a platform sign-in without a tenant

  bool operator==(const LoginCredentials&) const = default;
};
