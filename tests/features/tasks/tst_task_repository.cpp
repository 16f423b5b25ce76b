/*
 * Checks how TaskRepositoryImpl talks to the warehouse task service. A RecordingTransport replies
 * with a canned JSON answer and records the method, path, body and service metadata of each
 * request. Fixture builds the API client, the auth cache over in-memory stores and the repository
 * in declaration order, each using the ones before it. The tests run listTasks, assign, start and
 * complete, then check the recorded requests or the decoded TaskInfo values.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "core/repositories/user_auth_cache.h"
#include "features/tasks/data/task_repository_impl.h"
#include "support/api/recording_transport.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"

namespace {

struct Fixture {
  MemoryPreferenceStore prefs;
  MemorySecretStore secrets;
  RecordingTransport transport;
  ApiClient api{transport};
  UserAuthCache session{prefs, secrets};
  // The repository is declared last because it takes the API client and the session, which must
  // already be built.
  TaskRepositoryImpl repository{api, session};

  void signIn(qint64 userId) {
    // Saves a test JWT whose uid claim is userId, so later claims can read that user from the
    // session.
    awaitTask(session.saveAuthInfo(makeTestJwt({{"uid", userId}}), QStringLiteral("r")));
  }
  QJsonObject lastBody() const {
    // A request without a body is parsed as JSON null, which gives an empty object rather than an
    // error.
    return QJsonDocument::fromJson(transport.last().body.value_or("null")).object();
  }
};

}  // namespace

// The task repository over the warehouse task service.
class TestTaskRepository : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The first page of 20, whatever the server says of the total; no query, no filter.
  void listAsksForTheFirstPageOnly() {
    Fixture f;
    // A total of 95 would fill 5 pages of 20, yet each call below still asks for page 1 only.
    f.transport.answerWith(QJsonObject{{"items", QJsonArray{}}, {"total", "95"}});
    runNow(f.repository.listTasks());
    runNow(f.repository.listTasks());
    QCOMPARE(f.transport.calls().size(), 2);
    for (const auto& call : f.transport.calls()) {
      QCOMPARE(call.method, QString("GET"));
      QCOMPARE(call.path, QString("/app/v1/warehouse-tasks?page=1&pageSize=20"));
      QVERIFY(!call.body);
      QCOMPARE(call.meta.service, QString("WarehouseTaskService"));
      QCOMPARE(call.meta.method, QString("List"));
    }
  }

  void replyWithoutItemsIsNoTask() {
    Fixture f;
    // A reply with a total but no items key decodes to an empty list, not an error.
    f.transport.answerWith(QJsonObject{{"total", "0"}});
    QVERIFY(runNow(f.repository.listTasks()).isEmpty());
  }

  // Fields as the screen keeps them, in the server's order: an absent SKU stays absent, an
  // empty one stays empty, and missing fields take their defaults.
  void tasksKeepWhatTheServerSent() {
    Fixture f;
    // The id 9007199254740993 is just above 2^53, so it comes out exact only if the string is read
    // as a 64-bit integer and not through a double. The unknown "remark" field is dropped.
    f.transport.answerWith(QJsonObject{
        {"items", QJsonArray{QJsonObject{{"id", "9007199254740993"},
                                         {"taskNumber", "WT-1"},
                                         {"taskType", "TASK_TYPE_MOVE"},
                                         {"status", "TASK_IN_PROGRESS"},
                                         {"priority", "2"},
                                         {"warehouseCode", "WH-SH"},
                                         {"skuCode", "SKU-1"},
                                         {"quantity", "40"},
                                         {"remark", "ignored"}},
                             QJsonObject{{"id", "2"}, {"skuCode", ""}}, QJsonObject{}}}});
    const QList<TaskInfo> tasks = runNow(f.repository.listTasks());
    QCOMPARE(tasks.size(), 3);
    const TaskInfo& full = tasks[0];
    QCOMPARE(full.id, Q_INT64_C(9007199254740993));
    QCOMPARE(full.taskNumber, QString("WT-1"));
    QCOMPARE(full.taskType, std::optional<QString>("TASK_TYPE_MOVE"));
    QCOMPARE(full.status, std::optional<QString>("TASK_IN_PROGRESS"));
    QCOMPARE(full.priority, 2);
    QCOMPARE(full.warehouseCode, QString("WH-SH"));
    QCOMPARE(full.skuCode, std::optional<QString>("SKU-1"));
    QCOMPARE(full.quantity, 40);

    // An empty SKU the server sent stays a present empty string, and an item with nothing in it
    // equals a default TaskInfo.
    QCOMPARE(tasks[1].skuCode, std::optional<QString>(QString("")));
    QVERIFY(!tasks[2].skuCode.has_value());
    QCOMPARE(tasks[2], TaskInfo{});
  }

  void unknownStatusFailsTheWholeList() {
    Fixture f;
    f.transport.answerWith(QJsonObject{
        {"items", QJsonArray{QJsonObject{{"id", "1"}}, QJsonObject{{"status", "TASK_PAUSED"}}}}});
    QVERIFY_THROWS_EXCEPTION(std::exception, runNow(f.repository.listTasks()));
  }

  // The claim names whoever is signed in when it is made, not who loaded the list; nobody
  // signed in sends 0.
  void claimReadsTheUserAtCallTime() {
    Fixture f;
    f.signIn(7);
    runNow(f.repository.listTasks());
    // User 7 is signed in before the list is read; the claim sends that id as a string.
    awaitTask(f.repository.assign(12));
    QCOMPARE(f.transport.last().method, QString("POST"));
    QCOMPARE(f.transport.last().path, QString("/app/v1/warehouse-tasks/12:assign"));
    QCOMPARE(f.lastBody(), (QJsonObject{{"assigneeUserId", "7"}}));

    // Signing in as 9 without reading the list again changes the very next claim.
    f.signIn(9);
    awaitTask(f.repository.assign(12));
    QCOMPARE(f.lastBody(), (QJsonObject{{"assigneeUserId", "9"}}));

    awaitTask(f.session.clearTokens());
    awaitTask(f.repository.assign(12));
    QCOMPARE(f.lastBody(), (QJsonObject{{"assigneeUserId", "0"}}));
  }

  void startAndCompletePostAnEmptyBody() {
    Fixture f;
    // Start and complete use "/start" and "/complete" paths, while the claim uses ":assign", and
    // both send "{}" rather than no body.
    awaitTask(f.repository.start(12));
    QCOMPARE(f.transport.last().path, QString("/app/v1/warehouse-tasks/12/start"));
    QCOMPARE(f.transport.last().body, std::optional<QByteArray>("{}"));
    QCOMPARE(f.transport.last().meta.method, QString("Start"));
    awaitTask(f.repository.complete(12));
    QCOMPARE(f.transport.last().path, QString("/app/v1/warehouse-tasks/12/complete"));
    QCOMPARE(f.transport.last().body, std::optional<QByteArray>("{}"));
    QCOMPARE(f.transport.last().meta.method, QString("Complete"));
  }
};

QTEST_MAIN(TestTaskRepository)
#include "tst_task_repository.moc"
