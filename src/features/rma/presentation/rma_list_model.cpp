/*
 * Exposes the filtered returns to QML as roles for both the wide table and the narrow card layout.
 * Each text or colour is computed on read from rma_rules, so nothing is cached per row. The two
 * status pills differ only in the colour used for an unknown or missing status. A language change
 * repaints only the three roles whose wording comes from translated strings.
 */
#include "features/rma/presentation/rma_list_model.h"

#include "features/rma/presentation/rma_rules.h"
#include "l10n/s.h"

RmaListModel::RmaListModel(QObject* parent) : KeyedListModel(parent) {
  connect(&S::of(), &S::languageChanged, this, [this] {
    // The empty-model guard avoids building an index(-1) range.
    if (count() > 0)
      Q_EMIT dataChanged(index(0), index(count() - 1),
                         {TableStatusLabelRole, CardStatusLabelRole, ActionLabelRole});
  });
}

QHash<int, QByteArray> RmaListModel::roleNames() const {
  return {{IdTextRole, "idText"},
          {NumberRole, "rmaNumber"},
          {WarehouseRole, "warehouse"},
          {PartnerCellRole, "partnerCell"},
          {CardSubtitleRole, "cardSubtitle"},
          {ExpectedTextRole, "expectedText"},
          {TableStatusLabelRole, "tableStatusLabel"},
          {TableStatusColorRole, "tableStatusColor"},
          {CardStatusLabelRole, "cardStatusLabel"},
          {CardStatusColorRole, "cardStatusColor"},
          {ActionLabelRole, "actionLabel"}};
}

QVariant RmaListModel::roleData(const RmaInfo& row, int role) const {
  switch (role) {
    case IdTextRole:
      return QString::number(row.id);
    case NumberRole:
      return row.rmaNumber;
    case WarehouseRole:
      return row.warehouseCode;
    case PartnerCellRole:
      return rma_rules::partnerCell(row);
    case CardSubtitleRole:
      return rma_rules::cardSubtitle(row);
    case ExpectedTextRole:
      return QString::number(row.expectedTotal());
    case TableStatusLabelRole:
      return rma_rules::tableStatus(row.statusWire()).label;
    case TableStatusColorRole:
      // Colours are taken from the palette enum and do not depend on the language, so they are
      // left out of the repaint.
      return StatusPalette::of(rma_rules::tableStatus(row.statusWire()).color);
    case CardStatusLabelRole:
      return rma_rules::cardStatus(row.statusWire()).label;
    case CardStatusColorRole:
      return StatusPalette::of(rma_rules::cardStatus(row.statusWire()).color);
    case ActionLabelRole:
      return rma_rules::tableAction(row.statusWire());
  }
  return {};
}
