#pragma once

#include <QList>
#include <QMetaType>

#include "core/notifications/app_notification.h"

// The live notifications of the signed-in user, newest first, at most 50; empty at first and after
// sign-out. Every arrival is a new state (the arrival serials tell equal titles apart).
struct NotificationState {
  QList<AppNotification> items;
  bool operator==(const NotificationState&) const = default;
};

Q_DECLARE_METATYPE(NotificationState)
