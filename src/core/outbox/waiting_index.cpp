#include "core/outbox/waiting_index.h"

#include <QJsonDocument>
#include <algorithm>

#include "core/outbox/outbox_op.h"

void WaitingIndex::clear() {
  entries_.clear();
  kinds_.clear();
  nextPlace_ = 0;
}

void WaitingIndex::add(const OutboxOp& op) {
  add(op, QJsonDocument::fromJson(op.payload.toUtf8()).object());
}

void WaitingIndex::add(const OutboxOp& op, const QJsonObject& payload) {
  remove(op.id);  // one entry per operation, whatever told it twice
  const qint64 place = ++nextPlace_;
  entries_.insert(op.id, Entry{op.kind, payload, place});
  auto found = kinds_.find(op.kind);
  if (found == kinds_.end()) {
    found = kinds_.insert(op.kind, Kind{});
    for (const QString& member : std::as_const(askedBy_)) found->byMember[member];
  }
  Kind& kind = *found;
  kind.order.emplace(place, op.id);
  for (auto table = kind.byMember.begin(); table != kind.byMember.end(); ++table)
    if (const QString key = recordKey(payload.value(table.key())); !key.isEmpty())
      table.value()[key].insert(place);
}

void WaitingIndex::remove(const QString& id) {
  const auto found = entries_.constFind(id);
  if (found == entries_.constEnd()) return;
  const Entry entry = found.value();
  entries_.erase(found);
  const auto kind = kinds_.find(entry.kind);
  if (kind == kinds_.end()) return;
  kind->order.erase(entry.place);
  for (auto table = kind->byMember.begin(); table != kind->byMember.end(); ++table) {
    const QString key = recordKey(entry.payload.value(table.key()));
    const auto places = table.value().find(key);
    if (places == table.value().end()) continue;
    places->remove(entry.place);
    if (places->isEmpty()) table.value().erase(places);
  }
  if (kind->order.empty()) kinds_.erase(kind);
}

bool WaitingIndex::any(const QString& kind,
                       const std::function<bool(const QJsonObject&)>& matches) const {
  const auto found = kinds_.constFind(kind);
  if (found == kinds_.constEnd()) return false;
  for (const auto& [place, id] : found->order)
    if (matches(entries_.value(id).payload)) return true;
  return false;
}

const QHash<QString, QSet<qint64>>& WaitingIndex::recordTable(Kind& kind,
                                                              const QString& member) const {
  const auto made = kind.byMember.constFind(member);
  if (made != kind.byMember.constEnd()) return made.value();
  askedBy_.insert(member);
  QHash<QString, QSet<qint64>>& table = kind.byMember[member];
  for (const auto& [place, id] : kind.order)
    if (const QString key = recordKey(entries_.value(id).payload.value(member)); !key.isEmpty())
      table[key].insert(place);
  return table;
}

QList<QueuedOperation> WaitingIndex::waiting(const QStringList& kinds,
                                             const std::optional<WaitingRecords>& records) const {
  QList<QueuedOperation> out;
  for (const QString& name : kinds) {
    const auto kind = kinds_.find(name);
    if (kind == kinds_.end()) continue;
    if (!records) {
      for (const auto& [place, id] : kind->order) out.append({name, entries_.value(id).payload});
      continue;
    }
    const QHash<QString, QSet<qint64>>& table = recordTable(*kind, records->member);
    QList<qint64> places;
    // Whichever is shorter is walked: the page's records, or the records that something waits for.
    if (records->values.size() <= table.size()) {
      for (const QString& value : records->values)
        if (const auto held = table.constFind(value); held != table.constEnd())
          for (qint64 place : held.value()) places << place;
    } else {
      for (auto held = table.constBegin(); held != table.constEnd(); ++held)
        if (records->values.contains(held.key()))
          for (qint64 place : held.value()) places << place;
    }
    std::sort(places.begin(), places.end());
    for (qint64 place : places) out.append({name, entries_.value(kind->order.at(place)).payload});
  }
  return out;
}

void WaitingIndex::askBy(const QSet<QString>& members) {
  for (const QString& member : members) {
    if (askedBy_.contains(member)) continue;
    for (Kind& kind : kinds_) recordTable(kind, member);
    askedBy_.insert(member);
  }
}

QString WaitingIndex::recordKey(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (!value.isDouble()) return {};
  const double number = value.toDouble();
  const qint64 whole = value.toInteger(0);
  return double(whole) == number ? QString::number(whole) : QString::number(number, 'g', 17);
}
