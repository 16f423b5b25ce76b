#pragma once

#include <exception>

#include "core/session/session_manager.h"

class AuthRepository;

// The session manager's renewal over the sign-in repository, which must outlive it: the
// repository's refresh, kept for a retry when the network or the server failed.
SessionRenewal authSessionRenewal(AuthRepository& auth);

// The renewal could not reach the server, or the server could not answer: the session is not at
// fault and is kept.
bool isTransientRenewalFailure(const std::exception_ptr& failure);
