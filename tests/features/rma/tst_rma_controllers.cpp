#include <QtTest>

#include "core/input/whole_number.h"
#include "fake_rma_repository.h"
#include "features/rma/presentation/rma_detail_controller.h"
#include "features/rma/presentation/rma_list_controller.h"
#include "l10n/s.h"
#include "support/async/manual_timer.h"
#include "support/session/await_task.h"

namespace {

// What a holder said, as "kind:text".
struct Said {
  explicit Said(StateHolder& holder) {
    QObject::connect(&holder, &StateHolder::messageRaised, &holder,
                     [this](const QString& text, StateHolder::MessageKind kind, bool) {
                       lines << QString::number(int(kind)) + QLatin1Char(':') + text;
                     });
  }
  QStringList lines;
};

const QString kError = QString::number(int(StateHolder::MessageKind::Error)) + ':';
const QString kSuccess = QString::number(int(StateHolder::MessageKind::Success)) + ':';

struct ListFixture {
  ListFixture() {
    repository.list = {sampleRma(), sampleRma("RMA_APPROVED")};
    repository.list[1].id = 8;
    repository.locations = {{101, "A-1", "WH-SH", false}};
    repository.rma = sampleRma();
  }
  FakeRmaRepository repository;
  ManualTimer* timer = new ManualTimer;
  QList<qint64> opened;
  RmaListController controller{std::make_unique<RmaCubit>(repository),
                               [this](qint64 id) { opened << id; },
                               std::unique_ptr<OneShotTimer>(timer)};
  Said said{controller};
};

struct DetailFixture {
  DetailFixture() {
    repository.rma = sampleRma();
    repository.locations = {{101, "A-1", "WH-SH", false},
                            {0, "no id", "WH-SH", false},
                            {102, "SZ-1", "WH-SZ", false},
                            {103, "gone", "WH-SH", true},
                            {104, "B-1", "WH-SH", false}};
    awaitTask(controller.open(7));
  }
  FakeRmaRepository repository;
  RmaDetailController controller{std::make_unique<RmaCubit>(repository)};
  Said said{controller};
};

}  // namespace

// The returns pages' holders over a fake repository.
class TestRmaControllers : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { S::load(QStringLiteral("en_US")); }

  // A failing list load is said and tried again on a paced schedule, never at once; the retry
  // button loads now; a load that works ends the pacing.
  void failingLoadIsPaced() {
    ListFixture f;
    f.repository.failNext("list", "down", ApiExceptionCategory::server);
    awaitTask(f.controller.loadTask());
    QCOMPARE(f.controller.body(), PagePhase::Failure);
    QCOMPARE(f.said.lines, QStringList{kError + S::of().rmaUnknown()});
    QVERIFY(f.timer->isActive());
    QCOMPARE(f.timer->interval(), std::chrono::milliseconds(2000));
    QCOMPARE(f.controller.retryText(), QString("Retrying automatically in 2 s"));
    QTest::qWait(20);
    QCOMPARE(f.repository.calls.count("list"), 1);

    f.repository.failNext("list", "down", ApiExceptionCategory::server);
    f.timer->fire();
    QTRY_COMPARE(f.repository.calls.count("list"), 2);
    QTRY_COMPARE(f.timer->interval(), std::chrono::milliseconds(4000));
    QVERIFY(f.timer->isActive());

    f.controller.reload();
    QTRY_COMPARE(f.controller.body(), PagePhase::Ready);
    QCOMPARE(f.repository.calls.count("list"), 3);
    QVERIFY(!f.timer->isActive());
    QCOMPARE(f.controller.rows()->count(), 2);
  }

  // A number looked up opens its detail; one that is not found is said and the list comes back
  // at once; a blank field does nothing.
  void lookUpOpensOrBringsTheListBack() {
    ListFixture f;
    awaitTask(f.controller.loadTask());
    f.repository.calls.clear();
    f.controller.setNumberText("   ");
    f.controller.lookUp();
    QTest::qWait(10);
    QVERIFY(f.repository.calls.isEmpty());

    awaitTask(f.controller.lookUpTask("RMA-7"));
    QCOMPARE(f.opened, QList<qint64>{7});
    QCOMPARE(f.controller.body(), PagePhase::Loading);

    f.repository.calls.clear();
    awaitTask(f.controller.lookUpTask("missing"));
    QCOMPARE(f.said.lines, QStringList{kError + "退货单不存在"});
    QCOMPARE(f.repository.calls, (QStringList{"get", "list"}));
    QCOMPARE(f.controller.body(), PagePhase::Ready);
    QVERIFY(!f.timer->isActive());
  }

  // The status chip and the number text filter the rows in place.
  void filtersNarrowTheRows() {
    ListFixture f;
    awaitTask(f.controller.loadTask());
    f.controller.chooseFilter("RMA_APPROVED");
    QCOMPARE(f.controller.rows()->count(), 1);
    QCOMPARE(f.controller.rows()->rows().first().id, 8);
    f.controller.chooseFilter({});
    f.controller.setNumberText("zzz");
    QCOMPARE(f.controller.rows()->count(), 0);
  }

  // Restock targets offered: the return's warehouse only, no id 0, nothing deleted.
  void offersOnlyUsableTargets() {
    DetailFixture f;
    QCOMPARE(f.controller.body(), PagePhase::Ready);
    QCOMPARE(f.controller.targetNames(), (QStringList{"A-1", "B-1"}));
    QVERIFY(f.controller.offersReceive() && f.controller.offersSettle());
  }

  // While a receipt runs both steps are disabled and a second press sends nothing; after it the
  // quantities are empty, the verdicts stay and the success is said.
  void stepRunsOnceAndEmptiesQuantities() {
    DetailFixture f;
    f.controller.setReceiveQty(0, "2");
    f.controller.setReceiveQty(1, "1");
    f.controller.setQcFail(1, true);
    f.repository.held << "receive";
    f.controller.submitReceive();
    QVERIFY(f.controller.acting() && f.controller.receiving());
    f.controller.submitReceive();
    f.controller.submitSettle();
    QCOMPARE(f.repository.receipts.size(), 1);
    QCOMPARE(f.repository.receipts[0].drafts, QString("11x2P,12x1F"));
    f.repository.held.clear();
    f.repository.gate.open();
    QTRY_VERIFY(!f.controller.acting());
    QCOMPARE(f.said.lines, QStringList{kSuccess + "Return received"});
    QCOMPARE(f.controller.body(), PagePhase::Ready);
    const RmaLineRow row = f.controller.lines()->rows().at(1);
    QCOMPARE(row.receiveQty, QString());
    QVERIFY(row.qcFail);
    QCOMPARE(f.repository.receipts.size(), 1);
  }

  // A receipt that timed out is sent again under the same key; other quantities get a new key,
  // and so does the next receipt after a success.
  void retriedStepKeepsItsKey() {
    DetailFixture f;
    f.controller.setReceiveQty(0, "2");
    f.repository.failNext("receive", "timeout", ApiExceptionCategory::network);
    awaitTask(f.controller.receiveTask());
    QCOMPARE(f.said.lines, QStringList{kError + S::of().rmaUnknown()});
    QCOMPARE(f.controller.lines()->rows().at(0).receiveQty, QString("2"));
    f.controller.setReceiveQty(0, "3");
    f.repository.failNext("receive", "timeout", ApiExceptionCategory::network);
    awaitTask(f.controller.receiveTask());
    awaitTask(f.controller.receiveTask());
    f.controller.setReceiveQty(0, "3");
    awaitTask(f.controller.receiveTask());
    QCOMPARE(f.repository.receipts.size(), 4);
    const auto key = [&](int i) { return f.repository.receipts[i].key; };
    QVERIFY(!key(0).isEmpty());
    QVERIFY(key(1) != key(0));
    QCOMPARE(key(2), key(1));
    QVERIFY(key(3) != key(2));
  }

  // A receive or settle quantity beyond the typed amount's limit (a barcode keyed into it) is
  // refused with its message, and the whole step sends nothing.
  void amountBeyondTheLimitSendsNothing() {
    DetailFixture f;
    f.controller.setReceiveQty(0, "2");
    f.controller.setReceiveQty(1, "6901234567892");
    awaitTask(f.controller.receiveTask());
    f.controller.setSettleQty(0, "99999999999999999999");
    awaitTask(f.controller.settleTask());
    QCOMPARE(f.said.lines, QStringList(2, kError + S::of().amountTooLarge(input::kAmountLimit)));
    QVERIFY(f.repository.receipts.isEmpty());
    QCOMPARE(f.controller.lines()->rows().at(1).receiveQty, QString("6901234567892"));
  }

  // A receipt the server accepted counts as done even when the return cannot be read again:
  // success said, quantities emptied, the failure shown with a retry that reads it again.
  void acceptedReceiptWithFailingReRead() {
    DetailFixture f;
    f.controller.setReceiveQty(0, "2");
    f.repository.failNext("get", "gateway timeout", ApiExceptionCategory::server);
    awaitTask(f.controller.receiveTask());
    QCOMPARE(f.said.lines, QStringList{kSuccess + "Return received"});
    QCOMPARE(f.controller.body(), PagePhase::Failure);
    QCOMPARE(f.controller.failureText(), S::of().rmaUnknown());
    f.controller.retry();
    QTRY_COMPARE(f.controller.body(), PagePhase::Ready);
    QCOMPARE(f.controller.lines()->rows().at(0).receiveQty, QString());
    QCOMPARE(f.repository.receipts.size(), 1);
  }

  // A restock line without a location stops the settlement with a warning; scrap sends none.
  void settlementNeedsRestockLocation() {
    DetailFixture f;
    f.controller.setSettleQty(0, "1");
    f.controller.setDisposition(0, 2);
    f.controller.setSettleQty(1, "2");
    awaitTask(f.controller.settleTask());
    QVERIFY(f.repository.settlements.isEmpty());
    QCOMPARE(f.said.lines.size(), 1);
    QVERIFY(f.said.lines[0].endsWith("Restock lines require a target location"));
    f.controller.setTarget(1, 1);
    awaitTask(f.controller.settleTask());
    QCOMPARE(f.repository.settlements.size(), 1);
    QCOMPARE(f.repository.settlements[0].drafts, QString("11x1SCRAP@-,12x2RESTOCK@104"));
  }

  // A return that cannot be fetched shows its failure with a retry, not a spinner for good.
  void unfetchableReturnOffersRetry() {
    FakeRmaRepository repository;
    repository.rma = sampleRma();
    repository.failNext("get", "没有这个退货单");
    RmaDetailController controller(std::make_unique<RmaCubit>(repository));
    Said said(controller);
    awaitTask(controller.open(99));
    QCOMPARE(controller.body(), PagePhase::Failure);
    QCOMPARE(said.lines, QStringList{kError + "没有这个退货单"});
    controller.retry();
    QTRY_COMPARE(controller.body(), PagePhase::Ready);
  }
};

QTEST_MAIN(TestRmaControllers)
#include "tst_rma_controllers.moc"
