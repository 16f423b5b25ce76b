/*
 * Gives QML each notice row's fields by role. The labels and texts are computed through asn_rules
 * and asn_presentation at each read, so a language change only has to signal dataChanged for the
 * roles whose text is translated.
 */
#include "features/asn/presentation/asn_list_model.h"

#include "core/outbox/outbox_drop_notice.h"
#include "features/asn/presentation/asn_presentation.h"
#include "features/asn/presentation/asn_rules.h"
#include "l10n/s.h"

AsnListModel::AsnListModel(QObject* parent) : KeyedListModel(parent) {
  connect(&S::of(), &S::languageChanged, this, [this] {
    // Only these three roles carry catalog texts that change with the language; the other roles
    // are left alone.
    if (count() > 0)
      Q_EMIT dataChanged(index(0), index(count() - 1),
                         {StatusLabelRole, ActionLabelRole, WaitingTextRole});
  });
}

QHash<int, QByteArray> AsnListModel::roleNames() const {
  return {{NumberRole, "asnNumber"},          {WarehouseRole, "warehouse"},
          {PartnerRole, "partner"},           {SubtitleRole, "subtitle"},
          {ExpectedTextRole, "expectedText"}, {EtaTextRole, "etaText"},
          {StatusLabelRole, "statusLabel"},   {StatusColorRole, "statusColor"},
          {ActionLabelRole, "actionLabel"},   {WaitingTextRole, "waitingText"}};
}

QVariant AsnListModel::roleData(const AsnRow& shown, int role) const {
  const AsnInfo& row = shown.asn;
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
      // statusLook is called separately for the label and the colour; each call matches the status
      // again.
      return asn_presentation::statusLook(row.status).text;
    case StatusColorRole:
      return asn_presentation::statusLook(row.status).colour;
    case ActionLabelRole:
      // When something for this notice waits in the queue, the action is blanked so that the
      // waiting text takes its place.
      return shown.waiting.isEmpty() ? asn_rules::tableAction(row.status) : QString();
    case WaitingTextRole:
      return outboxWaitingText(shown.waiting);
  }
  return {};
}
