// The accessor S as screens use it: default texts before any locale is loaded, arguments in
// place, a language switch seen by accessors and QML bindings made before it, and byKey.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include "core/l10n/catalog_lookup.h"
#include "l10n/s.h"

// S and the shared catalog lookup are process-wide state, so each test loads the locale it needs,
// and a language set by one test stays in place for the next.
class TstSAccessor : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Must stay the first test: nothing has loaded a locale yet.
  void defaultTextsBeforeAnyLoad() {
    // No locale has been loaded yet, so every accessor below answers with its built-in Simplified
    // Chinese text.
    QVERIFY(!CatalogLookup::shared().isInitialized());
    const S& s = S::of();
    QCOMPARE(s.retry(), QStringLiteral("重试"));
    QCOMPARE(s.commonOk(), QStringLiteral("确定"));
    QCOMPARE(s.listTotalCount(0), QStringLiteral("共 0 条"));
    // Two arguments are placed in order: the first fills the SN count and the second the received
    // quantity.
    QCOMPARE(s.asnSerialCountMismatch(3, 5), QStringLiteral("SN 数量（3）与收货数量（5）不一致"));
  }

  // The rows show how arguments are formatted. There is no plural form ("1 items") and no digit
  // grouping ("1200"). Minus signs are kept, and 64-bit values beyond 2^53 stay exact. Text
  // arguments go in verbatim, with spaces and quotes. Where the argument goes depends on the
  // language: "Resend in 60s" puts it inside, while "60s 后重发" puts it first.
  void arguments_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");
    // The row name, locale and key arrive as Latin-1 C strings; args and expected pass through
    // unchanged.
    const auto row = [](const char* name, const char* locale, const char* key, QVariantList args,
                        const QString& expected) {
      QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromLatin1(key) << args
                          << expected;
    };
    row("zero zh", "zh_CN", "listTotalCount", {0}, QStringLiteral("共 0 条"));
    row("zero en", "en_US", "listTotalCount", {0}, QStringLiteral("0 items"));
    row("no singular", "en_US", "listTotalCount", {1}, QStringLiteral("1 items"));
    row("negative", "en_US", "outboxPendingBanner", {qint64(-3)},
        QStringLiteral("-3 operation(s) pending sync"));
    row("never grouped", "en_US", "outboxPendingBanner", {1200},
        QStringLiteral("1200 operation(s) pending sync"));
    row("large", "zh_CN", "outboxPendingBanner", {qint64(9007199254740993)},
        QStringLiteral("9007199254740993 条作业待补传"));
    row("seconds inside", "en_US", "profileResendIn", {60}, QStringLiteral("Resend in 60s"));
    row("seconds first", "zh_CN", "profileResendIn", {60}, QStringLiteral("60s 后重发"));
    row("two in order", "en_US", "asnSerialCountMismatch", {3, 5},
        QStringLiteral("SN count (3) does not match received qty (5)"));
    row("two swapped", "en_US", "asnSerialCountMismatch", {5, 3},
        QStringLiteral("SN count (5) does not match received qty (3)"));
    row("text unchanged", "en_US", "loadingPickingAdded", {QStringLiteral(" P\"01 ")},
        QStringLiteral("Added  P\"01 "));
    row("error text", "zh_CN", "loadingActionFailed", {QStringLiteral("超时，请重试")},
        QStringLiteral("操作失败：超时，请重试"));
    row("quoted argument", "en_US", "asnSearchMatches", {QStringLiteral("AS\"N")},
        QStringLiteral("ASNs matching \"AS\"N\""));
    // QML hands numbers over as doubles.
    row("whole double", "en_US", "listTotalCount", {3.0}, QStringLiteral("3 items"));
  }

  void arguments() {
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    // Grouping must not follow the process locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    S::load(locale);
    QCOMPARE(S::of().byKey(key, args), expected);
    // The C locale is restored so that later tests do not run under the German default set above.
    QLocale::setDefault(QLocale::c());
  }

  // The typed members give the same text as byKey for the same key. listTotalCount also takes a
  // QVariant, the form in which QML passes values.
  void typedFunctionsMatchByKey() {
    S::load(QStringLiteral("en_US"));
    const S& s = S::of();
    QCOMPARE(s.outboxPendingBanner(2), QStringLiteral("2 operation(s) pending sync"));
    QCOMPARE(s.outboundCheckWrongSku(QStringLiteral("X 1")),
             QStringLiteral("Wrong SKU: X 1 is not in this picking"));
    QCOMPARE(s.listTotalCount(QVariant(7)), QStringLiteral("7 items"));
  }

  // An S constructed before a switch reads the current catalog on each call, so its texts follow
  // the switch. languageChanged fires once for each real change of locale.
  void switchReachesEarlierAccessor() {
    S::load(QStringLiteral("zh_CN"));
    S earlier;
    QSignalSpy changed(&earlier, &S::languageChanged);
    QCOMPARE(earlier.retry(), QStringLiteral("重试"));

    S::load(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(earlier.retry(), QStringLiteral("Retry"));
    QCOMPARE(earlier.commonOk(), QStringLiteral("OK"));
    QCOMPARE(earlier.confirm(), QStringLiteral("Confirm"));

    // Loading the current locale again changes nothing visible.
    S::load(QStringLiteral("en_US"));
    QCOMPARE(changed.count(), 1);

    S::load(QStringLiteral("zh_CN"));
    // Switching back to zh_CN is a real change, so the signal count rises to 2 and the Chinese
    // text returns.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(earlier.retry(), QStringLiteral("重试"));
  }

  // byKey reaches keys that have a typed member and keys that do not, and it takes the same
  // argument list as the typed forms.
  void byKeyFindsEveryCatalogKey() {
    S::load(QStringLiteral("en_US"));
    const S& s = S::of();
    QCOMPARE(s.byKey(QStringLiteral("outboundPicked")), s.outboundPicked());
    // Keys without a member are still in both catalogs.
    QVERIFY(!s.byKey(QStringLiteral("allDataLoaded")).isEmpty());
    QCOMPARE(s.byKey(QStringLiteral("bulkSelectedCount"), {4}), QStringLiteral("4 selected"));
    // An unknown key shows itself instead of an empty message.
    QCOMPARE(s.byKey(QStringLiteral("noSuchKey")), QStringLiteral("noSuchKey"));
  }

  // QML bindings over S and S.fmt are evaluated again on a switch.
  void qmlBindingsFollowTheSwitch() {
    S::load(QStringLiteral("zh_CN"));
    QQmlEngine engine;
    // The Tarvolt module is looked up under the resource root, so "import Tarvolt" resolves
    // without a file path.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Tarvolt
      Item {
        property string plain: S.retry
        property string counted: S.fmt.listTotalCount(3)
        property string message: S.fmt.byKey("outboundPicked")
      }
    )",
                      QUrl(QStringLiteral("qrc:/tst_s_accessor.qml")));
    // object is declared after engine, so it is destroyed before the engine it was created in.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("plain").toString(), QStringLiteral("重试"));
    QCOMPARE(object->property("counted").toString(), QStringLiteral("共 3 条"));

    // The switch happens after the object was created. The bindings re-evaluate in place: the
    // object is not rebuilt, and "message" is checked against the typed accessor under the new
    // locale.
    S::load(QStringLiteral("en_US"));
    QCOMPARE(object->property("plain").toString(), QStringLiteral("Retry"));
    QCOMPARE(object->property("counted").toString(), QStringLiteral("3 items"));
    QCOMPARE(object->property("message").toString(), S::of().outboundPicked());
  }
};

QTEST_MAIN(TstSAccessor)
#include "tst_s_accessor.moc"
