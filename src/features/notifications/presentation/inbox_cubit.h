#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <memory>

#include "core/async/clock.h"
#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/notifications/presentation/inbox_state.h"

class InboxRepository;
class ServiceRegistry;
class UserAuthCache;

// The signed-in user's inbox, one for the whole application: it follows the login state by
// itself (the first page on sign-in, empty on sign-out), so the unread count is current before
// any page asks for it. Every live notification reloads the first page (`refreshForEvent`).
//
// Operations are not queued behind each other; each decides on its own which state its result
// is built on:
// - `refresh` replaces the list with page 1 (when two run, the newer one's answer wins);
// - `loadMore` appends the next page to the entries it started with, so a refresh that ends
//   meanwhile is replaced by its result;
// - `markRead` changes the entry in the list of the moment its call returns;
// - `markAllRead` publishes the list it started with, all read.
// A failed call ends silently (the list stays, the flag it set ends); an answer that arrives
// after a sign-out, or after another user signed in, is dropped.
class InboxCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The application's one inbox is made at start-up")
  Q_PROPERTY(int count READ count NOTIFY stateChanged)
  Q_PROPERTY(int unreadCount READ unreadCount NOTIFY stateChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)

 public:
  // Follows the cache's login state from now on, and at once.
  InboxCubit(InboxRepository& repository, UserAuthCache& session,
             std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);
  ~InboxCubit() override;

  const InboxState& state() const { return state_.get(); }
  int count() const { return int(state().items.size()); }
  int unreadCount() const { return state().unreadCount; }
  bool hasMore() const { return state().hasMore; }
  bool loadingMore() const { return state().loadingMore; }
  bool busy() const { return state().busy; }

  // Loads page 1 in place of the list.
  QCoro::Task<void> refresh();
  // Appends the next page; nothing while one is loading or when no more pages exist.
  QCoro::Task<void> loadMore();
  // Marks one entry read; nothing while a mark call runs.
  QCoro::Task<void> markRead(qint64 id);
  // Marks every entry read; nothing while a mark call runs or when nothing is unread.
  QCoro::Task<void> markAllRead();
  // A live notification arrived: reload page 1. A burst of them coalesces into at most one
  // reload running and one waiting.
  void refreshForEvent();

  // Stops following the login state; nothing is published afterwards.
  void close() override;

 private:
  void _onLoginStateChanged();
  QCoro::Task<void> runEventRefreshes();
  // A copy of the entry marked read at `readAt`, its own read time kept when `keepReadAt`.
  static InboxItem markedRead(InboxItem item, const QString& readAt, bool keepReadAt);
  QString nowText() const;

  InboxRepository& repository_;
  UserAuthCache& session_;
  std::shared_ptr<Clock> clock_;
  StateCell<InboxState> state_{*this, InboxState{}};
  // The number of the last page loaded.
  int page_ = 1;
  // Session tickets of every call; `refreshes_` also tells the newest refresh.
  RequestGenerations calls_;
  RequestGenerations refreshes_;
  bool eventRefreshRunning_ = false;
  bool eventRefreshWaiting_ = false;
  QMetaObject::Connection loginSubscription_;
};

// The registry's inbox over its InboxRepository and UserAuthCache.
std::unique_ptr<InboxCubit> createInboxCubit(ServiceRegistry& registry);
