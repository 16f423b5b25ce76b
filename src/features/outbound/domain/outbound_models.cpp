#include "features/outbound/domain/outbound_models.h"

#include "api/app/service/v1/stock_picking.h"
#include "core/utilities/saturating_sum.h"

OutboundMove OutboundMove::fromDto(const InventoryServiceV1StockMove& dto) {
  OutboundMove move;
  move.productCode = dto.productCode.value_or(QString());
  move.plannedQuantity = dto.plannedQuantity.value_or(0);
  return move;
}

OutboundPicking OutboundPicking::fromDto(const InventoryServiceV1StockPicking& dto) {
  OutboundPicking picking;
  picking.id = dto.id.value_or(0);
  picking.pickingNumber = dto.pickingNumber.value_or(QString());
  if (dto.derivedState) picking.state = wire::toWire(*dto.derivedState);
  picking.partnerCode = dto.partnerCode.value_or(QString());
  for (const InventoryServiceV1StockMove& move :
       dto.moves.value_or(QList<InventoryServiceV1StockMove>()))
    picking.moves << OutboundMove::fromDto(move);
  return picking;
}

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
