#include <QtTest>

#include "app/erp_app.h"
#include "support/log_capture.h"
#include "support/test_registry.h"

namespace {
ERPApp::Parts plainParts(int* routersMade, int* resumes) {
  ERPApp::Parts parts;
  parts.makeRouter = [routersMade](QObject* parent) {
    ++*routersMade;
    AppRouter::Options options;
    options.hasLogin = [] { return false; };
    return new AppRouter(options, parent);
  };
  parts.onResume = [resumes] { ++*resumes; };
  return parts;
}
}  // namespace

class TestERPApp : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void resolveLocale_data() {
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("logged");
    QTest::newRow("en_US") << QStringList{"en_US"} << "en_US"
                           << "locale list: [en_US]";
    QTest::newRow("en alone") << QStringList{"en"} << "en_US"
                              << "locale list: [en_US]";
    QTest::newRow("zh_TW") << QStringList{"zh_TW"} << "zh_CN"
                           << "locale list: [zh_TW]";
    QTest::newRow("zh_HK") << QStringList{"zh_HK"} << "zh_CN"
                           << "locale list: [zh_HK]";
    QTest::newRow("ja_JP") << QStringList{"ja_JP"} << "zh_CN"
                           << "locale list: [ja_JP]";
    QTest::newRow("fr, then en_GB") << QStringList{"fr_FR", "en_GB"} << "en_US"
                                    << "locale list: [fr_FR, en_GB]";
    QTest::newRow("empty") << QStringList{} << "zh_CN"
                           << "locale list: []";
  }
  void resolveLocale() {
    QFETCH(QStringList, preferred);
    QFETCH(QString, resolved);
    QFETCH(QString, logged);
    LogCapture log;
    QList<QLocale> locales;
    for (const QString& name : preferred) locales << QLocale(name);
    QCOMPARE(ERPApp::resolveLocale(locales).name(), resolved);
    if (Logger::enabled()) QCOMPARE(log.lines, QStringList{"im :: " + logged});
  }

  // Coming back to the foreground after having left it reconnects the live stream; the first
  // activation at start does not count, nor does staying active.
  void resumeAfterLeavingForeground() {
    ScopedTestRegistry registry;
    int routers = 0;
    int resumes = 0;
    ERPApp app(plainParts(&routers, &resumes));
    QCOMPARE(routers, 1);
    app.onApplicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(resumes, 0);
    app.onApplicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(resumes, 0);
    app.onApplicationStateChanged(Qt::ApplicationInactive);
    app.onApplicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(resumes, 1);
    app.onApplicationStateChanged(Qt::ApplicationHidden);
    app.onApplicationStateChanged(Qt::ApplicationSuspended);
    app.onApplicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(resumes, 2);
    QCOMPARE(routers, 1);  // one router for the whole life
  }
};

QTEST_MAIN(TestERPApp)
#include "tst_erp_app.moc"
