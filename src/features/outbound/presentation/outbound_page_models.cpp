/*
 * Turns the outbound page's domain rows into the values its QML views read by role name: the moves
 * of the working picking and the list of recent pickings. Each model's roleNames maps its role
 * enum to the property names the views use. roleData answers one row for one role, and gives an
 * empty QVariant for any role it does not know.
 */
#include "features/outbound/presentation/outbound_page_models.h"

#include "features/outbound/presentation/outbound_card_rules.h"
#include "features/outbound/presentation/picking_state.h"
#include "l10n/s.h"

namespace ocr = outbound_card_rules;

QHash<int, QByteArray> OutboundMovesModel::roleNames() const {
  return {
      {ProductCodeRole, "productCode"}, {QuantityTextRole, "quantityText"}, {TintedRole, "tinted"}};
}

QVariant OutboundMovesModel::roleData(const OutboundMoveRow& row, int role) const {
  switch (role) {
    case ProductCodeRole:
      return row.move.productCode;
    case QuantityTextRole:
      // The planned quantity is shown after a multiplication sign, so a planned quantity of 12
      // reads "× 12".
      return QStringLiteral("× ") + QString::number(row.move.plannedQuantity);
    case TintedRole:
      return row.tinted;
    default:
      return {};
  }
}

QHash<int, QByteArray> OutboundRecentModel::roleNames() const {
  return {{NumberRole, "number"},       {ConsigneeRole, "consignee"},
          {StateTextRole, "stateText"}, {StateColourRole, "stateColour"},
          {LineCountRole, "lineCount"}, {PlannedRole, "planned"},
          {NextStepRole, "nextStep"},   {PickingStateRole, "pickingState"}};
}

QVariant OutboundRecentModel::roleData(const OutboundPicking& row, int role) const {
  switch (role) {
    case NumberRole:
      return row.pickingNumber;
    case ConsigneeRole:
      return ocr::consigneeText(row);
    case StateTextRole:
      return picking_state::text(row.state);
    case PickingStateRole:
      return row.state;
    case StateColourRole:
      // The state's look gives a colour, which StatusPalette then turns into the value the view
      // shows.
      return StatusPalette::of(picking_state::look(row.state).colour);
    case LineCountRole:
      // This counts moves, not distinct codes, so a code that the picking lists twice counts
      // twice.
      return int(row.moves.size());
    case PlannedRole:
      return QString::number(ocr::plannedTotal(row));
    case NextStepRole: {
      const auto key = ocr::nextStepKey(row.state);
      // A state without a next step gives an empty string and no catalog look-up. Otherwise the
      // key's text comes from S.
      return key ? S::of().byKey(*key) : QString();
    }
    default:
      return {};
  }
}
