/*
 * Converts queue notices to and from the JSON text kept in a StoredNotice, and picks the warning
 * for a notice. ofDrop builds one record for a dropped operation and keeps its followers as kind
 * and number pairs. ofCopy builds one record per owner with a user id, and adds one with no owner
 * when needed. read tells the two shapes apart by their "dropped" or "copy" member and rebuilds
 * the variant, wording the followers only at that point.
 */
#include "core/outbox/outbox_notice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString textOf(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString followerName(const QString& kind, const QString& number) {
  QString name = outboxOperationName(kind);
  // A follower whose number is empty is named by its operation name alone.
  if (!number.isEmpty()) name += QLatin1Char(' ') + number;
  return name;
}

}  // namespace

QString OutboxNotice::warning(std::optional<qint64> reader) const {
  if (const auto* drop = std::get_if<OutboxDropNotice>(&what)) return outboxDropWarning(*drop);
  return outboxStoreWarning(std::get<OutboxStoreNotice>(what), reader);
}

StoredNotice OutboxNotice::ofDrop(std::optional<qint64> owner, const QString& id,
                                  const OutboxDropNotice& notice,
                                  const QList<Follower>& followers) {
  QJsonArray kept;
  for (const Follower& follower : followers)
    kept.append(QJsonObject{{QStringLiteral("kind"), follower.kind},
                            {QStringLiteral("number"), follower.number}});
  const QJsonObject body{{QStringLiteral("dropped"), notice.kind},
                         {QStringLiteral("refused"), notice.refusedByServer},
                         {QStringLiteral("reason"), notice.reason},
                         {QStringLiteral("number"), notice.number},
                         {QStringLiteral("warning"), notice.warning},
                         {QStringLiteral("followers"), kept}};
  return {owner, aboutOperation(id), textOf(body)};
}

QList<StoredNotice> OutboxNotice::ofCopy(const OutboxStoreNotice& notice) {
  QJsonArray owners;
  // A negative total (a copy that could not be counted) or an empty owner list makes the notice go
  // to every worker, as does any owner entry without a user id below.
  bool forAnyone = notice.operations < 0 || notice.owners.isEmpty();
  QList<qint64> workers;
  for (const OutboxOwnerCount& owner : notice.owners) {
    QJsonObject one{{QStringLiteral("operations"), owner.operations}};
    if (owner.userId) {
      // The id is kept as decimal text so that a 64-bit value never passes through a JSON double;
      // read parses it back with toLongLong.
      one.insert(QStringLiteral("user"), QString::number(*owner.userId));
      workers << *owner.userId;
    } else {
      forAnyone = true;
    }
    owners.append(one);
  }
  const QJsonObject body{{QStringLiteral("copy"), notice.keptAs},
                         {QStringLiteral("operations"), notice.operations},
                         {QStringLiteral("owners"), owners}};
  const QString text = textOf(body);
  const QString about = aboutCopy(notice.keptAs);
  QList<StoredNotice> stored;
  // For example, owners {user 7: 3 operations, no user: 2 operations} yield two records, one for
  // user 7 and one with no owner, sharing the same about and text.
  for (qint64 worker : workers) stored << StoredNotice{worker, about, text};
  if (forAnyone) stored << StoredNotice{std::nullopt, about, text};
  return stored;
}

std::optional<OutboxNotice> OutboxNotice::read(const StoredNotice& stored) {
  const QJsonDocument document = QJsonDocument::fromJson(stored.body.toUtf8());
  // Text that is not a JSON object yields no notice.
  if (!document.isObject()) return std::nullopt;
  const QJsonObject body = document.object();
  // "dropped" is tested first, so a body holding both members is read as a drop.
  if (body.contains(QLatin1String("dropped"))) {
    OutboxDropNotice drop{body.value(QLatin1String("dropped")).toString(),
                          body.value(QLatin1String("refused")).toBool(),
                          body.value(QLatin1String("reason")).toString(),
                          body.value(QLatin1String("number")).toString(),
                          body.value(QLatin1String("warning")).toString()};
    for (const QJsonValue follower : body.value(QLatin1String("followers")).toArray())
      drop.followers << followerName(follower[QLatin1String("kind")].toString(),
                                     follower[QLatin1String("number")].toString());
    return OutboxNotice{stored.about, drop};
  }
  if (body.contains(QLatin1String("copy"))) {
    // A missing "operations" reads as -1, the same value ofCopy takes as "could not be counted".
    OutboxStoreNotice copy{OutboxStoreNotice::Kind::setAside,
                           body.value(QLatin1String("operations")).toInt(-1),
                           body.value(QLatin1String("copy")).toString()};
    for (const QJsonValue owner : body.value(QLatin1String("owners")).toArray()) {
      OutboxOwnerCount count;
      count.operations = owner[QLatin1String("operations")].toInt();
      bool ok = false;
      // A user that is not decimal text leaves userId empty, so the entry reads as ownerless.
      const qint64 user = owner[QLatin1String("user")].toString().toLongLong(&ok);
      if (ok) count.userId = user;
      copy.owners << count;
    }
    return OutboxNotice{stored.about, copy};
  }
  // An object with neither member is not a notice.
  return std::nullopt;
}
