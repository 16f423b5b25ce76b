/*
 * Answers which workflow steps a picking's state allows and sums packed quantities per product
 * code across cartons.
 */
#include "features/outbound/domain/outbound_models.h"

#include "core/utilities/saturating_sum.h"

// Only these four states count; DRAFT, DONE, CANCELLED and any unknown state cannot pack.
bool OutboundPicking::canPack() const {
  static const QStringList packable = {QStringLiteral("CONFIRMED"), QStringLiteral("PICKED"),
                                       QStringLiteral("CHECKED"), QStringLiteral("PACKED")};
  return packable.contains(state);
}

bool OutboundPicking::canValidate() const {
  return state != QLatin1String("DONE") && state != QLatin1String("CANCELLED");
}

std::vector<std::pair<QString, qint64>> packQtyTotals(const QList<PackCartonDraft>& cartons) {
  std::vector<std::pair<QString, qint64>> totals;
  for (const PackCartonDraft& carton : cartons) {
    for (const PackLineDraft& line : carton.lines) {
      // Linear search keeps first-met order; two cartons each holding A:3 give one entry A:6, and
      // a sum past the qint64 range stays capped by saturatingAdd.
      auto it = std::find_if(totals.begin(), totals.end(),
                             [&](const auto& entry) { return entry.first == line.productCode; });
      if (it == totals.end())
        totals.emplace_back(line.productCode, line.quantity);
      else
        it->second = saturatingAdd(it->second, line.quantity);
    }
  }
  return totals;
}
