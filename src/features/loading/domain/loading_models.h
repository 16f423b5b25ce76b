#pragma once

#include <QList>
#include <QString>

// One picking on a loading list.
struct LoadingLineInfo {
  qint64 id = 0;
  qint64 pickingId = 0;
  QString pickingNumber;
  QString partnerCode;
  int boxCount = 0;

  bool operator==(const LoadingLineInfo&) const = default;
};

// A loading list: packed pickings of one warehouse leaving on one vehicle. `status` is the wire
// text ("LOADING", "LOADED", "HANDOVER", "CANCELLED"); a record without one is still loading.
struct LoadingListInfo {
  qint64 id = 0;
  QString loadingNumber;
  QString warehouseCode;
  QString vehicleNo;
  QString carrierCode;
  QString driverName;
  QString driverPhone;
  QString status = QStringLiteral("LOADING");
  QString handoverTo;
  // The server's time text, shown as it comes.
  QString handoverAt;
  QString remark;
  QList<LoadingLineInfo> lines;

  int totalBoxes() const;
  bool operator==(const LoadingListInfo&) const = default;
};

// A stock picking found by its number while a list is built or extended; type and state are wire
// texts, "" when the record has none.
struct ScannedPicking {
  qint64 id = 0;
  QString pickingNumber;
  QString pickingType;
  QString state;
  QString fromWarehouseCode;
  QString partnerCode;

  bool operator==(const ScannedPicking&) const = default;
};

// What a loading list's status allows: lines are added and removed and the list marked loaded
// only while loading; a loaded list is handed over; both can be cancelled.
struct LoadingOperations {
  bool editLines = false;
  bool markLoaded = false;
  bool handover = false;
  bool cancel = false;

  static LoadingOperations forStatus(const QString& status);
  bool operator==(const LoadingOperations&) const = default;
};
