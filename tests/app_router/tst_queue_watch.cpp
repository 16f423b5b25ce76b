#include <QtTest>
#include <functional>

#include "app_router/app_router.h"
#include "app_router/page_entry.h"
#include "app_router/queue_watch.h"
#include "core/outbox/outbox_service.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client.h"
#include "l10n/s.h"
#include "support/app_router/fake_page_bindings.h"
#include "support/outbox/outbox_fixture.h"

namespace {

// A page's holder that follows the queue for kind "a" and the records it is set to show.
class FollowingHolder : public StateHolder, public QueueFollower {
  Q_OBJECT
 public:
  void showWaiting(const QList<QueuedOperation>& now) override { waiting = now; }
  std::optional<WaitingRecords> waitingRecords() const override {
    ++asked;
    return records;
  }
  QCoro::Task<bool> rereadQuietly() override {
    ++rereads;
    // Its records came back while another part of the read failed.
    if (recordsInRead) tellRecordsRead();
    co_return readShown;
  }
  // A read of its own landed: a re-scan, a pull.
  void readOwnRecords() { tellRecordsRead(); }
  // Shows other records: publishes its new state.
  void show(const QSet<QString>& ids) {
    records = WaitingRecords{QStringLiteral("id"), ids};
    Q_EMIT stateChanged();
  }

  QList<QueuedOperation> waiting;
  std::optional<WaitingRecords> records;
  // What its reads after the queue answer: false, the read failed and the page keeps what it
  // shows.
  bool readShown = true;
  bool recordsInRead = false;
  int rereads = 0;
  // How often the watch asked which records are shown: once per count.
  mutable int asked = 0;
};

QJsonObject record(qint64 id) {
  return {{"id", id}};
}

// Saves without letting the event loop run: several changes in one turn.
// Stored once the queue's file took it (on the queue's own thread).
void save(OutboxService& outbox, qint64 id) {
  awaitTask(outbox.enqueue(QStringLiteral("a"), record(id)));
}

void runPosted() {
  QCoreApplication::sendPostedEvents();
}

// A router whose wave list and wave pages follow the queue, over a queue of its own.
struct Fixture {
  // `beforeOpen` runs on the queue's file before the queue is made.
  explicit Fixture(OutboxRetryPace pace = {},
                   const std::function<void(OutboxFixture&)>& beforeOpen = {}) {
    queue.options.retryPace = pace;
    if (beforeOpen) beforeOpen(queue);
    outbox = queue.registerService();
    awaitTask(outbox->init());
    // Whose answers say that the server is back.
    queue.registry->registerSingleton(std::make_unique<HttpClient>(HttpClientOptions{}));
    for (const char* route : {"wave", "waveDetail"})
      fakes.bindings.add(QLatin1String(route),
                         PageBinding{QUrl(QStringLiteral("qrc:/test/%1.qml").arg(route)),
                                     [](PageEntry&) -> std::unique_ptr<StateHolder> {
                                       auto holder = std::make_unique<FollowingHolder>();
                                       followQueue(*holder, {QStringLiteral("a")});
                                       return holder;
                                     },
                                     {},
                                     {},
                                     {}});
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &fakes.bindings;
    router = std::make_unique<AppRouter>(std::move(options));
  }
  FollowingHolder* holderOfTop() { return qobject_cast<FollowingHolder*>(router->top()->holder()); }

  OutboxFixture queue;
  OutboxService* outbox = nullptr;
  FakePageBindings fakes;
  std::unique_ptr<AppRouter> router;
};

}  // namespace

class TestQueueWatch : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Several changes in one turn of the event loop are counted once, at its end; a page under
  // another one counts nothing until it is on top again, and then counts at once.
  void countsOncePerTurnWhileShown() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/wave"));
    FollowingHolder* list = f.holderOfTop();
    QVERIFY(list);
    save(*f.outbox, 1);
    save(*f.outbox, 2);
    save(*f.outbox, 3);
    runPosted();
    QCOMPARE(list->waiting.size(), 3);
    // The queue tells three changes in one turn (answers of its thread that arrived together).
    const int before = list->asked;
    Q_EMIT f.outbox->waitingChanged();
    Q_EMIT f.outbox->waitingChanged();
    Q_EMIT f.outbox->waitingChanged();
    QCOMPARE(list->asked, before);
    runPosted();
    QCOMPARE(list->asked, before + 1);
    QCOMPARE(list->waiting.size(), 3);

    f.router->go(QStringLiteral("/wms/wave/detail/9"));
    FollowingHolder* detail = f.holderOfTop();
    QVERIFY(detail && detail != list);
    runPosted();
    const int hidden = list->asked;
    save(*f.outbox, 4);
    runPosted();
    QCOMPARE(list->asked, hidden);
    QCOMPARE(list->waiting.size(), 3);
    QCOMPARE(detail->waiting.size(), 4);

    QVERIFY(f.router->maybePop());
    QCOMPARE(f.router->top()->holder(), list);
    QCOMPARE(list->waiting.size(), 4);
    QCOMPARE(list->asked, hidden + 1);
  }

  // A holder that comes to show other records has what waits for them before its new state is
  // drawn: counted within its own publication, not a turn later.
  void newRecordsHaveTheirWaitingAtOnce() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/wave"));
    FollowingHolder* list = f.holderOfTop();
    list->show({});
    save(*f.outbox, 5);
    save(*f.outbox, 6);
    runPosted();
    QVERIFY(list->waiting.isEmpty());
    QStringList seenByTheView;
    connect(list, &StateHolder::stateChanged, this, [&] {
      for (const QueuedOperation& op : list->waiting)
        seenByTheView << QString::number(op.payload.value("id").toInteger());
    });
    list->show({QStringLiteral("6"), QStringLiteral("7")});
    QCOMPARE(seenByTheView, QStringList{"6"});
  }

  void sentOperationShownUntilRead_data() {
    QTest::addColumn<bool>("readShown");
    QTest::newRow("read shown") << true;
    QTest::newRow("read failed") << false;
  }
  // Once an operation has left the queue, the page reads again. Its read shown, what waits is
  // counted with it; its read failed, the page keeps the figures of before and the operation
  // stays shown as waiting beside them, until what waits changes again.
  void sentOperationShownUntilRead() {
    QFETCH(bool, readShown);
    Fixture f;
    f.outbox->registerHandler(QStringLiteral("a"), f.queue.recorder(QStringLiteral("a")));
    f.router->go(QStringLiteral("/wms/wave"));
    FollowingHolder* list = f.holderOfTop();
    list->readShown = readShown;
    save(*f.outbox, 1);
    runPosted();
    QCOMPARE(list->waiting.size(), 1);

    QVERIFY(awaitTask(f.outbox->drain()));
    runPosted();
    QCOMPARE(list->rereads, 1);
    QCOMPARE(list->waiting.size(), readShown ? 0 : 1);
    save(*f.outbox, 2);
    runPosted();
    QCOMPARE(list->waiting.size(), 1);
    QCOMPARE(list->waiting.first().payload, record(2));
  }

  // An operation the server refused leaves the page's waiting line as it leaves the queue, also
  // when the read after it fails and the page keeps the figures of before: nothing of it was
  // applied.
  void refusedOperationEndsItsWaitingLine_data() {
    QTest::addColumn<bool>("afterFailedRead");
    QTest::newRow("alone") << false;
    QTest::newRow("beside figures kept after a failed read") << true;
  }
  void refusedOperationEndsItsWaitingLine() {
    QFETCH(bool, afterFailedRead);
    Fixture f;
    f.outbox->registerHandler(QStringLiteral("a"), [](QJsonObject payload, QString) {
      return [](QJsonObject sent) -> QCoro::Task<void> {
        if (sent.value("id").toInteger() == 2)
          throw ApiException(400, "refused", ApiExceptionCategory::business);
        co_return;
      }(std::move(payload));
    });
    f.router->go(QStringLiteral("/wms/wave"));
    FollowingHolder* list = f.holderOfTop();
    list->readShown = false;
    if (afterFailedRead) save(*f.outbox, 1);
    save(*f.outbox, 2);
    runPosted();
    QCOMPARE(list->waiting.size(), afterFailedRead ? 2 : 1);
    QVERIFY(awaitTask(f.outbox->drain()));
    runPosted();
    QTRY_VERIFY(list->rereads > 0);
    QVERIFY(!list->waiting.contains(QueuedOperation{"a", record(2)}));
  }

  // Both pages of the stack read again after the queue and both reads fail: the failure is
  // told once, by the page in sight, in the words and look every page tells it in.
  void failedReadToldOnceByThePageInSight() {
    Fixture f;
    f.outbox->registerHandler(QStringLiteral("a"), f.queue.recorder(QStringLiteral("a")));
    f.router->go(QStringLiteral("/wms/wave"));
    FollowingHolder* list = f.holderOfTop();
    f.router->go(QStringLiteral("/wms/wave/detail/9"));
    FollowingHolder* detail = f.holderOfTop();
    QVERIFY(list && detail && list != detail);
    list->readShown = detail->readShown = false;
    save(*f.outbox, 1);
    runPosted();
    QSignalSpy told(f.router.get(), &AppRouter::messageRaised);
    QVERIFY(awaitTask(f.outbox->drain()));
    runPosted();
    QCOMPARE(list->rereads, 1);
    QCOMPARE(detail->rereads, 1);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).at(0).toString(), S::of().quietReadFailed());
    QCOMPARE(told.at(0).at(1).value<StateHolder::MessageKind>(), StateHolder::MessageKind::Error);
  }

  // While the queue's file cannot be used (another program holds it from before the queue
  // opened it), a page does not say that nothing waits: it says, once, that what waits is not
  // known yet, and shows what waits as soon as the file could be read.
  void waitingNotKnownWhileTheFileCannotBeUsed() {
    OutboxFixture queue;
    {
      auto first = queue.makeService();
      save(*first, 1);
    }
    queue.probe().exec("BEGIN EXCLUSIVE");
    auto unlock = qScopeGuard([&] { queue.probe().exec("ROLLBACK"); });
    OutboxService* outbox = queue.registerService();
    FollowingHolder holder;
    QStringList messages;
    connect(&holder, &StateHolder::messageRaised,
            [&](const QString& text, StateHolder::MessageKind, bool) { messages << text; });
    followQueue(holder, {QStringLiteral("a")});
    QTRY_VERIFY_WITH_TIMEOUT(outbox->stalled(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{S::of().outboxWaitingUnknown()}, 30000);
    QVERIFY(holder.waiting.isEmpty());

    unlock.dismiss();
    queue.probe().exec("ROLLBACK");
    awaitTask(outbox->init());  // any use of the queue reads it
    QTRY_COMPARE_WITH_TIMEOUT(holder.waiting.size(), 1, 30000);
    QCOMPARE(messages.size(), 1);
  }

  // A page opened while the queue's file already cannot be used says that what waits is not
  // known yet: its holder counts as it is made, before the page listens.
  void pageOpenedWhileTheFileCannotBeUsedSaysSo() {
    Fixture f({}, [](OutboxFixture& queue) {
      {
        auto first = queue.makeService();
        save(*first, 1);
      }
      queue.probe().exec("BEGIN EXCLUSIVE");
    });
    auto unlock = qScopeGuard([&] { f.queue.probe().exec("ROLLBACK"); });
    QTRY_VERIFY_WITH_TIMEOUT(f.outbox->stalled(), 30000);
    QSignalSpy told(f.router.get(), &AppRouter::messageRaised);
    f.router->go(QStringLiteral("/wms/wave"));
    // The page reads its holder: the holder is made now.
    QVERIFY(f.holderOfTop());
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 30000);
    QCOMPARE(told.at(0).at(0).toString(), S::of().outboxWaitingUnknown());
  }

  void failedReadEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("server answers") << "answer";
    QTest::newRow("own read lands") << "own read";
    QTest::newRow("records read, another part failed") << "part";
    QTest::newRow("nothing else happens") << "pace";
  }
  // A read after the queue that failed leaves the operation shown as waiting until the records
  // are read: the page reads again when the server answers any call (a page beneath only once it
  // is shown again), a read of its own that lands ends it, and so does the read after the queue
  // when the records came back and only another part of the page failed (that part is read again
  // at the next answer). With nothing else happening, the page reads again by itself on the
  // queue's retry pace, each try later than the one before, until a read lands.
  void failedReadEnds() {
    QFETCH(QString, how);
    using namespace std::chrono_literals;
    const bool paced = how == QLatin1String("pace");
    Fixture f(paced ? OutboxRetryPace{40ms, 80ms} : OutboxRetryPace{});
    f.outbox->registerHandler(QStringLiteral("a"), f.queue.recorder(QStringLiteral("a")));
    f.router->go(QStringLiteral("/wms/wave"));
    FollowingHolder* list = f.holderOfTop();
    list->readShown = false;
    list->recordsInRead = how == QLatin1String("part");
    save(*f.outbox, 1);
    runPosted();
    QVERIFY(awaitTask(f.outbox->drain()));
    runPosted();
    QCOMPARE(list->rereads, 1);
    QCOMPARE(list->waiting.size(), how == QLatin1String("part") ? 0 : 1);
    HttpClient& server = f.queue.registry->get<HttpClient>();

    if (paced) {
      QTRY_COMPARE_WITH_TIMEOUT(list->rereads, 3, 30000);
      QCOMPARE(list->waiting.size(), 1);
      list->readShown = true;
      QTRY_COMPARE_WITH_TIMEOUT(list->rereads, 4, 30000);
      QCOMPARE(list->waiting.size(), 0);
      // Read: the pace reads no more.
      QTest::qWait(300);
      QCOMPARE(list->rereads, 4);
      return;
    }
    if (how == QLatin1String("own read")) {
      list->readOwnRecords();
      QCOMPARE(list->waiting.size(), 0);
      QCOMPARE(list->rereads, 1);
      return;
    }
    // Beneath another page: read once it is shown again.
    f.router->go(QStringLiteral("/wms/wave/detail/9"));
    runPosted();
    Q_EMIT server.answered();
    runPosted();
    QCOMPARE(list->rereads, 1);
    list->readShown = true;
    QVERIFY(f.router->maybePop());
    runPosted();
    QCOMPARE(list->rereads, 2);
    QCOMPARE(list->waiting.size(), 0);
    // Read: further answers ask nothing.
    Q_EMIT server.answered();
    runPosted();
    QCOMPARE(list->rereads, 2);
  }
};

QTEST_GUILESS_MAIN(TestQueueWatch)
#include "tst_queue_watch.moc"
