#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

class JwtUtils {
 public:
  // The claims of a JWS compact token (the signature is not checked), or absent when the token
  // does not parse. A parse failure is logged without the token.
  static std::optional<QJsonObject> claimsOf(const QString& token);

  // The "exp" claim as a time, or absent (empty token, no claim, unreadable token).
  static std::optional<QDateTime> expiryOf(const QString& token);
};
