#pragma once

class QObject;
class ServiceRegistry;

// The application-wide inbox as a badge for other screens (the dashboard's bell): an object whose
// `unreadCount` property, announced by its notify signal, counts the unread notifications. Null
// when the registry has no inbox. For page bindings, which make the holders that show it.
QObject* inboxBadgeSource(ServiceRegistry& registry);
