#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "app/app_entry.h"
#include "app_router/app_router.h"
#include "core/config/environments.h"
#include "core/repositories/user_auth_cache.h"
#include "core/repositories/user_login_cache.h"
#include "core/transport/http/http_client.h"
#include "core/transport/http/http_client_transport.h"
#include "features/auth/data/auth_repository_impl.h"
#include "l10n/s.h"
#include "support/fake_server/fake_wms_server.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/test_registry.h"

namespace {
const QByteArray kKey = "TarvoltDemoKey16";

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

  std::unique_ptr<FakeWmsServer> server;
  std::unique_ptr<MemoryPreferenceStore> prefs;
  std::unique_ptr<MemorySecretStore> secrets;
  std::unique_ptr<HttpClientTransport> transport;
  std::unique_ptr<ScopedTestRegistry> registry;
  UserAuthCache* tokens = nullptr;

 private Q_SLOTS:
  void init() {
    FakeWmsServer::Options options;
    options.aesKey = kKey;
    server = std::make_unique<FakeWmsServer>(options);
    Environments::setValuesForTesting({{"API_BASE_URL", server->baseUrl()},
                                       {"SSE_URL", server->eventUrl()},
                                       {"AES_KEY", QString::fromLatin1(kKey)},
                                       {"CONNECTION_TIMEOUT", "5"},
                                       {"RECEIVE_TIMEOUT", "10"}});
    prefs = std::make_unique<MemoryPreferenceStore>();
    secrets = std::make_unique<MemorySecretStore>();
    registry = std::make_unique<ScopedTestRegistry>();
    auto& r = **registry;
    auto cache = std::make_unique<UserAuthCache>(*prefs, *secrets);
    tokens = cache.get();
    r.registerSingleton(std::move(cache));
    r.registerSingleton(std::make_unique<UserLoginCache>(*prefs, *secrets));
    awaitTask(tokens->init());
    r.registerSingleton(createHttpClient());
    transport = std::make_unique<HttpClientTransport>(r.get<HttpClient>());
    r.registerSingleton(std::make_unique<ApiClient>(*transport));
    r.registerLazySingleton<AuthRepository>([] { return createAuthRepositoryImpl(); });
  }
  void cleanup() {
    registry.reset();
    transport.reset();
    secrets.reset();
    prefs.reset();
    server.reset();
  }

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

    QQmlApplicationEngine engine;
    app_entry::prepareEngine(engine);
    engine.setInitialProperties({{"router", QVariant::fromValue(&router)}});
    engine.load(app_entry::mainDocument());
    QVERIFY(!engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    window->show();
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
