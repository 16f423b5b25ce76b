#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app_router/app_router.h"
#include "core/repositories/user_auth_cache.h"
#include "l10n/s.h"
#include "support/app/main_window.h"
#include "support/session/demo_client.h"

namespace {
QQuickItem* visibleItem(QQuickWindow* window, const std::function<bool(QQuickItem*)>& test) {
  for (auto* item : window->findChildren<QQuickItem*>()) {
    if (item->isVisible() && test(item)) return item;
  }
  return nullptr;
}
}  // namespace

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

  void signInWithEnterInThePasswordField_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signsIn");
    QTest::newRow("right") << "picker123" << true;
    QTest::newRow("wrong") << "nope" << false;
  }
  void signInWithEnterInThePasswordField() {
    QFETCH(QString, password);
    QFETCH(bool, signsIn);
    AppRouter::Options options;
    options.hasLogin = [this] { return tokens->hasLogin(); };
    AppRouter router(options);
    connect(tokens, &UserAuthCache::loginStateChanged, &router, &AppRouter::refresh);
    QCOMPARE(router.location(), QString("/login"));

    MainWindow main(router);
    QQuickWindow* window = main.window;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QQuickItem* passwordField = nullptr;
    QTRY_VERIFY((passwordField = visibleItem(window, [](QQuickItem* i) {
                   return i->property("echoMode").toInt() == 2;  // TextInput.Password
                 })));
    QObject* form = nullptr;
    for (QObject* o : window->findChildren<QObject*>())
      if (o->inherits("LoginForm")) form = o;
    QVERIFY(form && form->inherits("LoginForm"));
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
      const QString failed = S::of().loginFailed();
      QTRY_VERIFY(visibleItem(
          window, [&](QQuickItem* i) { return i->property("text").toString() == failed; }));
      QCOMPARE(router.location(), QString("/login"));
    }
  }
};

QTEST_MAIN(TestLoginPage)
#include "tst_login_page.moc"
