#include "app_router/queue_watch.h"

#include "app_router/page_entry.h"
#include "core/async/clock.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/connectivity/connectivity_bloc.h"
#include "core/errors/describe_failure.h"
#include "core/outbox/outbox_service.h"
#include "core/registry/service_registry.h"
#include "core/state/state_holder.h"
#include "core/transport/http/http_client.h"
#include "l10n/s.h"

QueueWatch::QueueWatch(OutboxService& outbox, StateHolder& holder, QueueFollower& follower,
                       QStringList kinds)
    : QObject(&holder),
      outbox_(&outbox),
      holder_(holder),
      follower_(follower),
      kinds_(std::move(kinds)) {
  connect(&outbox, &OutboxService::waitingChanged, this, &QueueWatch::changed);
  // A file that cannot be used is told as the stall begins, also to a page that counted before.
  connect(&outbox, &OutboxService::stalledChanged, this, &QueueWatch::changed);
  connect(&outbox, &OutboxService::operationSettled, this, &QueueWatch::settled);
  // Direct: a list that shows new records has what waits for them before it is drawn.
  connect(&holder, &StateHolder::stateChanged, this, &QueueWatch::holderPublished);
  // An action of the page ended (or the holder changed otherwise): an owed read may start now.
  // Queued, so that it never starts inside the holder's own publication.
  connect(&holder, &StateHolder::stateChanged, this, &QueueWatch::rereadIfOwed,
          Qt::QueuedConnection);
  connect(&holder, &StateHolder::recordsRead, this, &QueueWatch::recordsRead);
  again_.setSingleShot(true);
  nextAgain_ = outbox.retryPace().first;
  connect(&again_, &QTimer::timeout, this, &QueueWatch::serverBack);
  count();
}

void QueueWatch::countWhileShown(PageEntry& entry) {
  entry_ = &entry;
  hasEntry_ = true;
  connect(&entry, &PageEntry::onTopChanged, this, &QueueWatch::shownAgain);
}

void QueueWatch::shownAgain() {
  countIfStale();
  if (backWhileHidden_) serverBack();
}

void QueueWatch::serverBack() {
  if (!readAgainWhenBack_ || holder_.isClosed()) return;
  // A page beneath another reads when it is shown again: its failure is told where it is seen.
  if (!shown()) {
    backWhileHidden_ = true;
    return;
  }
  readAgainWhenBack_ = false;
  backWhileHidden_ = false;
  owed_ = true;
  rereadIfOwed();
}

void QueueWatch::recordsRead() {
  if (holder_.isClosed()) return;
  if (rereading_) {
    readMeanwhile_ = true;
    return;
  }
  if (!kept_) return;
  // The server's figures of now are shown: what waits is what the queue holds now.
  kept_.reset();
  stale_ = true;
  countIfStale();
}

bool QueueWatch::shown() const {
  return !hasEntry_ || (entry_ && entry_->onTop());
}

void QueueWatch::changed() {
  stale_ = true;
  // At the end of the turn: a drain says that what waits changed before it says which operation
  // left (the count is then to wait for the read that operation calls for), and a batch of
  // changes in one turn is counted once.
  if (countQueued_ || !shown()) return;
  countQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        countQueued_ = false;
        countIfStale();
      },
      Qt::QueuedConnection);
}

void QueueWatch::countIfStale() {
  if (stale_ && shown()) count();
}

void QueueWatch::holderPublished() {
  if (!shown_ || holder_.isClosed()) return;
  if (follower_.waitingRecords() == askedFor_) return;
  if (shown())
    count();
  else
    stale_ = true;
}

void QueueWatch::count() {
  if (!outbox_ || holder_.isClosed() || rereadPending()) return;
  const std::optional<WaitingRecords> records = follower_.waitingRecords();
  QList<QueuedOperation> waiting;
  try {
    // Asked also when not known yet: the question has the queue read it.
    waiting = outbox_->waitingOf(kinds_, records);
  } catch (...) {
    // A queue that cannot be read now leaves what was shown; the next change counts again.
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("Counting what waits"));
    return;
  }
  if (!outbox_->waitingKnown()) {
    // Not read yet: what the page shows stays, and it is counted once it was read
    // (waitingChanged). While the queue's file cannot be used, the page says that what waits is
    // not known, once until it is.
    stale_ = true;
    if (outbox_->stalled() && !toldUnknown_) {
      toldUnknown_ = true;
      // Told at the end of this turn: a page opened while the file cannot be used counts as its
      // holder is made, before its page listens.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (holder_.isClosed() || !outbox_ || outbox_->waitingKnown()) return;
            Q_EMIT holder_.messageRaised(S::of().outboxWaitingUnknown(),
                                         StateHolder::MessageKind::Warning, false);
          },
          Qt::QueuedConnection);
    }
    return;
  }
  toldUnknown_ = false;
  stale_ = false;
  askedFor_ = records;
  // Nothing changed since a read after the queue failed: the operation that left stays shown.
  if (kept_ && kept_->records == records && kept_->waiting == waiting) return;
  kept_.reset();
  if (shown_ == waiting) return;
  shown_ = waiting;
  follower_.showWaiting(waiting);
}

void QueueWatch::settled(const QString& kind, const QJsonObject& payload, bool delivered) {
  if (holder_.isClosed() || !kinds_.contains(kind)) return;
  if (!follower_.concerns(QueuedOperation{kind, payload})) return;
  // Dropped, nothing of it was applied: its waiting line ends now, whatever becomes of the read
  // below (which the page makes all the same: a refusal often means that the record changed on
  // the server).
  if (!delivered && shown_ && shown_->contains(QueuedOperation{kind, payload})) {
    shown_->removeAll(QueuedOperation{kind, payload});
    follower_.showWaiting(*shown_);
  }
  owed_ = true;
  rereadIfOwed();
}

void QueueWatch::rereadIfOwed() {
  if (!owed_ || rereading_ || holder_.isClosed() || !follower_.mayReread()) return;
  owed_ = false;
  detached(reread(), QStringLiteral("read after the offline queue"));
}

QCoro::Task<void> QueueWatch::reread() {
  CoGuard guard(this);
  rereading_ = true;
  readMeanwhile_ = false;
  bool read = true;
  try {
    read = co_await follower_.rereadQuietly();
  } catch (...) {
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("Read after the queue"));
  }
  if (!guard) co_return;
  rereading_ = false;
  // Some part failed: the page reads again once the server is back, or by itself on the pace.
  readAgainWhenBack_ = !read;
  if (read) {
    again_.stop();
    nextAgain_ = outbox_ ? outbox_->retryPace().first : nextAgain_;
  } else {
    readAgainLater();
  }
  // A failure is told here alone, and only by the page in sight: a page beneath whose read
  // failed too stays silent (it is the same failure).
  if (!read && shown()) holder_.tellQuietReadFailed();
  if (read || readMeanwhile_) {
    // The records were read and are shown (all the page reads, or they alone): what waits now
    // goes with them, also after an earlier read that failed.
    kept_.reset();
    count();
  } else {
    keepShown();
  }
  rereadIfOwed();
}

void QueueWatch::readAgainLater() {
  if (!outbox_) return;
  // Whoever answers first (the server, the connection, the pace) reads; the pace waits longer
  // after each read that failed.
  again_.start(clampTimerInterval(nextAgain_.count()));
  nextAgain_ = std::min(nextAgain_ * 2, outbox_->retryPace().cap);
}

void QueueWatch::keepShown() {
  // The page keeps the server's figures of before: the operation that left stays shown as
  // waiting beside them until what waits for the page's records differs from what it is now (a
  // change told twice is no change), or the page shows other records.
  stale_ = true;
  kept_.reset();
  if (!outbox_ || holder_.isClosed()) return;
  const std::optional<WaitingRecords> records = follower_.waitingRecords();
  try {
    kept_ = Kept{records, outbox_->waitingOf(kinds_, records)};
  } catch (...) {
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("Counting what waits"));
  }
}

QueueWatch* followQueue(StateHolder& holder, QueueFollower& follower, QStringList kinds) {
  ServiceRegistry& registry = ServiceRegistry::current();
  OutboxService* outbox = registry.find<OutboxService>();
  if (!outbox) return nullptr;
  auto* watch = new QueueWatch(*outbox, holder, follower, std::move(kinds));
  // The server is back: a call of any page or of the queue got its answer, or the connection
  // returned (the queue sends what waits then too).
  if (HttpClient* client = registry.find<HttpClient>())
    QObject::connect(client, &HttpClient::answered, watch, &QueueWatch::serverBack);
  if (ConnectivityBloc* connectivity = registry.find<ConnectivityBloc>())
    QObject::connect(connectivity, &ConnectivityBloc::stateChanged, watch, [watch, connectivity] {
      if (std::holds_alternative<ConnectivitySuccess>(connectivity->state())) watch->serverBack();
    });
  return watch;
}
