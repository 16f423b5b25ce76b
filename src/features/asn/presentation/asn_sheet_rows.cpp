/*
 * Exposes sheet rows to QML under four role names and maps a view row back to its notice line id.
 */
#include "features/asn/presentation/asn_sheet_rows.h"

QHash<int, QByteArray> AsnSheetRows::roleNames() const {
  return {{SkuCodeRole, "skuCode"},
          {HeadingRole, "heading"},
          {InitialTextRole, "initialText"},
          {LocationIndexRole, "locationIndex"}};
}

qint64 AsnSheetRows::lineAt(int row) const {
  return row >= 0 && row < count() ? rows().at(row).lineId : 0;
}

QVariant AsnSheetRows::roleData(const AsnSheetRow& row, int role) const {
  switch (role) {
    case SkuCodeRole:
      return row.skuCode;
    case HeadingRole:
      return row.heading;
    case InitialTextRole:
      return row.initialText;
    case LocationIndexRole:
      return row.locationIndex;
  }
  // Any other role gets an invalid QVariant.
  return {};
}
