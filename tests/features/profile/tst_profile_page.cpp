/*
 * Drives the profile page in a real Quick window against the demo server. PageFixture registers a
 * profile repository and a fake camera, registers the demo app and, in `openAs`, logs in, opens a
 * 1280x800 window and routes to /profile, waiting until the page's controller has finished
 * loading. Tests find items by name, either below the content item or from the root (where dialogs
 * are), type as a person, click, and check visible text. Screenshots are saved only when
 * TARVOLT_SCREENSHOT_DIR is set. One test switches language, theme and window width; the other
 * edits the nickname, binds a mobile number, changes the password, signs out and signs in again.
 */
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/erp_app.h"
#include "app_router/create_app_router.h"
#include "app_router/page_entry.h"
#include "core/camera/camera_facility.h"
#include "core/preference/user_preference_cache.h"
#include "core/repositories/user_auth_cache.h"
#include "core/themes/app_theme_cubit.h"
#include "core/themes/theme_controller.h"
#include "core/themes/theme_services.h"
#include "features/auth/domain/auth_repository.h"
#include "features/profile/data/profile_repository_impl.h"
#include "features/profile/presentation/profile_page_controller.h"
#include "l10n/s.h"
#include "support/app/click_item.h"
#include "support/app/demo_app.h"
#include "support/app/item_search.h"
#include "support/app/main_window.h"
#include "support/app/stack_idle.h"
#include "support/camera/fake_camera_facility.h"
#include "support/scan/wedge_scan.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

namespace {

// The whole window against the demo server, with the root object's language and theme wiring.
struct PageFixture {
  DemoClient client;
  ERPApp* app = nullptr;
  std::unique_ptr<MainWindow> main;

  // The services are registered before `registerDemoApp`. The profile repository is built from the
  // registry the first time it is requested.
  PageFixture() {
    ServiceRegistry& r = client.registry();
    r.registerLazySingleton<ProfileRepository>([&r] { return createProfileRepository(r); });
    r.registerSingleton<CameraFacility>(std::make_unique<FakeCameraFacility>());
    app = &registerDemoApp(client);
  }

  // The login is awaited before the window is built. The final wait holds until the profile page's
  // controller exists and has stopped loading.
  void openAs(const QString& user, const QString& password, const QString& tenant) {
    awaitTask(client.registry().get<AuthRepository>().login({user, password, tenant}));
    main = std::make_unique<MainWindow>(*app->router(), app->snackBars(), app->modals());
    QVERIFY(main->window);
    main->window->resize(1280, 800);
    QVERIFY(QTest::qWaitForWindowExposed(main->window, kWaitMs));
    app->router()->go("/profile");
    QTRY_VERIFY(controller() && !controller()->loading());
  }

  // Scans the router's page entries for an open "profile" entry. Returns nullptr before the page
  // is routed to, or once its entry is closed.
  ProfilePageController* controller() {
    for (PageEntry* entry : app->router()->findChildren<PageEntry*>()) {
      if (entry->name() == QLatin1String("profile") && !entry->isClosed())
        return qobject_cast<ProfilePageController*>(entry->holder());
    }
    return nullptr;
  }

  // Searches only below the content item, so dialog items are not found here.
  QQuickItem* shown(const QString& name) {
    return itemNamed(main->window->contentItem(), name, true);
  }
  // Dialogs live in the window's overlay: search from the window's root item.
  QQuickItem* overlayItem(const QString& name) {
    QQuickItem* root = main->window->contentItem();
    while (root->parentItem()) root = root->parentItem();
    return itemNamed(root, name, true);
  }

  void click(QQuickItem* item) { clickItem(item); }

  // The field gets focus first, so the typed key events land in it.
  void type(const QString& field, const QString& text) {
    QQuickItem* item = overlayItem(field);
    QVERIFY(item);
    item->forceActiveFocus();
    typeText(text);
  }
  void typeText(const QString& text) { typeAsPerson(main->window, text); }

  // Without the directory, nothing is waited for and nothing is saved.
  void saveShot(const QString& name) {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QTest::qWait(400);  // the theme's cross-fade and the pictures
    QVERIFY(main->window->grabWindow().save(dir + QStringLiteral("/profile_") + name + ".png"));
  }

  bool textShown(const QString& text) {
    QQuickItem* root = main->window->contentItem();
    while (root->parentItem()) root = root->parentItem();
    return textBelow(root, text);
  }
  // An invisible item and everything below it are skipped. The "text" property must match exactly.
  static bool textBelow(QQuickItem* item, const QString& text) {
    if (!item->isVisible()) return false;
    if (item->property("text").toString() == text) return true;
    for (QQuickItem* child : item->childItems())
      if (textBelow(child, text)) return true;
    return false;
  }
};

}  // namespace

// The profile page in a real window against the demo server.
class TestProfilePage : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() {
    // Any warning matching the profile pattern fails the running test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("features/profile|Profile")));
  }

  void showsTheProfileAndSwitchesTheWholeUi() {
    PageFixture f;
    // Logs in as admin with an empty tenant.
    f.openAs("admin", "admin123", "");
    QCOMPARE(f.controller()->errorKey(), QString());
    QTRY_VERIFY(f.textShown("Admin"));
    QVERIFY(f.textShown(S::of().themeColor()));
    QVERIFY(f.textShown("Tarvolt WMS v1.0.0+1"));
    // The demo server's picture for this user arrives.
    QQuickItem* avatar = f.shown("profileAvatar");
    QVERIFY(avatar);
    QVERIFY(f.shown("deleteAvatarButton"));
    f.saveShot("wide_zh_light");

    // As the following checks show, language 1 gives English text and theme mode 2 gives the dark
    // theme.
    f.controller()->chooseLanguage(1);
    f.controller()->chooseThemeMode(2);
    QTRY_VERIFY(f.textShown("Theme Color"));
    QVERIFY(!f.textShown("主题色"));
    QVERIFY(f.textShown("中文"));
    QTRY_VERIFY(f.client.registry().get<ThemeController>().isDark());
    f.saveShot("wide_en_dark");
    // At this narrow width the app bar is expected to appear.
    f.main->window->resize(420, 860);
    QTRY_VERIFY(f.shown("scaffoldAppBar"));
    f.saveShot("narrow_en_dark");
    // Language 0 and theme mode 1 are restored before the last screenshot.
    f.controller()->chooseLanguage(0);
    f.controller()->chooseThemeMode(1);
    f.saveShot("narrow_zh_light");
  }

  // Nickname, a bound mobile number and a new password, through the page's own dialogs.
  void editBindAndChangePassword() {
    PageFixture f;
    // This user starts with no picture, so there is no delete button.
    f.openAs("picker", "picker123", "DEMO");
    QVERIFY(!f.shown("deleteAvatarButton"));
    QVERIFY(f.textShown("\u2014"));  // no mobile number yet

    f.click(f.shown("editInfoButton"));
    QTRY_VERIFY(f.overlayItem("nicknameField"));
    QQuickItem* nickname = f.overlayItem("nicknameField");
    // A blank nickname would change nothing: the dialog refuses it.
    nickname->setProperty("text", QString());
    f.type("nicknameField", "  ");
    QTRY_VERIFY(nickname->property("hasError").toBool());
    QVERIFY(!f.overlayItem("editInfoConfirm")->isEnabled());
    // Return while the nickname is invalid leaves the dialog open.
    QTest::keyClick(f.main->window, Qt::Key_Return);
    QVERIFY(waitForStackIdle(f.main->window));
    QVERIFY(f.overlayItem("nicknameField"));
    nickname->setProperty("text", QString());
    f.type("nicknameField", "Xiao Li");
    QVERIFY(!nickname->property("hasError").toBool());
    f.saveShot("edit_dialog");
    // Enter in the last field saves, as the button does.
    f.overlayItem("realnameField")->forceActiveFocus();
    QTest::keyClick(f.main->window, Qt::Key_Return);
    QTRY_VERIFY(f.textShown("Xiao Li"));

    QTRY_VERIFY(f.shown("mobileRow") && f.shown("mobileRow")->isEnabled());
    f.click(f.shown("mobileRow"));
    QTRY_VERIFY(f.overlayItem("contactField"));
    f.type("contactField", "13700000007");
    f.click(f.overlayItem("sendCodeButton"));
    // Counting down once the code was sent.
    QTRY_COMPARE(f.overlayItem("sendCodeButton")->property("text").toString(),
                 S::of().profileResendIn(60));
    QVERIFY(!f.overlayItem("sendCodeButton")->isEnabled());
    // The code field keeps only its first six characters.
    f.type("codeField", "1234567");  // the seventh character is refused
    QCOMPARE(f.overlayItem("codeField")->property("text").toString(), QString("123456"));
    f.saveShot("contact_dialog");
    f.click(f.overlayItem("contactConfirm"));
    QTRY_VERIFY(!f.overlayItem("contactConfirm"));
    QTRY_VERIFY(f.textShown("13700000007"));

    QTRY_VERIFY(f.shown("changePasswordRow") && f.shown("changePasswordRow")->isEnabled());
    f.click(f.shown("changePasswordRow"));
    QTRY_VERIFY(f.overlayItem("passwordConfirm"));
    // Confirming with every field empty shows the hint and leaves the dialog open.
    f.click(f.overlayItem("passwordConfirm"));  // empty: the messages, the dialog stays
    QTRY_VERIFY(f.textShown(S::of().passwordHint()));
    QVERIFY(f.overlayItem("passwordConfirm"));
    f.saveShot("password_dialog");
    QList<QQuickItem*> fields;
    for (const char* name : {"currentPasswordField", "newPasswordField", "confirmPasswordField"})
      fields << f.overlayItem(name);
    const QStringList texts{"picker123", "picker456", "picker456"};
    for (int i = 0; i < 3; ++i) {
      QVERIFY(fields[i]);
      // The text input is the field item's first child, and that is what must get focus.
      auto* input = fields[i]->childItems().first();
      input->forceActiveFocus();
      f.typeText(texts[i]);
    }
    f.click(f.overlayItem("passwordConfirm"));
    QTRY_VERIFY(!f.overlayItem("passwordConfirm"));
    QTRY_COMPARE(f.app->snackBars()->text(), S::of().profilePasswordChanged());
    // Changing the password leaves the session logged in.
    QVERIFY(f.client.tokens().loginState());

    // Sign out through the page, then in again with the new password.
    QTRY_VERIFY(f.shown("logoutRow") && f.shown("logoutRow")->isEnabled());
    f.click(f.shown("logoutRow"));
    QTRY_VERIFY(f.overlayItem("confirmAccept"));
    f.click(f.overlayItem("confirmAccept"));
    // Confirming the sign-out routes the app to /login.
    QTRY_COMPARE(f.app->router()->location(), QString("/login"));
    auto& auth = f.client.registry().get<AuthRepository>();
    awaitTask(auth.login({"picker", "picker456", "DEMO"}));
    QVERIFY(f.client.tokens().loginState());
  }
};

QTEST_MAIN(TestProfilePage)
#include "tst_profile_page.moc"
