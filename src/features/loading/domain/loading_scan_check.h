#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "features/loading/domain/loading_models.h"

// Why a scanned picking cannot go onto a loading list.
enum class LoadingScanRefusal {
  notOutgoing,
  notPacked,
  duplicate,
  warehouseMismatch,
  needWarehouse
};

// Where the scan happens: the creation page, whose warehouse is fixed by its first accepted
// picking, or the add dialog of an existing list, whose warehouse is the list's own.
enum class LoadingScanPlace { creation, addDialog };

// The first refusal for `picking`, tested in the place's order, or none when it is accepted.
// `takenIds` are the picking ids already on the list or accepted; `warehouseCode` is the list's
// warehouse ("" on the creation page until fixed).
std::optional<LoadingScanRefusal> loadingScanRefusal(const ScannedPicking& picking,
                                                     const QList<qint64>& takenIds,
                                                     const QString& warehouseCode,
                                                     LoadingScanPlace place);
