#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/consumable/domain/consumable_info.h"

struct ConsumableRow {
  ConsumableInfo info;
  // Its adjustment is running: its buttons wait.
  bool busy = false;

  friend bool operator==(const ConsumableRow&, const ConsumableRow&) = default;
};

// The consumables the page shows, one card each, keyed by id. Texts follow the language in place.
class ConsumableListModel : public KeyedListModel<ConsumableRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The consumables page controller owns its list")

 public:
  enum Role {
    IdTextRole = Qt::UserRole + 1,
    TitleRole,
    DetailRole,
    LowRole,
    BusyRole,
    SummaryRole
  };

  explicit ConsumableListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const ConsumableRow& row) const override { return row.info.id; }
  QVariant roleData(const ConsumableRow& row, int role) const override;
};
