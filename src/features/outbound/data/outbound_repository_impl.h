#pragma once

#include <QJsonObject>
#include <exception>
#include <functional>
#include <memory>

#include "api/app/service/v1/stock_picking.h"
#include "core/async/co_guard.h"
#include "features/outbound/domain/outbound_repository.h"

class ApiClient;
class OutboxService;
class ServiceRegistry;

// Outbound pickings through the stock picking, attachment and file services. Reads go to the
// server every time; the six actions queue themselves in the outbox when it cannot be reached.
class OutboundRepositoryImpl final : public OutboundRepository {
 public:
  static const QString kConfirm, kPick, kCheck, kPack, kValidate, kCancel;

  OutboundRepositoryImpl(ApiClient& api, OutboxService& outbox) : api_(api), outbox_(outbox) {}

  QCoro::Task<OutboundPicking> getById(qint64 id) override;
  QCoro::Task<OutboundPicking> getByNumber(QString number) override;
  QCoro::Task<QList<OutboundPicking>> listOutbound(int limit = kRecentLimit) override;
  QCoro::Task<QList<StockCartonInfo>> listCartons(qint64 pickingId) override;
  QCoro::Task<QList<PickingPhoto>> listPhotos(qint64 pickingId) override;
  QCoro::Task<PickingPhotoBytes> downloadPhoto(qint64 fileId) override;
  QCoro::Task<qint64> uploadPhoto(QString filePath) override;
  QCoro::Task<void> bindPickingPhoto(qint64 fileId, qint64 pickingId) override;
  QCoro::Task<void> bindCartonPhoto(qint64 cartonId, qint64 fileId) override;

  QCoro::Task<void> confirm(qint64 id, QString number, ReplayKey key = {}) override;
  QCoro::Task<void> pick(qint64 id, QString number, ReplayKey key = {}) override;
  QCoro::Task<void> check(qint64 id, QString number, ReplayKey key = {}) override;
  QCoro::Task<void> pack(qint64 id, QString number, std::optional<QList<PackCartonDraft>> cartons,
                         std::optional<QList<PackConsumableDraft>> consumables,
                         ReplayKey key = {}) override;
  QCoro::Task<void> validate(qint64 id, QString number, ReplayKey key = {}) override;
  QCoro::Task<void> cancel(qint64 id, QString number, ReplayKey key = {}) override;

  // The stored form of a pack: the id and number, and the cartons and consumables when given, so
  // that a replay sends what the user entered.
  static QJsonObject packPayload(qint64 id, const QString& number,
                                 const std::optional<QList<PackCartonDraft>>& cartons,
                                 const std::optional<QList<PackConsumableDraft>>& consumables);
  // Reads a stored pack back; throws OutboundRejectedFailure for a payload it cannot read.
  struct StoredPack {
    qint64 id = 0;
    QString number;
    std::optional<QList<PackCartonDraft>> cartons;
    std::optional<QList<PackConsumableDraft>> consumables;
  };
  static StoredPack readPackPayload(const QJsonObject& payload);

 private:
  template <class Request>
  QCoro::Task<void> simpleAction(
      QCoro::Task<QJsonObject> (StockPickingServiceClient::*call)(Request, CallOptions),
      QString kind, qint64 id, QString number, ReplayKey key);
  QCoro::Task<void> staged(QString kind, QJsonObject payload, ReplayKey key,
                           std::function<QCoro::Task<void>(QString)> call);
  QCoro::Task<void> sendPack(qint64 id, std::optional<QList<PackCartonDraft>> cartons,
                             std::optional<QList<PackConsumableDraft>> consumables, QString key);

  ApiClient& api_;
  OutboxService& outbox_;
  // A step answered after the repository went goes no further.
  CoLifetime lifetime_;
};

// Registers the six replay handlers, in the order confirm, pick, check, pack, validate, cancel.
void registerOutboundOutboxHandlers(OutboxService& outbox, OutboundRepository& repository);

std::unique_ptr<OutboundRepository> createOutboundRepositoryImpl(ServiceRegistry& registry);
