/*
 * Tests the outbound repository against a scripted transport and an outbox kept in the fixture's
 * queue storage. The areas covered are DTO mapping, the state gates for packing and validating,
 * per-product pack totals, how failures are mapped, and queueing and replaying steps while
 * offline. Each test builds a Rig: an ApiClient over a KeyedTransport and an OutboxService from
 * the fixture, with the outbound handlers registered so `drain()` replays stored operations
 * through the same repository. Results are read back as failure names through `failureName`.
 * Stored operations are checked through the fixture's probe. `restart()` rebuilds the service side
 * over the same stored queue, which is how replay after a restart is exercised.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/stock_picking.h"
#include "core/errors/feature_failure.h"
#include "features/outbound/data/outbound_dto.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/outbound/domain/outbound_failure.h"
#include "support/api/keyed_transport.h"
#include "support/outbox/outbox_fixture.h"
#include "support/saturating_rows.h"
#include "support/session/await_task.h"

namespace {

// Above 2^53: a double would change it.
constexpr qint64 kHugeId = 9007199254740993;

// Awaits the task and returns the `what()` text of any FeatureFailure it throws, or "none" if it
// completes. The tables compare this text with failure class names. Exceptions of any other type
// are not caught and fail the test.
template <class Run>
QString failureName(Run run) {
  try {
    (void)awaitTask(run());
  } catch (const FeatureFailure& e) {
    return QString::fromLatin1(e.what());
  }
  return QStringLiteral("none");
}

QJsonObject parse(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

// The id is written as a JSON string. The two moves (SKU-A 3, SKU-B 2) are what the default carton
// in kDefaultCartonBody is built from.
QJsonObject pickingJson(qint64 id, const QString& state) {
  return parse(QStringLiteral(R"({"id":"%1","pickingNumber":"OUT-1","derivedState":"%2",
      "pickingType":"OUTGOING","moves":[{"productCode":"SKU-A","plannedQuantity":"3"},
      {"productCode":"SKU-B","plannedQuantity":"2"}]})")
                   .arg(id)
                   .arg(state)
                   .toUtf8());
}

// Two cartons as the pack sheet hands them over: the second without a weight.
QList<PackCartonDraft> twoCartons() {
  // C1's 1200 g appears as "grossWeightG":"1200" in kTwoCartonsBody. C2 has no weight, so its
  // carton has no grossWeightG key at all.
  return {PackCartonDraft{"C1", 1200, {{"SKU-A", 3}, {"SKU-B", 1}}},
          PackCartonDraft{"C2", std::nullopt, {{"SKU-A", 2}}}};
}

// The expected pack body for twoCartons() plus one consumable (kHugeId, 2). Every number is sent
// as a string, so the consumable id keeps all its digits.
const QByteArray kTwoCartonsBody =
    R"({"cartons":[{"boxNo":"C1","grossWeightG":"1200","lines":[{"productCode":"SKU-A","quantity":"3"},{"productCode":"SKU-B","quantity":"1"}]},{"boxNo":"C2","lines":[{"productCode":"SKU-A","quantity":"2"}]}],"consumables":[{"consumableId":"9007199254740993","quantity":"2"}]})";
// A pack record holding only an id, as replayed in queuedPackReplaysWhatWasEntered.
const QString kId42 = R"({"id":42})";
// The payload a queued simple action is expected to be stored with.
const QString kId42WithNumber = R"({"id":42,"number":"OUT-1"})";
// From here to kPackBadCartons: payloads the handlers cannot read, namely an id given as text, a
// fractional id, a pack with no id, and cartons as an object instead of an array.
const QString kIdAsText = R"({"id":"42"})";
const QString kIdFraction = R"({"id":4.5})";
const QString kPackNoId = R"({"cartons":[]})";
const QString kPackBadCartons = R"({"id":4,"cartons":{}})";
// The body sent when pack gets no drafts: one box, BOX-001, holding each move of pickingJson at
// its planned quantity, with an empty consumables list.
const QByteArray kDefaultCartonBody =
    R"({"cartons":[{"boxNo":"BOX-001","lines":[{"productCode":"SKU-A","quantity":"3"},{"productCode":"SKU-B","quantity":"2"}]}],"consumables":[]})";

// A repository over a scripted transport and the fixture's outbox; `restart()` makes the next
// run's outbox and repository over the same queue file.
struct Rig {
  // Runs the same wiring as any later restart.
  Rig() { restart(); }
  // The repository goes first because it was built over `*outbox`, which is replaced next.
  // `init()` is awaited before the new repository and handlers are attached to the new service.
  void restart() {
    repository.reset();
    outbox = fixture.makeService();
    awaitTask(outbox->init());
    repository = std::make_unique<OutboundRepositoryImpl>(api, *outbox);
    // Without these handlers, `drain()` would have nothing to replay outbound operations with.
    registerOutboundOutboxHandlers(*outbox, *repository);
  }
  // Reads the operations straight from the queue storage, independent of the service's own view.
  QList<OutboxOp> stored() { return fixture.probe().ops(); }

  // Declaration order matters: `api` is built over `transport`, so `transport` must come first.
  // Destruction runs in reverse, so `repository` goes before `outbox` and `fixture` goes last.
  OutboxFixture fixture;
  KeyedTransport transport;
  ApiClient api{transport};
  std::unique_ptr<OutboxService> outbox;
  std::unique_ptr<OutboundRepositoryImpl> repository;
};

using Action = std::function<QCoro::Task<void>(OutboundRepositoryImpl&, qint64)>;

// `kind` is the outbox operation kind a queued attempt must carry. `path` is the suffix after the
// picking's URL.
struct NamedAction {
  const char* kind;
  const char* path;
  Action run;
};

// The five step actions, each called with number "OUT-1". stepWhileWaitingIsUnknownNeverOvertakes
// indexes this list by position, so its order fixes that test's rows.
QList<NamedAction> simpleActions() {
  return {
      {"outbound.confirm", ":confirm", [](auto& r, qint64 id) { return r.confirm(id, "OUT-1"); }},
      {"outbound.pick", ":pick", [](auto& r, qint64 id) { return r.pick(id, "OUT-1"); }},
      {"outbound.check", ":check", [](auto& r, qint64 id) { return r.check(id, "OUT-1"); }},
      {"outbound.validate", ":validate",
       [](auto& r, qint64 id) { return r.validate(id, "OUT-1"); }},
      {"outbound.cancel", ":cancel", [](auto& r, qint64 id) { return r.cancel(id, "OUT-1"); }},
  };
}

}  // namespace

class TestOutboundRepository : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // A record with only an id maps to state DRAFT, empty strings and no moves. A move that has no
  // planned quantity maps to 0.
  void pickingFromRecordWithOnlyAnId() {
    InventoryServiceV1StockPicking record;
    record.id = 5;
    InventoryServiceV1StockMove move;
    move.productCode = QStringLiteral("SKU-A");
    InventoryServiceV1StockPicking withMove = record;
    withMove.moves = QList<InventoryServiceV1StockMove>{move};

    const OutboundPicking picking = outbound_dto::fromDto(record);
    QCOMPARE(picking.id, qint64(5));
    QCOMPARE(picking.state, QStringLiteral("DRAFT"));
    QCOMPARE(picking.pickingNumber, QString());
    QCOMPARE(picking.partnerCode, QString());
    QVERIFY(picking.moves.isEmpty());
    const OutboundPicking moved = outbound_dto::fromDto(withMove);
    QCOMPARE(moved.moves.size(), 1);
    QCOMPARE(moved.moves[0].plannedQuantity, qint64(0));
  }

  // DRAFT and an unrecognised state can be validated but not packed. DONE and CANCELLED allow
  // neither.
  void packAndValidateByState_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("canPack");
    QTest::addColumn<bool>("canValidate");
    QTest::newRow("draft") << "DRAFT" << false << true;
    QTest::newRow("confirmed") << "CONFIRMED" << true << true;
    QTest::newRow("picked") << "PICKED" << true << true;
    QTest::newRow("checked") << "CHECKED" << true << true;
    QTest::newRow("packed") << "PACKED" << true << true;
    QTest::newRow("done") << "DONE" << false << false;
    QTest::newRow("cancelled") << "CANCELLED" << false << false;
    QTest::newRow("unknown") << "ON_HOLD" << false << true;
  }
  void packAndValidateByState() {
    QFETCH(QString, state);
    OutboundPicking picking;
    picking.state = state;
    QTEST(picking.canPack(), "canPack");
    QTEST(picking.canValidate(), "canValidate");
  }

  // Quantities are summed per product in first-seen order. B comes from carton 1, then A is 3 + 2
  // = 5, then C is 4. No cartons give an empty result.
  void packTotalsKeepFirstSeenOrder() {
    const QList<PackCartonDraft> cartons = {
        PackCartonDraft{"1", std::nullopt, {{"B", 1}, {"A", 3}}},
        PackCartonDraft{"2", std::nullopt, {{"C", 4}, {"A", 2}}}};
    const std::vector<std::pair<QString, qint64>> expected = {{"B", 1}, {"A", 5}, {"C", 4}};
    QCOMPARE(packQtyTotals(cartons), expected);
    QVERIFY(packQtyTotals({}).empty());
  }

  // One product's quantities over several cartons stay within the 64-bit range.
  void packTotalsSaturate_data() { addSaturatingSumRows(); }
  // Each figure goes into a carton of its own, named "1", "2", … from the count before the append.
  // The row's `sum` is therefore a total across cartons, not within one.
  void packTotalsSaturate() {
    QFETCH(QList<qint64>, figures);
    QFETCH(qint64, sum);
    QList<PackCartonDraft> cartons;
    for (qint64 quantity : figures)
      cartons.append(
          PackCartonDraft{QString::number(cartons.size() + 1), std::nullopt, {{"A", quantity}}});
    const std::vector<std::pair<QString, qint64>> expected = {{"A", sum}};
    QCOMPARE(packQtyTotals(cartons), expected);
  }

  // Exercised through the read `getByNumber`. Both "no answer" and a 503 map to the network
  // failure, while an unknown category maps to the unknown failure.
  void failureByCategoryAndStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("failure");
    using C = ApiExceptionCategory;
    QTest::newRow("auth") << 401 << int(C::auth) << "OutboundUnauthorizedFailure";
    QTest::newRow("404") << 404 << int(C::business) << "OutboundNotFoundFailure";
    QTest::newRow("409") << 409 << int(C::business) << "OutboundRejectedFailure";
    QTest::newRow("no answer") << 0 << int(C::network) << "OutboundNetworkFailure";
    QTest::newRow("503") << 503 << int(C::server) << "OutboundNetworkFailure";
    QTest::newRow("unknown") << 0 << int(C::unknown) << "OutboundUnknownFailure";
  }
  void failureByCategoryAndStatus() {
    QFETCH(int, status);
    QFETCH(int, category);
    Rig rig;
    // A status of 0 builds an exception with no status at all.
    rig.transport.failure = ApiException(status ? std::optional<int>(status) : std::nullopt, "x",
                                         ApiExceptionCategory(category));
    QTEST(failureName([&] { return rig.repository->getByNumber("OUT-1"); }), "failure");
    // A failed read never queues anything.
    QVERIFY(rig.stored().isEmpty());
  }

  // Only a call that did not get through is queued, as one {"id":…,"number":…} record of the
  // action's kind, under the key its attempt was sent with.
  void actionsQueueOnlyWhenUnreachable_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("queued");
    using C = ApiExceptionCategory;
    QTest::newRow("no answer") << 0 << int(C::network) << "OutboundQueuedOfflineFailure" << true;
    QTest::newRow("server fault") << 502 << int(C::server) << "OutboundQueuedOfflineFailure"
                                  << true;
    QTest::newRow("refused") << 409 << int(C::business) << "OutboundRejectedFailure" << false;
    QTest::newRow("not found") << 404 << int(C::business) << "OutboundNotFoundFailure" << false;
    QTest::newRow("auth") << 401 << int(C::auth) << "OutboundUnauthorizedFailure" << false;
    QTest::newRow("unknown") << 0 << int(C::unknown) << "OutboundUnknownFailure" << false;
  }
  // Each action gets a fresh Rig, so calls and stored operations from one action never show up in
  // the next.
  void actionsQueueOnlyWhenUnreachable() {
    QFETCH(int, status);
    QFETCH(int, category);
    QFETCH(bool, queued);
    for (const NamedAction& action : simpleActions()) {
      Rig rig;
      rig.transport.failure = ApiException(status ? std::optional<int>(status) : std::nullopt, "x",
                                           ApiExceptionCategory(category));
      // Each attempt is sent exactly once, with an empty JSON object as its body and a non-empty
      // idempotency key.
      QTEST(failureName([&] { return action.run(*rig.repository, 42); }), "failure");
      QCOMPARE(rig.transport.lines(),
               QStringList{QStringLiteral("POST /app/v1/stock-pickings/42") + action.path});
      QCOMPARE(rig.transport.calls[0].body, QByteArray("{}"));
      QVERIFY(!rig.transport.calls[0].idempotencyKey.isEmpty());
      const QList<OutboxOp> ops = rig.stored();
      QCOMPARE(ops.size(), queued ? 1 : 0);
      if (queued) {
        QCOMPARE(ops[0].kind, QString::fromLatin1(action.kind));
        QCOMPARE(ops[0].payload, kId42WithNumber);
        // The stored operation's id is the key of the attempt that failed, so a replay can resend
        // under the same key.
        QCOMPARE(ops[0].id, rig.transport.calls[0].idempotencyKey);
      }
    }
  }

  // While a pick or a pack of a picking waits, another of the same picking is neither sent nor
  // stored (the waiting pack's cartons stay what the server will get); other pickings and other
  // kinds go on as usual. Every attempt carries a key of its own.
  void repeatWhileOneWaitsIsRefused() {
    // Every call in this test fails as unreachable, so each step that is sent gets queued.
    Rig rig;
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    const QList<PackCartonDraft> first{{"C1", std::nullopt, {{"SKU-A", 1}}}};
    QCOMPARE(failureName([&] { return rig.repository->pick(42, "OUT-1"); }),
             "OutboundQueuedOfflineFailure");
    QCOMPARE(failureName([&] { return rig.repository->pack(42, "OUT-1", first, std::nullopt); }),
             "OutboundQueuedOfflineFailure");
    auto payloads = [&rig] {
      QStringList out;
      for (const OutboxOp& op : rig.stored()) out << op.payload;
      return out;
    };
    // Snapshot of the stored payloads taken while the first pick and the first pack of 42 wait.
    const QStringList before = payloads();

    // A second pick of 42 is refused before anything is sent.
    QCOMPARE(failureName([&] { return rig.repository->pick(42, "OUT-1"); }),
             "OutboundAlreadyWaitingFailure");
    // A pack with different cartons and consumables is refused too, so the stored pack keeps the
    // single carton of `first`.
    QCOMPARE(failureName([&] {
               return rig.repository->pack(42, "OUT-1", twoCartons(),
                                           QList<PackConsumableDraft>{{kHugeId, 2}});
             }),
             "OutboundAlreadyWaitingFailure");
    // Only the first pick and the first pack reached the transport.
    QCOMPARE(rig.transport.calls.size(), 2);
    QCOMPARE(payloads(), before);

    // A different picking (43) and a different kind (check of 42) are still sent and queued. That
    // gives 4 calls, 4 stored operations and 4 distinct keys.
    QCOMPARE(failureName([&] { return rig.repository->pick(43, "OUT-2"); }),
             "OutboundQueuedOfflineFailure");
    QCOMPARE(failureName([&] { return rig.repository->check(42, "OUT-1"); }),
             "OutboundQueuedOfflineFailure");
    QCOMPARE(rig.stored().size(), 4);
    QStringList keys;
    for (const KeyedTransport::Call& call : rig.transport.calls) keys << call.idempotencyKey;
    keys.removeDuplicates();
    QCOMPARE(keys.size(), 4);
  }

  // With the queue's file locked by another program from before it was opened, what waits is
  // not known: a step of a picking whose step of the same kind waits there is neither sent ahead
  // of it nor kept; once the lock goes the waiting one goes out first.
  void stepWhileWaitingIsUnknownNeverOvertakes_data() {
    QTest::addColumn<int>("action");
    for (int n = 0; n < int(simpleActions().size()); ++n)
      QTest::newRow(simpleActions()[n].kind) << n;
  }
  void stepWhileWaitingIsUnknownNeverOvertakes() {
    QFETCH(int, action);
    const NamedAction named = simpleActions()[action];
    Rig rig;
    // The first run queues the step, and it stays waiting.
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    QCOMPARE(failureName([&] { return named.run(*rig.repository, 42); }),
             "OutboundQueuedOfflineFailure");
    // From here on the transport answers, so any call sent would succeed.
    rig.transport.failure.reset();
    rig.transport.calls.clear();
    // The lock is taken before `restart()`, so the new service's `init()` runs while the queue is
    // locked.
    rig.fixture.probe().exec("BEGIN EXCLUSIVE");
    // Rolls back if a check below fails, so the lock never outlives the test.
    auto unlock = qScopeGuard([&] { rig.fixture.probe().exec("ROLLBACK"); });
    rig.restart();
    // The same step for the same picking is refused as not kept, and nothing is sent.
    QCOMPARE(failureName([&] { return named.run(*rig.repository, 42); }),
             QStringLiteral("NotKeptFailure"));
    QCOMPARE(rig.transport.lines(), QStringList{});
    // The guard is dismissed and the lock released explicitly, before the drain.
    unlock.dismiss();
    rig.fixture.probe().exec("ROLLBACK");
    // One call goes out, for the waiting step, and afterwards the queue is empty. The refused
    // attempt was never stored.
    QVERIFY(awaitTask(rig.outbox->drain()));
    QCOMPARE(rig.transport.calls.size(), 1);
    QVERIFY(rig.stored().isEmpty());
  }

  void packRequests_data() {
    QTest::addColumn<bool>("withDrafts");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("two cartons") << true << QStringList{"POST /app/v1/stock-pickings/42:pack"}
                                 << kTwoCartonsBody;
    QTest::newRow("no drafts: one box of the moves")
        << false
        << QStringList{"GET /app/v1/stock-pickings/42", "POST /app/v1/stock-pickings/42:pack"}
        << kDefaultCartonBody;
  }
  void packRequests() {
    QFETCH(bool, withDrafts);
    Rig rig;
    // Set in both rows, but only the row without drafts reads it.
    rig.transport.answers["GET /app/v1/stock-pickings/42"] = pickingJson(42, "CHECKED");
    if (withDrafts)
      awaitTask(rig.repository->pack(42, "OUT-1", twoCartons(),
                                     QList<PackConsumableDraft>{{kHugeId, 2}}));
    else
      awaitTask(rig.repository->pack(42, "OUT-1", std::nullopt, std::nullopt));
    QTEST(rig.transport.lines(), "calls");
    QTEST(rig.transport.calls.last().body, "body");
  }

  // A pack queued with its cartons is replayed after a restart exactly as entered, with the
  // operation's key, and an id above 2^53 intact; a record of an older version with only the id
  // replays the default carton.
  void queuedPackReplaysWhatWasEntered() {
    Rig rig;
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    QCOMPARE(failureName([&] {
               return rig.repository->pack(kHugeId, "OUT-9", twoCartons(),
                                           QList<PackConsumableDraft>{{kHugeId, 2}});
             }),
             "OutboundQueuedOfflineFailure");
    // Kept to check that the replay resends under the first attempt's key.
    const QString firstAttemptKey = rig.transport.calls[0].idempotencyKey;
    // An operation written straight into storage, in the id-only form kId42. It is inserted after
    // the queued pack, and the expected lines show it replayed second.
    OutboxOp old;
    old.id = QStringLiteral("zzzzzzzzzzz");
    old.kind = QStringLiteral("outbound.pack");
    old.payload = kId42;
    old.createdAt = QDateTime::currentDateTime();
    old.userId = 7;
    rig.fixture.probe().insert(old);

    // Restarting makes the replay use only what was stored.
    rig.restart();
    rig.transport.failure.reset();
    rig.transport.calls.clear();
    // The id-only record needs this read to build its default carton.
    rig.transport.answers["GET /app/v1/stock-pickings/42"] = pickingJson(42, "CHECKED");
    QVERIFY(awaitTask(rig.outbox->drain()));
    QCOMPARE(rig.transport.lines(),
             (QStringList{"POST /app/v1/stock-pickings/9007199254740993:pack",
                          "GET /app/v1/stock-pickings/42", "POST /app/v1/stock-pickings/42:pack"}));
    QCOMPARE(rig.transport.calls[0].body, kTwoCartonsBody);
    QCOMPARE(rig.transport.calls[2].body, kDefaultCartonBody);
    QCOMPARE(rig.transport.calls[0].idempotencyKey, firstAttemptKey);
    // Only the read goes out without a key.
    QVERIFY(rig.transport.calls[1].idempotencyKey.isEmpty());  // the read
    // The inserted operation's id is used as its key.
    QCOMPARE(rig.transport.calls[2].idempotencyKey, QStringLiteral("zzzzzzzzzzz"));
    QVERIFY(rig.stored().isEmpty());
  }

  void simpleActionReplaysOnceWithoutQueueingAgain() {
    Rig rig;
    // A 503 server fault is queued like a call that got no answer.
    rig.transport.failure = ApiException(503, "x", ApiExceptionCategory::server);
    QCOMPARE(failureName([&] { return rig.repository->validate(kHugeId, "OUT-9"); }),
             "OutboundQueuedOfflineFailure");
    rig.restart();
    rig.transport.calls.clear();
    // The failed replay leaves the stored operation in place, and `drain()` returns false.
    QVERIFY(!awaitTask(rig.outbox->drain()));  // still failing: kept, nothing added
    QCOMPARE(rig.stored().size(), 1);
    rig.transport.failure.reset();
    QVERIFY(awaitTask(rig.outbox->drain()));
    // The third drain finds nothing left and sends nothing. In total there are two POSTs: the
    // failed replay and the successful one.
    QVERIFY(awaitTask(rig.outbox->drain()));
    QCOMPARE(
        rig.transport.lines(),
        QStringList(2, QStringLiteral("POST /app/v1/stock-pickings/9007199254740993:validate")));
    QVERIFY(rig.stored().isEmpty());
  }

  void unreadablePayloadIsDropped_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::newRow("no id") << "outbound.pick"
                           << "{}";
    QTest::newRow("id as text") << "outbound.confirm" << kIdAsText;
    QTest::newRow("fraction") << "outbound.cancel" << kIdFraction;
    QTest::newRow("pack without id") << "outbound.pack" << kPackNoId;
    QTest::newRow("pack with bad cartons") << "outbound.pack" << kPackBadCartons;
  }
  // The operation is written straight into storage under key "a1".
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
    QSignalSpy dropped(rig.outbox.get(), &OutboxService::operationDropped);
    // The drain still succeeds. The unreadable operation is removed without any call,
    // `operationDropped` is emitted once, and the fixture records one dropped record.
    QVERIFY(awaitTask(rig.outbox->drain()));
    QVERIFY(rig.transport.calls.isEmpty());
    QVERIFY(rig.stored().isEmpty());
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(rig.fixture.droppedRecords().size(), 1);
  }
};

// The test creates no window, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestOutboundRepository)
#include "tst_outbound_repository.moc"
