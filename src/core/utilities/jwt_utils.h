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

  // The "exp" claim as a time, or absent (empty token, no claim, unreadable token, or a time
  // outside the years 1 to 9999, which no real token carries and no date arithmetic survives).
  static std::optional<QDateTime> expiryOf(const QString& token);
  static std::optional<QDateTime> expiryOf(const QJsonObject& claims);
};
