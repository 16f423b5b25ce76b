#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/asn/domain/asn_models.h"

// One line of a notice sheet: its SKU, the heading the sheet shows for it, the text its input
// starts with (the declared name already confirmed; empty elsewhere) and, in the putaway sheet,
// the entry of the offered locations chosen for it (-1: none).
struct AsnSheetRow {
  qint64 lineId = 0;
  QString skuCode;
  QString heading;
  QString initialText;
  int locationIndex = -1;
  bool operator==(const AsnSheetRow&) const = default;
};

// The lines a notice sheet shows, one block each; the same lines while the sheet is open.
class AsnSheetRows : public KeyedListModel<AsnSheetRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A notice sheet's model owns its lines")

 public:
  enum Role { SkuCodeRole = Qt::UserRole + 1, HeadingRole, InitialTextRole, LocationIndexRole };

  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;
  // The line id of row `row` (0 outside).
  qint64 lineAt(int row) const;

 protected:
  qint64 keyOf(const AsnSheetRow& row) const override { return row.lineId; }
  QVariant roleData(const AsnSheetRow& row, int role) const override;
};
