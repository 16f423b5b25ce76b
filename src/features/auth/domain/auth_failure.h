#pragma once

#include <exception>

// Why a sign-in or a token renewal failed. Each kind is its own class; two failures of one kind
// are equal.
class AuthFailure : public std::exception {
 public:
  enum class Kind { invalidCredentials, sessionExpired, network, unknown };

  Kind kind() const { return kind_; }
  const char* what() const noexcept override;
  bool operator==(const AuthFailure& other) const { return kind_ == other.kind_; }

 protected:
  explicit AuthFailure(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

class InvalidCredentialsFailure : public AuthFailure {
 public:
  InvalidCredentialsFailure() : AuthFailure(Kind::invalidCredentials) {}
};

class SessionExpiredFailure : public AuthFailure {
 public:
  SessionExpiredFailure() : AuthFailure(Kind::sessionExpired) {}
};

class NetworkFailure : public AuthFailure {
 public:
  NetworkFailure() : AuthFailure(Kind::network) {}
};

class UnknownFailure : public AuthFailure {
 public:
  UnknownFailure() : AuthFailure(Kind::unknown) {}
};
