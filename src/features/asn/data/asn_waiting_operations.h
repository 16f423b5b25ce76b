#pragma once

#include <QJsonObject>
#include <QString>

#include "features/asn/domain/asn_waiting.h"

class OutboxService;

// Reads the notice operations that wait in the offline queue of the signed-in user.
namespace asn_outbox {

// The receipts and putaways of notice `asnId` that wait, summed per line from their stored
// payloads; a payload that cannot be read counts for nothing.
AsnWaiting waitingFor(OutboxService& outbox, qint64 asnId);
// Whether an operation that left the queue (kind and payload as stored) was a receipt or putaway
// of notice `asnId`. An empty payload (one that could not be read) may have been one.
bool concernsNotice(const QString& kind, const QJsonObject& payload, qint64 asnId);

}  // namespace asn_outbox
