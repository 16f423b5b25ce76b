/*
 * Exposes each RmaLineRow to QML through named roles, combining the line's fixed data with what
 * the user has entered for it. Display texts come from rma_rules and the line's own counts, while
 * entered values pass through as stored. Only the settle summary is translated, so a language
 * change repaints just that role across all rows.
 */
#include "features/rma/presentation/rma_line_model.h"

#include "features/rma/presentation/rma_rules.h"
#include "l10n/s.h"

RmaLineModel::RmaLineModel(QObject* parent) : KeyedListModel(parent) {
  // Skipped on an empty model, because index(count() - 1) would then be index(-1), which is not a
  // valid range.
  connect(&S::of(), &S::languageChanged, this, [this] {
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {SettleSummaryRole});
  });
}

QHash<int, QByteArray> RmaLineModel::roleNames() const {
  return {{SkuRole, "skuCode"},
          {ReceiveProgressRole, "receiveProgress"},
          {ReceiveHintRole, "receiveHint"},
          {SettleSummaryRole, "settleSummary"},
          {SettleHintRole, "settleHint"},
          {ReceiveQtyRole, "receiveQty"},
          {SettleQtyRole, "settleQty"},
          {QcFailRole, "qcFail"},
          {DispositionIndexRole, "dispositionIndex"},
          {TargetIndexRole, "targetIndex"},
          {ShowsTargetRole, "showsTarget"}};
}

QVariant RmaLineModel::roleData(const RmaLineRow& row, int role) const {
  switch (role) {
    case SkuRole:
      return row.line.skuCode;
    case ReceiveProgressRole:
      return rma_rules::receiveProgress(row.line);
    case ReceiveHintRole:
      return QString::number(row.line.remainingToReceive());
    case SettleSummaryRole:
      return rma_rules::settleSummary(row.line);
    case SettleHintRole:
      return QString::number(row.line.remainingToSettle());
    case ReceiveQtyRole:
      return row.receiveQty;
    case SettleQtyRole:
      return row.settleQty;
    case QcFailRole:
      return row.qcFail;
    case DispositionIndexRole:
      return row.dispositionIndex;
    case TargetIndexRole:
      return row.targetIndex;
    case ShowsTargetRole:
      // Restock is disposition 0, the first entry in rma_rules::dispositions(), so only a restock
      // line asks for a target.
      return row.dispositionIndex == 0;
  }
  return {};
}
