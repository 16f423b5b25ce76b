/*
 * Tests the serial look-up feature at three levels: the repository implementation reading and
 * writing JSON through a recording transport or a loopback HTTP server, the pure serial_rules
 * helpers that build history, lines and status texts, and the page controller driven by a fake
 * repository. Controller tests use FakeSerialRepository, which either replays scripted answers in
 * call order or holds each call until the test settles it by call number, so overlapping look-ups
 * can finish out of order. The record helper fixes SKU, status and warehouse so each test varies
 * only the ids.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <chrono>

#include "api/app/service/v1/api_client.h"
#include "api/wire_error.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client.h"
#include "core/transport/http/http_client_transport.h"
#include "features/serial/data/serial_repository_impl.h"
#include "features/serial/presentation/serial_page_controller.h"
#include "features/serial/presentation/serial_page_rules.h"
#include "l10n/s.h"
#include "support/api/api_failure.h"
#include "support/api/recording_transport.h"
#include "support/async/held_answers.h"
#include "support/loopback/loopback_server.h"
#include "support/session/await_task.h"

using namespace std::chrono_literals;

// Both types are used as data-table columns, so they must be registered as metatypes before QFETCH
// can read them.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(ApiExceptionCategory)

namespace {

// Ids default to 0, which the line-and-link tests treat as not set: a zero id adds no asn, picking
// or location entry.
SerialInfo record(qint64 id, const QString& number, qint64 asnId = 0, qint64 pickingId = 0,
                  qint64 locationId = 0) {
  SerialInfo info;
  info.id = id;
  info.serialNo = number;
  info.skuCode = QStringLiteral("SKU-2001");
  info.status = QStringLiteral("SERIAL_IN_STOCK");
  info.warehouseCode = QStringLiteral("WH-SH");
  info.asnId = asnId;
  info.pickingId = pickingId;
  info.locationId = locationId;
  return info;
}

// Answers look-ups from a script in call order (a record, or the failure to throw), or holds
// them until the test settles each (an empty answer then fails as an unknown number).
class FakeSerialRepository : public SerialRepository {
 public:
  // An empty info makes getByNumber throw a 404 business ApiException, so a held call can be
  // settled as a failure.
  struct Held {
    std::optional<SerialInfo> info;
  };
  // Consumed front to back with takeFirst, so a test must script at least one entry per look-up it
  // triggers.
  QList<std::variant<SerialInfo, std::exception_ptr>> answers;
  // When set, held answers take over and the scripted answers are not read.
  HeldAnswers<Held>* held = nullptr;
  // Each number is recorded before it is answered, so tests can check trimming and that blank
  // input makes no call at all.
  QStringList asked;

  QCoro::Task<SerialInfo> getByNumber(QString serialNo) override {
    asked << serialNo;
    if (held) {
      // The call number is the size of asked after appending, so the first call is 1, the second
      // 2, matching the numbers the tests pass to held.settle.
      const Held answer = co_await held->answer(int(asked.size()));
      if (!answer.info) throw ApiException(404, "not found", ApiExceptionCategory::business);
      co_return *answer.info;
    }
    const auto next = answers.takeFirst();
    // A scripted exception_ptr is rethrown unchanged, so the controller sees exactly the exception
    // type from the data row.
    if (const auto* e = std::get_if<std::exception_ptr>(&next)) std::rethrow_exception(*e);
    co_return std::get<SerialInfo>(next);
  }
  // Registering and capturing succeed without doing anything; the controller tests here only look
  // serials up.
  QCoro::Task<void> registerSerials(qint64, std::optional<QString>, QList<QString>, QString,
                                    QString, QString) override {
    co_return;
  }
  QCoro::Task<void> captureOutbound(qint64, QList<QString>) override { co_return; }
};

// Bodies as the server must receive them (raw literals stay out of the test class).
const QByteArray kRegisterWithLot =
    R"({"asnId":"15","lotName":"","serialNos":["S-2","S-1","S-2"],"skuCode":"SKU","warehouseCode":"WH"})";
// Passing std::nullopt drops the lotName key entirely, while an empty QString sends "lotName":"".
// In both bodies the asn id goes out as the string "15" and the duplicate serials are kept in
// their given order.
const QByteArray kRegisterWithoutLot =
    R"({"asnId":"15","serialNos":["S-2","S-1","S-2"],"skuCode":"SKU","warehouseCode":"WH"})";
// The picking id 9 is likewise sent as the string "9".
const QByteArray kCapture = R"({"pickingId":"9","serialNos":["A","B"]})";
// The loopback server's 404 body; its message field is what failure->message() must yield.
const QByteArray kNotFound = R"({"code":404,"reason":"NOT_FOUND","message":"serial not found"})";

// Collects line keys in model order, so tests check which lines appear without depending on
// localized values.
QStringList keysOf(const SerialLinesModel* model) {
  QStringList keys;
  for (const serial_rules::Line& line : model->rows()) keys << line.key;
  return keys;
}

}  // namespace

class TestSerial : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Absent optional strings read as nullopt and absent ids as 0; ids given as JSON strings or
  // numbers both parse ("12" gives 12, 15 gives 15).
  void recordReadsMissingFieldsAsNone() {
    RecordingTransport transport;
    ApiClient api(transport);
    SerialRepositoryImpl repository(api.serialService());
    transport.answerWith(QJsonObject{{"serialNo", "S-1"}});
    const SerialInfo bare = runNow(repository.getByNumber(QStringLiteral("S-1")));
    // The number becomes the last segment of the by-number route.
    QCOMPARE(transport.last().path, QStringLiteral("/app/v1/serials/by-number/S-1"));
    QCOMPARE(bare.status, std::nullopt);
    QCOMPARE(bare.lotName, std::nullopt);
    QCOMPARE(bare.id, 0);
    QCOMPARE(bare.asnId, 0);
    QCOMPARE(bare.pickingId, 0);
    QCOMPARE(bare.locationId, 0);

    transport.answerWith(QJsonObject{{"id", "12"},
                                     {"serialNo", "S-1"},
                                     {"lotName", ""},
                                     {"status", "SERIAL_SHIPPED"},
                                     {"asnId", 15},
                                     {"pickingId", "9"},
                                     {"locationId", "101"}});
    const SerialInfo full = runNow(repository.getByNumber(QStringLiteral("S-1")));
    // A present but empty lotName stays an empty string, distinct from the nullopt of a missing
    // field.
    QCOMPARE(full.lotName, std::optional<QString>(QString()));
    QCOMPARE(full.status, std::optional<QString>("SERIAL_SHIPPED"));
    QCOMPARE(full.id, 12);
    QCOMPARE(full.asnId, 15);
    QCOMPARE(full.pickingId, 9);
    QCOMPARE(full.locationId, 101);

    // A status the client does not know cannot be read.
    transport.answerWith(QJsonObject{{"status", "SERIAL_LOST"}});
    // The failure is a WireError, not an ApiException; the controller test below expects it to
    // show as not found too.
    QVERIFY_THROWS_EXCEPTION(WireError, runNow(repository.getByNumber(QStringLiteral("S-1"))));
  }

  // Each void task is wrapped in one yielding true so that runNow can drive it like the
  // value-returning look-ups.
  void registerAndCaptureBodies() {
    RecordingTransport transport;
    ApiClient api(transport);
    SerialRepositoryImpl repository(api.serialService());
    const QList<QString> serials{"S-2", "S-1", "S-2"};
    auto done = [](QCoro::Task<void> task) -> QCoro::Task<bool> {
      co_await std::move(task);
      co_return true;
    };
    runNow(done(repository.registerSerials(15, QString(""), serials, "SKU", "WH")));
    QCOMPARE(transport.last().path, QStringLiteral("/app/v1/serials:register"));
    QCOMPARE(transport.last().method, QStringLiteral("POST"));
    // The body is compared byte for byte, so key order and JSON formatting are part of what is
    // checked.
    QCOMPARE(transport.last().body.value_or(QByteArray()), kRegisterWithLot);
    runNow(done(repository.registerSerials(15, std::nullopt, serials, "SKU", "WH")));
    QCOMPARE(transport.last().body.value_or(QByteArray()), kRegisterWithoutLot);
    runNow(done(repository.captureOutbound(9, {"A", "B"})));
    QCOMPARE(transport.last().path, QStringLiteral("/app/v1/serials:capture-outbound"));
    QCOMPARE(transport.last().body.value_or(QByteArray()), kCapture);
  }

  // Over real HTTP: the number is one path segment whatever it holds, and failures arrive as
  // the ApiException of their kind.
  void lookUpOverHttp_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");  // 0: stalls
    QTest::addColumn<ApiExceptionCategory>("category");
    // The number is percent-encoded as a single segment: "/" becomes %2F and "?" %3F, so neither
    // splits the path nor starts a query.
    QTest::newRow("slash and question mark")
        << "SN/2026?x" << QByteArray("/app/v1/serials/by-number/SN%2F2026%3Fx") << 404
        << ApiExceptionCategory::business;
    QTest::newRow("hash and blank") << "A#1 B" << QByteArray("/app/v1/serials/by-number/A%231%20B")
                                    << 404 << ApiExceptionCategory::business;
    // With status 0 the server never replies; the request must end as a network-category failure.
    QTest::newRow("time-out") << "S-1" << QByteArray("/app/v1/serials/by-number/S-1") << 0
                              << ApiExceptionCategory::network;
  }
  void lookUpOverHttp() {
    QFETCH(QString, number);
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(ApiExceptionCategory, category);
    // Every target the server receives is recorded, so comparing against one target also shows
    // that exactly one request arrived.
    LoopbackServer server;
    QByteArrayList targets;
    server.setHandler([&](const LoopbackRequest& r) {
      targets << r.target;
      return status ? LoopbackReply::json(status, kNotFound) : LoopbackReply::stall();
    });
    HttpClient client(HttpClientOptions{server.baseUrl(), 2s, 200ms, 5});
    HttpClientTransport transport(client);
    ApiClient api(transport);
    SerialRepositoryImpl repository(api.serialService());
    const auto failure = apiFailureOf(repository.getByNumber(number));
    QCOMPARE(targets, QByteArrayList{target});
    QVERIFY(failure);
    QCOMPARE(failure->category(), category);
    // A network failure carries no status code, while a 404 reply carries 404.
    QCOMPARE(failure->statusCode(), status ? std::optional<int>(status) : std::nullopt);
    // The message comes from the reply body's message field.
    if (status) QCOMPARE(failure->message(), QStringLiteral("serial not found"));
  }

  // withLookUp puts the newest record first and replaces an entry with the same id: A, B, then a
  // moved A gives [moved A, B]. The match is by id, since movedA differs from the first A in
  // status.
  void historyKeepsOneEntryPerRecordNewestFirst() {
    QList<SerialInfo> history;
    history = serial_rules::withLookUp(history, record(1, "A"));
    history = serial_rules::withLookUp(history, record(2, "B"));
    SerialInfo movedA = record(1, "A");
    movedA.status = QStringLiteral("SERIAL_PICKED");
    history = serial_rules::withLookUp(history, movedA);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history[0], movedA);
    QCOMPARE(history[1].id, 2);
  }

  void everyFailureReadsAsNotFound_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::newRow("unknown number")
        << std::make_exception_ptr(ApiException(404, "gone", ApiExceptionCategory::business));
    QTest::newRow("network") << std::make_exception_ptr(
        ApiException(std::nullopt, "network error", ApiExceptionCategory::network));
    QTest::newRow("signed out") << std::make_exception_ptr(
        ApiException(401, "expired", ApiExceptionCategory::auth));
    QTest::newRow("unreadable reply") << std::make_exception_ptr(
        WireError(WireError::Kind::InvalidArgument, "Unknown SnServiceV1SerialStatus value: X"));
    QTest::newRow("anything else") << std::make_exception_ptr(std::runtime_error("boom"));
  }
  // The first look-up succeeds, giving a shown record and one history entry. The second fails with
  // the row's exception, which must clear the record, end loading, show the not-found text, keep
  // the trace board and leave the history at one entry.
  void everyFailureReadsAsNotFound() {
    QFETCH(std::exception_ptr, failure);
    FakeSerialRepository repository;
    repository.answers = {record(1, "A"), failure};
    SerialPageController page(repository, {});
    // Surrounding blanks are trimmed before the repository is asked, as the asked list {"A"}
    // shows.
    awaitTask(page.lookUpTask(QStringLiteral("  A  ")));
    QCOMPARE(repository.asked, QStringList{"A"});
    QVERIFY(page.hasRecord());
    awaitTask(page.lookUpTask(QStringLiteral("B")));
    QVERIFY(!page.loading());
    QVERIFY(!page.hasRecord());
    QCOMPARE(page.errorText(), S::of().serialNotFound());
    QVERIFY(page.showTraceBoard());
    QCOMPARE(page.state().history.size(), 1);
  }

  // Whitespace-only input starts nothing: no repository call, no loading and no trace board.
  void blankFieldStartsNothing() {
    FakeSerialRepository repository;
    SerialPageController page(repository, {});
    page.setNumber(QStringLiteral(" \t "));
    awaitTask(page.lookUpTask(page.number()));
    QVERIFY(repository.asked.isEmpty());
    QVERIFY(!page.loading() && !page.showTraceBoard());
  }

  // The newest look-up wins: an older answer arriving later changes nothing, and only the newest
  // ends the loading state. The shown record goes at once when a look-up starts.
  void overlappingLookUpsShowTheNewest() {
    FakeSerialRepository repository;
    HeldAnswers<FakeSerialRepository::Held> held;
    repository.held = &held;
    SerialPageController page(repository, {});
    auto first = page.lookUpTask(QStringLiteral("A"));
    // Settle numbers are call numbers: A is 1, B 2, C 3, the later A 4 and X 5.
    held.settle(1, {record(1, "A")});
    awaitTask(std::move(first));
    QCOMPARE(page.serialNo(), QStringLiteral("A"));

    auto older = page.lookUpTask(QStringLiteral("B"));
    // Starting B clears the shown A at once and sets loading.
    QVERIFY(page.loading() && !page.hasRecord());
    auto newer = page.lookUpTask(QStringLiteral("C"));
    held.settle(3, {record(3, "C")});
    awaitTask(std::move(newer));
    QVERIFY(!page.loading());
    QCOMPARE(page.serialNo(), QStringLiteral("C"));
    held.settle(2, {record(2, "B")});
    awaitTask(std::move(older));
    QCOMPARE(page.serialNo(), QStringLiteral("C"));
    // The late answer for B is not added to the history either, which holds only A and C.
    QCOMPARE(page.history()->rows().size(), 2);

    // A newer failure is not undone by an older success either.
    auto slow = page.lookUpTask(QStringLiteral("A"));
    auto failing = page.lookUpTask(QStringLiteral("X"));
    // An empty answer for call 5 makes X fail as an unknown number.
    held.settle(5, {});
    awaitTask(std::move(failing));
    held.settle(4, {record(1, "A")});
    awaitTask(std::move(slow));
    QVERIFY(!page.hasRecord() && page.hasError() && !page.loading());
  }

  // What the record views show follows which ids are set.
  void linesAndLinksFollowTheIds_data() {
    QTest::addColumn<qint64>("asnId");
    QTest::addColumn<qint64>("pickingId");
    QTest::addColumn<qint64>("locationId");
    QTest::addColumn<QStringList>("cardLines");
    QTest::addColumn<QStringList>("archiveRows");
    QTest::addColumn<QStringList>("timeline");
    // With no ids, the card and archive show only sku and warehouse, and the timeline only its
    // current entry.
    QTest::newRow("none") << qint64(0) << qint64(0) << qint64(0) << QStringList{"sku", "warehouse"}
                          << QStringList{"sku", "warehouse"} << QStringList{"current"};
    // A location adds a line to the card and archive, an asn adds the "registered" timeline entry,
    // and asn and picking lines appear only on the card.
    QTest::newRow("all") << qint64(15) << qint64(9) << qint64(101)
                         << QStringList{"sku", "warehouse", "location", "asn", "picking"}
                         << QStringList{"sku", "warehouse", "location"}
                         << QStringList{"current", "registered"};
    QTest::newRow("picked only") << qint64(0) << qint64(9) << qint64(0)
                                 << QStringList{"sku", "warehouse", "picking"}
                                 << QStringList{"sku", "warehouse"} << QStringList{"current"};
  }
  void linesAndLinksFollowTheIds() {
    QFETCH(qint64, asnId);
    QFETCH(qint64, pickingId);
    QFETCH(qint64, locationId);
    QFETCH(QStringList, cardLines);
    QFETCH(QStringList, archiveRows);
    QFETCH(QStringList, timeline);
    FakeSerialRepository repository;
    repository.answers = {record(7, "S-7", asnId, pickingId, locationId)};
    SerialPageController page(repository, {});
    awaitTask(page.lookUpTask(QStringLiteral("S-7")));
    QCOMPARE(keysOf(page.cardLines()), cardLines);
    QCOMPARE(keysOf(page.archiveRows()), archiveRows);
    QCOMPARE(keysOf(page.timeline()), timeline);
    QCOMPARE(page.hasAsnLink(), asnId > 0);
    QCOMPARE(page.hasPickingLink(), pickingId > 0);
    if (asnId > 0) {
      // The asn link targets the detail route for asn id 15 and is labelled with the asn text and
      // the id.
      QCOMPARE(page.asnLocation(), QStringLiteral("/wms/asn/detail/15"));
      QCOMPARE(page.asnLinkText(), S::of().serialAsn() + QStringLiteral(": 15"));
    }
    // The picking location is the outbound route whatever pickingId holds, so it is checked even
    // when no picking link is shown.
    QCOMPARE(page.pickingLocation(), QStringLiteral("/wms/outbound"));
    const QString current = page.timeline()->rows().first().value;
    // The current timeline entry mentions "#101" only when the location id is set.
    QCOMPARE(current.contains(QStringLiteral("#101")), locationId > 0);
  }

  // A missing status shows "-" in orange, cancelled is orange too and scrapped red. An empty lot
  // still gives a "lot" archive row at index 1 with an empty value. With asnId 15, the timeline's
  // second entry ends with the lot label and ": " with nothing after it.
  void statusTextsAndLot() {
    QCOMPARE(serial_rules::statusText(std::nullopt), QStringLiteral("-"));
    QCOMPARE(serial_rules::statusTone(std::nullopt), StatusPalette::SignalOrange);
    QCOMPARE(serial_rules::statusTone(QStringLiteral("SERIAL_CANCELLED")),
             StatusPalette::SignalOrange);
    QCOMPARE(serial_rules::statusText(QStringLiteral("SERIAL_PICKED")),
             S::of().serialStatusPicked());
    QCOMPARE(serial_rules::statusTone(QStringLiteral("SERIAL_SCRAPPED")), StatusPalette::SignalRed);
    SerialInfo info = record(1, "A", 15);
    info.lotName = QString();
    const QList<serial_rules::Line> rows = serial_rules::archiveRows(info);
    QCOMPARE(rows[1].key, QStringLiteral("lot"));
    QCOMPARE(rows[1].value, QString());
    QVERIFY(serial_rules::timeline(info)[1].value.endsWith(S::of().serialLot() + ": "));
  }
};

QTEST_MAIN(TestSerial)
#include "tst_serial.moc"
