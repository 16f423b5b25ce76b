#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One live notification of the signed-in user.
struct AppNotification {
  // The payload's "title" in its text form; outside text, shown only as plain text.
  QString title;
  // Tells two arrivals apart even when their titles are equal (numbered by the notification
  // state in arrival order, from 1; 0 when not numbered).
  quint64 serial = 0;

  bool operator==(const AppNotification&) const = default;

  // The notification of an event payload: its "title" as text when present and not null, else
  // empty. A string is taken as it is; a number, flag, array or object gives its JSON text.
  static AppNotification fromPayload(const QJsonObject& payload);
};

Q_DECLARE_METATYPE(AppNotification)

// Whether a payload is addressed to the user: when "userIds" is a non-empty array, one of its
// elements must be a number equal to the id (compared exactly, also beyond 2^53; a string of the
// same digits does not count); otherwise (absent, null, not an array, empty) it is for everyone.
bool notificationAccepts(const QJsonObject& payload, qint64 userId);
