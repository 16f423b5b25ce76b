#pragma once

#include <memory>

#include "features/dashboard/domain/dashboard_repository.h"

class ApiClient;
class ServiceRegistry;

// The dashboard statistics over the stock-quant and location services. Keeps no cache: every
// call goes to the server.
class DashboardRepositoryImpl final : public DashboardRepository {
 public:
  explicit DashboardRepositoryImpl(ApiClient& api) : api_(api) {}

  QCoro::Task<InventoryOverviewInfo> fetchOverview(std::optional<int> lowStockLimit) override;
  QCoro::Task<LocationNames> locationNameMap() override;
  QCoro::Task<StockAging> stockAging() override;
  QCoro::Task<QList<MovementPoint>> movementTrend() override;

  static constexpr int kLocationPageSize = 500;

 private:
  ApiClient& api_;
};

// Builds the repository over the registry's ApiClient.
std::unique_ptr<DashboardRepository> createDashboardRepositoryImpl(ServiceRegistry& registry);
