#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/wave/domain/wave_models.h"

// The member pickings of the wave on the detail page, in the wave's order, updated in place.
class WaveMemberModel : public KeyedListModel<WavePickingInfo, QString> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The wave detail's controller owns its members")

 public:
  enum Role {
    PickingNumberRole = Qt::UserRole + 1,
    PartnerLineRole,
    StateTextRole,
    StateColorRole,
    // "Failure reason: …", or empty when the member has no error message.
    ErrorLineRole,
    // The product lines, each a map of "sku" and "qty" ("× n").
    ProductLinesRole,
  };

  explicit WaveMemberModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const WavePickingInfo& member) const override { return member.number; }
  QVariant roleData(const WavePickingInfo& member, int role) const override;
};
