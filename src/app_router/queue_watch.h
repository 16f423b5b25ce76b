#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <optional>

#include "core/outbox/queue_follower.h"

class OutboxService;
class PageEntry;
class StateHolder;

// Follows the offline queue for one page's holder (see QueueFollower): what waits of the page's
// kinds for the records it shows is counted again whenever it changes, and an operation of those
// kinds that leaves the queue has the holder read itself again, quietly, once no action of its own
// runs.
//
// The queue answers from memory (OutboxService::waitingOf), and a page counts at most once per
// turn of the event loop however many changes came in it (a drain commits its removals a batch
// at a time, each a change). A page that is not shown (under another page, in a branch not shown)
// does not count; it counts when it is shown again. A holder whose records change (a list read,
// a further page) has what waits for them counted at once, before its state is drawn.
//
// From the moment such an operation has left the queue until the read it calls for is shown, what
// waits is not counted again: the page keeps showing the operation as waiting beside the
// server's figures of before, instead of those figures alone. When that read fails (the holder
// keeps what it shows; the watch tells the failure, in one wording for every page, when the page
// is in sight), the operation stays shown until a read of the
// page's records lands (the holder's `recordsRead`: a re-scan, a pull, the read again below), what
// waits for them changes again, or the page shows other records; a read that failed in some part
// only (the records read, the key figures or a list not) counts at once. Either way the page
// reads again, quietly, the next time the server answers a call (any call: `serverBack`) or the
// connection comes back, once it is shown. Several that leave meanwhile are read once more after
// the read on its way. A page whose read failed also reads again by itself, on the queue's retry
// pace (OutboxService::retryPace: the first try after its first step, each next one twice as
// long), until a read lands: an idle page never keeps the figures of before for want of another
// call. An operation that was dropped (refused) has its waiting line end as it leaves, also
// beside figures kept: nothing of it was applied; the page reads again all the same. Until the
// queue has read what waits
// (OutboxService::waitingKnown) nothing is counted and the page keeps what it shows; while the
// queue's file cannot be used (the queue is stalled) the page says, once, that what waits is not
// known yet. A child of the holder: it goes with it.
class QueueWatch : public QObject {
  Q_OBJECT
 public:
  QueueWatch(OutboxService& outbox, StateHolder& holder, QueueFollower& follower,
             QStringList kinds);

  // A read that an operation called for is owed or on its way.
  bool rereadPending() const { return owed_ || rereading_; }
  // The page that shows the holder: counts wait while it is not on top. The router's page entry
  // calls it when it makes the holder, so that no page can forget it.
  void countWhileShown(PageEntry& entry);
  // The server answered a call, or the connection came back: a page whose read after the queue
  // failed reads again (once it is shown).
  void serverBack();

 private:
  bool shown() const;
  // What waits changed: counted at the end of this turn, or when the page is shown again.
  void changed();
  void countIfStale();
  void count();
  // The holder published: counts at once when its records changed.
  void holderPublished();
  void settled(const QString& kind, const QJsonObject& payload, bool delivered);
  // The holder shows a read of its records: what it kept showing as waiting ends.
  void recordsRead();
  void shownAgain();
  void rereadIfOwed();
  QCoro::Task<void> reread();
  // The read after the queue failed: what is shown stays (see `kept_`).
  void keepShown();
  // The read after the queue failed: it is tried again on the pace, the next wait longer.
  void readAgainLater();

  QPointer<OutboxService> outbox_;
  StateHolder& holder_;
  QueueFollower& follower_;
  QStringList kinds_;
  // Absent: always shown (a holder without a page, as in the holders' own tests).
  QPointer<PageEntry> entry_;
  bool hasEntry_ = false;
  // What the holder was last handed, and for which records.
  std::optional<QList<QueuedOperation>> shown_;
  std::optional<WaitingRecords> askedFor_;
  // A change has not been counted yet; a count is queued for the end of this turn.
  bool stale_ = false;
  bool countQueued_ = false;
  bool owed_ = false;
  bool rereading_ = false;
  // The holder's records were read while the read after the queue ran (its own part of it, or a
  // look-up of the page's).
  bool readMeanwhile_ = false;
  // The read after the queue failed: read again when the server is back, and the server was back
  // while the page was not shown.
  bool readAgainWhenBack_ = false;
  bool backWhileHidden_ = false;
  // What waits for which records when a read after the queue failed: a count that finds the
  // same leaves what is shown.
  struct Kept {
    std::optional<WaitingRecords> records;
    QList<QueuedOperation> waiting;
  };
  std::optional<Kept> kept_;
  // The page was told that what waits is not known (the queue's file cannot be used now).
  bool toldUnknown_ = false;
  // Reads again after a failed read after the queue, on the queue's pace.
  QTimer again_;
  std::chrono::milliseconds nextAgain_{0};
};

// Has `holder` follow the registry's offline queue for operations of `kinds` (nothing when the
// registry has no queue). Called by the page's binding, once, when it makes the holder.
QueueWatch* followQueue(StateHolder& holder, QueueFollower& follower, QStringList kinds);
template <class Holder>
QueueWatch* followQueue(Holder& holder, QStringList kinds) {
  return followQueue(holder, holder, std::move(kinds));
}
