/*
 * Tests the cycle-count page's rules and controller without a window: count_rules parses counted
 * quantities and builds a task's meta line, and CycleCountPageController turns a CycleCountCubit's
 * state into rows, panel, dialog, variance preview, colours and raised messages. The Page holder
 * fills a FakeCycleCountRepository with one in-progress plan and the given tasks, loads it through
 * the cubit and records each message the controller raises. Tests then call selectRow, openDialog,
 * setCountedText, locate, showWaiting and the submit methods, and check the controller's
 * properties, its row data, the messages and the repository's recorded calls. The colour test
 * switches a ThemeController between light and dark.
 */
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "core/input/whole_number.h"
#include "core/themes/theme_controller.h"
#include "features/cyclecount/domain/cycle_count_failure.h"
#include "features/cyclecount/fake_cycle_count_repository.h"
#include "features/cyclecount/presentation/cycle_count_page_controller.h"
#include "features/cyclecount/presentation/cycle_count_rules.h"
#include "l10n/s.h"
#include "support/session/await_task.h"
#include "support/themes/fake_brightness_source.h"

// Registered so that exception_ptr and CountTaskInfo can be data-table columns fetched by QFETCH.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(CountTaskInfo)

namespace {

using Tone = CountVarianceTone::Tone;

// Returns a counted copy whose variance is counted minus book quantity: for a book quantity of 10
// and a count of 7, varianceQty is -3.
CountTaskInfo counted(CountTaskInfo task, qint64 qty) {
  task.status = count_status::kCounted;
  task.countedQty = qty;
  task.varianceQty = qty - task.expectedQty;
  return task;
}

// A page holder over a fake repository with one plan in progress whose tasks are given.
struct Page {
  // The plans and tasks are set before load, which reads them; with pendingOnly false the filter
  // is toggled once, so counted tasks get rows too. The message hook is connected last, so
  // messages raised while loading are not collected.
  explicit Page(QList<CountTaskInfo> tasks, bool pendingOnly = true) {
    repo.plans = {countPlan(2, count_status::kInProgress)};
    repo.tasks = std::move(tasks);
    awaitTask(controller.cubit()->load());
    if (!pendingOnly) awaitTask(controller.cubit()->togglePendingOnly());
    QObject::connect(&controller, &StateHolder::messageRaised,
                     [this](const QString& text) { messages << text; });
  }
  // The row index of the task with this id in the controller's task model.
  int rowOf(qint64 id) { return controller.tasks()->indexOfKey(id); }
  // Declared before the controller, so the repository exists when the cubit is handed it and
  // outlives the controller at teardown.
  FakeCycleCountRepository repo;
  CycleCountPageController controller{std::make_unique<CycleCountCubit>(repo)};
  // Messages in the order the controller raised them.
  QStringList messages;
};

// Every text the page can show of its rows, panel and dialog.
QStringList shownTexts(CycleCountPageController& c) {
  QStringList texts;
  // Every value of every row's data, as text.
  for (int row = 0; row < c.tasks()->count(); ++row)
    for (const QVariant& v : c.tasks()->rowData(row)) texts << v.toString();
  const QMetaObject* meta = c.metaObject();
  // Starts at propertyOffset, so only properties declared by the controller's own class are read,
  // not those of its base classes.
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QVariant v = meta->property(i).read(&c);
    // Only string and string-list properties are kept; other types cannot show a quantity as text.
    if (v.metaType().id() == QMetaType::QString) texts << v.toString();
    if (v.metaType().id() == QMetaType::QStringList) texts << v.toStringList();
  }
  return texts;
}

}  // namespace

class TestCycleCountPageState : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // English strings, so the expected texts below match.
  void initTestCase() { S::load(QStringLiteral("en_US")); }

  void countedQuantity_data() {
    QTest::addColumn<QString>("text");
    // A refused text is compared as -1; since negative input is refused, -1 is never an accepted
    // value.
    QTest::addColumn<qint64>("value");  // -1: refused
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("blanks around") << " 7 " << qint64(7);
    QTest::newRow("largest") << "999999999" << qint64(999999999);
    // A 13-digit barcode scanned into the quantity is refused, though 999999999 is accepted.
    QTest::newRow("barcode") << "6901234567892" << qint64(-1);
    QTest::newRow("negative") << "-1" << qint64(-1);
    QTest::newRow("fraction") << "1.5" << qint64(-1);
    QTest::newRow("letters") << "abc" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    // One past the largest qint64, so the text cannot be held even before any limit is applied.
    QTest::newRow("beyond 64 bits") << "9223372036854775808" << qint64(-1);
  }
  void countedQuantity() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(count_rules::countedQuantity(text).value_or(-1), value);
  }

  void metaLine_data() {
    QTest::addColumn<CountTaskInfo>("task");
    QTest::addColumn<QString>("meta");
    // A task whose book quantity is 10, as the expected lines show.
    CountTaskInfo a = countTask(2, 2, "SKU");
    a.locationName = QStringLiteral("A-01-02");
    CountTaskInfo unnamed = a;
    unnamed.locationName.clear();
    // Without a location name the line shows the location id after "#".
    unnamed.locationId = 305;
    CountTaskInfo blind = a;
    blind.blind = true;
    QTest::newRow("counted over") << counted(a, 12)
                                  << QString::fromUtf8("A-01-02 · Book qty: 10 · Counted: 12 (+2)");
    // An even count adds no signed variance in parentheses.
    QTest::newRow("counted even") << counted(a, 10)
                                  << QString::fromUtf8("A-01-02 · Book qty: 10 · Counted: 10");
    QTest::newRow("pending") << a << QString::fromUtf8("A-01-02 · Book qty: 10");
    QTest::newRow("no location name") << unnamed << QString::fromUtf8("#305 · Book qty: 10");
    QTest::newRow("blind pending")
        << blind << QString::fromUtf8("A-01-02 · Blind count (book qty hidden)");
    // A counted blind task still hides the book quantity but shows the variance, 7 minus 10.
    QTest::newRow("blind counted short")
        << counted(blind, 7)
        << QString::fromUtf8("A-01-02 · Blind count (book qty hidden) · Counted: 7 (-3)");
  }
  void metaLine() {
    QFETCH(CountTaskInfo, task);
    QTEST(count_rules::taskMeta(task), "meta");
  }

  void variancePreview_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("blind");
    // An empty text means no preview is shown.
    QTest::addColumn<QString>("text");  // empty: no preview
    QTest::addColumn<int>("tone");
    QTest::newRow("short") << "8" << false << "-2" << int(CountVarianceTone::Negative);
    QTest::newRow("even") << "10" << false << "0" << int(CountVarianceTone::Neutral);
    QTest::newRow("over") << "12" << false << "+2" << int(CountVarianceTone::Positive);
    // A text that does not parse gives no preview and the neutral tone.
    QTest::newRow("not a number") << "1x" << false << "" << int(CountVarianceTone::Neutral);
    // A blind task never previews a variance, since that would reveal the book quantity.
    QTest::newRow("blind") << "12" << true << "" << int(CountVarianceTone::Neutral);
  }
  // In the panel, for a book quantity of 10.
  void variancePreview() {
    QFETCH(QString, typed);
    QFETCH(bool, blind);
    QFETCH(QString, text);
    // One task with a book quantity of 10, blind or not as the row says.
    Page page({countTask(21, 2, "SKU-A", 10, blind)});
    page.controller.selectRow(0);
    page.controller.setCountedText(typed);
    QCOMPARE(page.controller.varianceVisible(), !text.isEmpty());
    QCOMPARE(page.controller.varianceText(), text);
    QTEST(int(page.controller.varianceTone()), "tone");
  }

  // The panel's variance and the wide rows' marks in the theme on screen, light and dark: the
  // warning colour when short, the success colour when over or even for a counted row, the
  // tertiary text colour for an even preview (its text in the secondary one) and an uncounted row.
  void coloursFollowTheTheme_data() {
    QTest::addColumn<bool>("dark");
    // Nine colours: box then text colour for each of 8, 10 and 12 typed, then the row marks of the
    // pending, even and short rows.
    QTest::addColumn<QStringList>("expected");  // box, text for short, even, over; rows
    QTest::newRow("light") << false
                           << QStringList{"#ff8f1f", "#ff8f1f", "#86909c", "#5e6773", "#00b578",
                                          "#00b578", "#86909c", "#00b578", "#ff8f1f"};
    QTest::newRow("dark") << true
                          << QStringList{"#ffa940", "#ffa940", "#6e747f", "#a9aeb8", "#23c38a",
                                         "#23c38a", "#6e747f", "#23c38a", "#ffa940"};
  }
  void coloursFollowTheTheme() {
    QFETCH(bool, dark);
    // No transition delay; light is applied first so the start is light whatever the fake source
    // reports.
    ThemeController theme(std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0));
    theme.apply(Brightness::Light, kDefaultSeedColor);
    FakeCycleCountRepository repo;
    repo.plans = {countPlan(2, count_status::kInProgress)};
    // Pending, counted even, counted short.
    repo.tasks = {countTask(21, 2, "SKU-A", 10, false), counted(countTask(22, 2, "SKU-B", 5), 5),
                  counted(countTask(23, 2, "SKU-C", 5), 4)};
    CycleCountPageController controller(std::make_unique<CycleCountCubit>(repo), &theme);
    awaitTask(controller.cubit()->load());
    awaitTask(controller.cubit()->togglePendingOnly());
    QCOMPARE(controller.tasks()->count(), 3);
    // The spies start after loading, so they only see the switch to dark.
    QSignalSpy announced(&controller, &CycleCountPageController::coloursChanged);
    QSignalSpy rowsChanged(controller.tasks(), &QAbstractItemModel::dataChanged);
    if (dark)
      theme.apply(Brightness::Dark, kDefaultSeedColor, ThemeController::Transition::Immediate);
    // Reapplying nothing in light emits nothing; the immediate switch to dark both announces new
    // colours and marks the rows changed so they repaint.
    QCOMPARE(!announced.isEmpty(), dark);
    QCOMPARE(!rowsChanged.isEmpty(), dark);
    controller.selectRow(0);
    QStringList shown;
    // Against a book quantity of 10: short, even and over.
    for (const char* typed : {"8", "10", "12"}) {
      controller.setCountedText(QString::fromLatin1(typed));
      shown << controller.varianceColor().name() << controller.varianceTextColor().name();
    }
    for (int row = 0; row < 3; ++row)
      shown << controller.tasks()->rowData(row).value("rowMarkColor").value<QColor>().name();
    QTEST(shown, "expected");
  }

  // Rows are 21 SKU-A pending, 22 SKU-B pending, 23 SKU-C counted and 24 SKU-A pending.
  void locate_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<qint64>>("waiting");  // tasks whose count waits in the queue
    QTest::addColumn<QString>("message");        // empty: nothing said
    QTest::addColumn<QList<qint64>>("located");
    QTest::addColumn<qint64>("selected");  // 0: none
    const QList<qint64> none;
    // A counted task is marked located but not selected, since there is nothing to count.
    QTest::newRow("only counted tasks")
        << "SKU-C" << none << "SKU located on a task" << QList<qint64>{23} << qint64(0);
    QTest::newRow("no match") << "SKU-Z" << none << "SKU not in this plan" << QList<qint64>{}
                              << qint64(0);
    // The code is trimmed; both SKU-A tasks are marked and the first pending one is selected.
    QTest::newRow("two pending, one SKU")
        << " SKU-A " << none << "SKU located on a task" << QList<qint64>{21, 24} << qint64(21);
    // A blank scan says nothing and leaves the earlier SKU-C mark in place.
    QTest::newRow("blanks") << "   " << none << "" << QList<qint64>{23} << qint64(0);
    // The selection skips the task whose count waits and takes the next, 24.
    QTest::newRow("the first one's count waits")
        << "SKU-A" << QList<qint64>{21} << "SKU located on a task" << QList<qint64>{21, 24}
        << qint64(24);
    // When every match waits, the scan is refused and nothing is selected.
    QTest::newRow("every one's count waits")
        << "SKU-A" << QList<qint64>{21, 24}
        << "A count for this task is already waiting to be sent; nothing new was saved"
        << QList<qint64>{21, 24} << qint64(0);
  }
  // After a first scan of SKU-C (counted), the scan given.
  void locate() {
    QFETCH(QString, code);
    QFETCH(QList<qint64>, waiting);
    QFETCH(QList<qint64>, located);
    QFETCH(qint64, selected);
    Page page({countTask(21, 2, "SKU-A"), countTask(22, 2, "SKU-B"),
               counted(countTask(23, 2, "SKU-C"), 9), countTask(24, 2, "SKU-A")},
              false);
    // Queue entries shaped as submitted counts, keyed by taskId, as the controller reads them in
    // showWaiting.
    QList<QueuedOperation> queued;
    for (qint64 id : waiting)
      queued << QueuedOperation{QStringLiteral("cc.submit"),
                                QJsonObject{{"taskId", id}, {"countedQty", 5}}};
    page.controller.showWaiting(queued);
    // The first scan's message is cleared, so only the given scan's message is checked; value(0)
    // is empty when nothing was said.
    page.controller.locate(QStringLiteral("SKU-C"));
    page.messages.clear();
    page.controller.locate(code);
    QTEST(page.messages.value(0), "message");
    QList<qint64> shown;
    // Located task ids in row order.
    for (const CountTaskRow& row : page.controller.tasks()->rows())
      if (row.located) shown << row.task.id;
    QCOMPARE(shown, located);
    QCOMPARE(page.controller.hasSelectedTask(), selected != 0);
    if (selected) {
      const int row = page.rowOf(selected);
      QVERIFY(page.controller.tasks()->rows().at(row).selected);
    }
  }

  // A task whose count already waits in the queue takes no second count, whichever way it is
  // reached: a tap on its tile or row, or a panel or dialog that held it when the first count was
  // queued. Nothing opens, nothing is sent, and the page says why.
  void waitingCountTakesNoSecond_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("tap on the narrow tile") << "tile";
    QTest::newRow("tap on the wide row") << "row";
    QTest::newRow("panel that held the task") << "panel";
    QTest::newRow("dialog that was open") << "dialog";
  }
  void waitingCountTakesNoSecond() {
    QFETCH(QString, way);
    Page page({countTask(21, 2, "SKU-A"), countTask(22, 2, "SKU-B")});
    const int row = page.rowOf(21);
    // The panel or dialog takes the task before its count is queued.
    if (way == "panel") QVERIFY(page.controller.selectRow(row));
    if (way == "dialog") QVERIFY(page.controller.openDialog(row));
    page.controller.showWaiting({QueuedOperation{QStringLiteral("cc.submit"),
                                                 QJsonObject{{"taskId", 21}, {"countedQty", 5}}}});
    // A valid quantity, so any refusal can only come from the waiting count.
    page.controller.setCountedText(QStringLiteral("7"));
    bool taken = true;
    if (way == "tile") taken = page.controller.openDialog(row);
    if (way == "row") taken = page.controller.selectRow(row);
    if (way == "panel") taken = page.controller.submitPanel();
    if (way == "dialog") taken = page.controller.submitDialog(QStringLiteral("7"), {});
    QVERIFY(!taken);
    if (way == "row") QVERIFY(!page.controller.hasSelectedTask());
    if (way == "tile") QCOMPARE(page.controller.dialogSku(), QString());
    QCOMPARE(page.messages, QStringList{S::of().countAlreadyWaiting()});
    // Lets any asynchronous submission reach the fake repository before its calls are checked.
    QTest::qWait(10);
    QVERIFY(page.repo.calls.filter("submit").isEmpty());
    // The other task is still counted as usual.
    QVERIFY(page.controller.openDialog(page.rowOf(22)));
  }

  // A pending blind task shows its book quantity nowhere: rows, panel, dialog.
  void blindTaskHidesBookQuantity() {
    // The blind task's book quantity is searched for by its digits in every shown text.
    Page page({countTask(31, 2, "SKU-X", 9137, true), countTask(32, 2, "SKU-Y", 5)});
    // Locating and opening the dialog puts the blind task in the rows, the panel and the dialog at
    // once.
    page.controller.locate(QStringLiteral("SKU-X"));
    QVERIFY(page.controller.openDialog(page.rowOf(31)));
    page.controller.setCountedText(QStringLiteral("12"));
    QVERIFY(page.controller.hasSelectedTask());
    QVERIFY(!page.controller.varianceVisible());
    const QStringList texts = shownTexts(page.controller);
    // The blind tag proves the texts were gathered from the rows.
    QVERIFY(texts.contains(S::of().countBlindTag()));
    for (const QString& text : texts) QVERIFY2(!text.contains("9137"), qPrintable(text));
  }

  void panelAfterSubmission_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<bool>("kept");
    // A null exception_ptr lets the submission succeed; a queued-offline failure also counts as
    // taken.
    QTest::newRow("accepted") << std::exception_ptr() << false;
    QTest::newRow("queued") << std::make_exception_ptr(CycleCountQueuedOfflineFailure()) << false;
    QTest::newRow("refused") << std::make_exception_ptr(CycleCountRejectedFailure()) << true;
  }
  // The panel lets go of its task and fields only once the count was taken.
  void panelAfterSubmission() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(bool, kept);
    Page page({countTask(21, 2, "SKU-A"), countTask(22, 2, "SKU-B")});
    page.repo.submitFailure = failure;
    // The gate holds the submission's answer until opened, so the state before the outcome can be
    // checked.
    page.repo.submitGate = std::make_shared<AnswerGate>();
    page.controller.selectRow(0);
    page.controller.setCountedText(QStringLiteral("4"));
    page.controller.setRemarkText(QStringLiteral("r"));
    page.controller.submitPanel();
    // Not before the outcome.
    QVERIFY(page.controller.hasSelectedTask());
    QCOMPARE(page.controller.countedText(), QStringLiteral("4"));
    page.repo.submitGate->open();
    // Waits for the submission to finish before checking what the panel kept.
    QTRY_VERIFY(!page.controller.busy());
    QTRY_COMPARE(page.controller.hasSelectedTask(), kept);
    QCOMPARE(page.controller.countedText(), kept ? QStringLiteral("4") : QString());
    QCOMPARE(page.controller.remarkText(), kept ? QStringLiteral("r") : QString());
    // Exactly one submission, recorded as id, quantity and remark.
    QCOMPARE(page.repo.calls.filter("submit"), QStringList{"submit 21 4 r"});
  }

  // An invalid quantity is refused on the spot and nothing is sent; a dialog confirm is off
  // while a count runs.
  void invalidQuantitySendsNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative") << "-1" << S::of().quantityInvalid();
    QTest::newRow("fraction") << "1.5" << S::of().quantityInvalid();
    // Past input::kAmountLimit, the refusal names the limit rather than calling the text invalid.
    QTest::newRow("barcode") << "6901234567892" << S::of().amountTooLarge(input::kAmountLimit);
    QTest::newRow("past 64 bits") << "99999999999999999999"
                                  << S::of().amountTooLarge(input::kAmountLimit);
  }
  void invalidQuantitySendsNothing() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Page page({countTask(21, 2, "SKU-A"), countTask(22, 2, "SKU-B")});
    // The same text is refused twice: by the panel on row 0 and by the dialog on row 1, hence two
    // equal messages.
    page.controller.selectRow(0);
    page.controller.setCountedText(typed);
    QVERIFY(!page.controller.submitPanel());
    QVERIFY(page.controller.openDialog(1));
    QVERIFY(!page.controller.submitDialog(typed, {}));
    QCOMPARE(page.messages, QStringList(2, message));
    QVERIFY(page.repo.calls.filter("submit").isEmpty());
  }

  // Each message is said once: "submitted" once, then nothing more on later updates.
  void messagesAreSaidOnce() {
    Page page({countTask(21, 2, "SKU-A"), countTask(22, 2, "SKU-B")});
    QVERIFY(page.controller.openDialog(0));
    // Zero is an accepted count; the blank remark reaches the repository empty, as the recorded
    // call shows.
    QVERIFY(page.controller.submitDialog(QStringLiteral("0"), QStringLiteral(" ")));
    QTRY_VERIFY(!page.controller.busy());
    // Toggling and refreshing bring later state updates, which must not say "submitted" again.
    page.controller.togglePendingOnly();
    page.controller.refresh();
    QTest::qWait(10);
    QCOMPARE(page.messages, QStringList{S::of().countSubmitted()});
    QCOMPARE(page.repo.calls.filter("submit"), QStringList{"submit 21 0 "});
  }
};

QTEST_MAIN(TestCycleCountPageState)
#include "tst_cycle_count_page_state.moc"
