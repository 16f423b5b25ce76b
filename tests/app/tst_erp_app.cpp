#include <QSqlDatabase>
#include <QSqlQuery>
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

  // A copy of the queue set aside at start-up, before anyone signed in, is no toast on the
  // sign-in page: it is told to each worker whose operations it held, at their sign-in (how many
  // of them were theirs, not sent, where the copy is), and stays until that worker closes it.
  // One worker's closing ends only their own: the other is still told, at sign-in and after a
  // restart, until they close it too.
  void setAsideIsToldToEachOwnerUntilTheyAcknowledge() {
    OutboxFixture f;
    {
      auto before = f.makeService();
      for (int n = 0; n < 3; ++n) awaitTask(before->enqueue("x", {{"n", n}}));
      f.signIn(8);
      for (int n = 0; n < 2; ++n) awaitTask(before->enqueue("x", {{"n", n}}));
    }
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
      db.setDatabaseName(f.databasePath);
      QVERIFY(db.open());
      QSqlQuery q(db);
      for (const char* sql :
           {"PRAGMA writable_schema = ON",
            "UPDATE sqlite_master SET sql = replace(sql, 'PRIMARY KEY', 'wRIMARY KEY')"
            " WHERE name = 'ops'",
            "PRAGMA writable_schema = OFF"})
        QVERIFY2(q.exec(sql), sql);
    }
    QSqlDatabase::removeDatabase("damage");
    f.signOut();
    auto outbox = f.makeService();
    awaitTask(outbox->init());
    int routers = 0, resumes = 0;
    ERPApp app(plainParts(&routers, &resumes));
    AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US")));
    auto cleanup = qScopeGuard([] { AppLocalizationDelegate::load(QLocale("zh_CN")); });
    app.announceDroppedOperations(outbox.get());
    QVERIFY(!app.snackBars()->showing());
    // Nobody signed in: nobody to tell, and closing tells nobody.
    QCOMPARE(app.outboxRefusals()->size(), 0);
    app.outboxRefusals()->dismiss(0);
    const QString keptAs =
        QDir(f.dir.path()).entryList({"*.unreadable-*[0-9]"}, QDir::Files).value(0);
    QVERIFY(!keptAs.isEmpty());
    const auto signInAs = [&](qint64 user) {
      f.signIn(user);
      outbox->sessionChanged();
    };

    // The picker sees theirs and closes it.
    signInAs(8);
    QTRY_COMPARE(app.outboxRefusals()->size(), 1);
    QString warning = app.outboxRefusals()->warnings().value(0);
    QVERIFY2(warning.contains("5 queued operations") && warning.contains("not sent") &&
                 warning.contains("2 of them yours, 3 queued by other users") &&
                 warning.contains(keptAs),
             qPrintable(warning));
    app.outboxRefusals()->dismiss(0);
    QCOMPARE(app.outboxRefusals()->size(), 0);

    // The checker is still told, at sign-in and after a restart.
    signInAs(7);
    QTRY_COMPARE(app.outboxRefusals()->size(), 1);
    warning = app.outboxRefusals()->warnings().value(0);
    QVERIFY2(warning.contains("3 of them yours, 2 queued by other users"), qPrintable(warning));
    const auto toldAtStart = [&](qint64 user) {
      f.signIn(user);
      auto next = f.makeService();
      awaitTask(next->init());
      return next->notices().size();
    };
    QCOMPARE(toldAtStart(7), 1);
    QCOMPARE(toldAtStart(8), 0);
    f.signIn(7);
    app.outboxRefusals()->dismiss(0);
    QCOMPARE(app.outboxRefusals()->size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(toldAtStart(7), 0, 30000);
    QCOMPARE(toldAtStart(8), 0);
  }
};

QTEST_MAIN(TestERPApp)
#include "tst_erp_app.moc"
