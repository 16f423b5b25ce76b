/*
 * Encrypts the sign-in password with OpenSSL's EVP interface and returns it as Base64 text.
 */
#include "features/auth/data/password_cipher.h"

#include <openssl/evp.h>
#include <memory>

QString encryptPassword(const QString& key, const QString& password) {
  const QByteArray keyBytes = key.toUtf8();
  // Checked in bytes, because a 16-character key with non-ASCII characters encodes longer.
  if (keyBytes.size() != 16) {
    throw CipherKeyError("AES_KEY must be 16 bytes in UTF-8, it is " +
                         std::to_string(keyBytes.size()));
  }
  const QByteArray plain = password.toUtf8();
  // A new cipher context for every encryption.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  const auto* k = reinterpret_cast<const unsigned char*>(keyBytes.constData());
  // Padding adds at most one 16-byte block. For example, a 5-byte password gives 0 bytes from the
  // update and 16 from the final step, which is 24 Base64 characters.
  QByteArray out(plain.size() + 16, '\0');
  int written = 0, tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, k) != 1 ||
      EVP_EncryptUpdate(ctx.get(), o, &written,
                        reinterpret_cast<const unsigned char*>(plain.constData()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), o + written, &tail) != 1) {
    // A failure at any step throws; partial output is never returned.
    throw std::runtime_error("password encryption failed");
  }
  // The buffer is cut to the bytes actually produced.
  out.resize(written + tail);
  // Base64 is ASCII, so Latin-1 decoding keeps it exact.
  return QString::fromLatin1(out.toBase64());
}
