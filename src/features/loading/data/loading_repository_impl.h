/*
 * Declares the loading repository that works through an ApiClient reference, and the factory that
 * builds it from a service registry. Every operation is a coroutine that either returns converted
 * models or completes empty.
 */
#pragma once

#include <memory>

#include "features/loading/domain/loading_repository.h"

class ApiClient;
class ServiceRegistry;

// Loading lists through the loading list service; picking look-ups through the stock picking
// service. Holds nothing but the client registry.
class LoadingRepositoryImpl final : public LoadingRepository {
 public:
  // No copy or ownership is taken: the ApiClient must outlive this repository and every task it
  // returns.
  explicit LoadingRepositoryImpl(ApiClient& api) : api_(api) {}

  // The default empty status lists every loading list on the fetched page.
  QCoro::Task<QList<LoadingListInfo>> listLoadingLists(QString status = QString()) override;
  QCoro::Task<LoadingListInfo> getLoadingList(qint64 id) override;
  QCoro::Task<LoadingListInfo> createLoadingList(QString carrierCode, QString driverName,
                                                 QString driverPhone, QList<qint64> pickingIds,
                                                 QString remark, QString vehicleNo,
                                                 QString warehouseCode) override;
  QCoro::Task<ScannedPicking> lookupPicking(QString number) override;
  QCoro::Task<LoadingListInfo> addLines(qint64 id, QList<qint64> pickingIds) override;
  QCoro::Task<LoadingListInfo> removeLine(qint64 id, qint64 lineId) override;
  QCoro::Task<void> markLoaded(qint64 id) override;
  QCoro::Task<void> handover(qint64 id, QString handoverTo, QString remark) override;
  QCoro::Task<void> cancel(qint64 id) override;

 private:
  ApiClient& api_;
};

std::unique_ptr<LoadingRepository> createLoadingRepositoryImpl(ServiceRegistry& registry);
