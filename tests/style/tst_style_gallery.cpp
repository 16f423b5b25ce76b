#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/app_entry.h"
#include "core/themes/theme_controller.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

// The control style: every control of the gallery builds without a QML warning in both themes,
// and the controls draw the theme's values (so the style, not Basic, is in use). With
// TARVOLT_SCREENSHOT_DIR set, pictures of the gallery are saved there for a look by eye.
class TestStyleGallery : public QObject {
  Q_OBJECT

  struct Gallery {
    Gallery() {
      registry->registerSingleton(std::make_unique<ThemeController>(
          std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
      theme = &registry->get<ThemeController>();
      theme->apply(Brightness::Light, kDefaultSeedColor);
      app_entry::prepareEngine(engine);
      QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                       [this](const QList<QQmlError>& list) {
                         for (const QQmlError& e : list) warnings << e.toString();
                       });
      engine.load(QUrl::fromLocalFile(QStringLiteral(TARVOLT_SOURCE_DIR) +
                                      QStringLiteral("/tests/style/StyleGallery.qml")));
      window = engine.rootObjects().isEmpty()
                   ? nullptr
                   : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    }
    QQuickItem* item(const char* name) const {
      return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    ScopedTestRegistry registry;
    ThemeController* theme = nullptr;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QStringList warnings;
  };

  static void settle(QQuickWindow* window) {
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
  }

  static void saveShot(QQuickWindow* window, const QString& name) {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QVERIFY(window->grabWindow().save(dir + QLatin1Char('/') + name));
  }

 private Q_SLOTS:
  void everyControlBuildsInBothThemes() {
    Gallery g;
    QVERIFY2(g.window, qPrintable(g.warnings.join(QLatin1Char('\n'))));
    settle(g.window);
    saveShot(g.window, QStringLiteral("gallery_light.png"));
    g.theme->apply(Brightness::Dark, kDefaultSeedColor);
    QTRY_VERIFY(!g.theme->animating());
    QTest::qWait(50);
    saveShot(g.window, QStringLiteral("gallery_dark.png"));
    QVERIFY2(g.warnings.isEmpty(), qPrintable(g.warnings.join(QLatin1Char('\n'))));
  }

  void controlsDrawTheThemeValues_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void controlsDrawTheThemeValues() {
    QFETCH(bool, dark);
    Gallery g;
    QVERIFY(g.window);
    g.theme->apply(dark ? Brightness::Dark : Brightness::Light, kDefaultSeedColor);
    QTRY_VERIFY(!g.theme->animating());
    const AppThemeData& t = g.theme->theme();

    // Buttons: capsules of at least 64 x 40, each kind in its own colours.
    const QList<std::pair<const char*, ButtonStyle>> buttons{{"elevatedButton", t.elevatedButton},
                                                             {"filledButton", t.filledButton},
                                                             {"outlinedButton", t.outlinedButton}};
    for (const auto& [name, style] : buttons) {
      QQuickItem* button = g.item(name);
      QVERIFY2(button, name);
      auto* background = button->property("background").value<QQuickItem*>();
      QVERIFY(background);
      QCOMPARE(button->height(), 40.0);
      QVERIFY(button->width() >= 64.0);
      QCOMPARE(background->property("radius").toDouble(), button->height() / 2);
      QCOMPARE(background->property("color").value<QColor>(), style.backgroundColor);
      QCOMPARE(button->property("foreground").value<QColor>(), style.foregroundColor);
      QCOMPARE(button->property("leftPadding").toDouble(), 20.0);
      QCOMPARE(button->property("font").value<QFont>().pixelSize(), 14);
    }

    QQuickItem* field = g.item("textField");
    QVERIFY(field);
    auto* fieldBackground = field->property("background").value<QQuickItem*>();
    QCOMPARE(fieldBackground->property("color").value<QColor>(), t.input.fillColor);
    QCOMPARE(fieldBackground->property("radius").toDouble(), 10.0);

    QQuickItem* card = g.item("card");
    QVERIFY(card);
    auto* cardBackground = card->property("background").value<QQuickItem*>();
    QCOMPARE(cardBackground->property("color").value<QColor>(), t.card.color);
    QCOMPARE(cardBackground->property("radius").toDouble(), 12.0);
    QCOMPARE(cardBackground->property("border").value<QObject*>()->property("width").toDouble(),
             dark ? 0.0 : 1.0);
  }
};

QTEST_MAIN(TestStyleGallery)
#include "tst_style_gallery.moc"
