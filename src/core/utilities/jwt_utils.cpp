/*
 * Reads a JWT's payload claims and its expiry; each parse failure is logged as fatal with its
 * reason only, never with the token.
 */
#include "core/utilities/jwt_utils.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

#include "core/utilities/logger.h"

std::optional<QJsonObject> JwtUtils::claimsOf(const QString& token) {
  const QStringList parts = token.split(QLatin1Char('.'));
  QString error;
  // The split keeps empty parts, so "a.b." still counts as three parts.
  if (parts.size() != 3) {
    error = QStringLiteral("a token has three parts, this one has %1").arg(parts.size());
  } else {
    // Decoding aborts on any character outside the Base64url alphabet instead of skipping it.
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
      error = QStringLiteral("payload is not Base64url");
    } else {
      QJsonParseError pe;
      const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &pe);
      if (pe.error != QJsonParseError::NoError) {
        error = QStringLiteral("payload is not JSON: ") + pe.errorString();
      } else if (!doc.isObject()) {
        error = QStringLiteral("payload is not a JSON object");
      } else {
        return doc.object();
      }
    }
  }
  fatal(QStringLiteral("parse jwt payload failed: ") + error);
  return std::nullopt;
}

std::optional<QDateTime> JwtUtils::expiryOf(const QString& token) {
  if (token.isEmpty()) return std::nullopt;
  const auto claims = claimsOf(token);
  if (!claims) return std::nullopt;
  return expiryOf(*claims);
}

std::optional<QDateTime> JwtUtils::expiryOf(const QJsonObject& claims) {
  // 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z in seconds since the epoch.
  constexpr double kEarliest = -62135596800.0;
  constexpr double kLatest = 253402300799.0;
  const QJsonValue exp = claims.value(QStringLiteral("exp"));
  // An "exp" given as a string, such as "1700000000", counts as absent; only JSON numbers are
  // read.
  if (!exp.isDouble()) return std::nullopt;
  const double seconds = exp.toDouble();
  // The bounds keep seconds * 1000 within qint64 and the result a valid QDateTime; NaN and
  // infinity are turned away before the cast.
  if (!std::isfinite(seconds) || seconds < kEarliest || seconds > kLatest) return std::nullopt;
  // Fractions survive to the millisecond: an exp of 1700000000.25 becomes 1700000000250 ms; the
  // cast truncates toward zero.
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000.0), Qt::UTC);
}
