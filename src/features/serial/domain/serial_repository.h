#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <optional>

#include "features/serial/domain/serial_info.h"

// Serial numbers on the server: look-up, registration on receipt, capture on shipment. The
// registry key of the serial repository. Failed server calls throw the ApiException itself;
// nothing is checked locally and nothing is queued.
class SerialRepository {
 public:
  virtual ~SerialRepository() = default;

  // The record of `serialNo`, sent as one path segment exactly as given.
  virtual QCoro::Task<SerialInfo> getByNumber(QString serialNo) = 0;

  // Registers the serial numbers received on a notice line, in the given order (duplicates
  // included); `lotName` travels only when given (an empty one counts as given). `idempotencyKey`
  // is sent as the call's Idempotency-Key (empty: none): a queued registration replays with the
  // key of its record.
  virtual QCoro::Task<void> registerSerials(qint64 asnId, std::optional<QString> lotName,
                                            QList<QString> serialNos, QString skuCode,
                                            QString warehouseCode, QString idempotencyKey = {}) = 0;

  // Captures the serial numbers shipped with outbound picking `pickingId`.
  virtual QCoro::Task<void> captureOutbound(qint64 pickingId, QList<QString> serialNos) = 0;
};
