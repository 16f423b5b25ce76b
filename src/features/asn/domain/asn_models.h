#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Notice statuses as their wire texts.
namespace asn_status {
inline const QString kDraft = QStringLiteral("ASN_DRAFT");
inline const QString kAnnounced = QStringLiteral("ASN_ANNOUNCED");
inline const QString kReceiving = QStringLiteral("ASN_RECEIVING");
inline const QString kCompleted = QStringLiteral("ASN_COMPLETED");
inline const QString kCancelled = QStringLiteral("ASN_CANCELLED");
}  // namespace asn_status

// QC verdicts as their wire texts.
namespace asn_qc {
inline const QString kPass = QStringLiteral("QC_PASS");
inline const QString kFail = QStringLiteral("QC_FAIL");
inline const QString kPending = QStringLiteral("QC_PENDING");
}  // namespace asn_qc

// One line of a notice: what is expected, received and put away of one SKU.
struct AsnLineInfo {
  qint64 id = 0;
  QString skuCode;
  qint64 expectedQty = 0;
  qint64 receivedQty = 0;
  qint64 putawayQty = 0;
  // The wire text; absent when the line has no verdict yet.
  std::optional<QString> qcStatus;
  // The declared product name last confirmed for the line, as the server sends it.
  std::optional<QString> declareNameSnapshot;

  // Expected less received, never below 0.
  qint64 remainingToReceive() const;
  // Received less put away, never below 0.
  qint64 remainingToPutaway() const;
  bool operator==(const AsnLineInfo&) const = default;
};

// An advance shipping notice: an inbound delivery announced to a warehouse.
struct AsnInfo {
  qint64 id = 0;
  QString number;
  QString warehouseCode;
  // The shipper.
  QString partnerCode;
  // The wire text; absent when the server sent none.
  std::optional<QString> status;
  // As the server sends it.
  std::optional<QString> expectedDate;
  QList<AsnLineInfo> lines;

  bool operator==(const AsnInfo&) const = default;
};

// One line of a receipt, as the receive form collected it.
struct ReceiveLineDraft {
  qint64 asnLineId = 0;
  // The notice line's SKU, for registering the serial numbers.
  QString skuCode;
  qint64 quantity = 0;
  // The verdict's wire text (asn_qc).
  QString qcStatus = asn_qc::kPass;
  // Trimmed as entered; may be empty text, which the server receives but the queue does not keep.
  std::optional<QString> lotName;
  // The expiry as the text input::isoDateTimeText made of what was typed: sent, stored and
  // replayed as it is.
  std::optional<QString> expiry;
  QStringList serialNos;
  bool operator==(const ReceiveLineDraft&) const = default;
};

// One line of a putaway: a quantity of a received, QC-passed line to a stock location.
struct PutawayLineDraft {
  qint64 asnLineId = 0;
  qint64 quantity = 0;
  qint64 targetLocationId = 0;
  bool operator==(const PutawayLineDraft&) const = default;
};

// The declared name of one line; empty (after trimming) takes the product's master data.
struct DeclareNameLine {
  qint64 asnLineId = 0;
  QString declareName;
  bool operator==(const DeclareNameLine&) const = default;
};

// A stock location that can receive a putaway.
// One arrival match of a notice: goods of a picking matched to one of its SKUs.
struct ArrivalMatchInfo {
  qint64 asnId = 0;
  QString pickingNumber;
  QString skuCode;
  qint64 matchedQty = 0;
  // Confirmed by the server; other matches are proposals.
  bool confirmed = false;

  bool operator==(const ArrivalMatchInfo&) const = default;
};

struct LocationInfo {
  qint64 id = 0;
  QString name;
  // The warehouse it belongs to; empty when the server sent none.
  QString warehouseCode = {};
  // Whether the server marks it deleted (a deletion time).
  bool deleted = false;

  bool operator==(const LocationInfo&) const = default;
};
