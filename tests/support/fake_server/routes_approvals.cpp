/*
 * Serves approvals. At install it loads generated approval requests and dictionary entries into
 * the store, then adds a dictionary lookup by typeCode, a paged approval list and three POST
 * actions. All three actions go through decide, which finds the request by the body's id and
 * requires it to be PENDING. It then rewrites the status or step, comment, approver and update
 * time and stores the record back.
 */
#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kApprovals = QStringLiteral("approvalRequests");
const QString kDictEntries = QStringLiteral("dictEntries");

// A null English label means the entry gets only a zh-CN translation, as for RETURN.
struct BizType {
  const char* code;
  const char* zh;
  const char* en;  // nullptr: no English label
};

// The business types the dictionary knows. "CONTRACT" is left out on purpose: the client shows
// its fixed name for it.
const QList<BizType>& bizTypes() {
  static const QList<BizType> list = {
      {"PURCHASE", "采购审批", "Purchase"},       {"EXPENSE", "费用报销", "Expense claim"},
      {"TRANSFER", "调拨审批", "Stock transfer"}, {"SCRAP", "报废审批", "Scrap"},
      {"QUOTATION", "报价审批", "Quotation"},     {"RETURN", "退货审批", nullptr},
  };
  return list;
}

// Ids start at "700" as decimal text and sortOrder starts at 1. The braced list is evaluated left
// to right, so the id reads order before ++order raises it: the first type gets id "700" and
// sortOrder 1.
QJsonArray dictionaryEntries() {
  QJsonArray out;
  int order = 0;
  for (const BizType& t : bizTypes()) {
    QJsonObject i18n{
        {"zh-CN", QJsonObject{{"entryLabel", QString::fromUtf8(t.zh)}, {"languageCode", "zh-CN"}}}};
    if (t.en)
      i18n.insert("en-US",
                  QJsonObject{{"entryLabel", QString::fromUtf8(t.en)}, {"languageCode", "en-US"}});
    out.append(QJsonObject{{"id", QString::number(700 + order)},
                           {"typeCode", "APPROVAL_BIZ_TYPE"},
                           {"entryValue", QString::fromUtf8(t.code)},
                           {"i18n", i18n},
                           {"isEnabled", true},
                           {"sortOrder", ++order}});
  }
  return out;
}

// Sixty requests over all four statuses, several business types (one unknown to the
// dictionary), Chinese and English titles, some of several steps. Listed newest first.
QJsonArray approvalRequests() {
  // The tables cycle with different periods (status by i%6, type by i%7, English when i%3 is 1,
  // applicant by i%3), so the sixty records mix them. "CONTRACT" has no dictionary entry.
  static const char* const statuses[] = {"PENDING",  "APPROVED", "PENDING",
                                         "REJECTED", "PENDING",  "CANCELLED"};
  static const char* const codes[] = {"PURCHASE", "EXPENSE",   "TRANSFER", "CONTRACT",
                                      "SCRAP",    "quotation", "RETURN"};
  static const char* const titlesZh[] = {"采购申请：办公耗材", "差旅费用报销", "仓间调拨 A→B",
                                         "供应商年度合同",     "过期物料报废", "客户报价单复核",
                                         "客户退货入库"};
  static const char* const titlesEn[] = {
      "Purchase of packing tape", "Travel expenses, trade fair", "Transfer between warehouses",
      "Annual carrier contract",  "Scrap of damaged pallets",    "Quotation review",
      "Customer return"};
  static const char* const applicants[] = {"7", "9", "1"};
  QJsonArray out;
  for (int i = 0; i < 60; ++i) {
    const int kind = i % 7;
    const bool english = i % 3 == 1;
    // A request has three steps when i%5 is 0, else two when i%4 is 0, else one: i=20 gives 3, i=8
    // gives 2 and i=7 gives 1.
    const int steps = i % 5 == 0 ? 3 : (i % 4 == 0 ? 2 : 1);
    const QString status = QString::fromLatin1(statuses[i % 6]);
    // A pending request stands at step 1+(i/5)%steps, and the others stand at their last step. For
    // example, i=20 is PENDING (20%6 is 2) with 3 steps, so it stands at step 1+4%3, which is 2.
    const int step = status == QLatin1String("PENDING") ? 1 + (i / 5) % steps : steps;
    QJsonObject r{
        {"id", QString::number(5001 + i)},
        {"tenantId", "1"},
        {"title", english ? QString::fromUtf8(titlesEn[kind]) : QString::fromUtf8(titlesZh[kind])},
        {"bizType", QString::fromLatin1(codes[kind])},
        {"bizRef", QStringLiteral("AP-2025-%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
        {"summary", english ? QStringLiteral("Amount %1.00 CNY, see attachment").arg(120 + 37 * i)
                            : QStringLiteral("金额 %1.00 元，详见附件").arg(120 + 37 * i)},
        {"status", status},
        {"applicantId", QString::fromLatin1(applicants[i % 3])},
        {"createdAt", QStringLiteral("2025-%1-%2T%3:15:00Z")
                          .arg(1 + i / 28, 2, 10, QLatin1Char('0'))
                          .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                          .arg(8 + i % 10, 2, 10, QLatin1Char('0'))},
        {"currentStep", step},
        {"totalSteps", steps},
    };
    if (status != QLatin1String("PENDING") && status != QLatin1String("CANCELLED"))
      r.insert("comment", status == QLatin1String("APPROVED") ? QStringLiteral("同意")
                                                              : QStringLiteral("预算不足"));
    // Records 10, 21, 32, 43 and 54 are left without a summary field.
    if (i % 11 == 10) r.remove("summary");
    out.append(r);
  }
  return out;
}

enum class Decision { approve, reject, cancel };

// The id is read from the body as decimal text. A numeric JSON id, a missing id or an unknown id
// all answer 404.
FakeResponse decide(FakeWmsServer& server, FakeCall& c, Decision decision) {
  FakeStore& store = server.store();
  const QJsonObject body = c.request.jsonBody().value_or(QJsonObject());
  bool ok = false;
  const qint64 id = body.value(QStringLiteral("id")).toString().toLongLong(&ok);
  const auto found = ok ? store.find(kApprovals, id) : std::nullopt;
  if (!found)
    return FakeResponse::notFound({QStringLiteral("审批单"), QStringLiteral("approval request")});
  QJsonObject r = *found;
  // Only a PENDING request may be decided; any other status answers 400 INVALID_STATE and leaves
  // the record unchanged.
  if (r.value(QStringLiteral("status")).toString() != QLatin1String("PENDING")) {
    return FakeResponse::error(400, QStringLiteral("INVALID_STATE"),
                               {QStringLiteral("审批单 %1 不是待审批状态").arg(id),
                                QStringLiteral("approval request %1 is not pending").arg(id)});
  }
  // Missing step fields count as 1, so such a request is approved in one call.
  const int step = r.value(QStringLiteral("currentStep")).toInt(1);
  const int steps = r.value(QStringLiteral("totalSteps")).toInt(1);
  // Approving step 1 of 3 only moves currentStep to 2, and the status becomes APPROVED when the
  // last step is approved. Reject and cancel end the request at any step.
  switch (decision) {
    case Decision::approve:
      // A request of several steps moves on until its last step is approved.
      if (step < steps)
        r.insert(QStringLiteral("currentStep"), step + 1);
      else
        r.insert(QStringLiteral("status"), QStringLiteral("APPROVED"));
      break;
    case Decision::reject:
      r.insert(QStringLiteral("status"), QStringLiteral("REJECTED"));
      break;
    case Decision::cancel:
      r.insert(QStringLiteral("status"), QStringLiteral("CANCELLED"));
      break;
  }
  // The comment is replaced only when the body has one; otherwise any earlier comment stays.
  if (body.contains(QStringLiteral("comment")))
    r.insert(QStringLiteral("comment"), body.value(QStringLiteral("comment")));
  // The approver is the signed-in caller, and update then replaces the stored record with the same
  // id.
  r.insert(QStringLiteral("approverId"), QString::number(c.userId));
  r.insert(QStringLiteral("updatedAt"), FakeStore::now());
  store.update(kApprovals, r);
  return FakeResponse::json({});
}

}  // namespace

void installApprovalRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  store.load({{kApprovals, approvalRequests()}, {kDictEntries, dictionaryEntries()}});

  // The typeCode is compared in full with each entry, so an unknown code answers an empty items
  // list rather than 404.
  r.add("GET", "/app/v1/dict/entries/by-type-code", [&store](FakeCall& c) {
    const QString code =
        c.request.query.queryItemValue(QStringLiteral("typeCode"), QUrl::FullyDecoded);
    QJsonArray items;
    for (const QJsonValue& v : store.all(kDictEntries))
      if (v.toObject().value(QStringLiteral("typeCode")).toString() == code) items.append(v);
    return FakeResponse::json({{"items", items}});
  });
  r.add("GET", "/app/v1/approvals", [&store](FakeCall& c) {
    FakeSaid error;
    // A query or filter text that is not a JSON object is answered with 400 and the message from
    // listPage.
    const auto page = store.listPage(kApprovals, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });
  r.add("POST", "/app/v1/approvals:approve",
        [&server](FakeCall& c) { return decide(server, c, Decision::approve); });
  r.add("POST", "/app/v1/approvals:reject",
        [&server](FakeCall& c) { return decide(server, c, Decision::reject); });
  r.add("POST", "/app/v1/approvals:cancel",
        [&server](FakeCall& c) { return decide(server, c, Decision::cancel); });
}
