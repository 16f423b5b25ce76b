#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "features/rma/domain/rma_models.h"

// The returns on the server: the first page of them, one by id or by number, the locations that
// may take restocked goods, and the two steps the warehouse takes on a return. Nothing is queued
// while offline: a failed call reaches the caller as the transport's ApiException.
class RmaRepository {
 public:
  // Returns on the one page that is read.
  static constexpr qint32 kPageSize = 20;

  virtual ~RmaRepository() = default;

  virtual QCoro::Task<QList<RmaInfo>> listRmas() = 0;
  virtual QCoro::Task<RmaInfo> getById(qint64 id) = 0;
  // The number as typed or scanned; it travels as one path segment.
  virtual QCoro::Task<RmaInfo> getByNumber(QString number) = 0;
  // Every stock location of warehouse `warehouseCode` (all of them when empty), read page after
  // page.
  virtual QCoro::Task<QList<RmaLocationInfo>> listLocations(QString warehouseCode) = 0;
  // Receives the lines; gives the inbound picking the server made, 0 when it names none. A
  // non-empty `idempotencyKey` is sent with the call, so that a server that honours it applies
  // a repeated receipt once.
  virtual QCoro::Task<qint64> receive(qint64 rmaId, QList<RmaReceiveLineDraft> lines,
                                      QString idempotencyKey = {}) = 0;
  // Settles the lines; gives the pickings the server made for them (empty when it names none).
  virtual QCoro::Task<QList<qint64>> settle(qint64 rmaId, QList<RmaSettleLineDraft> lines,
                                            QString idempotencyKey = {}) = 0;
};
