/*
 * Turns what was typed on the receive and putaway sheets into drafts to send, or into the one
 * message that stops the submission, and builds the declaration names. Both checks first use
 * toReceive or toPutaway to work out each line's room after the offline queue's waiting
 * quantities. They walk only the lines that still have room, cap each typed quantity at that same
 * room through readQuantity, and pass over lines with nothing typed. At the first problem they
 * return no lines at all.
 */
#include "features/asn/presentation/asn_forms.h"

#include <QSet>

#include "core/input/iso_date_time.h"
#include "core/input/serial_numbers.h"
#include "core/input/whole_number.h"
#include "l10n/s.h"

namespace asn_forms {

namespace {

// The quantity of a line: none to pass it over (blank or 0), or a message.
struct Quantity {
  // A value of 0 with an empty message means the line is passed over; any message means the whole
  // check stops.
  qint64 value = 0;
  QString message;
};

// Steps run in order: blank gives the empty result; too large gives the limit message; unparsable
// or negative gives the SKU message; above `remainder` gives `overMessage`. For example, with a
// remainder of 5, "7" gives overMessage and " 0 " gives {0, empty}, which the caller skips.
Quantity readQuantity(const QString& text, const AsnLineInfo& line, qint64 remainder,
                      const QString& overMessage) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  const input::TypedAmount typed = input::typedAmount(trimmed);
  // The size test comes before the value test, so a figure over the limit gets the limit message
  // and not the invalid one.
  if (typed.tooLarge) return {0, S::of().amountTooLarge(input::kAmountLimit)};
  const std::optional<qint64> number = typed.value;
  if (!number || *number < 0) return {0, S::of().asnQtyInvalid(line.skuCode)};
  if (*number > remainder) return {0, overMessage};
  return {*number, {}};
}

}  // namespace

qint64 toReceive(const AsnLineInfo& line, const AsnWaiting& waiting) {
  // With 10 remaining and 12 waiting in the queue, the difference is -2, which is clamped to 0.
  return std::max<qint64>(0, line.remainingToReceive() - waiting.receivedOn(line.id));
}

QList<AsnLineInfo> receivableLines(const AsnInfo& asn, const AsnWaiting& waiting) {
  QList<AsnLineInfo> out;
  for (const AsnLineInfo& line : asn.lines)
    if (toReceive(line, waiting) > 0) out << line;
  return out;
}

Check<ReceiveLineDraft> checkReceipt(const AsnInfo& asn, const QHash<qint64, ReceiveInput>& inputs,
                                     const AsnWaiting& waiting) {
  const S& s = S::of();
  Check<ReceiveLineDraft> check;
  // A serial number names one piece: it is received once in the whole receipt.
  QSet<QString> seen;
  for (const AsnLineInfo& line : receivableLines(asn, waiting)) {
    // An id missing from `inputs` yields a default, all-blank input, so that line is passed over.
    const ReceiveInput in = inputs.value(line.id);
    const Quantity quantity =
        readQuantity(in.quantity, line, toReceive(line, waiting), s.asnOverReceive(line.skuCode));
    if (!quantity.message.isEmpty()) return {{}, quantity.message};
    // A skipped line's expiry and serials are never checked.
    if (quantity.value == 0) continue;
    std::optional<QString> expiry;
    if (const QString typed = in.expiry.trimmed(); !typed.isEmpty()) {
      // An empty optional means the text did not parse; the returned text, not the typed one, goes
      // into the draft.
      expiry = input::isoDateTimeText(typed);
      if (!expiry) return {{}, s.asnExpiryInvalid()};
    }
    const QStringList serials = input::splitSerialNumbers(in.serials);
    // `seen` spans every line, so a repeat within one line or across two lines is caught.
    for (const QString& serial : serials) {
      if (seen.contains(serial)) return {{}, s.asnSerialRepeated(serial)};
      seen.insert(serial);
    }
    // Serials are optional, but when given they must match the quantity: a quantity of 3 with 2
    // serials gives the mismatch message with (2, 3).
    if (!serials.isEmpty() && serials.size() != quantity.value)
      return {{}, s.asnSerialCountMismatch(serials.size(), quantity.value)};
    ReceiveLineDraft draft;
    draft.asnLineId = line.id;
    draft.skuCode = line.skuCode;
    draft.quantity = quantity.value;
    draft.qcStatus = in.qcFail ? asn_qc::kFail : asn_qc::kPass;
    draft.lotName = in.lot.trimmed();
    draft.expiry = expiry;
    draft.serialNos = serials;
    check.lines << draft;
  }
  // When every line was blank or 0, the message is set, so ok() is false even though nothing
  // failed.
  if (check.lines.isEmpty()) check.message = s.asnNothingToReceive();
  return check;
}

qint64 toPutaway(const AsnLineInfo& line, const AsnWaiting& waiting) {
  return std::max<qint64>(0, line.remainingToPutaway() - waiting.putawayOn(line.id));
}

QList<AsnLineInfo> putawayLines(const AsnInfo& asn, const AsnWaiting& waiting) {
  QList<AsnLineInfo> out;
  for (const AsnLineInfo& line : asn.lines)
    if (line.qcStatus == asn_qc::kPass && toPutaway(line, waiting) > 0) out << line;
  return out;
}

Check<PutawayLineDraft> checkPutaway(const AsnInfo& asn, const QHash<qint64, PutawayInput>& inputs,
                                     const QList<LocationInfo>& offered,
                                     const AsnWaiting& waiting) {
  const S& s = S::of();
  Check<PutawayLineDraft> check;
  for (const AsnLineInfo& line : putawayLines(asn, waiting)) {
    const PutawayInput in = inputs.value(line.id);
    const Quantity quantity =
        readQuantity(in.quantity, line, toPutaway(line, waiting), s.asnOverPutaway());
    if (!quantity.message.isEmpty()) return {{}, quantity.message};
    if (quantity.value == 0) continue;
    // The location is checked only after a nonzero quantity, so a passed-over line needs no
    // location.
    const bool known = std::any_of(offered.begin(), offered.end(),
                                   [&](const LocationInfo& l) { return l.id == in.locationId; });
    // An id of 0 or below, or one not among `offered`, stops the putaway.
    if (in.locationId <= 0 || !known) return {{}, s.asnLocationRequired()};
    check.lines << PutawayLineDraft{line.id, quantity.value, in.locationId};
  }
  if (check.lines.isEmpty()) check.message = s.asnNothingToPutaway();
  return check;
}

QList<DeclareNameLine> declareLines(const AsnInfo& asn, const QHash<qint64, QString>& names) {
  QList<DeclareNameLine> out;
  for (const AsnLineInfo& line : asn.lines)
    out << DeclareNameLine{line.id, names.value(line.id).trimmed()};
  return out;
}

}  // namespace asn_forms
