/*
 * Adapts the serial service client to the SerialRepository interface. Each call fills a request
 * DTO from its arguments and awaits the client; the look-up also maps the reply through fromDto.
 * Missing reply fields become zero ids or empty strings, except the status and the lot name, which
 * stay absent.
 */
#include "features/serial/data/serial_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/serial.h"
#include "api/wire_codec.h"
#include "core/registry/service_registry.h"

SerialRepositoryImpl::SerialRepositoryImpl(SerialServiceClient& client) : client_(client) {}

SerialInfo SerialRepositoryImpl::fromDto(const SnServiceV1StockSerial& dto) {
  SerialInfo info;
  // An absent id becomes 0, which SerialInfo treats as none; the same holds for the location,
  // notice and picking ids.
  info.id = dto.id.value_or(0);
  info.serialNo = dto.serialNo.value_or(QString());
  info.skuCode = dto.skuCode.value_or(QString());
  // The status stays absent when the reply has none; otherwise its enum is turned into the wire
  // text.
  if (dto.status) info.status = wire::toWire(*dto.status);
  info.locationId = dto.locationId.value_or(0);
  // Copied as an optional, so an empty lot name stays distinct from no lot.
  info.lotName = dto.lotName;
  info.warehouseCode = dto.warehouseCode.value_or(QString());
  info.asnId = dto.asnId.value_or(0);
  info.pickingId = dto.pickingId.value_or(0);
  return info;
}

QCoro::Task<SerialInfo> SerialRepositoryImpl::getByNumber(QString serialNo) {
  SnServiceV1GetSerialByNumberRequest request;
  request.serialNo = serialNo;
  // Nothing is caught here, so a client failure leaves this coroutine unchanged.
  co_return fromDto(co_await client_.getByNumber(request));
}

QCoro::Task<void> SerialRepositoryImpl::registerSerials(qint64 asnId,
                                                        std::optional<QString> lotName,
                                                        QList<QString> serialNos, QString skuCode,
                                                        QString warehouseCode,
                                                        QString idempotencyKey) {
  SnServiceV1RegisterSerialsRequest request;
  request.asnId = asnId;
  request.lotName = lotName;
  request.serialNos = serialNos;
  request.skuCode = skuCode;
  request.warehouseCode = warehouseCode;
  // Named, not a braced temporary: GCC 12 destroys one inside co_await twice.
  const CallOptions options{std::move(idempotencyKey)};
  co_await client_.register_(request, options);
}

QCoro::Task<void> SerialRepositoryImpl::captureOutbound(qint64 pickingId,
                                                        QList<QString> serialNos) {
  SnServiceV1CaptureOutboundSerialsRequest request;
  request.pickingId = pickingId;
  request.serialNos = serialNos;
  co_await client_.captureOutbound(request);
}

std::unique_ptr<SerialRepository> createSerialRepositoryImpl(ServiceRegistry& registry) {
  // The repository keeps a reference to the registry's serial service client, so that client must
  // outlive it.
  return std::make_unique<SerialRepositoryImpl>(registry.get<ApiClient>().serialService());
}
