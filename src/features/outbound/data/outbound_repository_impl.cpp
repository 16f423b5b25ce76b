/*
 * Implements the outbound repository over the API client. Reads call the server and pass any
 * failed call through one failure mapping. Picking actions are described by a kind and a JSON
 * payload and go through the outbox, which either sends them at once with an idempotency key or
 * queues them. The handlers registered at the end replay a queued payload by calling the matching
 * repository method again. packPayload writes the pack's drafts into that payload and
 * readPackPayload reads them back, so the two must agree on every field name.
 */
#include "features/outbound/data/outbound_repository_impl.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/storage.h"
#include "api/path_segment.h"
#include "core/errors/failure_mapping.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/staged_call.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "features/outbound/data/outbound_dto.h"
#include "features/outbound/domain/outbound_failure.h"

// These strings name queued operations and the handlers registered for them below; both sides use
// these constants.
const QString OutboundRepositoryImpl::kConfirm = QStringLiteral("outbound.confirm");
const QString OutboundRepositoryImpl::kPick = QStringLiteral("outbound.pick");
const QString OutboundRepositoryImpl::kCheck = QStringLiteral("outbound.check");
const QString OutboundRepositoryImpl::kPack = QStringLiteral("outbound.pack");
const QString OutboundRepositoryImpl::kValidate = QStringLiteral("outbound.validate");
const QString OutboundRepositoryImpl::kCancel = QStringLiteral("outbound.cancel");

namespace {

// Runs one call, a failed server call turned into its outbound failure.
constexpr ServerFailures<OutboundUnauthorizedFailure, OutboundRejectedFailure,
                         OutboundNetworkFailure, OutboundUnknownFailure, OutboundNotFoundFailure>
    mapped;

// The JSON reply is dropped, so only a failure of the call reaches the caller, already mapped to
// its outbound failure.
QCoro::Task<void> discardReply(QCoro::Task<QJsonObject> call) {
  co_await mapped(std::move(call));
}

using outbox_staging::idPayload;

// Reports a stored payload that cannot be read as a rejected outbound failure.
[[noreturn]] void unreadable() {
  throw OutboundRejectedFailure();
}

}  // namespace

QCoro::Task<OutboundPicking> OutboundRepositoryImpl::getById(qint64 id) {
  InventoryServiceV1GetStockPickingRequest request;
  request.id = id;
  QCoro::Task<InventoryServiceV1StockPicking> call = api_.stockPickingService().get(request);
  const InventoryServiceV1StockPicking reply = co_await mapped(std::move(call));
  co_return outbound_dto::fromDto(reply);
}

QCoro::Task<OutboundPicking> OutboundRepositoryImpl::getByNumber(QString number) {
  // "." and ".." cannot be sent as a number; no picking is named so.
  if (!wire::isPathSegment(number)) throw OutboundNotFoundFailure();
  InventoryServiceV1GetStockPickingByNumberRequest request;
  request.number = number;
  QCoro::Task<InventoryServiceV1StockPicking> call =
      api_.stockPickingService().getStockPickingByNumber(request);
  const InventoryServiceV1StockPicking reply = co_await mapped(std::move(call));
  co_return outbound_dto::fromDto(reply);
}

QCoro::Task<QList<OutboundPicking>> OutboundRepositoryImpl::listOutbound(int limit) {
  PaginationPagingRequest request;
  // Only outgoing records are kept, so the result can hold fewer pickings than `limit`.
  request.pageSize = limit;
  QCoro::Task<InventoryServiceV1ListStockPickingResponse> call =
      api_.stockPickingService().list(request);
  const InventoryServiceV1ListStockPickingResponse reply = co_await mapped(std::move(call));
  QList<OutboundPicking> out;
  for (const InventoryServiceV1StockPicking& record :
       reply.items.value_or(QList<InventoryServiceV1StockPicking>()))
    if (record.pickingType == InventoryServiceV1StockPicking_PickingType::outgoing)
      out << outbound_dto::fromDto(record);
  co_return out;
}

QCoro::Task<QList<StockCartonInfo>> OutboundRepositoryImpl::listCartons(qint64 pickingId) {
  InventoryServiceV1ListStockCartonsRequest request;
  request.pickingId = pickingId;
  QCoro::Task<InventoryServiceV1ListStockCartonsResponse> call =
      api_.stockPickingService().listCartons(request);
  const InventoryServiceV1ListStockCartonsResponse reply = co_await mapped(std::move(call));
  QList<StockCartonInfo> out;
  for (const InventoryServiceV1StockCarton& carton :
       reply.items.value_or(QList<InventoryServiceV1StockCarton>())) {
    StockCartonInfo info;
    info.id = carton.id.value_or(0);
    info.boxNo = carton.boxNo.value_or(QString());
    // A carton without a line list counts 0 lines.
    info.lineCount = carton.lines ? int(carton.lines->size()) : 0;
    info.grossWeightG = carton.grossWeightG.value_or(0);
    out << info;
  }
  co_return out;
}

QCoro::Task<QList<PickingPhoto>> OutboundRepositoryImpl::listPhotos(qint64 pickingId) {
  StorageServiceV1ListAttachmentsRequest request;
  request.bizId = pickingId;
  request.bizType = StorageServiceV1AttachmentBizType::bizStockPicking;
  QCoro::Task<StorageServiceV1ListAttachmentsResponse> call =
      api_.attachmentService().list(request);
  const StorageServiceV1ListAttachmentsResponse reply = co_await mapped(std::move(call));
  QList<PickingPhoto> out;
  for (const StorageServiceV1Attachment& attachment :
       reply.items.value_or(QList<StorageServiceV1Attachment>()))
    out << PickingPhoto{attachment.id.value_or(0), attachment.fileId.value_or(0)};
  co_return out;
}

QCoro::Task<PickingPhotoBytes> OutboundRepositoryImpl::downloadPhoto(qint64 fileId) {
  StorageServiceV1DownloadFileRequest request;
  request.fileId = fileId;
  QCoro::Task<StorageServiceV1DownloadFileResponse> call =
      api_.fileTransferService().downloadFile(request);
  const StorageServiceV1DownloadFileResponse reply = co_await mapped(std::move(call));
  PickingPhotoBytes bytes;
  // An empty URL or empty file text counts as absent, so either, both or neither may be set in the
  // result.
  if (reply.downloadUrl && !reply.downloadUrl->isEmpty()) bytes.downloadUrl = reply.downloadUrl;
  if (reply.file && !reply.file->isEmpty()) bytes.fileBase64 = reply.file;
  co_return bytes;
}

QCoro::Task<qint64> OutboundRepositoryImpl::uploadPhoto(QString filePath) {
  QFile file(filePath);
  // This failure is thrown before any call and is not turned into an outbound failure.
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("picture file cannot be read: " + filePath.toStdString());
  const QByteArray content = file.readAll();
  StorageServiceV1UploadFileRequest request;
  request.file = QString::fromLatin1(content.toBase64());
  request.mime = QStringLiteral("image/jpeg");
  // The size is the file's raw byte count, not the length of the Base64 text sent.
  request.size = content.size();
  // The name comes from the current UTC time in milliseconds, e.g. "outbound-1714552200000.jpg".
  request.sourceFileName =
      QStringLiteral("outbound-%1.jpg").arg(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch());
  QCoro::Task<StorageServiceV1UploadFileResponse> call =
      api_.fileTransferService().putUploadFile(request);
  const StorageServiceV1UploadFileResponse reply = co_await mapped(std::move(call));
  // A reply without a file id yields 0.
  co_return reply.fileId.value_or(0);
}

// The argument order is file then picking here, but carton then file for bindCartonPhoto.
QCoro::Task<void> OutboundRepositoryImpl::bindPickingPhoto(qint64 fileId, qint64 pickingId) {
  StorageServiceV1BindAttachmentRequest request;
  request.bizId = pickingId;
  request.bizType = StorageServiceV1AttachmentBizType::bizStockPicking;
  request.fileId = fileId;
  QCoro::Task<QJsonObject> call = api_.attachmentService().bind(request);
  co_await discardReply(std::move(call));
}

QCoro::Task<void> OutboundRepositoryImpl::bindCartonPhoto(qint64 cartonId, qint64 fileId) {
  StorageServiceV1BindAttachmentRequest request;
  request.bizId = cartonId;
  request.bizType = StorageServiceV1AttachmentBizType::bizStockCarton;
  request.fileId = fileId;
  QCoro::Task<QJsonObject> call = api_.attachmentService().bind(request);
  co_await discardReply(std::move(call));
}

QCoro::Task<void> OutboundRepositoryImpl::staged(QString kind, QJsonObject payload, ReplayKey key,
                                                 std::function<QCoro::Task<void>(QString)> call) {
  // Every action moves the picking to its next state, and a pack replaces its cartons: one of a
  // kind per picking waits in the queue. Only a call that could not get through (no answer,
  // server fault) is worth queueing.
  outbox_staging::Operation operation{std::move(kind), std::move(payload),
                                      outbox_staging::Repeat::onePerRecord};
  // callOrQueue gets the outbox, the operation, the replay key and the sending function; which of
  // the three failure types applies is decided there.
  co_await outbox_staging::callOrQueue<OutboundQueuedOfflineFailure, OutboundAlreadyWaitingFailure,
                                       OutboundNetworkFailure>(outbox_, std::move(operation),
                                                               std::move(key), std::move(call));
}

template <class Request>
QCoro::Task<void> OutboundRepositoryImpl::simpleAction(
    QCoro::Task<QJsonObject> (StockPickingServiceClient::*call)(Request, CallOptions), QString kind,
    qint64 id, QString number, ReplayKey key) {
  StockPickingServiceClient& pickings = api_.stockPickingService();
  // Each call builds a fresh request carrying only the id and sends the idempotency key it is
  // given in the call options.
  std::function<QCoro::Task<void>(QString)> send = [&pickings, call, id](QString idempotencyKey) {
    Request request;
    request.id = id;
    return discardReply((pickings.*call)(std::move(request), CallOptions{idempotencyKey}));
  };
  // The id and number are what a replayed action reads back through positiveId and the "number"
  // field.
  QJsonObject payload = idPayload(id, number);
  co_await staged(std::move(kind), std::move(payload), std::move(key), std::move(send));
}

// confirm, pick, check, validate and cancel differ only in the client method and the outbox kind
// they pass.
QCoro::Task<void> OutboundRepositoryImpl::confirm(qint64 id, QString number, ReplayKey key) {
  co_await simpleAction(&StockPickingServiceClient::confirm, kConfirm, id, std::move(number),
                        std::move(key));
}

QCoro::Task<void> OutboundRepositoryImpl::pick(qint64 id, QString number, ReplayKey key) {
  co_await simpleAction(&StockPickingServiceClient::pick, kPick, id, std::move(number),
                        std::move(key));
}

QCoro::Task<void> OutboundRepositoryImpl::check(qint64 id, QString number, ReplayKey key) {
  co_await simpleAction(&StockPickingServiceClient::check, kCheck, id, std::move(number),
                        std::move(key));
}

QCoro::Task<void> OutboundRepositoryImpl::validate(qint64 id, QString number, ReplayKey key) {
  co_await simpleAction(&StockPickingServiceClient::validate, kValidate, id, std::move(number),
                        std::move(key));
}

QCoro::Task<void> OutboundRepositoryImpl::cancel(qint64 id, QString number, ReplayKey key) {
  co_await simpleAction(&StockPickingServiceClient::cancel, kCancel, id, std::move(number),
                        std::move(key));
}

QCoro::Task<void> OutboundRepositoryImpl::pack(
    qint64 id, QString number, std::optional<QList<PackCartonDraft>> cartons,
    std::optional<QList<PackConsumableDraft>> consumables, ReplayKey key) {
  // The payload is built from the same drafts the send uses, so a queued pack replays the cartons
  // and consumables entered now.
  QJsonObject payload = packPayload(id, number, cartons, consumables);
  // The lambda keeps its own copies of the drafts for whenever the send runs.
  std::function<QCoro::Task<void>(QString)> send = [this, id, cartons,
                                                    consumables](QString idempotencyKey) {
    return sendPack(id, cartons, consumables, std::move(idempotencyKey));
  };
  co_await staged(kPack, std::move(payload), std::move(key), std::move(send));
}

QCoro::Task<void> OutboundRepositoryImpl::sendPack(
    qint64 id, std::optional<QList<PackCartonDraft>> cartons,
    std::optional<QList<PackConsumableDraft>> consumables, QString key) {
  // A missing list and an empty list are treated alike.
  if (!cartons || cartons->isEmpty()) {
    // No cartons entered: one box with the picking's planned lines. The read is not a change, so
    // it carries no key; the pack after it does.
    const CoGuard guard(lifetime_);
    const OutboundPicking picking = co_await getById(id);
    if (!guard) mapped.throwFor(ApiException::closed());
    // Example: planned moves A×3 and B×2 give one box "BOX-001" with lines A 3 and B 2 and no
    // gross weight.
    PackCartonDraft box{QStringLiteral("BOX-001"), std::nullopt, {}};
    for (const OutboundMove& move : picking.moves)
      box.lines << PackLineDraft{move.productCode, move.plannedQuantity};
    cartons = QList<PackCartonDraft>{box};
  }
  QList<InventoryServiceV1StockCarton> boxes;
  for (const PackCartonDraft& draft : *cartons) {
    InventoryServiceV1StockCarton box;
    box.boxNo = draft.boxNo;
    box.grossWeightG = draft.grossWeightG;
    QList<InventoryServiceV1StockCartonLine> lines;
    for (const PackLineDraft& draftLine : draft.lines) {
      InventoryServiceV1StockCartonLine line;
      line.productCode = draftLine.productCode;
      line.quantity = draftLine.quantity;
      lines << line;
    }
    box.lines = lines;
    boxes << box;
  }
  QList<InventoryServiceV1PackConsumableUsage> usages;
  // No consumables are sent as an empty usage list.
  for (const PackConsumableDraft& draft : consumables.value_or(QList<PackConsumableDraft>())) {
    InventoryServiceV1PackConsumableUsage usage;
    usage.consumableId = draft.consumableId;
    usage.quantity = draft.quantity;
    usages << usage;
  }
  InventoryServiceV1PackStockPickingRequest request;
  request.id = id;
  request.cartons = boxes;
  request.consumables = usages;
  QCoro::Task<QJsonObject> call =
      api_.stockPickingService().pack(std::move(request), CallOptions{std::move(key)});
  co_await discardReply(std::move(call));
}

QJsonObject OutboundRepositoryImpl::packPayload(
    qint64 id, const QString& number, const std::optional<QList<PackCartonDraft>>& cartons,
    const std::optional<QList<PackConsumableDraft>>& consumables) {
  // Starts from the same id and number payload as the simple actions.
  QJsonObject payload = idPayload(id, number);
  // The "cartons" key is written only when a list was given, so none and an empty list stay
  // distinct in storage.
  if (cartons) {
    QJsonArray boxes;
    for (const PackCartonDraft& draft : *cartons) {
      QJsonObject box;
      box.insert(QStringLiteral("boxNo"), draft.boxNo);
      // A box without a weight has no "grossWeightG" key, and reading it back leaves the weight
      // unset.
      if (draft.grossWeightG) box.insert(QStringLiteral("grossWeightG"), *draft.grossWeightG);
      QJsonArray lines;
      for (const PackLineDraft& line : draft.lines)
        lines.append(QJsonObject{{QStringLiteral("productCode"), line.productCode},
                                 {QStringLiteral("quantity"), line.quantity}});
      box.insert(QStringLiteral("lines"), lines);
      boxes.append(box);
    }
    payload.insert(QStringLiteral("cartons"), boxes);
  }
  if (consumables) {
    QJsonArray usages;
    for (const PackConsumableDraft& draft : *consumables)
      usages.append(QJsonObject{{QStringLiteral("consumableId"), draft.consumableId},
                                {QStringLiteral("quantity"), draft.quantity}});
    payload.insert(QStringLiteral("consumables"), usages);
  }
  return payload;
}

namespace {

// Accepts only a JSON number with an integral value. Example: 3 reads as 3 and 0 as 0. For 2.5,
// toInteger returns the default 0 while the number is non-zero, so the payload is unreadable. The
// text "3" is not a number and is also rejected.
qint64 wholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) unreadable();
  const double number = value.toDouble();
  const qint64 whole = value.toInteger(0);
  if (whole == 0 && number != 0) unreadable();
  return whole;
}

}  // namespace

// Mirrors packPayload. A missing "cartons" or "consumables" key leaves that draft list unset,
// while a key with any other value than an array makes the whole payload unreadable.
OutboundRepositoryImpl::StoredPack OutboundRepositoryImpl::readPackPayload(
    const QJsonObject& payload) {
  StoredPack pack;
  // A payload without a usable positive id cannot be replayed.
  const std::optional<qint64> id = outbox_staging::positiveId(payload);
  if (!id) unreadable();
  pack.id = *id;
  // A missing number reads as the empty text.
  pack.number = payload.value(QLatin1String("number")).toString();
  if (payload.contains(QLatin1String("cartons"))) {
    const QJsonValue cartons = payload.value(QLatin1String("cartons"));
    if (!cartons.isArray()) unreadable();
    QList<PackCartonDraft> drafts;
    for (const QJsonValue& value : cartons.toArray()) {
      if (!value.isObject()) unreadable();
      const QJsonObject box = value.toObject();
      PackCartonDraft draft;
      draft.boxNo = box.value(QLatin1String("boxNo")).toString();
      if (box.contains(QLatin1String("grossWeightG")))
        draft.grossWeightG = wholeNumber(box.value(QLatin1String("grossWeightG")));
      // A box without "lines" reads as a box with no lines.
      for (const QJsonValue& lineValue : box.value(QLatin1String("lines")).toArray()) {
        const QJsonObject line = lineValue.toObject();
        draft.lines << PackLineDraft{line.value(QLatin1String("productCode")).toString(),
                                     wholeNumber(line.value(QLatin1String("quantity")))};
      }
      drafts << draft;
    }
    pack.cartons = drafts;
  }
  if (payload.contains(QLatin1String("consumables"))) {
    const QJsonValue consumables = payload.value(QLatin1String("consumables"));
    if (!consumables.isArray()) unreadable();
    QList<PackConsumableDraft> drafts;
    for (const QJsonValue& value : consumables.toArray()) {
      // A usage that is not an object reads as an empty object, whose missing fields then fail in
      // wholeNumber.
      const QJsonObject usage = value.toObject();
      drafts << PackConsumableDraft{wholeNumber(usage.value(QLatin1String("consumableId"))),
                                    wholeNumber(usage.value(QLatin1String("quantity")))};
    }
    pack.consumables = drafts;
  }
  return pack;
}

// Each handler rebuilds a repository call from a stored payload. The key the outbox passes in
// becomes the call's ReplayKey.
void registerOutboundOutboxHandlers(OutboxService& outbox, OutboundRepository& repository) {
  using Action =
      QCoro::Task<void> (OutboundRepository::*)(qint64, QString, OutboundRepository::ReplayKey);
  // Both outbox and repository are captured by reference, so the repository must outlive every run
  // of these handlers.
  auto simple = [&outbox, &repository](const QString& kind, Action action) {
    outbox.registerHandler(
        kind, [&repository, action](QJsonObject payload, QString key) -> QCoro::Task<void> {
          const std::optional<qint64> id = outbox_staging::positiveId(payload);
          if (!id) unreadable();
          QString number = payload.value(QLatin1String("number")).toString();
          // Named: GCC 12 destroys a braced temporary argument of a co_await expression twice.
          OutboundRepository::ReplayKey replay{std::move(key)};
          co_await (repository.*action)(*id, std::move(number), std::move(replay));
        });
  };
  simple(OutboundRepositoryImpl::kConfirm, &OutboundRepository::confirm);
  simple(OutboundRepositoryImpl::kPick, &OutboundRepository::pick);
  simple(OutboundRepositoryImpl::kCheck, &OutboundRepository::check);
  // Pack has its own handler because its payload carries drafts that readPackPayload must restore.
  outbox.registerHandler(OutboundRepositoryImpl::kPack,
                         [&repository](QJsonObject payload, QString key) -> QCoro::Task<void> {
                           OutboundRepositoryImpl::StoredPack stored =
                               OutboundRepositoryImpl::readPackPayload(payload);
                           OutboundRepository::ReplayKey replay{std::move(key)};
                           co_await repository.pack(
                               stored.id, std::move(stored.number), std::move(stored.cartons),
                               std::move(stored.consumables), std::move(replay));
                         });
  simple(OutboundRepositoryImpl::kValidate, &OutboundRepository::validate);
  simple(OutboundRepositoryImpl::kCancel, &OutboundRepository::cancel);
}

std::unique_ptr<OutboundRepository> createOutboundRepositoryImpl(ServiceRegistry& registry) {
  auto repository = std::make_unique<OutboundRepositoryImpl>(registry.get<ApiClient>(),
                                                             registry.get<OutboxService>());
  // Handlers are registered on the same outbox the repository queues into, so every kind it stages
  // has a handler here.
  registerOutboundOutboxHandlers(registry.get<OutboxService>(), *repository);
  return repository;
}
