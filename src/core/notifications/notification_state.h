#pragma once

#include <QList>
#include <QMetaType>

#include "core/notifications/app_notification.h"

// The live notifications of the signed-in user, newest first, at most 50. Every change is a new
// state; the list is empty at first and after sign-out.
struct NotificationState {
  QList<AppNotification> items;
};

Q_DECLARE_METATYPE(NotificationState)
