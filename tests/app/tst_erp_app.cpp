#include <QtTest>

#include "app/erp_app.h"
#include "app/shell/outbox_refusals.h"
#include "core/l10n/app_localization_delegate.h"
#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/outbox_store_notice.h"
#include "core/transport/http/api_exception.h"
#include "support/log_capture.h"
#include "support/outbox/outbox_fixture.h"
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

  // A queued operation that a replay drops is kept among the warnings about the queue with what
  // was refused and the server's reason, instead of a toast that goes by; one that is kept for a
  // later try adds nothing.
  void droppedReplayIsKeptAsAWarning() {
    OutboxFixture f;
    auto outbox = f.makeService();
    outbox->registerHandler("outbound.pick", f.recorder("outbound.pick", [] {
      throw ApiException(400, "picking is cancelled", ApiExceptionCategory::business);
    }));
    outbox->registerHandler("wave.run", f.recorder("wave.run", [] {
      throw ApiException(std::nullopt, "offline", ApiExceptionCategory::network);
    }));
    int routers = 0, resumes = 0;
    ERPApp app(plainParts(&routers, &resumes));
    AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US")));
    app.announceDroppedOperations(outbox.get());
    awaitTask(outbox->enqueue("outbound.pick", {}));
    awaitTask(outbox->enqueue("wave.run", {}));

    QCOMPARE(awaitTask(outbox->drain()), false);  // the second one is kept for a later try
    const QString expected = outboxDropWarning(
        {QStringLiteral("outbound.pick"), true, QStringLiteral("picking is cancelled")});
    QVERIFY(expected.contains(QStringLiteral("picking is cancelled")));
    QCOMPARE(app.outboxRefusals()->warnings(), QStringList{expected});
    QVERIFY(!app.snackBars()->showing());
    AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN")));
  }

  // What the queue's file went through shows as warning toasts: a damaged file found before the
  // window existed, and replays stalled by a file that cannot be written (once, however many
  // drains find it so).
  void queueFileNoticesShowAsWarnings() {
    OutboxFixture f;
    {
      QFile damaged(f.databasePath);
      QVERIFY(damaged.open(QIODevice::WriteOnly));
      damaged.write("this is not an SQLite file");
    }
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    outbox->registerHandler("x", f.recorder("x"));
    int routers = 0, resumes = 0;
    ERPApp app(plainParts(&routers, &resumes));
    AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US")));
    app.announceDroppedOperations(outbox.get());
    QCOMPARE(app.snackBars()->text(),
             (outboxStoreWarning({OutboxStoreNotice::Kind::setAside, -1})));
    QCOMPARE(app.snackBars()->kind(), SnackBarQueue::Kind::Warning);
    app.snackBars()->hideCurrent();

    awaitTask(outbox->enqueue("x", {}));
    f.probe().failWrites(true);
    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(awaitTask(outbox->drain()), false);
    const QString stalled = outboxStoreWarning({OutboxStoreNotice::Kind::stalled, -1});
    QVERIFY(stalled.contains(QStringLiteral("cannot be written")));
    QCOMPARE(app.snackBars()->text(), stalled);
    app.snackBars()->hideCurrent();
    QVERIFY(!app.snackBars()->showing());
    AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN")));
  }
};

QTEST_MAIN(TestERPApp)
#include "tst_erp_app.moc"
