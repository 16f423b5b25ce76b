#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

// What the user is told about an operation that the offline queue gave up on: it was not
// performed, and it will not be tried again.
struct OutboxDropNotice {
  // The operation's kind, e.g. "outbound.pick".
  QString kind;
  // True when the server refused it; false when this program could not send it again (no handler
  // for its kind, a payload that cannot be read).
  bool refusedByServer = false;
  // The server's reason, as it worded it; empty when it gave none.
  QString reason;
  // The number of the record it acted on (picking, wave, notice) when its payload names one.
  QString number = {};
  // The whole warning, when the feature words it itself (see WordedRefusal); empty: the
  // queue's own wording.
  QString warning = {};
  // What travelled with it and was dropped with it, unsent (its serial numbers with a receipt),
  // each named as the warning names an operation.
  QStringList followers = {};

  bool operator==(const OutboxDropNotice&) const = default;
};

Q_DECLARE_METATYPE(OutboxDropNotice)

// The number of the record a stored payload names ("number"), for the warnings about it; empty
// when it names none.
QString outboxRecordNumber(const QJsonObject& payload);

// The operation's name in the current language; a kind without a name is shown as it is.
QString outboxOperationName(const QString& kind);

// "Waiting to send: Run wave, …": the names of the kinds that wait for a record, each once;
// empty when none does.
QString outboxWaitingText(const QStringList& kinds);

// The warning shown for a dropped operation, in the current language: what was not done, on which
// record when the payload named it, and, when the server refused it, the server's reason; and
// what was dropped with it.
QString outboxDropWarning(const OutboxDropNotice& notice);
