#include "features/asn/data/asn_waiting_operations.h"

#include "core/outbox/outbox_service.h"
#include "core/outbox/staged_call.h"
#include "features/asn/data/asn_outbox_payloads.h"

namespace asn_outbox {

namespace {

// Every payload of `kind` that waits, in queue order.
void visitWaiting(OutboxService& outbox, const QString& kind,
                  const std::function<void(const QJsonObject&)>& visit) {
  outbox.hasPending(kind, [&visit](const QJsonObject& payload) {
    visit(payload);
    return false;  // never stop: every waiting payload is visited
  });
}

}  // namespace

AsnWaiting waitingFor(OutboxService& outbox, qint64 asnId) {
  AsnWaiting waiting;
  visitWaiting(outbox, kReceive, [&](const QJsonObject& payload) {
    try {
      const StoredReceipt receipt = readReceivePayload(payload);
      if (receipt.asnId != asnId) return;
      for (const ReceiveLineDraft& line : receipt.lines)
        waiting.received[line.asnLineId] += line.quantity;
    } catch (...) {
      // Unreadable: the queue drops it at its turn; it holds nothing back meanwhile.
    }
  });
  visitWaiting(outbox, kPutaway, [&](const QJsonObject& payload) {
    try {
      const StoredPutaway putaway = readPutawayPayload(payload);
      if (putaway.asnId != asnId) return;
      for (const PutawayLineDraft& line : putaway.lines)
        waiting.putaway[line.asnLineId] += line.quantity;
    } catch (...) {
      // As above.
    }
  });
  return waiting;
}

bool concernsNotice(const QString& kind, const QJsonObject& payload, qint64 asnId) {
  if (kind != kReceive && kind != kPutaway && kind != kSerials) return false;
  if (payload.isEmpty()) return true;
  const std::optional<qint64> id = outbox_staging::positiveId(payload, QStringLiteral("asnId"));
  return !id || *id == asnId;
}

}  // namespace asn_outbox
