#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app_router/app_router.h"
#include "core/themes/theme_controller.h"
#include "support/app/main_window.h"
#include "support/shell/live_notifications.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

namespace {

QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name) return child;
    if (QQuickItem* found = itemNamed(child, name)) return found;
  }
  return nullptr;
}

// The main window over a signed-in router, on the home shell, with the root object's snack bars
// fed by live notifications. The profile page holds a text field.
struct Fixture {
  Fixture() {
    registry->registerSingleton(std::make_unique<ThemeController>(
        std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
    QFile page(dir.filePath("Profile.qml"));
    if (page.open(QIODevice::WriteOnly))
      page.write(
          "import QtQuick\nimport QtQuick.Controls\nimport Tarvolt\n"
          "Item { property PageEntry entry\n"
          "  TextField { objectName: 'profileField'; width: 200 } }\n");
    bindings.add("profile", {QUrl::fromLocalFile(page.fileName()), {}, {}, {}, {}});
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &bindings;
    router = std::make_unique<AppRouter>(options);
    live.mountRoot();
    live.root->announceLiveNotifications(std::chrono::milliseconds(60000));
    main = std::make_unique<MainWindow>(*router, live.root->snackBars());
  }
  QQuickItem* item(const QString& name) const {
    return itemNamed(main->window->contentItem(), name);
  }
  // Pushes the profile above the shell and clicks into its field.
  bool openProfile() {
    router->push("/profile");
    QQuickItem* field = nullptr;
    if (!QTest::qWaitFor([&] {
          field = item("profileField");
          return field && field->isVisible();
        }))
      return false;
    const QPointF centre = field->mapToScene(QPointF(field->width() / 2, field->height() / 2));
    QTest::mouseClick(main->window, Qt::LeftButton, {}, centre.toPoint());
    return field->hasActiveFocus();
  }

  ScopedTestRegistry registry;
  QTemporaryDir dir;
  PageBindings bindings;
  std::unique_ptr<AppRouter> router;
  LiveNotifications live;
  std::unique_ptr<MainWindow> main;
};

}  // namespace

// The window's own parts: the snack bars over every page and the platform's back.
class TestMainWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A live notification that arrives while a page above the shell is open shows on top of that
  // page (as plain text); messages of a kind take that kind's toast colour.
  void snackBarsShowOverPushedPages() {
    Fixture f;
    QVERIFY(f.main->window);
    QVERIFY(QTest::qWaitForWindowActive(f.main->window));
    QVERIFY(f.openProfile());
    QCOMPARE(f.router->location(), QStringLiteral("/profile"));

    QVERIFY(f.live.arrive(QStringLiteral("<b>Wave</b> released")));
    QQuickItem* bar = f.item("snackBar");
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible() && bar->opacity() == 1.0);
    QQuickItem* text = f.item("snackBarText");
    QCOMPARE(text->property("text").toString(), QStringLiteral("<b>Wave</b> released"));
    QCOMPARE(text->property("textFormat").toInt(), 0);  // Text.PlainText
    // Drawn above the pages, not inside one of them.
    QVERIFY(!f.item("pages")->isAncestorOf(bar));

    const SnackBarColor colours = f.registry->get<ThemeController>().snackBarColor();
    SnackBarQueue* bars = f.live.root->snackBars();
    bars->hideCurrent();
    bars->showMessage(QStringLiteral("2 operations were refused"), SnackBarQueue::Kind::Warning);
    QTRY_COMPARE(text->property("text").toString(), QStringLiteral("2 operations were refused"));
    QCOMPARE(bar->property("color").value<QColor>(), colours.warning);
    bars->showMessage(QStringLiteral("after"), SnackBarQueue::Kind::Error);
    bars->hideCurrent();
    QTRY_COMPARE(bar->property("color").value<QColor>(), colours.error);
  }

  // Esc (even from a focused text field), Alt+Left and the mouse's back button pop the page
  // above the shell; on the shell's own page there is nothing to pop and nothing happens.
  void platformBackPopsThePushedPage_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Alt+Left") << "alt+left";
    QTest::newRow("mouse back button") << "mouse";
  }
  void platformBackPopsThePushedPage() {
    QFETCH(QString, gesture);
    Fixture f;
    QVERIFY(f.main->window);
    QVERIFY(QTest::qWaitForWindowActive(f.main->window));
    QQuickWindow* window = f.main->window;
    auto back = [&] {
      if (gesture == "esc")
        QTest::keyClick(window, Qt::Key_Escape);
      else if (gesture == "alt+left")
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
      else
        QTest::mouseClick(window, Qt::BackButton, {}, QPoint(640, 400));
    };
    QVERIFY(f.openProfile());
    back();
    QTRY_COMPARE(f.router->location(), QStringLiteral("/"));
    QCOMPARE(f.router->rootStack()->depth(), 1);

    back();
    QTest::qWait(50);
    QCOMPARE(f.router->location(), QStringLiteral("/"));
    QVERIFY(f.router->shellShown());
  }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
