#pragma once

#include <memory>

#include "features/notifications/domain/inbox_repository.h"

class NotificationServiceClient;
class ServiceRegistry;
struct Internal_messageServiceV1InternalMessageRecipient;

// The inbox over the server's notification service: GET /app/v1/notifications page by page and
// POST /app/v1/notifications:markRead. A failed call becomes InboxNetworkFailure (no network,
// server error) or InboxUnknownFailure (refused, or of no known kind); an answer that cannot be
// read passes out as the reader's error.
class InboxRepositoryImpl final : public InboxRepository {
 public:
  explicit InboxRepositoryImpl(NotificationServiceClient& client);

  QCoro::Task<QList<InboxItem>> listInbox(int page) override;
  QCoro::Task<void> markAsRead(QList<qint64> recipientIds = {}) override;

 private:
  NotificationServiceClient& client_;
};

// An inbox entry from a recipient record: absent id 0, title and content "", status "SENT".
InboxItem inboxItemFromDto(const Internal_messageServiceV1InternalMessageRecipient& record);

// Over the notification service of the registry's ApiClient.
std::unique_ptr<InboxRepository> createInboxRepositoryImpl(ServiceRegistry& registry);
