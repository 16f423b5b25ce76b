/*
 * Serves the warehouse-task endpoints of the fake server over the "warehouseTasks" collection: a
 * paged list and three status steps, assign, start and complete. The steps share one handler built
 * from the kSteps table, and each is registered under its own route with its Step copied into the
 * lambda. A step checks that the task exists and is in the step's from status. Where required it
 * also checks that the caller is the assignee, then stores the new status and publishes a
 * warehouse-task.status event addressed to the caller.
 */
#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kTasks = QStringLiteral("warehouseTasks");

// Thirty tasks of every type and status, in a plausible mix: open ones to claim, some assigned
// to or started by the demo users (7 picker, 9 checker), done and cancelled ones, tasks without
// a SKU and with an empty one, and priorities 1 to 3 and beyond.
void seedTasks(FakeStore& store) {
  static const char* const kTypes[] = {"TASK_TYPE_PICK", "TASK_TYPE_PUTAWAY", "TASK_TYPE_REPLENISH",
                                       "TASK_TYPE_MOVE"};
  static const char* const kStatuses[] = {"TASK_OPEN",        "TASK_ASSIGNED", "TASK_OPEN",
                                          "TASK_IN_PROGRESS", "TASK_DONE",     "TASK_CANCELLED"};
  static const char* const kSkus[] = {"SKU-1001", "SKU-1002", "SKU-2001", "SKU-2002", "SKU-3001"};
  static const char* const kRemarks[] = {"拣货至出库暂存区", "Putaway to A-01-02", "补货至拣货位",
                                         "Move to overflow zone"};
  // Worked example: i = 3 gives WT-20240004, TASK_TYPE_MOVE, TASK_IN_PROGRESS, priority 4, WH-SH,
  // SKU-2002, quantity 112 and assignee 9.
  for (int i = 0; i < 30; ++i) {
    const QString status = QLatin1String(kStatuses[i % 6]);
    QJsonObject task{
        {"taskNumber", QStringLiteral("WT-2024%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
        {"taskType", QLatin1String(kTypes[i % 4])},
        {"status", status},
        {"priority", QString::number(i % 5 + 1)},
        {"warehouseCode", i % 3 == 2 ? QStringLiteral("WH-SZ") : QStringLiteral("WH-SH")},
        {"quantity", QString::number((i * 37) % 180 + 1)},
        {"remark", QLatin1String(kRemarks[i % 4])},
        {"tenantId", QStringLiteral("1")}};
    // i % 10 == 6 stores an empty skuCode and i % 10 == 9 leaves it out, so tasks WT-20240007 and
    // WT-20240010 show the two cases.
    if (i % 10 == 6) {
      task.insert(QStringLiteral("skuCode"), QString());
    } else if (i % 10 != 9) {
      task.insert(QStringLiteral("skuCode"), QLatin1String(kSkus[i % 5]));
    }
    // Assigned, in-progress and done tasks get an assignee, user 7 when i % 4 is 0 or 1 and user 9
    // otherwise; open and cancelled tasks have none.
    if (status != QLatin1String("TASK_OPEN") && status != QLatin1String("TASK_CANCELLED"))
      task.insert(QStringLiteral("assigneeUserId"),
                  i % 4 < 2 ? QStringLiteral("7") : QStringLiteral("9"));
    store.insert(kTasks, task);
  }
}

// Linear scan of the users collection, comparing each record's id through FakeStore::idOf.
bool isDemoUser(const FakeStore& store, qint64 userId) {
  for (const QJsonValue& u : store.all(QStringLiteral("users")))
    if (FakeStore::idOf(u.toObject()) == userId) return true;
  return false;
}

// One step of a task: the status it needs and the one it leads to. Starting and finishing are
// for the task's assignee only.
struct Step {
  const char* pattern;
  const char* from;
  const char* to;
  const char* done;  // the event title's verb
  // When false, the step takes the new assignee from the request body instead of checking the
  // caller.
  bool assigneeOnly;
};

const Step kSteps[] = {
    {"/app/v1/warehouse-tasks/{id}:assign", "TASK_OPEN", "TASK_ASSIGNED", "已领取", false},
    {"/app/v1/warehouse-tasks/{id}/start", "TASK_ASSIGNED", "TASK_IN_PROGRESS", "已开始", true},
    {"/app/v1/warehouse-tasks/{id}/complete", "TASK_IN_PROGRESS", "TASK_DONE", "已完成", true},
};

}  // namespace

void installTaskRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  if (store.all(kTasks).isEmpty()) seedTasks(store);

  r.add("GET", "/app/v1/warehouse-tasks", [&store](FakeCall& c) {
    FakeSaid error;
    const auto page = store.listPage(kTasks, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });

  for (const Step& step : kSteps) {
    // step is captured by value, so each registered handler keeps its own row of the table.
    r.add("POST", QLatin1String(step.pattern), [&server, &store, step](FakeCall& c) {
      const auto id = c.idParam();
      const auto found = id ? store.find(kTasks, *id) : std::nullopt;
      if (!found) return FakeResponse::notFound({QStringLiteral("任务"), QStringLiteral("task")});
      const QString number = found->value(QStringLiteral("taskNumber")).toString();
      const QString status = found->value(QStringLiteral("status")).toString();
      // The from status must match exactly, so steps cannot be skipped or repeated: completing an
      // assigned task, or assigning it again, gets INVALID_STATE.
      if (status != QLatin1String(step.from)) {
        return FakeResponse::error(
            400, QStringLiteral("INVALID_STATE"),
            {QStringLiteral("任务 %1 当前状态为 %2，不能执行此操作").arg(number, status),
             QStringLiteral("task %1 is %2: not possible now").arg(number, status)});
      }
      QJsonObject updated = *found;
      const QString assignee = found->value(QStringLiteral("assigneeUserId")).toString();
      // The caller's id is compared as a decimal string with the stored assigneeUserId; a task
      // with no assignee reads as an empty string and never matches.
      if (step.assigneeOnly && assignee != QString::number(c.userId)) {
        return FakeResponse::error(400, QStringLiteral("NOT_ASSIGNEE"),
                                   {QStringLiteral("任务 %1 已派发给其他人").arg(number),
                                    QStringLiteral("task %1 is someone else's").arg(number)});
      }
      if (!step.assigneeOnly) {
        const auto body = c.request.jsonBody();
        // The assignee must be sent as a string: a missing body or key, or a JSON number, reads as
        // 0 and is refused unless a user with id 0 is stored.
        const qint64 userId =
            body ? body->value(QStringLiteral("assigneeUserId")).toString().toLongLong() : 0;
        if (!isDemoUser(store, userId)) {
          return FakeResponse::error(400, QStringLiteral("INVALID_ASSIGNEE"),
                                     {QStringLiteral("无效的领取人 %1").arg(userId),
                                      QStringLiteral("no such assignee %1").arg(userId)});
        }
        // The new assignee may be any known user, not only the caller.
        updated.insert(QStringLiteral("assigneeUserId"), QString::number(userId));
      }
      updated.insert(QStringLiteral("status"), QLatin1String(step.to));
      updated.insert(QStringLiteral("updatedBy"), QString::number(c.userId));
      updated.insert(QStringLiteral("updatedAt"), FakeStore::now());
      store.update(kTasks, updated);
      // The title joins the task number with the step's verb; userIds holds only the caller.
      server.publishEvent(
          {{"type", QStringLiteral("warehouse-task.status")},
           {"title", QStringLiteral("任务 %1 %2").arg(number, QString::fromUtf8(step.done))},
           {"taskId", found->value(QStringLiteral("id"))},
           {"userIds", QJsonArray{c.userId}}});
      return FakeResponse::json({});
    });
  }
}
