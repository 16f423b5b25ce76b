/*
 * Scans the offline queue for what concerns one notice. It sums the quantities of queued receipts
 * and putaways per notice line from their stored payloads, lists which operation kinds still wait,
 * and decides whether an operation that left the queue touched the notice. Serial registrations
 * count among the notice's kinds but are never listed as waiting on their own.
 */
#include "features/asn/data/asn_waiting_operations.h"

#include "core/outbox/staged_call.h"
#include "features/asn/data/asn_outbox_payloads.h"

namespace asn_outbox {

QStringList noticeKinds() {
  return {kReceive, kPutaway, kSerials};
}

AsnWaiting waitingFor(const QList<QueuedOperation>& waiting, qint64 asnId) {
  AsnWaiting out;
  for (const QueuedOperation& op : waiting) {
    try {
      if (op.kind == kReceive) {
        const StoredReceipt receipt = readReceivePayload(op.payload);
        if (receipt.asnId != asnId) continue;
        for (const ReceiveLineDraft& line : receipt.lines)
          out.received[line.asnLineId] += line.quantity;
      } else if (op.kind == kPutaway) {
        const StoredPutaway putaway = readPutawayPayload(op.payload);
        if (putaway.asnId != asnId) continue;
        for (const PutawayLineDraft& line : putaway.lines)
          out.putaway[line.asnLineId] += line.quantity;
      }
    } catch (...) {
      // Unreadable: the queue drops it at its turn; it holds nothing back meanwhile.
    }
  }
  return out;
}

QStringList waitingKinds(const QList<QueuedOperation>& waiting, qint64 asnId) {
  QStringList kinds = outbox_staging::kindsWaitingFor(waiting, asnId, QStringLiteral("asnId"));
  // Serial numbers travel with their receipt: the receipt names them both.
  kinds.removeAll(kSerials);
  return kinds;
}

bool concernsNotice(const QString& kind, const QJsonObject& payload, qint64 asnId) {
  if (kind != kReceive && kind != kPutaway && kind != kSerials) return false;
  if (payload.isEmpty()) return true;
  const std::optional<qint64> id = outbox_staging::positiveId(payload, QStringLiteral("asnId"));
  // When positiveId yields no id, the operation is counted as possibly this notice's, the same as
  // an empty payload.
  return !id || *id == asnId;
}

}  // namespace asn_outbox
