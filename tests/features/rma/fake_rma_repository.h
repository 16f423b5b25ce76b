#pragma once

#include <qcoro/qcorosignal.h>
#include <QStringList>
#include <map>

#include "api/app/service/v1/rma.h"
#include "core/transport/http/api_exception.h"
#include "features/rma/data/rma_dto.h"
#include "features/rma/domain/rma_repository.h"
#include "support/async/held_answers.h"

// Returns in memory for the cubit and the page controllers. `rma` answers every read (by id or
// by number, "missing" is a 404); receipts and settlements are recorded with their keys. A call
// may be held until `gate` opens, and the next call of an operation may be made to fail.
class FakeRmaRepository : public RmaRepository {
 public:
  QList<RmaInfo> list;
  RmaInfo rma;
  QList<RmaLocationInfo> locations;
  // Operation name ("list", "get", "locations", "receive", "settle") → the failure its next
  // call throws.
  std::map<QString, std::exception_ptr> failures;
  QStringList held;
  AnswerGate gate;
  QStringList calls;
  struct Sent {
    qint64 rmaId = 0;
    QString drafts;
    QString key;
  };
  QList<Sent> receipts;
  QList<Sent> settlements;

  void failNext(const QString& operation, const QString& message = QStringLiteral("refused"),
                ApiExceptionCategory category = ApiExceptionCategory::business) {
    failures[operation] = std::make_exception_ptr(ApiException(400, message, category));
  }

  QCoro::Task<QList<RmaInfo>> listRmas() override {
    co_await step(QStringLiteral("list"));
    co_return QList<RmaInfo>(list);
  }
  QCoro::Task<RmaInfo> getById(qint64 id) override {
    co_await step(QStringLiteral("get"));
    RmaInfo copy = rma;
    copy.id = id;
    co_return copy;
  }
  QCoro::Task<RmaInfo> getByNumber(QString number) override {
    co_await step(QStringLiteral("get"));
    if (number == QLatin1String("missing"))
      throw ApiException(404, QStringLiteral("退货单不存在"), ApiExceptionCategory::business);
    co_return RmaInfo(rma);
  }
  QCoro::Task<QList<RmaLocationInfo>> listLocations(QString) override {
    co_await step(QStringLiteral("locations"));
    co_return QList<RmaLocationInfo>(locations);
  }
  QCoro::Task<qint64> receive(qint64 rmaId, QList<RmaReceiveLineDraft> lines,
                              QString idempotencyKey) override {
    QStringList parts;
    for (const RmaReceiveLineDraft& d : lines)
      parts << QStringLiteral("%1x%2%3")
                   .arg(d.rmaLineId)
                   .arg(d.quantity)
                   .arg(d.qcStatus == RmaQcStatus::fail ? "F" : "P");
    receipts << Sent{rmaId, parts.join(','), idempotencyKey};
    co_await step(QStringLiteral("receive"));
    co_return 0;
  }
  QCoro::Task<QList<qint64>> settle(qint64 rmaId, QList<RmaSettleLineDraft> lines,
                                    QString idempotencyKey) override {
    QStringList parts;
    for (const RmaSettleLineDraft& d : lines)
      parts << QStringLiteral("%1x%2%3@%4")
                   .arg(d.rmaLineId)
                   .arg(d.quantity)
                   .arg(wire::toWire(rma_dto::toDto(d.disposition)).mid(12))
                   .arg(d.targetLocationId ? QString::number(*d.targetLocationId) : "-");
    settlements << Sent{rmaId, parts.join(','), idempotencyKey};
    co_await step(QStringLiteral("settle"));
    co_return QList<qint64>();
  }

 private:
  QCoro::Task<void> step(QString operation) {
    calls << operation;
    if (held.contains(operation)) co_await qCoro(&gate, &AnswerGate::opened);
    if (auto it = failures.find(operation); it != failures.end()) {
      const std::exception_ptr failure = it->second;
      failures.erase(it);
      std::rethrow_exception(failure);
    }
  }
};

// A return with lines 11 and 12 of WH-SH in the given status.
inline RmaInfo sampleRma(const QString& statusWire = QStringLiteral("RMA_RECEIVING")) {
  RmaInfo rma;
  rma.id = 7;
  rma.rmaNumber = QStringLiteral("RMA-7");
  rma.warehouseCode = QStringLiteral("WH-SH");
  rma.partnerCode = QStringLiteral("P-1");
  if (!statusWire.isEmpty()) rma.status = statusWire;
  RmaLineInfo a;
  a.id = 11;
  a.skuCode = QStringLiteral("SKU-1");
  a.expectedQty = 5;
  a.receivedQty = 2;
  RmaLineInfo b = a;
  b.id = 12;
  b.skuCode = QStringLiteral("SKU-2");
  rma.lines = {a, b};
  return rma;
}
