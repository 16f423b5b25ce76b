/*
 * Test doubles for the outbound repository. A helper builds a picking numbered "OUT-<id>", and a
 * repository answers every call at once from public fields that a test fills first and reads
 * afterwards. Lookups by number and by id both go through `pickings`. Each action call appends its
 * name to `actions`, so a test can check which actions ran and in what order. Pack also keeps its
 * id and drafts. Cartons, photos and uploads answer empty or zero.
 */
#pragma once

#include <QMap>
#include <QStringList>

#include "features/outbound/domain/outbound_failure.h"
#include "features/outbound/domain/outbound_repository.h"

// A picking with the number "OUT-<id>".
inline OutboundPicking outboundPicking(qint64 id, const QString& state,
                                       QList<OutboundMove> moves = {}) {
  OutboundPicking p;
  p.id = id;
  // For example, id 42 gives "OUT-42".
  p.pickingNumber = QStringLiteral("OUT-%1").arg(id);
  p.state = state;
  p.moves = std::move(moves);
  return p;
}

// Answers at once from its fields; records the numbers looked up and the actions run.
class InstantOutboundRepository : public OutboundRepository {
 public:
  QList<OutboundPicking> recent;
  // Keyed by picking number for getByNumber, while getById scans the values for a matching id, so
  // the key need not equal the picking's own number.
  QMap<QString, OutboundPicking> pickings;
  QStringList lookedUp;
  QStringList actions;
  // What the last pack sent, and to which picking.
  qint64 packedId = 0;
  std::optional<QList<PackCartonDraft>> packedCartons;
  std::optional<QList<PackConsumableDraft>> packedConsumables;
  // The server away: a picking read by its id fails so.
  bool offline = false;

  QCoro::Task<OutboundPicking> getById(qint64 id) override {
    // Only getById looks at `offline`; lookups by number still answer while it is set.
    if (offline) throw OutboundNetworkFailure();
    // QMap walks its values in key order, so when two pickings share an id the one under the
    // smaller number wins.
    for (const OutboundPicking& p : pickings)
      if (p.id == id) co_return p;
    throw OutboundNotFoundFailure();
  }
  QCoro::Task<OutboundPicking> getByNumber(QString number) override {
    // Recorded before the check, so a number that is not found is still listed.
    lookedUp << number;
    if (!pickings.contains(number)) throw OutboundNotFoundFailure();
    co_return pickings.value(number);
  }
  QCoro::Task<QList<OutboundPicking>> listOutbound(int) override { co_return recent; }
  QCoro::Task<QList<StockCartonInfo>> listCartons(qint64) override { co_return {}; }
  QCoro::Task<QList<PickingPhoto>> listPhotos(qint64) override { co_return {}; }
  QCoro::Task<PickingPhotoBytes> downloadPhoto(qint64) override { co_return {}; }
  QCoro::Task<qint64> uploadPhoto(QString) override { co_return 0; }
  QCoro::Task<void> bindPickingPhoto(qint64, qint64) override { co_return; }
  QCoro::Task<void> bindCartonPhoto(qint64, qint64) override { co_return; }
  QCoro::Task<void> confirm(qint64, QString, ReplayKey) override { return record("confirm"); }
  QCoro::Task<void> pick(qint64, QString, ReplayKey) override { return record("pick"); }
  QCoro::Task<void> check(qint64, QString, ReplayKey) override { return record("check"); }
  QCoro::Task<void> pack(qint64 id, QString, std::optional<QList<PackCartonDraft>> cartons,
                         std::optional<QList<PackConsumableDraft>> consumables,
                         ReplayKey) override {
    // Only the last pack is kept; each later pack overwrites all three fields.
    packedId = id;
    packedCartons = std::move(cartons);
    packedConsumables = std::move(consumables);
    return record("pack");
  }
  QCoro::Task<void> validate(qint64, QString, ReplayKey) override { return record("validate"); }
  QCoro::Task<void> cancel(qint64, QString, ReplayKey) override { return record("cancel"); }

 private:
  // Appends the action's name to `actions`. Every action method returns this task, so `actions`
  // lists the actions in the order they were called.
  QCoro::Task<void> record(const char* action) {
    actions << QLatin1String(action);
    co_return;
  }
};
