#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>
#include <QtTest>

#include "app/erp_app.h"
#include "app_router/page_entry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/themes/app_theme_cubit.h"
#include "features/auth/domain/auth_repository.h"
#include "features/mfa/presentation/mfa_page_controller.h"
#include "features/profile/data/profile_repository_impl.h"
#include "l10n/s.h"
#include "support/app/click_item.h"
#include "support/app/demo_app.h"
#include "support/app/item_search.h"
#include "support/app/main_window.h"
#include "support/app/stack_idle.h"
#include "support/fake_server/fake_totp.h"
#include "support/scan/wedge_scan.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

namespace {

// The whole window against the demo server, with the root object's language and theme wiring.
struct PageFixture {
  DemoClient client;
  ERPApp* app = nullptr;
  std::unique_ptr<MainWindow> main;

  PageFixture() {
    ServiceRegistry& r = client.registry();
    // The profile page lies under this one.
    r.registerLazySingleton<ProfileRepository>([&r] { return createProfileRepository(r); });
    app = &registerDemoApp(client);
  }

  void open(int width) {
    awaitTask(client.registry().get<AuthRepository>().login({"picker", "picker123", "DEMO"}));
    main = std::make_unique<MainWindow>(*app->router(), app->snackBars(), app->modals());
    QVERIFY(main->window);
    main->window->resize(width, 800);
    QVERIFY(QTest::qWaitForWindowExposed(main->window, kWaitMs));
    app->router()->go("/profile/mfa");
    QTRY_VERIFY(controller() && !controller()->loading());
    QTRY_VERIFY(!transitionRunning(main->window->contentItem()));
  }

  // Clicks land where the page is only once its slide-in has ended.
  static bool transitionRunning(QQuickItem* item) {
    if (item->inherits("QQuickStackView") && item->property("busy").toBool()) return true;
    for (QQuickItem* child : item->childItems())
      if (transitionRunning(child)) return true;
    return false;
  }

  MfaPageController* controller() {
    for (PageEntry* entry : app->router()->findChildren<PageEntry*>()) {
      if (entry->name() == QLatin1String("mfa") && !entry->isClosed())
        return qobject_cast<MfaPageController*>(entry->holder());
    }
    return nullptr;
  }

  QQuickItem* shown(const QString& name) {
    QQuickItem* root = main->window->contentItem();
    while (root->parentItem()) root = root->parentItem();
    return itemNamed(root, name, true);
  }

  void click(const QString& name) {
    QTRY_VERIFY(shown(name) && shown(name)->isEnabled());
    clickItem(shown(name));
  }

  // Every call of the page is answered and the window has had its turn after them, in which the
  // page's home field takes the keys with its text selected: typed before, the first characters
  // would be lost to that selection.
  bool workEnded() {
    return QTest::qWaitFor([this] { return client.callsInFlight() == 0; }, kWaitMs) &&
           waitForStackIdle(main->window);
  }

  void typeText(const QString& text) { typeAsPerson(main->window, text); }

  void saveShot(const QString& name) {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QTest::qWait(400);  // the theme's cross-fade
    QVERIFY(main->window->grabWindow().save(dir + QStringLiteral("/mfa_") + name + ".png"));
  }

  // Both languages and both themes of what shows now.
  void saveShots(const QString& name) {
    auto& theme = client.registry().get<AppThemeCubit>();
    saveShot(name + "_zh_light");
    theme.chooseLocale(QStringLiteral("en_US"));
    theme.chooseThemeMode(QStringLiteral("dark"));
    saveShot(name + "_en_dark");
    theme.chooseLocale(QStringLiteral("zh_CN"));
    theme.chooseThemeMode(QStringLiteral("light"));
  }
};

}  // namespace

// The multi-factor page in a real window against the demo server.
class TestMfaPage : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("features/mfa|Mfa"))); }

  // The right code comes pasted (with blanks around it), or typed by a password manager's
  // auto-type at a scanner's speed.
  void enrolIssueCodesAndDisable_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("autoTyped");
    QTest::newRow("wide, code pasted") << 1280 << false;
    QTest::newRow("narrow, code auto-typed") << 420 << true;
  }
  void enrolIssueCodesAndDisable() {
    QFETCH(int, width);
    QFETCH(bool, autoTyped);
    const QString layout = width < 600 ? QStringLiteral("narrow") : QStringLiteral("wide");
    PageFixture f;
    f.open(width);
    QVERIFY(f.shown("mfaStartEnroll"));
    QVERIFY(!f.shown("mfaDisableButton"));
    f.saveShots(layout + "_off");

    f.click("mfaStartEnroll");
    QTRY_VERIFY(f.shown("mfaEnrollCard"));
    const QString address = f.shown("mfaOtpAuthUrl")->property("text").toString();
    QVERIFY(address.startsWith("otpauth://totp/"));
    f.saveShots(layout + "_enrolling");

    // A wrong code: the server's message shows and the card comes back with an empty field.
    const QByteArray secret =
        fake_totp::fromBase32(QUrlQuery(QUrl(address)).queryItemValue("secret"));
    const QString code = fake_totp::code(secret, QDateTime::currentSecsSinceEpoch());
    const QString wrong = QString::number((code.toInt() + 500000) % 1000000).rightJustified(6, '0');
    QQuickItem* field = f.shown("mfaCodeField");
    QVERIFY(field);
    QVERIFY(f.workEnded());
    QTRY_VERIFY(field->hasActiveFocus());
    f.typeText(wrong + "9");  // the seventh character is refused
    QCOMPARE(field->property("text").toString(), wrong);
    QTest::keyClick(f.main->window, Qt::Key_Return);
    QTRY_VERIFY(!f.controller()->errorText().isEmpty());
    QTRY_VERIFY(f.shown("mfaError"));
    QTRY_VERIFY(f.shown("mfaCodeField"));
    QCOMPARE(f.shown("mfaCodeField")->property("text").toString(), QString());

    // Pasted with blanks around it, or auto-typed, the code stays whole and Enter sends it.
    QVERIFY(f.workEnded());
    QTRY_VERIFY(f.shown("mfaCodeField")->hasActiveFocus());
    if (autoTyped) {
      KeySpeed::play(f.main->window, KeySpeed::keysOf(code, KeySpeed::Shape{25}, Qt::Key_Return));
      QVERIFY(KeySpeed::handedOn(f.main->window));
    } else {
      QGuiApplication::clipboard()->setText(" " + code + " ");
      QTest::keyClick(f.main->window, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(f.shown("mfaCodeField")->property("text").toString(), code);
      QTest::keyClick(f.main->window, Qt::Key_Return);
    }
    QTRY_VERIFY(f.shown("mfaBackupCodesCard"));
    QVERIFY(!f.shown("mfaEnrollCard"));
    QCOMPARE(f.controller()->backupCodes().size(), 10);
    QCOMPARE(f.shown("mfaSuccess")->property("text").toString(), S::of().mfaEnrollSuccess());
    QCOMPARE(f.shown("mfaStatusText")->property("text").toString(), S::of().mfaEnabled());
    f.saveShots(layout + "_codes");

    f.click("mfaDisableButton");
    QTRY_VERIFY(f.shown("confirmAccept"));
    f.click("confirmAccept");
    QTRY_VERIFY(f.shown("mfaStartEnroll"));
    QVERIFY(!f.shown("mfaBackupCodesCard"));
    QCOMPARE(f.shown("mfaSuccess")->property("text").toString(), S::of().mfaDisableSuccess());
  }
};

QTEST_MAIN(TestMfaPage)
#include "tst_mfa_page.moc"
