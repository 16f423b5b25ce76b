/*
 * Plain functions behind the consumables page: the search filter, the card and dialog texts built
 * from a ConsumableInfo with the localized labels of S, and the reading of the adjustment dialog's
 * fields into an AdjustInput or the catalog key of the first thing wrong with them.
 */
#include "features/consumable/presentation/consumable_page_rules.h"

#include "core/input/whole_number.h"
#include "l10n/s.h"

namespace consumable_rules {

bool matches(const ConsumableInfo& info, const QString& search) {
  // Both sides are lowered, so "ab" finds the code "XAB-1"; a search of only spaces trims to empty
  // and lets every item through.
  const QString needle = search.trimmed().toLower();
  return needle.isEmpty() || info.code.toLower().contains(needle) ||
         info.name.toLower().contains(needle);
}

QString title(const ConsumableInfo& info) {
  return info.name + QStringLiteral("（") + info.code + QStringLiteral("）");
}

QString detail(const ConsumableInfo& info) {
  const S& s = S::of();
  QString text = info.warehouseCode + QStringLiteral(" · ") + s.consumableQuantity() +
                 QStringLiteral(": ") + QString::number(info.quantity) + QLatin1Char(' ') +
                 info.unit;
  // A safety stock of 0 or below leaves the part out, so 12 PCS with a safety stock of 0 ends
  // after the unit.
  if (info.safetyStock >= 1) {
    text += QStringLiteral(" / ") + s.consumableSafety() + QStringLiteral(": ") +
            QString::number(info.safetyStock);
  }
  return text;
}

QString summary(const ConsumableInfo& info) {
  return info.name + QStringLiteral(" · ") + S::of().consumableQuantity() + QStringLiteral(": ") +
         QString::number(info.quantity);
}

std::variant<AdjustInput, QString> readAdjustInput(const QString& quantityText,
                                                   const QString& reason,
                                                   const QString& reference) {
  const input::TypedAmount typed = input::typedAmount(quantityText);
  if (typed.tooLarge) return QStringLiteral("amountTooLarge");
  // Text that is not a whole number gives no value; 0 and negative numbers are refused under the
  // same key.
  if (!typed.value || *typed.value <= 0) return QStringLiteral("consumableQtyInvalid");
  AdjustInput input;
  input.quantity = *typed.value;
  input.reason = reason.trimmed();
  if (input.reason.isEmpty()) return QStringLiteral("consumableReasonRequired");
  const QString ref = reference.trimmed();
  if (!ref.isEmpty()) input.referenceNo = ref;
  return input;
}

qint64 delta(qint64 quantity, bool stockIn) {
  // A stock-in of 5 gives 5, an issue of 5 gives -5.
  return stockIn ? quantity : -quantity;
}

}  // namespace consumable_rules
