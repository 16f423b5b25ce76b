#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>
#include <variant>

#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/outbox_store_notice.h"

// A notice as the queue's file keeps it until the worker it is for has seen it: for whom (absent:
// every worker who signs in, each until they have seen it, as for a copy that held records that
// name no owner or could not be counted), what it is about (one operation, or one copy set
// aside: `about` is the same for every worker it is told to) and what it says, as JSON text.
// Read and written on the store's thread only.
struct StoredNotice {
  std::optional<qint64> userId;
  QString about;
  QString body;
  bool operator==(const StoredNotice&) const = default;
};

// What the offline queue tells a worker until that worker has seen it: an operation of theirs
// that it gave up on (refused by the server at replay, or not sendable), or a copy of its file
// set aside as damaged that held operations of theirs. Kept in the queue's file for each worker
// it concerns, so that it is told at every sign-in and start until acknowledged, whoever else
// closed theirs.
struct OutboxNotice {
  // What it is about: one per operation ("op:<id>") or per copy set aside ("aside:<path>").
  QString about;
  std::variant<OutboxDropNotice, OutboxStoreNotice> what;

  bool operator==(const OutboxNotice&) const = default;

  // The warning shown for it, in the current language, to the signed-in user `reader`.
  QString warning(std::optional<qint64> reader) const;

  // What an operation or a copy set aside is, as `about`.
  static QString aboutOperation(const QString& id) { return QStringLiteral("op:") + id; }
  static QString aboutCopy(const QString& keptAs) { return QStringLiteral("aside:") + keptAs; }

  // The stored form of a dropped operation's notice for `owner`: what dropped with it
  // (`followers`, each "kind" with the record's number) is kept as kinds and numbers, and worded
  // when it is read.
  struct Follower {
    QString kind;
    QString number;
  };
  static StoredNotice ofDrop(std::optional<qint64> owner, const QString& id,
                             const OutboxDropNotice& notice, const QList<Follower>& followers);
  // The stored form of a copy set aside, one per worker whose operations it held; one for every
  // worker who signs in when it held records that name no owner or could not be counted.
  static QList<StoredNotice> ofCopy(const OutboxStoreNotice& notice);
  // Reads a stored notice back; absent when its text is not one.
  static std::optional<OutboxNotice> read(const StoredNotice& stored);
};

Q_DECLARE_METATYPE(OutboxNotice)
