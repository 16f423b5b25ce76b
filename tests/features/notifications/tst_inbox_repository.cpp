/*
 * Tests the inbox repository over a scripted transport that hands out queued answers in order,
 * each either a JSON value or an exception to throw. It checks how a notification record becomes
 * an InboxItem, including defaults and ids too large for a double. It also checks the requests for
 * listing one page and marking entries read, and how API failure categories map to the two inbox
 * failures. A reply the reader rejects is expected to escape as a WireError rather than as an
 * inbox failure.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <variant>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/notification.h"
#include "api/client_transport.h"
#include "api/wire_error.h"
#include "core/transport/http/api_exception.h"
#include "features/notifications/data/inbox_repository_impl.h"
#include "features/notifications/domain/inbox_failure.h"
#include "support/api/scripted_transport.h"
#include "support/session/await_task.h"

// Needed because the failure table stores the category in a data column.
Q_DECLARE_METATYPE(ApiExceptionCategory)

namespace {

// Declaration order builds the transport, then the client, then the repository over the client's
// notification service.
struct Fixture {
  ScriptedTransport transport;
  ApiClient api{transport};
  InboxRepositoryImpl repository{api.notificationService()};
};

// Returns its argument unchanged; it only lets table rows build a record from a braced field list.
QJsonObject record(const QJsonObject& fields) {
  return fields;
}

}  // namespace

class TestInboxRepository : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void fromDtoFillsDefaults_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("unread");
    QTest::addColumn<bool>("hasTimes");
    // An empty record yields id zero, empty texts, status SENT, unread, and neither time.
    QTest::newRow("nothing given") << QJsonObject() << qint64(0) << ""
                                   << ""
                                   << "SENT" << true << false;
    // The id arrives as a string above 2^53, where a double would lose the last digit, so an exact
    // match proves it is parsed as an integer; readAt "x" still counts as present.
    QTest::newRow("received, beyond 2^53") << record({{"id", "9007199254740993"},
                                                      {"title", "到货"},
                                                      {"content", "A 区"},
                                                      {"status", "RECEIVED"},
                                                      {"createdAt", "2024-05-01T08:30:00Z"},
                                                      {"readAt", "x"}})
                                           << qint64(9007199254740993) << "到货"
                                           << "A 区"
                                           << "RECEIVED" << true << true;
    QTest::newRow("read") << record({{"id", 7}, {"status", "READ"}}) << qint64(7) << ""
                          << ""
                          << "READ" << false << false;
    // DELETED and REVOKED are kept as given yet count as read.
    QTest::newRow("deleted counts as read")
        << record({{"id", 8}, {"status", "DELETED"}}) << qint64(8) << ""
        << ""
        << "DELETED" << false << false;
    QTest::newRow("revoked counts as read")
        << record({{"id", 9}, {"status", "REVOKED"}}) << qint64(9) << ""
        << ""
        << "REVOKED" << false << false;
  }
  void fromDtoFillsDefaults() {
    QFETCH(QJsonObject, json);
    const InboxItem item =
        inboxItemFromDto(Internal_messageServiceV1InternalMessageRecipient::fromJson(json));
    QTEST(item.id, "id");
    QTEST(item.title, "title");
    QTEST(item.content, "content");
    QTEST(item.status, "status");
    QTEST(item.isUnread(), "unread");
    QFETCH(bool, hasTimes);
    QCOMPARE(item.createdAt.has_value(), hasTimes);
    QCOMPARE(item.readAt.has_value(), hasTimes);
    if (hasTimes) QCOMPARE(*item.createdAt, QString("2024-05-01T08:30:00Z"));
  }

  // One page: GET with page and page size only, the items in reply order; a reply without items
  // is an empty page.
  void listsOnePage() {
    Fixture f;
    // Two answers are queued: the first serves page 2, the second, without items, serves page 1.
    f.transport.answers << QJsonValue(QJsonObject{
        {"items", QJsonArray{QJsonObject{{"id", "3"}, {"title", "b"}}, QJsonObject{{"id", "2"}}}},
        {"total", "45"}});
    f.transport.answers << QJsonValue(QJsonObject{{"total", "0"}});
    const QList<InboxItem> page = awaitTask(f.repository.listInbox(2));
    QCOMPARE(f.transport.calls.first().method, QString("GET"));
    // Page size is fixed at 20, and no other query item is sent.
    QCOMPARE(f.transport.calls.first().path, QString("/app/v1/notifications?page=2&pageSize=20"));
    QCOMPARE(page.size(), 2);
    // String ids in the reply come out as numbers, in reply order.
    QCOMPARE(page.at(0).id, 3);
    QCOMPARE(page.at(1).id, 2);
    QVERIFY(awaitTask(f.repository.listInbox(1)).isEmpty());
  }

  void marksRead_data() {
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QByteArray>("body");
    // Ids go out as JSON strings, not numbers.
    QTest::newRow("one") << QList<qint64>{7} << QByteArray(R"({"recipientIds":["7"]})");
    QTest::newRow("two") << QList<qint64>{3, 4} << QByteArray(R"({"recipientIds":["3","4"]})");
    // An empty id list sends an empty object, with no recipientIds key.
    QTest::newRow("all") << QList<qint64>{} << QByteArray("{}");
  }
  void marksRead() {
    QFETCH(QList<qint64>, ids);
    Fixture f;
    awaitTask(f.repository.markAsRead(ids));
    QCOMPARE(f.transport.calls.size(), 1);
    QCOMPARE(f.transport.calls.first().method, QString("POST"));
    QCOMPARE(f.transport.calls.first().path, QString("/app/v1/notifications:markRead"));
    // A request without a body compares as an empty byte array.
    QTEST(f.transport.calls.first().rawBody.value_or(QByteArray()), "body");
  }

  void failureMapping_data() {
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<bool>("network");
    // Only network and server failures become InboxNetworkFailure; every other category listed
    // becomes InboxUnknownFailure.
    QTest::newRow("network") << ApiExceptionCategory::network << true;
    QTest::newRow("server") << ApiExceptionCategory::server << true;
    QTest::newRow("auth") << ApiExceptionCategory::auth << false;
    QTest::newRow("business") << ApiExceptionCategory::business << false;
    QTest::newRow("unknown") << ApiExceptionCategory::unknown << false;
  }
  // Both calls map the category alike.
  void failureMapping() {
    QFETCH(ApiExceptionCategory, category);
    QFETCH(bool, network);
    Fixture f;
    const ApiException failure(500, QStringLiteral("x"), category);
    // One failure per call, since each answer is consumed once.
    f.transport.answers << failure << failure;
    for (int call = 0; call < 2; ++call) {
      try {
        if (call == 0)
          awaitTask(f.repository.listInbox(1));
        else
          awaitTask(f.repository.markAsRead({1}));
        // Reached only if the call returned; an exception of any other type escapes both handlers
        // and fails the test.
        QFAIL("must fail");
      } catch (const InboxNetworkFailure&) {
        QVERIFY(network);
      } catch (const InboxUnknownFailure&) {
        QVERIFY(!network);
      }
    }
  }

  // A status outside the five is not an inbox failure: the reader's error passes out.
  void unreadableReplyPassesOut() {
    Fixture f;
    f.transport.answers << QJsonValue(
        QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "1"}, {"status", "ARCHIVED"}}}}});
    QVERIFY_THROWS_EXCEPTION(WireError, awaitTask(f.repository.listInbox(1)));
  }
};

QTEST_GUILESS_MAIN(TestInboxRepository)
#include "tst_inbox_repository.moc"
