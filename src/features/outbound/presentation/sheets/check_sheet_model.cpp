/*
 * Counts scanned product codes against one picking's plan. The constructor seeds a zero count for
 * each distinct code. Each accepted scan raises that code's count and rebuilds the whole row list.
 * The rows model shows one row per move, so two moves with the same code both show the shared
 * count.
 */
#include "features/outbound/presentation/sheets/check_sheet_model.h"

#include "l10n/s.h"

QHash<int, QByteArray> CheckRowsModel::roleNames() const {
  return {{ProductCodeRole, "productCode"}, {CountTextRole, "countText"}, {MatchedRole, "matched"}};
}

QVariant CheckRowsModel::roleData(const CheckRow& row, int role) const {
  switch (role) {
    case ProductCodeRole:
      return row.productCode;
    case CountTextRole:
      return QString::number(row.counted) + QLatin1Char('/') + QString::number(row.planned);
    case MatchedRole:
      // A row reads as matched once its count reaches the plan, and it stays matched when more
      // pieces are scanned than planned.
      return row.counted >= row.planned;
    default:
      return {};
  }
}

OutboundCheckSheetModel::OutboundCheckSheetModel(OutboundPicking picking, QObject* parent)
    : QObject(parent), picking_(std::move(picking)), rows_(new CheckRowsModel(this)) {
  // A code that the picking lists twice gets a single entry here, and both of its rows read that
  // one count.
  for (const OutboundMove& move : picking_.moves) counts_.insert(move.productCode, 0);
  refreshRows();
}

bool OutboundCheckSheetModel::allMatched() const {
  for (const OutboundMove& move : picking_.moves)
    if (counts_.value(move.productCode) < move.plannedQuantity) return false;
  return true;
}

void OutboundCheckSheetModel::setScanText(const QString& text) {
  if (text == scanText_) return;
  scanText_ = text;
  Q_EMIT changed();
}

bool OutboundCheckSheetModel::countScan(const QString& scanned) {
  const auto it = counts_.find(scanned);
  if (it == counts_.end()) {
    Q_EMIT messageRaised(S::of().outboundCheckWrongSku(scanned));
    return false;
  }
  ++*it;
  refreshRows();
  Q_EMIT changed();
  return true;
}

void OutboundCheckSheetModel::submitScan() {
  const QString scanned = scanText_;
  // The field is cleared before counting, so it ends up empty even when the code is rejected;
  // setScanText emits changed.
  setScanText(QString());
  countScan(scanned);
}

void OutboundCheckSheetModel::refreshRows() {
  QList<CheckRow> rows;
  for (int i = 0; i < picking_.moves.size(); ++i) {
    const OutboundMove& move = picking_.moves.at(i);
    rows.append({i, move.productCode, counts_.value(move.productCode), move.plannedQuantity});
  }
  rows_->setRows(rows);
}
