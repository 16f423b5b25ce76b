#pragma once

#include <functional>

#include "core/notifications/app_notification.h"
#include "core/notifications/notification_state.h"
#include "core/state/state_holder.h"

class SseClient;
class UserAuthCache;
struct SseMessage;

// Turns the server's live events into the signed-in user's recent notifications: follows the
// login state (started while signed in, stopped and emptied at sign-out), keeps the "wms-event"
// events addressed to the user, newest first, the newest 50, and tells the on-new callback about
// each one as it arrives.
class NotificationCubit : public StateHolder {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY stateChanged)
  // The newest notification's title (outside text: show it as plain text); empty without one.
  Q_PROPERTY(QString latestTitle READ latestTitle NOTIFY stateChanged)
  // The newest notification's arrival number; a new value means a new notification, also when
  // its title equals the previous one. 0 without one.
  Q_PROPERTY(qint64 latestSerial READ latestSerial NOTIFY stateChanged)
 public:
  static constexpr int maxItems = 50;
  // Told about each new notification. Its result is not waited for: asynchronous work goes
  // through detached(), and what it throws does not stop the notification from being listed.
  using OnNew = std::function<void(const AppNotification&)>;

  // Follows the cache's login state from now on, and at once: a signed-in user is followed
  // straight away.
  NotificationCubit(SseClient* client, UserAuthCache* cache, OnNew onNew = {},
                    QObject* parent = nullptr);
  ~NotificationCubit() override;

  const NotificationState& state() const { return state_.get(); }
  int count() const { return static_cast<int>(state().items.size()); }
  QString latestTitle() const;
  qint64 latestSerial() const;

  // Starts the event client and listens to its events, unless already listening.
  void start();
  // Stops listening and publishes the empty list. The event client follows the login state by
  // itself and is left alone.
  void stopAndClear();
  // Stops following the login state and the events; nothing is published afterwards.
  void close() override;

 private:
  void _onLoginStateChanged();
  void _onMessage(const SseMessage& message);

  SseClient* client_;
  UserAuthCache* cache_;
  OnNew onNew_;
  StateCell<NotificationState> state_{*this, NotificationState{}};
  QMetaObject::Connection loginSubscription_;
  QMetaObject::Connection eventSubscription_;
  quint64 nextSerial_ = 1;
};
