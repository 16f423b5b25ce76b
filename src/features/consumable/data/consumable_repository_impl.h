#pragma once

#include <memory>

#include "features/consumable/domain/consumable_repository.h"

class ConsumableServiceClient;
class ServiceRegistry;
struct ConsumableServiceV1Consumable;

// The consumable repository over the consumable service's client. Holds no state; failures are
// the transport's ApiException, passed on unchanged.
class ConsumableRepositoryImpl final : public ConsumableRepository {
 public:
  explicit ConsumableRepositoryImpl(ConsumableServiceClient& client);

  QCoro::Task<QList<ConsumableInfo>> list() override;
  QCoro::Task<void> adjust(qint64 id, qint64 delta, QString reason,
                           std::optional<QString> referenceNo) override;

  static ConsumableInfo fromDto(const ConsumableServiceV1Consumable& dto);

 private:
  ConsumableServiceClient& client_;
};

// Builds the repository over the registry's ApiClient.
std::unique_ptr<ConsumableRepository> createConsumableRepositoryImpl(ServiceRegistry& registry);
