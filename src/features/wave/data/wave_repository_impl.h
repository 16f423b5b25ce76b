#pragma once

#include <QJsonObject>
#include <exception>
#include <functional>
#include <memory>

#include "features/wave/domain/wave_repository.h"

class ApiClient;
class OutboxService;
class ServiceRegistry;

// Waves through the wave service. Reads go to the server every time; running and cancelling
// queue themselves in the outbox when the server cannot be reached.
class WaveRepositoryImpl final : public WaveRepository {
 public:
  static const QString kRun, kCancel;

  WaveRepositoryImpl(ApiClient& api, OutboxService& outbox) : api_(api), outbox_(outbox) {}

  QCoro::Task<QList<WaveInfo>> listWaves(int page) override;
  QCoro::Task<WaveInfo> getById(qint64 id) override;
  QCoro::Task<WaveRunResult> run(qint64 id, QString number, ReplayKey key = {}) override;
  QCoro::Task<void> cancel(qint64 id, QString number, ReplayKey key = {}) override;

 private:
  QCoro::Task<void> sendRun(qint64 id, std::shared_ptr<WaveRunResult> result, QString key);
  QCoro::Task<void> sendCancel(qint64 id, QString key);
  QCoro::Task<void> staged(QString kind, QJsonObject payload, ReplayKey key,
                           std::function<QCoro::Task<void>(QString)> call);

  ApiClient& api_;
  OutboxService& outbox_;
};

// Registers the replay handlers of "wave.run" and "wave.cancel".
void registerWaveOutboxHandlers(OutboxService& outbox, WaveRepository& repository);

std::unique_ptr<WaveRepository> createWaveRepositoryImpl(ServiceRegistry& registry);
