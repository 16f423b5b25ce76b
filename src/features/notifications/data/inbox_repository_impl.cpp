#include "features/notifications/data/inbox_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/notification.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "features/notifications/domain/inbox_failure.h"

namespace {

[[noreturn]] void throwFailureFor(const ApiException& e) {
  switch (e.category()) {
    case ApiExceptionCategory::network:
    case ApiExceptionCategory::server:
      throw InboxNetworkFailure();
    case ApiExceptionCategory::auth:
    case ApiExceptionCategory::business:
    case ApiExceptionCategory::unknown:
      break;
  }
  throw InboxUnknownFailure();
}

}  // namespace

InboxItem inboxItemFromDto(const Internal_messageServiceV1InternalMessageRecipient& record) {
  InboxItem item;
  item.id = record.id.value_or(0);
  item.title = record.title.value_or(QString());
  item.content = record.content.value_or(QString());
  if (record.status) item.status = wire::toWire(*record.status);
  item.readAt = record.readAt;
  item.createdAt = record.createdAt;
  return item;
}

InboxRepositoryImpl::InboxRepositoryImpl(NotificationServiceClient& client) : client_(client) {}

QCoro::Task<QList<InboxItem>> InboxRepositoryImpl::listInbox(int page) {
  PaginationPagingRequest request;
  request.page = page;
  request.pageSize = kPageSize;
  Internal_messageServiceV1ListUserInboxResponse reply;
  try {
    reply = co_await client_.listUserInbox(std::move(request));
  } catch (const ApiException& e) {
    throwFailureFor(e);
  }
  QList<InboxItem> items;
  if (reply.items) {
    items.reserve(reply.items->size());
    for (const auto& record : *reply.items) items << inboxItemFromDto(record);
  }
  co_return items;
}

QCoro::Task<void> InboxRepositoryImpl::markAsRead(QList<qint64> recipientIds) {
  Internal_messageServiceV1MarkNotificationAsReadRequest request;
  // No ids: the body is {} and the server marks all of the user's entries.
  if (!recipientIds.isEmpty()) request.recipientIds = std::move(recipientIds);
  try {
    co_await client_.markNotificationsAsRead(std::move(request));
  } catch (const ApiException& e) {
    throwFailureFor(e);
  }
}

std::unique_ptr<InboxRepository> createInboxRepositoryImpl(ServiceRegistry& registry) {
  return std::make_unique<InboxRepositoryImpl>(registry.get<ApiClient>().notificationService());
}
