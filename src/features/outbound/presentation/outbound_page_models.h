#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/outbound/domain/outbound_models.h"

// One move row of the picking card; `tinted` when its code is the page's highlighted one.
struct OutboundMoveRow {
  int index = 0;
  OutboundMove move;
  bool tinted = false;
  bool operator==(const OutboundMoveRow&) const = default;
};

// The working picking's moves, keyed by their position (a picking may list a code twice).
class OutboundMovesModel : public KeyedListModel<OutboundMoveRow, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The outbound page controller owns its moves")

 public:
  enum Role { ProductCodeRole = Qt::UserRole + 1, QuantityTextRole, TintedRole };
  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;

 protected:
  int keyOf(const OutboundMoveRow& row) const override { return row.index; }
  QVariant roleData(const OutboundMoveRow& row, int role) const override;
};

// Recent pickings, as the narrow list and the wide table show them.
class OutboundRecentModel : public KeyedListModel<OutboundPicking, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The outbound page controller owns its recent pickings")

 public:
  enum Role {
    NumberRole = Qt::UserRole + 1,
    ConsigneeRole,
    StateTextRole,
    StateColourRole,
    LineCountRole,
    PlannedRole,
    NextStepRole,
    PickingStateRole
  };
  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const OutboundPicking& row) const override { return row.id; }
  QVariant roleData(const OutboundPicking& row, int role) const override;
};
