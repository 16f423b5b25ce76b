#pragma once

#include <memory>

#include "features/mfa/domain/mfa_repository.h"

class ApiClient;
class ServiceRegistry;

// The multi-factor calls through the API client's multi-factor service client, which the API
// client makes on first use. Holds nothing else.
class MfaRepositoryImpl final : public MfaRepository {
 public:
  explicit MfaRepositoryImpl(ApiClient& api) : api_(api) {}

  QCoro::Task<MfaStatus> getStatus() override;
  QCoro::Task<MfaEnrollStart> startEnroll() override;
  QCoro::Task<void> confirmEnroll(QString operationId, QString totpCode) override;
  QCoro::Task<MfaBackupCodes> generateBackupCodes() override;
  QCoro::Task<void> disable() override;

 private:
  ApiClient& api_;
};

// Builds the repository over the registry's ApiClient.
std::unique_ptr<MfaRepository> createMfaRepositoryImpl(ServiceRegistry& registry);
