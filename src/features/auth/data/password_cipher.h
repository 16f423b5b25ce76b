#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// The key cannot serve the cipher: it must be exactly 16 bytes once encoded in UTF-8. (A key of
// 16 characters that are not all ASCII is longer, and silently cutting it would encrypt with a
// key the server does not have.)
class CipherKeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sign-in password's cipher: AES-128-CBC with PKCS#7 padding, the key's UTF-8 bytes as key
// and as IV, the result in standard Base64 with padding. What the server expects.
QString encryptPassword(const QString& key, const QString& password);
