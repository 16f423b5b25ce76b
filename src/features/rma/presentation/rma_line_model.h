#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/rma/domain/rma_models.h"

// One line of the shown return with what the user entered for it.
struct RmaLineRow {
  RmaLineInfo line;
  QString receiveQty;
  QString settleQty;
  bool qcFail = false;
  // Index into the offered dispositions (restock first).
  int dispositionIndex = 0;
  // Index into the offered restock targets; -1 when none is chosen (or the chosen one is not
  // offered).
  int targetIndex = -1;

  friend bool operator==(const RmaLineRow&, const RmaLineRow&) = default;
};

// The lines of the shown return, for both sections, keyed by line id.
class RmaLineModel : public KeyedListModel<RmaLineRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The return detail page's controller owns its lines")

 public:
  enum Role {
    SkuRole = Qt::UserRole + 1,
    ReceiveProgressRole,
    ReceiveHintRole,
    SettleSummaryRole,
    SettleHintRole,
    ReceiveQtyRole,
    SettleQtyRole,
    QcFailRole,
    DispositionIndexRole,
    TargetIndexRole,
    ShowsTargetRole,
  };

  explicit RmaLineModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const RmaLineRow& row) const override { return row.line.id; }
  QVariant roleData(const RmaLineRow& row, int role) const override;
};
