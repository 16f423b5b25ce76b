#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "features/asn/domain/asn_models.h"
#include "features/asn/domain/asn_waiting.h"

// The checks of the receive, putaway and declaration sheets: what was typed per line in, the
// lines to send or the message that stops the submission out. Lines are checked in the notice's
// order and the first problem stops everything, so nothing is sent for a form with one bad line.
namespace asn_forms {

// What was typed for one line of the receive sheet.
struct ReceiveInput {
  QString quantity = {};
  bool qcFail = false;
  QString lot = {};
  QString expiry = {};
  QString serials = {};
};

// Lines to send, or the message (not empty) that stops the submission.
template <class Line>
struct Check {
  QList<Line> lines;
  QString message;
  bool ok() const { return message.isEmpty(); }
};

// What is left to receive on a line once what waits in the offline queue is counted; never
// below 0.
qint64 toReceive(const AsnLineInfo& line, const AsnWaiting& waiting = {});
// The lines that still expect goods beyond what waits, in the notice's order.
QList<AsnLineInfo> receivableLines(const AsnInfo& asn, const AsnWaiting& waiting = {});
// A blank or zero quantity passes the line over; anything else must be a whole number of 0 or
// more (`asnQtyInvalid` with the SKU), at most what is left beyond what waits (`asnOverReceive`
// with the SKU); the expiry, when given, an ISO date or date-time (`asnExpiryInvalid`); serial
// numbers, when given, each once in the whole receipt (`asnSerialRepeated`) and as many as the
// quantity (`asnSerialCountMismatch`). Nothing to send: `asnNothingToReceive`.
Check<ReceiveLineDraft> checkReceipt(const AsnInfo& asn, const QHash<qint64, ReceiveInput>& inputs,
                                     const AsnWaiting& waiting = {});

// What was typed and chosen for one line of the putaway sheet (location 0: none).
struct PutawayInput {
  QString quantity;
  qint64 locationId = 0;
};
// What is left to put away on a line once what waits in the offline queue is counted.
qint64 toPutaway(const AsnLineInfo& line, const AsnWaiting& waiting = {});
// The QC-passed lines with something left to put away beyond what waits, in the notice's order.
QList<AsnLineInfo> putawayLines(const AsnInfo& asn, const AsnWaiting& waiting = {});
// Quantities as in the receipt (`asnOverPutaway`), then a location among `offered`
// (`asnLocationRequired`). Nothing to send: `asnNothingToPutaway`.
Check<PutawayLineDraft> checkPutaway(const AsnInfo& asn, const QHash<qint64, PutawayInput>& inputs,
                                     const QList<LocationInfo>& offered,
                                     const AsnWaiting& waiting = {});

// One declaration line per notice line, in order, with its trimmed name (blank: none).
QList<DeclareNameLine> declareLines(const AsnInfo& asn, const QHash<qint64, QString>& names);

}  // namespace asn_forms
