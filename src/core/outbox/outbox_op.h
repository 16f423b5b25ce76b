#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One queued operation, as the offline queue stores it.
struct OutboxOp {
  // When it was queued, in microseconds since the epoch, in base 36 ("lfls" is one second);
  // unique and increasing within a queue.
  QString id;
  // The kind under which its handler is registered, e.g. "outbound.pick".
  QString kind;
  // The JSON text of the argument object that the feature queued.
  QString payload;
  // When it was queued, local time, kept to the millisecond.
  QDateTime createdAt;
  // How many replays of it have been started.
  qint64 attempts = 0;
  // Who queued it. A record without one belongs to whoever is signed in.
  std::optional<qint64> userId;

  // The record as earlier versions stored it in the preference store:
  // {"id","kind","payload","createdAt","attempts"} in this order, then "userId" as decimal text
  // when there is one. Compact JSON.
  QByteArray toJson() const;
  // Reads such a record; absent when a member is missing or of the wrong type.
  static std::optional<OutboxOp> fromJson(const QJsonObject& object);
  // Reads a stored queue, a JSON array of records in queue order; absent when the text is not
  // such an array or any record cannot be read.
  static std::optional<QList<OutboxOp>> listFromJson(const QString& text);

  // The id's time in microseconds; absent for an id that is not base-36 digits.
  std::optional<qint64> idMicros() const;
};
