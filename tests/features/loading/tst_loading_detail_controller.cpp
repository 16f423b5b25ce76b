/*
 * Drives the loading-list detail controller against a fake repository, fake UI steps and a real
 * snack-bar queue, checking what the page offers and says for each status and operation. Each test
 * builds a Rig that seeds list 42 with one line and two packed pickings in its warehouse, and open
 * clears the recorded calls, so assertions see only the calls the test causes. Confirmations come
 * from a queue of answers in the fake UI. Calls named in the repository's held list wait until its
 * gate opens, which lets a test look at the page mid-operation or destroy it.
 */
#include <QtTest>

#include <QSignalSpy>

#include "core/navigation/return_refresh_notifier.h"
#include "core/themes/theme_controller.h"
#include "core/widgets/snack_bar_queue.h"
#include "fake_loading_repository.h"
#include "features/loading/presentation/loading_detail_controller.h"
#include "features/loading/presentation/loading_scan_basket.h"
#include "l10n/s.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/themes/fake_brightness_source.h"
#include "support/widgets/fake_ui_steps.h"

namespace {

LoadingListInfo listIn(const QString& status) {
  LoadingListInfo list;
  list.id = 42;
  list.loadingNumber = QStringLiteral("LD-042");
  list.warehouseCode = QStringLiteral("WH-SH");
  list.status = status;
  list.lines = {LoadingLineInfo{11, 1, "OUT-A", "CUST-01", 3}};
  return list;
}

struct Rig {
  explicit Rig(const QString& status = QStringLiteral("LOADING"),
               ThemeController* theme = nullptr) {
    repository.list = listIn(status);
    // Both pickings are packed and in WH-SH, the list's warehouse; only OUT-A2 is not already on
    // the list.
    repository.pickings.insert("OUT-A", packedPicking(1, "OUT-A", "WH-SH"));
    repository.pickings.insert("OUT-A2", packedPicking(2, "OUT-A2", "WH-SH"));
    LoadingPageParts parts;
    parts.repository = &repository;
    parts.ui = &ui;
    parts.listChanged = &listChanged;
    // theme may stay null; only the colour tests pass one.
    parts.theme = theme;
    page = std::make_unique<LoadingDetailController>(parts);
    // The window's snack bars show what the page says, as in the application.
    QObject::connect(page.get(), &StateHolder::messageRaised, &snackBars,
                     &SnackBarQueue::showRaised);
  }
  void open() {
    page->open(QStringLiteral("42"));
    // The first read runs asynchronously, so the rig waits for busy to clear before clearing the
    // call log.
    QTRY_VERIFY(!page->busy());
    repository.calls.clear();
  }
  // The operations the page offers: lines, loaded, handover, cancel.
  QString offered() const {
    QStringList out;
    if (page->canEditLines()) out << "lines";
    if (page->canMarkLoaded()) out << "loaded";
    if (page->canHandover()) out << "handover";
    if (page->canCancel()) out << "cancel";
    return out.join(',');
  }

  FakeLoadingRepository repository;
  SnackBarQueue snackBars;
  FakeUiSteps ui;
  ReturnRefreshNotifier listChanged;
  std::unique_ptr<LoadingDetailController> page;
};

}  // namespace

class TestLoadingDetailController : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // English strings are loaded once, so texts like countsText can be compared as literals.
  void initTestCase() { S::load(QStringLiteral("en_US")); }

  // The status tag in the theme on screen: a switch of the theme is announced and the tag takes
  // the new theme's colour (0: the outline colour of that theme).
  void statusColourFollowsTheTheme_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QRgb>("light");
    QTest::addColumn<QRgb>("dark");
    QTest::newRow("loading") << "LOADING" << QRgb(0xFF1677FF) << QRgb(0xFF4096FF);
    QTest::newRow("loaded") << "LOADED" << QRgb(0xFFF57C00) << QRgb(0xFFF57C00);
    QTest::newRow("handed over") << "HANDOVER" << QRgb(0xFF388E3C) << QRgb(0xFF388E3C);
    QTest::newRow("cancelled") << "CANCELLED" << QRgb(0xFF86909C) << QRgb(0xFF6E747F);
    QTest::newRow("unknown") << "PARKED" << QRgb(0) << QRgb(0);
  }
  void statusColourFollowsTheTheme() {
    QFETCH(QString, status);
    QFETCH(QRgb, light);
    QFETCH(QRgb, dark);
    // A zero-length transition lets the dark theme apply at once.
    ThemeController theme(std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0));
    theme.apply(Brightness::Light, kDefaultSeedColor);
    Rig rig(status, &theme);
    rig.open();
    const auto expected = [&theme](QRgb rgb) {
      // A zero entry stands for the theme's outline colour, so the unknown status is compared
      // against the outline of whichever theme is current.
      return rgb ? QColor::fromRgba(rgb) : theme.colorScheme().outline;
    };
    QCOMPARE(rig.page->statusColor(), expected(light));
    QSignalSpy announced(rig.page.get(), &LoadingDetailController::coloursChanged);
    theme.apply(Brightness::Dark, kDefaultSeedColor, ThemeController::Transition::Immediate);
    // The controller must announce coloursChanged when the theme switches, not only hold the new
    // colour.
    QVERIFY(!announced.isEmpty());
    QCOMPARE(rig.page->statusColor(), expected(dark));
  }

  void operationsByStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("handoverCard");
    QTest::newRow("loading") << "LOADING"
                             << "lines,loaded,cancel" << false;
    QTest::newRow("loaded") << "LOADED"
                            << "handover,cancel" << false;
    QTest::newRow("handed over") << "HANDOVER"
                                 << "" << true;
    QTest::newRow("cancelled") << "CANCELLED"
                               << "" << false;
    QTest::newRow("unknown") << "SEALED"
                             << "" << false;
  }
  void operationsByStatus() {
    QFETCH(QString, status);
    QFETCH(QString, offered);
    QFETCH(bool, handoverCard);
    Rig rig(status);
    // Only the handed-over row gets a receiver, and only it expects the handover card.
    if (handoverCard) rig.repository.list.handoverTo = QStringLiteral("赵磊");
    rig.open();
    QCOMPARE(rig.page->body(), PagePhase::Ready);
    QCOMPARE(rig.offered(), offered);
    QCOMPARE(rig.page->handoverFacts()->count() > 0, handoverCard);
    // The title is the list's loading number once the read has succeeded.
    QCOMPARE(rig.page->title(), QStringLiteral("LD-042"));
  }

  void confirmThenAct_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("message");
    // Success texts come from the loaded English strings, so each row expects the exact snack-bar
    // text.
    const S& s = S::of();
    QTest::newRow("cancel: no") << "LOADED"
                                << "cancel" << false << QStringList{} << "";
    QTest::newRow("cancel: yes") << "LOADED"
                                 << "cancel" << true << QStringList{"cancel", "get 42"}
                                 << s.loadingCancelSuccess();
    QTest::newRow("mark loaded: no") << "LOADING"
                                     << "markLoaded" << false << QStringList{} << "";
    QTest::newRow("mark loaded: yes") << "LOADING"
                                      << "markLoaded" << true << QStringList{"markLoaded", "get 42"}
                                      << s.loadingMarkLoadedSuccess();
    // Lines operations show the list they return, without a new read.
    QTest::newRow("remove line: no") << "LOADING"
                                     << "removeLine" << false << QStringList{} << "";
    QTest::newRow("remove line: yes")
        << "LOADING"
        << "removeLine" << true << QStringList{"removeLine 11"} << s.loadingLineRemoved();
  }
  void confirmThenAct() {
    QFETCH(QString, status);
    QFETCH(QString, operation);
    QFETCH(bool, yes);
    QFETCH(QStringList, calls);
    QFETCH(QString, message);
    Rig rig(status);
    rig.open();
    // One queued answer: the page asks exactly once, whatever the operation.
    rig.ui.confirmAnswers = {yes};
    if (operation == "cancel") awaitTask(rig.page->cancelTask());
    if (operation == "markLoaded") awaitTask(rig.page->markLoadedTask());
    if (operation == "removeLine") awaitTask(rig.page->removeLineTask(11));
    QCOMPARE(rig.ui.questions.size(), 1);
    QCOMPARE(rig.ui.questions[0].confirmText, S::of().commonOk());
    // A declined question leaves the repository untouched; accepted, cancel and mark loaded read
    // list 42 again, while removeLine shows the list it returns.
    QCOMPARE(rig.repository.calls, calls);
    QCOMPARE(rig.snackBars.text(), message);
    // listChanged counts one only when the operation ran, so the list page beneath knows to read
    // again.
    QCOMPARE(rig.listChanged.value(), yes ? 1 : 0);
    // busy is cleared on both paths, declined and completed.
    QVERIFY(!rig.page->busy());
  }

  // Removing the last line shows the list the server returns: no lines, and the empty text.
  void removingTheLastLineShowsTheReturnedList() {
    Rig rig;
    rig.open();
    rig.ui.confirmAnswers = {true};
    rig.page->removeLine(0);
    QTRY_VERIFY(!rig.page->busy());
    QCOMPARE(rig.page->lines()->count(), 0);
    // With the only line gone both counts are zero.
    QCOMPARE(rig.page->countsText(), QStringLiteral("Pickings: 0  ·  Total boxes: 0"));
  }

  // A blank receiver keeps the dialog open and sends nothing; a remark may stay empty.
  void handoverNeedsAReceiver() {
    Rig rig(QStringLiteral("LOADED"));
    rig.open();
    // handover returns false for a receiver that is blank after trimming, which keeps the dialog
    // open.
    QVERIFY(!rig.page->handover(QStringLiteral("   "), QStringLiteral("late")));
    QVERIFY(rig.repository.calls.isEmpty());
    QVERIFY(rig.page->handover(QStringLiteral(" 赵磊 "), QStringLiteral("  ")));
    QTRY_VERIFY(!rig.page->busy());
    // The receiver is trimmed and the blank remark is sent empty; the call is logged as
    // receiver|remark, followed by a fresh read of list 42.
    QCOMPARE(rig.repository.calls, (QStringList{"handover 赵磊|", "get 42"}));
    QCOMPARE(rig.page->statusLabel(), S::of().loadingStatusHandover());
    // A handed-over list offers no operations.
    QCOMPARE(rig.offered(), QString());
    QCOMPARE(rig.snackBars.text(), S::of().loadingHandoverSuccess());
  }

  // OK of the add dialog waits for one accepted picking; the list returned is shown.
  void addPickings() {
    Rig rig;
    rig.open();
    LoadingScanBasket* form = rig.page->newAddForm();
    // An empty basket cannot be confirmed.
    QVERIFY(!form->canConfirm());
    awaitTask(form->scanTask("OUT-A"));
    // OUT-A is already on the list, so the scan is refused as a duplicate and the basket stays
    // empty.
    QCOMPARE(rig.snackBars.text(), S::of().loadingDuplicate());
    QVERIFY(!form->canConfirm());
    awaitTask(form->scanTask("OUT-A2"));
    QVERIFY(form->canConfirm());
    rig.page->addLines(form);
    // The form is released right after addLines starts, before the call ends; the result must
    // still arrive.
    rig.page->releaseAddForm(form);
    QTRY_VERIFY(!rig.page->busy());
    // Only OUT-A2's picking id, 2, is sent.
    QCOMPARE(rig.repository.added, (QList<qint64>{2}));
    QCOMPARE(rig.page->list()->lines.size(), 2);
    QCOMPARE(rig.page->lines()->count(), 2);
    QCOMPARE(rig.snackBars.text(), S::of().loadingLinesAdded());
  }

  // A failed operation says why (the server's words, else the general text, logged with its
  // type) and keeps the list; nothing is read again.
  void failedOperationKeepsTheList_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << true << "already loaded";
    QTest::newRow("unreadable reply") << false << S::of().loadingUnknown();
  }
  void failedOperationKeepsTheList() {
    QFETCH(bool, refused);
    QFETCH(QString, reason);
    // Capture starts before the rig, so anything logged under this category during the test is
    // seen.
    LogCapture log("tarvolt.failure");
    Rig rig;
    rig.open();
    if (refused)
      rig.repository.failures.emplace(
          "markLoaded", ApiException(409, "already loaded", ApiExceptionCategory::business));
    else
      rig.repository.brokenCalls.emplace(
          "markLoaded", std::make_exception_ptr(std::runtime_error("unexpected reply")));
    rig.ui.confirmAnswers = {true};
    awaitTask(rig.page->markLoadedTask());
    // Only the failed call: no read follows a failure.
    QCOMPARE(rig.repository.calls, QStringList{"markLoaded"});
    QCOMPARE(rig.snackBars.text(), S::of().loadingActionFailed(reason));
    QCOMPARE(rig.page->body(), PagePhase::Ready);
    // The list keeps its status, so mark loaded is still offered.
    QVERIFY(rig.page->canMarkLoaded());
    // Only the unexpected exception is logged with its type; a refusal from the server is not.
    QCOMPARE(log.contains("std::runtime_error: unexpected reply"), !refused);
  }

  // The page may leave while an operation runs: its answer then changes and says nothing.
  void pageGoneWhileAnOperationRuns() {
    Rig rig;
    rig.open();
    rig.ui.confirmAnswers = {true};
    rig.repository.held = {QStringLiteral("markLoaded")};
    // Cleared so that showing() below reflects only this operation.
    rig.snackBars.clear();
    QCoro::Task<void> running = rig.page->markLoadedTask();
    // The held call keeps the page busy until the gate opens.
    QTRY_VERIFY(rig.page->busy());
    // The page is destroyed while its task is still waiting on the gate; the task object is kept
    // and awaited afterwards.
    rig.page.reset();
    rig.repository.gate.open();
    awaitTask(std::move(running));
    QCOMPARE(rig.repository.calls, QStringList{"markLoaded"});
    // Nothing is shown and the list page is not told to read again.
    QVERIFY(!rig.snackBars.showing());
    QCOMPARE(rig.listChanged.value(), 0);
  }

  // When the read after a successful operation fails, the page shows the failure with a retry
  // instead of the old list, whose buttons would offer the same operation again.
  void failedReadAfterOperationShowsTheError() {
    Rig rig;
    rig.open();
    // Added after open, so the first read succeeds and only the read after mark loaded fails.
    rig.repository.failures.emplace("get",
                                    ApiException(503, "down", ApiExceptionCategory::network));
    rig.ui.confirmAnswers = {true};
    awaitTask(rig.page->markLoadedTask());
    QCOMPARE(rig.page->body(), PagePhase::Failure);
    // A network failure shows the general text, not the server's message.
    QCOMPARE(rig.page->errorText(), S::of().loadingUnknown());
    QCOMPARE(rig.offered(), QString());
    rig.page->retry();
    QTRY_COMPARE(rig.page->body(), PagePhase::Ready);
    // The retried read succeeds and shows the status that mark loaded set.
    QCOMPARE(rig.page->statusLabel(), S::of().loadingStatusLoaded());
  }

  // An id that is not a number reads list 0; a failed first read shows its message.
  void firstRead() {
    Rig rig;
    rig.repository.failures.emplace(
        "get", ApiException(404, "no such list", ApiExceptionCategory::business));
    rig.repository.held = {QStringLiteral("get")};
    // Held, so the loading phase can be observed before the answer.
    rig.page->open(QStringLiteral("abc"));
    QCOMPARE(rig.page->body(), PagePhase::Loading);
    rig.repository.gate.open();
    QTRY_COMPARE(rig.page->body(), PagePhase::Failure);
    QCOMPARE(rig.repository.calls, QStringList{"get 0"});
    // A business refusal shows the server's message as it stands, unlike the network failure
    // above.
    QCOMPARE(rig.page->errorText(), QStringLiteral("no such list"));
    // With no list read, the title falls back to the generic detail title.
    QCOMPARE(rig.page->title(), S::of().loadingDetail());
  }
};

QTEST_GUILESS_MAIN(TestLoadingDetailController)
#include "tst_loading_detail_controller.moc"
