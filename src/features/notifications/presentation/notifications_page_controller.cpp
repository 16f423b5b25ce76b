/*
 * Drives the notifications page from a borrowed inbox. Each inbox state change rebuilds the narrow
 * list model, the wide table source and a per-row unread list from the same entry list, so row
 * indexes agree across all three. User actions go to the inbox as detached tasks. The entry sheet
 * is a coroutine that waits for the sheet's answer and then rechecks the inbox before marking
 * anything. Closing disconnects from the inbox, so later inbox changes no longer touch this
 * holder.
 */
#include "features/notifications/presentation/notifications_page_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/widgets/ui_steps.h"
#include "core/widgets/widget_rules.h"
#include "features/notifications/presentation/notification_time_text.h"
#include "l10n/s.h"

namespace {

// Used both as the status cell's text and as its fourth column function.
QString statusText(const InboxItem& item) {
  return item.isUnread() ? S::of().unreadLabel() : S::of().notificationsRead();
}

}  // namespace

NotificationsPageController::NotificationsPageController(InboxCubit* inbox, UiSteps* ui,
                                                         QObject* parent)
    : StateHolder(parent), inbox_(inbox), ui_(ui), items_(this), tableSource_(this) {
  // A null inbox gets no subscription; every getter then reports false and the rows stay empty.
  if (inbox_)
    inboxSubscription_ =
        connect(inbox_, &InboxCubit::stateChanged, this, &NotificationsPageController::showInbox);
  // Called once directly so the page shows the inbox's current state without waiting for its next
  // change.
  showInbox();
}

NotificationsPageController::~NotificationsPageController() = default;

void NotificationsPageController::close() {
  // Disconnecting before the base close stops showInbox from running on a holder that is closing.
  disconnect(inboxSubscription_);
  StateHolder::close();
}

void NotificationsPageController::showInbox() {
  const QList<InboxItem> entries = inbox_ ? inbox_->state().items : QList<InboxItem>{};
  items_.setRows(entries);
  // The table source gets the column specs and the search predicate again on every rebuild.
  tableSource_.setRows(entries, columns(), &NotificationsPageController::matches);
  // Cleared and refilled in entry order, so unreadRows_[i] describes table row i of this same
  // rebuild.
  unreadRows_.clear();
  for (const InboxItem& item : entries) unreadRows_ << item.isUnread();
  Q_EMIT stateChanged();
}

bool NotificationsPageController::canMarkAllRead() const {
  // Needs a non-zero unread count and no marking in progress; a null inbox always gives false.
  return inbox_ && !inbox_->busy() && inbox_->unreadCount() != 0;
}

bool NotificationsPageController::tilesEnabled() const {
  return inbox_ && !inbox_->busy();
}

bool NotificationsPageController::hasMore() const {
  return inbox_ && inbox_->hasMore();
}

bool NotificationsPageController::loadingMore() const {
  return inbox_ && inbox_->loadingMore();
}

void NotificationsPageController::tapTile(int row) {
  // The row is checked against the list model's own rows, so a stale index after a rebuild is
  // ignored.
  if (!tilesEnabled() || row < 0 || row >= items_.count()) return;
  // Copied by value, so the sheet keeps the entry as tapped even if markRead changes the inbox's
  // rows meanwhile.
  const InboxItem item = items_.rows().at(row);
  if (item.isUnread()) detached(inbox_->markRead(item.id), QStringLiteral("inbox markRead"));
  // The sheet shows the entry as it was tapped: an unread one still offers to mark it read.
  detached(openSheet(item), QStringLiteral("notification sheet"));
}

void NotificationsPageController::tapRow(int row) {
  if (!inbox_) return;
  const QList<InboxItem>& entries = inbox_->state().items;
  // Bounds are checked against the inbox's entries, the list the rows were last built from.
  if (row < 0 || row >= entries.size()) return;
  detached(openSheet(entries.at(row)), QStringLiteral("notification sheet"));
}

void NotificationsPageController::markAllRead() {
  if (!canMarkAllRead()) return;
  detached(inbox_->markAllRead(), QStringLiteral("inbox markAllRead"));
}

void NotificationsPageController::pullRefresh() {
  // refreshing_ keeps a second pull from starting while one runs.
  if (!inbox_ || refreshing_) return;
  auto run = [](NotificationsPageController* self) -> QCoro::Task<void> {
    CoGuard guard(self);
    self->refreshing_ = true;
    Q_EMIT self->refreshingChanged();
    co_await self->inbox_->refresh();
    // If the holder was destroyed during the refresh, the guard is false and the flag on the dead
    // object is not touched.
    if (!guard) co_return;
    self->refreshing_ = false;
    Q_EMIT self->refreshingChanged();
  };
  detached(run(this), QStringLiteral("inbox refresh"));
}

void NotificationsPageController::listMoved(qreal extentBelow, qreal scrolledFromTop) {
  if (inbox_ && WidgetRules::wantsNextPage(extentBelow, scrolledFromTop))
    detached(inbox_->loadMore(), QStringLiteral("inbox loadMore"));
}

QCoro::Task<void> NotificationsPageController::openSheet(InboxItem item) {
  CoGuard guard(this);
  // Local copies are taken before the first suspension, so the rest of the sheet flow works
  // without reading members again.
  UiSteps* ui = ui_;
  // The inbox the sheet's button acts on is the one of this moment.
  QPointer<InboxCubit> inbox = inbox_;
  if (!ui || !inbox) co_return;
  // The model lives in the coroutine frame, so it stays valid for as long as the sheet is awaited.
  NotificationSheetModel model(WidgetRules::valueOrDash(item.content), item.isUnread());
  // Named arguments: no temporaries inside the awaited expression.
  QString name = QStringLiteral("notifications.detail");
  QString title = WidgetRules::valueOrDash(item.title);
  const QVariant answer = co_await ui->sheet(std::move(name), std::move(title), &model);
  // The holder or the inbox may have gone while the sheet was open; both are checked before
  // acting.
  if (!guard || !inbox) co_return;
  if (answer.toString() != NotificationSheetModel::markReadAnswer()) co_return;
  // A tapped tile has marked the entry already; only an entry still unread is marked.
  for (const InboxItem& now : inbox->state().items) {
    if (now.id == item.id && now.isUnread()) {
      co_await inbox->markRead(item.id);
      co_return;
    }
  }
}

QList<EntityColumnSpec<InboxItem>> NotificationsPageController::columns() {
  QList<EntityColumnSpec<InboxItem>> specs;
  // The title column sorts by the raw title, while it shows "-" for an empty one.
  EntityColumnSpec<InboxItem> subject{
      [] { return S::of().mailSubject(); },
      [](const InboxItem& i) { return WidgetRules::valueOrDash(i.title); },
      [](const InboxItem& i) { return EntitySortKey(i.title); }};
  subject.expand = true;
  specs << subject;
  specs << EntityColumnSpec<InboxItem>{
      [] { return S::of().mailContent(); },
      [](const InboxItem& i) { return WidgetRules::valueOrDash(i.content); }};
  specs << EntityColumnSpec<InboxItem>{
      [] { return S::of().mailDate(); },
      [](const InboxItem& i) { return notificationTimeText(i, S::of().notificationsRead()); },
      [](const InboxItem& i) { return EntitySortKey(i.createdAt.value_or(QString())); }};
  EntityColumnSpec<InboxItem> status{
      [] { return S::of().statusLabel(); }, statusText,
      [](const InboxItem& i) { return EntitySortKey(i.isUnread() ? 1 : 0); }, statusText};
  status.keep = true;
  specs << status;
  return specs;
}

bool NotificationsPageController::matches(const InboxItem& item, const QString& lowerQuery) {
  // The query must already be lower-cased; only title and content are searched, never the time or
  // status.
  return item.title.toLower().contains(lowerQuery) || item.content.toLower().contains(lowerQuery);
}
