#pragma once

#include <QList>
#include <QString>
#include <optional>

// The check's verdict on a received line.
enum class RmaQcStatus { pass, fail };

// What becomes of a settled line.
enum class RmaDisposition { restock, rework, scrap, returnSupplier };

// The largest quantity a remainder is shown as: remainders are clamped into 0 … 2^62.
inline constexpr qint64 kRmaRemainderCap = qint64(1) << 62;

// One line of a return, as the returns screens use it. Quantities are the server's.
struct RmaLineInfo {
  qint64 id = 0;
  QString skuCode;
  qint64 expectedQty = 0;
  qint64 receivedQty = 0;
  qint64 restockedQty = 0;
  qint64 reworkedQty = 0;
  qint64 scrappedQty = 0;
  qint64 returnedQty = 0;
  std::optional<QString> lotName;

  // What is still to be received: expected − received, never below 0 nor above 2^62, also for
  // quantities at the ends of the 64-bit range.
  qint64 remainingToReceive() const;
  // What was received and not yet disposed of, clamped the same way.
  qint64 remainingToSettle() const;
  // Everything disposed of so far (restocked, reworked, scrapped and returned), clamped the
  // same way.
  qint64 disposedQty() const;

  bool operator==(const RmaLineInfo&) const = default;
};

// One return (return merchandise authorisation).
struct RmaInfo {
  qint64 id = 0;
  QString rmaNumber;
  QString warehouseCode;
  QString partnerCode;
  std::optional<QString> customerName;
  // The status's wire text ("RMA_APPROVED"); none without a status.
  std::optional<QString> status;
  QList<RmaLineInfo> lines;

  const std::optional<QString>& statusWire() const { return status; }
  // The expected quantities of all lines added up (clamped into the 64-bit range).
  qint64 expectedTotal() const;

  bool operator==(const RmaInfo&) const = default;
};

// A stock location that may take restocked goods. Its warehouse and whether it was deleted are
// kept so that only usable locations of the return's own warehouse are offered.
struct RmaLocationInfo {
  qint64 id = 0;
  QString name;
  QString warehouseCode;
  bool deleted = false;

  bool operator==(const RmaLocationInfo&) const = default;
};

// One line of a receipt, built by the detail page.
struct RmaReceiveLineDraft {
  qint64 rmaLineId = 0;
  qint64 quantity = 0;
  RmaQcStatus qcStatus = RmaQcStatus::pass;

  bool operator==(const RmaReceiveLineDraft&) const = default;
};

// One line of a settlement, built by the detail page. Only restock lines carry a location.
struct RmaSettleLineDraft {
  qint64 rmaLineId = 0;
  RmaDisposition disposition = RmaDisposition::restock;
  qint64 quantity = 0;
  std::optional<qint64> targetLocationId;

  bool operator==(const RmaSettleLineDraft&) const = default;
};
