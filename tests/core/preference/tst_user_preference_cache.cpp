#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "core/preference/settings_preference_store.h"
#include "core/preference/user_preference_cache.h"
#include "support/log_capture.h"
#include "support/session/memory_preference_store.h"

Q_DECLARE_METATYPE(UserPreference)
Q_DECLARE_METATYPE(ThemeMode)

namespace {
const QString kKey = QStringLiteral("USER_PREFERENCE");

UserPreference nonDefault() {
  UserPreference p;
  p.language = QStringLiteral("en_US");
  p.themeMode = QStringLiteral("dark");
  p.fontSize = 16;
  p.soundEnabled = false;
  p.rememberLogin = false;
  return p;
}
}  // namespace

class TestUserPreferenceCache : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Whatever cannot be read takes its default; the rest is kept.
  void readingStoredRecords_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<UserPreference>("expected");
    UserPreference darkOnly;
    darkOnly.themeMode = QStringLiteral("dark");
    UserPreference truncated;
    truncated.fontSize = 13;
    UserPreference negative;
    negative.fontSize = -2;
    UserPreference someFlags;
    someFlags.language = QStringLiteral("en_US");
    someFlags.badgeEnabled = false;
    someFlags.hapticFeedback = false;

    QTest::newRow("only themeMode") << R"({"themeMode":"dark"})" << darkOnly;
    QTest::newRow("fractional font size") << R"({"fontSize":13.7})" << truncated;
    QTest::newRow("negative fractional") << R"({"fontSize":-2.5})" << negative;
    QTest::newRow("font size beyond int") << R"({"fontSize":1e12})" << UserPreference{};
    QTest::newRow("nulls") << R"({"language":null,"fontSize":null,"soundEnabled":null})"
                           << UserPreference{};
    QTest::newRow("wrong types")
        << R"({"language":5,"themeMode":true,"fontSize":"big","soundEnabled":"no"})"
        << UserPreference{};
    QTest::newRow("some flags, unknown keys")
        << R"({"language":"en_US","badgeEnabled":false,"hapticFeedback":false,"extra":1})"
        << someFlags;
    QTest::newRow("not JSON") << "{language: en" << UserPreference{};
    QTest::newRow("array") << "[1,2]" << UserPreference{};
    QTest::newRow("empty text") << "" << UserPreference{};
  }
  void readingStoredRecords() {
    QFETCH(QString, stored);
    QFETCH(UserPreference, expected);
    MemoryPreferenceStore prefs;
    prefs.values.insert(kKey, stored);
    UserPreferenceCache cache(prefs);
    QCOMPARE(cache.userPreference(), std::nullopt);
    cache.init();
    QCOMPARE(cache.userPreference(), std::optional(expected));
  }

  void storedTextRoundTripsInFieldOrder() {
    const UserPreference p = nonDefault();
    const QString text = p.toJsonText();
    QCOMPARE(UserPreference::fromJson(text), p);
    QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).object(), p.toProto3Json());
    QCOMPARE(p.toProto3Json().size(), 16);

    QStringList keys;
    const QRegularExpression key(QStringLiteral("\"(\\w+)\":"));
    for (auto it = key.globalMatch(text); it.hasNext();) keys << it.next().captured(1);
    QCOMPARE(keys,
             QStringList({"language", "themeMode", "fontSize", "allowNotifications", "soundEnabled",
                          "vibrationEnabled", "badgeEnabled", "anonymousMode", "shareAnalytics",
                          "dataCollection", "locationSharing", "autoPlayMedia", "showPreviews",
                          "useBiometric", "hapticFeedback", "rememberLogin"}));
  }

  void themeModeFromRecord_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<ThemeMode>("mode");
    QTest::newRow("light") << "light" << ThemeMode::light;
    QTest::newRow("dark") << "dark" << ThemeMode::dark;
    QTest::newRow("system") << "system" << ThemeMode::system;
    QTest::newRow("capitalised") << "Dark" << ThemeMode::system;
    QTest::newRow("empty") << "" << ThemeMode::system;
  }
  void themeModeFromRecord() {
    QFETCH(QString, stored);
    QFETCH(ThemeMode, mode);
    MemoryPreferenceStore prefs;
    UserPreferenceCache cache(prefs);
    QCOMPARE(cache.themeMode(), ThemeMode::system);  // nothing loaded yet
    UserPreference p;
    p.themeMode = stored;
    cache.setUserPreference(p);
    QCOMPARE(cache.themeMode(), mode);
    QCOMPARE(cache.isDarkMode(), mode == ThemeMode::dark);
    QVERIFY(prefs.log.isEmpty());  // making a record current stores nothing
  }

  // Each change starts from the stored record, so changes made one after another all survive,
  // and the fields the application does not change are written back as read.
  void changesBuildOnTheStoredRecord() {
    MemoryPreferenceStore prefs;
    UserPreference stored;
    stored.fontSize = 16;
    stored.soundEnabled = false;
    prefs.values.insert(kKey, stored.toJsonText());
    UserPreferenceCache cache(prefs);
    cache.init();

    cache.setLanguage(QStringLiteral("en_US"));
    UserPreferenceCache other(prefs);  // a second holder of the same store
    other.setMaterialThemeMode(ThemeMode::dark);
    cache.loadUserPreference();

    UserPreference expected = stored;
    expected.language = QStringLiteral("en_US");
    expected.themeMode = QStringLiteral("dark");
    QCOMPARE(cache.userPreference(), std::optional(expected));
    QCOMPARE(UserPreference::fromJson(prefs.values.value(kKey)), expected);
    QVERIFY(cache.isDarkMode());
  }

  void failedWriteKeepsTheChangeForThisRun() {
    MemoryPreferenceStore prefs;
    UserPreferenceCache cache(prefs);
    prefs.failWrites = true;
    LogCapture log;
    cache.setMaterialThemeMode(ThemeMode::light);
    QCOMPARE(cache.themeMode(), ThemeMode::light);
    QVERIFY(!prefs.values.contains(kKey));
    if (Logger::enabled())
      QVERIFY(log.contains(QStringLiteral("cannot store the user preference")));
  }

  void seedColour() {
    MemoryPreferenceStore prefs;
    UserPreferenceCache cache(prefs);
    QCOMPARE(cache.seedColorValue(), std::nullopt);

    prefs.setInt(QStringLiteral("SEED_COLOR"), 0xFF1677FF);
    const QColor brand = *cache.seedColorValue();
    QCOMPARE(brand.alpha(), 0xFF);
    QCOMPARE(brand.red(), 0x16);
    QCOMPARE(brand.green(), 0x77);
    QCOMPARE(brand.blue(), 0xFF);

    prefs.failWrites = true;
    QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, cache.setSeedColor(Qt::red));
  }

  // The accent colour survives a restart as the exact 32-bit value, through the real INI file.
  void seedColourSurvivesRestart() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    {
      SettingsPreferenceStore store(path);
      UserPreferenceCache(store).setSeedColor(QColor::fromRgba(0xFF00B578));
    }
    SettingsPreferenceStore store(path);
    QCOMPARE(store.getInt(QStringLiteral("SEED_COLOR")), std::optional<qint64>(4278236536));
    QCOMPARE(UserPreferenceCache(store).seedColorValue()->rgba(), QRgb(0xFF00B578));
  }
};

QTEST_GUILESS_MAIN(TestUserPreferenceCache)
#include "tst_user_preference_cache.moc"
