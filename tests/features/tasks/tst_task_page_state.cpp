/*
 * Checks how the task page turns tasks into words, colours and filtered lists, with every expected
 * text in English. The label, colour, SKU and search functions are tested straight from data
 * tables. Controller tests go through the Page helper: they drive loads and steps through the
 * cubit and read the chips, list, table and row maps from the controller. Loads are awaited with
 * awaitTask. Where the fake repository is held, the test settles each numbered call itself, so it
 * can look at the page while a call is still pending.
 */
#include <QAbstractItemModelTester>
#include <QtTest>

#include "features/tasks/presentation/task_labels.h"
#include "features/tasks/presentation/task_page_controller.h"
#include "l10n/s.h"
#include "support/session/await_task.h"
#include "support/tasks/fake_task_repository.h"

namespace {

// A null QString in a data table becomes an absent optional, while an empty string stays a present
// one, so the "none" rows test a missing value and not an empty one.
std::optional<QString> wireOrNone(const QString& text) {
  return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// Each chip becomes its count label with "*" added when it is selected, e.g. "Open (2)*", so one
// string list checks both the counts and which chip is chosen.
QStringList chipTexts(const TaskChipsModel& chips) {
  QStringList out;
  for (const TaskChip& chip : chips.rows())
    out << TaskChipsModel::countLabel(chip) + (chip.selected ? "*" : "");
  return out;
}

// Reads the task numbers of the rows the filtered list model holds, in the model's order.
QStringList numbersOf(const TaskListModel& model) {
  QStringList out;
  for (const TaskRow& row : model.rows()) out << row.task.taskNumber;
  return out;
}

// A page controller over a holder on a fake repository.
struct Page {
  explicit Page(QList<TaskInfo> tasks) { repo.tasks = std::move(tasks); }
  FakeTaskRepository repo;
  // The fields must stay in this order: repo is built before the cubit borrows it, and cubit is
  // bound to the controller's cubit only after the controller exists.
  TaskPageController controller{std::make_unique<TaskCubit>(repo)};
  TaskCubit& cubit = *controller.cubit();
};

}  // namespace

// How the task page words, colours and filters its tasks (in English).
class TestTaskPageState : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs once before every other test, so all expected labels below are the English strings.
  void initTestCase() { S::load(QStringLiteral("en_US")); }

  // Every status the screen knows, a value it does not know and none: label, colour and step.
  void statusLooks_data() {
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("action");
    QTest::newRow("open") << "TASK_OPEN"
                          << "Open" << QColor(0xFF9800) << "Claim";
    QTest::newRow("assigned") << "TASK_ASSIGNED"
                              << "Assigned" << QColor(0x2196F3) << "Start";
    QTest::newRow("in progress") << "TASK_IN_PROGRESS"
                                 << "In progress" << QColor(0x9C27B0) << "Complete";
    QTest::newRow("done") << "TASK_DONE"
                          << "Done" << QColor(0x4CAF50) << "";
    QTest::newRow("cancelled") << "TASK_CANCELLED"
                               << "Cancelled" << QColor(0x9E9E9E) << "";
    // An unknown status shows its raw wire value as the label, in grey, and offers no step.
    QTest::newRow("unknown") << "TASK_PAUSED"
                             << "TASK_PAUSED" << QColor(0x9E9E9E) << "";
    // A missing status gives an empty label, the same grey and no step.
    QTest::newRow("none") << QString() << "" << QColor(0x9E9E9E) << "";
  }
  void statusLooks() {
    QFETCH(QString, wire);
    QFETCH(QString, label);
    QFETCH(QColor, colour);
    QFETCH(QString, action);
    QCOMPARE(taskStatusLabel(wireOrNone(wire)), label);
    QCOMPARE(taskStatusColor(wireOrNone(wire)), colour);
    // taskActionFor picks the step for a status and taskActionLabel words it; a status with no
    // step gives "".
    QCOMPARE(taskActionLabel(taskActionFor(wireOrNone(wire))), action);
  }

  void typeLabels_data() {
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("label");
    QTest::newRow("pick") << "TASK_TYPE_PICK"
                          << "Picking task";
    QTest::newRow("putaway") << "TASK_TYPE_PUTAWAY"
                             << "Putaway task";
    QTest::newRow("replenish") << "TASK_TYPE_REPLENISH"
                               << "Replenish task";
    QTest::newRow("move") << "TASK_TYPE_MOVE"
                          << "Move task";
    // An unknown type is shown as its raw value, and a missing one as "".
    QTest::newRow("unknown") << "TASK_TYPE_SORT"
                             << "TASK_TYPE_SORT";
    QTest::newRow("none") << QString() << "";
  }
  void typeLabels() {
    QFETCH(QString, wire);
    QFETCH(QString, label);
    QCOMPARE(taskTypeLabel(wireOrNone(wire)), label);
  }

  void priorityColours_data() {
    QTest::addColumn<qint64>("priority");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("1") << qint64(1) << QColor(0xFA3535);
    QTest::newRow("2") << qint64(2) << QColor(0xFF8F1F);
    QTest::newRow("3") << qint64(3) << QColor(0x1677FF);
    // Priorities outside 1 to 3, here 0 and 4, both fall back to the same grey.
    QTest::newRow("0") << qint64(0) << QColor(0x8C8C8C);
    QTest::newRow("4") << qint64(4) << QColor(0x8C8C8C);
  }
  void priorityColours() {
    QFETCH(qint64, priority);
    QFETCH(QColor, colour);
    QCOMPARE(taskPriorityColor(priority), colour);
  }

  // The SKU joins the warehouse only when there is one; the table shows "-" for none.
  void skuTexts_data() {
    QTest::addColumn<QString>("sku");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("cell");
    QTest::newRow("sku") << "SKU-1"
                         << "WH-SH · SKU-1"
                         << "SKU-1";
    // An empty SKU is treated like an absent one: the warehouse stands alone and the cell shows
    // "-".
    QTest::newRow("empty") << ""
                           << "WH-SH"
                           << "-";
    QTest::newRow("absent") << QString() << "WH-SH"
                            << "-";
  }
  void skuTexts() {
    QFETCH(QString, sku);
    QFETCH(QString, place);
    QFETCH(QString, cell);
    TaskInfo task = makeTask(1, "TASK_OPEN");
    task.skuCode = wireOrNone(sku);
    QCOMPARE(taskPlaceText(task), place);
    QCOMPARE(taskSkuText(task), cell);
  }

  // The table's search looks at the task number and the SKU, whatever their case.
  void searchMatchesNumberOrSku() {
    // "ab" finds "T-AB-1" by its number and "SKU-xAby" by its SKU, whatever the case; the third
    // task has "AB" only in its warehouse code, which the search ignores.
    TaskInfo byNumber = makeTask(1, "TASK_OPEN", "T-AB-1");
    TaskInfo bySku = makeTask(2, "TASK_OPEN", "T-2");
    bySku.skuCode = "SKU-xAby";
    TaskInfo neither = makeTask(3, "TASK_OPEN", "T-3");
    neither.warehouseCode = "AB";
    QVERIFY(taskMatchesSearch(byNumber, "ab"));
    QVERIFY(taskMatchesSearch(bySku, "ab"));
    QVERIFY(!taskMatchesSearch(neither, "ab"));
  }

  // The chips count the tasks of each status; a cancelled task and one without status count
  // under All only. A filter without tasks leaves the chips; no task at all leaves nothing.
  void chipsCountAndFilter() {
    // Task 2 is cancelled and task 5 has an empty status, so All counts 5 while the four status
    // chips add up to only 3.
    Page page({makeTask(1, "TASK_OPEN"), makeTask(2, "TASK_CANCELLED"), makeTask(3, "TASK_OPEN"),
               makeTask(4, "TASK_ASSIGNED"), makeTask(5, "")});
    // The testers check the models' signals and rows after every change in this test and report
    // any inconsistency as a QtTest failure.
    QAbstractItemModelTester chipTester(page.controller.chips(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester listTester(page.controller.tasks(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Until the first load finishes, the body is in its loading phase.
    QCOMPARE(page.controller.body(), PagePhase::Loading);
    awaitTask(page.cubit.load());
    QCOMPARE(page.controller.body(), PagePhase::Ready);
    QVERIFY(page.controller.hasTasks());
    QCOMPARE(chipTexts(*page.controller.chips()),
             (QStringList{"All (5)*", "Open (2)", "Assigned (1)", "In progress (0)", "Done (0)"}));
    // The table follows the chosen filter too: 5 rows under All here, and 2 once Open is chosen
    // below.
    QCOMPARE(page.controller.table()->rows()->rowCount(), 5);

    page.controller.chooseFilter("TASK_OPEN");
    QCOMPARE(numbersOf(*page.controller.tasks()), (QStringList{"WT-1", "WT-3"}));
    QCOMPARE(page.controller.table()->rows()->rowCount(), 2);
    QCOMPARE(chipTexts(*page.controller.chips()),
             (QStringList{"All (5)", "Open (2)*", "Assigned (1)", "In progress (0)", "Done (0)"}));

    page.controller.chooseFilter("TASK_DONE");
    QCOMPARE(page.controller.tasks()->count(), 0);
    // A filter that matches nothing empties the list, but hasTasks stays true, so the page keeps
    // the chips instead of showing "no tasks".
    QVERIFY(page.controller.hasTasks());

    // The filter outlives a reload; the list that comes back is filtered too.
    page.controller.chooseFilter("TASK_OPEN");
    // WT-1 is removed before the reload, so only WT-3 is left under the Open filter.
    page.repo.tasks.removeFirst();
    awaitTask(page.cubit.load());
    QCOMPARE(page.controller.statusFilter(), QString("TASK_OPEN"));
    QCOMPARE(numbersOf(*page.controller.tasks()), QStringList{"WT-3"});

    page.repo.tasks.clear();
    awaitTask(page.cubit.load());
    // With no tasks at all, hasTasks turns false but the body stays Ready: an empty list is not a
    // failure.
    QVERIFY(!page.controller.hasTasks());
    QCOMPARE(page.controller.body(), PagePhase::Ready);
  }

  // A reload keeps the rows on screen (and the view's place in them); a failure takes them away.
  void rowsStayWhileReloading() {
    Page page({makeTask(1, "TASK_OPEN"), makeTask(2, "TASK_ASSIGNED")});
    awaitTask(page.cubit.load());
    // While held, the reload waits, and the rows from the first load stay on screen with the body
    // still Ready.
    page.repo.hold = true;
    page.cubit.reload();
    QVERIFY(page.cubit.loading());
    QCOMPARE(page.controller.body(), PagePhase::Ready);
    QCOMPARE(page.controller.tasks()->count(), 2);
    // Answers call 1, the reload (the first load is call 0), with an error; only then does the
    // body turn to Failure and the rows go.
    page.repo.settle(1, {{}, std::make_exception_ptr(std::runtime_error("down"))});
    QTRY_VERIFY(page.cubit.failed());
    QCOMPARE(page.controller.body(), PagePhase::Failure);
    QCOMPARE(page.controller.tasks()->count(), 0);
    QVERIFY(!page.controller.hasTasks());
  }

  // A card's row: its texts, its step and whether that runs.
  void rowRoles() {
    Page page({makeTask(7, "TASK_IN_PROGRESS")});
    page.repo.tasks[0].priority = 1;
    page.repo.tasks[0].quantity = 12;
    page.repo.tasks[0].skuCode = "SKU-9";
    awaitTask(page.cubit.load());
    page.repo.hold = true;
    // With the repository held, the Complete step for task 7 stays pending, so the row reports
    // actionBusy.
    page.cubit.act("7");
    const QVariantMap row = page.controller.rowAt(0, page.controller.revision());
    QCOMPARE(row.value("idText").toString(), QString("7"));
    QCOMPARE(row.value("priorityText").toString(), QString("1"));
    QCOMPARE(row.value("priorityColor").value<QColor>(), QColor(0xFA3535));
    QCOMPARE(row.value("statusLabel").toString(), QString("In progress"));
    QCOMPARE(row.value("typeLabel").toString(), QString("Picking task"));
    QCOMPARE(row.value("placeText").toString(), QString("WH-SH · SKU-9"));
    QCOMPARE(row.value("quantityText").toString(), QString("12"));
    QCOMPARE(row.value("actionLabel").toString(), QString("Complete"));
    QCOMPARE(row.value("actionKind").toInt(), int(TaskListModel::Complete));
    QCOMPARE(row.value("actionBusy").toBool(), true);
    // An index past the last row gives an empty map.
    QVERIFY(page.controller.rowAt(1, 0).isEmpty());
    // Call 1 is the step; once it succeeds the cubit reads the list again (call 2), and only after
    // that read is answered does task 7 stop being busy.
    page.repo.settle(1, {});
    QTRY_COMPARE(page.repo.calls.size(), 3);
    page.repo.settle(2, {page.repo.tasks, {}});
    QTRY_VERIFY(!page.cubit.isBusy(7));
  }
};

QTEST_MAIN(TestTaskPageState)
#include "tst_task_page_state.moc"
