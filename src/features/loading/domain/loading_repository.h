#pragma once

#include <qcoro/qcorotask.h>

#include "features/loading/domain/loading_models.h"

// Loading lists on the server; the registry key of the loading repository. Every call goes to
// the server at once (nothing is queued, cached or retried) and a failed call throws the
// ApiException of the transport.
class LoadingRepository {
 public:
  // Only the server's first page of this many lists is read.
  static constexpr int kPageSize = 50;

  virtual ~LoadingRepository() = default;

  // The lists of the first page, in the server's order; with a non-empty `status` only those
  // whose status text equals it (the server is not asked to filter).
  virtual QCoro::Task<QList<LoadingListInfo>> listLoadingLists(QString status = QString()) = 0;
  virtual QCoro::Task<LoadingListInfo> getLoadingList(qint64 id) = 0;
  // Sends every text as given, empty ones included.
  virtual QCoro::Task<LoadingListInfo> createLoadingList(QString carrierCode, QString driverName,
                                                         QString driverPhone,
                                                         QList<qint64> pickingIds, QString remark,
                                                         QString vehicleNo,
                                                         QString warehouseCode) = 0;
  virtual QCoro::Task<ScannedPicking> lookupPicking(QString number) = 0;
  virtual QCoro::Task<LoadingListInfo> addLines(qint64 id, QList<qint64> pickingIds) = 0;
  virtual QCoro::Task<LoadingListInfo> removeLine(qint64 id, qint64 lineId) = 0;
  virtual QCoro::Task<void> markLoaded(qint64 id) = 0;
  virtual QCoro::Task<void> handover(qint64 id, QString handoverTo, QString remark) = 0;
  virtual QCoro::Task<void> cancel(qint64 id) = 0;
};
