#include <qcoro/qcorotask.h>
#include <QtTest>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store.h"
#include "core/transport/http/api_exception.h"
#include "support/outbox/outbox_fixture.h"

namespace {

QJsonObject record(qint64 id, int n = 0) {
  return {{"id", id}, {"n", n}};
}

// What waits, as the pages are told it: "kind id/n" in the order given.
QStringList shown(const QList<QueuedOperation>& waiting) {
  QStringList out;
  for (const QueuedOperation& op : waiting)
    out << op.kind + QLatin1Char(' ') + QString::number(op.payload.value("id").toInteger()) +
               QLatin1Char('/') + QString::number(op.payload.value("n").toInt());
  return out;
}

// What the file holds for `user` (theirs and those without an owner), kind by kind as asked.
QStringList stored(OutboxFixture& f, const QStringList& kinds, qint64 user) {
  QList<QueuedOperation> waiting;
  const QList<OutboxOp> ops = f.probe().ops();
  for (const QString& kind : kinds)
    for (const OutboxOp& op : ops)
      if (op.kind == kind && (!op.userId || *op.userId == user))
        waiting.append({op.kind, QJsonDocument::fromJson(op.payload.toUtf8()).object()});
  return shown(waiting);
}

}  // namespace

// What waits is kept in memory by kind and record: every change of the queue keeps it, and a
// page's question is answered without the file.
class TestOutboxWaiting : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // At every step (the open, saves, a drain that delivers, drops and keeps, a posting that runs
  // and is handed over, another user signing in) what the pages are told is what the file holds
  // for the signed-in user, in queue order.
  void waitingFollowsEveryChange() {
    OutboxFixture f;
    const QStringList kinds{"b", "a"};
    // Left by an earlier run: the picker's, another user's, one without an owner.
    {
      auto earlier = f.makeService();
      awaitTask(earlier->enqueue("a", record(1)));
      f.signIn(8);
      awaitTask(earlier->enqueue("a", record(2)));
      f.signIn(7);
      awaitTask(earlier->enqueue("b", record(3)));
    }
    OutboxOp ownerless;
    ownerless.id = "zzzz1";
    ownerless.kind = "a";
    ownerless.payload = R"({"id":4,"n":0})";
    ownerless.createdAt = QDateTime::currentDateTime();
    f.probe().insert(ownerless);

    auto outbox = f.makeService();
    awaitTask(outbox->init());
    QCOMPARE(shown(outbox->waitingOf(kinds)), stored(f, kinds, 7));
    QCOMPARE(shown(outbox->waitingOf(kinds)), (QStringList{"b 3/0", "a 1/0", "a 4/0"}));

    awaitTask(outbox->enqueue("a", record(5)));
    awaitTask(outbox->enqueue("b", record(6)));
    QCOMPARE(shown(outbox->waitingOf(kinds)), stored(f, kinds, 7));

    // A posting that runs is not the queue's until it is handed over.
    const QString key = outbox->issueKey();
    const OutboxPosting posting =
        awaitTask(outbox->beginPosting({{"a", record(7)}, {"b", record(8)}}, key));
    QVERIFY(posting.recorded());
    QCOMPARE(outbox->waitingOf(kinds).size(), 5);
    QVERIFY(!awaitTask(outbox->hasPending("a", [](const QJsonObject& p) { return p["id"] == 7; })));
    awaitTask(posting.finish(PostingEnd::queued));
    QCOMPARE(shown(outbox->waitingOf(kinds)).size(), 7);
    QVERIFY(awaitTask(outbox->hasPending("a", [](const QJsonObject& p) { return p["id"] == 7; })));
    QCOMPARE(outbox->pendingCount(), 7);

    // Delivered (1, 3, 4), refused (5, dropped), then one kept (6): the drain stops there.
    outbox->registerHandler("a", [](QJsonObject payload, QString) -> QCoro::Task<void> {
      if (payload["id"] == 5) throw ApiException(400, "no", ApiExceptionCategory::business);
      co_return;
    });
    // Seen from the last replay, before the drain's end counts anew: the removals committed and
    // the drop are out already.
    QStringList duringDrain;
    outbox->registerHandler("b", [&](QJsonObject payload, QString) -> QCoro::Task<void> {
      if (payload["id"] == 6) {
        duringDrain = shown(outbox->waitingOf(kinds));
        throw std::runtime_error("offline");
      }
      co_return;
    });
    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(duringDrain, (QStringList{"b 6/0", "b 8/0", "a 7/0"}));
    QCOMPARE(shown(outbox->waitingOf(kinds)), stored(f, kinds, 7));
    QCOMPARE(shown(outbox->waitingOf(kinds)), (QStringList{"b 6/0", "b 8/0", "a 7/0"}));
    QCOMPARE(outbox->pendingCount(), 3);

    // Another user: their queue, once it was read on the queue's thread (nothing before).
    f.signIn(8);
    outbox->sessionChanged();
    QVERIFY(!outbox->waitingKnown());
    QVERIFY(outbox->waitingOf(kinds).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(outbox->waitingKnown(), 30000);
    QCOMPARE(shown(outbox->waitingOf(kinds)), (QStringList{"a 2/0"}));
    f.signOut();
    QVERIFY(outbox->waitingOf(kinds).isEmpty());
  }

  // Once what waits is known, the pages' questions are answered from memory: a file that cannot
  // be read at the moment (another program holds its lock) changes no answer, and the next change
  // of the queue keeps it.
  void answersWithoutReadingTheFile() {
    OutboxFixture f;
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    awaitTask(outbox->enqueue("a", record(1)));
    f.probe().failReads(true);
    QCOMPARE(shown(outbox->waitingOf({"a"})), QStringList{"a 1/0"});
    QVERIFY(awaitTask(outbox->hasPending("a", [](const QJsonObject& p) { return p["id"] == 1; })));
    QVERIFY(!awaitTask(outbox->hasPending("a", [](const QJsonObject& p) { return p["id"] == 2; })));
    f.probe().failReads(false);
    awaitTask(outbox->enqueue("a", record(2)));
    QCOMPARE(shown(outbox->waitingOf({"a"})), (QStringList{"a 1/0", "a 2/0"}));
  }

  // A page that asks while the start's read is on its way is answered by that read once it is
  // taken: the file is not read a second time, which on a long queue holds the first save back
  // by a whole read.
  void aQuestionDuringTheStartWaitsForItsRead() {
    OutboxFixture f;
    {
      auto earlier = f.makeService();
      awaitTask(earlier->enqueue("a", record(1)));
    }
    auto outbox = f.makeService();
    QSignalSpy changed(outbox.get(), &OutboxService::waitingChanged);
    QCoro::Task<void> start = outbox->init();
    QVERIFY(!outbox->waitingKnown());
    QVERIFY(outbox->waitingOf({"a"}, WaitingRecords{"id", {"1"}}).isEmpty());
    awaitTask(std::move(start));
    QVERIFY(outbox->waitingKnown());
    // Saved after anything a second read would have posted: its answer came back first.
    awaitTask(outbox->enqueue("a", record(2)));
    QCOMPARE(changed.count(), 2);  // the start's read, the save
    QCOMPARE(shown(outbox->waitingOf({"a"}, WaitingRecords{"id", {"1", "2"}})),
             (QStringList{"a 1/0", "a 2/0"}));
  }

  // A page asks only about the records it shows, by the payload member that names them: numbers
  // and texts, several operations for one record in queue order, and operations that name none.
  void recordsNarrowTheAnswer_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one record, two operations")
        << "id" << QStringList{"2"} << QStringList{"a 2/1", "a 2/3"};
    QTest::newRow("several records")
        << "id" << QStringList{"1", "3", "99"} << QStringList{"a 1/0", "a 3/2"};
    QTest::newRow("none shown") << "id" << QStringList{} << QStringList{};
    QTest::newRow("by text") << "code" << QStringList{"X-1"} << QStringList{"a 3/2"};
    QTest::newRow("a member none holds") << "taskId" << QStringList{"1"} << QStringList{};
  }
  void recordsNarrowTheAnswer() {
    QFETCH(QString, member);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    OutboxFixture f;
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    awaitTask(outbox->enqueue("a", record(1, 0)));
    // Asked once before the rest comes: the table made then is kept by the changes after it.
    outbox->waitingOf({"a"}, WaitingRecords{member, {"1"}});
    awaitTask(outbox->enqueue("a", record(2, 1)));
    awaitTask(outbox->enqueue("a", {{"id", 3}, {"n", 2}, {"code", "X-1"}}));
    awaitTask(outbox->enqueue("a", record(2, 3)));
    awaitTask(outbox->enqueue("b", record(2, 4)));
    awaitTask(outbox->enqueue("a", {{"n", 5}}));
    const QSet<QString> asked(values.cbegin(), values.cend());
    QCOMPARE(shown(outbox->waitingOf({"a"}, WaitingRecords{member, asked})), expected);
  }
};

QTEST_GUILESS_MAIN(TestOutboxWaiting)
#include "tst_outbox_waiting.moc"
