#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/outbox/queue_follower.h"
#include "features/asn/domain/asn_waiting.h"

// Reads the notice operations that wait in the offline queue of the signed-in user.
namespace asn_outbox {

// The kinds of queued operation that change what a notice page shows.
QStringList noticeKinds();
// The receipts and putaways of notice `asnId` among `waiting`, summed per line from their stored
// payloads; a payload that cannot be read counts for nothing.
AsnWaiting waitingFor(const QList<QueuedOperation>& waiting, qint64 asnId);
// The kinds of the receipts and putaways of notice `asnId` that wait, each once, in queue order.
QStringList waitingKinds(const QList<QueuedOperation>& waiting, qint64 asnId);
// Whether an operation that left the queue (kind and payload as stored) was a receipt or putaway
// of notice `asnId`. An empty payload (one that could not be read) may have been one.
bool concernsNotice(const QString& kind, const QJsonObject& payload, qint64 asnId);

}  // namespace asn_outbox
