#pragma once

#include <qcoro/qcorotask.h>

#include "core/outbox/replay_key.h"
#include "features/outbound/domain/outbound_models.h"

// Outbound pickings on the server; the registry key of the outbound repository. Every call throws
// an OutboundFailure for a failed server call; any other error passes out as it is. The actions
// queue themselves when the server cannot be reached and then throw OutboundQueuedOfflineFailure;
// one refused because the same action waits in the queue throws OutboundAlreadyWaitingFailure.
class OutboundRepository {
 public:
  using ReplayKey = outbox_staging::ReplayKey;
  static constexpr int kRecentLimit = 20;

  virtual ~OutboundRepository() = default;

  virtual QCoro::Task<OutboundPicking> getById(qint64 id) = 0;
  virtual QCoro::Task<OutboundPicking> getByNumber(QString number) = 0;
  // The outgoing pickings among the server's first `limit` pickings, in its order.
  virtual QCoro::Task<QList<OutboundPicking>> listOutbound(int limit = kRecentLimit) = 0;
  virtual QCoro::Task<QList<StockCartonInfo>> listCartons(qint64 pickingId) = 0;
  virtual QCoro::Task<QList<PickingPhoto>> listPhotos(qint64 pickingId) = 0;
  virtual QCoro::Task<PickingPhotoBytes> downloadPhoto(qint64 fileId) = 0;
  // Uploads a JPEG file and answers its file id (0 when the server named none).
  virtual QCoro::Task<qint64> uploadPhoto(QString filePath) = 0;
  virtual QCoro::Task<void> bindPickingPhoto(qint64 fileId, qint64 pickingId) = 0;
  virtual QCoro::Task<void> bindCartonPhoto(qint64 cartonId, qint64 fileId) = 0;

  // The actions. `number` is the picking's number, kept with a queued action for the messages
  // about it. `key` is empty for the user's action, which takes a new Idempotency-Key before its
  // first attempt and is queued under it when the server cannot be reached; a replay from the
  // queue passes its record's key and is never queued again.
  virtual QCoro::Task<void> confirm(qint64 id, QString number, ReplayKey key = {}) = 0;
  virtual QCoro::Task<void> pick(qint64 id, QString number, ReplayKey key = {}) = 0;
  virtual QCoro::Task<void> check(qint64 id, QString number, ReplayKey key = {}) = 0;
  // Without cartons: one carton "BOX-001" holding the picking's planned lines.
  virtual QCoro::Task<void> pack(qint64 id, QString number,
                                 std::optional<QList<PackCartonDraft>> cartons,
                                 std::optional<QList<PackConsumableDraft>> consumables,
                                 ReplayKey key = {}) = 0;
  virtual QCoro::Task<void> validate(qint64 id, QString number, ReplayKey key = {}) = 0;
  virtual QCoro::Task<void> cancel(qint64 id, QString number, ReplayKey key = {}) = 0;
};
