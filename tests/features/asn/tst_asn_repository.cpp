/*
 * Tests the advance-shipping-notice repository: DTO mapping, line remainders, list query building,
 * the exact requests and bodies it sends, how transport failures map to notice failures, and what
 * the outbox queues and replays. Most tests build a Rig, script the keyed transport's answers, its
 * failure or its per-route refusals, then call the repository or drain the outbox. Queued records
 * are checked through the fixture's probe, which reads the queue file directly. Restarting a Rig
 * rebuilds the outbox and repository over the same queue file, so replays after a restart can be
 * exercised.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/asn.h"
#include "api/app/service/v1/warehouse.h"
#include "core/errors/not_kept_failure.h"
#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/outbox_store.h"
#include "features/asn/data/asn_dto.h"
#include "features/asn/data/asn_outbox_payloads.h"
#include "features/asn/data/asn_repository_impl.h"
#include "features/asn/domain/asn_failure.h"
#include "features/serial/data/serial_repository_impl.h"
#include "l10n/s.h"
#include "support/api/keyed_transport.h"
#include "support/api/scripted_transport.h"
#include "support/async/destroyed_in_place.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"

namespace {

// Runs the task to completion and names how it ended: an AsnFailure by its what() text, any
// ApiException as "ApiException", success as "none". Any other exception escapes to the caller,
// which is why NotKeptFailure is caught separately where it is expected.
template <class Run>
QString failureName(Run run) {
  try {
    (void)awaitTask(run());
  } catch (const AsnFailure& e) {
    return QString::fromLatin1(e.what());
  } catch (const ApiException&) {
    return QStringLiteral("ApiException");
  }
  return QStringLiteral("none");
}

// Yields an empty object when the text is not a JSON object, so a bad fixture shows up as missing
// members rather than as a throw.
QJsonObject parse(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

// Re-serialises the payload compactly so stored and expected JSON compare equal regardless of the
// whitespace in the literal; member order is still part of the comparison.
QByteArray compact(const QString& payload) {
  return QJsonDocument::fromJson(payload.toUtf8()).toJson(QJsonDocument::Compact);
}

// A keyed transport whose calls on the routes in `refusals` fail with their exception.
struct RefusingTransport : KeyedTransport {
  // The listener is told about the call before the refusal lookup, so it also sees calls that are
  // about to be refused.
  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta meta) override {
    if (onCall) onCall(method + QLatin1Char(' ') + path);
    // Refusals are keyed exactly like the transcript lines, for example "POST
    // /app/v1/asns/5/receive", with no query string stripped.
    const auto refusal = refusals.constFind(method + QLatin1Char(' ') + path);
    if (refusal != refusals.constEnd()) {
      // A refused call is recorded before the throw, so it still appears in the transcript and
      // body checks like any call that got through.
      calls << Call{method, path, body.value_or(QByteArray()), meta.idempotencyKey};
      throw *refusal;
    }
    co_return co_await KeyedTransport::unary(path, method, body, meta);
  }
  QMap<QString, ApiException> refusals;
  // Told "METHOD path" as each call starts.
  std::function<void(const QString&)> onCall;
};

// A repository over a keyed transport and the fixture's outbox, with the serial repository the
// replays register through; `restart()` makes the next run's outbox and repository over the same
// queue file.
struct Rig {
  // Building through restart() keeps first construction and later restarts on the same path.
  Rig() { restart(); }
  void restart() {
    // The repository holds a reference to the outbox, so it has to go before the outbox is
    // replaced.
    repository.reset();
    outbox = fixture.makeService();
    // The outbox is initialised before any handler is registered or any operation is queued.
    awaitTask(outbox->init());
    repository = std::make_unique<AsnRepositoryImpl>(api, *outbox);
    // Binds the receive, putaway and serials record kinds to this repository and the serial
    // repository; without this, drain() has no handler for the stored records.
    registerAsnOutboxHandlers(*outbox, *repository, serials);
  }
  QList<OutboxOp> stored() { return fixture.probe().ops(); }
  // Record kinds in queue order, for example {"asn.receive", "asn.serials"}.
  QStringList storedKinds() {
    QStringList kinds;
    for (const OutboxOp& op : stored()) kinds << op.kind;
    return kinds;
  }

  // Declaration order matters: api needs transport and serials needs api, and destruction in
  // reverse order tears down the repository and outbox before the client and transport they call.
  OutboxFixture fixture;
  RefusingTransport transport;
  ApiClient api{transport};
  SerialRepositoryImpl serials{api.serialService()};
  std::unique_ptr<OutboxService> outbox;
  std::unique_ptr<AsnRepositoryImpl> repository;
};

ReceiveLineDraft receiptLine(qint64 lineId, qint64 quantity, std::optional<QString> lot = {},
                             std::optional<QString> expiry = {}, QStringList serials = {}) {
  ReceiveLineDraft line;
  line.asnLineId = lineId;
  line.skuCode = QStringLiteral("SKU-%1").arg(lineId);
  line.quantity = quantity;
  // An engaged empty lot and an absent lot are different inputs: the first is sent as "", the
  // second is left out.
  line.lotName = std::move(lot);
  line.expiry = std::move(expiry);
  line.serialNos = std::move(serials);
  return line;
}

// These wrappers fix the arguments and drop the typed result, so the failure table can drive every
// call the same way through failureName.
QCoro::Task<void> receiveIgnoringResult(AsnRepository& r, qint64 asnId,
                                        QList<ReceiveLineDraft> lines) {
  co_await r.receive(asnId, QStringLiteral("WH-SH"), std::move(lines));
}

QCoro::Task<void> putawayIgnoringResult(AsnRepository& r, qint64 asnId) {
  QList<PutawayLineDraft> lines{PutawayLineDraft{11, 2, 101}};
  co_await r.putaway(asnId, std::move(lines));
}

QCoro::Task<void> getIgnoringResult(AsnRepository& r) {
  co_await r.getById(5);
}

QCoro::Task<void> numberIgnoringResult(AsnRepository& r) {
  co_await r.getByNumber(QStringLiteral("ASN-1"));
}

QCoro::Task<void> listIgnoringResult(AsnRepository& r) {
  co_await r.listAsns(20);
}

// The id is 2^53 + 1, which a double cannot hold exactly. Line "3" has only an id; line "4" mixes
// quoted and bare numbers (receivedQty is bare), and its putawayQty is above its receivedQty.
const QByteArray kFullNotice = R"({
    "id":"9007199254740993","asnNumber":"ASN-1","warehouseCode":"WH-SH","partnerCode":"SUP",
    "status":"ASN_RECEIVING","expectedDate":"2026-12-20","lines":[{"id":"3"},
    {"id":"4","skuCode":"SKU-1","expectedQty":"10","receivedQty":8,"putawayQty":"9",
     "qcStatus":"QC_FAIL","declareNameSnapshot":"音箱"}]})";

// A network failure with no HTTP status: reads map it to AsnNetworkFailure and receipts and
// putaways queue.
const ApiException kTimeout(std::nullopt, "timed out", ApiExceptionCategory::network);

// The number of the notice that a read (`list`, `id` or `number`) answers.
QCoro::Task<QString> numberRead(AsnRepository& r, QString read) {
  if (read == QLatin1String("list")) {
    const QList<AsnInfo> page = co_await r.listAsns(20);
    // value(0) gives a default AsnInfo on an empty page, so a lost answer shows as a mismatched
    // number rather than a crash.
    co_return page.value(0).number;
  }
  if (read == QLatin1String("id")) {
    const AsnInfo asn = co_await r.getById(3);
    co_return asn.number;
  }
  const AsnInfo asn = co_await r.getByNumber(QStringLiteral("ASN-3"));
  co_return asn.number;
}

}  // namespace

class TestAsnRepository : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Loads the English strings once; the warning-text assertions depend on them.
  void initTestCase() { S::load(QLocale(QStringLiteral("en_US"))); }

  void missingMembersReadAsDefaults() {
    // Only an id: every other member has to come back at its default and the optional ones unset,
    // so the whole value equals a default AsnInfo with id 7.
    const AsnInfo onlyId = asn_dto::fromDto(AsnServiceV1Asn::fromJson(parse(R"({"id":"7"})")));
    AsnInfo expected;
    expected.id = 7;
    QCOMPARE(onlyId, expected);
    QCOMPARE(onlyId.status, std::nullopt);
    QCOMPARE(onlyId.expectedDate, std::nullopt);

    const AsnInfo full = asn_dto::fromDto(AsnServiceV1Asn::fromJson(parse(kFullNotice)));
    QCOMPARE(full.id, qint64(9007199254740993));
    QCOMPARE(full.status, QStringLiteral("ASN_RECEIVING"));
    QCOMPARE(full.expectedDate, QStringLiteral("2026-12-20"));
    QCOMPARE(full.lines.size(), 2);
    const AsnLineInfo empty = full.lines[0];
    // A line with only an id reads every quantity as zero.
    QCOMPARE(empty.expectedQty + empty.receivedQty + empty.putawayQty, qint64(0));
    QCOMPARE(empty.qcStatus, std::nullopt);
    QCOMPARE(empty.declareNameSnapshot, std::nullopt);
    const AsnLineInfo line = full.lines[1];
    QCOMPARE(line.qcStatus, QStringLiteral("QC_FAIL"));
    QCOMPARE(line.declareNameSnapshot, QStringLiteral("音箱"));
    // Expected 10 less received 8 leaves 2.
    QCOMPARE(line.remainingToReceive(), qint64(2));
    // More put away than received (a server's correction): nothing left, never negative.
    QCOMPARE(line.remainingToPutaway(), qint64(0));

    // An empty stock-location object maps to id 0 and an empty name.
    const LocationInfo location =
        asn_dto::fromDto(InventoryServiceV1StockLocation::fromJson(QJsonObject()));
    QCOMPARE(location, (LocationInfo{0, QString()}));
  }

  void remainders_data() {
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("second");
    QTest::addColumn<qint64>("remaining");
    QTest::newRow("some left") << qint64(10) << qint64(8) << qint64(2);
    QTest::newRow("all done") << qint64(10) << qint64(10) << qint64(0);
    QTest::newRow("over") << qint64(5) << qint64(7) << qint64(0);
    // Expected max with received min would overflow if subtracted plainly; the expected max shows
    // the remainder saturates rather than wrapping.
    QTest::newRow("extreme") << std::numeric_limits<qint64>::max()
                             << std::numeric_limits<qint64>::min()
                             << std::numeric_limits<qint64>::max();
  }
  // The same pair drives both remainders: first as expected and second as received, then first as
  // received and second as put away.
  void remainders() {
    QFETCH(qint64, first);
    QFETCH(qint64, second);
    AsnLineInfo line;
    line.expectedQty = first;
    line.receivedQty = second;
    QTEST(line.remainingToReceive(), "remaining");
    line.receivedQty = first;
    line.putawayQty = second;
    QTEST(line.remainingToPutaway(), "remaining");
  }

  void listQuery_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("query");
    // A blank keyword and an empty status produce no query at all, not "{}".
    QTest::newRow("blanks") << "  "
                            << ""
                            << "";
    QTest::newRow("keyword trimmed") << " ASN-1 "
                                     << ""
                                     << R"({"asnNumber__icontains":"ASN-1"})";
    QTest::newRow("status") << ""
                            << "ASN_RECEIVING"
                            << R"({"status":"ASN_RECEIVING"})";
    QTest::newRow("keyword before status")
        << "001"
        << "ASN_DRAFT"
        << R"({"asnNumber__icontains":"001","status":"ASN_DRAFT"})";
    // The keyword A"1\2 has to come out JSON-escaped as A\"1\\2 inside the filter.
    QTest::newRow("quote and backslash escaped") << "A\"1\\2"
                                                 << ""
                                                 << "{\"asnNumber__icontains\":\"A\\\"1\\\\2\"}";
  }
  void listQuery() {
    QFETCH(QString, keyword);
    QFETCH(QString, status);
    QFETCH(QString, query);
    QCOMPARE(AsnRepositoryImpl::listQuery(keyword, status), query);
    // Each non-empty query must also parse back as a JSON object, which the escaping row relies
    // on.
    if (!query.isEmpty()) QVERIFY(QJsonDocument::fromJson(query.toUtf8()).isObject());
  }

  void requestsAndReplies() {
    Rig rig;
    // Answers are keyed by "METHOD path"; the list, receive, locations and by-number routes are
    // scripted, and every other route gets the transport's default.
    rig.transport.answers["GET /app/v1/asns?page=2&pageSize=20"] =
        parse(R"({"items":[{"id":"1","asnNumber":"ASN-1"},{"id":"2"}],"total":"99"})");
    rig.transport.answers["POST /app/v1/asns/5/receive"] = parse(R"({"pickingId":"77"})");
    rig.transport.answers["GET /app/v1/stock-locations?page=1&pageSize=500"] =
        parse(R"({"items":[{"id":"0","name":"虚拟"},{"id":"101","name":"A-01-01",)"
              R"("warehouseCode":"WH-SH","deletedAt":"2026-11-30T08:00:00Z"}]})");
    // The slash and the space in "ASN/1 B" must be percent-encoded, so the number stays a single
    // path segment.
    rig.transport.answers["GET /app/v1/asns/by-number/ASN%2F1%20B"] = parse(R"({"id":"3"})");

    // A blank status adds no query parameter: the request is only page=2&pageSize=20.
    const QList<AsnInfo> page = awaitTask(rig.repository->listAsns(20, 2, QString(), " "));
    QCOMPARE(page.size(), 2);
    QCOMPARE(page[0].number, QStringLiteral("ASN-1"));
    // No items: an empty page.
    QVERIFY(awaitTask(rig.repository->listAsns(50, 1, QString(), "ASN_ANNOUNCED")).isEmpty());
    QCOMPARE(awaitTask(rig.repository->getByNumber(QStringLiteral("ASN/1 B"))).id, qint64(3));
    // Nothing is scripted for this route, so the reply reads as defaults (id 0), while the request
    // path keeps the full id exactly.
    QCOMPARE(awaitTask(rig.repository->getById(9007199254740993)).id, qint64(0));

    const QList<ReceiveLineDraft> receipt{
        receiptLine(11, 3, QString(), QStringLiteral("2025-03-31T00:00:00.000"), {"SN1"}),
        receiptLine(12, 1)};
    // The reply's pickingId "77" comes back as the number 77.
    QCOMPARE(awaitTask(rig.repository->receive(5, "WH-SH", receipt)), qint64(77));
    // No picking in the reply: 0.
    QCOMPARE(awaitTask(rig.repository->putaway(5, {PutawayLineDraft{11, 2, 101}})), qint64(0));
    // Names are trimmed before sending; the second trims to nothing, so its line goes out without
    // a snapshot.
    awaitTask(rig.repository->confirmDeclareNames(
        5, {DeclareNameLine{11, QStringLiteral(" 蓝牙音箱 ")}, DeclareNameLine{12, "  "}}));
    // The location with id 0 is kept, and the deletedAt member sets the flag that is true only on
    // the second location.
    QCOMPARE(awaitTask(rig.repository->listLocations({})),
             (QList<LocationInfo>{{0, QStringLiteral("虚拟")},
                                  {101, QStringLiteral("A-01-01"), "WH-SH", true}}));
    QVERIFY(awaitTask(rig.repository->listArrivalMatches(42)).isEmpty());

    // The transcript fixes both the order of the calls and their exact URLs, including the
    // percent-encoded JSON filters.
    QCOMPARE(
        rig.transport.lines(),
        (QStringList{
            "GET /app/v1/asns?page=2&pageSize=20",
            "GET /app/v1/asns?page=1&pageSize=50&query=%7B%22status%22%3A%22ASN_ANNOUNCED%22%7D",
            "GET /app/v1/asns/by-number/ASN%2F1%20B", "GET /app/v1/asns/9007199254740993",
            "POST /app/v1/asns/5/receive", "POST /app/v1/asns/5/putaway",
            "POST /app/v1/asns/5:confirm-declare-names",
            "GET /app/v1/stock-locations?page=1&pageSize=500",
            "GET /app/v1/arrival-matches?page=1&pageSize=50&query=%7B%22asnId%22%3A42%7D"}));
    // An empty lot travels as "", a missing one not at all; the expiry text as it was made.
    QCOMPARE(rig.transport.calls[4].body,
             QByteArray(R"({"lines":[{"asnLineId":"11","expiryDate":"2025-03-31T00:00:00.000",)"
                        R"("lotName":"","qcStatus":"QC_PASS","quantity":"3"},)"
                        R"({"asnLineId":"12","qcStatus":"QC_PASS","quantity":"1"}]})"));
    // On the wire every id and quantity is a JSON string, unlike the stored payloads, which use
    // numbers.
    QCOMPARE(
        rig.transport.calls[5].body,
        QByteArray(R"({"lines":[{"asnLineId":"11","quantity":"2","targetLocationId":"101"}]})"));
    QCOMPARE(rig.transport.calls[6].body,
             QByteArray(R"({"lines":[{"asnLineId":"11","declareNameSnapshot":"蓝牙音箱"},)"
                        R"({"asnLineId":"12"}]})"));
    // The receipt's serial numbers follow it from the queue.
    QCOMPARE(rig.storedKinds(), QStringList{"asn.serials"});
  }

  // A read answered after its repository went (the window that asked closed and its registry
  // was torn down) hands the notice back and writes nothing into the repository.
  void aReadAnsweredAfterTheRepositoryWent_data() {
    // Each row selects which read numberRead performs.
    QTest::addColumn<QString>("read");
    QTest::newRow("a page") << "list";
    QTest::newRow("by id") << "id";
    QTest::newRow("by number") << "number";
  }
  void aReadAnsweredAfterTheRepositoryWent() {
    QFETCH(QString, read);
    OutboxFixture fixture;
    const std::unique_ptr<OutboxService> outbox = fixture.makeService();
    ScriptedTransport transport;
    ApiClient api{transport};
    // The delay keeps the answer pending long enough to destroy the repository first.
    transport.delayMs = 20;
    const QJsonObject notice = parse(R"({"id":"3","asnNumber":"ASN-3"})");
    transport.answers << (read == QLatin1String("list")
                              ? QJsonValue(QJsonObject{{"items", QJsonArray{notice}}})
                              : QJsonValue(notice));
    DestroyedInPlace<AsnRepositoryImpl> room;
    // The request must be issued before the task first suspends; the size check right after relies
    // on this.
    QCoro::Task<QString> waiting = numberRead(room.make(api, *outbox), read);
    QCOMPARE(transport.calls.size(), 1);
    // Destroys the repository in place while its read is in flight; untouched() then confirms its
    // memory was not written afterwards.
    room.destroy();
    QCOMPARE(awaitTask(std::move(waiting)), QStringLiteral("ASN-3"));
    QVERIFY2(room.untouched(), "the read wrote into the repository after it was destroyed");
  }

  // A status the enumeration does not know fails in the reader, unmapped, so the holder ends its
  // loading state with the unknown failure.
  void unknownStatusFailsInTheReader() {
    Rig rig;
    // ASN_PAUSED is a status the repository does not know.
    rig.transport.answers["GET /app/v1/asns/5"] = parse(R"({"id":"5","status":"ASN_PAUSED"})");
    bool readerFailed = false;
    // An AsnFailure is caught separately and leaves the flag false; only a non-AsnFailure
    // std::exception passes the test.
    try {
      (void)awaitTask(rig.repository->getById(5));
    } catch (const AsnFailure&) {
    } catch (const std::exception&) {
      readerFailed = true;
    }
    QVERIFY(readerFailed);
  }

  // Reads and declarations never queue; receipts and putaways queue exactly one record when the
  // call did not get through, and store nothing when the server refused.
  void failures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("readFailure");
    QTest::addColumn<QString>("actionFailure");
    using C = ApiExceptionCategory;
    // Business and auth refusals map the same way for reads and actions; only the network and
    // server rows differ, and those actions queue.
    QTest::newRow("404") << 404 << int(C::business) << "AsnNotFoundFailure"
                         << "AsnNotFoundFailure";
    QTest::newRow("409") << 409 << int(C::business) << "AsnInvalidInputFailure"
                         << "AsnInvalidInputFailure";
    QTest::newRow("400") << 400 << int(C::business) << "AsnInvalidInputFailure"
                         << "AsnInvalidInputFailure";
    // Status 0 here means no HTTP status, so the exception carries std::nullopt.
    QTest::newRow("refusal without answer") << 0 << int(C::business) << "AsnInvalidInputFailure"
                                            << "AsnInvalidInputFailure";
    QTest::newRow("401") << 401 << int(C::auth) << "AsnUnauthorizedFailure"
                         << "AsnUnauthorizedFailure";
    QTest::newRow("time-out") << 0 << int(C::network) << "AsnNetworkFailure"
                              << "AsnQueuedOfflineFailure";
    QTest::newRow("500") << 500 << int(C::server) << "AsnNetworkFailure"
                         << "AsnQueuedOfflineFailure";
    QTest::newRow("503") << 503 << int(C::server) << "AsnNetworkFailure"
                         << "AsnQueuedOfflineFailure";
    QTest::newRow("unknown") << 0 << int(C::unknown) << "AsnUnknownFailure"
                             << "AsnUnknownFailure";
  }
  void failures() {
    QFETCH(int, status);
    QFETCH(int, category);
    QFETCH(QString, actionFailure);
    // Only rows whose action failure is AsnQueuedOfflineFailure expect a stored record.
    const bool queues = actionFailure == QLatin1String("AsnQueuedOfflineFailure");
    const ApiException failure(status ? std::optional<int>(status) : std::nullopt, "x",
                               ApiExceptionCategory(category));
    {
      // A separate rig for each group keeps one group's queued records out of the next group's
      // queue checks.
      Rig rig;
      rig.transport.failure = failure;
      QTEST(failureName([&] { return getIgnoringResult(*rig.repository); }), "readFailure");
      QTEST(failureName([&] { return numberIgnoringResult(*rig.repository); }), "readFailure");
      QTEST(failureName([&] { return listIgnoringResult(*rig.repository); }), "readFailure");
      QTEST(failureName([&] { return rig.repository->listLocations({}); }), "readFailure");
      // The declaration confirmation is mapped like a read, and it never queues.
      QTEST(failureName([&] {
              return rig.repository->confirmDeclareNames(5, {{11, "x"}});
            }),
            "readFailure");
      // The arrival matches hand the server's failure on as it is.
      QCOMPARE(failureName([&] { return rig.repository->listArrivalMatches(42); }),
               QStringLiteral("ApiException"));
      // No read or declaration leaves anything in the queue, whatever failed.
      QVERIFY(rig.stored().isEmpty());
    }
    {
      Rig rig;
      rig.transport.failure = failure;
      QCOMPARE(failureName(
                   [&] { return receiveIgnoringResult(*rig.repository, 5, {receiptLine(11, 2)}); }),
               actionFailure);
      QCOMPARE(rig.storedKinds(), queues ? QStringList{"asn.receive"} : QStringList{});
    }
    {
      Rig rig;
      rig.transport.failure = failure;
      QCOMPARE(failureName([&] { return putawayIgnoringResult(*rig.repository, 5); }),
               actionFailure);
      QCOMPARE(rig.storedKinds(), queues ? QStringList{"asn.putaway"} : QStringList{});
      // The stored putaway keeps numbers as JSON numbers, with no number member because the notice
      // was never read.
      if (queues)
        QCOMPARE(compact(rig.stored()[0].payload),
                 compact(R"({"asnId":5,"lines":[{"asnLineId":11,"quantity":2,)"
                         R"("targetLocationId":101}]})"));
    }
  }

  // Each receipt and putaway is its own record, in the order made, whatever notice it is for.
  void everyOperationIsItsOwnRecord_data() {
    // Row "one notice" repeats notice 5, showing that records for the same notice are not merged.
    QTest::addColumn<qint64>("secondNotice");
    QTest::newRow("two notices") << qint64(6);
    QTest::newRow("one notice") << qint64(5);
  }
  void everyOperationIsItsOwnRecord() {
    QFETCH(qint64, secondNotice);
    Rig rig;
    rig.transport.failure = kTimeout;
    // Two receipts, then two putaways, each of which fails to get through and queues.
    for (qint64 notice : {qint64(5), secondNotice}) {
      QCOMPARE(failureName([&] {
                 return receiveIgnoringResult(*rig.repository, notice, {receiptLine(11, 1)});
               }),
               QStringLiteral("AsnQueuedOfflineFailure"));
    }
    for (qint64 notice : {qint64(5), secondNotice})
      QCOMPARE(failureName([&] { return putawayIgnoringResult(*rig.repository, notice); }),
               QStringLiteral("AsnQueuedOfflineFailure"));
    const QList<OutboxOp> ops = rig.stored();
    QCOMPARE(rig.storedKinds(),
             (QStringList{"asn.receive", "asn.receive", "asn.putaway", "asn.putaway"}));
    // The second record carries the second notice's id in both rows, so neither a merge nor a
    // reordering goes unnoticed.
    QCOMPARE(QJsonDocument::fromJson(ops[1].payload.toUtf8())["asnId"].toInteger(), secondNotice);
  }

  // What is stored is what the user entered; a replay after a restart sends exactly that, once,
  // and the serial numbers of a queued receipt follow it as registrations of their own.
  void queuedReceiptRoundTrip() {
    Rig rig;
    rig.transport.failure = kTimeout;
    // 2^53 + 1: used as both notice id and line id to check that ids survive storing exactly.
    const qint64 bigId = 9007199254740993;
    const QList<ReceiveLineDraft> receipt{
        receiptLine(bigId, 2, QStringLiteral("LOT-1"), QStringLiteral("2025-03-31T00:00:00.000"),
                    {"SN1", "SN2"}),
        receiptLine(12, 1, QString()), receiptLine(13, 1, QString(), std::nullopt, {"SN3"})};
    QCOMPARE(failureName([&] { return receiveIgnoringResult(*rig.repository, bigId, receipt); }),
             QStringLiteral("AsnQueuedOfflineFailure"));
    QCOMPARE(rig.storedKinds(), (QStringList{"asn.receive", "asn.serials", "asn.serials"}));
    const QList<OutboxOp> ops = rig.stored();
    // No lot when it was empty, no expiry when there was none; ids exact beyond 2^53.
    QCOMPARE(compact(ops[0].payload),
             compact(R"({"asnId":9007199254740993,"lines":[)"
                     R"({"asnLineId":9007199254740993,"quantity":2,"qcStatus":"QC_PASS",)"
                     R"("lotName":"LOT-1","expiry":"2025-03-31T00:00:00.000"},)"
                     R"({"asnLineId":12,"quantity":1,"qcStatus":"QC_PASS"},)"
                     R"({"asnLineId":13,"quantity":1,"qcStatus":"QC_PASS"}]})"));
    // The number member joins the serials with ", "; the lot and SKU are copied from the line.
    QCOMPARE(compact(ops[1].payload),
             compact(R"({"asnId":9007199254740993,"lotName":"LOT-1","number":"SN1, SN2",)"
                     R"("serialNos":["SN1","SN2"],)"
                     R"("skuCode":"SKU-9007199254740993","warehouseCode":"WH-SH"})"));
    // The engaged empty lot from receiptLine(13, …) is stored as "".
    QCOMPARE(compact(ops[2].payload),
             compact(R"({"asnId":9007199254740993,"lotName":"","number":"SN3","serialNos":["SN3"],)"
                     R"("skuCode":"SKU-13","warehouseCode":"WH-SH"})"));

    // Still unreachable after a restart: kept, not stored again.
    rig.restart();
    // drain() reports false when records could not be sent; they stay queued and are not
    // duplicated.
    QVERIFY(!awaitTask(rig.outbox->drain()));
    QCOMPARE(rig.stored().size(), 3);
    rig.transport.failure.reset();
    rig.transport.calls.clear();
    // With the failure cleared, all three records go out in stored order and the queue empties.
    QVERIFY(awaitTask(rig.outbox->drain()));
    QVERIFY(rig.stored().isEmpty());
    QCOMPARE(rig.transport.lines(),
             (QStringList{"POST /app/v1/asns/9007199254740993/receive",
                          "POST /app/v1/serials:register", "POST /app/v1/serials:register"}));
    // The replayed body renames the stored expiry to expiryDate and turns numbers into strings.
    QCOMPARE(rig.transport.calls[0].body,
             QByteArray(R"({"lines":[{"asnLineId":"9007199254740993",)"
                        R"("expiryDate":"2025-03-31T00:00:00.000","lotName":"LOT-1",)"
                        R"("qcStatus":"QC_PASS","quantity":"2"},)"
                        R"({"asnLineId":"12","qcStatus":"QC_PASS","quantity":"1"},)"
                        R"({"asnLineId":"13","qcStatus":"QC_PASS","quantity":"1"}]})"));
    const QJsonObject registration = parse(rig.transport.calls[1].body);
    QCOMPARE(registration["serialNos"].toArray(), (QJsonArray{"SN1", "SN2"}));
    // The registration sends asnId as a string.
    QCOMPARE(registration["asnId"].toString(), QStringLiteral("9007199254740993"));
    QCOMPARE(registration["lotName"].toString(), QStringLiteral("LOT-1"));
    // Every record, the registrations included, is sent under the key it was stored with.
    for (int i = 0; i < 3; ++i) QCOMPARE(rig.transport.calls[i].idempotencyKey, ops[i].id);
    // Each record, each serials record included, has its own id and therefore its own idempotency
    // key.
    QVERIFY(ops[0].id != ops[1].id && ops[1].id != ops[2].id);
  }

  // Records written without serial numbers, or by hand in odd but valid forms, still replay; the
  // stored expiry is sent byte for byte.
  void storedPayloadsReplay_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("receipt without serials")
        << "asn.receive"
        << R"({"asnId":5,"lines":[{"asnLineId":11,"quantity":2,"qcStatus":"QC_FAIL",)"
           R"("expiry":"2025-03-31T00:00:00.000"}]})"
        << "POST /app/v1/asns/5/receive"
        << QByteArray(R"({"lines":[{"asnLineId":"11","expiryDate":"2025-03-31T00:00:00.000",)"
                      R"("qcStatus":"QC_FAIL","quantity":"2"}]})");
    // The zone suffix is not normalised: the text is passed through byte for byte.
    QTest::newRow("expiry with zone kept as stored")
        << "asn.receive"
        << R"({"asnId":5,"lines":[{"asnLineId":11,"quantity":1,"qcStatus":"QC_PENDING",)"
           R"("expiry":"2025-03-30T22:00:00.000Z","lotName":"L"}]})"
        << "POST /app/v1/asns/5/receive"
        << QByteArray(R"({"lines":[{"asnLineId":"11","expiryDate":"2025-03-30T22:00:00.000Z",)"
                      R"("lotName":"L","qcStatus":"QC_PENDING","quantity":"1"}]})");
    QTest::newRow("putaway")
        << "asn.putaway"
        << R"({"asnId":9007199254740993,"lines":[{"asnLineId":1,"quantity":2,)"
           R"("targetLocationId":101}]})"
        << "POST /app/v1/asns/9007199254740993/putaway"
        << QByteArray(R"({"lines":[{"asnLineId":"1","quantity":"2","targetLocationId":"101"}]})");
    // With no lotName in the payload, the registration body has no lotName either.
    QTest::newRow("serials without lot")
        << "asn.serials"
        << R"({"asnId":5,"skuCode":"SKU-2001","warehouseCode":"WH-SH","serialNos":["A"]})"
        << "POST /app/v1/serials:register"
        << QByteArray(R"({"asnId":"5","serialNos":["A"],"skuCode":"SKU-2001",)"
                      R"("warehouseCode":"WH-SH"})");
  }
  void storedPayloadsReplay() {
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(QString, line);
    Rig rig;
    // The record is inserted straight into the queue file, bypassing the repository, as if written
    // by an earlier run or by hand.
    OutboxOp op;
    op.id = QStringLiteral("a1");
    op.kind = kind;
    op.payload = payload;
    op.createdAt = QDateTime::currentDateTime();
    op.userId = 7;
    rig.fixture.probe().insert(op);
    // drain() reports success and the queue empties even though the record came only from the
    // file.
    QVERIFY(awaitTask(rig.outbox->drain()));
    QCOMPARE(rig.transport.lines(), QStringList{line});
    QTEST(rig.transport.calls[0].body, "body");
    QVERIFY(rig.stored().isEmpty());
  }

  void unreadablePayloadIsDropped_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    // Each row is malformed differently: missing lines, an asnId as text, an unknown QC status, an
    // unparsable expiry, a fractional quantity, or serials that are not an array.
    QTest::newRow("no lines") << "asn.receive"
                              << R"({"asnId":5})";
    QTest::newRow("id as text") << "asn.putaway"
                                << R"({"asnId":"5","lines":[]})";
    QTest::newRow("unknown QC")
        << "asn.receive"
        << R"({"asnId":5,"lines":[{"asnLineId":1,"quantity":1,"qcStatus":"OK"}]})";
    QTest::newRow("expiry that does not parse")
        << "asn.receive"
        << R"({"asnId":5,"lines":[{"asnLineId":1,"quantity":1,"qcStatus":"QC_PASS",)"
           R"("expiry":"31-03-2025"}]})";
    QTest::newRow("fractional quantity")
        << "asn.putaway"
        << R"({"asnId":5,"lines":[{"asnLineId":1,"quantity":1.5,"targetLocationId":2}]})";
    QTest::newRow("serials not a list")
        << "asn.serials"
        << R"({"asnId":5,"skuCode":"S","warehouseCode":"W","serialNos":"A"})";
  }
  void unreadablePayloadIsDropped() {
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    Rig rig;
    OutboxOp op;
    op.id = QStringLiteral("a1");
    op.kind = kind;
    op.payload = payload;
    op.createdAt = QDateTime::currentDateTime();
    op.userId = 7;
    rig.fixture.probe().insert(op);
    // An unreadable record is dropped, not retried: drain() succeeds without any call and the
    // fixture logs exactly one dropped record.
    QVERIFY(awaitTask(rig.outbox->drain()));
    QVERIFY(rig.transport.calls.isEmpty());
    QVERIFY(rig.stored().isEmpty());
    QCOMPARE(rig.fixture.droppedRecords().size(), 1);
  }

  // A receipt or putaway queued on a notice that was read carries its number, so that the warning
  // about a replay the server refuses names the notice beside the server's reason.
  void queuedRecordsNameTheNotice() {
    Rig rig;
    // Reading the notice first lets the repository attach its number to later records for id 5.
    rig.transport.answers["GET /app/v1/asns/5"] = parse(R"({"id":"5","asnNumber":"ASN-0005"})");
    QCOMPARE(awaitTask(rig.repository->getById(5)).number, QStringLiteral("ASN-0005"));
    rig.transport.failure = kTimeout;
    QCOMPARE(failureName(
                 [&] { return receiveIgnoringResult(*rig.repository, 5, {receiptLine(11, 3)}); }),
             QStringLiteral("AsnQueuedOfflineFailure"));
    QCOMPARE(failureName([&] { return putawayIgnoringResult(*rig.repository, 5); }),
             QStringLiteral("AsnQueuedOfflineFailure"));
    // Both the receipt and the putaway record carry the number.
    for (const OutboxOp& op : rig.stored())
      QCOMPARE(parse(op.payload.toUtf8())["number"].toString(), QStringLiteral("ASN-0005"));

    rig.transport.failure.reset();
    // Only the receipt is refused at replay; the putaway still goes through.
    rig.transport.refusals.insert(
        "POST /app/v1/asns/5/receive",
        ApiException(400, "over-receipt: SKU-11", ApiExceptionCategory::business));
    // One signal is expected, for the refused receipt only.
    QSignalSpy dropped(rig.outbox.get(), &OutboxService::operationDropped);
    QVERIFY(awaitTask(rig.outbox->drain()));
    QCOMPARE(dropped.size(), 1);
    const QString warning = outboxDropWarning(dropped[0][0].value<OutboxDropNotice>());
    QVERIFY2(warning.contains("ASN-0005") && warning.contains("over-receipt: SKU-11"),
             qPrintable(warning));
  }

  // A registration the server refuses is dropped with the notice screens' own words, naming the
  // first serial number, never as an operation not applied; the server's reason is recorded.
  void refusedRegistration() {
    Rig rig;
    rig.transport.failure = kTimeout;
    // One line with two serials produces a single serials record.
    QCOMPARE(failureName([&] {
               return receiveIgnoringResult(*rig.repository, 5,
                                            {receiptLine(11, 2, {}, {}, {"SN-9", "SN-10"})});
             }),
             QStringLiteral("AsnQueuedOfflineFailure"));
    rig.transport.failure.reset();
    rig.transport.calls.clear();
    rig.transport.refusals.insert(
        "POST /app/v1/serials:register",
        ApiException(409, "serial exists", ApiExceptionCategory::business));
    QSignalSpy dropped(rig.outbox.get(), &OutboxService::operationDropped);
    QVERIFY(awaitTask(rig.outbox->drain()));
    // The receipt goes through at replay and only the registration is refused.
    QCOMPARE(rig.transport.lines(),
             (QStringList{"POST /app/v1/asns/5/receive", "POST /app/v1/serials:register"}));
    QVERIFY(rig.stored().isEmpty());
    QCOMPARE(dropped.size(), 1);
    const auto notice = dropped[0][0].value<OutboxDropNotice>();
    QCOMPARE(notice.kind, QStringLiteral("asn.serials"));
    // The warning names only the first serial, SN-9, in the localised text; the server's reason
    // travels separately in notice.reason.
    QCOMPARE(outboxDropWarning(notice), S::of().asnSerialRegisterFailed(QStringLiteral("SN-9")));
    QCOMPARE(notice.reason, QStringLiteral("serial exists"));
    QCOMPARE(rig.fixture.droppedRecords().size(), 1);
  }

  // A receipt is stored with its serial numbers or not at all: a store that fails after the
  // receipt's row keeps nothing half. The receipt still goes out (the queue stalls and says so);
  // offline it then cannot be kept and says nothing was saved; online it goes through, and its
  // serial numbers right after it, in the same posting: nothing done online is called offline.
  void receiptAndSerialsAreStoredTogether_data() {
    QTest::addColumn<bool>("reachable");
    // "inserts" makes the second row insert fail, after the receipt's row; "read-only" makes every
    // write fail.
    QTest::addColumn<QString>("fault");  // "inserts": the second row fails; "read-only"
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("sent");
    const QString receive = QStringLiteral("POST /app/v1/asns/5/receive");
    const QString serials = QStringLiteral("POST /app/v1/serials:register");
    // Offline the receipt cannot be sent or kept: NotKeptFailure, with only the failed receive
    // call sent.
    QTest::newRow("offline") << false << "inserts" << QStringLiteral("not kept")
                             << QStringList{receive};
    // Online the receipt is sent directly, followed by one registration for each serial line.
    QTest::newRow("online") << true << "inserts" << QStringLiteral("none")
                            << QStringList{receive, serials, serials};
    QTest::newRow("online, read-only")
        << true << "read-only" << QStringLiteral("none") << QStringList{receive, serials, serials};
  }
  void receiptAndSerialsAreStoredTogether() {
    QFETCH(bool, reachable);
    QFETCH(QString, fault);
    Rig rig;
    if (!reachable) rig.transport.failure = kTimeout;
    // failInsertsFrom(1) leaves the receipt's first row writable and fails the serials rows that
    // follow it.
    if (fault == "inserts")
      rig.fixture.probe().failInsertsFrom(1);
    else
      rig.fixture.probe().failWrites(true);
    QSignalSpy dropped(rig.outbox.get(), &OutboxService::operationDropped);
    QString outcome = QStringLiteral("none");
    try {
      awaitTask(receiveIgnoringResult(
          *rig.repository, 5,
          {receiptLine(11, 1, {}, {}, {"SN-1"}), receiptLine(12, 1, {}, {}, {"SN-2"})}));
    } catch (const AsnQueuedOfflineFailure&) {
      // No row in the table expects "queued"; the catch lets a queued result show as a value
      // mismatch instead of an escaping exception.
      outcome = QStringLiteral("queued");
    } catch (const NotKeptFailure&) {
      // Neither sent nor kept: told so, not as work that goes on by itself.
      outcome = QStringLiteral("not kept");
    }
    QTEST(outcome, "outcome");
    // In every row the store ends empty and no drop is signalled, so nothing half-stored is left
    // to replay.
    QCOMPARE(rig.storedKinds(), QStringList{});
    QCOMPARE(rig.outbox->pendingCount(), 0);
    QTEST(rig.transport.lines(), "sent");
    QCOMPARE(dropped.size(), 0);
    // The failed write leaves the outbox stalled in every row.
    QVERIFY(rig.outbox->stalled());
  }

  // A receipt the server refuses at its replay takes its serial numbers with it, unsent, and the
  // one warning names them.
  void refusedReceiptTakesItsSerialsWithIt() {
    Rig rig;
    rig.transport.failure = kTimeout;
    QCOMPARE(failureName([&] {
               return receiveIgnoringResult(*rig.repository, 5,
                                            {receiptLine(11, 2, {}, {}, {"SN-1", "SN-2"}),
                                             receiptLine(12, 1, {}, {}, {"SN-3"})});
             }),
             QStringLiteral("AsnQueuedOfflineFailure"));
    rig.transport.failure.reset();
    rig.transport.calls.clear();
    rig.transport.refusals.insert(
        "POST /app/v1/asns/5/receive",
        ApiException(409, "over-receipt: SKU-11", ApiExceptionCategory::business));
    QSignalSpy dropped(rig.outbox.get(), &OutboxService::operationDropped);
    QVERIFY(awaitTask(rig.outbox->drain()));
    // The refused receipt is the only call: its serials records are never sent.
    QCOMPARE(rig.transport.lines(), QStringList{"POST /app/v1/asns/5/receive"});
    QVERIFY(rig.stored().isEmpty());
    // Three records are dropped (the receipt and its two serials records) under a single signal.
    QCOMPARE(rig.fixture.droppedRecords().size(), 3);
    QCOMPARE(dropped.size(), 1);
    // Reloaded right before the exact English text is compared, whatever an earlier test loaded.
    S::load(QStringLiteral("en_US"));
    // Each serials record is listed by its own serials, joined with ", ".
    QCOMPARE(outboxDropWarning(dropped[0][0].value<OutboxDropNotice>()),
             QStringLiteral("Offline operation refused by the server, not applied: Receive "
                            "(over-receipt: SKU-11); not applied with it either: Register serial "
                            "numbers SN-1, SN-2, Register serial numbers SN-3"));
  }

  // Received online, the serial numbers are in the queue before the receipt is sent (not counted
  // as waiting while it runs) and go from there once it went through; a refused receipt leaves
  // nothing behind.
  void onlineReceiptLeavesItsSerialsToTheQueue_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("received") << false
                              << QStringList{"POST /app/v1/asns/5/receive",
                                             "POST /app/v1/serials:register"};
    QTest::newRow("refused") << true << QStringList{"POST /app/v1/asns/5/receive"};
  }
  void onlineReceiptLeavesItsSerialsToTheQueue() {
    QFETCH(bool, refused);
    Rig rig;
    if (refused)
      rig.transport.refusals.insert(
          "POST /app/v1/asns/5/receive",
          ApiException(409, "over-receipt", ApiExceptionCategory::business));
    QStringList storedWhenSent;
    int waitingWhenSent = -1;
    // Snapshots the queue when the receive call starts, to show what was stored before the request
    // went out.
    rig.transport.onCall = [&](const QString& line) {
      if (!line.endsWith(QLatin1String("/receive"))) return;
      storedWhenSent = rig.storedKinds();
      waitingWhenSent = rig.outbox->pendingCount();
    };
    QCOMPARE(failureName([&] {
               return receiveIgnoringResult(*rig.repository, 5,
                                            {receiptLine(11, 1, {}, {}, {"SN-1"})});
             }),
             refused ? QStringLiteral("AsnInvalidInputFailure") : QStringLiteral("none"));
    // Both records are already in the file while the receipt is being sent.
    QCOMPARE(storedWhenSent, (QStringList{"asn.receive", "asn.serials"}));
    // Neither record is counted as pending while the online receipt is in flight.
    QCOMPARE(waitingWhenSent, 0);
    // After the call, the receipt's record is gone; its serials record stays only if the receipt
    // went through.
    QCOMPARE(rig.storedKinds(), refused ? QStringList{} : QStringList{"asn.serials"});
    // The drain sends the remaining registration, or nothing after a refusal; either way the queue
    // ends empty.
    QVERIFY(awaitTask(rig.outbox->drain()));
    QTEST(rig.transport.lines(), "sent");
    QVERIFY(rig.stored().isEmpty());
  }
};

// Runs the tests on a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAsnRepository)
#include "tst_asn_repository.moc"
