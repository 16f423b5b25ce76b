#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/erp_app.h"
#include "core/l10n/app_localization_delegate.h"
#include "core/l10n/catalog_lookup.h"
#include "core/repositories/user_auth_cache.h"
#include "core/themes/theme_controller.h"
#include "features/approval/data/approval_repository_impl.h"
#include "features/approval/domain/approval_models.h"
#include "features/auth/domain/auth_repository.h"
#include "features/dict/data/dict_repository_impl.h"
#include "l10n/s.h"
#include "support/app/click_item.h"
#include "support/app/main_window.h"
#include "support/app/stack_idle.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"
#include "support/themes/fake_brightness_source.h"

namespace {

const QString kApprovals = QStringLiteral("approvalRequests");

// The signed-in application on the approvals list against the demo server, its window `width`
// wide. Collects the engine's warnings.
struct Pages {
  explicit Pages(int width) {
    ServiceRegistry& r = client.registry();
    r.registerSingleton(std::make_unique<ThemeController>(std::make_unique<FakeBrightnessSource>(),
                                                          std::chrono::milliseconds(0)));
    r.registerLazySingleton<DictRepository>([&r] { return createDictRepositoryImpl(r); });
    r.registerLazySingleton<ApprovalRepository>([&r] { return createApprovalRepositoryImpl(r); });
    awaitTask(r.get<AuthRepository>().login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));
    ERPApp::Parts parts;
    // The language the test chose stays.
    const QLocale language(CatalogLookup::shared().currentLocale());
    parts.chosenLocale = [language] { return language; };
    parts.makeRouter = [this](QObject* parent) {
      AppRouter::Options options;
      options.hasLogin = [this] { return client.tokens().hasLogin(); };
      return new AppRouter(options, parent);
    };
    app = &ERPApp::registerIn(r, std::make_unique<ERPApp>(std::move(parts)));
    main = std::make_unique<MainWindow>(*app->router(), app->snackBars(), app->modals());
    QObject::connect(&main->engine, &QQmlEngine::warnings, &main->engine,
                     [this](const QList<QQmlError>& list) {
                       for (const QQmlError& e : list) warnings << e.toString();
                     });
    window()->resize(width, 720);
    app->router()->go(QStringLiteral("/approval"));
  }
  ~Pages() {
    // Lets the answers to calls still on their way (a reload after a decision) arrive: the
    // HTTP client must not go with requests in flight while its registry is being torn down.
    QTest::qWait(100);
    main.reset();
  }

  QQuickWindow* window() const { return main->window; }
  AppRouter& router() const { return *app->router(); }

  // The shown item of that name below `root` in the visual tree (the window's: dialogs
  // included).
  QQuickItem* shownIn(QQuickItem* root, const QString& name) const {
    for (QQuickItem* child : root->childItems()) {
      if (!child->isVisible()) continue;
      if (child->objectName() == name && child->width() > 0 && child->height() > 0) return child;
      if (QQuickItem* found = shownIn(child, name)) return found;
    }
    return nullptr;
  }
  QQuickItem* shown(const QString& name) const { return shownIn(window()->contentItem(), name); }
  void click(QQuickItem* item) const { clickItem(item); }
  // Answers the comment dialog with `comment`.
  bool confirmComment(const QString& comment) const {
    QQuickItem* field = nullptr;
    if (!QTest::qWaitFor([&] { return (field = shown("approvalCommentField")) != nullptr; }))
      return false;
    field->setProperty("text", comment);
    QQuickItem* confirm = shown("approvalCommentConfirm");
    // Pressed by its signal: the dialog may still be scaling in.
    return confirm && QMetaObject::invokeMethod(confirm, "clicked");
  }
  QString statusOf(qint64 id) {
    return client.server().store().find(kApprovals, id)->value("status").toString();
  }
  // The first card of a pending request, with its id.
  QQuickItem* pendingCard(qint64* id) const {
    for (int i = 0; i < 20; ++i) {
      QQuickItem* card = shown(QStringLiteral("approvalCard%1").arg(i));
      if (card && card->property("pending").toBool()) {
        *id = card->property("idText").toString().toLongLong();
        return card;
      }
    }
    return nullptr;
  }
  ApprovalInfo recordOf(qint64 id) {
    const auto found = client.server().store().find(kApprovals, id);
    ApprovalInfo info;
    info.id = id;
    info.title = found->value("title").toString();
    info.bizType = found->value("bizType").toString();
    info.bizRef = found->value("bizRef").toString();
    info.summary = found->value("summary").toString();
    info.status = found->value("status").toString();
    info.totalSteps = found->value("totalSteps").toInt();
    info.currentStep = found->value("currentStep").toInt();
    info.createdAt = found->value("createdAt").toString();
    info.applicantId = found->value("applicantId").toString().toLongLong();
    return info;
  }
  void openDetail(const ApprovalInfo& info) {
    router().push(QStringLiteral("/approval/detail/%1").arg(info.id), QVariant::fromValue(info));
  }

  DemoClient client;
  ERPApp* app = nullptr;
  std::unique_ptr<MainWindow> main;
  QStringList warnings;
};

}  // namespace

// The approvals pages in a real engine, over the demo server.
class TestApprovalPages : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN"))); }

  void cardsBelowTheWideBreakpointTheTableFromIt_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("table");
    QTest::newRow("599") << 599 << false;
    QTest::newRow("600") << 600 << true;
  }
  void cardsBelowTheWideBreakpointTheTableFromIt() {
    QFETCH(int, width);
    QFETCH(bool, table);
    Pages p(width);
    QVERIFY(p.window());
    QTRY_VERIFY(p.shown(table ? "approvalTable" : "approvalCards"));
    QVERIFY(!p.shown(table ? "approvalCards" : "approvalTable"));
    if (table) QTRY_VERIFY(p.shown("tableRow0"));
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  // A decision on a narrow card: the comment dialog, the call, the reloaded card.
  void approveOnANarrowCard() {
    Pages p(420);
    qint64 id = 0;
    QQuickItem* card = nullptr;
    QTRY_VERIFY((card = p.pendingCard(&id)));
    QQuickItem* approve = p.shownIn(card, "approvalApproveButton");
    QVERIFY(approve);
    p.click(approve);
    QVERIFY(p.confirmComment(QStringLiteral("  同意  ")));
    QTRY_COMPARE(p.statusOf(id), QString("APPROVED"));
    QCOMPARE(p.client.server().store().find(kApprovals, id)->value("comment").toString(),
             QString("同意"));
    QTRY_VERIFY(!card->property("pending").toBool());
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  void cancelByALongPress() {
    Pages p(420);
    qint64 id = 0;
    QQuickItem* card = nullptr;
    QTRY_VERIFY((card = p.pendingCard(&id)));
    QMetaObject::invokeMethod(card, "longPressed");
    QQuickItem* accept = nullptr;
    QTRY_VERIFY((accept = p.shown("confirmAccept")));
    QMetaObject::invokeMethod(accept, "clicked");
    QTRY_COMPARE(p.statusOf(id), QString("CANCELLED"));
  }

  // Reject on the detail page: the page closes at once; a refused reject says so on the window,
  // since the page that started it has gone.
  void rejectOnTheDetailPage_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("done") << false;
    QTest::newRow("refused") << true;
  }
  void rejectOnTheDetailPage() {
    QFETCH(bool, refused);
    Pages p(420);
    qint64 id = 0;
    QQuickItem* card = nullptr;
    QTRY_VERIFY((card = p.pendingCard(&id)));
    QMetaObject::invokeMethod(card, "tapped");
    QTRY_COMPARE(p.router().location(), QStringLiteral("/approval/detail/%1").arg(id));
    QQuickItem* reject = nullptr;
    QTRY_VERIFY((reject = p.shown("approvalDetailReject")));
    if (refused) {
      FakeWmsServer::Fault fault;
      fault.status = 400;
      p.client.server().scriptFault(QStringLiteral("/app/v1/approvals:reject"), fault);
    }
    QMetaObject::invokeMethod(reject, "clicked");
    QVERIFY(p.confirmComment(QString()));
    QTRY_COMPARE(p.router().location(), QString("/approval"));
    if (refused) {
      QTRY_COMPARE(p.app->snackBars()->text(), S::of().approvalActionRejected());
      QCOMPARE(p.app->snackBars()->kind(), SnackBarQueue::Kind::Warning);
      QCOMPARE(p.statusOf(id), QString("PENDING"));
    } else {
      QTRY_COMPARE(p.statusOf(id), QString("REJECTED"));
      QVERIFY(!p.app->snackBars()->showing());
    }
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  void onlyAPendingRequestOffersItsDecisions_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("row");
    QTest::newRow("narrow") << 599 << "approvalDetailActionsNarrow";
    QTest::newRow("wide") << 1280 << "approvalDetailActionsWide";
  }
  void onlyAPendingRequestOffersItsDecisions() {
    QFETCH(int, width);
    QFETCH(QString, row);
    Pages p(width);
    for (const char* status : {"PENDING", "APPROVED"}) {
      ApprovalInfo info = p.recordOf(5003);
      info.status = QString::fromLatin1(status);
      p.openDetail(info);
      QTRY_VERIFY(p.shown("approvalDetailStatus"));
      QCOMPARE(p.shown(row) != nullptr, info.isPending());
      p.router().maybePop();
      QTRY_COMPARE(p.router().location(), QString("/approval"));
    }
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  // Entered without its record, the detail location shows the list.
  void theDetailWithoutItsRecordShowsTheList() {
    Pages p(1280);
    QTRY_VERIFY(p.shown("tableRow0"));
    p.router().go(QStringLiteral("/approval/detail/5003"));
    QCOMPARE(p.router().top()->shows(), QString("approval"));
    QTRY_VERIFY(p.shown("tableRow0"));
    QVERIFY(!p.shown("approvalDetailStatus"));
  }

  // With TARVOLT_SCREENSHOT_DIR set: the pages in both layouts, themes and languages.
  void pictures() {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("TARVOLT_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    for (const char* locale : {"zh_CN", "en_US"}) {
      AppLocalizationDelegate::load(QLocale(QString::fromLatin1(locale)));
      for (bool dark : {false, true}) {
        for (int width : {420, 1280}) {
          Pages p(width);
          p.client.registry().get<ThemeController>().apply(
              dark ? Brightness::Dark : Brightness::Light, kDefaultSeedColor);
          const QString tag = QStringLiteral("%1_%2_%3")
                                  .arg(QString::fromLatin1(locale), dark ? "dark" : "light",
                                       QString::number(width));
          QTRY_VERIFY(p.shown(width > 600 ? "tableRow0" : "approvalCard0"));
          QTest::qWait(300);
          QVERIFY(p.window()->grabWindow().save(dir + "/approvals_" + tag + ".png"));
          p.openDetail(p.recordOf(5001));
          QTRY_VERIFY(p.shown("approvalDetailStatus"));
          QVERIFY(waitForStackIdle(p.window()));
          QVERIFY(p.window()->grabWindow().save(dir + "/approval_detail_" + tag + ".png"));
        }
      }
    }
  }
};

QTEST_MAIN(TestApprovalPages)
#include "tst_approval_pages.moc"
