#pragma once

#include <memory>

#include "features/rma/domain/rma_repository.h"

class ApiClient;
class ServiceRegistry;

// The returns repository over the return and location services. It keeps nothing between calls.
class RmaRepositoryImpl final : public RmaRepository {
 public:
  explicit RmaRepositoryImpl(ApiClient& api);

  QCoro::Task<QList<RmaInfo>> listRmas() override;
  QCoro::Task<RmaInfo> getById(qint64 id) override;
  QCoro::Task<RmaInfo> getByNumber(QString number) override;
  QCoro::Task<QList<RmaLocationInfo>> listLocations(QString warehouseCode) override;
  QCoro::Task<qint64> receive(qint64 rmaId, QList<RmaReceiveLineDraft> lines,
                              QString idempotencyKey) override;
  QCoro::Task<QList<qint64>> settle(qint64 rmaId, QList<RmaSettleLineDraft> lines,
                                    QString idempotencyKey) override;

 private:
  ApiClient& api_;
};

// Builds the repository over the ApiClient of `registry`.
std::unique_ptr<RmaRepository> createRmaRepositoryImpl(ServiceRegistry& registry);
