#pragma once

#include <QHash>
#include <QJsonObject>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "core/async/co_guard.h"
#include "features/asn/domain/asn_repository.h"

class ApiClient;
class OutboxService;
class SerialRepository;
class ServiceRegistry;

// Notices through the notice, arrival-match and location services. Reads go to the server every
// time; a receipt or putaway that cannot get through is stored in the outbox, each as a record of
// its own in the order made, and a queued receipt's serial numbers as registrations after it.
// A queued receipt or putaway carries the notice's number ("number") when a read of this
// repository has shown it, so that a warning about its replay names the notice.
class AsnRepositoryImpl final : public AsnRepository {
 public:
  AsnRepositoryImpl(ApiClient& api, OutboxService& outbox) : api_(api), outbox_(outbox) {}

  QCoro::Task<QList<AsnInfo>> listAsns(int pageSize, int page = 1, QString keyword = {},
                                       QString status = {}) override;
  QCoro::Task<AsnInfo> getById(qint64 id) override;
  QCoro::Task<AsnInfo> getByNumber(QString number) override;
  QCoro::Task<qint64> receive(qint64 asnId, QString warehouseCode, QList<ReceiveLineDraft> lines,
                              bool queueOnOffline = true) override;
  QCoro::Task<qint64> putaway(qint64 asnId, QList<PutawayLineDraft> lines,
                              bool queueOnOffline = true) override;
  QCoro::Task<void> confirmDeclareNames(qint64 asnId, QList<DeclareNameLine> lines) override;
  QCoro::Task<QList<ArrivalMatchInfo>> listArrivalMatches(qint64 asnId) override;
  QCoro::Task<QList<LocationInfo>> listLocations(QString warehouseCode) override;

  // The list's query text: {"asnNumber__icontains":…,"status":…} with the members whose trimmed
  // value is not empty, in that order; empty when neither is.
  static QString listQuery(const QString& keyword, const QString& status);

 private:
  using Record = std::pair<QString, QJsonObject>;

  // `key`: the operation's Idempotency-Key (empty: none).
  QCoro::Task<qint64> sendReceive(qint64 asnId, QList<ReceiveLineDraft> lines, QString key);
  QCoro::Task<qint64> sendPutaway(qint64 asnId, QList<PutawayLineDraft> lines, QString key);
  // After `failure` (the call's own): stores the records in order, the first under `key` (the key
  // its attempt was sent with), and throws AsnQueuedOfflineFailure; with nobody signed in nothing
  // is stored and `failure` is thrown.
  QCoro::Task<void> queue(QList<Record> records, std::exception_ptr failure, QString key);
  // A receipt or putaway made by the user: `send(key)` with a new key; when it does not get
  // through and `queueOnOffline` holds, `records()` are queued under that key (0 answered).
  QCoro::Task<qint64> sendOrQueue(bool queueOnOffline,
                                  std::function<QCoro::Task<qint64>(QString)> send,
                                  std::function<QList<Record>()> records);
  // Remembers the notice's number by its id.
  void remember(const AsnInfo& asn);
  // `payload` with the number of notice `asnId` as "number", when it is known.
  QJsonObject named(qint64 asnId, QJsonObject payload) const;

 public:
  // A queued receipt or putaway sent again with its record's key; never queued again.
  QCoro::Task<qint64> replayReceive(qint64 asnId, QList<ReceiveLineDraft> lines, QString key);
  QCoro::Task<qint64> replayPutaway(qint64 asnId, QList<PutawayLineDraft> lines, QString key);

 private:
  ApiClient& api_;
  OutboxService& outbox_;
  QHash<qint64, QString> numbers_;
  // A call answered after the repository went (its window closed, the application ended) finds
  // it gone and touches nothing of it; a receipt's posting leaves its record to the next start.
  CoLifetime lifetime_;
};

// Registers the replay handlers of "asn.receive", "asn.putaway" and "asn.serials".
void registerAsnOutboxHandlers(OutboxService& outbox, AsnRepositoryImpl& repository,
                               SerialRepository& serials);

std::unique_ptr<AsnRepository> createAsnRepositoryImpl(ServiceRegistry& registry);
