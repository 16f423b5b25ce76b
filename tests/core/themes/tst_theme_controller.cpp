/*
 * Tests ThemeController. The first apply() switches at once, and later changes cross-fade over the
 * controller's duration. A manual animation driver moves time only when the test steps it. A fade
 * interrupted by another change restarts from the theme currently shown, repeating the same choice
 * does nothing, and a brightness of std::nullopt tracks a fake system source. The last test
 * registers the controller as a singleton and checks that QML bindings on Theme update after
 * apply().
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include "app/app_entry.h"
#include "core/themes/theme_controller.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"
#include "support/themes/manual_animation_driver.h"

using namespace std::chrono_literals;

namespace {
// Owns the controller, and the controller owns the fake brightness source. system is a raw pointer
// into that source and stays valid only while controller lives. The fade here lasts 200 ms.
struct Fixture {
  explicit Fixture(bool systemDark = false) {
    auto made = std::make_unique<FakeBrightnessSource>(systemDark);
    // Taken before the move, because made is empty afterwards.
    system = made.get();
    controller = std::make_unique<ThemeController>(std::move(made), 200ms);
  }
  FakeBrightnessSource* system;
  std::unique_ptr<ThemeController> controller;
};

// Lets a freshly started animation register with the animation timer (that takes a queued call
// and a tick), then moves time.
void advance(ManualAnimationDriver& driver, qint64 ms) {
  // Two rounds of event processing and zero-length steps come first, then the real step. This way
  // the elapsed time counts from an animation that is already registered.
  for (int i = 0; i < 2; ++i) {
    QCoreApplication::processEvents();
    driver.step(0);
  }
  driver.step(ms);
}

// The red channel of the surface colour, used to check that a frame lies strictly between the
// light and dark values.
double redOfSurface(const ThemeController& c) {
  return c.theme().colorScheme.surface.redF();
}
}  // namespace

class TestThemeController : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Start-up shows the stored choice at once, without a fade from the default theme.
  void firstChoiceShowsAtOnce() {
    Fixture f;
    QSignalSpy changed(f.controller.get(), &ThemeController::themeChanged);
    f.controller->apply(Brightness::Dark, 0xFF00B578);
    QCOMPARE(f.controller->theme(), getDarkTheme(0xFF00B578));
    QVERIFY(!f.controller->animating());
    // Exactly one themeChanged signal, with no further emissions from a fade.
    QCOMPARE(changed.count(), 1);
  }

  // A change cross-fades linearly over 200 ms, every frame between the two themes.
  void changeCrossFadesLinearly() {
    ManualAnimationDriver driver;
    Fixture f;
    f.controller->apply(Brightness::Light, 0xFF1677FF);
    // The first apply set the light theme instantly. This second one is a real change and starts
    // the fade, while isDark already reports the target.
    f.controller->apply(Brightness::Dark, 0xFF1677FF);
    QVERIFY(f.controller->animating());
    QVERIFY(f.controller->isDark());
    const AppThemeData light = getLightTheme();
    const AppThemeData dark = getDarkTheme();

    advance(driver, 100);
    // After 100 of the 200 ms, the theme equals the linear mix at 0.5.
    QCOMPARE(f.controller->theme(), light.lerp(dark, 0.5));
    QVERIFY(redOfSurface(*f.controller) < 1.0 && redOfSurface(*f.controller) > 0x1C / 255.0);

    advance(driver, 100);
    // At 200 ms the fade has ended and the theme is exactly the dark one.
    QCOMPARE(f.controller->theme(), dark);
    QVERIFY(!f.controller->animating());
  }

  // Another change during a fade starts from what is on screen, not from the old end point.
  void changeDuringAFadeStartsFromTheScreen() {
    ManualAnimationDriver driver;
    Fixture f;
    f.controller->apply(Brightness::Light, 0xFF1677FF);
    f.controller->apply(Brightness::Dark, 0xFF1677FF);
    advance(driver, 100);
    // The halfway theme, captured before the direction is reversed.
    const AppThemeData halfway = f.controller->theme();
    f.controller->apply(Brightness::Light, 0xFF1677FF);
    advance(driver, 100);
    // The new fade runs from that halfway theme. After another 100 ms it sits halfway between it
    // and light, not halfway between dark and light.
    QCOMPARE(f.controller->theme(), halfway.lerp(getLightTheme(), 0.5));
    advance(driver, 100);
    QCOMPARE(f.controller->theme(), getLightTheme());
  }

  void sameChoiceChangesNothing() {
    Fixture f;
    f.controller->apply(Brightness::Light, 0xFF00B578);
    // The spy is attached after the first apply, so only the repeated call is observed.
    QSignalSpy changed(f.controller.get(), &ThemeController::themeChanged);
    f.controller->apply(Brightness::Light, 0xFF00B578);
    QVERIFY(!f.controller->animating());
    QCOMPARE(changed.count(), 0);
  }

  // "system" follows the operating system's setting, also when it changes later; a fixed
  // brightness ignores it.
  void systemModeFollowsTheOperatingSystem() {
    Fixture f(/*systemDark=*/true);
    // A brightness of std::nullopt follows the system source.
    f.controller->apply(std::nullopt, 0xFF1677FF);
    QVERIFY(f.controller->isDark());
    f.system->setDark(false);
    QVERIFY(!f.controller->isDark());

    // With a fixed Dark choice, flips of the system setting no longer change isDark.
    f.controller->apply(Brightness::Dark, 0xFF1677FF);
    f.system->setDark(true);
    f.system->setDark(false);
    QVERIFY(f.controller->isDark());
  }

  // QML reads the theme through the singleton and its bindings follow every change.
  void qmlReadsTheSingleton() {
    ScopedTestRegistry registry;
    // A zero fade duration, so the property reads right after apply() need no animation steps.
    auto made = std::make_unique<ThemeController>(std::make_unique<FakeBrightnessSource>(), 0ms);
    ThemeController* controller = made.get();
    registry->registerSingleton(std::move(made));
    controller->apply(Brightness::Light, 0xFF1677FF);

    QQmlEngine engine;
    // Prepares the engine as the app does, before the component imports the Tarvolt module.
    app_entry::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Tarvolt
      QtObject {
        property color primary: Theme.colorScheme.primary
        property real radius: Theme.card.radius
        property color toastError: Theme.snackBarColor.error
        property real body: Theme.textTheme.bodyMedium.pixelSize
        property color hairline: Theme.semantic.hairline
        property bool dark: Theme.isDark
      })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    // create() returns null when the QML fails to load. The failure message then carries
    // errorString().
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("primary").value<QColor>(), QColor::fromRgba(0xFF1677FF));
    QCOMPARE(object->property("radius").toDouble(), 12.0);
    QCOMPARE(object->property("toastError").value<QColor>(), QColor::fromRgba(0xFFFA3535));
    QCOMPARE(object->property("body").toDouble(), 14.0);

    // Same seed, now dark. The bindings re-evaluate, so the same properties now read the dark
    // values.
    controller->apply(Brightness::Dark, 0xFF1677FF);
    QCOMPARE(object->property("primary").value<QColor>(), QColor::fromRgba(0xFF4096FF));
    QCOMPARE(object->property("hairline").value<QColor>(), QColor::fromRgba(0xFF2A2B30));
    QCOMPARE(object->property("dark").toBool(), true);
  }
};

QTEST_MAIN(TestThemeController)
#include "tst_theme_controller.moc"
