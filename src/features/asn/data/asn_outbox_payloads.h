#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/asn/domain/asn_models.h"

// The stored forms of the notice operations that wait in the offline queue. They outlive the run
// that wrote them, so a reader accepts every payload an earlier version wrote. A payload that
// cannot be read throws AsnInvalidInputFailure: it can never be sent, and the queue drops it
// instead of keeping it in front of the others.
namespace asn_outbox {

inline const QString kReceive = QStringLiteral("asn.receive");
inline const QString kPutaway = QStringLiteral("asn.putaway");
inline const QString kSerials = QStringLiteral("asn.serials");

// {"asnId", "lines": [{"asnLineId", "quantity", "qcStatus", "lotName"?, "expiry"?}]}: an empty lot
// and a missing one are both left out; the expiry text is kept as it is. Serial numbers travel in
// registrations of their own.
QJsonObject receivePayload(qint64 asnId, const QList<ReceiveLineDraft>& lines);
struct StoredReceipt {
  qint64 asnId = 0;
  // Without SKU and serial numbers; the expiry checked and kept byte for byte.
  QList<ReceiveLineDraft> lines;
};
StoredReceipt readReceivePayload(const QJsonObject& payload);

// {"asnId", "lines": [{"asnLineId", "quantity", "targetLocationId"}]}.
QJsonObject putawayPayload(qint64 asnId, const QList<PutawayLineDraft>& lines);
struct StoredPutaway {
  qint64 asnId = 0;
  QList<PutawayLineDraft> lines;
};
StoredPutaway readPutawayPayload(const QJsonObject& payload);

// The serial numbers received on one line of a queued receipt, registered after it:
// {"asnId", "lotName"?, "number", "skuCode", "warehouseCode", "serialNos"}. The lot travels when
// the line had one, also an empty one, as the registration after an online receipt sends it;
// "number" (the serial numbers, for the warnings) is not read back.
struct SerialRegistration {
  qint64 asnId = 0;
  std::optional<QString> lotName;
  QString skuCode;
  QString warehouseCode;
  QStringList serialNos;
  bool operator==(const SerialRegistration&) const = default;
};
QJsonObject serialsPayload(const SerialRegistration& registration);
SerialRegistration readSerialsPayload(const QJsonObject& payload);

}  // namespace asn_outbox
