/*
 * Implements InboxRepository over the notification client. Each method builds the request and
 * awaits the client's call through `mapped`, which turns a failed call into an inbox failure.
 * listInbox then converts each record of the reply into an InboxItem, while markAsRead returns
 * once its call succeeds.
 */
#include "features/notifications/data/inbox_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/notification.h"
#include "core/errors/failure_mapping.h"
#include "core/registry/service_registry.h"
#include "features/notifications/domain/inbox_failure.h"

namespace {

// The inbox tells only "no answer" apart; every other failed call is its unknown failure.
constexpr ServerFailures<InboxUnknownFailure, InboxUnknownFailure, InboxNetworkFailure,
                         InboxUnknownFailure>
    mapped;

}  // namespace

InboxItem inboxItemFromDto(const Internal_messageServiceV1InternalMessageRecipient& record) {
  InboxItem item;
  // Absent fields fall back to the struct's defaults; a missing status keeps "SENT", which counts
  // as unread.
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
  // Always kPageSize, the size that the inbox compares a page against to decide whether more may
  // follow.
  request.pageSize = kPageSize;
  const Internal_messageServiceV1ListUserInboxResponse reply =
      co_await mapped(client_.listUserInbox(std::move(request)));
  QList<InboxItem> items;
  // A reply without an items list gives an empty page.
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
  co_await mapped(client_.markNotificationsAsRead(std::move(request)));
}

std::unique_ptr<InboxRepository> createInboxRepositoryImpl(ServiceRegistry& registry) {
  // The repository keeps a reference to the client, so that service has to outlive it.
  return std::make_unique<InboxRepositoryImpl>(registry.get<ApiClient>().notificationService());
}
