/*
 * Makes and checks six-digit time-based codes. base32 and fromBase32 convert secrets by moving
 * bits through a small buffer, eight in and five out or the reverse. code hashes the 30-second
 * step number with HMAC-SHA1 and truncates the result, and accepts also tries the neighbouring
 * steps.
 */
#include "support/fake_server/fake_totp.h"

#include <QMessageAuthenticationCode>

namespace fake_totp {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr qint64 kStep = 30;
}  // namespace

QString base32(const QByteArray& bytes) {
  QString out;
  quint32 buffer = 0;
  int bits = 0;
  for (const char c : bytes) {
    buffer = (buffer << 8) | quint8(c);
    bits += 8;
    while (bits >= 5) {
      // Masking with 31 keeps only the next five unwritten bits. For the single byte 0xFF the
      // first letter is index 31, '7'. The three bits left are padded with zeros after the loop to
      // index 28, '4', which gives "74".
      out += QLatin1Char(kAlphabet[(buffer >> (bits - 5)) & 31]);
      bits -= 5;
    }
  }
  if (bits > 0) out += QLatin1Char(kAlphabet[(buffer << (5 - bits)) & 31]);
  return out;
}

QByteArray fromBase32(const QString& text) {
  QByteArray out;
  quint32 buffer = 0;
  int bits = 0;
  for (const QChar ch : text) {
    if (ch.isSpace() || ch == QLatin1Char('=')) continue;
    const int value = QByteArray(kAlphabet).indexOf(char(ch.toUpper().toLatin1()));
    if (value < 0 || ch.unicode() > 127) return {};
    buffer = (buffer << 5) | quint32(value);
    bits += 5;
    if (bits >= 8) {
      out += char((buffer >> (bits - 8)) & 0xFF);
      bits -= 8;
    }
  }
  return out;
}

QString code(const QByteArray& secret, qint64 unixSeconds) {
  quint64 counter = quint64(unixSeconds / kStep);
  QByteArray message(8, '\0');
  for (int i = 7; i >= 0; --i) {
    message[i] = char(counter & 0xFF);
    counter >>= 8;
  }
  const QByteArray mac =
      QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha1);
  // The last nibble picks an offset from 0 to 15. The four bytes there, read big-endian with the
  // top bit cleared and taken modulo 1000000, are zero-padded to six digits.
  const int offset = mac.at(mac.size() - 1) & 0x0F;
  const quint32 binary =
      (quint32(quint8(mac.at(offset)) & 0x7F) << 24) | (quint32(quint8(mac.at(offset + 1))) << 16) |
      (quint32(quint8(mac.at(offset + 2))) << 8) | quint32(quint8(mac.at(offset + 3)));
  return QStringLiteral("%1").arg(binary % 1000000, 6, 10, QLatin1Char('0'));
}

bool accepts(const QByteArray& secret, const QString& given, qint64 unixSeconds) {
  for (const qint64 shift : {qint64(0), -kStep, kStep})
    if (code(secret, unixSeconds + shift) == given) return true;
  return false;
}

}  // namespace fake_totp
