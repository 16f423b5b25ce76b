#pragma once

#include <QList>
#include <QString>
#include <optional>

// One entry of the signed-in user's inbox: one recipient record of a server message.
struct InboxItem {
  // The recipient record's id: what marking it read sends back.
  qint64 id = 0;
  QString title;
  QString content;
  // The wire name: "SENT", "RECEIVED", "READ", "DELETED" or "REVOKED".
  QString status = QStringLiteral("SENT");
  // Times as the server sends them (not parsed).
  std::optional<QString> readAt;
  std::optional<QString> createdAt;

  // Unread while the message is only sent or received; every other status counts as read. This
  // one rule decides every unread count and every unread mark.
  bool isUnread() const {
    return status == QLatin1String("SENT") || status == QLatin1String("RECEIVED");
  }

  bool operator==(const InboxItem&) const = default;
};

// How many entries of `items` are unread.
int unreadCountOf(const QList<InboxItem>& items);
