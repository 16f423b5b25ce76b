/*
 * Drives a session kept in memory through sign-in, sign-out and sign-in again, and checks that the
 * router built from it moves between "/login" and "/" as the stored tokens change.
 */
#include <QtTest>

#include "app_router/app_router.h"
#include "app_router/create_app_router.h"
#include "core/repositories/user_auth_cache.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"

// The application's router follows the session: signing in leaves the sign-in page for "/",
// signing out anywhere goes back to it.
class TestCreateAppRouter : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void followsTheSession() {
    MemoryPreferenceStore preferences;
    MemorySecretStore secrets;
    UserAuthCache session(preferences, secrets);
    // The session is initialised before the router is made; with no tokens stored, the router
    // starts at the sign-in page.
    awaitTask(session.init());
    std::unique_ptr<AppRouter> router(createAppRouter(session, nullptr));
    QCOMPARE(router->location(), "/login");

    awaitTask(session.saveAuthInfo(makeTestJwt({{"uid", "7"}}), QStringLiteral("refresh")));
    QCOMPARE(router->location(), "/");

    router->go("/wms/asn/detail/5");
    // Signing out from a deep page also has to empty branch stack 2, so the next sign-in lands on
    // "/" and not on the old detail page.
    awaitTask(session.clearTokens());
    QCOMPARE(router->location(), "/login");
    QCOMPARE(router->branchStack(2)->depth(), 0);

    awaitTask(session.saveAuthInfo(makeTestJwt({{"uid", "7"}}), QStringLiteral("refresh")));
    QCOMPARE(router->location(), "/");
  }
};

QTEST_GUILESS_MAIN(TestCreateAppRouter)
#include "tst_create_app_router.moc"
