// Locale loading and the catalog registry: which names find a catalog, what the lookup answers
// before and after registration, and how the delegate brings any locale to zh_CN or en_US.
#include <QtTest>

#include "core/l10n/app_localization_delegate.h"
#include "core/l10n/catalog_lookup.h"
#include "core/l10n/message_lookup.h"

class TstCatalogLookup : public QObject {
  Q_OBJECT

  static QString retry(const CatalogLookup& lookup) {
    return lookup.message(QStringLiteral("重试"), QStringLiteral("retry"), {});
  }

 private Q_SLOTS:
  // A lookup that has a current locale but no registered catalog answers with the default text it
  // is given. A failed initializeMessages for "fr" leaves it uninitialised with nothing
  // registered.
  void uninitialisedAnswersDefaults() {
    CatalogLookup lookup;
    lookup.setCurrentLocale(QStringLiteral("en_US"));
    QCOMPARE(retry(lookup), QStringLiteral("重试"));
    QVERIFY(!lookup.initializeMessages(QStringLiteral("fr")));
    QVERIFY(!lookup.isInitialized());
    QCOMPARE(lookup.registeredCount(), 0);
  }

  // Each row gives the name passed to load, the locale that becomes current, whether a catalog was
  // registered, and what "retry" then reads. Case and a dash are normalised first, so "en-US"
  // becomes "en_US". Names with no exact catalog become current as given, register nothing, and
  // leave the Simplified Chinese default answering.
  void load_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("retryText");
    QTest::newRow("zh_CN") << "zh_CN"
                           << "zh_CN" << true << QStringLiteral("重试");
    QTest::newRow("en_US") << "en_US"
                           << "en_US" << true << "Retry";
    QTest::newRow("lower-case country") << "en_us"
                                        << "en_US" << true << "Retry";
    QTest::newRow("dash") << "en-US"
                          << "en_US" << true << "Retry";
    // No catalog: the Simplified Chinese default answers, for English locales too.
    QTest::newRow("bare zh") << "zh"
                             << "zh" << false << QStringLiteral("重试");
    QTest::newRow("zh_TW") << "zh_TW"
                           << "zh_TW" << false << QStringLiteral("重试");
    QTest::newRow("en_GB") << "en_GB"
                           << "en_GB" << false << QStringLiteral("重试");
    QTest::newRow("fr") << "fr"
                        << "fr" << false << QStringLiteral("重试");
  }

  // Each row builds a fresh lookup, so the registered count of 0 or 1 comes from this single load
  // alone.
  void load() {
    QFETCH(QString, asked);
    QFETCH(QString, current);
    QFETCH(bool, registered);
    QFETCH(QString, retryText);
    CatalogLookup lookup;
    QCOMPARE(lookup.load(asked), current);
    QCOMPARE(lookup.currentLocale(), current);
    QCOMPARE(lookup.isRegistered(current), registered);
    QCOMPARE(lookup.registeredCount(), registered ? 1 : 0);
    QCOMPARE(retry(lookup), retryText);
  }

  // Registrations add up and stay: loading zh_CN, en_US and then zh_CN again keeps the count at 2,
  // and the answer follows the most recent load. Loading fr_FR afterwards keeps the count at 2,
  // yet the given default answers, so no registered catalog stands in for an unmatched current
  // locale.
  void catalogsStayRegistered() {
    CatalogLookup lookup;
    lookup.load(QStringLiteral("zh_CN"));
    lookup.load(QStringLiteral("en_US"));
    QCOMPARE(lookup.registeredCount(), 2);
    QCOMPARE(retry(lookup), QStringLiteral("Retry"));
    lookup.load(QStringLiteral("zh_CN"));
    QCOMPARE(lookup.registeredCount(), 2);
    QCOMPARE(retry(lookup), QStringLiteral("重试"));
    // A locale without catalog after both were registered still falls back to the default.
    lookup.load(QStringLiteral("fr_FR"));
    QCOMPARE(lookup.registeredCount(), 2);
    QCOMPARE(lookup.message(QStringLiteral("默认"), QStringLiteral("retry"), {}),
             QStringLiteral("默认"));
  }

  // A registered catalog that lacks the key gives back the caller's default text, not the key and
  // not an empty string.
  void keyWithoutEntryGivesDefault() {
    CatalogLookup lookup;
    lookup.load(QStringLiteral("en_US"));
    QCOMPARE(lookup.message(QStringLiteral("默认"), QStringLiteral("noSuchKey"), {}),
             QStringLiteral("默认"));
  }

  // Only the exact canonical names find a catalog. A bare language, a lower-case country, another
  // country, a dash and the empty name all find nothing, which the test shows as an empty QString.
  void findExact_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("zh_CN") << "zh_CN"
                           << "zh_CN";
    QTest::newRow("en_US") << "en_US"
                           << "en_US";
    for (const char* name : {"zh", "zh_cn", "zh_TW", "en", "en-US", ""})
      QTest::newRow(name) << QString::fromLatin1(name) << QString();
  }

  // findExact is static and needs no loaded lookup. A found catalog reports its locale name from
  // both localeName and toString.
  void findExact() {
    QFETCH(QString, name);
    QFETCH(QString, found);
    const MessageLookup* catalog = CatalogLookup::findExact(name);
    QCOMPARE(catalog ? catalog->localeName() : QString(), found);
    if (catalog) {
      QCOMPARE(catalog->toString(), found);
      QCOMPARE(CatalogLookup::findExact(name), catalog);  // made once, kept
    }
  }

  // Canonicalising turns dashes into underscores and upper-cases the country part. Language and
  // script keep their case, as in "zh_Hans_cn" → "zh_Hans_CN", and a bare language passes through
  // unchanged.
  void canonicalLocaleName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("kept zh") << "zh_CN"
                             << "zh_CN";
    QTest::newRow("kept en") << "en_US"
                             << "en_US";
    QTest::newRow("lower") << "en_us"
                           << "en_US";
    QTest::newRow("dash") << "en-us"
                          << "en_US";
    QTest::newRow("bare") << "zh"
                          << "zh";
    QTest::newRow("script") << "zh_Hans_cn"
                            << "zh_Hans_CN";
  }

  void canonicalLocaleName() {
    QFETCH(QString, name);
    QFETCH(QString, canonical);
    QCOMPARE(CatalogLookup::canonicalLocaleName(name), canonical);
  }

  // Support is decided by language alone: every Chinese or English locale is accepted whatever its
  // country, including a bare "zh" or "en". French and Japanese are refused.
  void isSupported_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("supported");
    QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << true;
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << true;
    QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << true;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << true;
    QTest::newRow("zh") << QLocale(QStringLiteral("zh")) << true;
    QTest::newRow("en") << QLocale(QStringLiteral("en")) << true;
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France) << false;
    QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << false;
  }

  void isSupported() {
    QFETCH(QLocale, locale);
    QFETCH(bool, supported);
    QCOMPARE(AppLocalizationDelegate::isSupported(locale), supported);
  }

  // resolve walks the preferred list in order and stops at the first supported language: English
  // gives en_US and Chinese gives zh_CN, whatever the country. If nothing matches, or the list is
  // empty, the result is zh_CN. For example, {ja, en_GB, zh_TW} skips ja and stops at en_GB,
  // giving en_US.
  void resolve_data() {
    QTest::addColumn<QList<QLocale>>("preferred");
    QTest::addColumn<QString>("resolved");
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    const QLocale enGB(QLocale::English, QLocale::UnitedKingdom);
    const QLocale zhTW(QLocale::Chinese, QLocale::Taiwan);
    const QLocale zhHK(QLocale::Chinese, QLocale::HongKong);
    const QLocale ja(QLocale::Japanese, QLocale::Japan);
    const QLocale fr(QLocale::French, QLocale::France);
    QTest::newRow("en_US") << QList<QLocale>{enUS} << "en_US";
    QTest::newRow("en alone") << QList<QLocale>{QLocale(QStringLiteral("en"))} << "en_US";
    QTest::newRow("en_GB by language") << QList<QLocale>{enGB} << "en_US";
    QTest::newRow("zh_TW") << QList<QLocale>{zhTW} << "zh_CN";
    QTest::newRow("zh_HK") << QList<QLocale>{zhHK} << "zh_CN";
    QTest::newRow("ja_JP") << QList<QLocale>{ja} << "zh_CN";
    QTest::newRow("fr") << QList<QLocale>{fr} << "zh_CN";
    QTest::newRow("first match decides") << QList<QLocale>{ja, enGB, zhTW} << "en_US";
    QTest::newRow("empty") << QList<QLocale>{} << "zh_CN";
  }

  void resolve() {
    QFETCH(QList<QLocale>, preferred);
    QFETCH(QString, resolved);
    QCOMPARE(AppLocalizationDelegate::resolve(preferred).name(), resolved);
  }
};

// These tests need no window, so a core application is enough.
QTEST_GUILESS_MAIN(TstCatalogLookup)
#include "tst_catalog_lookup.moc"
