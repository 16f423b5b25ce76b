#include <QtTest>
#include <stdexcept>

#include "fake_rma_repository.h"
#include "features/rma/presentation/rma_cubit.h"
#include "l10n/s.h"
#include "support/session/await_task.h"

namespace {

// The cubit over the fake, with every state it publishes.
struct Fixture {
  Fixture() {
    repository.rma = sampleRma();
    repository.locations = {{101, "A-1", "WH-SH", false}};
    QObject::connect(&cubit, &StateHolder::stateChanged, &cubit,
                     [this] { states << cubit.state(); });
  }
  // Puts the cubit into the detail of the sample return.
  void openDetail() {
    awaitTask(cubit.openById(7));
    QVERIFY(std::holds_alternative<RmaDetailReady>(cubit.state()));
    states.clear();
  }

  FakeRmaRepository repository;
  RmaCubit cubit{repository};
  QList<RmaState> states;
};

QString kindOf(const RmaState& state) {
  static const char* const kNames[] = {"loading", "list", "detail", "failure", "success"};
  return QLatin1String(kNames[state.index()]);
}

QStringList kindsOf(const QList<RmaState>& states) {
  QStringList kinds;
  for (const RmaState& s : states) kinds << kindOf(s);
  return kinds;
}

}  // namespace

// The returns' state: list, detail, receipts and settlements, and their failures.
class TestRmaCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Every failure becomes a state with the text the user is shown: the server's reason for
  // refusing, or the page's own text (a reply that could not be read, say, whose error text is
  // the client's English). A detail whose locations cannot
  // be listed is a failure, not a detail without locations. (Loading is the first state, so it
  // is not announced again.)
  void failuresBecomeStates_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("serverRefusal");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("text");
    QTest::newRow("list refused") << "load"
                                  << "list" << true << QStringList{"failure"} << "refused";
    QTest::newRow("list unreadable")
        << "load"
        << "list" << false << QStringList{"failure"} << S::of().rmaUnknown();
    QTest::newRow("return fetched, locations fail")
        << "open"
        << "locations" << true << QStringList{"failure"} << "refused";
    QTest::newRow("return not found") << "open"
                                      << "get" << true << QStringList{"failure"} << "refused";
  }
  void failuresBecomeStates() {
    QFETCH(QString, operation);
    QFETCH(QString, failing);
    QFETCH(bool, serverRefusal);
    QFETCH(QStringList, kinds);
    QFETCH(QString, text);
    Fixture f;
    if (serverRefusal)
      f.repository.failNext(failing);
    else
      f.repository.failures[failing] = std::make_exception_ptr(std::runtime_error("bad reply"));
    awaitTask(operation == QLatin1String("load") ? f.cubit.load() : f.cubit.openById(7));
    QCOMPARE(kindsOf(f.states), kinds);
    QCOMPARE(std::get<RmaFailureState>(f.cubit.state()).message, text);
  }

  // A failed step shows the failure, then the return as it was, but only when it started from
  // exactly a shown return: a success not yet cleared is not brought back.
  void failedStepRestoresOnlyAPlainDetail_data() {
    QTest::addColumn<bool>("settle");
    QTest::addColumn<bool>("fromSuccess");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("receive from detail") << false << false << QStringList{"failure", "detail"};
    QTest::newRow("settle from detail") << true << false << QStringList{"failure", "detail"};
    QTest::newRow("settle from success") << true << true << QStringList{"failure"};
  }
  void failedStepRestoresOnlyAPlainDetail() {
    QFETCH(bool, settle);
    QFETCH(bool, fromSuccess);
    QFETCH(QStringList, kinds);
    Fixture f;
    f.openDetail();
    const RmaDetailReady before = std::get<RmaDetailReady>(f.cubit.state());
    if (fromSuccess) {
      awaitTask(f.cubit.receive(7, {{11, 1, RmaQcStatus::pass}}));
      QVERIFY(std::holds_alternative<RmaActionSuccess>(f.cubit.state()));
      f.states.clear();
    }
    f.repository.failNext(settle ? "settle" : "receive", QStringLiteral("数量超出"));
    if (settle)
      awaitTask(f.cubit.settle(7, {{11, RmaDisposition::scrap, 1, {}}}));
    else
      awaitTask(f.cubit.receive(7, {{11, 1, RmaQcStatus::pass}}));
    QCOMPARE(kindsOf(f.states), kinds);
    QCOMPARE(std::get<RmaFailureState>(f.states.first()).message, QString("数量超出"));
    QVERIFY(!std::get<RmaFailureState>(f.states.first()).completedAction);
    if (kinds.size() == 2) QCOMPARE(std::get<RmaDetailReady>(f.states.last()), before);
  }

  // A step the server accepted is done: the return is read again and the success key shown,
  // also when the reply names no picking; when the re-read fails, the failure says which step
  // went through and the old detail does not come back.
  void acceptedStepCountsAsDone_data() {
    QTest::addColumn<bool>("settle");
    QTest::addColumn<QString>("failingRead");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("receipt") << false << "" << QStringList{"success"};
    QTest::newRow("settlement") << true << "" << QStringList{"success"};
    QTest::newRow("receipt, re-read fails") << false << "get" << QStringList{"failure"};
    QTest::newRow("settlement, locations fail") << true << "locations" << QStringList{"failure"};
  }
  void acceptedStepCountsAsDone() {
    QFETCH(bool, settle);
    QFETCH(QString, failingRead);
    QFETCH(QStringList, kinds);
    Fixture f;
    f.openDetail();
    if (!failingRead.isEmpty())
      f.repository.failNext(failingRead, "timeout", ApiExceptionCategory::network);
    f.repository.rma.lines[0].receivedQty = 3;
    if (settle)
      awaitTask(f.cubit.settle(7, {{11, RmaDisposition::scrap, 1, {}}}));
    else
      awaitTask(f.cubit.receive(7, {{11, 1, RmaQcStatus::pass}}));
    QCOMPARE(kindsOf(f.states), kinds);
    const QString key = settle ? "rmaSettleSuccess" : "rmaReceiveSuccess";
    if (failingRead.isEmpty()) {
      const auto& success = std::get<RmaActionSuccess>(f.cubit.state());
      QCOMPARE(success.message, key);
      QCOMPARE(success.rma.lines[0].receivedQty, 3);
    } else {
      QCOMPARE(std::get<RmaFailureState>(f.cubit.state()).completedAction,
               std::optional<QString>(key));
    }
  }

  // clearMessage turns a success into the plain detail it carries and leaves every other state.
  void clearMessageActsOnlyOnSuccess_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("loading") << "loading" << QStringList{};
    QTest::newRow("list") << "list" << QStringList{};
    QTest::newRow("detail") << "detail" << QStringList{};
    QTest::newRow("failure") << "failure" << QStringList{};
    QTest::newRow("success") << "success" << QStringList{"detail"};
  }
  void clearMessageActsOnlyOnSuccess() {
    QFETCH(QString, start);
    QFETCH(QStringList, kinds);
    Fixture f;
    if (start == QLatin1String("list")) awaitTask(f.cubit.load());
    if (start == QLatin1String("detail") || start == QLatin1String("success")) f.openDetail();
    if (start == QLatin1String("success"))
      awaitTask(f.cubit.receive(7, {{11, 1, RmaQcStatus::pass}}));
    if (start == QLatin1String("failure")) {
      f.repository.failNext("list");
      awaitTask(f.cubit.load());
    }
    QCOMPARE(kindOf(f.cubit.state()), start);
    f.states.clear();
    f.cubit.clearMessage();
    QCOMPARE(kindsOf(f.states), kinds);
  }

  // Nothing is published once the page's holder has closed.
  void closedCubitPublishesNothing() {
    Fixture f;
    f.repository.held << "list";
    auto running = f.cubit.load();
    f.cubit.close();
    f.states.clear();
    f.repository.gate.open();
    awaitTask(std::move(running));
    QVERIFY(f.states.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestRmaCubit)
#include "tst_rma_cubit.moc"
