#include "app_router/create_app_router.h"

#include "app_router/app_router.h"

AppRouter* createAppRouter(QObject* parent) {
  AppRouter::Options options;
  options.hasLogin = [] { return false; };
  return new AppRouter(std::move(options), parent);
}
