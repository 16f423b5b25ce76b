#pragma once

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/app_entry.h"
#include "app_router/app_router.h"
#include "core/widgets/modal_requests.h"
#include "core/widgets/snack_bar_queue.h"

// The application's main document in a real engine, following `router` (and showing the snack
// bars of `snackBars` and the dialogs and sheets of `modals` when given), shown.
struct MainWindow {
  explicit MainWindow(AppRouter& router, SnackBarQueue* snackBars = nullptr,
                      ModalRequests* modals = nullptr) {
    app_entry::prepareEngine(engine);
    engine.setInitialProperties({{"router", QVariant::fromValue(&router)},
                                 {"snackBars", QVariant::fromValue(snackBars)},
                                 {"modals", QVariant::fromValue(modals)}});
    engine.load(app_entry::mainDocument());
    if (!engine.rootObjects().isEmpty())
      window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window) window->show();
  }

  QQmlApplicationEngine engine;
  // None when the document did not load.
  QQuickWindow* window = nullptr;
};
