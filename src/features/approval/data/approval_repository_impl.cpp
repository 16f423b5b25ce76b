/*
 * Implements the approval repository on top of the approval request client. It lists pages of
 * requests, with an optional status filter sent as JSON text, and approves, rejects or cancels
 * requests by id. Every call is awaited through mapped, so callers get approval failures instead
 * of the client's ApiException. Records are converted field by field, with fallbacks for absent
 * values.
 */
#include "features/approval/data/approval_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/json_writer.h"
#include "core/errors/failure_mapping.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "features/approval/domain/approval_failure.h"

namespace {

// Runs one call, its ApiException turned into the approval failure of its category.
constexpr ServerFailures<ApprovalUnauthorizedFailure, ApprovalForbiddenFailure,
                         ApprovalNetworkFailure, ApprovalUnknownFailure>
    mapped;

std::optional<QString> nonEmpty(std::optional<QString> comment) {
  // An empty comment is sent as absent rather than as an empty string. nullopt passes through
  // unchanged.
  if (comment && comment->isEmpty()) return std::nullopt;
  return comment;
}

}  // namespace

std::optional<QString> ApprovalRepositoryImpl::filterText(ApprovalFilter filter) {
  const std::optional<QString> status = statusOf(filter);
  // A filter without a status sends no filter text at all.
  if (!status) return std::nullopt;
  JsonWriter writer;
  writer.beginObject();
  writer.key(QLatin1String("status"));
  writer.string(*status);
  writer.endObject();
  // With a status, the filter text is a JSON object whose only key, "status", holds that status
  // string.
  return QString::fromUtf8(writer.take());
}

ApprovalInfo ApprovalRepositoryImpl::_toInfo(const ApprovalServiceV1ApprovalRequest& record) {
  ApprovalInfo info;
  // Absent fields fall back to 0 for ids and to empty strings for texts. comment and createdAt
  // keep their optional form.
  info.id = record.id.value_or(0);
  info.title = record.title.value_or(QString());
  info.bizType = record.bizType.value_or(QString());
  info.bizRef = record.bizRef.value_or(QString());
  info.summary = record.summary.value_or(QString());
  // status keeps ApprovalInfo's default when the record has none.
  if (record.status) info.status = wire::toWire(*record.status);
  info.applicantId = record.applicantId.value_or(0);
  info.comment = record.comment;
  info.createdAt = record.createdAt;
  // Step counts default to 1 of 1 when the record omits them.
  info.currentStep = record.currentStep.value_or(1);
  info.totalSteps = record.totalSteps.value_or(1);
  return info;
}

QCoro::Task<QList<ApprovalInfo>> ApprovalRepositoryImpl::listRequests(ApprovalFilter filter,
                                                                      int page) {
  PaginationPagingRequest request;
  request.page = page;
  request.pageSize = kPageSize;
  request.filter = filterText(filter);
  QCoro::Task<ApprovalServiceV1ListApprovalRequestResponse> call = client_.list(std::move(request));
  const ApprovalServiceV1ListApprovalRequestResponse reply = co_await mapped(std::move(call));
  QList<ApprovalInfo> out;
  // A reply without items gives an empty list.
  for (const ApprovalServiceV1ApprovalRequest& record :
       reply.items.value_or(QList<ApprovalServiceV1ApprovalRequest>{}))
    out << _toInfo(record);
  co_return out;
}

// The requests are named locals: GCC 12 destroys some temporaries of a co_await expression twice.
template <class Request>
QCoro::Task<void> ApprovalRepositoryImpl::decide(
    QCoro::Task<QJsonObject> (ApprovalRequestServiceClient::*call)(Request, CallOptions), qint64 id,
    std::optional<QString> comment) {
  // Request is deduced from the member pointer passed in, so each request type used must have
  // comment and id fields.
  Request request;
  request.comment = nonEmpty(std::move(comment));
  request.id = id;
  // Calls the chosen client member with default CallOptions. The JSON reply is awaited only for a
  // possible failure; its content is discarded.
  QCoro::Task<QJsonObject> reply = (client_.*call)(std::move(request), CallOptions{});
  co_await mapped(std::move(reply));
}

QCoro::Task<void> ApprovalRepositoryImpl::approve(qint64 id, std::optional<QString> comment) {
  co_await decide(&ApprovalRequestServiceClient::approve, id, std::move(comment));
}

QCoro::Task<void> ApprovalRepositoryImpl::reject(qint64 id, std::optional<QString> comment) {
  co_await decide(&ApprovalRequestServiceClient::reject, id, std::move(comment));
}

QCoro::Task<void> ApprovalRepositoryImpl::cancel(qint64 id) {
  ApprovalServiceV1CancelApprovalRequestRequest request;
  request.id = id;
  QCoro::Task<QJsonObject> call = client_.cancel(std::move(request));
  co_await mapped(std::move(call));
}

std::unique_ptr<ApprovalRepository> createApprovalRepositoryImpl(ServiceRegistry& registry) {
  // The repository takes the approval request service client from the registry's ApiClient.
  return std::make_unique<ApprovalRepositoryImpl>(
      registry.get<ApiClient>().approvalRequestService());
}
