/*
 * The application's inbox state holder: it refreshes page 1 on sign-in and publishes an empty
 * state on sign-out. Each operation awaits the repository through outcomeOf, so a failure arrives
 * as a value rather than an exception. After the call it publishes only if the object still exists
 * and its session ticket still matches. calls_ drops answers that belong to an ended session, and
 * refreshes_ also lets only the newest refresh publish. Refreshes for live events go through
 * runEventRefreshes, one at a time.
 */
#include "features/notifications/presentation/inbox_cubit.h"

#include <QSet>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/notifications/domain/inbox_badge.h"
#include "features/notifications/domain/inbox_failure.h"
#include "features/notifications/domain/inbox_repository.h"

namespace {

bool isFullPage(const QList<InboxItem>& page) {
  // With 20 entries per page, a last page of exactly 20 still gives hasMore; the next loadMore
  // then gets an empty page and turns it off.
  return page.size() >= InboxRepository::kPageSize;
}

InboxState withItems(InboxState state, QList<InboxItem> items) {
  // The unread count is recomputed from the whole list whenever the items change.
  state.unreadCount = unreadCountOf(items);
  state.items = std::move(items);
  return state;
}

// Whether a call failed. A failure that is no inbox failure ends the operation like one, but is
// written down, under `what`.
bool failedCall(const std::exception_ptr& error, const QString& what) {
  if (!error) return false;
  // An InboxFailure is expected and stays silent; any other failure is reported under `what`, then
  // treated as failed.
  if (!failedWith<InboxFailure>(error)) reportUnexpectedFailure(error, what);
  return true;
}

}  // namespace

InboxCubit::InboxCubit(InboxRepository& repository, UserAuthCache& session,
                       std::shared_ptr<Clock> clock, QObject* parent)
    : StateHolder(parent),
      repository_(repository),
      session_(session),
      clock_(std::move(clock)),
      calls_(RequestGenerations::sessionOf(&session)),
      refreshes_(RequestGenerations::sessionOf(&session)) {
  loginSubscription_ = connect(&session_, &UserAuthCache::loginStateChanged, this,
                               &InboxCubit::_onLoginStateChanged);
  // Runs once at construction so the state follows a login that is already present.
  _onLoginStateChanged();
}

InboxCubit::~InboxCubit() {
  close();
}

void InboxCubit::close() {
  disconnect(loginSubscription_);
  loginSubscription_ = {};
  StateHolder::close();
}

void InboxCubit::_onLoginStateChanged() {
  if (session_.hasLogin()) {
    detached(refresh(), QStringLiteral("inbox refresh"));
    return;
  }
  // A running refresh, loadMore or mark is then dropped by its session ticket when it returns.
  page_ = 1;
  eventRefreshWaiting_ = false;
  state_.publish(InboxState{});
}

QCoro::Task<void> InboxCubit::refresh() {
  CoGuard guard(this);
  // The ticket is taken before the call, so when two refreshes overlap only the later one
  // publishes.
  const RequestGenerations::Ticket ticket = refreshes_.begin();
  QCoro::Task<QList<InboxItem>> call = repository_.listInbox(1);
  Outcome<QList<InboxItem>> read = co_await outcomeOf(std::move(call));
  if (failedCall(read.error(), QStringLiteral("Refreshing the inbox"))) co_return;
  const QList<InboxItem> page = read.take();
  // A newer refresh has the fresher page; a page of an ended session belongs to nobody.
  if (!guard || !refreshes_.isNewest(ticket)) co_return;
  page_ = 1;
  // Built from a default InboxState, not the current one; only the items, the count and hasMore
  // come from the answer.
  InboxState next = withItems(InboxState{}, page);
  next.hasMore = isFullPage(page);
  state_.publish(std::move(next));
}

QCoro::Task<void> InboxCubit::loadMore() {
  CoGuard guard(this);
  const InboxState start = state();
  if (isClosed() || start.loadingMore || !start.hasMore) co_return;
  // For example, with pages 1 and 2 loaded, this asks for page 3.
  const int nextPage = page_ + 1;
  const RequestGenerations::Ticket ticket = calls_.begin();
  InboxState loading = start;
  loading.loadingMore = true;
  state_.publish(std::move(loading));

  QCoro::Task<QList<InboxItem>> call = repository_.listInbox(nextPage);
  Outcome<QList<InboxItem>> read = co_await outcomeOf(std::move(call));
  const bool failed = failedCall(read.error(), QStringLiteral("Reading more notifications"));
  // A same-session check only: a refresh that ended meanwhile does not stop this answer.
  if (!guard || !calls_.sameSession(ticket)) co_return;
  InboxState next = state();
  next.loadingMore = false;
  if (!failed) {
    // The next loadMore asks for the page after this one; after a failure for this one again.
    page_ = nextPage;
    // Entries that arrived on the server since the last page shift the pages: an entry listed
    // already is not listed twice.
    QSet<qint64> listed;
    // For example, when a new entry arrived on the server, page 2 starts with the former last
    // entry of page 1, and that entry is skipped here.
    for (const InboxItem& item : start.items) listed.insert(item.id);
    // Built on the entries loadMore started with, so it replaces whatever a refresh published
    // meanwhile.
    QList<InboxItem> items = start.items;
    for (const InboxItem& item : *read)
      if (!listed.contains(item.id)) items << item;
    next = withItems(std::move(next), std::move(items));
    // Taken from the raw page, so a page cut down by duplicates still counts as full.
    next.hasMore = isFullPage(*read);
  }
  state_.publish(std::move(next));
}

QCoro::Task<void> InboxCubit::markRead(qint64 id) {
  CoGuard guard(this);
  // markRead and markAllRead share the busy flag, so only one mark call runs at a time.
  if (isClosed() || state().busy) co_return;
  const RequestGenerations::Ticket ticket = calls_.begin();
  InboxState marking = state();
  marking.busy = true;
  state_.publish(std::move(marking));
  const Posting posting = startPosting();

  // Named, not braced in the awaited call: GCC 12 mishandles such temporaries in coroutines.
  QList<qint64> ids;
  ids << id;
  QCoro::Task<void> call = repository_.markAsRead(std::move(ids));
  const Outcome<void> marked = co_await outcomeOf(std::move(call));
  const bool failed = failedCall(marked.error(), QStringLiteral("Marking a notification read"));
  if (!guard || !calls_.sameSession(ticket)) co_return;
  InboxState next = state();
  next.busy = false;
  if (!failed) {
    const QString readAt = nowText();
    // Built on the list at the moment the call returns; if the entry is no longer there, only the
    // count is recomputed.
    QList<InboxItem> items = next.items;
    for (InboxItem& item : items)
      if (item.id == id) item = markedRead(item, readAt, false);
    next = withItems(std::move(next), std::move(items));
  }
  state_.publish(std::move(next));
}

QCoro::Task<void> InboxCubit::markAllRead() {
  CoGuard guard(this);
  const InboxState start = state();
  if (isClosed() || start.busy || start.unreadCount == 0) co_return;
  // Restored when the call succeeds, so a page that a loadMore appended meanwhile leaves the list
  // and page_ again, and the next loadMore asks for it once more.
  const int startPage = page_;
  const RequestGenerations::Ticket ticket = calls_.begin();
  InboxState marking = start;
  marking.busy = true;
  state_.publish(std::move(marking));
  const Posting posting = startPosting();

  QList<qint64> all;
  QCoro::Task<void> call = repository_.markAsRead(std::move(all));
  const Outcome<void> marked = co_await outcomeOf(std::move(call));
  const bool failed = failedCall(marked.error(), QStringLiteral("Marking every notification read"));
  if (!guard || !calls_.sameSession(ticket)) co_return;
  // On failure, only busy ends, on the current state.
  if (failed) {
    InboxState next = state();
    next.busy = false;
    state_.publish(std::move(next));
    co_return;
  }
  // The list it started with, all read. A page appended meanwhile is not in it, so paging goes
  // on from the pages it holds; a loadMore still running keeps its flag.
  const QString readAt = nowText();
  InboxState next = start;
  // keepReadAt true keeps a read time that an entry already had.
  for (InboxItem& item : next.items) item = markedRead(item, readAt, true);
  next.unreadCount = 0;
  next.busy = false;
  next.loadingMore = state().loadingMore;
  page_ = startPage;
  state_.publish(std::move(next));
}

void InboxCubit::refreshForEvent() {
  if (isClosed() || !session_.hasLogin()) return;
  // For example, three events in a burst: the first starts a refresh, the other two set the
  // waiting flag, and the loop runs one more refresh.
  if (eventRefreshRunning_) {
    eventRefreshWaiting_ = true;
    return;
  }
  eventRefreshRunning_ = true;
  detached(runEventRefreshes(), QStringLiteral("inbox refresh"));
}

QCoro::Task<void> InboxCubit::runEventRefreshes() {
  CoGuard guard(this);
  do {
    eventRefreshWaiting_ = false;
    co_await refresh();
    if (!guard) co_return;
  } while (eventRefreshWaiting_ && !isClosed() && session_.hasLogin());
  eventRefreshRunning_ = false;
}

InboxItem InboxCubit::markedRead(InboxItem item, const QString& readAt, bool keepReadAt) {
  item.status = QStringLiteral("READ");
  if (!keepReadAt || !item.readAt) item.readAt = readAt;
  return item;
}

QString InboxCubit::nowText() const {
  // Local time without a zone, as the server's own times are written.
  return clock_->now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::unique_ptr<InboxCubit> createInboxCubit(ServiceRegistry& registry) {
  // The clock is the constructor's default, Clock::system().
  return std::make_unique<InboxCubit>(registry.get<InboxRepository>(),
                                      registry.get<UserAuthCache>());
}

QObject* inboxBadgeSource(ServiceRegistry& registry) {
  // find gives null when the registry holds no InboxCubit.
  return registry.find<InboxCubit>();
}
