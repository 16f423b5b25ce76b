/*
 * Drives OutboundCubit against an in-memory repository whose answers, failures and delays are set
 * per test, and checks the state it publishes. Each fake operation logs a line, may wait on an
 * AnswerGate and may throw a preset error, so a test can see the call order, hold one operation
 * mid-flight while doing others, and choose which failure type reaches the cubit. The Rig fixture
 * first looks up picking 7 and clears the log, so most tests start ready with a working picking
 * and see only the calls of the step under test. Tasks either run to completion through awaitTask
 * or are kept unawaited to leave an operation held.
 */
#include <QSignalSpy>
#include <QtTest>
#include <map>

#include "features/outbound/domain/outbound_failure.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/outbound_cubit.h"
#include "support/async/held_answers.h"
#include "support/session/await_task.h"

namespace {

// Gives a picking with no moves whose number follows the id, e.g. 7 gives OUT-7.
OutboundPicking picking(qint64 id, const QString& state) {
  OutboundPicking p;
  p.id = id;
  p.pickingNumber = QStringLiteral("OUT-%1").arg(id);
  p.state = state;
  return p;
}

// Answers from fields; an operation named in `failures` throws that error, one named in `held`
// waits for its gate first. `calls` records "operation id" in order.
class FakeOutboundRepository : public OutboundRepository {
 public:
  // Defaults: the list holds one draft, a number lookup yields picking 7 CONFIRMED and a re-read
  // by id yields picking 7 DONE, so a successful action moves the working picking to DONE.
  QList<OutboundPicking> recent{picking(1, "DRAFT")};
  OutboundPicking byNumber = picking(7, "CONFIRMED");
  OutboundPicking byId = picking(7, "DONE");
  // Returned by uploadPhoto; a test sets it to 0 to reach the no-file-id path.
  qint64 uploadedFileId = 55;
  std::map<QString, std::exception_ptr> failures;
  // Gates are not owned here; each test keeps its AnswerGate alive until the held operation has
  // resumed.
  std::map<QString, AnswerGate*> held;
  QStringList calls;

  QCoro::Task<OutboundPicking> getById(qint64 id) override {
    co_await step("getById", id);
    co_return byId;
  }
  QCoro::Task<OutboundPicking> getByNumber(QString number) override {
    Q_UNUSED(number);
    co_await step("getByNumber", 0);
    co_return byNumber;
  }
  QCoro::Task<QList<OutboundPicking>> listOutbound(int limit) override {
    co_await step("listOutbound", limit);
    co_return recent;
  }
  QCoro::Task<QList<StockCartonInfo>> listCartons(qint64 id) override {
    co_await step("listCartons", id);
    co_return {};
  }
  QCoro::Task<QList<PickingPhoto>> listPhotos(qint64 id) override {
    co_await step("listPhotos", id);
    co_return {PickingPhoto{1, 2}};
  }
  QCoro::Task<PickingPhotoBytes> downloadPhoto(qint64 id) override {
    co_await step("downloadPhoto", id);
    co_return {};
  }
  QCoro::Task<qint64> uploadPhoto(QString) override {
    co_await step("uploadPhoto", 0);
    co_return uploadedFileId;
  }
  QCoro::Task<void> bindPickingPhoto(qint64 fileId, qint64 pickingId) override {
    // Logs the file id before the picking id, e.g. "bindPickingPhoto 55 7".
    co_await step("bindPickingPhoto", pickingId, fileId);
  }
  QCoro::Task<void> bindCartonPhoto(qint64 cartonId, qint64) override {
    co_await step("bindCartonPhoto", cartonId);
  }
  QCoro::Task<void> confirm(qint64 id, QString, ReplayKey) override {
    co_await step("confirm", id);
  }
  QCoro::Task<void> pick(qint64 id, QString, ReplayKey) override { co_await step("pick", id); }
  QCoro::Task<void> check(qint64 id, QString, ReplayKey) override { co_await step("check", id); }
  QCoro::Task<void> pack(qint64 id, QString, std::optional<QList<PackCartonDraft>> cartons,
                         std::optional<QList<PackConsumableDraft>>, ReplayKey) override {
    // Logs the carton count when cartons are given, e.g. "pack 2 7" for two cartons on picking 7;
    // without cartons the -1 is left out and the line reads "pack 7".
    co_await step("pack", id, cartons ? cartons->size() : -1);
  }
  QCoro::Task<void> validate(qint64 id, QString, ReplayKey) override {
    co_await step("validate", id);
  }
  QCoro::Task<void> cancel(qint64 id, QString, ReplayKey) override { co_await step("cancel", id); }

 private:
  // Plain arguments only: GCC 12 may destroy a class-type temporary argument of a co_await
  // expression twice.
  QCoro::Task<void> step(const char* name, qint64 id, qint64 extra = -1) {
    const QString op = QString::fromLatin1(name);
    // The log line is the name, then extra only when it is non-negative, then the id:
    // step("listOutbound", 20) logs "listOutbound 20" and step("pack", 7, 2) logs "pack 2 7".
    calls << op + (extra >= 0 ? QStringLiteral(" %1").arg(extra) : QString()) + QLatin1Char(' ') +
                 QString::number(id);
    // The hold comes before the failure check, so a held operation that is also set to fail throws
    // only after its gate opens.
    if (auto it = held.find(op); it != held.end() && it->second)
      co_await qCoro(it->second, &AnswerGate::opened);
    // A null entry in failures counts as no failure.
    if (auto it = failures.find(op); it != failures.end() && it->second)
      std::rethrow_exception(it->second);
  }
};

template <class F>
std::exception_ptr error(F failure) {
  return std::make_exception_ptr(failure);
}

const OutboundReady& readyOf(const OutboundCubit& cubit) {
  // std::get throws if the cubit is in any other state alternative, which fails the test instead
  // of reading a wrong state.
  return std::get<OutboundReady>(cubit.state());
}

// A holder with picking 7 looked up and the call log cleared.
struct Rig {
  // The lookup runs to completion before the log is cleared, so tests compare only the calls made
  // by their own step.
  Rig() {
    awaitTask(cubit.lookupByNumber("OUT-7"));
    repository.calls.clear();
  }
  FakeOutboundRepository repository;
  // Declared after the repository, so it is constructed after it and destroyed before it.
  OutboundCubit cubit{repository};
};

}  // namespace

class TestOutboundCubit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void loadFailureGivesEmptyReadyState() {
    FakeOutboundRepository repository;
    repository.failures["listOutbound"] = error(OutboundNetworkFailure());
    OutboundCubit cubit(repository);
    // The network failure does not escape: awaitTask returns normally and the state equals a
    // default-constructed ready state.
    awaitTask(cubit.load());
    QVERIFY(readyOf(cubit) == OutboundReady{});
  }

  void lookupFailures_data() {
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("keepsWorking");
    // An unknown number drops the working picking and sets notFound; a network failure keeps
    // picking 7 from the Rig lookup as the working one.
    QTest::newRow("unknown number") << true << "outboundNotFound" << false;
    QTest::newRow("network") << false << "outboundNetwork" << true;
  }
  void lookupFailures() {
    QFETCH(bool, notFound);
    Rig rig;
    rig.repository.failures["getByNumber"] =
        notFound ? error(OutboundNotFoundFailure()) : error(OutboundNetworkFailure());
    awaitTask(rig.cubit.lookupByNumber("OUT-8"));
    const OutboundReady& state = readyOf(rig.cubit);
    QCOMPARE(state.notFound, notFound);
    QTEST(state.message.value_or(QString()), "message");
    QTEST(state.working.has_value(), "keepsWorking");
    // In both cases the busy flag is cleared once the lookup ends.
    QVERIFY(!state.busy);
  }

  // What an action ends with, and what it asked the server for.
  void actionOutcomes_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("failingOp");
    // 0 queued, 1 rejected, 2 network, 3 outside the family, 4 the same action already waits
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("workingState");
    QTest::addColumn<QStringList>("calls");
    const int pick = int(OutboundAction::pick);
    const int validate = int(OutboundAction::validate);
    // Each failing row keeps the working picking at CONFIRMED from the Rig lookup and logs only
    // the action's own call, with no re-read or list reload.
    QTest::newRow("queued offline") << pick << "pick" << 0 << "outboundQueuedOffline"
                                    << "CONFIRMED" << QStringList{"pick 7"};
    QTest::newRow("pick already waiting") << pick << "pick" << 4 << "outboundAlreadyWaiting"
                                          << "CONFIRMED" << QStringList{"pick 7"};
    // Pack has its own already-waiting text; its log line carries the two cartons as "pack 2 7".
    QTest::newRow("pack already waiting")
        << int(OutboundAction::pack) << "pack" << 4 << "outboundPackAlreadyWaiting"
        << "CONFIRMED" << QStringList{"pack 2 7"};
    QTest::newRow("refused") << int(OutboundAction::check) << "check" << 1 << "outboundRejected"
                             << "CONFIRMED" << QStringList{"check 7"};
    QTest::newRow("unexpected error") << pick << "pick" << 3 << "outboundUnknown"
                                      << "CONFIRMED" << QStringList{"pick 7"};
    // On success the cubit calls the action, re-reads the picking by id and then reloads the list
    // with a limit of 20, in that order.
    QTest::newRow("validated: re-read, then the list")
        << validate << "" << 0 << "outboundValidated"
        << "DONE" << QStringList{"validate 7", "getById 7", "listOutbound 20"};
    // A failed re-read does not turn a finished action into an error: the message stays
    // outboundValidated, the working picking keeps its older CONFIRMED state and the list is still
    // reloaded.
    QTest::newRow("re-read fails: still reported done")
        << validate << "getById" << 2 << "outboundValidated"
        << "CONFIRMED" << QStringList{"validate 7", "getById 7", "listOutbound 20"};
    QTest::newRow("pack with cartons")
        << int(OutboundAction::pack) << "" << 0 << "outboundPacked"
        << "DONE" << QStringList{"pack 2 7", "getById 7", "listOutbound 20"};
  }
  void actionOutcomes() {
    QFETCH(int, action);
    QFETCH(QString, failingOp);
    QFETCH(int, failure);
    Rig rig;
    // The array order must match the failure codes listed for the failure column.
    const std::exception_ptr errors[] = {
        error(OutboundQueuedOfflineFailure()), error(OutboundRejectedFailure()),
        error(OutboundNetworkFailure()), error(std::runtime_error("bad reply")),
        error(OutboundAlreadyWaitingFailure())};
    // An empty failing operation means nothing fails, as in the success rows.
    if (!failingOp.isEmpty()) rig.repository.failures[failingOp] = errors[failure];
    // A distinct list makes a reload visible: after one, recent holds only picking 9.
    rig.repository.recent = {picking(9, "PICKED")};
    // Two cartons, whose count shows up in the pack log line; the other actions' log lines do not
    // show them.
    const QList<PackCartonDraft> cartons{PackCartonDraft{"A", 1, {}}, PackCartonDraft{"B", {}, {}}};
    QSignalSpy published(&rig.cubit, &OutboundCubit::stateChanged);
    awaitTask(rig.cubit.act(OutboundAction(action), cartons));
    const OutboundReady& state = readyOf(rig.cubit);
    QVERIFY(!state.busyFor(7));
    QVERIFY(state.running.isEmpty());
    QTEST(state.message.value_or(QString()), "message");
    QTEST(state.working->state, "workingState");
    QTEST(rig.repository.calls, "calls");
    // The list is reloaded only after an action that went through, and the final state carries
    // it together with the re-read picking.
    const bool reloaded = rig.repository.calls.contains("listOutbound 20");
    QCOMPARE(state.recent.size() == 1 && state.recent[0].id == 9, reloaded);
    // At least two state changes are published during an action, whatever its outcome.
    QVERIFY(published.size() >= 2);
  }

  void cancelWithoutWorkingPickingPublishesNothing() {
    FakeOutboundRepository repository;
    OutboundCubit cubit(repository);
    QSignalSpy published(&cubit, &OutboundCubit::stateChanged);
    // With no looked-up picking, cancel, act and capturePhoto all return without calling the
    // repository or publishing any state.
    awaitTask(cubit.cancel());
    awaitTask(cubit.act(OutboundAction::confirm));
    awaitTask(cubit.capturePhoto("x.jpg"));
    QCOMPARE(published.size(), 0);
    QVERIFY(repository.calls.isEmpty());
  }

  // A look-up that ends while an action runs leaves the buttons locked and the running action
  // named (its button shows progress); a second action does not start meanwhile.
  void lookupEndingMidActionKeepsBusy() {
    Rig rig;
    AnswerGate gate;
    rig.repository.held["confirm"] = &gate;
    // Not awaited: confirm is logged and then suspends on the gate, so the state shows picking 7
    // busy with confirm running.
    QCoro::Task<void> acting = rig.cubit.act(OutboundAction::confirm);
    QVERIFY(readyOf(rig.cubit).busyFor(7));
    QCOMPARE(readyOf(rig.cubit).runningFor(7), QStringLiteral("confirm"));
    // A repeat lookup of the same picking finishes while confirm is held, and the busy mark on 7
    // survives it.
    awaitTask(rig.cubit.lookupByNumber("OUT-7"));
    QVERIFY(readyOf(rig.cubit).busyFor(7));
    // Returns without reaching the repository because picking 7 is still busy.
    awaitTask(rig.cubit.act(OutboundAction::pick));
    QVERIFY(!rig.repository.calls.contains("pick 7"));
    QCOMPARE(readyOf(rig.cubit).runningFor(7), QStringLiteral("confirm"));
    gate.open();
    // Once released, confirm finishes, clears the busy and running marks and reports
    // outboundConfirmed.
    awaitTask(std::move(acting));
    QVERIFY(!readyOf(rig.cubit).busyFor(7));
    QCOMPARE(readyOf(rig.cubit).runningFor(7), QString());
    QCOMPARE(readyOf(rig.cubit).message, QStringLiteral("outboundConfirmed"));
  }

  void nothingPublishedAfterClose() {
    Rig rig;
    AnswerGate gate;
    rig.repository.held["validate"] = &gate;
    QCoro::Task<void> acting = rig.cubit.act(OutboundAction::validate);
    // After close the held validate still finishes, but nothing is published and picking 7's busy
    // mark is left as it was.
    rig.cubit.close();
    QSignalSpy published(&rig.cubit, &OutboundCubit::stateChanged);
    gate.open();
    awaitTask(std::move(acting));
    QCOMPARE(published.size(), 0);
    QVERIFY(readyOf(rig.cubit).busyFor(7));
  }

  // What runs is kept by the picking it was made for: while one picking's step is held, the
  // next picking looked up is free to be worked, and its own step runs beside the held one.
  void busyBelongsToItsPicking() {
    Rig rig;
    AnswerGate gate;
    rig.repository.held["validate"] = &gate;
    QCoro::Task<void> held = rig.cubit.act(OutboundAction::validate);
    // The next number lookup yields a different picking, 8, while validate on 7 stays held.
    rig.repository.byNumber = picking(8, "CONFIRMED");
    awaitTask(rig.cubit.lookupByNumber("OUT-8"));
    const OutboundReady& state = readyOf(rig.cubit);
    QCOMPARE(state.working->id, qint64(8));
    QVERIFY(state.busyFor(7));
    QVERIFY(!state.busyFor(8));
    QCOMPARE(state.runningFor(8), QString());
    // The re-read after picking 8's action yields PICKED, so the working picking shows the new
    // state while 7 is still busy.
    rig.repository.byId = picking(8, "PICKED");
    awaitTask(rig.cubit.act(OutboundAction::pick));
    QVERIFY(rig.repository.calls.contains("pick 8"));
    QVERIFY(readyOf(rig.cubit).busyFor(7));
    QCOMPARE(readyOf(rig.cubit).working->state, QStringLiteral("PICKED"));
    gate.open();
    // When validate on 7 finishes, no action is left running.
    awaitTask(std::move(held));
    QVERIFY(readyOf(rig.cubit).running.isEmpty());
    // The page works on picking 8 by now: it keeps it.
    QCOMPARE(readyOf(rig.cubit).working->id, qint64(8));
  }

  // A sheet's confirmation acts on the picking the sheet was opened for; the page keeps the
  // picking it works on now.
  void actionOnTheSheetsPicking() {
    Rig rig;
    rig.repository.byId = picking(5, "PACKED");
    const QList<PackCartonDraft> cartons{PackCartonDraft{"A", 1, {}}};
    // The fourth argument names the sheet's picking 5: the log shows "pack 1 5" for one carton,
    // then the re-read of 5 and the list reload.
    awaitTask(rig.cubit.act(OutboundAction::pack, cartons, std::nullopt, picking(5, "CHECKED")));
    QCOMPARE(rig.repository.calls, (QStringList{"pack 1 5", "getById 5", "listOutbound 20"}));
    const OutboundReady& state = readyOf(rig.cubit);
    QCOMPARE(state.working->id, qint64(7));
    QCOMPARE(state.message, QStringLiteral("outboundPacked"));
  }

  // An upload that started is bound to its picking even when the page (and its holder) went
  // away meanwhile.
  void photoBoundAfterThePageLeft() {
    FakeOutboundRepository repository;
    auto cubit = std::make_unique<OutboundCubit>(repository);
    awaitTask(cubit->lookupByNumber("OUT-7"));
    AnswerGate gate;
    repository.held["uploadPhoto"] = &gate;
    // The upload is held on its gate; resetting the unique_ptr destroys the cubit before the
    // upload returns.
    QCoro::Task<void> capturing = cubit->capturePhoto("x.jpg");
    cubit.reset();
    gate.open();
    awaitTask(std::move(capturing));
    // The bind still runs with file id 55 and picking 7, both taken from the capture that had
    // already begun.
    QVERIFY(repository.calls.contains("bindPickingPhoto 55 7"));
  }

  void photoCapture_data() {
    QTest::addColumn<qint64>("fileId");
    QTest::addColumn<bool>("uploadFails");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("saved") << qint64(55) << false << "outboundPhotoSaved"
                           << QStringList{"uploadPhoto 0", "bindPickingPhoto 55 7"};
    // A file id of 0 counts as a failure: no bind is attempted and the photo-failed message is
    // shown.
    QTest::newRow("no file id") << qint64(0) << false << "outboundPhotoFailed"
                                << QStringList{"uploadPhoto 0"};
    // An OutboundUnknownFailure from the upload gives the same photo-failed message, again without
    // a bind.
    QTest::newRow("unclassified") << qint64(55) << true << "outboundPhotoFailed"
                                  << QStringList{"uploadPhoto 0"};
  }
  void photoCapture() {
    QFETCH(qint64, fileId);
    QFETCH(bool, uploadFails);
    Rig rig;
    rig.repository.uploadedFileId = fileId;
    if (uploadFails) rig.repository.failures["uploadPhoto"] = error(OutboundUnknownFailure());
    awaitTask(rig.cubit.capturePhoto("x.jpg"));
    const OutboundReady& state = readyOf(rig.cubit);
    // photoBusy is empty again after either outcome.
    QVERIFY(state.photoBusy.isEmpty());
    QTEST(state.message.value_or(QString()), "message");
    QTEST(rig.repository.calls, "calls");
    // clearMessage removes the message so that it is no longer shown.
    rig.cubit.clearMessage();
    QVERIFY(!readyOf(rig.cubit).message);
  }
};

QTEST_GUILESS_MAIN(TestOutboundCubit)
#include "tst_outbound_cubit.moc"
