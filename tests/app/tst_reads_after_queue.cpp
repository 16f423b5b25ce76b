#include <QJsonArray>
#include <QtTest>
#include <functional>

#include "app_router/app_router.h"
#include "app_router/page_entry.h"
#include "core/outbox/outbox_service.h"
#include "features/asn/domain/asn_repository.h"
#include "features/asn/presentation/asn_detail_controller.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/wave/domain/wave_repository.h"
#include "l10n/s.h"
#include "support/app/queue_screen.h"

namespace {

// How long a page's reads may take on a machine busy with other work.
constexpr int kReadBound = 30000;

// The queue's window, with how these tests bring the server back.
struct Screen : QueueScreen {
  StateHolder* topHolder() const {
    return qobject_cast<StateHolder*>(app->router()->top()->holder());
  }
  // Brings the server back with the answers under each of `held` kept back for `ms`, lets the
  // queue send what waits, and waits until each of `asked` has been asked for again.
  bool sendQueueHolding(const QStringList& held, const QStringList& asked, int ms) {
    client.server().clearFaults();
    client.server().setReachable(true);
    for (const QString& path : held) holdAnswers(path, ms);
    QList<int> before;
    for (const QString& path : asked) before << calls(QStringLiteral("GET"), path);
    if (!awaitTask(client.registry().get<OutboxService>().drain())) return false;
    return QTest::qWaitFor(
        [&] {
          for (int i = 0; i < asked.size(); ++i)
            if (calls(QStringLiteral("GET"), asked.at(i)) <= before.at(i)) return false;
          return true;
        },
        kReadBound);
  }
  // The queue sends what waits and the page's read after it fails: the server goes while that
  // read is on its way. True once the failure was told and every call is answered.
  bool failReadAfterQueue(const QStringList& held, const QStringList& asked) {
    if (!sendQueueHolding(held, asked, 4000)) return false;
    QSignalSpy told(topHolder(), &StateHolder::messageRaised);
    client.server().setReachable(false);
    return QTest::qWaitFor([&] { return !told.isEmpty(); }, kReadBound) && settled({});
  }
};

// A page that follows the offline queue, on a record that an operation is queued for.
struct QueuePage {
  std::function<bool(Screen&)> open;
  std::function<void(Screen&)> queue;
  // What the page shows of the record: its figures, and what waits for it.
  std::function<QString(Screen&)> shows;
  // Part of `shows` while the operation waits.
  std::function<QString()> waiting;
  // Whether `shows` holds the server's figures after the operation.
  std::function<bool(Screen&, const QString& shows)> applied;
  // The reads of the page after the queue: held back (path prefixes) and waited for.
  std::function<QStringList(Screen&)> held;
  std::function<QStringList(Screen&)> asked;
  // A read of the record that the worker makes on the page: a re-scan, a pull.
  std::function<void(Screen&)> readAgain;
};

const QString kNotice = QStringLiteral("ASN-20261213-008");
const QString kPicking = QStringLiteral("OUT-20261214-001");

QString noticeId(Screen& s) {
  return s.row("asns", "asnNumber", kNotice).value("id").toString();
}

// A receipt of 4 on the first line of the notice of that number, stored offline.
void queueReceipt(Screen& s, const QString& number) {
  const QJsonObject asn = s.row("asns", "asnNumber", number);
  const QJsonObject line = asn.value("lines").toArray().at(0).toObject();
  ReceiveLineDraft draft;
  draft.asnLineId = line.value("id").toString().toLongLong();
  draft.skuCode = line.value("skuCode").toString();
  draft.quantity = 4;
  queued(s.client.registry().get<AsnRepository>().receive(
      asn.value("id").toString().toLongLong(), asn.value("warehouseCode").toString(), {draft}));
}

QueuePage noticeDetail() {
  QueuePage page;
  page.open = [](Screen& s) {
    s.app->router()->go("/wms/asn/detail/" + noticeId(s));
    return s.showsText("asnDetailNumber", kNotice);
  };
  page.queue = [](Screen& s) { queueReceipt(s, kNotice); };
  page.shows = [](Screen& s) {
    QQuickItem* line = s.present("asnLine0");
    return line ? line->property("quantities").toString() : QString();
  };
  page.waiting = [] { return S::of().asnQtyWaiting(4); };
  page.applied = [](Screen& s, const QString& shows) {
    const QJsonObject line =
        s.row("asns", "asnNumber", kNotice).value("lines").toArray().at(0).toObject();
    const qint64 received = line.value("receivedQty").toString().toLongLong();
    return received >= 4 &&
           shows.contains(S::of().asnQtyReceived() + ' ' + QString::number(received) + " \u00B7");
  };
  page.held = page.asked = [](Screen& s) { return QStringList{"/app/v1/asns/" + noticeId(s)}; };
  page.readAgain = [](Screen& s) { QMetaObject::invokeMethod(s.topHolder(), "reload"); };
  return page;
}

QJsonObject draftWave(Screen& s) {
  for (const QJsonValue& v : s.client.server().store().all(QStringLiteral("waves")))
    if (v.toObject().value("waveNumber").toString().endsWith("-044")) return v.toObject();
  return QJsonObject();
}

QueuePage waveDetail() {
  QueuePage page;
  page.open = [](Screen& s) {
    const QJsonObject w = draftWave(s);
    s.app->router()->go("/wms/wave/detail/" + w.value("id").toString());
    return s.showsText("waveDetailNumber", w.value("waveNumber").toString());
  };
  page.queue = [](Screen& s) {
    const QJsonObject w = draftWave(s);
    queued(s.client.registry().get<WaveRepository>().run(w.value("id").toString().toLongLong(),
                                                         w.value("waveNumber").toString()));
  };
  page.shows = [](Screen& s) {
    return s.textOf("waveDetailStatus") + " | " + s.textOf("waveDetailWaiting");
  };
  page.waiting = [] { return S::of().queueWaiting(S::of().outboxKindWaveRun()); };
  page.applied = [](Screen&, const QString& shows) {
    return shows.startsWith(S::of().waveStatusRunning()) ||
           shows.startsWith(S::of().waveStatusCompleted());
  };
  page.held = page.asked = [](Screen& s) {
    return QStringList{"/app/v1/waves/" + draftWave(s).value("id").toString()};
  };
  page.readAgain = [](Screen& s) { QMetaObject::invokeMethod(s.topHolder(), "refresh"); };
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
  page.applied = [](Screen&, const QString& shows) {
    return !shows.startsWith(S::of().outboundStateDraft());
  };
  page.held = [](Screen&) { return QStringList{"/app/v1/stock-pickings"}; };
  page.asked = [](Screen&) {
    return QStringList{"/app/v1/stock-pickings", "/app/v1/stock-pickings/3001"};
  };
  page.readAgain = [](Screen& s) {
    const QVariantMap query{{"number", kPicking}};
    QMetaObject::invokeMethod(s.topHolder(), "lookUpQuery", Q_ARG(QVariantMap, query));
  };
  return page;
}

QueuePage workbench() {
  QueuePage page;
  page.open = [](Screen& s) {
    s.app->router()->go(QStringLiteral("/wms"));
    QQuickItem* field = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (field = s.shown("wmsScanWide")) && field->hasActiveFocus(); },
            kReadBound))
      return false;
    s.type(field, QStringLiteral("SKU-1001"), true);
    return s.showsText("wmsQuantityWide", S::of().inventoryQuantity() + ": 120") &&
           QTest::qWaitFor([&] { return s.calls("GET", "/app/v1/stock-quants:overview") > 0; },
                           kReadBound) &&
           s.settled({});
  };
  page.queue = [](Screen& s) {
    QQuickItem* field = nullptr;
    QVERIFY(s.clickShown("wmsStocktakeWide"));
    QVERIFY(QTest::qWaitFor(
        [&] { return (field = s.shown("stocktakeDialogDiff")) && field->hasActiveFocus(); },
        kReadBound));
    s.typeKeys(QStringLiteral("-20"), true);
    QVERIFY(s.snackShows(S::of().wmsQueuedOffline()));
  };
  page.shows = [](Screen& s) {
    return s.textOf("wmsQuantityWide") + " | " + s.textOf("wmsStockWaitingWide");
  };
  page.waiting = [] { return S::of().queueWaiting(S::of().outboxKindWmsStocktake() + " -20"); };
  page.applied = [](Screen&, const QString& shows) {
    return shows.startsWith(S::of().inventoryQuantity() + ": 100 ");
  };
  page.held = [](Screen&) { return QStringList{"/app/v1/stock-quants"}; };
  page.asked = [](Screen&) {
    return QStringList{"/app/v1/stock-quants", "/app/v1/stock-quants:overview"};
  };
  page.readAgain = [](Screen& s) {
    QMetaObject::invokeMethod(s.topHolder(), "lookupSku", Q_ARG(QString, "SKU-1001"));
  };
  return page;
}

}  // namespace

Q_DECLARE_METATYPE(QueuePage)

// What the pages show once the offline queue has delivered an operation for their records.
class TestReadsAfterQueue : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void failedReadEnds_data() {
    QTest::addColumn<QueuePage>("page");
    QTest::addColumn<QString>("then");
    const std::pair<const char*, QueuePage> pages[] = {{"notice detail", noticeDetail()},
                                                       {"wave detail", waveDetail()},
                                                       {"outbound", outbound()},
                                                       {"workbench", workbench()}};
    for (const auto& [name, page] : pages) {
      QTest::addRow("%s, another call answers", name) << page << "answer";
      QTest::addRow("%s, the page reads again", name) << page << "own read";
      QTest::addRow("%s, nothing else happens", name) << page << "nothing";
    }
  }
  // The page's read after the queue failed: it keeps the operation shown as waiting beside the
  // figures of before. Once the server answers again (any call), the page reads again by
  // itself; a read of the record that the worker makes shows the server's figures without the
  // operation, which no longer waits. With nothing else happening, the page reads again on the
  // queue's retry pace.
  void failedReadEnds() {
    QFETCH(QueuePage, page);
    QFETCH(QString, then);
    Screen screen;
    QVERIFY(screen.window);
    QVERIFY2(page.open(screen), qPrintable(page.shows(screen)));
    screen.client.server().setReachable(false);
    page.queue(screen);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY2_WITH_TIMEOUT(page.shows(screen).contains(page.waiting()),
                              qPrintable(page.shows(screen)), kReadBound);
    QVERIFY(screen.failReadAfterQueue(page.held(screen), page.asked(screen)));
    QCOMPARE(screen.client.registry().get<OutboxService>().pendingCount(), 0);
    QVERIFY2(page.shows(screen).contains(page.waiting()), qPrintable(page.shows(screen)));

    screen.client.server().clearFaults();
    screen.client.server().setReachable(true);
    if (then == QLatin1String("own read"))
      page.readAgain(screen);
    else if (then == QLatin1String("answer"))
      awaitTask(screen.client.registry().get<WaveRepository>().listWaves(1));
    QTRY_VERIFY2_WITH_TIMEOUT(
        !page.shows(screen).contains(page.waiting()) && page.applied(screen, page.shows(screen)),
        qPrintable(page.shows(screen)), kReadBound);
    QVERIFY(screen.settled({}));
    QVERIFY2(!page.shows(screen).contains(page.waiting()), qPrintable(page.shows(screen)));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void noticeListKept_data() {
    QTest::addColumn<bool>("scanned");
    QTest::newRow("opened by scanning its number") << true;
    QTest::newRow("opened by its row") << false;
  }
  // A notice opened from the list and received offline: back on the list, whose read on return
  // cannot reach the server, the rows stay with the notice's receipt shown as waiting, however
  // the notice was opened.
  void noticeListKept() {
    QFETCH(bool, scanned);
    Screen screen;
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QVERIFY(QTest::qWaitFor([&] { return screen.shown("asnRow0"); }, kReadBound));
    QVERIFY(screen.settled({}));
    // The first notice listed that has lines.
    StateHolder* list = screen.topHolder();
    QVERIFY(list);
    auto* rows = list->property("rows").value<QAbstractItemModel*>();
    QVERIFY(rows);
    const int numberRole = rows->roleNames().key("asnNumber");
    int at = 0;
    QString number;
    for (; at < rows->rowCount() && number.isEmpty(); ++at) {
      const QString listed = rows->data(rows->index(at, 0), numberRole).toString();
      if (!screen.row("asns", "asnNumber", listed).value("lines").toArray().isEmpty())
        number = listed;
    }
    --at;
    QVERIFY(!number.isEmpty());
    if (scanned)
      QVERIFY(screen.typeInto(QStringLiteral("asnScanField"), number, true));
    else
      QMetaObject::invokeMethod(list, "openRow", Q_ARG(int, at));
    QVERIFY(screen.showsText("asnDetailNumber", number));
    QVERIFY(screen.settled({}));

    screen.client.server().setReachable(false);
    queueReceipt(screen, number);
    if (QTest::currentTestFailed()) return;
    QVERIFY(screen.app->router()->maybePop());
    QVERIFY(QTest::qWaitFor([&] { return screen.shown("asnRow0"); }, kReadBound));
    // The read on return has been asked for and has failed.
    QVERIFY(screen.settled({}));
    QVERIFY(!screen.shown("asnFailure"));
    QVERIFY2(screen.texts().contains(number), qPrintable(screen.texts().join(" | ")));
    const QString waiting = S::of().outboxKindAsnReceive();
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
          for (QQuickItem* item : screen.allShown(QStringLiteral("asnListWaiting")))
            if (item->property("text").toString().contains(waiting)) return true;
          return false;
        }(),
        qPrintable(screen.texts().join(" | ")), kReadBound);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The notice's matches after a receipt stored offline: the read of them that cannot reach the
  // server keeps those shown, and once the queue has sent the receipt they are read with the
  // notice, as after a receipt made online.
  void matchesAfterQueue() {
    Screen screen;
    QVERIFY(screen.window);
    const QJsonObject asn = screen.row("asns", "asnNumber", kNotice);
    const QJsonObject line = asn.value("lines").toArray().at(0).toObject();
    screen.client.server().store().insert(QStringLiteral("arrivalMatches"),
                                          QJsonObject{{"asnId", asn.value("id")},
                                                      {"asnLineId", line.value("id")},
                                                      {"asnNumber", kNotice},
                                                      {"pickingId", "3199"},
                                                      {"pickingNumber", "IN-20261214-199"},
                                                      {"skuCode", line.value("skuCode")},
                                                      {"matchedQty", "1"},
                                                      {"status", "MATCH_CONFIRMED"}});
    QVERIFY(noticeDetail().open(screen));
    auto matches = [&] {
      QQuickItem* section = screen.present(QStringLiteral("asnMatchSection"));
      return section ? section->property("matches").toList().size() : -1;
    };
    QTRY_COMPARE_WITH_TIMEOUT(matches(), 1, kReadBound);
    QVERIFY(screen.settled({}));

    screen.client.server().setReachable(false);
    auto* detail = qobject_cast<AsnDetailController*>(screen.topHolder());
    QVERIFY(detail && detail->shown());
    ReceiveLineDraft draft;
    draft.asnLineId = line.value("id").toString().toLongLong();
    draft.skuCode = line.value("skuCode").toString();
    draft.quantity = 4;
    QCOMPARE(awaitTask(detail->submit(*detail->shown(), QList<ReceiveLineDraft>{draft})),
             AsnSheetModel::Outcome::queued);
    QVERIFY(screen.settled({}));
    QCOMPARE(matches(), 1);

    screen.client.server().setReachable(true);
    QVERIFY(awaitTask(screen.client.registry().get<OutboxService>().drain()));
    // The receipt's own match joins the one before.
    QTRY_COMPARE_WITH_TIMEOUT(matches(), 2, kReadBound);
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestReadsAfterQueue)
#include "tst_reads_after_queue.moc"
