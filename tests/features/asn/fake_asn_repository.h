#pragma once

#include <QMap>
#include <QStringList>
#include <exception>

#include "features/asn/domain/asn_failure.h"
#include "features/asn/domain/asn_repository.h"
#include "support/async/held_answers.h"

// Notices from memory. Records every call ("list 2 20 kw ASN_DRAFT", "get 7", "number ASN-1",
// "receive 7 WH-SH 2", "putaway 7 1", "declare 7 2", "locations"); an error set for a kind of
// call is thrown by every such call until cleared. With `holdLists` or `holdGets` set, those
// calls wait until the test settles them by their number (from 0 for each kind).
class FakeAsnRepository : public AsnRepository {
 public:
  QCoro::Task<QList<AsnInfo>> listAsns(int pageSize, int page, QString keyword,
                                       QString status) override {
    calls << QStringLiteral("list %1 %2 %3 %4")
                 .arg(page)
                 .arg(pageSize)
                 .arg(keyword, status)
                 .trimmed();
    const int call = listCalls++;
    if (holdLists) co_await heldLists.answer(call);
    if (listError) std::rethrow_exception(listError);
    co_return pages.value(keyword).value(page);
  }
  QCoro::Task<AsnInfo> getById(qint64 id) override {
    calls << QStringLiteral("get %1").arg(id);
    const int call = getCalls++;
    if (holdGets) co_await heldGets.answer(call);
    if (getError) std::rethrow_exception(getError);
    co_return notices.value(id);
  }
  QCoro::Task<AsnInfo> getByNumber(QString number) override {
    calls << QStringLiteral("number %1").arg(number);
    if (numberError) std::rethrow_exception(numberError);
    for (const AsnInfo& asn : notices)
      if (asn.number == number) co_return asn;
    throw AsnNotFoundFailure();
  }
  QCoro::Task<qint64> receive(qint64 asnId, QString warehouseCode, QList<ReceiveLineDraft> lines,
                              bool) override {
    calls << QStringLiteral("receive %1 %2 %3").arg(asnId).arg(warehouseCode).arg(lines.size());
    if (holdActions) co_await heldActions.answer(actionCalls++);
    if (actionError) std::rethrow_exception(actionError);
    co_return 99;
  }
  QCoro::Task<qint64> putaway(qint64 asnId, QList<PutawayLineDraft> lines, bool) override {
    calls << QStringLiteral("putaway %1 %2").arg(asnId).arg(lines.size());
    if (actionError) std::rethrow_exception(actionError);
    co_return 98;
  }
  QCoro::Task<void> confirmDeclareNames(qint64 asnId, QList<DeclareNameLine> lines) override {
    calls << QStringLiteral("declare %1 %2").arg(asnId).arg(lines.size());
    if (actionError) std::rethrow_exception(actionError);
    co_return;
  }
  QCoro::Task<QList<ArrivalMatchInfo>> listArrivalMatches(qint64 asnId) override {
    calls << QStringLiteral("matches %1").arg(asnId);
    co_return {};
  }
  QCoro::Task<QList<LocationInfo>> listLocations(QString warehouseCode) override {
    locationsAskedFor = warehouseCode;
    calls << QStringLiteral("locations");
    if (locationsError) std::rethrow_exception(locationsError);
    // A copy: QCoro moves what co_return names, which would empty the member.
    QList<LocationInfo> answer = locations;
    co_return answer;
  }

  QStringList calls;
  // The warehouse the last location read was for.
  QString locationsAskedFor;
  // By keyword, then by page.
  QMap<QString, QMap<int, QList<AsnInfo>>> pages;
  QMap<qint64, AsnInfo> notices;
  QList<LocationInfo> locations;
  std::exception_ptr listError, getError, numberError, actionError, locationsError;
  bool holdLists = false;
  bool holdGets = false;
  bool holdActions = false;
  int listCalls = 0;
  int getCalls = 0;
  int actionCalls = 0;
  HeldAnswers<int> heldLists;
  HeldAnswers<int> heldGets;
  HeldAnswers<int> heldActions;
};

inline AsnInfo makeAsn(qint64 id, const QString& number = {}) {
  AsnInfo asn;
  asn.id = id;
  asn.number = number.isEmpty() ? QStringLiteral("ASN-%1").arg(id) : number;
  asn.warehouseCode = QStringLiteral("WH-SH");
  asn.status = QStringLiteral("ASN_RECEIVING");
  return asn;
}

inline QList<AsnInfo> asnsFrom(int first, int count) {
  QList<AsnInfo> out;
  for (int i = 0; i < count; ++i) out << makeAsn(first + i);
  return out;
}
