/*
 * Each id maps to its kind, payload and place. Each kind keeps its places in order and, for every
 * payload member, a table from value to places. Places come from one rising counter, so sorting
 * them gives queue order, and remove takes out exactly what add put in.
 */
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
  // A repeated id is replaced and moves to the end: with nextPlace_ at 3, adding it again gives it
  // place 4.
  remove(op.id);  // one entry per operation, whatever told it twice
  const qint64 place = ++nextPlace_;
  entries_.insert(op.id, Entry{op.kind, payload, place});
  Kind& kind = kinds_[op.kind];
  kind.order.emplace(place, op.id);
  // Only text and numbers are indexed; booleans, nulls, arrays and objects stay out of the tables.
  for (auto member = payload.constBegin(); member != payload.constEnd(); ++member)
    if (const QString key = recordKey(member.value()); !key.isEmpty())
      kind.byMember[member.key()][key].insert(place);
}

void WaitingIndex::remove(const QString& id) {
  const auto found = entries_.constFind(id);
  if (found == entries_.constEnd()) return;
  // The entry is copied because the erase invalidates found.
  const Entry entry = found.value();
  entries_.erase(found);
  const auto kind = kinds_.find(entry.kind);
  if (kind == kinds_.end()) return;
  kind->order.erase(entry.place);
  for (auto member = entry.payload.constBegin(); member != entry.payload.constEnd(); ++member) {
    const QString key = recordKey(member.value());
    const auto table = kind->byMember.find(member.key());
    if (key.isEmpty() || table == kind->byMember.end()) continue;
    const auto places = table->find(key);
    if (places == table->end()) continue;
    places->remove(entry.place);
    if (places->isEmpty()) table->erase(places);
  }
  // A kind with nothing waiting is dropped, so kinds_ holds only kinds that have operations.
  if (kind->order.empty()) kinds_.erase(kind);
}

bool WaitingIndex::any(const QString& kind,
                       const std::function<bool(const QJsonObject&)>& matches) const {
  const auto found = kinds_.constFind(kind);
  if (found == kinds_.constEnd()) return false;
  // Walks in queue order and stops at the first payload that matches.
  for (const auto& [place, id] : found->order)
    if (matches(entries_.value(id).payload)) return true;
  return false;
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
    // A member that was never indexed for this kind matches nothing.
    static const QHash<QString, QSet<qint64>> none;
    const auto named = kind->byMember.constFind(records->member);
    const QHash<QString, QSet<qint64>>& table =
        named == kind->byMember.constEnd() ? none : named.value();
    QList<qint64> places;
    // Whichever is shorter is walked: the page's records, or the records that something waits for.
    if (records->values.size() <= table.size()) {
      // For example, 3 page records against 500 indexed values cost 3 hash look-ups.
      for (const QString& value : records->values)
        if (const auto held = table.constFind(value); held != table.constEnd())
          for (qint64 place : held.value()) places << place;
    } else {
      for (auto held = table.constBegin(); held != table.constEnd(); ++held)
        if (records->values.contains(held.key()))
          for (qint64 place : held.value()) places << place;
    }
    // Places rise with each add, so sorting them restores queue order; remove clears a place from
    // the tables and from order together.
    std::sort(places.begin(), places.end());
    for (qint64 place : places) out.append({name, entries_.value(kind->order.at(place)).payload});
  }
  return out;
}

// Whole numbers become integer text, so 42 and 42.0 share the key "42". For 2.5, toInteger answers
// 0, which differs, so 2.5 is written with 17 significant digits.
QString WaitingIndex::recordKey(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (!value.isDouble()) return {};
  const double number = value.toDouble();
  const qint64 whole = value.toInteger(0);
  return double(whole) == number ? QString::number(whole) : QString::number(number, 'g', 17);
}
