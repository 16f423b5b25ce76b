/*
 * Seeds the store with cycle-count plans and tasks and serves three routes over them: a page of
 * the caller's tenant's plans, the tasks of one plan, and submitting a count for one task. Plans
 * and tasks sit in the store under the two collection names below, and tasks point at their plan
 * through a string planId. The plan counters are worked out from the task seeds once at seeding.
 * After that, only a task's first count changes its plan, by raising countedTasks.
 */
#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

// Store collection names shared by the seeding code and every route, so they must match what
// sampleCycleCounts returns.
const QString kPlans = QStringLiteral("cycleCountPlans");
const QString kTasks = QStringLiteral("cycleCountTasks");

// Counters start at zero here; sampleCycleCounts overwrites all three from the task seeds.
QJsonObject plan(const char* id, const char* number, const QString& name, const char* status,
                 const char* type) {
  return {{"id", QLatin1String(id)},
          {"planNumber", QLatin1String(number)},
          {"name", name},
          {"status", QLatin1String(status)},
          {"countType", QLatin1String(type)},
          {"warehouseCode", QStringLiteral("WH-SH")},
          {"totalTasks", 0},
          {"countedTasks", 0},
          {"varianceCount", 0},
          {"tenantId", QStringLiteral("1")}};
}

// Plain seed data that task() turns into a stored task record; aggregate order follows the field
// order, so the optional counted must come before confirmed.
struct TaskSeed {
  const char* id;
  const char* planId;
  const char* locationId;
  const char* location;
  const char* sku;
  qint64 expected;
  bool blind;
  // Counted tasks: what was counted; pending ones none.
  std::optional<qint64> counted;
  bool confirmed = false;  // counted, and the count confirmed: no longer open to a count
};

// Status is derived in steps: PENDING by default, COUNTED with countedQty and varianceQty when a
// count is given, then CONFIRMED on top while the count fields stay. For example, 9204 with
// expected 10 and counted 12 gives varianceQty "2", and 9206 with 6 and 4 gives "-2".
QJsonObject task(const TaskSeed& s) {
  QJsonObject out{{"id", QLatin1String(s.id)},
                  {"planId", QLatin1String(s.planId)},
                  {"locationId", QLatin1String(s.locationId)},
                  {"locationName", QLatin1String(s.location)},
                  {"skuCode", QLatin1String(s.sku)},
                  {"expectedQty", QString::number(s.expected)},
                  {"blind", s.blind},
                  {"status", QStringLiteral("PENDING")},
                  {"tenantId", QStringLiteral("1")}};
  if (s.counted) {
    out.insert("status", QStringLiteral("COUNTED"));
    out.insert("countedQty", QString::number(*s.counted));
    out.insert("varianceQty", QString::number(*s.counted - s.expected));
    out.insert("countedBy", QStringLiteral("7"));
  }
  // Checked last so it overrides COUNTED; a confirmed seed keeps its countedQty and varianceQty.
  if (s.confirmed) out.insert("status", QStringLiteral("CONFIRMED"));
  return out;
}

// Three plans in their order on the server (a draft first, then two in progress, the second of
// them blind, and a completed one); tasks pending, counted and confirmed at several locations,
// two pending tasks of the first plan in progress sharing a SKU. They belong to the demo tenant.
QJsonObject sampleCycleCounts() {
  QJsonArray plans = {
      plan("9101", "CC-2026-0001", QStringLiteral("季度全盘 A 区"), "DRAFT", "FULL"),
      plan("9102", "CC-2026-0002", QStringLiteral("Monthly count zone B"), "IN_PROGRESS", "FULL"),
      plan("9103", "CC-2026-0003", QStringLiteral("高值区盲盘"), "IN_PROGRESS", "BLIND"),
      plan("9104", "CC-2025-0042", QStringLiteral("Year-end count"), "COMPLETED", "FULL"),
  };
  // This order is the order the tasks route returns. 9206 has an empty location name, and 9211 is
  // not blind although its plan is a blind count.
  const QList<TaskSeed> seeds = {
      {"9201", "9102", "301", "B-01-01", "SKU-1001", 40, false, std::nullopt},
      {"9202", "9102", "302", "B-01-02", "SKU-1002", 12, false, std::nullopt},
      {"9203", "9102", "303", "B-02-01", "SKU-1001", 8, false, std::nullopt},
      {"9204", "9102", "304", "B-02-02", "SKU-1003", 10, false, 12},
      {"9205", "9102", "305", "B-03-01", "SKU-1004", 25, false, 25},
      {"9206", "9102", "306", "", "SKU-1005", 6, false, 4},
      {"9207", "9102", "307", "B-03-03", "SKU-1006", 100, false, std::nullopt},
      {"9208", "9103", "401", "V-01-01", "SKU-9001", 37, true, std::nullopt},
      {"9209", "9103", "402", "V-01-02", "SKU-9002", 5, true, std::nullopt},
      {"9210", "9103", "403", "V-02-01", "SKU-9003", 18, true, 17},
      {"9211", "9103", "404", "V-02-02", "SKU-9004", 3, false, std::nullopt},
      {"9213", "9103", "405", "V-03-01", "SKU-9005", 12, true, 11, true},
      {"9212", "9104", "501", "C-01-01", "SKU-1001", 30, false, 30},
  };
  QJsonArray tasks;
  for (const TaskSeed& seed : seeds) tasks.append(task(seed));
  // Each plan's numbers follow from its tasks.
  for (int i = 0; i < plans.size(); ++i) {
    QJsonObject p = plans[i].toObject();
    int total = 0, counted = 0, variance = 0;
    for (const TaskSeed& seed : seeds) {
      if (p.value("id").toString() != QLatin1String(seed.planId)) continue;
      ++total;
      if (seed.counted) ++counted;
      if (seed.counted && *seed.counted != seed.expected) ++variance;
    }
    p.insert("totalTasks", total);
    p.insert("countedTasks", counted);
    p.insert("varianceCount", variance);
    // p is a copy of the array element, so the updated object has to be written back into its
    // slot.
    plans[i] = p;
  }
  // Keyed by collection name, the shape store.load takes.
  return {{kPlans, plans}, {kTasks, tasks}};
}

// A JSON number is used as is; QJsonValue::toInteger returns 0 for a fractional one. Anything else
// goes through its string form, so a numeric string parses, and null, bool or a missing value
// (empty string) give nullopt.
std::optional<qint64> integerOf(const QJsonValue& v) {
  if (v.isDouble()) return v.toInteger();
  bool ok = false;
  const qint64 n = v.toString().toLongLong(&ok);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

// Routes capture the store by reference, so the server's store must outlive them. Sample data
// loads only when the plans collection is empty, which keeps plans already in the store.
void installCycleCountRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  if (store.all(kPlans).isEmpty()) store.load(sampleCycleCounts());

  // The plans of the user's tenant in the server's order, one page of `pageSize`. A platform
  // user (signed in without a tenant) has none.
  r.add("GET", "/app/v1/cycle-count-plans", [&store](FakeCall& c) {
    // The caller counts as a tenant user only if their user record exists and has a non-empty
    // tenantCode; a missing user also sees no plans.
    const auto user = store.find(QStringLiteral("users"), c.userId);
    const bool tenant = user && !user->value(QStringLiteral("tenantCode")).toString().isEmpty();
    const QJsonArray all = tenant ? store.all(kPlans) : QJsonArray();
    // A missing or non-numeric pageSize reads as 0, which means no limit. Only the first page is
    // ever returned, while total counts every plan. With pageSize 2, items holds 9101 and 9102 and
    // total is "4".
    const int pageSize = c.request.query.queryItemValue(QStringLiteral("pageSize")).toInt();
    QJsonArray items;
    for (const QJsonValue& v : all)
      if (pageSize <= 0 || items.size() < pageSize) items.append(v);
    return FakeResponse::json({{"items", items}, {"total", QString::number(all.size())}});
  });

  // No tenant check here. planId is required and compared as a string, status is an optional exact
  // filter, and total is just the number of items returned (no paging).
  r.add("GET", "/app/v1/cycle-count-tasks", [&store](FakeCall& c) {
    const QString planId = c.request.query.queryItemValue(QStringLiteral("planId"));
    const QString status = c.request.query.queryItemValue(QStringLiteral("status"));
    if (planId.isEmpty())
      return FakeResponse::badRequest(
          {QStringLiteral("缺少盘点计划"), QStringLiteral("planId is required")});
    QJsonArray items;
    for (const QJsonValue& v : store.all(kTasks)) {
      const QJsonObject t = v.toObject();
      if (t.value("planId").toString() != planId) continue;
      if (!status.isEmpty() && t.value("status").toString() != status) continue;
      items.append(t);
    }
    return FakeResponse::json({{"items", items}, {"total", QString::number(items.size())}});
  });

  // A count moves the task to COUNTED and raises its plan's counted number; a task counted
  // already takes the newer count. A count beyond the amount limit, a confirmed task, or a plan
  // no longer in progress, refuses.
  r.add("POST", "/app/v1/cycle-count-tasks/{id}:submit-count", [&store](FakeCall& c) {
    // Order of refusals: 404 unknown task, 400 amount refused, 400 missing or negative count, 409
    // plan not in progress, 409 task confirmed. A confirmed task in a completed plan therefore
    // gets PLAN_NOT_IN_PROGRESS.
    const auto id = c.idParam();
    auto found = id ? store.find(kTasks, *id) : std::nullopt;
    if (!found)
      return FakeResponse::notFound(
          {QStringLiteral("盘点任务"), QStringLiteral("cycle count task")});
    const QJsonObject body = c.request.jsonBody().value_or(QJsonObject());
    // amountRefusal judges the raw countedQty value before it is parsed; a non-empty answer ends
    // the call with 400 AMOUNT_OUT_OF_RANGE.
    if (const FakeSaid beyond =
            amountRefusal(body.value(QStringLiteral("countedQty")), QStringLiteral("countedQty"));
        beyond)
      return FakeResponse::error(400, QStringLiteral("AMOUNT_OUT_OF_RANGE"), beyond);
    // countedQty may be a JSON number or a numeric string; absent, unparsable or below zero is
    // refused. Zero is accepted.
    const auto counted = integerOf(body.value(QStringLiteral("countedQty")));
    if (!counted || *counted < 0)
      return FakeResponse::badRequest(
          {QStringLiteral("盘点数量不能小于 0"), QStringLiteral("countedQty must be 0 or more")});
    // The stored planId is a string; one that does not parse is looked up as plan 0.
    const qint64 planId = integerOf(found->value("planId")).value_or(0);
    auto owner = store.find(kPlans, planId);
    if (!owner || owner->value("status").toString() != QLatin1String("IN_PROGRESS"))
      return FakeResponse::error(409, QStringLiteral("PLAN_NOT_IN_PROGRESS"),
                                 {QStringLiteral("盘点计划未在进行中"),
                                  QStringLiteral("the count plan is not in progress")});
    // Read before the task is overwritten, so the step below can tell a first count (PENDING) from
    // a recount.
    const QString status = found->value("status").toString();
    if (status == QLatin1String("CONFIRMED"))
      return FakeResponse::error(
          409, QStringLiteral("TASK_CONFIRMED"),
          {QStringLiteral("盘点任务已确认，不能再提交"),
           QStringLiteral("the count task is confirmed and takes no more counts")});
    // Variance is counted minus expected; for example, expected 40 and counted 37 gives "-3".
    const qint64 expected = integerOf(found->value("expectedQty")).value_or(0);
    found->insert("status", QStringLiteral("COUNTED"));
    found->insert("countedQty", QString::number(*counted));
    found->insert("varianceQty", QString::number(*counted - expected));
    found->insert("countedBy", QString::number(c.userId));
    found->insert("countedAt", FakeStore::now());
    // A recount without a remark drops the remark of the earlier count instead of keeping it.
    if (body.contains(QStringLiteral("remark")))
      found->insert("remark", body.value(QStringLiteral("remark")));
    else
      found->remove("remark");
    store.update(kTasks, *found);
    // Only a first count raises countedTasks; a recount of a COUNTED task leaves the plan as it
    // is.
    if (status == QLatin1String("PENDING")) {
      owner->insert("countedTasks", owner->value("countedTasks").toInt() + 1);
      store.update(kPlans, *owner);
    }
    return FakeResponse::json({});
  });
}
