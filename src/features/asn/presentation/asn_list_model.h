#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/asn/domain/asn_models.h"

// The notices the list page shows, one list entry or table row each, keyed by id. Texts follow
// the language in place.
class AsnListModel : public KeyedListModel<AsnInfo, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notice list page's controller owns its list")

 public:
  enum Role {
    NumberRole = Qt::UserRole + 1,
    WarehouseRole,
    PartnerRole,
    SubtitleRole,
    ExpectedTextRole,
    EtaTextRole,
    StatusLabelRole,
    StatusColorRole,
    ActionLabelRole,
  };

  explicit AsnListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const AsnInfo& row) const override { return row.id; }
  QVariant roleData(const AsnInfo& row, int role) const override;
};
