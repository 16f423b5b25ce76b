#pragma once

#include <QJsonObject>

#include "core/navigation/return_refresh_notifier.h"
#include "features/rma/data/rma_repository_impl.h"
#include "support/app/form_window.h"

// The application's window with the returns repository over the demo server and the
// return-refresh notifier.
struct RmaFormWindow : FormWindow {
  explicit RmaFormWindow(int width, Brightness brightness = Brightness::Light,
                         const QString& locale = QStringLiteral("en_US"), int height = 800)
      : FormWindow(width, height, brightness, locale, [](DemoClient& c) {
          ServiceRegistry& r = c.registry();
          r.registerSingleton(std::make_unique<ReturnRefreshNotifier>());
          r.registerLazySingleton<RmaRepository>(
              [registry = &r] { return createRmaRepositoryImpl(*registry); });
        }) {}

  // The return of that number as the server holds it.
  QJsonObject rma(const QString& number) {
    return *client.server().store().findBy(QStringLiteral("rmas"), QStringLiteral("rmaNumber"),
                                           number);
  }
  // Waits until nothing loads, so that no answer is on its way when the screen goes.
  bool settled() { return DemoAppWindow::settled({"rmaLoading", "rmaDetailLoading"}); }
};
