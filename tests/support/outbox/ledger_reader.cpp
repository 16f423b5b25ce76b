/*
 * Replays a fault campaign's ledger line by line into one record per operation name. It then scans
 * the queue's directory for copies set aside, and reads the operations held by each told copy and
 * by the queue file itself. Each acknowledged operation is counted into the outcome's tallies. One
 * that was never delivered lands in the first class that fits: changed and delivered, changed and
 * left, lost and told, told but unreadable, or lost silently.
 */
#include "support/outbox/ledger_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

struct Row {
  QString key;
  bool owned = false;  // by one of the campaign's users
};

// The operations a queue file holds, by name; false when it cannot be read.
bool readRows(const QString& path, QHash<QString, Row>& rows) {
  // QSqlDatabase keeps connections by name, so each call uses a fresh name and cannot collide with
  // an earlier or concurrent reader.
  static int serial = 0;
  const QString connection = QStringLiteral("ledger-reader-%1").arg(++serial);
  bool read = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      // Through the table itself: a damaged index may miss rows.
      if (q.exec(QStringLiteral("SELECT id, payload, user_id FROM ops NOT INDEXED"))) {
        read = true;
        while (q.next()) {
          // The name is the payload's JSON "n" field; an unparsable payload gives an empty name. A
          // later row with the same name replaces an earlier one.
          const QString name = QJsonDocument::fromJson(q.value(1).toString().toUtf8())
                                   .object()
                                   .value(QLatin1String("n"))
                                   .toString();
          // A row counts as owned when user_id is null or one of the two ids compared here.
          const qint64 owner = q.value(2).toLongLong();
          rows.insert(name,
                      {q.value(0).toString(), q.value(2).isNull() || owner == 7 || owner == 8});
        }
      }
    }
    db.close();
  }
  // Runs after the block above has destroyed db, so no handle still uses the connection when it is
  // removed.
  QSqlDatabase::removeDatabase(connection);
  return read;
}

}  // namespace

LedgerOutcome readLedger(const QString& ledgerPath, const QString& db) {
  QFile file(ledgerPath);
  file.open(QIODevice::ReadOnly);
  struct Op {
    QString key;
    bool acked = false;
    int delivered = 0;
    QSet<QString> keys;
    bool settled = false;
    bool againAfterRemoval = false;
  };
  QHash<QString, Op> ops;
  QSet<QString> deliveredKeys, deliveredNames;
  QString lastFault = QStringLiteral("none");
  LedgerOutcome outcome;
  while (!file.atEnd()) {
    // Missing words read as empty strings, and a missing count reads as 0. std::max keeps a
    // negative count from lowering toldOperations.
    const QStringList words = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(' '));
    const QString verb = words.value(0);
    if (verb == QLatin1String("told")) {
      ++outcome.told;
      outcome.toldOperations += std::max(0, words.value(1).toInt());
      continue;
    }
    if (verb == QLatin1String("dropped")) {
      ++outcome.dropped;
      continue;
    }
    if (verb == QLatin1String("fault")) {
      lastFault = words.mid(1).join(QLatin1Char(' '));
      continue;
    }
    // Verbs other than the three below still create an entry, but an unacknowledged entry only
    // counts toward againAfterRemoval.
    Op& op = ops[words.value(1)];
    if (verb == QLatin1String("ack")) {
      op.acked = true;
      op.key = words.value(2);
    } else if (verb == QLatin1String("deliver")) {
      deliveredKeys.insert(words.value(2));
      deliveredNames.insert(words.value(1));
      op.keys.insert(words.value(2));
      // Counted once per operation, under the fault line read last. For example, "settled"
      // followed by two deliveries adds 1 to that fault's tally, not 2.
      if (op.settled && !op.againAfterRemoval) {
        op.againAfterRemoval = true;
        ++outcome.againAfterRemovalBy[lastFault];
      }
      ++op.delivered;
    } else if (verb == QLatin1String("settled")) {
      op.settled = true;
    }
  }

  // The copies set aside: the database and whatever lay beside it, under one name; told once
  // its mark is gone.
  const QFileInfo queue(db);
  // Matches names such as queue.db.unreadable-3-17 and queue.db.unreadable-3-17-untold, with group
  // 1 capturing the -untold suffix.
  const QRegularExpression aside(QRegularExpression::escape(queue.fileName()) +
                                 QStringLiteral("\\.unreadable-[0-9-]+?(-untold)?$"));
  QHash<QString, Row> toldRows;
  bool toldUnread = false;
  for (const QString& name : queue.dir().entryList(QDir::Files)) {
    const QRegularExpressionMatch found = aside.match(name);
    if (!found.hasMatch() || name.endsWith(QLatin1String("-journal")) ||
        name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")))
      continue;
    if (!found.captured(1).isEmpty()) {
      ++outcome.untold;
      continue;
    }
    ++outcome.setAside;
    // A copy with an -untold sibling still counts as set aside, but its rows must not count as
    // told.
    if (QFileInfo::exists(queue.dir().filePath(name + QStringLiteral("-untold")))) continue;
    // All told copies fill one map. Any copy that cannot be opened or queried turns every
    // otherwise untraced loss into lostToldUnread.
    if (!readRows(queue.dir().filePath(name), toldRows)) toldUnread = true;
  }
  QHash<QString, Row> left;
  if (queue.exists()) readRows(db, left);

  for (auto it = ops.cbegin(); it != ops.cend(); ++it) {
    const Op& op = it.value();
    if (op.againAfterRemoval) ++outcome.againAfterRemoval;
    if (!op.acked) continue;
    ++outcome.acknowledged;
    // Two distinct keys mean the server performed the operation twice. Two deliveries under one
    // key, none after settling, are a retry that the key absorbs.
    if (op.keys.size() > 1) ++outcome.appliedTwice;
    if (op.delivered == 1) ++outcome.deliveredOnce;
    if (op.delivered > 1 && op.keys.size() == 1 && !op.againAfterRemoval)
      ++outcome.againBeforeRemoval;
    // Only acknowledged operations never delivered under their own name go on; the first matching
    // branch wins.
    if (op.delivered > 0) continue;
    // Another operation's delivery used this key or name, so a flipped byte changed a stored
    // record.
    if ((!op.key.isEmpty() && deliveredKeys.contains(op.key)) ||
        deliveredNames.contains(it.key())) {
      ++outcome.changedDelivered;
    } else if (const auto row = left.constFind(it.key());
               row != left.cend() && ((!op.key.isEmpty() && row->key != op.key) || !row->owned)) {
      ++outcome.changedLeft;
    } else if (toldRows.contains(it.key())) {
      ++outcome.lostAndTold;
    } else if (toldUnread) {
      ++outcome.lostToldUnread;
    } else {
      ++outcome.lostSilently;
      // leftInFile is a subset of lostSilently: rows the last drain left undelivered.
      if (left.contains(it.key())) ++outcome.leftInFile;
    }
  }
  return outcome;
}
