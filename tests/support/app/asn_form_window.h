#pragma once

#include <QJsonObject>

#include "core/navigation/return_refresh_notifier.h"
#include "core/outbox/outbox_service.h"
#include "core/product/product_name_resolver.h"
#include "features/asn/data/asn_repository_impl.h"
#include "features/serial/data/serial_repository_impl.h"
#include "support/app/form_window.h"

// The application's window with the notice and serial repositories over the demo server, the
// offline queue in a folder of its own and the return-refresh notifier. Nothing drains the queue
// on its own: a test drains it when the server is back, as the replayer would.
struct AsnFormWindow : FormWindow {
  explicit AsnFormWindow(int width, Brightness brightness = Brightness::Light,
                         const QString& locale = QStringLiteral("en_US"), int height = 800)
      : FormWindow(width, height, brightness, locale, [this](DemoClient& c) {
          ServiceRegistry& r = c.registry();
          r.registerSingleton(std::make_unique<ReturnRefreshNotifier>());
          openOutbox(c);
          r.registerLazySingleton<SerialRepository>(
              [registry = &r] { return createSerialRepositoryImpl(*registry); });
          r.registerLazySingleton<AsnRepository>(
              [registry = &r] { return createAsnRepositoryImpl(*registry); });
          r.registerLazySingleton<ProductNameResolver>(
              [registry = &r] { return createProductNameResolver(*registry); });
        }) {}

  // The notice of that number as the server holds it.
  QJsonObject asn(const QString& number) {
    return *client.server().store().findBy(QStringLiteral("asns"), QStringLiteral("asnNumber"),
                                           number);
  }
  OutboxService& outbox() { return client.registry().get<OutboxService>(); }
  // Whether a sheet is open, or still sliding in or out.
  bool sheetOpen() const { return present(QStringLiteral("asnSheetSubmit")) != nullptr; }
  // Waits until nothing loads and no sheet is open.
  bool settled() {
    return DemoAppWindow::settled({"asnLoading", "asnDetailLoading", "asnSheetSubmit"});
  }
};
