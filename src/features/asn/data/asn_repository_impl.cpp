/*
 * Implements the notice repository over the service API: reading notices, receiving and putting
 * away goods, confirming declare names, and listing arrival matches and stock locations. Reads
 * remember each notice's number by id, so a queued operation's payload can carry it for later
 * warnings. Receipts and putaways go through sendOrQueue, which with queueOnOffline issues one key
 * for every attempt, records a multi-record group in the outbox before sending, and on a network
 * failure stores the operation for replay. The outbox handlers registered at the end replay those
 * records through the same send methods the online path uses.
 */
#include "features/asn/data/asn_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/arrival_match.h"
#include "api/app/service/v1/asn.h"
#include "api/app/service/v1/warehouse.h"
#include "api/json_writer.h"
#include "core/async/outcome.h"
#include "core/errors/failure_mapping.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/replay_failure.h"
#include "core/outbox/staged_call.h"
#include "core/registry/service_registry.h"
#include "core/repositories/warehouse_locations.h"
#include "core/transport/http/api_exception.h"
#include "features/asn/data/asn_dto.h"
#include "features/asn/data/asn_outbox_payloads.h"
#include "features/asn/domain/asn_failure.h"
#include "features/serial/domain/serial_repository.h"
#include "l10n/s.h"

namespace {

// Runs one call, a failed server call turned into its notice failure.
constexpr ServerFailures<AsnUnauthorizedFailure, AsnInvalidInputFailure, AsnNetworkFailure,
                         AsnUnknownFailure, AsnNotFoundFailure>
    mapped;

}  // namespace

// Keyword " AB " and status "DONE" give an object with asnNumber__icontains "AB" and status
// "DONE"; a blank one is left out, and both blank give empty text.
QString AsnRepositoryImpl::listQuery(const QString& keyword, const QString& status) {
  const QString number = keyword.trimmed();
  const QString wanted = status.trimmed();
  if (number.isEmpty() && wanted.isEmpty()) return {};
  JsonWriter writer;
  writer.beginObject();
  if (!number.isEmpty()) {
    writer.key(QLatin1String("asnNumber__icontains"));
    writer.string(number);
  }
  if (!wanted.isEmpty()) {
    writer.key(QLatin1String("status"));
    writer.string(wanted);
  }
  writer.endObject();
  return QString::fromUtf8(writer.take());
}

QCoro::Task<QList<AsnInfo>> AsnRepositoryImpl::listAsns(int pageSize, int page, QString keyword,
                                                        QString status) {
  PaginationPagingRequest request;
  request.page = page;
  request.pageSize = pageSize;
  const QString query = listQuery(keyword, status);
  // An empty filter leaves request.query unset rather than sending empty text.
  if (!query.isEmpty()) request.query = query;
  QCoro::Task<AsnServiceV1ListAsnResponse> call = api_.asnService().list(request);
  // Taken before the await, so afterwards it tells whether the repository still exists.
  const CoGuard guard(lifetime_);
  const AsnServiceV1ListAsnResponse reply = co_await mapped(std::move(call));
  QList<AsnInfo> out;
  for (const AsnServiceV1Asn& asn : reply.items.value_or(QList<AsnServiceV1Asn>()))
    out << asn_dto::fromDto(asn);
  // A read answered after the repository went (the window that asked closed) is only handed back.
  if (guard)
    for (const AsnInfo& asn : out) remember(asn);
  co_return out;
}

QCoro::Task<AsnInfo> AsnRepositoryImpl::getById(qint64 id) {
  AsnServiceV1GetAsnRequest request;
  request.id = id;
  QCoro::Task<AsnServiceV1Asn> call = api_.asnService().get(request);
  const CoGuard guard(lifetime_);
  const AsnServiceV1Asn reply = co_await mapped(std::move(call));
  AsnInfo asn = asn_dto::fromDto(reply);
  // numbers_ belongs to the repository, so it is written only while the guard holds.
  if (guard) remember(asn);
  co_return asn;
}

QCoro::Task<AsnInfo> AsnRepositoryImpl::getByNumber(QString number) {
  AsnServiceV1GetAsnByNumberRequest request;
  request.number = number;
  QCoro::Task<AsnServiceV1Asn> call = api_.asnService().getByNumber(request);
  const CoGuard guard(lifetime_);
  const AsnServiceV1Asn reply = co_await mapped(std::move(call));
  AsnInfo asn = asn_dto::fromDto(reply);
  if (guard) remember(asn);
  co_return asn;
}

void AsnRepositoryImpl::remember(const AsnInfo& asn) {
  // A blank number is not remembered; a later read of the same id replaces the stored number.
  if (!asn.number.trimmed().isEmpty()) numbers_.insert(asn.id, asn.number.trimmed());
}

QJsonObject AsnRepositoryImpl::named(qint64 asnId, QJsonObject payload) const {
  // With no remembered number the payload is returned unchanged, without a "number" key.
  if (const QString number = numbers_.value(asnId); !number.isEmpty())
    payload.insert(QStringLiteral("number"), number);
  return payload;
}

QCoro::Task<qint64> AsnRepositoryImpl::sendReceive(qint64 asnId, QList<ReceiveLineDraft> lines,
                                                   QString key) {
  AsnServiceV1ReceiveAsnRequest request;
  request.asnId = asnId;
  QList<AsnServiceV1ReceiveAsnLine> wireLines;
  for (const ReceiveLineDraft& draft : lines) {
    AsnServiceV1ReceiveAsnLine line;
    line.asnLineId = draft.asnLineId;
    line.quantity = draft.quantity;
    // The stored QC text becomes the wire enum; readReceivePayload lets only the three known
    // values through.
    line.qcStatus = wire::fromString<AsnServiceV1AsnQcStatus>(draft.qcStatus);
    line.lotName = draft.lotName;
    line.expiryDate = draft.expiry;
    wireLines << line;
  }
  request.lines = wireLines;
  QCoro::Task<AsnServiceV1ReceiveAsnResponse> call =
      api_.asnService().receive(request, CallOptions{std::move(key)});
  const AsnServiceV1ReceiveAsnResponse reply = co_await mapped(std::move(call));
  // A reply without a picking id gives 0, the same value sendOrQueue returns for an operation it
  // queued.
  co_return reply.pickingId.value_or(0);
}

QCoro::Task<qint64> AsnRepositoryImpl::sendPutaway(qint64 asnId, QList<PutawayLineDraft> lines,
                                                   QString key) {
  AsnServiceV1PutawayAsnRequest request;
  request.asnId = asnId;
  QList<AsnServiceV1PutawayAsnLine> wireLines;
  for (const PutawayLineDraft& draft : lines) {
    AsnServiceV1PutawayAsnLine line;
    line.asnLineId = draft.asnLineId;
    line.quantity = draft.quantity;
    line.targetLocationId = draft.targetLocationId;
    wireLines << line;
  }
  request.lines = wireLines;
  QCoro::Task<AsnServiceV1PutawayAsnResponse> call =
      api_.asnService().putaway(request, CallOptions{std::move(key)});
  const AsnServiceV1PutawayAsnResponse reply = co_await mapped(std::move(call));
  co_return reply.pickingId.value_or(0);
}

QCoro::Task<void> AsnRepositoryImpl::queue(QList<Record> records, std::exception_ptr failure,
                                           QString key) {
  QList<OutboxRecord> group;
  // The records are copied into outbox records in the order given, so a receipt stays ahead of its
  // registrations.
  for (auto& [kind, payload] : records) group << OutboxRecord{kind, payload};
  try {
    // One transaction: the receipt and its serial numbers are stored together or not at all.
    co_await outbox_.enqueueGroup(std::move(group), std::move(key));
  } catch (const OutboxNoOwnerError&) {
    // With no owner the queue keeps nothing, and the caller gets the original send failure
    // unchanged.
    std::rethrow_exception(failure);
  } catch (const OutboxStoreError&) {
    // Neither sent nor kept: the user must do it again, and is told so.
    throw NotKeptFailure();
  }
  // Once stored, the call ends by throwing through throwSavedForLater with the send failure, so
  // the caller gets no normal return.
  throwSavedForLater<AsnQueuedOfflineFailure>(failure);
}

QCoro::Task<qint64> AsnRepositoryImpl::sendOrQueue(bool queueOnOffline,
                                                   std::function<QCoro::Task<qint64>(QString)> send,
                                                   std::function<QList<Record>()> records) {
  // Every attempt and the queued record share one key.
  const QString key = queueOnOffline ? outbox_.issueKey() : QString();
  // Records are built only when queueing is allowed; otherwise the key stays empty and nothing is
  // stored.
  const QList<Record> stored = queueOnOffline ? records() : QList<Record>();
  // What takes more than one call (a receipt and the registrations of its serial numbers) is
  // recorded before its first call, so that a run that stops part-way leaves it to the queue;
  // the registrations then follow the receipt from the queue once it went through. One that
  // could not be recorded (nobody signed in, the queue file not writable) is still sent.
  QList<OutboxRecord> group;
  for (const auto& [kind, payload] : stored) group << OutboxRecord{kind, payload};
  const CoGuard guard(lifetime_);
  // The posting starts unrecorded; only a group of more than one record is recorded before the
  // send, so a single receipt or putaway is stored only after a network failure, through queue.
  OutboxPosting posting(outbox_, guard, key);
  if (group.size() > 1) posting = co_await outbox_.beginPosting(group, key, guard);
  std::exception_ptr failure;
  try {
    // The failure is kept and handled after the try block, because C++ does not allow co_await
    // inside a catch handler.
    const qint64 picking = co_await send(key);
    // The serial numbers follow the receipt at once, from its record or, without one, online.
    co_await posting.finish(PostingEnd::done);
    co_return picking;
  } catch (...) {
    failure = std::current_exception();
  }
  // The application ended under the call: the repository and the queue may be gone, and a
  // recorded receipt stays for the next start.
  if (!guard || posting.interrupted()) std::rethrow_exception(failure);
  // Only a network failure counts as unreachable; any other failure is a refusal.
  const bool unreachable = failedWith<AsnNetworkFailure>(failure);
  if (posting.recorded()) {
    // A recorded group is settled first: marked queued and reported as saved when unreachable, or
    // marked refused, after which the failure is rethrown below.
    co_await posting.finish(unreachable ? PostingEnd::queued : PostingEnd::refused);
    if (unreachable) throwSavedForLater<AsnQueuedOfflineFailure>(failure);
  }
  // Reaching the queue requires a network failure, queueing allowed, a live repository and no
  // recorded group; the guard is checked again because finish may have suspended.
  if (!guard || !queueOnOffline || !unreachable) std::rethrow_exception(failure);
  co_await queue(stored, failure, key);
  co_return 0;
}

QCoro::Task<qint64> AsnRepositoryImpl::receive(qint64 asnId, QString warehouseCode,
                                               QList<ReceiveLineDraft> lines, bool queueOnOffline) {
  // Named, not temporaries: GCC 12 destroys some temporaries of a co_await expression twice.
  std::function<QCoro::Task<qint64>(QString)> send = [this, asnId, lines](QString key) {
    // Each call rebuilds the request from the captured lines with the key it is handed.
    return sendReceive(asnId, lines, std::move(key));
  };
  std::function<QList<Record>()> records = [this, asnId, warehouseCode, lines] {
    QList<Record> out{
        {asn_outbox::kReceive, named(asnId, asn_outbox::receivePayload(asnId, lines))}};
    for (const ReceiveLineDraft& line : lines) {
      // A line without serial numbers adds no record, so a receipt with none is a single record
      // and is not recorded before its send.
      if (line.serialNos.isEmpty()) continue;
      const asn_outbox::SerialRegistration registration{asnId, line.lotName, line.skuCode,
                                                        warehouseCode, line.serialNos};
      // The registration payload gets its own "number" from serialsPayload rather than from named.
      out << Record{asn_outbox::kSerials, asn_outbox::serialsPayload(registration)};
    }
    return out;
  };
  co_return co_await sendOrQueue(queueOnOffline, std::move(send), std::move(records));
}

QCoro::Task<qint64> AsnRepositoryImpl::replayReceive(qint64 asnId, QList<ReceiveLineDraft> lines,
                                                     QString key) {
  // Replays call the sender directly with the stored key, never sendOrQueue, so a replayed
  // operation is not queued a second time.
  co_return co_await sendReceive(asnId, std::move(lines), std::move(key));
}

QCoro::Task<qint64> AsnRepositoryImpl::replayPutaway(qint64 asnId, QList<PutawayLineDraft> lines,
                                                     QString key) {
  co_return co_await sendPutaway(asnId, std::move(lines), std::move(key));
}

QCoro::Task<qint64> AsnRepositoryImpl::putaway(qint64 asnId, QList<PutawayLineDraft> lines,
                                               bool queueOnOffline) {
  std::function<QCoro::Task<qint64>(QString)> send = [this, asnId, lines](QString key) {
    return sendPutaway(asnId, lines, std::move(key));
  };
  std::function<QList<Record>()> records = [this, asnId, lines] {
    // A putaway is always one record, so it is stored only after a network failure.
    return QList<Record>{
        {asn_outbox::kPutaway, named(asnId, asn_outbox::putawayPayload(asnId, lines))}};
  };
  co_return co_await sendOrQueue(queueOnOffline, std::move(send), std::move(records));
}

QCoro::Task<void> AsnRepositoryImpl::confirmDeclareNames(qint64 asnId,
                                                         QList<DeclareNameLine> lines) {
  AsnServiceV1ConfirmAsnDeclareNamesRequest request;
  request.asnId = asnId;
  QList<AsnServiceV1ConfirmDeclareLine> wireLines;
  for (const DeclareNameLine& draft : lines) {
    AsnServiceV1ConfirmDeclareLine line;
    line.asnLineId = draft.asnLineId;
    const QString name = draft.declareName.trimmed();
    // Names are trimmed, and a blank one leaves the snapshot unset rather than sending empty text.
    if (!name.isEmpty()) line.declareNameSnapshot = name;
    wireLines << line;
  }
  request.lines = wireLines;
  QCoro::Task<QJsonObject> call = api_.asnService().confirmDeclareNames(request);
  // The reply body is dropped; only a failure reaches the caller.
  co_await mapped(std::move(call));
}

QCoro::Task<QList<ArrivalMatchInfo>> AsnRepositoryImpl::listArrivalMatches(qint64 asnId) {
  JsonWriter query;
  query.beginObject();
  query.key(QLatin1String("asnId"));
  query.number(asnId);
  query.endObject();
  PaginationPagingRequest request;
  request.page = 1;
  // Only the first page, at most 50 matches, is read.
  request.pageSize = 50;
  request.query = QString::fromUtf8(query.take());
  const MatchServiceV1ListArrivalMatchResponse reply =
      co_await api_.arrivalMatchService().list(request);
  QList<ArrivalMatchInfo> out;
  for (const MatchServiceV1ArrivalMatch& match :
       reply.items.value_or(QList<MatchServiceV1ArrivalMatch>()))
    out << asn_dto::fromDto(match);
  co_return out;
}

QCoro::Task<QList<LocationInfo>> AsnRepositoryImpl::listLocations(QString warehouseCode) {
  QCoro::Task<QList<InventoryServiceV1StockLocation>> call =
      warehouse_locations::readAll(api_, std::move(warehouseCode));
  const QList<InventoryServiceV1StockLocation> all = co_await mapped(std::move(call));
  QList<LocationInfo> out;
  for (const InventoryServiceV1StockLocation& location : all) out << asn_dto::fromDto(location);
  co_return out;
}

void registerAsnOutboxHandlers(OutboxService& outbox, AsnRepositoryImpl& repository,
                               SerialRepository& serials) {
  // The handlers hold references to the repository and the serial repository, which must stay
  // alive as long as the outbox may run them.
  outbox.registerHandler(
      asn_outbox::kReceive, [&repository](QJsonObject payload, QString key) -> QCoro::Task<void> {
        // An unreadable payload throws AsnInvalidInputFailure here, before any call is made.
        const asn_outbox::StoredReceipt receipt = asn_outbox::readReceivePayload(payload);
        co_await repository.replayReceive(receipt.asnId, receipt.lines, std::move(key));
      });
  outbox.registerHandler(
      asn_outbox::kPutaway, [&repository](QJsonObject payload, QString key) -> QCoro::Task<void> {
        const asn_outbox::StoredPutaway putaway = asn_outbox::readPutawayPayload(payload);
        co_await repository.replayPutaway(putaway.asnId, putaway.lines, std::move(key));
      });
  outbox.registerHandler(
      asn_outbox::kSerials, [&serials](QJsonObject payload, QString key) -> QCoro::Task<void> {
        // Read before the try, so an unreadable payload is not turned into the worded refusal.
        const asn_outbox::SerialRegistration registration = asn_outbox::readSerialsPayload(payload);
        try {
          co_await serials.registerSerials(registration.asnId, registration.lotName,
                                           registration.serialNos, registration.skuCode,
                                           registration.warehouseCode, std::move(key));
        } catch (const ApiException& e) {
          // Only business refusals are reworded; network and other failures propagate unchanged.
          if (e.category() != ApiExceptionCategory::business) throw;
          // The user reads the notice screens' own words: which serial number, and that the
          // receipt itself went through; the server's reason is recorded with the drop.
          std::throw_with_nested(
              WordedRefusal(S::of().asnSerialRegisterFailed(registration.serialNos.first())));
        }
      });
}

std::unique_ptr<AsnRepository> createAsnRepositoryImpl(ServiceRegistry& registry) {
  auto repository =
      std::make_unique<AsnRepositoryImpl>(registry.get<ApiClient>(), registry.get<OutboxService>());
  registerAsnOutboxHandlers(registry.get<OutboxService>(), *repository,
                            registry.get<SerialRepository>());
  return repository;
}
