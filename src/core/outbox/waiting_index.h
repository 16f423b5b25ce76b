#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "core/outbox/queue_follower.h"

struct OutboxOp;

// What waits in the offline queue for the signed-in user, kept in memory so that a page asks what
// waits for its records without the queue's file being read: every change of the queue costs the
// pages that follow it a few look-ups, however long the queue is.
//
// Each operation is kept with its decoded payload under its kind, in queue order, and under the
// records it names: for every payload member whose value is a text or a number (those a page may
// ask by, WaitingRecords::member), a table from the member's value to the operations that hold it.
// The tables are kept as each operation comes, on the thread that adds it, so that a question
// never costs a walk of the queue: an index made away from the window's thread answers there at
// once, whatever member is asked by first.
class WaitingIndex {
 public:
  void clear();
  // `op` waits from now on, after everything already kept (its payload is decoded here; one that
  // is no JSON object is kept with an empty payload).
  void add(const OutboxOp& op);
  void add(const OutboxOp& op, const QJsonObject& payload);
  // The operation with this id no longer waits.
  void remove(const QString& id);
  int size() const { return int(entries_.size()); }

  // Whether an operation of `kind` waits whose payload `matches`.
  bool any(const QString& kind, const std::function<bool(const QJsonObject&)>& matches) const;
  // What waits of `kinds` (in that order, each in queue order); with `records`, only the
  // operations whose payload names one of them.
  QList<QueuedOperation> waiting(const QStringList& kinds,
                                 const std::optional<WaitingRecords>& records = {}) const;

  // A payload member's value as the record tables keep it: a number as its decimal text, a text
  // as itself; empty for other values.
  static QString recordKey(const QJsonValue& value);

 private:
  struct Entry {
    QString kind;
    QJsonObject payload;
    qint64 place = 0;
  };
  struct Kind {
    // Queue order: place → id.
    std::map<qint64, QString> order;
    // Member → value → the places of the operations that hold it.
    QHash<QString, QHash<QString, QSet<qint64>>> byMember;
  };
  QHash<QString, Entry> entries_;
  QHash<QString, Kind> kinds_;
  qint64 nextPlace_ = 0;
};
