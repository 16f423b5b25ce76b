#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// A JWS compact token with the given claims and a dummy signature (nothing here checks it).
inline QString makeTestJwt(const QJsonObject& claims) {
  auto part = [](const QByteArray& raw) {
    return QString::fromLatin1(
        raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  };
  return part(R"({"alg":"HS256","typ":"JWT"})") + QLatin1Char('.') +
         part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) +
         QStringLiteral(".c2lnbmF0dXJl");
}
