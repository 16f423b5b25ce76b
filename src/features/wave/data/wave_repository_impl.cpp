/*
 * Sends wave reads straight to the server and routes wave run and cancel through the outbox
 * staging helper. That helper is handed both the outbox operation and the direct call, and lists
 * three wave failures for its outcomes. Every server call passes through `mapped`, so callers see
 * wave failures rather than transport errors. The handlers registered here replay a stored record
 * by reading the id and number back from its payload and calling run or cancel again with the
 * record's key.
 */
#include "features/wave/data/wave_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/wave.h"
#include "core/errors/failure_mapping.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/staged_call.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "features/wave/data/wave_dto.h"
#include "features/wave/domain/wave_failure.h"

// Staged operations carry these kinds, and the handlers are registered under the same ones, which
// is how a record finds its replay.
const QString WaveRepositoryImpl::kRun = QStringLiteral("wave.run");
const QString WaveRepositoryImpl::kCancel = QStringLiteral("wave.cancel");

namespace {

// Runs one call, a failed server call turned into its wave failure.
constexpr ServerFailures<WaveUnauthorizedFailure, WaveRejectedFailure, WaveNetworkFailure,
                         WaveUnknownFailure, WaveNotFoundFailure>
    mapped;

}  // namespace

// `page` and kPageSize go to the server as given. An absent item list gives an empty result.
QCoro::Task<QList<WaveInfo>> WaveRepositoryImpl::listWaves(int page) {
  PaginationPagingRequest request;
  request.page = page;
  request.pageSize = kPageSize;
  QCoro::Task<WaveServiceV1ListWaveResponse> call = api_.waveService().list(request);
  // A failed call throws its mapped wave failure at this point.
  const WaveServiceV1ListWaveResponse reply = co_await mapped(std::move(call));
  QList<WaveInfo> out;
  for (const WaveServiceV1Wave& wave : reply.items.value_or(QList<WaveServiceV1Wave>()))
    out << wave_dto::fromDto(wave);
  co_return out;
}

QCoro::Task<WaveInfo> WaveRepositoryImpl::getById(qint64 id) {
  WaveServiceV1GetWaveRequest request;
  request.id = id;
  QCoro::Task<WaveServiceV1Wave> call = api_.waveService().get(request);
  const WaveServiceV1Wave reply = co_await mapped(std::move(call));
  co_return wave_dto::fromDto(reply);
}

// The reply is written through `result` because the staged call returns nothing. run shares this
// pointer with its send lambda and reads it once staging ends.
QCoro::Task<void> WaveRepositoryImpl::sendRun(qint64 id, std::shared_ptr<WaveRunResult> result,
                                              QString key) {
  WaveServiceV1RunWaveRequest request;
  request.id = id;
  QCoro::Task<WaveServiceV1RunWaveResponse> call =
      api_.waveService().run(request, CallOptions{std::move(key)});
  const WaveServiceV1RunWaveResponse reply = co_await mapped(std::move(call));
  *result = wave_dto::fromDto(reply);
}

QCoro::Task<void> WaveRepositoryImpl::sendCancel(qint64 id, QString key) {
  WaveServiceV1CancelWaveRequest request;
  request.id = id;
  // The reply body is ignored, since only success or failure matters for a cancel.
  QCoro::Task<QJsonObject> call = api_.waveService().cancel(request, CallOptions{std::move(key)});
  co_await mapped(std::move(call));
}

QCoro::Task<void> WaveRepositoryImpl::staged(QString kind, QJsonObject payload, ReplayKey key,
                                             std::function<QCoro::Task<void>(QString)> call) {
  // A run or cancel moves the wave to its next state: one of a kind per wave waits in the queue.
  outbox_staging::Operation operation{std::move(kind), std::move(payload),
                                      outbox_staging::Repeat::onePerRecord};
  // `call` is invoked with a QString key, which sendRun and sendCancel pass to the server in
  // CallOptions.
  co_await outbox_staging::callOrQueue<WaveQueuedOfflineFailure, WaveAlreadyWaitingFailure,
                                       WaveNetworkFailure>(outbox_, std::move(operation),
                                                           std::move(key), std::move(call));
}

QCoro::Task<WaveRunResult> WaveRepositoryImpl::run(qint64 id, QString number, ReplayKey key) {
  // Shared between the send lambda and this coroutine. If staging ends without running send, the
  // default-constructed result is returned.
  auto result = std::make_shared<WaveRunResult>();
  std::function<QCoro::Task<void>(QString)> send = [this, id, result](QString idempotencyKey) {
    return sendRun(id, result, std::move(idempotencyKey));
  };
  // The number travels with the id in the payload so a replay can hand it back to run or cancel.
  QJsonObject payload = outbox_staging::idPayload(id, number);
  co_await staged(kRun, std::move(payload), std::move(key), std::move(send));
  co_return *result;
}

QCoro::Task<void> WaveRepositoryImpl::cancel(qint64 id, QString number, ReplayKey key) {
  std::function<QCoro::Task<void>(QString)> send = [this, id](QString idempotencyKey) {
    return sendCancel(id, std::move(idempotencyKey));
  };
  QJsonObject payload = outbox_staging::idPayload(id, number);
  co_await staged(kCancel, std::move(payload), std::move(key), std::move(send));
}

namespace {

// A stored id that is not a whole number above 0 can never be sent: a rejection, so the outbox
// drops the record instead of keeping it in front of the others.
template <class Result>
OutboxService::Handler waveHandler(
    WaveRepository& repository,
    QCoro::Task<Result> (WaveRepository::*call)(qint64, QString, WaveRepository::ReplayKey)) {
  // The repository is captured by reference, so it must outlive every handler registered with the
  // outbox.
  return [&repository, call](QJsonObject payload, QString key) -> QCoro::Task<void> {
    const std::optional<qint64> id = outbox_staging::positiveId(payload);
    // An id that is absent, zero or negative throws here.
    if (!id) throw WaveRejectedFailure();
    // A missing number reads as an empty string.
    QString number = payload.value(QLatin1String("number")).toString();
    // Named: GCC 12 destroys a braced temporary argument of a co_await expression twice.
    WaveRepository::ReplayKey replay{std::move(key)};
    // A run's result is discarded, and the handler reports only success or failure.
    co_await (repository.*call)(*id, std::move(number), std::move(replay));
  };
}

}  // namespace

// Each kind is paired with the repository method that a staged record of that kind calls.
void registerWaveOutboxHandlers(OutboxService& outbox, WaveRepository& repository) {
  outbox.registerHandler(WaveRepositoryImpl::kRun, waveHandler(repository, &WaveRepository::run));
  outbox.registerHandler(WaveRepositoryImpl::kCancel,
                         waveHandler(repository, &WaveRepository::cancel));
}

std::unique_ptr<WaveRepository> createWaveRepositoryImpl(ServiceRegistry& registry) {
  auto repository = std::make_unique<WaveRepositoryImpl>(registry.get<ApiClient>(),
                                                         registry.get<OutboxService>());
  // The handlers refer to the object the unique_ptr owns. Returning the pointer does not move that
  // object, so the references stay valid for as long as the caller keeps it.
  registerWaveOutboxHandlers(registry.get<OutboxService>(), *repository);
  return repository;
}
