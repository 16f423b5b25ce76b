#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app_router/app_router.h"
#include "core/repositories/user_auth_cache.h"
#include "core/session/session_manager.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client.h"
#include "core/widgets/snack_bar_queue.h"
#include "features/auth/data/auth_session_renewal.h"
#include "features/auth/domain/auth_repository.h"
#include "l10n/s.h"
#include "support/app/main_window.h"
#include "support/scan/wedge_scan.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

namespace {
QQuickItem* visibleItem(QQuickWindow* window, const std::function<bool(QQuickItem*)>& test) {
  for (auto* item : window->findChildren<QQuickItem*>()) {
    if (item->isVisible() && test(item)) return item;
  }
  return nullptr;
}

// The holder of the sign-in page on screen (a page that left may linger until it is destroyed).
QObject* shownLoginHolder(QQuickWindow* window) {
  for (QQuickItem* page : window->findChildren<QQuickItem*>(QStringLiteral("loginPage"))) {
    if (page->isVisible()) return page->property("controller").value<QObject*>();
  }
  return nullptr;
}

// The ways a session ends.
enum class SignOut { profile, refusedRenewal, refusedCall };
}  // namespace

Q_DECLARE_METATYPE(SignOut)

// The sign-in page in a real engine, signing in against the demo server.
class TestLoginPage : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoClient> client;
  UserAuthCache* tokens = nullptr;

 private Q_SLOTS:
  void init() {
    client = std::make_unique<DemoClient>();
    tokens = &client->tokens();
  }
  void cleanup() { client.reset(); }

  // A sign-in that fails says why: the credentials, or a keyring that would not keep the session
  // the server granted.
  void signInWithEnterInThePasswordField_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("keyringRefuses");
    QTest::addColumn<QString>("told");
    QTest::newRow("right") << "picker123" << false << "";
    QTest::newRow("wrong") << "nope" << false << S::of().loginFailed();
    QTest::newRow("keyring refuses") << "picker123" << true << S::of().loginKeyringFailed();
  }
  void signInWithEnterInThePasswordField() {
    QFETCH(QString, password);
    QFETCH(bool, keyringRefuses);
    QFETCH(QString, told);
    client->secrets.failWrites = keyringRefuses;
    const bool signsIn = told.isEmpty();
    AppRouter::Options options;
    options.hasLogin = [this] { return tokens->hasLogin(); };
    AppRouter router(options);
    connect(tokens, &UserAuthCache::loginStateChanged, &router, &AppRouter::refresh);
    QCOMPARE(router.location(), QString("/login"));

    MainWindow main(router);
    QQuickWindow* window = main.window;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window, kWaitMs));

    QQuickItem* passwordField = nullptr;
    QTRY_VERIFY((passwordField = visibleItem(window, [](QQuickItem* i) {
                   return i->property("echoMode").toInt() == 2;  // TextInput.Password
                 })));
    QObject* form = shownLoginHolder(window);
    QVERIFY(form && form->inherits("LoginPageController"));
    form->setProperty("tenantCode", " DEMO ");
    form->setProperty("username", "picker");
    form->setProperty("password", password);

    passwordField->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);

    if (signsIn) {
      QTRY_COMPARE(router.location(), QString("/"));
      QVERIFY(tokens->loginState());
      // The signed-in frame: at this width the navigation rail beside the dashboard.
      QTRY_VERIFY(visibleItem(window, [](QQuickItem* i) { return i->objectName() == "homeRail"; }));
    } else {
      QTRY_VERIFY(visibleItem(
          window, [&](QQuickItem* i) { return i->property("text").toString() == told; }));
      QCOMPARE(router.location(), QString("/login"));
    }
  }

  // The account and password typed by a password manager's auto-type or a badge reader (10 or
  // 25 ms a key, a scanner's speed) as well as by a person, Tab from field to field and Enter
  // last: each field takes what was typed into it, whole, and the Enter in the password field
  // signs in, once; nothing is told as a scan not used.
  void signsInHoweverTheKeysCome_data() {
    QTest::addColumn<int>("gapMs");
    QTest::newRow("auto-type at 10 ms") << 10;
    QTest::newRow("auto-type at 25 ms") << 25;
    QTest::newRow("a person") << 120;
  }
  void signsInHoweverTheKeysCome() {
    QFETCH(int, gapMs);
    AppRouter::Options options;
    options.hasLogin = [this] { return tokens->hasLogin(); };
    AppRouter router(options);
    connect(tokens, &UserAuthCache::loginStateChanged, &router, &AppRouter::refresh);
    SnackBarQueue snackBars;
    MainWindow main(router, &snackBars);
    QQuickWindow* window = main.window;
    QVERIFY(window);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window, kWaitMs));
    QTRY_COMPARE(window->activeFocusItem() ? window->activeFocusItem()->property("placeholderText")
                                           : QVariant(),
                 QVariant(S::of().tenantCode()));
    client->server().clearCallLog();

    const auto gap = static_cast<unsigned long>(gapMs);
    const KeySpeed::Shape shape{gap};
    KeySpeed::play(window, KeySpeed::keysOf(QStringLiteral("DEMO"), shape, Qt::Key_Tab));
    KeySpeed::play(window, KeySpeed::keysOf(QStringLiteral("picker"), shape, Qt::Key_Tab));
    KeySpeed::play(window, KeySpeed::keysOf(QStringLiteral("picker123"), shape, Qt::Key_Return));
    QVERIFY(KeySpeed::handedOn(window));

    QTRY_COMPARE(router.location(), QString("/"));
    QVERIFY(tokens->loginState());
    QTRY_VERIFY(visibleItem(window, [](QQuickItem* i) { return i->objectName() == "homeRail"; }));
    QCOMPARE(client->server().callLog().filter(QStringLiteral("POST /app/v1/login")).size(), 1);
    QCOMPARE(snackBars.text(), QString());
  }

  // The page builds the layout of its width only; across 600 the other layout is built and shows
  // what was typed, which the page's controller holds.
  void theLayoutOfTheWidthAloneIsBuiltAndKeepsTheForm() {
    AppRouter::Options options;
    options.hasLogin = [this] { return tokens->hasLogin(); };
    AppRouter router(options);
    MainWindow main(router);
    QQuickWindow* window = main.window;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window, kWaitMs));
    auto passwordFields = [window] {
      int n = 0;
      for (auto* item : window->findChildren<QQuickItem*>())
        if (item->property("echoMode").toInt() == 2) ++n;  // TextInput.Password
      return n;
    };
    QTRY_COMPARE(passwordFields(), 1);
    QObject* form = shownLoginHolder(window);
    QVERIFY(form);
    form->setProperty("username", "picker");
    for (const int width : {400, 1000}) {
      window->resize(width, 700);
      QTRY_COMPARE(window->width(), width);
      QTRY_VERIFY(visibleItem(window, [](QQuickItem* i) {
        return i->property("placeholderText").toString() == S::of().username() &&
               i->property("text").toString() == QLatin1String("picker");
      }));
      QTRY_COMPARE(passwordFields(), 1);
    }
  }

  void signOutLeavesTheAccountAndNoPassword_data() {
    QTest::addColumn<SignOut>("path");
    QTest::addColumn<bool>("expired");
    QTest::newRow("profile's sign-out") << SignOut::profile << false;
    QTest::newRow("renewal refused") << SignOut::refusedRenewal << true;
    QTest::newRow("a call refused with 401") << SignOut::refusedCall << true;
  }
  // Whatever ends the session, the sign-in page that opens then offers the account but not the
  // password: on a shared terminal the next person must not sign in as the previous one. When the
  // session ended without the user's sign-out, the page says that it expired, once.
  void signOutLeavesTheAccountAndNoPassword() {
    QFETCH(SignOut, path);
    QFETCH(bool, expired);
    AppRouter::Options options;
    options.hasLogin = [this] { return tokens->hasLogin(); };
    AppRouter router(options);
    connect(tokens, &UserAuthCache::loginStateChanged, &router, &AppRouter::refresh);
    MainWindow main(router);
    QVERIFY(main.window);
    auto& auth = client->registry().get<AuthRepository>();
    awaitTask(auth.login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));
    QTRY_COMPARE(router.location(), QString("/"));

    std::unique_ptr<SessionManager> manager;
    FakeWmsServer::Fault refused;
    refused.status = 401;
    switch (path) {
      case SignOut::profile:
        awaitTask(auth.logout());
        break;
      case SignOut::refusedRenewal:
        client->server().scriptFault(QStringLiteral("/app/v1/refresh-token"), refused);
        // A margin longer than the token's life: the renewal is due at once.
        manager = std::make_unique<SessionManager>(*tokens, authSessionRenewal(auth), nullptr,
                                                   Clock::system(),
                                                   SessionTimings{std::chrono::hours(2)});
        manager->start();
        break;
      case SignOut::refusedCall: {
        client->server().scriptFault(QStringLiteral("/app/v1/products"), refused);
        HttpRequestOptions call;
        call.method = QStringLiteral("GET");
        call.path = QStringLiteral("/app/v1/products");
        QVERIFY_THROWS_EXCEPTION(ApiException,
                                 awaitTask(client->registry().get<HttpClient>().request(call)));
        break;
      }
    }
    QTRY_COMPARE(router.location(), QString("/login"));
    auto shownAccount = [&] {
      QObject* form = shownLoginHolder(main.window);
      return form ? form->property("username").toString() : QString();
    };
    QTRY_COMPARE(shownAccount(), QString("picker"));
    // Give a late prefill every chance to show up before looking.
    QTest::qWait(100);
    QObject* form = shownLoginHolder(main.window);
    QVERIFY(form);
    QCOMPARE(form->property("username").toString(), QString("picker"));
    QCOMPARE(form->property("password").toString(), QString());
    QVERIFY(!client->secrets.values.contains(QStringLiteral("LAST_LOGIN_PASSWORD")));
    const QString notice = S::of().loginSessionExpired();
    const bool said = visibleItem(main.window, [&](QQuickItem* i) {
                        return i->objectName() == QLatin1String("loginSessionExpired") &&
                               i->property("text").toString() == notice;
                      }) != nullptr;
    QCOMPARE(said, expired);
    QVERIFY(!tokens->takeSessionExpired());  // told once: the next visit is quiet
  }

  // The page opens with the keys in its first field still to fill, at start and after a
  // sign-out (which keeps the account), so what is typed at once goes there; the button that
  // shows the password says what it does.
  void opensWithTheKeysInTheFieldToFill() {
    AppRouter::Options options;
    options.hasLogin = [this] { return tokens->hasLogin(); };
    AppRouter router(options);
    connect(tokens, &UserAuthCache::loginStateChanged, &router, &AppRouter::refresh);
    MainWindow main(router);
    QQuickWindow* window = main.window;
    QVERIFY(window);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window, kWaitMs));
    const auto focusedHint = [window] {
      QQuickItem* focused = window->activeFocusItem();
      return focused ? focused->property("placeholderText").toString() : QString();
    };
    QTRY_COMPARE(focusedHint(), S::of().tenantCode());
    for (const char key : {'D', 'E', 'M', 'O'}) QTest::keyClick(window, key);
    QTRY_COMPARE(shownLoginHolder(window)->property("tenantCode").toString(), QString("DEMO"));

    QQuickItem* eye = visibleItem(
        window, [](QQuickItem* i) { return i->objectName() == QLatin1String("passwordEye"); });
    QVERIFY(eye);
    const auto spokenName = [eye] {
      for (QObject* child : eye->children())
        if (child->inherits("QQuickAccessibleAttached")) return child->property("name").toString();
      return QString();
    };
    QCOMPARE(spokenName(), S::of().passwordShow());
    QMetaObject::invokeMethod(eye, "clicked");
    QTRY_COMPARE(spokenName(), S::of().passwordHide());

    auto& auth = client->registry().get<AuthRepository>();
    awaitTask(auth.login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));
    QTRY_COMPARE(router.location(), QString("/"));
    awaitTask(auth.logout());
    QTRY_COMPARE(router.location(), QString("/login"));
    QTRY_COMPARE(shownLoginHolder(window)->property("username").toString(), QString("picker"));
    const bool tenantKept = !shownLoginHolder(window)->property("tenantCode").toString().isEmpty();
    QTRY_COMPARE(focusedHint(), tenantKept ? S::of().password() : S::of().tenantCode());
  }
};

QTEST_MAIN(TestLoginPage)
#include "tst_login_page.moc"
