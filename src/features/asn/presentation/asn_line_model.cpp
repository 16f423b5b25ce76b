/*
 * Serves the notice detail's line tiles to QML by role, building the quantities text from the line
 * and its waiting receipt and putaway counts, and re-announcing that text when the language
 * changes.
 */
#include "features/asn/presentation/asn_line_model.h"

#include "features/asn/presentation/asn_rules.h"
#include "l10n/s.h"

AsnLineModel::AsnLineModel(QObject* parent) : KeyedListModel(parent) {
  connect(&S::of(), &S::languageChanged, this, [this] {
    // Only the quantities text is rebuilt per language. The count test keeps an empty model from
    // signalling the invalid range index(0) to index(-1).
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {QuantitiesRole});
  });
}

QHash<int, QByteArray> AsnLineModel::roleNames() const {
  return {{SkuCodeRole, "skuCode"},
          {QuantitiesRole, "quantities"},
          {QcFailRole, "qcFail"},
          {HighlightedRole, "highlighted"}};
}

QVariant AsnLineModel::roleData(const AsnLineRow& row, int role) const {
  switch (role) {
    case SkuCodeRole:
      return row.line.skuCode;
    case QuantitiesRole:
      return asn_rules::quantitiesText(row.line, row.waitingReceived, row.waitingPutaway);
    case QcFailRole:
      return asn_rules::showsQcFail(row.line);
    case HighlightedRole:
      return row.highlighted;
  }
  return {};
}
