#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app_router/app_router.h"
#include "core/async/detached.h"
#include "core/themes/theme_controller.h"
#include "core/widgets/modal_requests.h"
#include "core/widgets/sheet_bindings.h"
#include "core/widgets/window_ui_steps.h"
#include "support/app/click_item.h"
#include "support/app/item_search.h"
#include "support/app/main_window.h"
#include "support/app/stack_idle.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"
#include "support/widgets/fake_ui_steps.h"

namespace {

// Starts a step and keeps its answer once it ends.
template <class T>
struct Pending {
  explicit Pending(QCoro::Task<T> task) {
    auto run = [](QCoro::Task<T> t, Pending* self) -> QCoro::Task<void> {
      self->answer = co_await std::move(t);
      self->done = true;
    };
    detached(run(std::move(task), this), QStringLiteral("pending step"));
  }
  bool done = false;
  T answer{};
};

// The main window with its modal host, and one registered sheet: a list of bins whose buttons
// close the sheet with the bin named by the model.
struct Window {
  Window() {
    registry->registerSingleton(std::make_unique<ThemeController>(
        std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
    QFile sheet(dir.filePath("BinSheet.qml"));
    if (sheet.open(QIODevice::WriteOnly))
      sheet.write(
          "import QtQuick\nimport QtQuick.Controls\n"
          "Column { property QtObject model; property var sheet\n"
          "  Button { objectName: 'pickBin'; text: 'Take'; onClicked: "
          "sheet.finish(model.objectName) }\n"
          "  TextField { objectName: 'binFilter' } }\n");
    sheets.add(QStringLiteral("bins"), QUrl::fromLocalFile(sheet.fileName()));
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &bindings;
    router = std::make_unique<AppRouter>(options);
    main = std::make_unique<MainWindow>(*router, nullptr, &modals);
    steps = std::make_unique<WindowUiSteps>(&modals, router.get(), &sheets);
  }
  QQuickItem* item(const char* name) const {
    return itemNamed(main->window->contentItem(), QString::fromLatin1(name), true);
  }
  void click(const char* name) {
    QQuickItem* target = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
          target = item(name);
          return target && target->isVisible() && target->opacity() == 1;
        },
        kWaitMs));
    // The popup's enter transition is over: it takes no input before.
    QVERIFY(waitForStackIdle(main->window));
    clickItem(target);
  }

  ScopedTestRegistry registry;
  QTemporaryDir dir;
  PageBindings bindings;
  SheetBindings sheets;
  std::unique_ptr<AppRouter> router;
  ModalRequests modals;
  std::unique_ptr<MainWindow> main;
  std::unique_ptr<WindowUiSteps> steps;
};

// A controller step as features write them: ask, and act only on a yes.
QCoro::Task<bool> cancelPicking(UiSteps& steps, int& cancelled) {
  const bool yes = co_await steps.confirm(
      {QStringLiteral("Cancel picking"), QStringLiteral("This cannot be undone"), {}, {}});
  if (yes) ++cancelled;
  co_return yes;
}

}  // namespace

// Dialogs, sheets and pages that a controller awaits.
class TestModalSteps : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The controller acts only on a yes; the fake records what was asked.
  void confirmThroughTheFake_data() {
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("cancelled");
    QTest::newRow("yes") << QList<bool>{true} << 1;
    QTest::newRow("no") << QList<bool>{false} << 0;
    QTest::newRow("dismissed") << QList<bool>{} << 0;
  }
  void confirmThroughTheFake() {
    QFETCH(QList<bool>, answers);
    QFETCH(int, cancelled);
    FakeUiSteps steps;
    steps.confirmAnswers = answers;
    int done = 0;
    awaitTask(cancelPicking(steps, done));
    QCOMPARE(done, cancelled);
    QCOMPARE(steps.questions.size(), 1);
    QCOMPARE(steps.questions.first().title, QStringLiteral("Cancel picking"));
  }

  // The window's question: the buttons answer yes and no, Esc answers no; a second question
  // waits until the first is answered.
  void confirmThroughTheWindow() {
    Window w;
    QVERIFY(w.main->window);
    QVERIFY(QTest::qWaitForWindowActive(w.main->window, kWaitMs));
    Pending<bool> first(
        w.steps->confirm({QStringLiteral("Cancel picking?"), QStringLiteral("x"), {}, {}}));
    Pending<bool> second(
        w.steps->confirm({QStringLiteral("Cancel wave?"), QStringLiteral("y"), {}, {}}));
    QCOMPARE(w.modals.waiting(), 1);
    w.click("confirmAccept");
    QTRY_VERIFY(first.done);
    QVERIFY(first.answer);
    QVERIFY(!second.done);
    QTRY_COMPARE(w.modals.current()->title(), QStringLiteral("Cancel wave?"));
    QTRY_VERIFY(w.item("confirmCancel"));
    QVERIFY(waitForStackIdle(w.main->window));
    QTest::keyClick(w.main->window, Qt::Key_Escape);
    QTRY_VERIFY(second.done);
    QVERIFY(!second.answer);
    QVERIFY(!w.modals.current());
  }

  // A sheet by name answers what it closes with, and null when it is dismissed; a name nobody
  // registered answers null at once.
  void sheetResultAndDismissal() {
    Window w;
    QVERIFY(w.main->window);
    QVERIFY(QTest::qWaitForWindowActive(w.main->window, kWaitMs));
    QObject bin;
    bin.setObjectName(QStringLiteral("B-01-02"));
    Pending<QVariant> taken(w.steps->sheet(QStringLiteral("bins"), QStringLiteral("Bins"), &bin));
    w.click("pickBin");
    QTRY_VERIFY(taken.done);
    QCOMPARE(taken.answer.toString(), QStringLiteral("B-01-02"));

    Pending<QVariant> dismissed(
        w.steps->sheet(QStringLiteral("bins"), QStringLiteral("Bins"), &bin));
    QTRY_VERIFY(w.item("appSheet") || w.item("pickBin"));
    QVERIFY(waitForStackIdle(w.main->window));
    QTest::keyClick(w.main->window, Qt::Key_Escape);
    QTRY_VERIFY(dismissed.done);
    QVERIFY(dismissed.answer.isNull());

    LogCapture log;
    Pending<QVariant> unknown(w.steps->sheet(QStringLiteral("nope"), QString(), nullptr));
    QVERIFY(unknown.done);
    QVERIFY(unknown.answer.isNull());
    QVERIFY(log.contains(QStringLiteral("no sheet is registered as \"nope\"")));
  }

  // A QML caller awaits a sheet of its own component with `.then`.
  void sheetFromQml() {
    Window w;
    QVERIFY(w.main->window);
    QQmlComponent component(&w.main->engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nItem { property var modals; property var result: "
        "'unset'\n"
        "  Component { id: content\n"
        "    Button { property var sheet; objectName: 'qmlSheetButton'; text: 'Done'\n"
        "      onClicked: sheet.finish(42) } }\n"
        "  function open() { modals.sheet('Pick', content, {}).then(r => result = r) } }",
        QUrl(QStringLiteral("qrc:/caller.qml")));
    std::unique_ptr<QObject> caller(
        component.createWithInitialProperties({{"modals", QVariant::fromValue(&w.modals)}}));
    QVERIFY2(caller, qPrintable(component.errorString()));
    QMetaObject::invokeMethod(caller.get(), "open");
    w.click("qmlSheetButton");
    QTRY_COMPARE(caller->property("result").toInt(), 42);
  }

  // Requests still open when the window's queue goes end without an answer.
  void openRequestsEndWithTheQueue() {
    auto modals = std::make_unique<ModalRequests>();
    WindowUiSteps steps(modals.get(), nullptr);
    Pending<bool> question(steps.confirm({QStringLiteral("?"), {}, {}, {}}));
    Pending<QVariant> page(steps.pushForResult(QStringLiteral("/scan"), {}));
    QVERIFY(page.done);  // no router: nothing to push
    QCOMPARE(modals->current()->confirmText(), QStringLiteral("确定"));
    modals.reset();
    QTRY_VERIFY(question.done);
    QVERIFY(!question.answer);
  }
};

QTEST_MAIN(TestModalSteps)
#include "tst_modal_steps.moc"
