#include "features/asn/presentation/asn_list_model.h"

#include "features/asn/presentation/asn_presentation.h"
#include "features/asn/presentation/asn_rules.h"
#include "l10n/s.h"

AsnListModel::AsnListModel(QObject* parent) : KeyedListModel(parent) {
  connect(&S::of(), &S::languageChanged, this, [this] {
    if (count() > 0)
      Q_EMIT dataChanged(index(0), index(count() - 1), {StatusLabelRole, ActionLabelRole});
  });
}

QHash<int, QByteArray> AsnListModel::roleNames() const {
  return {{NumberRole, "asnNumber"},          {WarehouseRole, "warehouse"},
          {PartnerRole, "partner"},           {SubtitleRole, "subtitle"},
          {ExpectedTextRole, "expectedText"}, {EtaTextRole, "etaText"},
          {StatusLabelRole, "statusLabel"},   {StatusColorRole, "statusColor"},
          {ActionLabelRole, "actionLabel"}};
}

QVariant AsnListModel::roleData(const AsnInfo& row, int role) const {
  switch (role) {
    case NumberRole:
      return row.number;
    case WarehouseRole:
      return row.warehouseCode;
    case PartnerRole:
      return row.partnerCode;
    case SubtitleRole:
      return asn_rules::subtitle(row);
    case ExpectedTextRole:
      return asn_rules::expectedText(row);
    case EtaTextRole:
      return asn_rules::etaText(row.expectedDate);
    case StatusLabelRole:
      return asn_presentation::statusLook(row.status).text;
    case StatusColorRole:
      return asn_presentation::statusLook(row.status).colour;
    case ActionLabelRole:
      return asn_rules::tableAction(row.status);
  }
  return {};
}
