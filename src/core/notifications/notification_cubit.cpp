/*
 * Follows the cache's login state. While a user is signed in, it listens to the SSE client. For
 * each accepted payload it numbers the notification, passes it to the callback and publishes a new
 * list with it in front, capped at maxItems. Sign-out disconnects and publishes the empty list,
 * and close() cuts both links.
 */
#include "core/notifications/notification_cubit.h"

#include "core/async/detached.h"
#include "core/repositories/user_auth_cache.h"
#include "core/sse/sse_client.h"
#include "core/utilities/logger.h"

NotificationCubit::NotificationCubit(SseClient* client, UserAuthCache* cache, OnNew onNew,
                                     QObject* parent)
    : StateHolder(parent), client_(client), cache_(cache), onNew_(std::move(onNew)) {
  loginSubscription_ = connect(cache_, &UserAuthCache::loginStateChanged, this,
                               &NotificationCubit::_onLoginStateChanged);
  _onLoginStateChanged();
}

NotificationCubit::~NotificationCubit() {
  close();
}

QString NotificationCubit::latestTitle() const {
  const auto& items = state().items;
  return items.isEmpty() ? QString() : items.first().title;
}

qint64 NotificationCubit::latestSerial() const {
  const auto& items = state().items;
  return items.isEmpty() ? 0 : static_cast<qint64>(items.first().serial);
}

void NotificationCubit::start() {
  // A live eventSubscription_ tests true, so a second signed-in report neither connects twice nor
  // restarts the client.
  if (isClosed() || eventSubscription_) return;
  // Listen before starting: nothing of the new stream can come before this anyway, but this
  // way the order does not matter.
  eventSubscription_ = connect(client_, &SseClient::events, this, &NotificationCubit::_onMessage);
  client_->start();
}

void NotificationCubit::stopAndClear() {
  disconnect(eventSubscription_);
  // Cleared so the check in start() finds no listener at the next sign-in.
  eventSubscription_ = {};
  state_.publish(NotificationState{});
}

void NotificationCubit::close() {
  disconnect(loginSubscription_);
  disconnect(eventSubscription_);
  loginSubscription_ = {};
  eventSubscription_ = {};
  StateHolder::close();
}

void NotificationCubit::_onLoginStateChanged() {
  if (cache_->hasLogin())
    start();
  else
    stopAndClear();
}

void NotificationCubit::_onMessage(const SseMessage& message) {
  if (message.event != QLatin1String("wms-event")) return;
  const std::optional<QJsonObject> payload = SseClient::decodePayload(message);
  if (!payload) return;
  // Without a user id 0 is used, so a payload with a non-empty "userIds" list is then accepted
  // only if that list contains 0.
  const qint64 userId = cache_->userId().value_or(0);
  if (!notificationAccepts(*payload, userId)) return;

  AppNotification notification = AppNotification::fromPayload(*payload);
  // nextSerial_ starts at 1 and is not reset by stopAndClear, so serials keep growing across
  // sign-ins.
  notification.serial = nextSerial_++;
  if (onNew_) {
    try {
      onNew_(notification);
    } catch (...) {
      debug(QStringLiteral("notifications: on-new callback failed: ") + currentExceptionText());
    }
  }

  // With 50 items already listed, the new one goes first and the loop copies the 49 newest old
  // ones, which drops the oldest.
  NotificationState next;
  next.items.reserve(maxItems);
  next.items << notification;
  for (const AppNotification& n : state().items) {
    if (next.items.size() >= maxItems) break;
    next.items << n;
  }
  state_.publish(std::move(next));
}
