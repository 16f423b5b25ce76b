#pragma once

#include <QHash>
#include <QtGlobal>

// What waits in the offline queue for one notice: the quantities of its receipts and putaways
// stored offline and not sent yet, by notice line. The screens count them as done, so that what
// already waits is not offered a second time.
struct AsnWaiting {
  QHash<qint64, qint64> received;
  QHash<qint64, qint64> putaway;

  qint64 receivedOn(qint64 lineId) const { return received.value(lineId); }
  qint64 putawayOn(qint64 lineId) const { return putaway.value(lineId); }
  bool isEmpty() const { return received.isEmpty() && putaway.isEmpty(); }
  bool operator==(const AsnWaiting&) const = default;
};
