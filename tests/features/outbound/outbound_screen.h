#pragma once

#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

#include "core/outbox/outbox_service.h"
#include "core/product/product_name_resolver.h"
#include "features/consumable/data/consumable_repository_impl.h"
#include "features/dashboard/data/dashboard_repository_impl.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/serial/data/serial_repository_impl.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"

inline const QString kPickings = QStringLiteral("stockPickings");

// The application's window on the outbound page, over the demo server's pickings, or over
// `repository` when one is given. The dashboard has its data only with `dashboard` (its loads
// would otherwise still run when a test ends).
struct OutboundScreen : DemoAppWindow {
  explicit OutboundScreen(int width, Brightness brightness = Brightness::Light,
                          const QString& locale = QStringLiteral("zh_CN"),
                          std::unique_ptr<OutboundRepository> repository = nullptr,
                          bool dashboard = false)
      : DemoAppWindow(width, 760, brightness, locale,
                      [this, dashboard,
                       held = std::make_shared<std::unique_ptr<OutboundRepository>>(
                           std::move(repository))](DemoClient& c) {
                        ServiceRegistry& r = c.registry();
                        if (dashboard)
                          r.registerLazySingleton<DashboardRepository>(
                              [registry = &r] { return createDashboardRepositoryImpl(*registry); });
                        if (*held) {
                          r.registerSingleton<OutboundRepository>(std::move(*held));
                          return;
                        }
                        openOutbox(c);
                        r.registerLazySingleton<OutboundRepository>(
                            [registry = &r] { return createOutboundRepositoryImpl(*registry); });
                        // What the card's sheets use.
                        r.registerLazySingleton<ConsumableRepository>(
                            [registry = &r] { return createConsumableRepositoryImpl(*registry); });
                        r.registerLazySingleton<SerialRepository>(
                            [registry = &r] { return createSerialRepositoryImpl(*registry); });
                        r.registerLazySingleton<ProductNameResolver>(
                            [registry = &r] { return createProductNameResolver(*registry); });
                      }) {}

  bool wide() const { return window->width() >= 900; }
  QQuickItem* scanField() const {
    return present(wide() ? QStringLiteral("outboundScanFieldWide")
                          : QStringLiteral("outboundScanFieldNarrow"));
  }
  QQuickItem* card() const {
    return present(wide() ? QStringLiteral("outboundCardWide")
                          : QStringLiteral("outboundCardNarrow"));
  }
  QString cardNumber() const {
    QQuickItem* c = card();
    QQuickItem* number = c ? itemNamed(c, QStringLiteral("outboundCardNumber")) : nullptr;
    return number ? number->property("text").toString() : QString();
  }
  OutboundPageController* controller() const {
    QQuickItem* field = scanField();
    return field ? field->property("controller").value<OutboundPageController*>() : nullptr;
  }
  QString stateOnServer(qint64 id) {
    return client.server().store().find(kPickings, id)->value("derivedState").toString();
  }
  int listCalls() { return calls(QStringLiteral("GET"), QStringLiteral("/app/v1/stock-pickings")); }
  // Presses the named button once it can be pressed (sheets slide in from below).
  bool press(const QString& name) { return clickShown(name, true); }
  // The rows of a table of the demo server that belong to picking `id`.
  QList<QJsonObject> ofPicking(const QString& table, qint64 id) {
    QList<QJsonObject> rows;
    for (const QJsonValue& v : client.server().store().all(table))
      if (v.toObject().value(QStringLiteral("pickingId")).toString() == QString::number(id))
        rows << v.toObject();
    return rows;
  }
  // Whether the keyboard focus lies in a dialog or sheet of the window's overlay, not on a page.
  bool focusInOverlay() const {
    QQuickItem* focused = window->activeFocusItem();
    QQuickItem* pages = itemNamed(window->contentItem(), QStringLiteral("pages"));
    return focused && pages && !pages->isAncestorOf(focused) && focused != pages &&
           focused != window->contentItem();
  }
  // Scans a picking number as a keyboard-wedge scanner does (into whatever has the focus) and
  // waits until its card shows; false when it never does.
  bool scan(const QString& number) {
    typeKeys(number, true);
    return QTest::qWaitFor([&] { return cardNumber() == number; }, kWaitMs);
  }
  // Tabs to the card's button of that name and presses Enter, once it is enabled; false when it
  // never is.
  bool pressByKeys(const QString& name) {
    QQuickItem* button = nullptr;
    if (!QTest::qWaitFor(
            [&] {
              return (button = itemNamed(card(), name, true)) && button->isEnabled() && idle();
            },
            kWaitMs))
      return false;
    button->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    return true;
  }
  // Goes to the page and waits until its recent pickings are there.
  bool open(const QString& location = QStringLiteral("/wms/outbound")) {
    app->router()->go(location);
    const bool ok =
        QTest::qWaitFor([this] { return controller() && !controller()->loading(); }, kWaitMs);
    // A page that cannot be built says why in the error placeholder, not among the warnings.
    if (QQuickItem* error = present(QStringLiteral("errorMessage")))
      warnings << error->property("text").toString();
    return ok;
  }
};
