/*
 * Makes new XIDs from twelve bytes: the current second, a machine id, the process id and a
 * counter, written as base32 text by `encodeXid`. The machine id and the counter are each made
 * once, on first use, and every later call shares them, across threads in the counter's case.
 */
#include "core/utilities/uuid.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSysInfo>
#include <atomic>

namespace {

QByteArray machineId() {
  static const QByteArray id = [] {
    QByteArray source = QSysInfo::machineUniqueId();
    if (source.isEmpty()) source = QSysInfo::machineHostName().toUtf8();
    if (source.isEmpty()) source = QByteArray::number(QRandomGenerator::system()->generate());
    // Falls back to the host name, then to a random number, so the three bytes always exist.
    return QCryptographicHash::hash(source, QCryptographicHash::Md5).left(3);
  }();
  return id;
}

std::atomic<quint32>& counter() {
  static std::atomic<quint32> value(QRandomGenerator::system()->generate());
  return value;
}

}  // namespace

QString UuidUtils::encodeXid(const QByteArray& raw) {
  static const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuv";
  QString out;
  out.reserve(20);
  // 96 bits read five at a time; the last group is padded with zero bits.
  for (int bit = 0; bit < raw.size() * 8; bit += 5) {
    int value = 0;
    for (int i = 0; i < 5; ++i) {
      const int b = bit + i;
      // Bit b comes from byte b/8, most significant bit first; the group starting at 95 reads bit
      // 95, then four zero bits.
      const int set = b < raw.size() * 8 ? (static_cast<quint8>(raw[b / 8]) >> (7 - b % 8)) & 1 : 0;
      value = (value << 1) | set;
    }
    out += QLatin1Char(kAlphabet[value]);
  }
  return out;
}

QString UuidUtils::xid() {
  QByteArray raw(12, '\0');
  const quint32 t = static_cast<quint32>(QDateTime::currentSecsSinceEpoch());
  raw[0] = static_cast<char>(t >> 24);
  raw[1] = static_cast<char>(t >> 16);
  raw[2] = static_cast<char>(t >> 8);
  raw[3] = static_cast<char>(t);
  const QByteArray m = machineId();
  raw[4] = m[0];
  raw[5] = m[1];
  raw[6] = m[2];
  const quint16 pid = static_cast<quint16>(QCoreApplication::applicationPid());
  raw[7] = static_cast<char>(pid >> 8);
  raw[8] = static_cast<char>(pid);
  // Only the low 24 bits are kept, so the count wraps after 16777216 ids.
  const quint32 c = counter().fetch_add(1) & 0xFFFFFF;
  raw[9] = static_cast<char>(c >> 16);
  raw[10] = static_cast<char>(c >> 8);
  raw[11] = static_cast<char>(c);
  return encodeXid(raw);
}
