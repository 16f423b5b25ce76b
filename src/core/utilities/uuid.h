#pragma once

#include <QByteArray>
#include <QString>

class UuidUtils {
 public:
  // A new XID: 4-byte big-endian Unix time in seconds, 3-byte machine id, 2-byte process id and a
  // 3-byte counter, written as 20 lower-case base32hex characters.
  static QString xid();

  // The XID text form of 12 raw bytes.
  static QString encodeXid(const QByteArray& raw);
};
