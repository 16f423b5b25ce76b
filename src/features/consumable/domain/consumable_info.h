#pragma once

#include <QString>
#include <QtGlobal>

// One packaging consumable as the consumables page and the pack sheet use it. Missing fields of
// the server's record read as empty, 0, and enabled.
struct ConsumableInfo {
  qint64 id = 0;
  QString code;
  QString name;
  QString warehouseCode;
  QString unit;
  qint64 quantity = 0;  // on hand
  qint64 safetyStock = 0;
  bool enable = true;

  // Below its safety stock (a safety stock of 0 is never undercut by a count of goods).
  bool isLow() const { return quantity < safetyStock; }

  friend bool operator==(const ConsumableInfo&, const ConsumableInfo&) = default;
};
