#pragma once

#include <qcoro/qcorosignal.h>
#include <QHash>
#include <QStringList>
#include <map>

#include "core/transport/http/api_exception.h"
#include "features/loading/domain/loading_repository.h"
#include "support/async/held_answers.h"

// Loading lists in memory for the page controllers. Pickings are found by number (others are
// 404); the list operations change `list` as the server does. A call may be held until its gate
// opens, and the next call of an operation may be made to fail.
class FakeLoadingRepository : public LoadingRepository {
 public:
  QHash<QString, ScannedPicking> pickings;
  LoadingListInfo list;
  // Operation name → the failure its next call throws.
  std::map<QString, ApiException> failures;
  // Operation name → a failure other than the server's that its next call throws.
  std::map<QString, std::exception_ptr> brokenCalls;
  // Operation names whose calls wait for `gate`.
  QStringList held;
  AnswerGate gate;
  QStringList calls;
  struct Created {
    QStringList texts;  // carrier, driver, phone, remark, vehicle, warehouse
    QList<qint64> pickingIds;
  };
  QList<Created> created;
  QList<qint64> added;

  QCoro::Task<QList<LoadingListInfo>> listLoadingLists(QString) override {
    const QString call = QStringLiteral("list");
    co_await step(call);
    co_return QList<LoadingListInfo>{list};
  }
  QCoro::Task<LoadingListInfo> getLoadingList(qint64 id) override {
    const QString call = QStringLiteral("get ") + QString::number(id);
    co_await step(call);
    co_return copyOfList();
  }
  QCoro::Task<LoadingListInfo> createLoadingList(QString carrierCode, QString driverName,
                                                 QString driverPhone, QList<qint64> pickingIds,
                                                 QString remark, QString vehicleNo,
                                                 QString warehouseCode) override {
    const QString call = QStringLiteral("create");
    co_await step(call);
    created << Created{{carrierCode, driverName, driverPhone, remark, vehicleNo, warehouseCode},
                       pickingIds};
    LoadingListInfo made;
    made.id = 901;
    made.warehouseCode = warehouseCode;
    co_return made;
  }
  QCoro::Task<ScannedPicking> lookupPicking(QString number) override {
    const QString call = QStringLiteral("lookup");
    co_await step(call);
    if (!pickings.contains(number))
      throw ApiException(404, QStringLiteral("not found"), ApiExceptionCategory::business);
    co_return pickings.value(number);
  }
  QCoro::Task<LoadingListInfo> addLines(qint64, QList<qint64> pickingIds) override {
    const QString call = QStringLiteral("addLines");
    co_await step(call);
    added << pickingIds;
    for (qint64 id : pickingIds) {
      LoadingLineInfo line;
      line.id = id + 1000;
      line.pickingId = id;
      line.boxCount = 1;
      list.lines.append(line);
    }
    co_return copyOfList();
  }
  QCoro::Task<LoadingListInfo> removeLine(qint64, qint64 lineId) override {
    const QString call = QStringLiteral("removeLine ") + QString::number(lineId);
    co_await step(call);
    list.lines.removeIf([lineId](const LoadingLineInfo& l) { return l.id == lineId; });
    co_return copyOfList();
  }
  QCoro::Task<void> markLoaded(qint64) override {
    const QString call = QStringLiteral("markLoaded");
    co_await step(call);
    list.status = QStringLiteral("LOADED");
  }
  QCoro::Task<void> handover(qint64, QString handoverTo, QString remark) override {
    const QString call = QStringLiteral("handover ") + handoverTo + QLatin1Char('|') + remark;
    co_await step(call);
    list.status = QStringLiteral("HANDOVER");
    list.handoverTo = handoverTo;
  }
  QCoro::Task<void> cancel(qint64) override {
    const QString call = QStringLiteral("cancel");
    co_await step(call);
    list.status = QStringLiteral("CANCELLED");
  }

 private:
  // A copy: a member named in co_return is moved from by this compiler.
  LoadingListInfo copyOfList() const { return list; }
  QCoro::Task<void> step(QString call) {
    calls << call;
    const QString operation = call.section(QLatin1Char(' '), 0, 0);
    if (held.contains(operation)) co_await qCoro(&gate, &AnswerGate::opened);
    if (auto it = failures.find(operation); it != failures.end()) {
      const ApiException failure = it->second;
      failures.erase(it);
      throw failure;
    }
    if (auto it = brokenCalls.find(operation); it != brokenCalls.end()) {
      const std::exception_ptr failure = it->second;
      brokenCalls.erase(it);
      std::rethrow_exception(failure);
    }
  }
};

inline ScannedPicking packedPicking(qint64 id, const QString& number, const QString& warehouse,
                                    const QString& type = QStringLiteral("OUTGOING"),
                                    const QString& state = QStringLiteral("PACKED")) {
  return ScannedPicking{id, number, type, state, warehouse, QStringLiteral("CUST")};
}
