#pragma once

#include <QString>
#include <optional>

// The tokens of a signed-in session as the server hands them out.
struct AuthSession {
  QString accessToken;
  std::optional<QString> refreshToken;
};
