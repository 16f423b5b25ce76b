#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/erp_app.h"
#include "core/themes/theme_controller.h"
#include "features/tasks/data/task_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/tasks/fake_task_repository.h"

namespace {

const QString kTasks = QStringLiteral("warehouseTasks");

// The application's window on the task repository (the demo server's unless one is given).
struct TaskScreen : DemoAppWindow {
  // With `repository`, the page works on it instead of the demo server's tasks.
  explicit TaskScreen(int width, Brightness brightness = Brightness::Light,
                      const QString& locale = QStringLiteral("zh_CN"),
                      std::unique_ptr<TaskRepository> repository = nullptr)
      : DemoAppWindow(width, 720, brightness, locale,
                      [held = std::make_shared<std::unique_ptr<TaskRepository>>(
                           std::move(repository))](DemoClient& c) {
                        ServiceRegistry& r = c.registry();
                        if (*held)
                          r.registerSingleton<TaskRepository>(std::move(*held));
                        else
                          r.registerLazySingleton<TaskRepository>(
                              [registry = &r] { return createTaskRepositoryImpl(*registry); });
                      }) {}

  // The step button of the task `idText` (a card's or a table row's).
  QQuickItem* actionOf(const QString& idText) const {
    for (const char* name : {"taskAction", "tableAction"}) {
      for (QQuickItem* button : allShown(QLatin1String(name))) {
        for (QQuickItem* i = button; i; i = i->parentItem()) {
          const QString id = i->property("idText").isValid()
                                 ? i->property("idText").toString()
                                 : i->property("task").toMap().value("idText").toString();
          if (id == idText) return button;
          if (!id.isEmpty()) break;
        }
      }
    }
    return nullptr;
  }
  QString statusOnServer(const QString& idText) {
    return client.server()
        .store()
        .find(kTasks, idText.toLongLong())
        ->value(QStringLiteral("status"))
        .toString();
  }
  // The first task the list shows in this status on the server.
  QString firstShown(const QString& status) {
    for (const QJsonValue& v : client.server().store().all(kTasks)) {
      const QJsonObject task = v.toObject();
      const QString id = task.value(QStringLiteral("id")).toString();
      if (task.value(QStringLiteral("status")).toString() == status && actionOf(id)) return id;
    }
    return {};
  }
  int listCalls() {
    return calls(QStringLiteral("GET"), QStringLiteral("/app/v1/warehouse-tasks"));
  }
};

}  // namespace

// The task page in the application's window against the demo server.
class TestTaskPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void claimStartAndFinish_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("button");
    QTest::newRow("narrow: cards") << 500 << "taskAction";
    QTest::newRow("wide: table") << 1280 << "tableAction";
  }
  // A worker claims an open task, starts it and finishes it; every step reaches the server once
  // and the page then shows the task's next step. The page loads the list once when it opens.
  void claimStartAndFinish() {
    QFETCH(int, width);
    QFETCH(QString, button);
    TaskScreen screen(width);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms/tasks"));
    QTRY_VERIFY(!screen.allShown(button).isEmpty());
    QCOMPARE(screen.listCalls(), 1);

    const QString id = screen.firstShown(QStringLiteral("TASK_OPEN"));
    QVERIFY(!id.isEmpty());
    const struct {
      const char* label;
      const char* after;
    } steps[] = {
        {"领单", "TASK_ASSIGNED"}, {"开始执行", "TASK_IN_PROGRESS"}, {"完成", "TASK_DONE"}};
    for (const auto& step : steps) {
      QQuickItem* action = nullptr;
      QTRY_VERIFY((action = screen.actionOf(id)) &&
                  action->property("text").toString() == QString::fromUtf8(step.label));
      screen.click(action);
      QTRY_COMPARE(screen.statusOnServer(id), QString::fromLatin1(step.after));
    }
    // Done: the task offers no step any more.
    QTRY_VERIFY(!screen.actionOf(id));
    QCOMPARE(screen.listCalls(), 4);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Clicked as a person clicks (the button held down for a moment), right after the list opened
  // and again right after it was read anew, each step button acts on its first click.
  void firstClickActs_data() { claimStartAndFinish_data(); }
  void firstClickActs() {
    QFETCH(int, width);
    QFETCH(QString, button);
    TaskScreen screen(width);
    screen.app->router()->go(QStringLiteral("/wms/tasks"));
    QTRY_VERIFY_WITH_TIMEOUT(!screen.allShown(button).isEmpty(), 20000);
    const QString id = screen.firstShown(QStringLiteral("TASK_OPEN"));
    QVERIFY(!id.isEmpty());
    for (const char* after : {"TASK_ASSIGNED", "TASK_IN_PROGRESS", "TASK_DONE"}) {
      QQuickItem* action = nullptr;
      QTRY_VERIFY_WITH_TIMEOUT((action = screen.actionOf(id)) && action->isEnabled(), 20000);
      const int lists = screen.listCalls();
      clickItemAsPerson(action);
      QTRY_COMPARE_WITH_TIMEOUT(screen.statusOnServer(id), QString::fromLatin1(after), 20000);
      // The list read after the step is what the next click comes right after.
      QTRY_VERIFY_WITH_TIMEOUT(screen.listCalls() > lists, 20000);
    }
    QVERIFY(screen.settled({"taskLoading"}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Keyboard only: Enter on a task's step button runs the step, and once the list shows the
  // task's next step the focus is on that step's button, so Enter runs the next one.
  void keyboardStepsKeepTheFocus_data() { claimStartAndFinish_data(); }
  void keyboardStepsKeepTheFocus() {
    QFETCH(int, width);
    QFETCH(QString, button);
    TaskScreen screen(width);
    screen.app->router()->go(QStringLiteral("/wms/tasks"));
    QTRY_VERIFY(!screen.allShown(button).isEmpty());
    const QString id = screen.firstShown(QStringLiteral("TASK_OPEN"));
    QQuickItem* action = nullptr;
    QTRY_VERIFY((action = screen.actionOf(id)));
    action->forceActiveFocus(Qt::TabFocusReason);
    for (const char* after : {"TASK_ASSIGNED", "TASK_IN_PROGRESS"}) {
      QTest::keyClick(screen.window, Qt::Key_Return);
      QTRY_COMPARE(screen.statusOnServer(id), QString::fromLatin1(after));
      QTRY_VERIFY2((action = screen.actionOf(id)) && action->hasActiveFocus(),
                   qPrintable(QStringLiteral("focus on %1")
                                  .arg(screen.window->activeFocusItem()
                                           ? screen.window->activeFocusItem()->objectName()
                                           : QStringLiteral("nothing"))));
    }
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A step the server refuses (someone else claimed the task meanwhile) is told in a toast; the
  // list stays on screen.
  void refusedStepKeepsTheList_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("button");
    QTest::newRow("narrow: cards") << 500 << "taskAction";
    QTest::newRow("wide: table") << 1280 << "tableAction";
  }
  void refusedStepKeepsTheList() {
    QFETCH(int, width);
    QFETCH(QString, button);
    TaskScreen screen(width);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms/tasks"));
    QTRY_VERIFY(!screen.allShown(button).isEmpty());
    const QString id = screen.firstShown(QStringLiteral("TASK_OPEN"));
    QVERIFY(!id.isEmpty());
    QJsonObject taken = *screen.client.server().store().find(kTasks, id.toLongLong());
    taken.insert(QStringLiteral("status"), QStringLiteral("TASK_ASSIGNED"));
    QVERIFY(screen.client.server().store().update(kTasks, taken));
    const int rows = screen.allShown(button).size();

    screen.click(screen.actionOf(id));
    QTRY_VERIFY(screen.app->snackBars()->text().contains(
        taken.value(QStringLiteral("taskNumber")).toString()));
    QCOMPARE(screen.app->snackBars()->kind(), SnackBarQueue::Kind::Error);
    QVERIFY(screen.settled({}));
    QVERIFY(screen.allShown("taskFailure").isEmpty());
    QCOMPARE(screen.allShown(button).size(), rows);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A failed load says so in a toast, in the UI's language (a server fault is no refusal whose
  // reason is shown), and offers a retry, which brings the list.
  void failureToastAndRetry() {
    TaskScreen screen(500);
    FakeWmsServer::Fault fault;
    fault.status = 500;
    fault.times = 1;
    screen.client.server().scriptFault(QStringLiteral("/app/v1/warehouse-tasks"), fault);
    screen.app->router()->go(QStringLiteral("/wms/tasks"));
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().tasksUnknown());
    QCOMPARE(screen.app->snackBars()->kind(), SnackBarQueue::Kind::Error);
    QTRY_COMPARE(screen.allShown("taskFailure").size(), 1);
    screen.saveShot(QStringLiteral("tasks_failure.png"));
    const QList<QQuickItem*> retry = screen.allShown("retryButton");
    QCOMPARE(retry.size(), 1);
    screen.click(retry.first());
    QTRY_VERIFY(!screen.allShown("taskAction").isEmpty());
    QVERIFY(screen.allShown("taskFailure").isEmpty());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void emptyTexts_data() {
    QTest::addColumn<bool>("anyTask");
    QTest::newRow("no task at all") << false;
    QTest::newRow("none in the chosen status") << true;
  }
  // Without any task only "no tasks" shows; with tasks but none in the chosen status, the chips
  // stay and "no tasks" shows below them in the tertiary colour. Either way F5 still loads again.
  void emptyTexts() {
    QFETCH(bool, anyTask);
    auto repository = std::make_unique<FakeTaskRepository>();
    FakeTaskRepository* fake = repository.get();
    if (anyTask) repository->tasks = {makeTask(1, "TASK_OPEN"), makeTask(2, "TASK_DONE")};
    TaskScreen screen(500, Brightness::Light, QStringLiteral("en_US"), std::move(repository));
    screen.app->router()->go(QStringLiteral("/wms/tasks"));
    if (!anyTask) {
      QTRY_COMPARE(screen.allShown("noTasks").size(), 1);
      QVERIFY(screen.allShown("taskChips").isEmpty());
      QCOMPARE(screen.allShown("noTasks").first()->property("text").toString(),
               QString("No tasks"));
    } else {
      QTRY_COMPARE(screen.allShown("taskChip3").size(), 1);
      QCOMPARE(screen.allShown("taskChip3").first()->property("text").toString(),
               QString("In progress (0)"));
      screen.click(screen.allShown("taskChip3").first());
      QTRY_COMPARE(screen.allShown("noFilteredTasks").size(), 1);
      QQuickItem* text = screen.allShown("noFilteredTasks").first();
      QCOMPARE(text->property("text").toString(), QString("No tasks"));
      QCOMPARE(text->property("color").value<QColor>(),
               screen.client.registry().get<ThemeController>().semantic().textTertiary);
      QCOMPARE(screen.allShown("taskChips").size(), 1);
      QVERIFY(screen.allShown("noTasks").isEmpty());
    }
    fake->tasks << makeTask(3, "TASK_IN_PROGRESS");
    QTest::keyClick(screen.window, Qt::Key_F5);
    QTRY_COMPARE(screen.allShown("taskAction").size(), 1);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The page in both layouts, themes and languages; with TARVOLT_SCREENSHOT_DIR set, each is
  // saved as a picture to look at.
  void pictures_data() { addLayoutThemeLocaleRows(); }
  void pictures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    TaskScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale);
    screen.app->router()->go(QStringLiteral("/wms/tasks"));
    QTRY_VERIFY(!screen.allShown(width < 900 ? "taskAction" : "tableAction").isEmpty());
    QTest::qWait(100);
    screen.saveShot(QStringLiteral("tasks_%1_%2_%3.png")
                        .arg(width < 900 ? "narrow" : "wide", dark ? "dark" : "light", locale));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestTaskPage)
#include "tst_task_page.moc"
