#pragma once

#include <memory>

#include "features/serial/domain/serial_repository.h"

class SerialServiceClient;
class ServiceRegistry;
struct SnServiceV1StockSerial;

// The serial repository over the serial service's client. Holds no state and caches nothing;
// failures are the transport's ApiException (or a reply that cannot be read), passed on
// unchanged.
class SerialRepositoryImpl final : public SerialRepository {
 public:
  explicit SerialRepositoryImpl(SerialServiceClient& client);

  QCoro::Task<SerialInfo> getByNumber(QString serialNo) override;
  QCoro::Task<void> registerSerials(qint64 asnId, std::optional<QString> lotName,
                                    QList<QString> serialNos, QString skuCode,
                                    QString warehouseCode, QString idempotencyKey = {}) override;
  QCoro::Task<void> captureOutbound(qint64 pickingId, QList<QString> serialNos) override;

  static SerialInfo fromDto(const SnServiceV1StockSerial& dto);

 private:
  SerialServiceClient& client_;
};

// Builds the repository over the registry's ApiClient; it registers no outbox handler.
std::unique_ptr<SerialRepository> createSerialRepositoryImpl(ServiceRegistry& registry);
