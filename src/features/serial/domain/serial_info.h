#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The server's record of one serial number: what it is, where it is and where it came from. The
// status is the wire value ("SERIAL_IN_STOCK", ...), absent when the record has none; an id of 0
// means none (no location, no inbound notice, no outbound picking).
struct SerialInfo {
  qint64 id = 0;
  QString serialNo;
  QString skuCode;
  std::optional<QString> status;
  qint64 locationId = 0;
  // Kept as sent, an empty lot name included; absent when the record has none.
  std::optional<QString> lotName;
  QString warehouseCode;
  qint64 asnId = 0;
  qint64 pickingId = 0;

  friend bool operator==(const SerialInfo&, const SerialInfo&) = default;
};
