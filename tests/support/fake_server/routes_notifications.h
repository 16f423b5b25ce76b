#pragma once

#include <QJsonObject>
#include <QString>

class FakeWmsServer;

// Puts a new unread notification into the user's inbox and announces it on the event streams
// ("wms-event" addressed to the user). Answers the new inbox entry.
QJsonObject publishInboxNotification(FakeWmsServer& server, qint64 userId, const QString& title,
                                     const QString& content);

// The demo's timed sample: every user gets the next of a few sample notifications.
void publishSampleNotifications(FakeWmsServer& server);
