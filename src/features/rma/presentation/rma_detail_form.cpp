/*
 * Keeps what the user typed and chose per line in hashes keyed by line id, and turns it into the
 * drafts the controller sends. Lookups fall back to defaults, so an untouched line reads as pass
 * and restock with an empty quantity. The controller calls tooLarge first, then receiveDrafts or
 * settleDrafts, which keep only whole quantities above 0.
 */
#include "features/rma/presentation/rma_detail_form.h"

#include "core/input/whole_number.h"

namespace {

// A typed quantity that is sent: a whole number above 0.
std::optional<qint64> positiveQuantity(const QString& text) {
  // Only the parsed value is used here; the over-limit flag is read separately by tooLarge.
  const std::optional<qint64> value = input::typedAmount(text).value;
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

}  // namespace

bool RmaDetailForm::tooLarge(const RmaInfo& rma, bool settling) const {
  for (const RmaLineInfo& line : rma.lines)
    if (input::typedAmount(settling ? settleQty(line.id) : receiveQty(line.id)).tooLarge)
      return true;
  return false;
}

RmaDisposition RmaDetailForm::disposition(qint64 lineId) const {
  // A line with no entry is restock, as the form shows it.
  return dispositions_.value(lineId, RmaDisposition::restock);
}

std::optional<qint64> RmaDetailForm::target(qint64 lineId) const {
  const auto it = targets_.constFind(lineId);
  if (it == targets_.constEnd()) return std::nullopt;
  return *it;
}

void RmaDetailForm::setTarget(qint64 lineId, std::optional<qint64> locationId) {
  // Without a location the entry is removed, so target() reports none rather than an old id.
  if (locationId)
    targets_.insert(lineId, *locationId);
  else
    targets_.remove(lineId);
}

QList<RmaReceiveLineDraft> RmaDetailForm::receiveDrafts(const RmaInfo& rma) const {
  QList<RmaReceiveLineDraft> drafts;
  for (const RmaLineInfo& line : rma.lines) {
    const std::optional<qint64> quantity = positiveQuantity(receiveQty(line.id));
    if (!quantity) continue;
    drafts.append({line.id, *quantity, qcFail(line.id) ? RmaQcStatus::fail : RmaQcStatus::pass});
  }
  return drafts;
}

RmaDetailForm::SettleDrafts RmaDetailForm::settleDrafts(const RmaInfo& rma,
                                                        const QList<qint64>& offered) const {
  SettleDrafts result;
  for (const RmaLineInfo& line : rma.lines) {
    const std::optional<qint64> quantity = positiveQuantity(settleQty(line.id));
    if (!quantity) continue;
    const RmaDisposition chosen = disposition(line.id);
    std::optional<qint64> location;
    if (chosen == RmaDisposition::restock) {
      location = target(line.id);
      // An id below 1, or one no longer offered, counts as missing; returning here discards the
      // lines already built.
      if (!location || *location < 1 || !offered.contains(*location))
        return {{}, SettleProblem::locationRequired};
    }
    result.lines.append({line.id, chosen, *quantity, location});
  }
  return result;
}

void RmaDetailForm::clearQuantities() {
  // Only the typed quantities go; QC verdicts, dispositions and targets are kept.
  receiveQty_.clear();
  settleQty_.clear();
}
