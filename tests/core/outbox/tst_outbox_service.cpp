#include <qcoro/qcorotask.h>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "core/errors/feature_failure.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client_error.h"
#include "l10n/s.h"
#include "support/outbox/outbox_fixture.h"

namespace {

// The queue file's tables as the versions before the notices made them, to the byte: a take-over
// test writes the old file as those versions did, not as the store's ladder makes it today.
const char* const kVersionOneTables[] = {
    "CREATE TABLE IF NOT EXISTS ops ("
    " seq INTEGER PRIMARY KEY, id TEXT NOT NULL, kind TEXT NOT NULL, payload TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, attempts INTEGER NOT NULL, user_id INTEGER)",
    "CREATE INDEX IF NOT EXISTS ops_by_user ON ops (user_id)",
    "CREATE TABLE IF NOT EXISTS dropped ("
    " seq INTEGER PRIMARY KEY, id TEXT NOT NULL, kind TEXT NOT NULL, payload TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, attempts INTEGER NOT NULL, user_id INTEGER,"
    " dropped_at INTEGER NOT NULL, refused INTEGER NOT NULL, reason TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS facts (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS followers (seq INTEGER PRIMARY KEY, leader INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS followers_by_leader ON followers (leader)",
};

QJsonObject obj(std::initializer_list<QPair<QString, QJsonValue>> members) {
  return QJsonObject(members);
}

// The kinds and counts of store notices, without where a copy is kept nor whose it held.
QList<OutboxStoreNotice> told(QList<OutboxStoreNotice> notices) {
  for (OutboxStoreNotice& notice : notices) {
    notice.keptAs.clear();
    notice.owners.clear();
  }
  return notices;
}

// JSON written with single quotes, for readability: J("{'id':1}") is {"id":1}.
QString J(const char* text) {
  return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"'));
}

// Stores records as an earlier run would have written them.
void storeRaw(MemoryPreferenceStore* store, const QString& json) {
  store->values.insert(OutboxService::kStoreKey, json);
}

// A record as stored before records named their owner.
OutboxOp ownerless(const QString& id, const QString& kind) {
  OutboxOp op;
  op.id = id;
  op.kind = kind;
  op.payload = QStringLiteral("{}");
  op.createdAt = QDateTime::fromMSecsSinceEpoch(0);
  return op;
}

qint64 idValue(const QJsonValue& record) {
  return record.toObject().value("id").toString().toLongLong(nullptr, 36);
}

// How a replay failed, for the table of failure kinds.
enum class Thrown {
  rejectedFailure,
  rejectedFailureOverServerCall,
  transientFailure,
  business,
  network,
  server,
  auth,
  unknown,
  rawHttpError,
  runtimeError,
  nonStandard,
};

[[noreturn]] void throwKind(Thrown thrown) {
  switch (thrown) {
    case Thrown::rejectedFailure:
      throw FeatureFailure("XRejectedFailure", FailureKind::rejection);
    case Thrown::rejectedFailureOverServerCall:
      try {
        throw ApiException(400, "picking is cancelled", ApiExceptionCategory::business);
      } catch (const ApiException&) {
        std::throw_with_nested(FeatureFailure("XRejectedFailure", FailureKind::rejection));
      }
    case Thrown::transientFailure:
      throw FeatureFailure("XNetworkFailure", FailureKind::transient);
    case Thrown::business:
      throw ApiException(409, "stock is frozen", ApiExceptionCategory::business);
    case Thrown::network:
      throw ApiException(std::nullopt, "network error", ApiExceptionCategory::network);
    case Thrown::server:
      throw ApiException(502, "bad gateway", ApiExceptionCategory::server);
    case Thrown::auth:
      throw ApiException(401, "expired", ApiExceptionCategory::auth);
    case Thrown::unknown:
      throw ApiException(std::nullopt, "cancelled", ApiExceptionCategory::unknown);
    case Thrown::rawHttpError: {
      HttpClientError error;
      error.kind = HttpErrorKind::badResponse;
      error.response = HttpResponse{};
      error.response->statusCode = 404;
      error.response->data = QJsonObject{{"message", "no such picking"}};
      throw error;
    }
    case Thrown::runtimeError:
      throw std::runtime_error("bad id");
    case Thrown::nonStandard:
      throw 42;
  }
  throw 0;
}

}  // namespace

Q_DECLARE_METATYPE(Thrown)
Q_DECLARE_METATYPE(OutboxSession)

class TestOutboxService : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void storedFormOfAnEnqueuedOperation() {
    OutboxFixture f;
    f.signIn(42);
    auto outbox = f.makeService();
    QSignalSpy pending(outbox.get(), &OutboxService::pendingCountChanged);
    awaitTask(outbox->enqueue("outbound.pick", obj({{"id", 5}})));
    // 1,700,000,000,123,456 us: the id in base 36, createdAt rounded down to the millisecond, the
    // payload as JSON text inside the record, the owner as decimal text.
    QCOMPARE(f.storedText(),
             (J("[{'id':'gqll7vdgzk','kind':'outbound.pick','payload':'{\\'id\\':5}','createdAt':"
                "1700000000123,'attempts':0,'userId':'42'}]")));
    QCOMPARE(outbox->pendingCount(), 1);
    QCOMPARE(pending.count(), 1);
    QCOMPARE(f.store->log, QStringList{});  // the preference store no longer holds the queue
  }

  void idsStayUniqueAndIncreasing() {
    OutboxFixture f;
    f.micros = 1000000;  // "lfls"
    auto outbox = f.makeService();
    awaitTask(outbox->enqueue("a", {}));
    awaitTask(outbox->enqueue("b", {}));  // same clock tick
    QCOMPARE(f.storedRecords().at(0).toObject().value("id").toString(), "lfls");
    // A new run whose clock stepped back still continues after the stored ids.
    outbox.reset();
    f.micros = 500;
    auto restarted = f.makeService();
    awaitTask(restarted->enqueue("c", {}));
    const QJsonArray records = f.storedRecords();
    QCOMPARE(records.size(), 3);
    QVERIFY(idValue(records[0]) < idValue(records[1]));
    QVERIFY(idValue(records[1]) < idValue(records[2]));
  }

  void drainReplaysDropsAndKeepsInOrder() {
    OutboxFixture f;
    auto outbox = f.makeService();
    awaitTask(outbox->enqueue("gone.kind", obj({{"id", 1}})));
    awaitTask(outbox->enqueue("ok", obj({{"id", 2}})));
    awaitTask(outbox->enqueue("fails", obj({{"id", 3}})));
    awaitTask(outbox->enqueue("ok", obj({{"id", 4}})));
    outbox->registerHandler("ok", f.recorder("ok"));
    outbox->registerHandler("fails",
                            f.recorder("fails", [] { throw std::runtime_error("timed out"); }));

    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(f.replayed, (QStringList{J("ok {'id':2}"), J("fails {'id':3}")}));
    QCOMPARE(f.console.lines, (QStringList{"outbox: no handler for gone.kind, dropped",
                                           "outbox: replay fails failed (timed out), kept"}));
    const QJsonArray kept = f.storedRecords();
    QCOMPARE(f.storedKinds(), (QStringList{"fails", "ok"}));
    QCOMPARE(kept[0].toObject().value("attempts").toInt(), 1);
    QCOMPARE(kept[1].toObject().value("attempts").toInt(), 0);
    QCOMPARE(kept[1].toObject().value("payload").toString(), J("{'id':4}"));
    QCOMPARE(outbox->pendingCount(), 2);
    QVERIFY(!outbox->isBusy());
  }

  void emptyQueueDrainsWithoutWriting() {
    OutboxFixture f;
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    const qint64 mark = f.probe().changeMark();
    QCOMPARE(awaitTask(outbox->drain()), true);
    QVERIFY(f.store->log.isEmpty());
    QCOMPARE(f.probe().changeMark(), mark);
  }

  void secondDrainWhileBusyGivesFalseAtOnce() {
    OutboxFixture f;
    auto outbox = f.makeService();
    Gate gate;
    outbox->registerHandler("slow", f.gated("slow", &gate));
    awaitTask(outbox->enqueue("slow", {}));

    bool firstResult = false;
    bool firstDone = false;
    auto first = [&]() -> QCoro::Task<void> {
      firstResult = co_await outbox->drain();
      firstDone = true;
    };
    auto task = first();
    QVERIFY(outbox->isBusy());
    const qint64 mark = f.probe().changeMark();
    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(f.probe().changeMark(), mark);
    QTRY_COMPARE(f.replayed.size(), 1);
    gate.open();
    QTRY_VERIFY(firstDone);
    QCOMPARE(firstResult, true);
    QCOMPARE(outbox->pendingCount(), 0);
  }

  void operationQueuedDuringADrainIsKeptAfterTheKeptOnes() {
    OutboxFixture f;
    auto outbox = f.makeService();
    Gate gate;
    outbox->registerHandler(
        "slow", f.gated("slow", &gate, [] { throw std::runtime_error("connection refused"); }));
    awaitTask(outbox->enqueue("slow", {}));
    awaitTask(outbox->enqueue("next", {}));
    bool done = false;
    auto drain = [&]() -> QCoro::Task<void> {
      co_await outbox->drain();
      done = true;
    };
    auto task = drain();
    awaitTask(outbox->enqueue("late", {}));
    QCOMPARE(outbox->pendingCount(), 3);
    QTRY_COMPARE(f.replayed.size(), 1);
    gate.open();
    QTRY_VERIFY(done);
    QCOMPARE(f.storedKinds(), (QStringList{"slow", "next", "late"}));
    QCOMPARE(outbox->pendingCount(), 3);
  }

  void finishedWorkLeavesTheStoreAtOnce() {
    // The process dies while the second of three replays is running, once the removal of the
    // first was committed (it waits no longer than its batch's time); the next run replays only
    // what was not done.
    OutboxFixture f;
    auto first = f.makeService();
    Gate gate;
    first->registerHandler("a", f.recorder("a"));
    first->registerHandler("b", f.gated("b", &gate));
    awaitTask(first->enqueue("a", {}));
    awaitTask(first->enqueue("b", {}));
    awaitTask(first->enqueue("c", {}));
    auto task = first->drain();
    QTRY_COMPARE(f.replayed, (QStringList{"a {}", "b"}));
    QTRY_COMPARE(f.storedKinds(), (QStringList{"b", "c"}));
    first.reset();

    f.replayed.clear();
    auto second = f.makeService();
    awaitTask(second->init());
    QCOMPARE(second->pendingCount(), 2);
    for (const char* kind : {"a", "b", "c"}) second->registerHandler(kind, f.recorder(kind));
    QCOMPARE(awaitTask(second->drain()), true);
    QCOMPARE(f.replayed, (QStringList{"b {}", "c {}"}));
    QCOMPARE(f.storedKinds(), QStringList{});
    gate.open();  // the dead run's replay ends and must not write anything
    QTest::qWait(10);
    QCOMPARE(f.storedKinds(), QStringList{});
  }

  void replaysOnlyTheSignedInUsersRecords() {
    OutboxFixture f;
    auto outbox = f.makeService();
    for (const char* kind : {"mine", "theirs", "anyone"})
      outbox->registerHandler(kind, f.recorder(kind));
    f.signIn(1);
    awaitTask(outbox->enqueue("theirs", obj({{"n", 1}})));
    f.signIn(2);
    awaitTask(outbox->enqueue("mine", obj({{"n", 2}})));
    // A record written before records named their owner belongs to whoever is signed in.
    f.probe().insert(ownerless("zz", "anyone"));

    f.signOut();
    QCOMPARE(awaitTask(outbox->drain()), true);
    QVERIFY(f.replayed.isEmpty());
    QCOMPARE(f.storedKinds().size(), 3);

    f.signIn(2);
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed, (QStringList{J("mine {'n':2}"), "anyone {}"}));
    QCOMPARE(f.storedKinds(), QStringList{"theirs"});
    QCOMPARE(outbox->pendingCount(), 0);  // user 1's record is not user 2's to send

    f.signIn(1);
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed.last(), J("theirs {'n':1}"));
    QCOMPARE(outbox->pendingCount(), 0);
  }

  void pendingCountCountsWhatTheSignedInUserWouldReplay() {
    OutboxFixture f;
    auto outbox = f.makeService();
    QSignalSpy changes(outbox.get(), &OutboxService::pendingCountChanged);
    f.signIn(1);
    awaitTask(outbox->enqueue("a", {}));
    awaitTask(outbox->enqueue("a", {}));
    f.signIn(2);
    outbox->sessionChanged();  // read in the background
    QTRY_COMPARE(outbox->pendingCount(), 0);
    awaitTask(outbox->enqueue("b", {}));
    QCOMPARE(outbox->pendingCount(), 1);
    // A record from before records named their owner is replayed by whoever is signed in.
    f.probe().insert(ownerless("zz", "c"));

    const QList<std::pair<std::optional<qint64>, int>> expected = {
        {1, 3}, {2, 2}, {3, 1}, {std::nullopt, 0}};
    for (const auto& [user, count] : expected) {
      if (user)
        f.signIn(*user);
      else
        f.signOut();
      outbox->sessionChanged();
      QTRY_COMPARE(outbox->pendingCount(), count);
    }
    QCOMPARE(changes.last().at(0).toInt(), 0);

    // A fresh service over the same queue counts for the user signed in at start.
    f.signIn(1);
    auto restarted = f.makeService();
    awaitTask(restarted->init());
    QCOMPARE(restarted->pendingCount(), 3);
  }

  void enqueueWithoutASignedInUserIsRefused_data() {
    QTest::addColumn<OutboxSession>("session");
    QTest::newRow("signed out") << OutboxSession{};
    QTest::newRow("session without a user id") << OutboxSession{true, std::nullopt};
  }
  void enqueueWithoutASignedInUserIsRefused() {
    QFETCH(OutboxSession, session);
    OutboxFixture f;
    auto outbox = f.makeService();
    f.session = session;
    QVERIFY_THROWS_EXCEPTION(OutboxNoOwnerError, awaitTask(outbox->enqueue("x", {})));
    QVERIFY(f.store->log.isEmpty());
    QCOMPARE(outbox->pendingCount(), 0);
  }

  void droppedOperationsAreKeptForSupportAndAnnounced() {
    OutboxFixture f;
    f.micros = 1700000000123456;
    auto outbox = f.makeService();
    QSignalSpy drops(outbox.get(), &OutboxService::operationDropped);
    outbox->registerHandler("outbound.pick", f.recorder("outbound.pick", [] {
      throw ApiException(400, "PK-7 is cancelled: cannot pick", ApiExceptionCategory::business);
    }));
    awaitTask(outbox->enqueue("gone.kind", obj({{"n", 1}})));
    awaitTask(outbox->enqueue("outbound.pick", obj({{"id", "12"}})));
    f.micros += 5000000;
    QCOMPARE(awaitTask(outbox->drain()), true);

    QCOMPARE(drops.size(), 2);
    QCOMPARE(drops[0][0].value<OutboxDropNotice>(), (OutboxDropNotice{"gone.kind", false, {}}));
    QCOMPARE(drops[1][0].value<OutboxDropNotice>(),
             (OutboxDropNotice{"outbound.pick", true, "PK-7 is cancelled: cannot pick"}));
    QCOMPARE(f.storedKinds(), QStringList{});
    const QJsonArray kept = f.droppedRecords();
    QCOMPARE(kept.size(), 2);
    const QJsonObject pick = kept[1].toObject();
    QCOMPARE(pick.value("kind").toString(), "outbound.pick");
    QCOMPARE(pick.value("payload").toString(), J("{'id':'12'}"));
    QCOMPARE(pick.value("userId").toString(), "7");
    QCOMPARE(pick.value("attempts").toInt(), 1);
    QCOMPARE(pick.value("createdAt").toInteger(), qint64(1700000000123));
    QCOMPARE(pick.value("droppedAt").toInteger(), qint64(1700000005123));
    QCOMPARE(pick.value("refused").toBool(), true);
    QCOMPARE(kept[0].toObject().value("refused").toBool(), false);
  }

  void dropWarningSaysWhatWasNotDoneAndWhy_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<OutboxDropNotice>("notice");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused, en")
        << "en_US" << OutboxDropNotice{"outbound.pick", true, "PK-7 is cancelled"}
        << "Offline operation refused by the server, not applied: Pick (PK-7 is cancelled)";
    QTest::newRow("refused, zh") << "zh_CN"
                                 << OutboxDropNotice{"outbound.pick", true, "PK-7 is cancelled"}
                                 << QString::fromUtf8(
                                        "离线作业被服务器拒绝，未生效：拣货（PK-7 is cancelled）");
    QTest::newRow("refused without a reason")
        << "en_US" << OutboxDropNotice{"wave.run", true, " "}
        << "Offline operation refused by the server, not applied: Run wave (no reason given)";
    QTest::newRow("could not be sent") << "zh_CN" << OutboxDropNotice{"asn.receive", false, {}}
                                       << QString::fromUtf8("离线作业无法补传，未生效：收货");
    QTest::newRow("kind without a name")
        << "en_US" << OutboxDropNotice{"gone.kind", false, {}}
        << "Offline operation could not be sent, not applied: gone.kind";
  }
  void dropWarningSaysWhatWasNotDoneAndWhy() {
    QFETCH(QString, locale);
    QFETCH(OutboxDropNotice, notice);
    QFETCH(QString, text);
    S::load(locale);
    QCOMPARE(outboxDropWarning(notice), text);
  }

  void failureKindDecidesDropOrKeep_data() {
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("line");
    // The server's reason that the drop announces (dropped rows only).
    QTest::addColumn<QString>("reason");
    QTest::newRow("rejected failure") << Thrown::rejectedFailure << true
                                      << "outbox: replay x rejected (XRejectedFailure), dropped"
                                      << "";
    QTest::newRow("rejected failure over a server call")
        << Thrown::rejectedFailureOverServerCall << true
        << "outbox: replay x rejected (XRejectedFailure), dropped"
        << "picking is cancelled";
    QTest::newRow("network failure")
        << Thrown::transientFailure << false << "outbox: replay x failed (XNetworkFailure), kept"
        << "";
    QTest::newRow("business")
        << Thrown::business << true
        << "outbox: replay x rejected (ApiException(statusCode: 409, message: stock is frozen, "
           "category: ApiExceptionCategory.business)), dropped"
        << "stock is frozen";
    QTest::newRow("unmapped 404") << Thrown::rawHttpError << true << ""
                                  << "no such picking";
    QTest::newRow("network") << Thrown::network << false << ""
                             << "";
    QTest::newRow("server") << Thrown::server << false << ""
                            << "";
    QTest::newRow("auth") << Thrown::auth << false << ""
                          << "";
    QTest::newRow("unknown") << Thrown::unknown << false << ""
                             << "";
    QTest::newRow("runtime error")
        << Thrown::runtimeError << false << "outbox: replay x failed (bad id), kept"
        << "";
    QTest::newRow("not an exception")
        << Thrown::nonStandard << false << "outbox: replay x failed (unknown exception), kept"
        << "";
  }
  void failureKindDecidesDropOrKeep() {
    QFETCH(Thrown, thrown);
    QFETCH(bool, dropped);
    QFETCH(QString, line);
    QFETCH(QString, reason);
    OutboxFixture f;
    auto outbox = f.makeService();
    QSignalSpy drops(outbox.get(), &OutboxService::operationDropped);
    outbox->registerHandler("x", f.recorder("x", [thrown] { throwKind(thrown); }));
    outbox->registerHandler("y", f.recorder("y"));
    awaitTask(outbox->enqueue("x", {}));
    awaitTask(outbox->enqueue("y", {}));

    QCOMPARE(awaitTask(outbox->drain()), dropped);
    QCOMPARE(f.console.lines.size(), 1);
    QVERIFY(f.console.lines[0].endsWith(dropped ? "), dropped" : "), kept"));
    if (!line.isEmpty()) QCOMPARE(f.console.lines[0], line);
    QCOMPARE(f.replayed.size(), dropped ? 2 : 1);
    QCOMPARE(f.storedKinds(), dropped ? QStringList{} : (QStringList{"x", "y"}));
    QCOMPARE(drops.size(), dropped ? 1 : 0);
    QCOMPARE(f.droppedRecords().size(), dropped ? 1 : 0);
    if (dropped) {
      QCOMPARE(drops[0][0].value<OutboxDropNotice>(), (OutboxDropNotice{"x", true, reason}));
      QCOMPARE(f.droppedRecords()[0].toObject().value("reason").toString(), reason);
    }
  }

  void payloadThatIsNotAnObjectIsDropped() {
    OutboxFixture f;
    storeRaw(f.store, J("[{'id':'1','kind':'x','payload':'[1,2]','createdAt':0},{'id':'2','kind':'"
                        "x','payload':'{\\'id\\':9}','createdAt':0,'attempts':null}]"));
    auto outbox = f.makeService();
    outbox->registerHandler("x", f.recorder("x"));
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.console.lines,
             QStringList{"outbox: replay x rejected (payload is not a JSON object), dropped"});
    QCOMPARE(f.replayed, QStringList{J("x {'id':9}")});
  }

  void storedRecordWithoutAttemptsCountsFromZero() {
    OutboxFixture f;
    storeRaw(f.store, J("[{'id':'1','kind':'x','payload':'{}','createdAt':-5}]"));
    auto outbox = f.makeService();
    outbox->registerHandler("x", f.recorder("x", [] { throw std::runtime_error("offline"); }));
    QCOMPARE(awaitTask(outbox->drain()), false);
    const QJsonObject kept = f.storedRecords().at(0).toObject();
    QCOMPARE(kept.value("attempts").toInt(), 1);
    QCOMPARE(kept.value("createdAt").toInteger(), qint64(-5));
  }

  void unreadableStoreIsBackedUpBeforeItIsReplaced_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("not json") << J("[{'id':");
    QTest::newRow("object instead of array") << (J("{'id':'1'}"));
    QTest::newRow("element not an object") << (J("[1]"));
    QTest::newRow("id not a text") << (J("[{'id':1,'kind':'x','payload':'{}','createdAt':0}]"));
    QTest::newRow("createdAt fractional")
        << (J("[{'id':'1','kind':'x','payload':'{}','createdAt':1.5}]"));
    QTest::newRow("createdAt out of range")
        << (J("[{'id':'1','kind':'x','payload':'{}','createdAt':9e15}]"));
    QTest::newRow("attempts a text")
        << (J("[{'id':'1','kind':'x','payload':'{}','createdAt':0,'attempts':'2'}]"));
    QTest::newRow("owner unreadable")
        << (J("[{'id':'1','kind':'x','payload':'{}','createdAt':0,'userId':'me'}]"));
    QTest::newRow("one bad record among good ones")
        << (J("[{'id':'1','kind':'x','payload':'{}','createdAt':0},{'id':'2'}]"));
  }
  void unreadableStoreIsBackedUpBeforeItIsReplaced() {
    QFETCH(QString, stored);
    OutboxFixture f;
    storeRaw(f.store, stored);
    auto outbox = f.makeService();
    outbox->registerHandler("x", f.recorder("x"));
    awaitTask(outbox->init());
    QCOMPARE(outbox->pendingCount(), 0);
    QCOMPARE(f.store->values.value(OutboxService::kUnreadableKey), stored);
    QCOMPARE(f.store->log, (QStringList{"set OUTBOX_OPS_V1_UNREADABLE", "remove OUTBOX_OPS_V1"}));
    QCOMPARE(f.console.lines,
             QStringList{"outbox: stored queue unreadable, copied to OUTBOX_OPS_V1_UNREADABLE"});
    QCOMPARE(awaitTask(outbox->drain()), true);
    QVERIFY(f.replayed.isEmpty());

    awaitTask(outbox->enqueue("x", {}));
    QCOMPARE(f.storedKinds(), QStringList{"x"});
    QCOMPARE(outbox->pendingCount(), 1);
  }

  // What an earlier version kept in the preference store moves into the database at the first
  // start: in its order, with its attempts and owners, and the key goes.
  void earlierQueueMovesIntoTheDatabase() {
    OutboxFixture f;
    const QString earlier =
        J("[{'id':'lflt','kind':'b','payload':'{\\'n\\':1}','createdAt':1000,'attempts':2,"
          "'userId':'7'},{'id':'lfls','kind':'a','payload':'{}','createdAt':999,'attempts':0},"
          "{'id':'lflu','kind':'c','payload':'{}','createdAt':1001,'attempts':0,'userId':'8'}]");
    storeRaw(f.store, earlier);
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    QCOMPARE(f.storedText(), earlier);
    QCOMPARE(f.store->log, QStringList{"remove OUTBOX_OPS_V1"});
    QCOMPARE(outbox->pendingCount(), 2);  // user 7's and the ownerless one
    // New ids continue after the moved ones.
    awaitTask(outbox->enqueue("d", {}));
    QVERIFY(idValue(f.storedRecords().last()) > idValue(f.storedRecords().at(2)));
    outbox.reset();
    awaitTask(f.makeService()->init());
    QCOMPARE(f.storedKinds(), (QStringList{"b", "a", "c", "d"}));
  }

  // The move is one transaction and the key goes only after it committed: a run that stops in
  // the middle neither loses nor doubles an operation, and the next start finishes the move.
  void interruptedMoveIsFinishedByTheNextStart_data() {
    QTest::addColumn<bool>("duringTheMove");
    QTest::newRow("stopped while moving") << true;
    QTest::newRow("stopped before the key was removed") << false;
  }
  void interruptedMoveIsFinishedByTheNextStart() {
    QFETCH(bool, duringTheMove);
    OutboxFixture f;
    const QString earlier =
        J("[{'id':'1','kind':'a','payload':'{}','createdAt':0,'attempts':0},{'id':'2','kind':'b',"
          "'payload':'{}','createdAt':0,'attempts':0},{'id':'3','kind':'c','payload':'{}',"
          "'createdAt':0,'attempts':4}]");
    storeRaw(f.store, earlier);
    if (duringTheMove)
      f.probe().failInsertsFrom(2);
    else
      f.store->failingKeys << OutboxService::kStoreKey;

    {
      auto interrupted = f.makeService();
      awaitTask(interrupted->init());
      QCOMPARE(f.console.lines.size(), 1);
      QVERIFY(f.console.lines[0].startsWith("outbox: stored queue not moved to the database ("));
      QVERIFY(f.console.lines[0].endsWith("), kept under OUTBOX_OPS_V1"));
      QCOMPARE(f.store->values.value(OutboxService::kStoreKey), earlier);
      QCOMPARE(f.storedKinds(), duringTheMove ? QStringList{} : (QStringList{"a", "b", "c"}));
    }

    f.probe().failInsertsFrom(-1);
    f.store->failingKeys.clear();
    auto next = f.makeService();
    awaitTask(next->init());
    QCOMPARE(f.storedText(), earlier);
    QVERIFY(!f.store->values.contains(OutboxService::kStoreKey));
    QCOMPARE(next->pendingCount(), 3);
  }

  // A crash just after enqueue returned: the file as it was left holds the operation.
  void enqueuedOperationSurvivesACrash() {
    OutboxFixture f;
    auto outbox = f.makeService();
    awaitTask(
        outbox->enqueue("cc.submit", obj({{"taskId", "9007199254740993"}, {"countedQty", 4}})));
    const QString image = f.crashImage();

    auto nextRun = f.makeService(image);
    awaitTask(nextRun->init());
    QCOMPARE(nextRun->pendingCount(), 1);
    nextRun->registerHandler("cc.submit", f.recorder("cc.submit"));
    QCOMPARE(awaitTask(nextRun->drain()), true);
    QCOMPARE(f.replayed, QStringList{J("cc.submit {'countedQty':4,'taskId':'9007199254740993'}")});
  }

  // A file that is not a readable queue database is kept aside untouched, under a name with the
  // time, and a new queue starts at once.
  void unreadableDatabaseIsKeptAsideAndANewOneStarted_data() {
    QTest::addColumn<QByteArray>("content");  // empty: a folder stands at the path
    QTest::newRow("not a database") << QByteArray("this is not an SQLite file, but it is a file");
    QByteArray header("SQLite format 3");
    header.append('\0').append(QByteArray(4096, '\x7f'));
    QTest::newRow("damaged header") << header;
    QTest::newRow("cannot be opened") << QByteArray();
  }
  void unreadableDatabaseIsKeptAsideAndANewOneStarted() {
    QFETCH(QByteArray, content);
    OutboxFixture f;
    if (content.isEmpty()) {
      QVERIFY(QDir().mkpath(f.databasePath));
    } else {
      QFile file(f.databasePath);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    // Nothing could be read from it: the user is told, without a count.
    QCOMPARE(told(outbox->takeStoreNotices()),
             (QList<OutboxStoreNotice>{{OutboxStoreNotice::Kind::setAside, -1}}));

    const QString keptAs =
        f.databasePath + ".unreadable-" +
        QDateTime::fromMSecsSinceEpoch(1700000000123).toString("yyyyMMdd-HHmmss");
    QCOMPARE(f.console.lines.size(), 1);
    QVERIFY2(
        f.console.lines[0].startsWith("outbox: queue database " + f.databasePath + " unreadable ("),
        qPrintable(f.console.lines[0]));
    QVERIFY(f.console.lines[0].endsWith("), kept as " + keptAs + "; a new queue was started"));
    if (content.isEmpty()) {
      QVERIFY(QFileInfo(keptAs).isDir());
    } else {
      QFile kept(keptAs);
      QVERIFY(kept.open(QIODevice::ReadOnly));
      QCOMPARE(kept.readAll(), content);
    }

    awaitTask(outbox->enqueue("x", {}));
    outbox.reset();
    auto next = f.makeService();
    awaitTask(next->init());
    QCOMPARE(next->pendingCount(), 1);
    QCOMPARE(f.console.lines.size(), 1);  // said once
  }

  // What SQLite does not check by itself is damage all the same: an index that misses rows of
  // its table (a page write lost), a table whose definition no longer names the columns the
  // queue uses, a table gone while the file is in use. The file is set aside and the user told,
  // with the operations it holds counted through the table itself, and a new queue starts.
  void damageSQLiteDoesNotCheckIsSetAsideAndTold_data() {
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<bool>("whileOpen");
    QTest::addColumn<int>("operations");
    QTest::newRow("index misses rows")
        << QStringList{"DROP INDEX ops_by_user",
                       "CREATE INDEX ops_by_user ON ops (user_id) WHERE user_id <> 7",
                       "PRAGMA writable_schema = ON",
                       "UPDATE sqlite_master SET sql = 'CREATE INDEX ops_by_user ON ops (user_id)'"
                       " WHERE name = 'ops_by_user'",
                       "PRAGMA writable_schema = OFF"}
        << false << 4;
    QTest::newRow("a byte of the table's definition changed")
        << QStringList{"PRAGMA writable_schema = ON",
                       "UPDATE sqlite_master SET sql = replace(sql, 'attempts', 'attemptz')"
                       " WHERE name = 'ops'",
                       "PRAGMA writable_schema = OFF"}
        << false << 4;
    // The file stays sound and every statement valid, yet "seq" is no longer the row's place:
    // what is queued would count 0 and never be sent, and followers would name nothing.
    for (const char* table : {"ops", "followers"})
      QTest::addRow("PRIMARY KEY of %s changed by a byte", table)
          << QStringList{"PRAGMA writable_schema = ON",
                         QStringLiteral("UPDATE sqlite_master SET sql = replace(sql,"
                                        " 'seq INTEGER PRIMARY KEY', 'seq INTEGER wRIMARY KEY')"
                                        " WHERE name = '%1'")
                             .arg(table),
                         "PRAGMA writable_schema = OFF"}
          << false << 4;
    QTest::newRow("table gone while in use")
        << QStringList{"ALTER TABLE ops RENAME TO ops_away"} << true << -1;
  }
  void damageSQLiteDoesNotCheckIsSetAsideAndTold() {
    QFETCH(QStringList, damage);
    QFETCH(bool, whileOpen);
    OutboxFixture f;
    auto outbox = f.makeService();
    for (int n = 0; n < 4; ++n) awaitTask(outbox->enqueue("x", {{"n", n}}));
    if (!whileOpen) outbox.reset();
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
      db.setDatabaseName(f.databasePath);
      QVERIFY(db.open());
      QSqlQuery q(db);
      for (const QString& sql : damage) QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase("damage");
    if (whileOpen) {
      outbox->registerHandler("x", f.recorder("x"));
      QVERIFY_THROWS_EXCEPTION(OutboxStoreError, awaitTask(outbox->drain()));
      QVERIFY(f.replayed.isEmpty());
    } else {
      outbox = f.makeService();
    }
    awaitTask(outbox->init());
    QFETCH(int, operations);
    const QList<OutboxStoreNotice> notices = outbox->takeStoreNotices();
    QCOMPARE(told(notices),
             (QList<OutboxStoreNotice>{{OutboxStoreNotice::Kind::setAside, operations}}));
    QVERIFY(QFileInfo::exists(notices[0].keptAs));
    if (operations > 0) QCOMPARE(notices[0].owners, (QList<OutboxOwnerCount>{{7, operations}}));
    // One copy.
    QCOMPARE(QDir(f.dir.path()).entryList({"*.unreadable-*[0-9]"}, QDir::Files).size(), 1);
    QCOMPARE(outbox->pendingCount(), 0);
    awaitTask(outbox->enqueue("x", {}));
    QCOMPARE(outbox->pendingCount(), 1);
  }

  // A file of a later version is not written to, its log included: its version is read before
  // anything else touches it, and the queue reports itself unavailable.
  void laterVersionsFileIsLeftAsItIs() {
    OutboxFixture f;
    const QString written = f.dir.filePath("written.sqlite");
    const QString left = f.dir.filePath("left.sqlite");
    {
      QSqlDatabase later = QSqlDatabase::addDatabase("QSQLITE", "later-version");
      later.setDatabaseName(written);
      QVERIFY(later.open());
      QSqlQuery q(later);
      for (const char* sql :
           {"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0",
            "CREATE TABLE ops (seq INTEGER PRIMARY KEY, what TEXT)",
            "INSERT INTO ops (what) VALUES ('of a later version')", "PRAGMA user_version = 99"})
        QVERIFY2(q.exec(sql), sql);
      // As a run of the later version leaves it when it stops: the version is in the log only.
      for (const char* suffix : {"", "-wal"}) QVERIFY(QFile::copy(written + suffix, left + suffix));
    }
    QSqlDatabase::removeDatabase("later-version");
    const auto bytes = [](const QString& path) {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray file = bytes(left);
    const QByteArray log = bytes(left + "-wal");
    QVERIFY(!log.isEmpty());

    auto outbox = f.makeService(left);
    awaitTask(outbox->init());
    QVERIFY_THROWS_EXCEPTION(OutboxStoreError, awaitTask(outbox->enqueue("x", {})));
    QCOMPARE(outbox->pendingCount(), 0);
    outbox.reset();
    QCOMPARE(bytes(left), file);
    QCOMPARE(bytes(left + "-wal"), log);
    QCOMPARE(QDir(f.dir.path()).entryList({"*.unreadable-*"}, QDir::Files), QStringList{});
  }

  // Every removal that is committed is told settled once, in the turn it was committed, also when
  // a change of its own (a posting's step) committed it; a batch that fails afterwards takes back
  // only what it held. A delivered operation whose removal could not be written is removed before
  // anything more is sent, and not sent again.
  void committedRemovalsAreToldSettledOnce() {
    OutboxFixture f;
    auto outbox = f.makeService();
    QStringList keys;
    outbox->registerHandler("x", [&](QJsonObject payload, QString key) -> QCoro::Task<void> {
      const QString n = payload.value("n").toString();
      f.replayed << n;
      keys << key;
      if (n == "b") {
        // The replay's own step commits the removal of "a" gathered before it.
        QCoro::Task<void> stepped = outbox->postingStep(key, {{"n", "b"}, {"step", 1}});
        co_await std::move(stepped);
        f.probe().exec(
            "CREATE TRIGGER probe_no_removal BEFORE DELETE ON ops BEGIN"
            " SELECT RAISE(ABORT, 'injected write failure'); END");
      }
      co_return;
    });
    for (const char* n : {"a", "b", "c"}) awaitTask(outbox->enqueue("x", {{"n", n}}));
    QStringList settled;
    connect(outbox.get(), &OutboxService::operationSettled,
            [&](const QString&, const QJsonObject& payload) {
              settled << payload.value("n").toString();
            });

    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(f.replayed, (QStringList{"a", "b"}));
    QCOMPARE(settled, QStringList{"a"});
    QCOMPARE(outbox->pendingCount(), 2);
    QVERIFY(outbox->stalled());

    QCOMPARE(awaitTask(outbox->drain()), false);  // still refused: nothing is sent
    QCOMPARE(f.replayed, (QStringList{"a", "b"}));
    f.probe().exec("DROP TRIGGER probe_no_removal");
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed, (QStringList{"a", "b", "c"}));
    QCOMPARE(settled, (QStringList{"a", "b", "c"}));
    QCOMPARE(outbox->pendingCount(), 0);
    QVERIFY(!outbox->stalled());
    QCOMPARE(f.storedKinds(), QStringList{});
  }

  // A file that takes a small write but not the outcome of a send (a nearly full disk): the
  // operation goes out once, and no drain sends anything more until its outcome is written.
  void outcomeNotWrittenSendsOncePerStall_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("table");  // whose writes fail
    QTest::newRow("delivered") << false << "ops";
    QTest::newRow("refused") << true << "dropped";
  }
  void outcomeNotWrittenSendsOncePerStall() {
    QFETCH(bool, refused);
    QFETCH(QString, table);
    OutboxFixture f;
    auto outbox = f.makeService();
    outbox->registerHandler("x", f.recorder("x", [&] {
      if (refused && f.replayed.size() == 1) throwKind(Thrown::business);
    }));
    for (const char* n : {"a", "b"}) awaitTask(outbox->enqueue("x", {{"n", n}}));
    const QString change = refused ? "INSERT" : "DELETE";
    f.probe().exec(QStringLiteral("CREATE TRIGGER probe_full BEFORE %1 ON %2 BEGIN"
                                  " SELECT RAISE(ABORT, 'database or disk is full'); END")
                       .arg(change, table));
    QSignalSpy dropped(outbox.get(), &OutboxService::operationDropped);
    for (int drain = 0; drain < 5; ++drain) QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(f.replayed.size(), 1);
    QVERIFY(outbox->stalled());
    QCOMPARE(dropped.size(), 0);

    f.probe().exec("DROP TRIGGER probe_full");
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed, (QStringList{J("x {'n':'a'}"), J("x {'n':'b'}")}));
    QCOMPARE(dropped.size(), refused ? 1 : 0);
    QCOMPARE(f.droppedRecords().size(), refused ? 1 : 0);
    QCOMPARE(outbox->pendingCount(), 0);
    QVERIFY(!outbox->stalled());
  }

  // A refusal that comes while the removals of what went before it cannot be committed (another
  // program reads the file) is kept all the same: once the file takes writes, the removals and
  // the drop are written before anything more is sent, and the refused operation is not sent
  // again.
  void refusalMeetingAFailedRemovalBatchIsKept() {
    OutboxFixture f;
    auto outbox = f.makeService();
    outbox->registerHandler("x", f.recorder("x", [&] {
      if (f.replayed.size() == 2) throwKind(Thrown::business);
    }));
    for (const char* n : {"a", "b", "c"}) awaitTask(outbox->enqueue("x", {{"n", n}}));
    QSignalSpy dropped(outbox.get(), &OutboxService::operationDropped);
    // A read transaction of another program: changes may be made, not committed.
    f.probe().exec("BEGIN");
    f.probe().exec("SELECT COUNT(*) FROM ops");
    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(f.replayed, (QStringList{J("x {'n':'a'}"), J("x {'n':'b'}")}));
    QVERIFY(outbox->stalled());

    f.probe().exec("ROLLBACK");
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed, (QStringList{J("x {'n':'a'}"), J("x {'n':'b'}"), J("x {'n':'c'}")}));
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(f.droppedRecords().size(), 1);
    QCOMPARE(outbox->pendingCount(), 0);
    QCOMPARE(f.storedKinds(), QStringList{});
  }

  // When a replay's outcome cannot be written (the file made read-only or another program
  // taking the lock while the replay was on its way), the drain stops before it sends anything
  // further and later drains send nothing; the user is told once. Once the file takes writes the
  // queue writes the lost outcome first and goes on: nothing goes out twice.
  void unwritableStoreStopsTheDrain_data() {
    QTest::addColumn<bool>("locked");
    QTest::newRow("read-only") << false;
    QTest::newRow("locked by another program") << true;
  }
  void unwritableStoreStopsTheDrain() {
    QFETCH(bool, locked);
    OutboxFixture f;
    auto outbox = f.makeService();
    const auto fault = [&](bool on) {
      if (!locked)
        f.probe().failWrites(on);
      else
        f.probe().exec(on ? "BEGIN IMMEDIATE" : "ROLLBACK");
    };
    QStringList keys;
    outbox->registerHandler("x", [&](QJsonObject payload, QString key) -> QCoro::Task<void> {
      if (keys.isEmpty()) fault(true);
      keys << key;
      f.replayed << payload.value("n").toString();
      co_return;
    });
    for (const char* n : {"a", "b", "c"}) awaitTask(outbox->enqueue("x", {{"n", n}}));
    f.probe();  // opened before the drain, so that its lock is not taken in the middle of one
    QSignalSpy notices(outbox.get(), &OutboxService::storeNoticeRaised);

    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(f.replayed, QStringList{"a"});
    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(f.replayed, QStringList{"a"});
    QVERIFY(outbox->stalled());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(outbox->takeStoreNotices(),
             (QList<OutboxStoreNotice>{{OutboxStoreNotice::Kind::stalled, -1}}));
    QCOMPARE(outbox->pendingCount(), 3);

    fault(false);
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed, (QStringList{"a", "b", "c"}));
    QVERIFY(!outbox->stalled());
    QCOMPARE(outbox->pendingCount(), 0);
    QCOMPARE(notices.size(), 1);
  }

  // A queue file that cannot be written when a drain begins (made immutable before the program
  // started, which SQLite then opens read-only and keeps so; or locked by another program) sends
  // nothing, since the removal of what it sent could not be stored: the queue says it is stalled
  // and, once the file takes writes, opens it again and resumes without a restart, sending each
  // operation once.
  void unwritableStoreAtTheStartSendsNothing_data() {
    QTest::addColumn<bool>("locked");
    QTest::newRow("read-only before the start") << false;
    QTest::newRow("locked by another program") << true;
  }
  void unwritableStoreAtTheStartSendsNothing() {
    QFETCH(bool, locked);
    OutboxFixture f;
    {
      auto first = f.makeService();
      for (const char* n : {"a", "b"}) awaitTask(first->enqueue("x", {{"n", n}}));
    }
    const auto fault = [&](bool on) {
      if (locked) {
        f.probe().exec(on ? "BEGIN IMMEDIATE" : "ROLLBACK");
        return true;
      }
      return setFileReadOnly(f.databasePath, on);
    };
    if (!fault(true)) QSKIP("no way to make a file read-only here");
    auto writable = qScopeGuard([&] { fault(false); });
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    QCOMPARE(outbox->pendingCount(), 2);
    outbox->registerHandler("x", [&](QJsonObject payload, QString) -> QCoro::Task<void> {
      f.replayed << payload.value("n").toString();
      co_return;
    });
    QSignalSpy stalled(outbox.get(), &OutboxService::stalledChanged);
    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(awaitTask(outbox->drain()), false);
    QVERIFY(outbox->stalled());
    QCOMPARE(f.replayed, QStringList{});
    QCOMPARE(outbox->takeStoreNotices(),
             (QList<OutboxStoreNotice>{{OutboxStoreNotice::Kind::stalled, -1}}));

    writable.dismiss();
    QVERIFY(fault(false));
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed, (QStringList{"a", "b"}));
    QVERIFY(!outbox->stalled());
    QCOMPARE(stalled.size(), 2);
    QCOMPARE(outbox->pendingCount(), 0);
  }

  // A copy set aside is told at every start until a worker acknowledged it: taking its notice
  // is not enough (nobody may have signed in to see it). One whose owners cannot be read is told
  // to every worker who signs in, each until they close it.
  void setAsideIsToldAtEveryStartUntilAcknowledged() {
    OutboxFixture f;
    {
      QFile junk(f.databasePath);
      QVERIFY(junk.open(QIODevice::WriteOnly));
      junk.write(QByteArray(4096, 'x'));
    }
    f.signOut();
    awaitTask(f.makeService()->init());  // stops before anybody signed in
    const auto toldAtStart = [&](qint64 user) {
      f.signIn(user);
      auto next = f.makeService();
      awaitTask(next->init());
      return next->notices();
    };
    const QList<OutboxNotice> once = toldAtStart(7);
    QCOMPARE(once.size(), 1);
    const auto* copy = std::get_if<OutboxStoreNotice>(&once[0].what);
    QVERIFY(copy && copy->operations == -1 && QFileInfo::exists(copy->keptAs));
    QCOMPARE(toldAtStart(8), once);
    const auto closeAs = [&](qint64 user) {
      f.signIn(user);
      auto next = f.makeService();
      awaitTask(next->init());
      next->acknowledge(once[0].about);
      QCOMPARE(next->notices(), QList<OutboxNotice>{});
    };
    closeAs(8);
    QTRY_COMPARE(toldAtStart(8), QList<OutboxNotice>{});
    QCOMPARE(toldAtStart(7), once);
    closeAs(7);
    QTRY_COMPARE(toldAtStart(7), QList<OutboxNotice>{});
    QCOMPARE(toldAtStart(8), QList<OutboxNotice>{});
  }

  // An operation the server refused at replay is told to its worker until that worker has seen
  // it: at every start, also when the run ended right after the drop was written (a kill before
  // the window showed anything), and to that worker alone.
  void refusalIsToldToItsWorkerUntilSeen_data() {
    QTest::addColumn<bool>("killed");
    QTest::newRow("run ended after it was shown") << false;
    QTest::newRow("killed between the drop and its notice") << true;
  }
  void refusalIsToldToItsWorkerUntilSeen() {
    QFETCH(bool, killed);
    OutboxFixture f;
    QString image;
    {
      auto outbox = f.makeService();
      awaitTask(outbox->enqueue("outbound.pick", {{"id", 4}, {"number", "PK-0004"}}));
      outbox->registerHandler("outbound.pick", f.recorder("outbound.pick", [] {
        throw ApiException(400, "picking is cancelled", ApiExceptionCategory::business);
      }));
      connect(outbox.get(), &OutboxService::operationDropped, this,
              [&] { image = f.crashImage(); });
      QCOMPARE(awaitTask(outbox->drain()), true);
      QCOMPARE(outbox->notices().size(), 1);
    }
    QVERIFY(!image.isEmpty());
    const QString path = killed ? image : f.databasePath;
    const OutboxDropNotice refused{"outbound.pick", true, "picking is cancelled", "PK-0004"};
    const auto toldAtStart = [&](qint64 user) {
      f.signIn(user);
      auto next = f.makeService(path);
      awaitTask(next->init());
      QList<OutboxDropNotice> drops;
      for (const OutboxNotice& notice : next->notices())
        if (const auto* drop = std::get_if<OutboxDropNotice>(&notice.what)) drops << *drop;
      return std::make_pair(std::move(next), drops);
    };
    QCOMPARE(toldAtStart(8).second, QList<OutboxDropNotice>{});
    auto [outbox, drops] = toldAtStart(7);
    QCOMPARE(drops, QList<OutboxDropNotice>{refused});
    QCOMPARE(toldAtStart(7).second, QList<OutboxDropNotice>{refused});
    outbox->acknowledge(outbox->notices().value(0).about);
    QCOMPARE(outbox->notices(), QList<OutboxNotice>{});
    QTRY_COMPARE_WITH_TIMEOUT(toldAtStart(7).second, QList<OutboxDropNotice>{}, 30000);
  }

  // A file of the version before the notices, beside a copy set aside whose notice nobody had
  // closed yet, is taken over: what waits stays, the tables climb to this version, and the copy
  // is told through the notices from then on.
  void fileOfTheVersionBeforeTheNoticesIsTakenOver() {
    OutboxFixture f;
    {
      QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "version-1");
      old.setDatabaseName(f.databasePath);
      QVERIFY(old.open());
      QSqlQuery q(old);
      for (const char* sql : kVersionOneTables)
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
      const char* const made[] = {
          "INSERT INTO ops (id, kind, payload, created_at, attempts, user_id)"
          " VALUES ('lfls', 'x', '{}', 0, 0, 7)",
          "PRAGMA user_version = 1",
      };
      for (const char* sql : made) QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase("version-1");
    const QString copy = f.databasePath + ".unreadable-20261201-101010";
    for (const auto& [path, content] : {std::pair{copy, QByteArray(4096, 'x')},
                                        std::pair{copy + "-untold", QByteArray("file")}}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    QCOMPARE(outbox->pendingCount(), 1);
    QCOMPARE(outbox->notices().size(), 1);
    const auto* told = std::get_if<OutboxStoreNotice>(&outbox->notices()[0].what);
    QVERIFY(told && told->keptAs == copy);
    QVERIFY(!QFile::exists(copy + "-untold"));
    QCOMPARE(f.probe().ops().size(), 1);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "version-read");
      db.setDatabaseName(f.databasePath);
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.exec("PRAGMA user_version") && q.next());
      QCOMPARE(q.value(0).toInt(), OutboxStore::kSchemaVersion);
    }
    QSqlDatabase::removeDatabase("version-read");
  }

  // A queue file of the versions that kept a write-ahead log is taken over at the first start as
  // it stands: what its log holds, a log left there by a crash included, is neither lost nor sent
  // again; the file moves to the rollback journal and records the version of its tables.
  void earlierVersionsFileIsTakenOver_data() {
    QTest::addColumn<bool>("crashed");
    QTest::newRow("closed cleanly") << false;
    QTest::newRow("log left by a crash") << true;
  }
  void earlierVersionsFileIsTakenOver() {
    QFETCH(bool, crashed);
    OutboxFixture f;
    const QString earlier = f.dir.filePath("earlier.sqlite");
    // The file as left: the database, its log when the run crashed, and the mark beside it.
    const QString left = crashed ? f.dir.filePath("crashed.sqlite") : earlier;
    {
      QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "earlier-version");
      old.setDatabaseName(earlier);
      QVERIFY(old.open());
      QSqlQuery q(old);
      const char* const made[] = {
          "PRAGMA journal_mode = WAL",
          // Everything stays in the log until the connection closes.
          "PRAGMA wal_autocheckpoint = 0",
      };
      for (const char* sql : made) QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
      for (const char* sql : kVersionOneTables)
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
      QVERIFY(q.exec("INSERT INTO facts VALUES ('last_id', '1700000000000005')"));
      for (int n = 1; n <= 5; ++n) {
        const QString id = QString::number(1700000000000000LL + n, 36);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO ops (id, kind, payload, created_at, attempts,"
                                      " user_id) VALUES ('%1', 'x', '{\"n\":%2}', 0, 0, 7)")
                           .arg(id)
                           .arg(n)));
        // Two were delivered and removed: they must not go out again.
        if (n <= 2) QVERIFY(q.exec(QStringLiteral("DELETE FROM ops WHERE id = '%1'").arg(id)));
      }
      if (crashed) {
        QVERIFY(QFileInfo(earlier + "-wal").size() > 0);
        for (const char* suffix : {"", "-wal"})
          QVERIFY(QFile::copy(earlier + suffix, left + suffix));
      }
    }
    QSqlDatabase::removeDatabase("earlier-version");
    {
      QFile mark(left + "-logmark");
      QVERIFY(mark.open(QIODevice::WriteOnly));
      mark.write(crashed ? "1" : "0");
    }

    f.micros = 1700000000000001;  // a clock behind the ids the file holds
    auto outbox = f.makeService(left);
    awaitTask(outbox->init());
    QCOMPARE(outbox->pendingCount(), 3);
    QCOMPARE(outbox->takeStoreNotices(), QList<OutboxStoreNotice>{});
    QStringList keys;
    outbox->registerHandler("x", [&](QJsonObject payload, QString key) -> QCoro::Task<void> {
      f.replayed << QString::number(payload.value("n").toInt());
      keys << key;
      co_return;
    });
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed, (QStringList{"3", "4", "5"}));
    QCOMPARE(keys[0], QString::number(1700000000000003LL, 36));
    // Ids go on above those the earlier version issued.
    QVERIFY(outbox->issueKey().toLongLong(nullptr, 36) > 1700000000000005LL);
    outbox.reset();

    for (const char* suffix : {"-wal", "-shm", "-logmark"})
      QVERIFY2(!QFileInfo::exists(left + suffix), suffix);
    {
      QSqlDatabase after = QSqlDatabase::addDatabase("QSQLITE", "taken-over");
      after.setDatabaseName(left);
      QVERIFY(after.open());
      QSqlQuery q(after);
      // The log's mode is kept in the file; the journal's is each connection's own.
      QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
      QCOMPARE(q.value(0).toString(), "delete");
      QVERIFY(q.exec("PRAGMA user_version") && q.next());
      QCOMPARE(q.value(0).toInt(), OutboxStore::kSchemaVersion);
    }
    QSqlDatabase::removeDatabase("taken-over");
  }

  // The removals of delivered operations are committed a few at a time. One that waits to be
  // committed still waits for the count, hasPending and the pages (it is not told settled): a
  // crash before the commit sends it again, with its key, and only those. A batch waits no longer
  // than its time while a send is slow.
  void deliveredOperationsLeaveInBatches() {
    OutboxFixture f;
    auto outbox = f.makeService();
    for (int n = 0; n < 3; ++n) awaitTask(outbox->enqueue("x", obj({{"n", n}})));
    f.probe();
    Gate slow;
    QStringList keys;
    QList<int> counted;
    QString beforeCommit;
    QList<int> settled, settledBeforeCommit;
    connect(
        outbox.get(), &OutboxService::operationSettled, this,
        [&](const QString&, const QJsonObject& payload) { settled << payload.value("n").toInt(); });
    outbox->registerHandler("x", [&](QJsonObject payload, QString key) -> QCoro::Task<void> {
      keys << key;
      const int n = payload.value("n").toInt();
      if (n == 1) {
        settledBeforeCommit = settled;
        const bool waits = co_await outbox->hasPending(
            "x", [](const QJsonObject& p) { return p.value("n").toInt() == 0; });
        counted << outbox->pendingCount() << int(waits) << int(f.storedKinds().size());
        beforeCommit = f.crashImage();
      }
      if (n == 2) co_await qCoro(&slow, &Gate::opened);
    });
    auto draining = outbox->drain();
    QTRY_COMPARE(keys.size(), 3);
    // Delivered but not committed, the first still waits: a crash now would send it again.
    QCOMPARE(counted, (QList<int>{3, 1, 3}));
    QCOMPARE(settledBeforeCommit, QList<int>{});
    // Committed while the last send is still on its way, and only then told settled.
    QTRY_COMPARE(settled, (QList<int>{0, 1}));
    QCOMPARE(f.storedKinds().size(), 1);
    QCOMPARE(outbox->pendingCount(), 1);
    const QString afterCommit = f.crashImage();
    slow.open();
    QCOMPARE(awaitTask(std::move(draining)), true);
    QCOMPARE(f.storedKinds(), QStringList{});
    QCOMPARE(outbox->pendingCount(), 0);

    const auto resent = [&](const QString& image) {
      QStringList sent;
      auto next = f.makeService(image);
      next->registerHandler("x", [&sent](QJsonObject, QString key) -> QCoro::Task<void> {
        sent << key;
        co_return;
      });
      awaitTask(next->drain());
      return sent;
    };
    QCOMPARE(resent(beforeCommit), keys);
    QCOMPARE(resent(afterCommit), keys.mid(2));
  }

  // What travels together is stored in one transaction: a store that fails part-way keeps none
  // of it.
  void groupIsStoredWholeOrNotAtAll() {
    OutboxFixture f;
    auto outbox = f.makeService();
    const QList<OutboxRecord> group{{"lead", obj({{"id", 1}})}, {"follow", obj({{"n", 1}})}};
    f.probe().failInsertsFrom(1);
    QVERIFY_THROWS_EXCEPTION(OutboxStoreError, awaitTask(outbox->enqueueGroup(group, "k1")));
    QCOMPARE(f.storedKinds(), QStringList{});
    QCOMPARE(outbox->pendingCount(), 0);
    f.probe().failInsertsFrom(-1);
    awaitTask(outbox->enqueueGroup(group, "k1"));
    QCOMPARE(f.storedKinds(), (QStringList{"lead", "follow"}));
    QCOMPARE(f.storedRecords()[0].toObject().value("id").toString(), "k1");
    QCOMPARE(outbox->pendingCount(), 2);
  }

  // A follower is sent only after its leader went through, and is dropped with it, unsent; the
  // leader's one notice names what went with it. Operations queued after the group go on.
  void followersGoOnlyAfterTheirLeader_data() {
    QTest::addColumn<int>("leader");  // 0 goes through, 1 kept, 2 refused, 3 no handler
    QTest::addColumn<QStringList>("replayed");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("droppedRecords");
    const QStringList all{"lead", "follow", "follow", "after"};
    QTest::newRow("leader goes through") << 0 << all << QStringList{} << 0;
    QTest::newRow("leader kept") << 1 << QStringList{"lead"} << all << 0;
    QTest::newRow("leader refused") << 2 << QStringList{"lead", "after"} << QStringList{} << 3;
    QTest::newRow("leader without handler") << 3 << QStringList{"after"} << QStringList{} << 3;
  }
  void followersGoOnlyAfterTheirLeader() {
    QFETCH(int, leader);
    OutboxFixture f;
    auto outbox = f.makeService();
    QStringList replayed;
    auto record = [&replayed](const QString& kind, std::function<void()> then = {}) {
      return [&replayed, kind, then](QJsonObject, QString) -> QCoro::Task<void> {
        replayed << kind;
        if (then) then();
        co_return;
      };
    };
    if (leader != 3)
      outbox->registerHandler("lead", record("lead", [leader] {
                                if (leader == 1) throwKind(Thrown::network);
                                if (leader == 2) throwKind(Thrown::business);
                              }));
    outbox->registerHandler("follow", record("follow"));
    outbox->registerHandler("after", record("after"));
    const QList<OutboxRecord> group{{"lead", obj({{"number", "ASN-1"}})},
                                    {"follow", obj({{"number", "SN-1"}})},
                                    {"follow", obj({{"number", "SN-2"}})}};
    awaitTask(outbox->enqueueGroup(group));
    awaitTask(outbox->enqueue("after", {}));
    QSignalSpy drops(outbox.get(), &OutboxService::operationDropped);
    QCOMPARE(awaitTask(outbox->drain()), leader != 1);
    QTEST(replayed, "replayed");
    QTEST(f.storedKinds(), "stored");
    QTEST(int(f.droppedRecords().size()), "droppedRecords");
    QCOMPARE(outbox->pendingCount(), int(f.storedKinds().size()));
    if (leader >= 2) {
      QCOMPARE(drops.size(), 1);
      S::load(QStringLiteral("en_US"));
      QVERIFY2(
          outboxDropWarning(drops[0][0].value<OutboxDropNotice>())
                  .endsWith("ASN-1 (stock is frozen); not applied with it either: follow SN-1, "
                            "follow SN-2") == (leader == 2),
          qPrintable(outboxDropWarning(drops[0][0].value<OutboxDropNotice>())));
      QCOMPARE(drops[0][0].value<OutboxDropNotice>().followers,
               (QStringList{"follow SN-1", "follow SN-2"}));
    }
  }

  // A posting recorded before its first call is in the file while it runs but not yet the queue's
  // (not counted as waiting), is never sent by a drain meanwhile, keeps each step it reached, and
  // is found, as far as it came, by the next run when this one dies; its end removes it (refused:
  // with what followed it), or hands it to the queue (queued: it waits from then on).
  void runningPostingIsRecordedAndNeverSentTwice() {
    OutboxFixture f;
    auto outbox = f.makeService();
    outbox->registerHandler("post", f.recorder("post"));
    outbox->registerHandler("follow", f.recorder("follow"));
    const QList<OutboxRecord> group{{"post", obj({{"step", 0}})}, {"follow", obj({{"n", 1}})}};
    awaitTask(outbox->beginPosting(group, "k1"));
    QCOMPARE(outbox->pendingCount(), 0);
    QCOMPARE(awaitTask(outbox->drain()), false);
    QVERIFY(f.replayed.isEmpty());
    awaitTask(outbox->postingStep("k1", obj({{"step", 1}})));
    QTRY_COMPARE(f.probe().ops().value(0).payload, J("{'step':1}"));
    const QString image = f.crashImage();

    awaitTask(outbox->endPosting("k1", PostingEnd::done));
    QCOMPARE(f.storedKinds(), QStringList{"follow"});
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed, QStringList{J("follow {'n':1}")});

    awaitTask(outbox->beginPosting(group, "k2"));
    QSignalSpy waiting(outbox.get(), &OutboxService::waitingChanged);
    awaitTask(outbox->endPosting("k2", PostingEnd::queued));
    QCOMPARE(f.storedKinds(), (QStringList{"post", "follow"}));
    QCOMPARE(outbox->pendingCount(), 2);
    QCOMPARE(waiting.size(), 1);
    awaitTask(outbox->drain());
    awaitTask(outbox->beginPosting(group, "k3"));
    awaitTask(outbox->endPosting("k3", PostingEnd::refused));
    QCOMPARE(f.storedKinds(), QStringList{});
    QCOMPARE(outbox->pendingCount(), 0);

    f.replayed.clear();
    auto restarted = f.makeService(image);
    restarted->registerHandler("post", f.recorder("post"));
    restarted->registerHandler("follow", f.recorder("follow"));
    QCOMPARE(awaitTask(restarted->drain()), true);
    QCOMPARE(f.replayed, (QStringList{J("post {'step':1}"), J("follow {'n':1}")}));
  }

  // A posting whose owner went away (the application ended while it waited for the server)
  // touches the queue no more, nor a queue that went: its record stays as far as it came, and
  // the next start resumes it.
  void interruptedPostingKeepsItsRecord() {
    OutboxFixture f;
    auto outbox = f.makeService();
    const QList<OutboxRecord> group{{"post", obj({{"step", 0}})}, {"follow", obj({{"n", 1}})}};
    auto owner = std::make_unique<QObject>();
    const OutboxPosting posting =
        awaitTask(outbox->beginPosting(group, "k1", CoGuard(owner.get())));
    QVERIFY(posting.recorded());
    awaitTask(posting.step(obj({{"step", 1}})));
    owner.reset();
    QVERIFY(posting.interrupted());
    awaitTask(posting.step(obj({{"step", 2}})));
    posting.end(PostingEnd::refused);
    QCOMPARE(f.storedKinds(), (QStringList{"post", "follow"}));
    outbox.reset();
    posting.end(PostingEnd::done);

    auto restarted = f.makeService();
    restarted->registerHandler("post", f.recorder("post"));
    restarted->registerHandler("follow", f.recorder("follow"));
    awaitTask(restarted->init());
    QCOMPARE(restarted->pendingCount(), 2);
    QCOMPARE(awaitTask(restarted->drain()), true);
    QCOMPARE(f.replayed, (QStringList{J("post {'step':1}"), J("follow {'n':1}")}));
  }

  // A posting whose record could not be written goes out all the same and stalls the queue;
  // once it went through, what was to follow it from its record is sent at once, online, each
  // part under a key of its own. What does not get through then is queued on its own or, when the
  // queue still cannot take it, announced as not applied; what the server refuses is announced.
  void followersOfAnUnrecordedPostingAreSentAfterIt_data() {
    QTest::addColumn<QString>("follower");  // "sent", "unreachable", "refused"
    QTest::addColumn<bool>("writableAgain");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("dropped");
    QTest::newRow("sent") << "sent" << false << QStringList{} << 0;
    QTest::newRow("refused") << "refused" << false << QStringList{} << 2;
    QTest::newRow("unreachable, queued")
        << "unreachable" << true << QStringList{"follow", "follow"} << 0;
    QTest::newRow("unreachable, not queued") << "unreachable" << false << QStringList{} << 2;
  }
  void followersOfAnUnrecordedPostingAreSentAfterIt() {
    QFETCH(QString, follower);
    QFETCH(bool, writableAgain);
    OutboxFixture f;
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    QStringList keys;
    outbox->registerHandler("follow", [&](QJsonObject payload, QString key) -> QCoro::Task<void> {
      keys << key;
      f.replayed << payload.value("number").toString();
      if (follower == "unreachable") throwKind(Thrown::network);
      if (follower == "refused") throwKind(Thrown::business);
      co_return;
    });
    const QList<OutboxRecord> group{{"post", obj({{"step", 0}})},
                                    {"follow", obj({{"number", "SN-1"}})},
                                    {"follow", obj({{"number", "SN-2"}})}};
    QSignalSpy drops(outbox.get(), &OutboxService::operationDropped);
    f.probe().failWrites(true);
    const OutboxPosting posting = awaitTask(outbox->beginPosting(group, "k1"));
    QVERIFY(!posting.recorded());
    QVERIFY(!posting.interrupted());
    QVERIFY(outbox->stalled());
    QCOMPARE(outbox->takeStoreNotices(),
             (QList<OutboxStoreNotice>{{OutboxStoreNotice::Kind::stalled, -1}}));

    f.probe().failWrites(!writableAgain);
    awaitTask(posting.finish(PostingEnd::done));
    // Each part went out once, under its own key; what did not get through waits after it.
    QCOMPARE(f.replayed,
             follower == "unreachable" ? QStringList{"SN-1"} : (QStringList{"SN-1", "SN-2"}));
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    QVERIFY(!keys.contains("k1"));
    QTEST(f.storedKinds(), "stored");
    QCOMPARE(outbox->pendingCount(), f.storedKinds().size());
    QTEST(int(drops.size()), "dropped");
    if (drops.size() == 2) {
      S::load(QStringLiteral("en_US"));
      const auto notice = drops[1][0].value<OutboxDropNotice>();
      QCOMPARE(notice.refusedByServer, follower == "refused");
      QVERIFY(outboxDropWarning(notice).contains("SN-2"));
    }
  }

  void storeFailuresReachTheCaller() {
    OutboxFixture f;
    auto outbox = f.makeService();
    awaitTask(outbox->enqueue("x", {}));
    f.probe().failWrites(true);
    QVERIFY_THROWS_EXCEPTION(OutboxStoreError, awaitTask(outbox->enqueue("x", {})));
    QCOMPARE(outbox->pendingCount(), 1);
    QCOMPARE(f.storedKinds(), QStringList{"x"});

    f.probe().failWrites(false);
    // Another program holds the file: not even a read goes through.
    f.probe().exec("BEGIN EXCLUSIVE");
    outbox->registerHandler("x", f.recorder("x"));
    QVERIFY_THROWS_EXCEPTION(OutboxStoreError, awaitTask(outbox->drain()));
    QVERIFY(!outbox->isBusy());
    f.probe().exec("ROLLBACK");
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(outbox->pendingCount(), 0);
  }

  // Replays that finish at once still let the event loop run between them once the drain's slice
  // of time is used up.
  void longDrainLetsTheEventLoopRun() {
    OutboxFixture f;
    f.options.drainSlice = std::chrono::milliseconds(0);
    auto outbox = f.makeService();
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
    outbox->registerHandler("x", f.recorder("x"));
    for (int i = 0; i < 3; ++i) awaitTask(outbox->enqueue("x", obj({{"n", i}})));
    ticker.start(0);
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(f.replayed.size(), 3);
    QVERIFY(turns >= 2);
  }
};

QTEST_GUILESS_MAIN(TestOutboxService)
#include "tst_outbox_service.moc"
