/*
 * Tests AppThemeCubit, which holds the theme mode, the seed colour and the locale. It loads them
 * on init() from a UserPreferenceCache over an in-memory store. On each change it writes to the
 * store before publishing the new state through stateChanged. Each test builds a Fixture that
 * keeps the store, a scoped registry and the cubit together, then checks the state, what was
 * written and how often the signal fired. Other tests connect the cubit to a ThemeController,
 * directly, through registerThemeServices or through QML's AppThemeCubit singleton, and show that
 * store failures throw from C++ calls but are only logged from the string-based calls.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include "app/app_entry.h"
#include "core/preference/user_preference_cache.h"
#include "core/themes/app_theme_cubit.h"
#include "core/themes/theme_controller.h"
#include "core/themes/theme_services.h"
#include "support/log_capture.h"
#include "support/session/memory_preference_store.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

using namespace std::chrono_literals;

// Registers AppLocale as a metatype so it can serve as a QTest column.
Q_DECLARE_METATYPE(AppLocale)

namespace {
const QColor kGreen = QColor::fromRgba(0xFF00B578);
const QColor kDefault = QColor::fromRgba(0xFF1677FF);
const AppLocale kZhCN{"zh", "CN"};
const AppLocale kEnUS{"en", "US"};

// The preference store as a previous run left it, the cache over it and a fresh state holder.
struct Fixture {
  // The cubit is built in the initializer list from preferences(), which uses store and registry.
  // This works because both are declared, and so constructed, before cubit, and cubit is destroyed
  // before them.
  explicit Fixture(QHash<QString, QString> stored = {}, bool loadPreference = true)
      : cubit(preferences(std::move(stored), loadPreference)) {}
  UserPreferenceCache& preferences(QHash<QString, QString> stored, bool load) {
    store.values = std::move(stored);
    // Each fixture registers its own cache over its own store, and the registry's instance is what
    // the cubit receives.
    registry->registerSingleton(std::make_unique<UserPreferenceCache>(store));
    // With load set to false the cache is never initialised, which noLoadedPreferenceMeansChinese
    // relies on to test the fallbacks.
    if (load) registry->get<UserPreferenceCache>().init();
    return registry->get<UserPreferenceCache>();
  }
  QString storedJson(const char* key) {
    // The preferences live as one JSON object under USER_PREFERENCE. A missing record parses to an
    // empty object, so an absent key reads as an empty string.
    const QJsonObject record =
        QJsonDocument::fromJson(store.values.value("USER_PREFERENCE").toUtf8()).object();
    return record.value(QLatin1String(key)).toString();
  }
  MemoryPreferenceStore store;
  ScopedTestRegistry registry;
  AppThemeCubit cubit;
};

QHash<QString, QString> darkGreenEnglish() {
  // Mode and language sit in the JSON record, while the seed colour has its own key holding
  // 0xFF00B578 written in decimal.
  return {{"USER_PREFERENCE", R"({"language":"en_US","themeMode":"dark"})"},
          {"SEED_COLOR", "4278236536"}};
}
}  // namespace

class TestAppThemeCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // First start: system mode, the default accent and Simplified Chinese; nothing is written.
  void firstStartWithNothingStored() {
    Fixture f;
    QCOMPARE(f.cubit.currentValue(), ThemeMode::light);  // the state made by start-up
    QSignalSpy changed(&f.cubit, &AppThemeCubit::stateChanged);
    f.cubit.init();
    // init() publishes exactly one state even though nothing was stored.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.cubit.state(), AppThemeState(AppThemeInitial{ThemeMode::system, kDefault, kZhCN}));
    QCOMPARE(f.cubit.themeMode(), ThemeMode::system);
    QCOMPARE(f.cubit.currentSeedColor(), kDefault);
    QCOMPARE(f.cubit.currentLocale(), kZhCN);
    // The empty write log shows that init() only reads.
    QCOMPARE(f.store.log, QStringList());
  }

  // Without a loaded preference the language falls back to zh_CN.
  void noLoadedPreferenceMeansChinese() {
    Fixture f(darkGreenEnglish(), /*loadPreference=*/false);
    // The record says en_US, but with the cache unloaded the locale still falls back.
    QCOMPARE(f.cubit.currentLocale(), kZhCN);
    QCOMPARE(f.cubit.currentSeedColor(), kGreen);  // the colour is read from its own key
    f.cubit.init();
    // The mode is system as well, not the stored dark, because the record was never loaded.
    QCOMPARE(f.cubit.state(), AppThemeState(AppThemeInitial{ThemeMode::system, kGreen, kZhCN}));
  }

  void restoresStoredChoices() {
    Fixture f(darkGreenEnglish());
    f.cubit.init();
    QCOMPARE(f.cubit.state(), AppThemeState(AppThemeInitial{ThemeMode::dark, kGreen, kEnUS}));
  }

  void localeFromString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<AppLocale>("expected");
    QTest::newRow("supported") << "en_US" << kEnUS;
    QTest::newRow("dash") << "en-US" << kEnUS;
    QTest::newRow("language alone") << "en" << AppLocale{"en", ""};
    QTest::newRow("other two parts") << "fr_FR" << AppLocale{"fr", "FR"};
    // With three parts only the language is kept, whether the separator is a dash or an
    // underscore. The fr_FR row shows that a locale that is neither default is kept as given.
    QTest::newRow("three parts") << "zh_Hant_TW" << AppLocale{"zh", ""};
    QTest::newRow("three parts dashed") << "zh-Hans-CN" << AppLocale{"zh", ""};
  }
  void localeFromString() {
    QFETCH(QString, text);
    QFETCH(AppLocale, expected);
    QCOMPARE(AppThemeCubit::_localeFromString(text), expected);
    // The same text stored as the language comes back as that locale.
    Fixture f({{"USER_PREFERENCE", QStringLiteral(R"({"language":"%1"})").arg(text)}});
    f.cubit.init();
    QCOMPARE(f.cubit.currentLocale(), expected);
  }

  // Choosing what is already current stores nothing and publishes nothing.
  void unchangedChoicesStoreAndEmitNothing_data() {
    QTest::addColumn<int>("choice");
    QTest::newRow("theme mode") << 0;
    QTest::newRow("seed colour") << 1;
    // Case 2 passes the green seed in HSV form, and the cubit must still treat it as the current
    // colour.
    QTest::newRow("seed colour in another form") << 2;
    QTest::newRow("locale") << 3;
    QTest::newRow("locale from QML") << 4;
  }
  void unchangedChoicesStoreAndEmitNothing() {
    QFETCH(int, choice);
    Fixture f(darkGreenEnglish());
    f.cubit.init();
    // The log is cleared after init so that only writes caused by the choice below are counted.
    f.store.log.clear();
    QSignalSpy changed(&f.cubit, &AppThemeCubit::stateChanged);
    switch (choice) {
      case 0:
        f.cubit.modify(ThemeMode::dark);
        break;
      case 1:
        f.cubit.modifySeedColor(kGreen);
        break;
      case 2:
        f.cubit.modifySeedColor(kGreen.toHsv());
        break;
      case 3:
        f.cubit.modifyLocale(kEnUS);
        break;
      case 4:
        f.cubit.chooseLocale("en-US");
        break;
    }
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.store.log, QStringList());
  }

  // The seed colour is stored as its 32-bit ARGB integer and is back after a restart.
  void seedColourSurvivesARestart() {
    // survivor outlives the first fixture, so the second one starts from what the first wrote.
    MemoryPreferenceStore survivor;
    {
      Fixture f;
      f.cubit.init();
      QSignalSpy changed(&f.cubit, &AppThemeCubit::stateChanged);
      f.cubit.modifySeedColor(kGreen);
      QCOMPARE(changed.count(), 1);
      QCOMPARE(f.store.values.value("SEED_COLOR"), QStringLiteral("4278236536"));
      // After a change the state is AppThemeModified, whereas init() yields AppThemeInitial.
      QCOMPARE(f.cubit.state(), AppThemeState(AppThemeModified{ThemeMode::system, kGreen, kZhCN}));
      survivor.values = f.store.values;
    }
    Fixture restarted(survivor.values);
    restarted.cubit.init();
    ThemeController controller(std::make_unique<FakeBrightnessSource>(), 0ms);
    controller.follow(restarted.cubit);
    // The mode after the restart is system, and the fake source makes it the light theme, still
    // with the green seed.
    QCOMPARE(controller.theme(), getLightTheme(0xFF00B578));
  }

  void changesAreStoredAndPublished() {
    Fixture f;
    f.cubit.init();
    f.cubit.modify(ThemeMode::dark);
    QCOMPARE(f.storedJson("themeMode"), QStringLiteral("dark"));
    QCOMPARE(f.cubit.themeMode(), ThemeMode::dark);
    f.cubit.chooseLocale("en_US");
    QCOMPARE(f.storedJson("language"), QStringLiteral("en_US"));
    // Changing the language rewrites the record, and the earlier themeMode is kept in it.
    QCOMPARE(f.storedJson("themeMode"), QStringLiteral("dark"));  // the earlier change survives
    QCOMPARE(f.cubit.state(), AppThemeState(AppThemeModified{ThemeMode::dark, kDefault, kEnUS}));
    // The string entry points take names such as "light" and "en_US" and update the same state.
    f.cubit.chooseThemeMode("light");
    QCOMPARE(f.cubit.currentValue(), ThemeMode::light);
    // themeModeName and localeName are read as Qt properties, the way QML bindings would read
    // them.
    QCOMPARE(f.cubit.property("themeModeName").toString(), QStringLiteral("light"));
    QCOMPARE(f.cubit.property("localeName").toString(), QStringLiteral("en_US"));
  }

  // Start-up's registration: the registry's controller follows the registry's state holder.
  void registeredServicesWorkTogether() {
    Fixture f(darkGreenEnglish());
    // registerThemeServices adds an AppThemeCubit and a ThemeController to the registry. The
    // fixture's own cubit is not used here.
    registerThemeServices(*f.registry);
    auto& cubit = f.registry->get<AppThemeCubit>();
    auto& controller = f.registry->get<ThemeController>();
    cubit.init();
    QCOMPARE(controller.theme(), getDarkTheme(0xFF00B578));
    cubit.modify(ThemeMode::light);
    // target() is checked rather than theme() because a user change may still be fading in.
    QCOMPARE(controller.target(), getLightTheme(0xFF00B578));
  }

  // The appearance card reaches the registry's state holder as the QML singleton AppThemeCubit.
  void qmlChoosesThroughTheSingleton() {
    Fixture f(darkGreenEnglish());
    // A second cubit over the registry's cache is registered, because the fixture's cubit is not
    // in the registry and QML resolves the singleton from there.
    auto made = std::make_unique<AppThemeCubit>(f.registry->get<UserPreferenceCache>());
    AppThemeCubit& cubit = *made;
    f.registry->registerSingleton(std::move(made));
    cubit.init();
    QQmlEngine engine;
    // The cubit is registered and initialised before prepareEngine, so the QML side reads the
    // restored dark mode and green seed.
    app_entry::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Tarvolt
      QtObject {
        property string mode: AppThemeCubit.themeModeName
        property color seed: AppThemeCubit.seedColor
        function pickLight() { AppThemeCubit.chooseThemeMode("light") }
      })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("mode").toString(), QStringLiteral("dark"));
    QCOMPARE(object->property("seed").value<QColor>(), kGreen);
    // pickLight goes through chooseThemeMode. The mode binding updates and the choice reaches the
    // store.
    QMetaObject::invokeMethod(object.get(), "pickLight");
    QCOMPARE(object->property("mode").toString(), QStringLiteral("light"));
    QCOMPARE(f.storedJson("themeMode"), QStringLiteral("light"));
  }

  // A store failure leaves the state as it was and reaches the caller.
  void failedChangeKeepsTheState() {
    Fixture f;
    f.cubit.init();
    const AppThemeState before = f.cubit.state();
    QSignalSpy changed(&f.cubit, &AppThemeCubit::stateChanged);
    // At first only writes to SEED_COLOR fail, so modifySeedColor throws.
    f.store.failingKeys << "SEED_COLOR";
    QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, f.cubit.modifySeedColor(kGreen));
    // Once reads fail, modify and modifyLocale throw too, which shows they read the store before
    // writing.
    f.store.failReads = true;
    QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, f.cubit.modify(ThemeMode::dark));
    QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, f.cubit.modifyLocale(kEnUS));
    // None of the three failed calls changed the state or emitted stateChanged.
    QCOMPARE(f.cubit.state(), before);
    QCOMPARE(changed.count(), 0);

    // From QML the failure is logged and nothing is thrown.
    LogCapture log;
    // chooseThemeMode catches the error, so this call returns normally.
    f.cubit.chooseThemeMode("dark");
    QCOMPARE(f.cubit.state(), before);
    // The log is only checked when Logger is enabled, since nothing is captured otherwise.
    if (Logger::enabled()) QVERIFY(log.contains("theme mode change failed"));
  }

  // The theme follows the stored mode and the state's colour; start-up shows at once, the
  // user's changes cross-fade.
  void themeFollowsTheChoices() {
    Fixture f(darkGreenEnglish());
    // The fake source reports light, so the later switch to system resolves to the light theme.
    // The 200 ms duration lets the change be seen as an animation.
    ThemeController controller(std::make_unique<FakeBrightnessSource>(/*dark=*/false), 200ms);
    controller.follow(f.cubit);
    QCOMPARE(controller.theme(), getDarkTheme());  // before init: the stored mode, no colour yet
    f.cubit.init();
    QVERIFY(!controller.animating());
    QCOMPARE(controller.theme(), getDarkTheme(0xFF00B578));
    f.cubit.modify(ThemeMode::system);
    QVERIFY(controller.animating());
    // The fade's target combines the source's light brightness with the green seed.
    QCOMPARE(controller.target(), getLightTheme(0xFF00B578));
  }
};

QTEST_MAIN(TestAppThemeCubit)
#include "tst_app_theme_cubit.moc"
