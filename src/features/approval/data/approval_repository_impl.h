#pragma once

#include <memory>

#include "api/app/service/v1/approval.h"
#include "features/approval/domain/approval_repository.h"

class ServiceRegistry;

// Approval requests through the server's approval request service.
class ApprovalRepositoryImpl final : public ApprovalRepository {
 public:
  static constexpr int kPageSize = 50;

  explicit ApprovalRepositoryImpl(ApprovalRequestServiceClient& client) : client_(client) {}

  QCoro::Task<QList<ApprovalInfo>> listRequests(ApprovalFilter filter, int page) override;
  QCoro::Task<void> approve(qint64 id, std::optional<QString> comment) override;
  QCoro::Task<void> reject(qint64 id, std::optional<QString> comment) override;
  QCoro::Task<void> cancel(qint64 id) override;

  // The list's filter text: none for all requests, else {"status":"<STATUS>"}.
  static std::optional<QString> filterText(ApprovalFilter filter);
  // A request as the screens show it, absent fields read as their defaults.
  static ApprovalInfo _toInfo(const ApprovalServiceV1ApprovalRequest& record);

 private:
  // Approve or reject: the request with the comment (when not empty) and the id.
  template <class Request>
  QCoro::Task<void> decide(
      QCoro::Task<QJsonObject> (ApprovalRequestServiceClient::*call)(Request, CallOptions),
      qint64 id, std::optional<QString> comment);

  ApprovalRequestServiceClient& client_;
};

std::unique_ptr<ApprovalRepository> createApprovalRepositoryImpl(ServiceRegistry& registry);
