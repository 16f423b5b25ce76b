#pragma once

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// One operation as it waits in the offline queue, or as it left it: its kind and its payload.
struct QueuedOperation {
  QString kind;
  QJsonObject payload;
  bool operator==(const QueuedOperation&) const = default;
};

// The records a page shows, named by the payload member that holds them ("id", "asnId",
// "productCode"…) and its values (a number as its decimal text). What waits for other records is
// not handed to the page.
struct WaitingRecords {
  QString member;
  QSet<QString> values;
  bool operator==(const WaitingRecords&) const = default;
};

// A page's holder whose records queued operations change. Its page binding has it follow the
// queue (followQueue, src/app_router/queue_watch.h), which hands it what waits of the page's
// kinds whenever that changes, and has it read its records again, without a loading state, once
// such an operation has been delivered or dropped. Until that read is shown, the holder keeps
// showing the operation as waiting: the server's old figures never show without it, also when
// the read fails.
class QueueFollower {
 public:
  // Everything of the page's kinds that waits for the signed-in user, in queue order. The holder
  // keeps it and shows, with each record it shows, what waits for that record.
  virtual void showWaiting(const QList<QueuedOperation>& waiting) = 0;
  // The records the page shows now: `showWaiting` is handed only what waits for them (absent:
  // everything of the page's kinds). Whenever the holder publishes a state whose records differ,
  // what waits for them is counted at once, before the state is drawn.
  virtual std::optional<WaitingRecords> waitingRecords() const { return std::nullopt; }
  // Whether an operation of the page's kinds that left the queue changed what the page shows.
  // Its payload is empty when it could not be read.
  virtual bool concerns(const QueuedOperation& settled) const {
    (void)settled;
    return true;
  }
  // Whether a read may start now. While an action of the page runs (it reads after itself), the
  // read waits for the holder's next published state.
  virtual bool mayReread() const { return true; }
  // Reads what the page shows again, quietly; completes once what was read is shown, with true
  // (also when there was nothing to read, or a newer read of the holder's own took its place).
  // A read that fails completes with false: the page keeps everything it shows and tells
  // nothing (the queue's watch tells the failure, in one wording for every page); it never shows
  // a failure body for it.
  virtual QCoro::Task<bool> rereadQuietly() = 0;

 protected:
  ~QueueFollower() = default;
};
