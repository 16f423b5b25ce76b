/*
 * Sign-in for the fake server. login decrypts the AES password and checks the tenant and the user;
 * issue then mints a signed access token and a refresh token, which it stores in refreshTokens_
 * with its expiry. userOf checks a token by signing its first two parts again with secret_, so a
 * token verifies only under the secret this FakeAuth was built with. refresh uses up an entry in
 * refreshTokens_, and logout forgets all of a user's entries. keptSecret lets separate server runs
 * share one secret through a file.
 */
#include "support/fake_server/fake_auth.h"

#include <openssl/evp.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <stdexcept>

namespace {

QByteArray b64url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray randomBytes(int n) {
  QByteArray out(n, '\0');
  // fillRange writes n / 4 whole 32-bit words, so n is meant to be a multiple of 4 (8, 24 and 32
  // here); any bytes past the last whole word stay zero.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(out.data()), n / 4);
  return out;
}

std::optional<QByteArray> aes128cbc(bool encrypt, const QByteArray& key, const QByteArray& input) {
  if (key.size() != 16) return std::nullopt;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
  // PKCS#7 padding adds at most one 16-byte block, so input size plus 32 leaves room for both the
  // update and the final output; the resize below trims to the real length.
  QByteArray out(input.size() + 32, '\0');
  int len1 = 0, len2 = 0;
  // Chained with && so that a failing init or update skips the later calls; on decryption a final
  // failure usually means a wrong key or bad padding.
  bool ok =
      EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, k, k, encrypt ? 1 : 0) == 1 &&
      EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len1,
                       reinterpret_cast<const unsigned char*>(input.constData()),
                       static_cast<int>(input.size())) == 1 &&
      EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len1, &len2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  out.resize(len1 + len2);
  return out;
}

FakeAuth::Outcome refused(int status, const char* reason, const FakeSaid& said) {
  FakeAuth::Outcome o;
  o.status = status;
  o.reason = QString::fromLatin1(reason);
  o.message = said;
  return o;
}

}  // namespace

FakeAuth::FakeAuth(QByteArray aesKey, QByteArray tokenSecret)
    : aesKey_(std::move(aesKey)),
      secret_(tokenSecret.isEmpty() ? randomBytes(32) : std::move(tokenSecret)) {}

QByteArray FakeAuth::keptSecret(const QString& file) {
  const auto read = [&file]() -> QByteArray {
    QFile kept(file);
    if (!kept.open(QIODevice::ReadOnly)) return {};
    return kept.readAll().trimmed();
  };
  // An existing file that is unreadable or empty is reported rather than replaced, because a new
  // secret would make tokens signed with the old one fail userOf.
  if (QFileInfo::exists(file)) {
    const QByteArray secret = read();
    if (secret.isEmpty())
      throw std::runtime_error("the token secret in " + file.toStdString() +
                               " cannot be read or is empty (remove it to make a new one)");
    return secret;
  }
  // Whoever reads it can sign in as anyone: it is the user's alone.
  const QString folder = QFileInfo(file).absolutePath();
  constexpr QFile::Permissions kOwner = QFile::ReadOwner | QFile::WriteOwner;
  // mkpath makes the parent chain with default permissions; only the last folder gets owner-only
  // rwx, and a folder that already exists is used as it is.
  if (!QFileInfo(folder).isDir() && (!QDir().mkpath(QFileInfo(folder).absolutePath()) ||
                                     !QDir().mkdir(folder, kOwner | QFile::ExeOwner)))
    throw std::runtime_error("cannot make the folder " + folder.toStdString());
  // The secret is 64 hex characters, the text form that is written here and read back trimmed.
  const QByteArray secret = randomBytes(32).toHex();
  QFile made(file);
  // NewOnly fails when the file already exists, so two servers racing here never overwrite each
  // other.
  if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwner)) {
    // Another server made it in the meantime.
    if (const QByteArray theirs = read(); !theirs.isEmpty()) return theirs;
    throw std::runtime_error("cannot write the token secret to " + file.toStdString() + ": " +
                             made.errorString().toStdString());
  }
  if (made.write(secret + '\n') < 0 || !made.flush())
    throw std::runtime_error("cannot write the token secret to " + file.toStdString() + ": " +
                             made.errorString().toStdString());
  return secret;
}

// Returns an empty string when the key is not 16 bytes or encryption fails.
QString FakeAuth::encryptPassword(const QByteArray& key, const QString& password) {
  const auto cipher = aes128cbc(true, key, password.toUtf8());
  return cipher ? QString::fromLatin1(cipher->toBase64()) : QString();
}

std::optional<QString> FakeAuth::decryptPassword(const QByteArray& key, const QString& cipherText) {
  const auto bytes = QByteArray::fromBase64Encoding(cipherText.toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
  // CBC ciphertext is whole 16-byte blocks, so bad Base64, empty input or a ragged length is
  // refused before decrypting.
  if (!bytes || bytes.decoded.isEmpty() || bytes.decoded.size() % 16 != 0) return std::nullopt;
  const auto plain = aes128cbc(false, key, bytes.decoded);
  if (!plain) return std::nullopt;
  return QString::fromUtf8(*plain);
}

QString FakeAuth::sign(const QJsonObject& claims) const {
  // Builds a compact JWT: the Base64url header and claims joined by '.', then the HMAC-SHA256 of
  // that text under secret_, also Base64url without padding.
  const QByteArray head = b64url(R"({"alg":"HS256","typ":"JWT"})");
  const QByteArray body = b64url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
  const QByteArray input = head + '.' + body;
  const QByteArray mac =
      QMessageAuthenticationCode::hash(input, secret_, QCryptographicHash::Sha256);
  return QString::fromLatin1(input + '.' + b64url(mac));
}

QJsonObject FakeAuth::issue(qint64 userId) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The random jti makes two tokens issued to the same user in the same second differ.
  const QString access = sign({{"uid", userId},
                               {"iat", now},
                               {"exp", now + accessLifetime_},
                               {"jti", QString::fromLatin1(randomBytes(8).toHex())}});
  const QString refresh = QString::fromLatin1(b64url(randomBytes(24)));
  refreshTokens_.insert(refresh, {userId, now + refreshLifetime_});
  return {{"access_token", access},
          {"refresh_token", refresh},
          {"token_type", "bearer"},
          {"expires_in", QString::number(accessLifetime_)},
          {"refresh_expires_in", QString::number(refreshLifetime_)},
          {"scope", "wms"}};
}

FakeAuth::Outcome FakeAuth::login(const QJsonObject& body) {
  if (body.value(QStringLiteral("grant_type")).toString() != QLatin1String("password")) {
    return refused(400, "INVALID_GRANT",
                   {QStringLiteral("不支持的授权方式"), QStringLiteral("unsupported grant type")});
  }
  const QString username = body.value(QStringLiteral("username")).toString();
  const QString tenant = body.value(QStringLiteral("tenant_code")).toString();
  const auto password = decryptPassword(aesKey_, body.value(QStringLiteral("password")).toString());
  // An empty tenant always passes this check; a named tenant passes when any user carries it. This
  // is what tells an unknown tenant apart from wrong credentials.
  bool tenantKnown = tenant.isEmpty();
  for (const User& u : users_) tenantKnown = tenantKnown || u.tenantCode == tenant;
  if (!tenantKnown)
    return refused(400, "TENANT_NOT_FOUND",
                   {QStringLiteral("租户不存在"), QStringLiteral("tenant not found")});
  auto it = users_.constFind(username);
  // An unknown user, an undecryptable password, a wrong password and a tenant mismatch all give
  // the same refusal.
  if (it == users_.constEnd() || !password || *password != it->password ||
      it->tenantCode != tenant) {
    return refused(
        400, "INVALID_CREDENTIALS",
        {QStringLiteral("用户名或密码错误"), QStringLiteral("wrong user name or password")});
  }
  Outcome ok;
  ok.reply = issue(it->id);
  return ok;
}

FakeAuth::Outcome FakeAuth::refresh(const QJsonObject& body) {
  const QString token = body.value(QStringLiteral("refresh_token")).toString();
  auto it = refreshTokens_.constFind(token);
  // The wrong grant type, an unknown token or an expired token is refused with 401; a token whose
  // expiry equals the current second still works, since the test is strictly less-than.
  if (body.value(QStringLiteral("grant_type")).toString() != QLatin1String("refresh_token") ||
      it == refreshTokens_.constEnd() || it->second < QDateTime::currentSecsSinceEpoch()) {
    return refused(401, "UNAUTHORIZED",
                   {QStringLiteral("刷新令牌无效"), QStringLiteral("refresh token is not valid")});
  }
  // Read before the removal below, which invalidates the iterator.
  const qint64 user = it->first;
  refreshTokens_.remove(token);  // each refresh token works once
  Outcome ok;
  ok.reply = issue(user);
  return ok;
}

// users_ is keyed by username, so the user is found by scanning for the id; an unknown id or a
// wrong current password returns false.
bool FakeAuth::changePassword(qint64 userId, const QString& current, const QString& next) {
  for (User& u : users_) {
    if (u.id != userId) continue;
    if (u.password != current) return false;
    u.password = next;
    return true;
  }
  return false;
}

void FakeAuth::logout(qint64 userId) {
  for (auto it = refreshTokens_.begin(); it != refreshTokens_.end();) {
    // erase returns the following iterator, so entries are removed in place without skipping any.
    it = it->first == userId ? refreshTokens_.erase(it) : std::next(it);
  }
}

std::optional<qint64> FakeAuth::userOf(const QByteArray& authorization) const {
  // The header must start with exactly "Bearer " and one space; mid(7) skips that prefix.
  if (!authorization.startsWith("Bearer ")) return std::nullopt;
  const QByteArray token = authorization.mid(7).trimmed();
  const QList<QByteArray> parts = token.split('.');
  if (parts.size() != 3) return std::nullopt;
  const QByteArray mac = QMessageAuthenticationCode::hash(parts[0] + '.' + parts[1], secret_,
                                                          QCryptographicHash::Sha256);
  // Compared as Base64url text, so a signature encoded any other way, for example with trailing
  // '=', does not match.
  if (b64url(mac) != parts[2]) return std::nullopt;
  const QJsonObject claims =
      QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding))
          .object();
  // A missing exp reads as 0 and so counts as expired.
  if (claims.value(QStringLiteral("exp")).toInteger() < QDateTime::currentSecsSinceEpoch()) {
    return std::nullopt;
  }
  return claims.value(QStringLiteral("uid")).toInteger();
}
