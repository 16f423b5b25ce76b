/*
 * Builds the router over the session's login state and reruns its redirect rule on each login
 * change; the lambda keeps a reference to the session.
 */
#include "app_router/create_app_router.h"

#include "app_router/app_router.h"
#include "core/repositories/user_auth_cache.h"

AppRouter* createAppRouter(UserAuthCache& session, QObject* parent) {
  AppRouter::Options options;
  options.hasLogin = [&session] { return session.hasLogin(); };
  auto* router = new AppRouter(std::move(options), parent);
  QObject::connect(&session, &UserAuthCache::loginStateChanged, router, &AppRouter::refresh);
  return router;
}
