#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/asn/domain/asn_models.h"

// One line tile of the notice detail: the line, whether it is the highlighted one, and what of
// it waits in the offline queue.
struct AsnLineRow {
  AsnLineInfo line;
  bool highlighted = false;
  qint64 waitingReceived = 0;
  qint64 waitingPutaway = 0;
  bool operator==(const AsnLineRow&) const = default;
};

// The lines of the notice shown, in its order, keyed by line id.
class AsnLineModel : public KeyedListModel<AsnLineRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notice detail page's controller owns its lines")

 public:
  enum Role { SkuCodeRole = Qt::UserRole + 1, QuantitiesRole, QcFailRole, HighlightedRole };

  explicit AsnLineModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const AsnLineRow& row) const override { return row.line.id; }
  QVariant roleData(const AsnLineRow& row, int role) const override;
};
