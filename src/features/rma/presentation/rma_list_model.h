#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/rma/domain/rma_models.h"

// The returns the list page shows (after its filters), one card or table row each, keyed by id.
// Texts follow the language in place.
class RmaListModel : public KeyedListModel<RmaInfo, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The returns list page's controller owns its list")

 public:
  enum Role {
    IdTextRole = Qt::UserRole + 1,
    NumberRole,
    WarehouseRole,
    PartnerCellRole,
    CardSubtitleRole,
    ExpectedTextRole,
    TableStatusLabelRole,
    TableStatusColorRole,
    CardStatusLabelRole,
    CardStatusColorRole,
    ActionLabelRole,
  };

  explicit RmaListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const RmaInfo& row) const override { return row.id; }
  QVariant roleData(const RmaInfo& row, int role) const override;
};
