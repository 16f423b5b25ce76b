#include <QPointer>
#include <QtTest>

#include "core/transport/http/api_exception.h"
#include "core/widgets/ui_steps.h"
#include "features/asn/fake_asn_repository.h"
#include "features/asn/presentation/asn_detail_controller.h"
#include "features/asn/presentation/asn_list_controller.h"
#include "features/asn/presentation/asn_rules.h"
#include "l10n/s.h"
#include "support/async/manual_timer.h"
#include "support/session/await_task.h"

namespace {

// A sheet stays open until the test ends it; the model of the open sheet is at hand.
class HeldSheets : public UiSteps {
 public:
  QCoro::Task<bool> confirm(ConfirmRequest) override { co_return false; }
  QCoro::Task<QVariant> sheet(QString, QString title, QObject* model) override {
    titles << title;
    open = qobject_cast<AsnSheetModel*>(model);
    co_await answers.answer(int(titles.size()) - 1);
    open = nullptr;
    co_return QVariant();
  }
  QCoro::Task<QVariant> pushForResult(QString, QVariant) override { co_return QVariant(); }
  void end() { answers.settle(int(titles.size()) - 1, 0); }

  QStringList titles;
  QPointer<AsnSheetModel> open;
  HeldAnswers<int> answers;
};

AsnLineInfo line(qint64 id, const QString& sku, qint64 expected, qint64 received,
                 std::optional<QString> qc = asn_qc::kPass) {
  AsnLineInfo l;
  l.id = id;
  l.skuCode = sku;
  l.expectedQty = expected;
  l.receivedQty = received;
  l.qcStatus = std::move(qc);
  return l;
}

AsnInfo notice(const QString& status = asn_status::kReceiving) {
  AsnInfo asn = makeAsn(7);
  asn.status = status;
  asn.partnerCode = QStringLiteral("SUP");
  asn.lines = {line(1, "SKU-A", 5, 0), line(2, "SKU-B", 5, 0), line(3, "SKU-C", 5, 5)};
  return asn;
}

struct Detail {
  Detail() {
    repository.notices.insert(7, notice());
    auto timer = std::make_unique<ManualTimer>();
    highlight = timer.get();
    controller =
        std::make_unique<AsnDetailController>(std::make_unique<AsnCubit>(repository), repository,
                                              &sheets, 7, AsnQueueReading{}, std::move(timer));
    QObject::connect(controller.get(), &StateHolder::messageRaised,
                     [this](const QString& text) { messages << text; });
    awaitTask(controller->cubit()->refreshDetail(7));
  }
  // Opens the receive sheet and types the quantities and serial numbers of lines 1 and 2.
  AsnSheetModel* receiveSheet(const QString& serials1 = {}, const QString& serials2 = {}) {
    controller->openReceive();
    if (!QTest::qWaitFor([&] { return !sheets.open.isNull(); }, kWaitMs)) return nullptr;
    AsnSheetModel* model = sheets.open;
    model->setQuantity(0, "2");
    model->setSerials(0, serials1);
    model->setLot(0, "L1");
    model->setQuantity(1, "1");
    model->setSerials(1, serials2);
    return model;
  }

  FakeAsnRepository repository;
  HeldSheets sheets;
  ManualTimer* highlight = nullptr;
  std::unique_ptr<AsnDetailController> controller;
  QStringList messages;
};

}  // namespace

class TestAsnPageControllers : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { S::load(QLocale(QStringLiteral("en_US"))); }

  void actionsByStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("receive");
    QTest::addColumn<bool>("putaway");
    QTest::addColumn<bool>("declare");
    QTest::addColumn<QString>("tableAction");
    QTest::newRow("announced") << "ASN_ANNOUNCED" << true << false << true << "Receive";
    QTest::newRow("receiving") << "ASN_RECEIVING" << true << true << true << "Continue";
    QTest::newRow("completed") << "ASN_COMPLETED" << false << false << false << "";
    QTest::newRow("cancelled") << "ASN_CANCELLED" << false << false << false << "";
    QTest::newRow("draft") << "ASN_DRAFT" << false << false << true << "";
    QTest::newRow("no status") << "" << false << false << true << "";
  }
  void actionsByStatus() {
    QFETCH(QString, status);
    const std::optional<QString> wire = status.isEmpty() ? std::nullopt : std::optional(status);
    const asn_rules::Actions actions = asn_rules::actionsFor(wire);
    QTEST(actions.receive, "receive");
    QTEST(actions.putaway, "putaway");
    QTEST(actions.declare, "declare");
    QTEST(asn_rules::tableAction(wire), "tableAction");
  }

  void cells() {
    QVERIFY(asn_rules::showsQcFail(line(1, "A", 1, 0, asn_qc::kPending)));
    QVERIFY(asn_rules::showsQcFail(line(1, "A", 1, 0, std::nullopt)));
    QVERIFY(asn_rules::showsQcFail(line(1, "A", 1, 0, asn_qc::kFail)));
    QVERIFY(!asn_rules::showsQcFail(line(1, "A", 1, 0, asn_qc::kPass)));
    QCOMPARE(asn_rules::etaText(std::nullopt), QStringLiteral("—"));
    QCOMPARE(asn_rules::etaText(QString()), QStringLiteral("—"));
    QCOMPARE(asn_rules::etaText(QStringLiteral("2026-12-20 10:00:00.000")),
             QStringLiteral("2026-12-20 10:00:00"));
    QCOMPARE(asn_rules::etaText(QStringLiteral("2026-12-20")), QStringLiteral("2026-12-20"));
    AsnInfo asn;
    asn.lines = {line(1, "A", 5, 0), line(2, "B", 7, 0)};
    QCOMPARE(asn_rules::expectedText(asn), QStringLiteral("12 件 / 2 SKU"));
    QCOMPARE(asn_rules::locateOffset(2, 1000), 128.0);
    QCOMPARE(asn_rules::locateOffset(2, 100), 100.0);
    QCOMPARE(asn_rules::locateOffset(2, -5), 0.0);
  }

  // Locating: exact SKU only, highlighted until its timer ends; a newer locate moves the
  // highlight and arms the timer again.
  void locate() {
    Detail d;
    QSignalSpy scrolled(d.controller.get(), &AsnDetailController::locateRequested);
    d.controller->locate(" SKU-C ");
    QCOMPARE(scrolled.size(), 1);
    QCOMPARE(scrolled[0][0].toInt(), 2);
    QCOMPARE(d.controller->highlightedLine(), 3);
    d.controller->locate("SKU-A");
    QCOMPARE(d.controller->highlightedLine(), 1);
    QVERIFY(d.highlight->isActive());
    d.controller->locate("sku-b");
    QCOMPARE(d.messages.last(), S::of().lookupMiss());
    QCOMPARE(d.controller->highlightedLine(), 1);
    d.highlight->fire();
    QCOMPARE(d.controller->highlightedLine(), 0);
  }

  // A receipt: the sheet's button does nothing while the call runs (one call for a double
  // press); afterwards the sheet closes and success is said. The serial numbers travel with the
  // receipt through the repository and the queue: the page registers none itself.
  void receiptThenRegistration() {
    Detail d;
    d.repository.holdActions = true;
    AsnSheetModel* model = d.receiveSheet("S1 S2", "S3");
    QVERIFY(model);
    QSignalSpy finished(model, &AsnSheetModel::finished);
    model->submit();
    QVERIFY(model->busy());
    QVERIFY(!d.controller->canReceive());
    model->submit();
    QCOMPARE(d.repository.calls.filter("receive").size(), 1);
    d.repository.heldActions.settle(0, 0);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(d.messages.contains(S::of().asnReceiveSuccess()));
    d.controller.reset();
    QTest::qWait(10);
    d.sheets.end();
  }

  // A refused receipt keeps the sheet open with its input and the notice on screen; a queued one
  // closes the sheet and shows the notice.
  void failedReceipt_data() {
    QTest::addColumn<bool>("queued");
    QTest::newRow("refused") << false;
    QTest::newRow("queued") << true;
  }
  void failedReceipt() {
    QFETCH(bool, queued);
    Detail d;
    d.repository.actionError = queued ? std::make_exception_ptr(AsnQueuedOfflineFailure())
                                      : std::make_exception_ptr(AsnInvalidInputFailure());
    AsnSheetModel* model = d.receiveSheet("S1 S2");
    QSignalSpy finished(model, &AsnSheetModel::finished);
    awaitTask(model->submitTask());
    QCOMPARE(finished.size(), queued ? 1 : 0);
    QCOMPARE(d.controller->body(), PagePhase::Ready);
    QCOMPARE(d.controller->number(), QStringLiteral("ASN-7"));
    QVERIFY(d.controller->canReceive());
    QCOMPARE(d.messages.last(), S::of().byKey(queued ? "asnQueuedOffline" : "asnInvalidInput"));
    if (!queued) {
      // Submitted again from the same input, once the server takes it.
      d.repository.actionError = nullptr;
      awaitTask(model->submitTask());
      QCOMPARE(finished.size(), 1);
    }
    QTest::qWait(10);
    d.sheets.end();
  }

  // The putaway sheet reads the locations once, offers those of the notice's warehouse, and a
  // refused putaway keeps its input.
  void putawaySheet() {
    Detail d;
    AsnInfo asn = notice();
    asn.lines = {line(1, "SKU-A", 5, 5)};
    d.repository.notices.insert(7, asn);
    awaitTask(d.controller->cubit()->refreshDetail(7));
    d.repository.locations = {{0, "zero", "WH-SH"}, {101, "A-01", "WH-SH"}, {201, "B", "WH-BJ"}};
    d.controller->openPutaway();
    QTRY_VERIFY(d.sheets.open);
    AsnSheetModel* model = d.sheets.open;
    awaitTask(model->locationsTask());
    QCOMPARE(model->locationNames(), QStringList{"A-01"});
    QCOMPARE(d.repository.calls.filter("locations").size(), 1);
    model->setQuantity(0, "3");
    awaitTask(model->submitTask());
    QCOMPARE(d.messages.last(), S::of().asnLocationRequired());
    model->setLocation(0, 0);
    d.repository.actionError = std::make_exception_ptr(AsnInvalidInputFailure());
    QSignalSpy finished(model, &AsnSheetModel::finished);
    awaitTask(model->submitTask());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(d.repository.calls.filter("putaway").size(), 1);
    d.repository.actionError = nullptr;
    awaitTask(model->submitTask());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(d.messages.last(), S::of().asnPutawaySuccess());
    d.sheets.end();
  }

  // The declaration sheet opens with the names already declared, so confirming keeps them.
  void declarationKeepsNames() {
    Detail d;
    AsnInfo asn = notice();
    asn.lines[0].declareNameSnapshot = QStringLiteral("音箱");
    d.repository.notices.insert(7, asn);
    awaitTask(d.controller->cubit()->refreshDetail(7));
    d.controller->openDeclare();
    QTRY_VERIFY(d.sheets.open);
    AsnSheetModel* model = d.sheets.open;
    QCOMPARE(model->rows()->data(model->rows()->index(0), AsnSheetRows::InitialTextRole).toString(),
             QStringLiteral("音箱"));
    QCOMPARE(d.sheets.titles.last(), S::of().asnDeclareConfirm());
    awaitTask(model->submitTask());
    QCOMPARE(d.repository.calls.filter("declare"), QStringList{"declare 7 3"});
    d.sheets.end();
  }

  // A first load that fails shows the failure; the retry reads again.
  void firstLoadFailure() {
    FakeAsnRepository repository;
    repository.getError = std::make_exception_ptr(AsnNetworkFailure());
    AsnDetailController controller(std::make_unique<AsnCubit>(repository), repository, nullptr, 7,
                                   {}, std::make_unique<ManualTimer>());
    awaitTask(controller.cubit()->refreshDetail(7));
    QCOMPARE(controller.body(), PagePhase::Failure);
    QCOMPARE(controller.failureText(), S::of().asnNetwork());
    repository.getError = nullptr;
    repository.notices.insert(7, notice());
    controller.reload();
    QTRY_COMPARE(controller.body(), PagePhase::Ready);
  }

  // Arrival matches are read once for each notice shown, not on every change of state.
  void matchesReadOncePerNotice() {
    Detail d;
    QCOMPARE(d.repository.calls.filter("matches").size(), 1);
    d.controller->locate("SKU-A");
    d.controller->cubit()->clearMessage();
    QCOMPARE(d.repository.calls.filter("matches").size(), 1);
    awaitTask(d.controller->cubit()->refreshDetail(7));
    QCOMPARE(d.repository.calls.filter("matches").size(), 2);
  }

  // A first page that fits the view still asks for the next page while more may follow; a page
  // on its way is not asked for twice.
  void listPaging() {
    FakeAsnRepository repository;
    repository.pages[""][1] = asnsFrom(1, 20);
    repository.pages[""][2] = asnsFrom(21, 3);
    AsnListController controller(std::make_unique<AsnCubit>(repository), [](qint64) {});
    awaitTask(controller.cubit()->load());
    repository.holdLists = true;
    controller.listMoved(0, 0);
    controller.listMoved(-10, 0);
    controller.listMoved(100, 50);
    QCOMPARE(repository.calls.filter("list 2").size(), 1);
    repository.heldLists.settle(1, 0);
    QTRY_COMPARE(controller.rows()->count(), 23);
    controller.listMoved(0, 200);
    QCOMPARE(repository.calls.filter("list").size(), 2);
  }

  // An exact number opens its notice and tells the page to empty the field, the list kept; chips
  // follow the list's status.
  void listLookUp() {
    FakeAsnRepository repository;
    repository.pages[""][1] = asnsFrom(1, 3);
    repository.notices.insert(2, makeAsn(2));
    QList<qint64> opened;
    AsnListController controller(std::make_unique<AsnCubit>(repository),
                                 [&](qint64 id) { opened << id; });
    awaitTask(controller.cubit()->load());
    QSignalSpy found(&controller, &AsnListController::found);
    awaitTask(controller.lookUpTask(" ASN-2 "));
    QCOMPARE(opened, QList<qint64>{2});
    QCOMPARE(found.size(), 1);
    // The list stays beneath the notice opened.
    QCOMPARE(controller.body(), PagePhase::Ready);
    QCOMPARE(controller.rows()->count(), 3);
    QCOMPARE(controller.chips().first().toMap().value("selected").toBool(), true);
    awaitTask(controller.cubit()->filterByStatus(QStringLiteral("ASN_RECEIVING")));
    QCOMPARE(controller.chips().at(2).toMap().value("selected").toBool(), true);
    QCOMPARE(controller.chips().first().toMap().value("selected").toBool(), false);
  }
};

QTEST_GUILESS_MAIN(TestAsnPageControllers)
#include "tst_asn_page_controllers.moc"
