#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/asn/domain/asn_models.h"

// A notice as the list shows it: the notice and the kinds of its receipts and putaways that wait
// in the offline queue.
struct AsnRow {
  AsnInfo asn;
  QStringList waiting;
  bool operator==(const AsnRow&) const = default;
};

// The notices the list page shows, one list entry or table row each, keyed by id. Texts follow
// the language in place. A notice with work waiting in the offline queue says so, in the table
// in place of its action.
class AsnListModel : public KeyedListModel<AsnRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notice list page's controller owns its list")

 public:
  enum Role {
    NumberRole = Qt::UserRole + 1,
    WarehouseRole,
    PartnerRole,
    SubtitleRole,
    ExpectedTextRole,
    EtaTextRole,
    StatusLabelRole,
    StatusColorRole,
    ActionLabelRole,
    WaitingTextRole,
  };

  explicit AsnListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const AsnRow& row) const override { return row.asn.id; }
  QVariant roleData(const AsnRow& row, int role) const override;
};
