#include "features/auth/data/password_cipher.h"

#include <openssl/evp.h>
#include <memory>

#ifdef TARVOLT_CRYPTO_ON_FIRST_USE
#include <openssl/opensslv.h>
#include <QLibrary>
#endif

namespace {

// The library calls the cipher makes. Where the program is not linked to libcrypto, they are
// looked up in it the first time a password is encrypted: it serves only the sign-in, and loading
// it with the program would map and relocate it before the first frame for nothing.
struct CipherCalls {
  decltype(&EVP_CIPHER_CTX_new) newContext = nullptr;
  decltype(&EVP_CIPHER_CTX_free) freeContext = nullptr;
  decltype(&EVP_aes_128_cbc) aes128Cbc = nullptr;
  decltype(&EVP_EncryptInit_ex) encryptInit = nullptr;
  decltype(&EVP_EncryptUpdate) encryptUpdate = nullptr;
  decltype(&EVP_EncryptFinal_ex) encryptFinal = nullptr;
};

#ifdef TARVOLT_CRYPTO_ON_FIRST_USE
template <typename Call>
bool resolve(QLibrary& library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(library.resolve(name));
  return call != nullptr;
}

// The library of the version the program was built against, by its versioned name, found on the
// system's library path as a linked one would be; it stays loaded.
const CipherCalls* cipherCalls() {
  static const std::unique_ptr<CipherCalls> calls = []() -> std::unique_ptr<CipherCalls> {
    QLibrary library(QStringLiteral("crypto"), QString::number(OPENSSL_SHLIB_VERSION));
    auto found = std::make_unique<CipherCalls>();
    if (!library.load() || !resolve(library, "EVP_CIPHER_CTX_new", found->newContext) ||
        !resolve(library, "EVP_CIPHER_CTX_free", found->freeContext) ||
        !resolve(library, "EVP_aes_128_cbc", found->aes128Cbc) ||
        !resolve(library, "EVP_EncryptInit_ex", found->encryptInit) ||
        !resolve(library, "EVP_EncryptUpdate", found->encryptUpdate) ||
        !resolve(library, "EVP_EncryptFinal_ex", found->encryptFinal))
      return nullptr;
    return found;
  }();
  return calls.get();
}
#else
const CipherCalls* cipherCalls() {
  static const CipherCalls linked{&EVP_CIPHER_CTX_new, &EVP_CIPHER_CTX_free, &EVP_aes_128_cbc,
                                  &EVP_EncryptInit_ex, &EVP_EncryptUpdate,   &EVP_EncryptFinal_ex};
  return &linked;
}
#endif

}  // namespace

QString encryptPassword(const QString& key, const QString& password) {
  const QByteArray keyBytes = key.toUtf8();
  if (keyBytes.size() != 16) {
    throw CipherKeyError("AES_KEY must be 16 bytes in UTF-8, it is " +
                         std::to_string(keyBytes.size()));
  }
  const CipherCalls* evp = cipherCalls();
  if (!evp) throw std::runtime_error("password encryption failed: libcrypto cannot be loaded");
  const QByteArray plain = password.toUtf8();
  // A new cipher context for every encryption.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(evp->freeContext)> ctx(evp->newContext(),
                                                                  evp->freeContext);
  const auto* k = reinterpret_cast<const unsigned char*>(keyBytes.constData());
  QByteArray out(plain.size() + 16, '\0');
  int written = 0, tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!ctx || evp->encryptInit(ctx.get(), evp->aes128Cbc(), nullptr, k, k) != 1 ||
      evp->encryptUpdate(ctx.get(), o, &written,
                         reinterpret_cast<const unsigned char*>(plain.constData()),
                         static_cast<int>(plain.size())) != 1 ||
      evp->encryptFinal(ctx.get(), o + written, &tail) != 1) {
    throw std::runtime_error("password encryption failed");
  }
  out.resize(written + tail);
  return QString::fromLatin1(out.toBase64());
}
