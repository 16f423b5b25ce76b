/*
 * Checks the approval repository against a scripted transport. Each test builds a fresh Fixture,
 * queues canned JSON answers or failures on the transport, and drives one repository call through
 * awaitTask. It then inspects the calls the transport recorded, or the value or exception that
 * came back. Data-driven tests cover the list path for each filter, the POST path and body of each
 * decision, and how every API error category turns into an approval failure. The record tests fix
 * the defaults for absent fields, and show that a reply that cannot be read escapes as a
 * WireError.
 */
#include <QJsonDocument>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/wire_error.h"
#include "features/approval/data/approval_repository_impl.h"
#include "features/approval/domain/approval_failure.h"
#include "support/api/scripted_transport.h"
#include "support/session/await_task.h"

// QTest::addColumn and QFETCH need these types registered with the meta-type system to hold them
// in data rows.
Q_DECLARE_METATYPE(ApprovalFilter)
Q_DECLARE_METATYPE(ApiExceptionCategory)

namespace {

// Members are built in declaration order, so the transport exists before the client that uses it,
// and the client exists before the repository that takes its approval service; reordering them
// would hand over unbuilt objects.
struct Fixture {
  ScriptedTransport transport;
  ApiClient api{transport};
  ApprovalRepositoryImpl repository{api.approvalRequestService()};
};

// The id arrives as text and lies above 2^53, so only a read that keeps all 64 bits gives it back
// exactly; every other field is absent.
const char* const kSparseRecord = R"({"items":[{"id":"9007199254740993","title":"T"}]})";
// Fills every field read into ApprovalInfo, with ids and total given as strings or numbers, plus a
// "remark" field that the expected value has no place for.
const char* const kFullRecord =
    R"({"items":[{"id":7,"title":"采购","bizType":"PURCHASE","bizRef":"PO-1","summary":"s",
                  "status":"REJECTED","applicantId":"9","comment":"no","createdAt":"2025-01-02T03:04:05Z",
                  "currentStep":2,"totalSteps":3,"remark":"not read"}],"total":"1"})";
// A status outside the set the repository reads.
const char* const kUnknownStatus = R"({"items":[{"id":"1","status":"ESCALATED"}]})";

QJsonObject parse(const char* json) {
  return QJsonDocument::fromJson(json).object();
}

}  // namespace

class TestApprovalRepository : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void listQuery_data() {
    QTest::addColumn<ApprovalFilter>("filter");
    QTest::addColumn<QString>("path");
    QTest::newRow("all") << ApprovalFilter::all << "/app/v1/approvals?page=1&pageSize=50";
    QTest::newRow("pending") << ApprovalFilter::pending
                             << "/app/v1/approvals?page=1&pageSize=50"
                                "&filter=%7B%22status%22%3A%22PENDING%22%7D";
    QTest::newRow("cancelled") << ApprovalFilter::cancelled
                               << "/app/v1/approvals?page=1&pageSize=50"
                                  "&filter=%7B%22status%22%3A%22CANCELLED%22%7D";
  }
  // No answer is queued, and the test requires the list to come back empty; only the single GET
  // and its path, with page 1 and a size of 50, are checked.
  void listQuery() {
    QFETCH(ApprovalFilter, filter);
    QFETCH(QString, path);
    Fixture f;
    QVERIFY(awaitTask(f.repository.listRequests(filter, 1)).isEmpty());
    QCOMPARE(f.transport.calls.size(), 1);
    QCOMPARE(f.transport.calls[0].method, QString("GET"));
    QCOMPARE(f.transport.calls[0].path, path);
  }

  void recordsReadWithTheirDefaults() {
    Fixture f;
    // Answers are consumed in order: the first list call gets the sparse record, the second the
    // full one.
    f.transport.answers << QJsonValue(parse(kSparseRecord)) << QJsonValue(parse(kFullRecord));
    const ApprovalInfo sparse = awaitTask(f.repository.listRequests(ApprovalFilter::all, 1)).at(0);
    QCOMPARE(sparse.id, Q_INT64_C(9007199254740993));
    // A missing status reads as PENDING and missing steps as 1 of 1, while missing text is empty
    // and missing optional fields stay nullopt.
    QCOMPARE(sparse.status, QString("PENDING"));
    QVERIFY(sparse.isPending());
    QCOMPARE(sparse.currentStep, 1);
    QCOMPARE(sparse.totalSteps, 1);
    QCOMPARE(sparse.bizType, QString());
    QCOMPARE(sparse.comment, std::nullopt);
    QCOMPARE(sparse.createdAt, std::nullopt);

    const ApprovalInfo full = awaitTask(f.repository.listRequests(ApprovalFilter::all, 1)).at(0);
    // Initialised field by field in declaration order; applicantId, sent as the string "9", must
    // compare equal to 9.
    const ApprovalInfo expected{7,
                                "采购",
                                "PURCHASE",
                                "PO-1",
                                "s",
                                "REJECTED",
                                9,
                                QString("no"),
                                QString("2025-01-02T03:04:05Z"),
                                2,
                                3};
    QCOMPARE(full, expected);
  }

  // The id travels as its decimal text; an empty comment is not sent.
  void decisionBodies_data() {
    QTest::addColumn<QString>("decision");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("approve with comment")
        << "approve"
        << "同意"
        << "/app/v1/approvals:approve" << QByteArray("{\"comment\":\"同意\",\"id\":\"7\"}");
    QTest::newRow("approve without comment")
        << "approve"
        << ""
        << "/app/v1/approvals:approve" << QByteArray("{\"id\":\"7\"}");
    QTest::newRow("reject with comment")
        << "reject"
        << "no budget"
        << "/app/v1/approvals:reject" << QByteArray("{\"comment\":\"no budget\",\"id\":\"7\"}");
    QTest::newRow("reject without comment")
        << "reject"
        << ""
        << "/app/v1/approvals:reject" << QByteArray("{\"id\":\"7\"}");
    QTest::newRow("cancel") << "cancel"
                            << ""
                            << "/app/v1/approvals:cancel" << QByteArray("{\"id\":\"7\"}");
  }
  void decisionBodies() {
    QFETCH(QString, decision);
    QFETCH(QString, comment);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    Fixture f;
    // cancel takes no comment, so its row leaves the comment column empty.
    if (decision == QLatin1String("approve"))
      awaitTask(f.repository.approve(7, comment));
    else if (decision == QLatin1String("reject"))
      awaitTask(f.repository.reject(7, comment));
    else
      awaitTask(f.repository.cancel(7));
    QCOMPARE(f.transport.calls.size(), 1);
    QCOMPARE(f.transport.calls[0].method, QString("POST"));
    QCOMPARE(f.transport.calls[0].path, path);
    // A call sent with no body compares as an empty array, which no row expects, so a missing body
    // fails the test.
    QCOMPARE(f.transport.calls[0].rawBody.value_or(QByteArray()), body);
  }

  void failuresMapByCategory_data() {
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<QString>("failure");
    QTest::newRow("auth") << ApiExceptionCategory::auth << "ApprovalUnauthorizedFailure";
    QTest::newRow("business") << ApiExceptionCategory::business << "ApprovalForbiddenFailure";
    QTest::newRow("network") << ApiExceptionCategory::network << "ApprovalNetworkFailure";
    QTest::newRow("server") << ApiExceptionCategory::server << "ApprovalNetworkFailure";
    QTest::newRow("unknown") << ApiExceptionCategory::unknown << "ApprovalUnknownFailure";
  }
  void failuresMapByCategory() {
    QFETCH(ApiExceptionCategory, category);
    QFETCH(QString, failure);
    Fixture f;
    // One failure is queued per call, so the list read and the cancel each meet the same category.
    f.transport.answers << failureOf(category) << failureOf(category);
    for (int call = 0; call < 2; ++call) {
      try {
        if (call == 0)
          awaitTask(f.repository.listRequests(ApprovalFilter::pending, 1));
        else
          awaitTask(f.repository.cancel(3));
        // Reached only when the call returned normally.
        QFAIL("no failure");
      } catch (const ApprovalFailure& e) {
        // what() carries the failure's class name: auth maps to unauthorised, business to
        // forbidden, and network and server both to the network failure.
        QCOMPARE(QString::fromUtf8(e.what()), failure);
      }
    }
  }

  // A reply that cannot be read is not a server failure: it passes out as it is.
  void anUnreadableReplyPassesThrough() {
    Fixture f;
    // The unknown status makes the record unreadable.
    f.transport.answers << QJsonValue(parse(kUnknownStatus));
    QVERIFY_THROWS_EXCEPTION(WireError,
                             awaitTask(f.repository.listRequests(ApprovalFilter::all, 1)));
  }
};

// Runs the test object under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestApprovalRepository)
#include "tst_approval_repository.moc"
