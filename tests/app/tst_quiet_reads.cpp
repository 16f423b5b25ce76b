#include <QJsonArray>
#include <QtTest>
#include <functional>

#include "app_router/app_router.h"
#include "app_router/page_entry.h"
#include "core/outbox/outbox_service.h"
#include "core/widgets/snack_bar_queue.h"
#include "features/asn/domain/asn_repository.h"
#include "features/cyclecount/domain/cycle_count_repository.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/wave/domain/wave_repository.h"
#include "l10n/s.h"
#include "support/app/item_search.h"
#include "support/app/queue_screen.h"

namespace {

// The queue's window, with how these tests bring the server back.
struct Screen : QueueScreen {
  // Opens the list at `list` and waits until it has read its rows: a detail opened from it then
  // lies above a page that follows the queue too.
  bool openList(const QString& list, const QString& read) {
    app->router()->go(list);
    return QTest::qWaitFor([&] { return calls(QStringLiteral("GET"), read) > 0; }, kWaitMs) &&
           idle();
  }
  // Brings the server back with the answers under each of `held` kept back (until
  // `releaseAnswers`), lets the queue send what waits, and waits until each of `asked` has been
  // asked for again.
  bool sendQueueHolding(const QStringList& held, const QStringList& asked) {
    client.server().clearFaults();
    client.server().setReachable(true);
    for (const QString& path : held) holdAnswers(path);
    QList<int> before;
    for (const QString& path : asked) before << calls(QStringLiteral("GET"), path);
    if (!awaitTask(client.registry().get<OutboxService>().drain())) return false;
    return QTest::qWaitFor(
        [&] {
          for (int i = 0; i < asked.size(); ++i)
            if (calls(QStringLiteral("GET"), asked.at(i)) <= before.at(i)) return false;
          return true;
        },
        kWaitMs);
  }
};

// A page that follows the offline queue: how it is opened on a record, how an operation for that
// record comes to wait in the queue, and what the page shows of the record.
struct QueuePage {
  // Opens the page and waits until it shows the record.
  std::function<bool(Screen&)> open;
  // Makes an operation for the record wait in the queue (the server is away meanwhile).
  std::function<void(Screen&)> queue;
  // What the page shows of the record: its figures, and what waits for it.
  std::function<QString(Screen&)> shows;
  // Part of `shows` while the operation waits.
  std::function<QString()> waiting;
  // Where the page reads the record after the queue: the answers held back (path prefixes) and
  // the reads waited for.
  std::function<QStringList(Screen&)> held;
  std::function<QStringList(Screen&)> asked;
  // The page's failure bodies, which a read after the queue never brings up.
  QStringList failureBodies;
};

const QString kNotice = QStringLiteral("ASN-20261213-008");
const QString kPicking = QStringLiteral("OUT-20261214-001");

QueuePage noticeDetail() {
  QueuePage page;
  page.open = [](Screen& s) {
    const QJsonObject asn = s.row("asns", "asnNumber", kNotice);
    if (!s.openList(QStringLiteral("/wms/asn"), QStringLiteral("/app/v1/asns"))) return false;
    s.app->router()->go("/wms/asn/detail/" + asn.value("id").toString());
    return s.showsText("asnDetailNumber", kNotice);
  };
  page.queue = [](Screen& s) {
    const QJsonObject asn = s.row("asns", "asnNumber", kNotice);
    const QJsonObject line = asn.value("lines").toArray().at(0).toObject();
    ReceiveLineDraft draft;
    draft.asnLineId = line.value("id").toString().toLongLong();
    draft.skuCode = line.value("skuCode").toString();
    draft.quantity = 4;
    queued(s.client.registry().get<AsnRepository>().receive(
        asn.value("id").toString().toLongLong(), asn.value("warehouseCode").toString(), {draft}));
  };
  page.shows = [](Screen& s) {
    QQuickItem* line = s.present("asnLine0");
    return line ? line->property("quantities").toString() : QString();
  };
  page.waiting = [] { return S::of().asnQtyWaiting(4); };
  // The notice and the list beneath.
  page.held = [](Screen&) { return QStringList{"/app/v1/asns"}; };
  page.asked = [](Screen& s) {
    return QStringList{"/app/v1/asns/" + s.row("asns", "asnNumber", kNotice).value("id").toString(),
                       "/app/v1/asns"};
  };
  page.failureBodies = {"asnDetailFailure"};
  return page;
}

QueuePage waveDetail() {
  QueuePage page;
  // The newest draft wave.
  static const auto wave = [](Screen& s) {
    for (const QJsonValue& v : s.client.server().store().all(QStringLiteral("waves")))
      if (v.toObject().value("waveNumber").toString().endsWith("-044")) return v.toObject();
    return QJsonObject();
  };
  page.open = [](Screen& s) {
    const QJsonObject w = wave(s);
    if (!s.openList(QStringLiteral("/wms/wave"), QStringLiteral("/app/v1/waves"))) return false;
    s.app->router()->go("/wms/wave/detail/" + w.value("id").toString());
    return s.showsText("waveDetailNumber", w.value("waveNumber").toString());
  };
  page.queue = [](Screen& s) {
    const QJsonObject w = wave(s);
    queued(s.client.registry().get<WaveRepository>().run(w.value("id").toString().toLongLong(),
                                                         w.value("waveNumber").toString()));
  };
  page.shows = [](Screen& s) {
    return s.textOf("waveDetailStatus") + " | " + s.textOf("waveDetailWaiting");
  };
  page.waiting = [] { return S::of().queueWaiting(S::of().outboxKindWaveRun()); };
  // The wave and the list beneath.
  page.held = [](Screen&) { return QStringList{"/app/v1/waves"}; };
  page.asked = [](Screen& s) {
    return QStringList{"/app/v1/waves/" + wave(s).value("id").toString(), "/app/v1/waves"};
  };
  page.failureBodies = {"waveDetailRetry"};
  return page;
}

QueuePage cycleCounts() {
  QueuePage page;
  page.open = [](Screen& s) {
    s.app->router()->go(QStringLiteral("/wms/count"));
    return QTest::qWaitFor(
               [&] {
                 QQuickItem* rows = s.shown("countRows");
                 return rows && rows->property("count").toInt() == 4;
               },
               kWaitMs) &&
           s.idle();
  };
  // Task 9202 counts SKU-1002.
  page.queue = [](Screen& s) {
    queued(s.client.registry().get<CycleCountRepository>().submitCount(9202, 12, QString()));
  };
  page.shows = [](Screen& s) {
    QStringList rows;
    for (QQuickItem* row : s.allPresent("countRowMeta")) rows << row->property("text").toString();
    QQuickItem* plan = s.shown("countPlan");
    return (plan ? plan->property("displayText").toString() : QString()) + " | " + rows.join(" | ");
  };
  page.waiting = [] {
    return S::of().countStatusCounted() + QStringLiteral(": 12 \u00B7 ") + S::of().waitingToSend();
  };
  page.held = [](Screen&) {
    return QStringList{"/app/v1/cycle-count-tasks", "/app/v1/cycle-count-plans"};
  };
  page.asked = [](Screen&) { return QStringList{"/app/v1/cycle-count-tasks"}; };
  page.failureBodies = {"countFailure"};
  return page;
}

QueuePage outbound() {
  QueuePage page;
  page.open = [](Screen& s) {
    s.app->router()->go("/wms/outbound?number=" + kPicking);
    return s.showsText("outboundCardNumber", kPicking);
  };
  // Picking 3001 is the draft OUT-20261214-001.
  page.queue = [](Screen& s) {
    queued(s.client.registry().get<OutboundRepository>().confirm(3001, kPicking));
  };
  page.shows = [](Screen& s) {
    return s.textOf("outboundCardState") + " | " + s.textOf("outboundCardWaiting");
  };
  page.waiting = [] { return S::of().queueWaiting(S::of().outboxKindOutboundConfirm()); };
  // The card's picking and the recent list: both reads fail, one failure is told.
  page.held = [](Screen&) { return QStringList{"/app/v1/stock-pickings"}; };
  page.asked = [](Screen&) {
    return QStringList{"/app/v1/stock-pickings", "/app/v1/stock-pickings/3001"};
  };
  return page;
}

QueuePage workbench() {
  QueuePage page;
  page.open = [](Screen& s) {
    s.app->router()->go(QStringLiteral("/wms"));
    QQuickItem* field = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (field = s.shown("wmsScanWide")) && field->hasActiveFocus(); }, kWaitMs))
      return false;
    s.type(field, QStringLiteral("SKU-1001"), true);
    return s.showsText("wmsQuantityWide", S::of().inventoryQuantity() + ": 120") &&
           QTest::qWaitFor([&] { return s.calls("GET", "/app/v1/stock-quants:overview") > 0; },
                           kWaitMs);
  };
  page.queue = [](Screen& s) {
    QQuickItem* field = nullptr;
    QVERIFY(s.clickShown("wmsStocktakeWide"));
    QVERIFY(QTest::qWaitFor(
        [&] { return (field = s.shown("stocktakeDialogDiff")) && field->hasActiveFocus(); },
        kWaitMs));
    s.typeKeys(QStringLiteral("-20"), true);
    QVERIFY(s.snackShows(S::of().wmsQueuedOffline()));
  };
  page.shows = [](Screen& s) {
    return s.textOf("wmsQuantityWide") + " | " + s.textOf("wmsStockWaitingWide");
  };
  page.waiting = [] { return S::of().queueWaiting(S::of().outboxKindWmsStocktake() + " -20"); };
  // The stock card and the key figures: both reads fail, the card's failure is told.
  page.held = [](Screen&) { return QStringList{"/app/v1/stock-quants"}; };
  page.asked = [](Screen&) {
    return QStringList{"/app/v1/stock-quants", "/app/v1/stock-quants:overview"};
  };
  page.failureBodies = {"wmsFailure", "wmsFiguresFailure"};
  return page;
}

}  // namespace

Q_DECLARE_METATYPE(QueuePage)

// The pages that follow the offline queue read their records again once it has sent an
// operation for them, without a loading state.
class TestQuietReads : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readAfterTheQueue_data() {
    QTest::addColumn<QueuePage>("page");
    QTest::addColumn<bool>("fails");
    const std::pair<const char*, QueuePage> pages[] = {{"notice detail", noticeDetail()},
                                                       {"wave detail", waveDetail()},
                                                       {"cycle counts", cycleCounts()},
                                                       {"outbound", outbound()},
                                                       {"workbench", workbench()}};
    for (const auto& [name, page] : pages) {
      QTest::addRow("%s, read lands", name) << page << false;
      QTest::addRow("%s, read fails", name) << page << true;
    }
  }
  // A read that lands shows the record as the server holds it and tells nothing. A read that
  // cannot reach the server keeps everything the page showed, the operation still shown as
  // waiting beside the figures of before, and the failure is told once (the page beneath, which
  // read again too, says nothing), in the same words and colour on every page; no failure body
  // takes the page's place.
  void readAfterTheQueue() {
    QFETCH(QueuePage, page);
    QFETCH(bool, fails);
    Screen screen;
    QVERIFY(screen.window);
    QVERIFY2(page.open(screen), qPrintable(page.shows(screen)));
    // Every read the window started is answered (the home page's too) before the server goes:
    // a read cut on its way would be told, and is not what is tried here.
    QVERIFY(screen.settled({}));

    screen.client.server().setReachable(false);
    page.queue(screen);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY2(page.shows(screen).contains(page.waiting()), qPrintable(page.shows(screen)));
    QVERIFY(screen.idle());
    const QString before = page.shows(screen);

    QVERIFY(screen.sendQueueHolding(page.held(screen), page.asked(screen)));
    QCOMPARE(screen.client.registry().get<OutboxService>().pendingCount(), 0);
    // Every page's messages: a page beneath that follows the queue reads on its own.
    QSignalSpy told(screen.app->router(), &AppRouter::messageRaised);
    // What the snack bar showed meanwhile, as the user saw it: text, colour, repeat.
    SnackBarQueue& bar = *screen.app->snackBars();
    QStringList shown;
    connect(&bar, &SnackBarQueue::currentChanged, &bar, [&] {
      if (bar.showing())
        shown << QStringLiteral("%1 | %2 | x%3")
                     .arg(bar.text(), QVariant::fromValue(bar.kind()).toString())
                     .arg(bar.repeat());
    });
    if (!fails) {
      screen.releaseAnswers();
      QTRY_VERIFY2(!page.shows(screen).contains(page.waiting()), qPrintable(page.shows(screen)));
      QVERIFY(screen.settled({}));
      QCOMPARE(told.size(), 0);
      QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
      return;
    }

    // The server goes while the reads are on their way.
    screen.client.server().setReachable(false);
    QVERIFY(QTest::qWaitFor([&] { return !told.isEmpty(); }, kWaitMs));
    // Every read has failed by now: what is told is told.
    QVERIFY(screen.settled({}));
    QCOMPARE(shown.join(QStringLiteral(" // ")), S::of().quietReadFailed() + " | Error | x1");
    QCOMPARE(told.size(), 1);
    QCOMPARE(page.shows(screen), before);
    screen.saveShot(
        QStringLiteral("quiet_read_failed_%1.png")
            .arg(
                QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0).replace(' ', '_')));
    for (const QString& body : page.failureBodies) QVERIFY2(!screen.shown(body), qPrintable(body));
    screen.releaseAnswers();
    screen.client.server().setReachable(true);
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestQuietReads)
#include "tst_quiet_reads.moc"
