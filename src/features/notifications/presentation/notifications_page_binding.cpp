#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/widgets/app_window.h"
#include "core/widgets/sheet_bindings.h"
#include "features/notifications/presentation/notifications_page_controller.h"

namespace {

// The notifications page shows the application's one inbox through a holder of its own, which
// borrows the inbox: opening the page loads nothing, and leaving it leaves the inbox as it is.
const PageBindingRegistration notificationsPage(
    QStringLiteral("notifications"),
    PageBinding{AppUrls::url(AppUrls::NotificationsPage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  AppWindow* window = ServiceRegistry::current().find<AppWindow>();
                  return std::make_unique<NotificationsPageController>(
                      &locate<InboxCubit>(), window ? window->uiSteps() : nullptr);
                },
                {},
                {},
                {}});

const SheetRegistration notificationSheet(QStringLiteral("notifications.detail"),
                                          AppUrls::url(AppUrls::NotificationSheet));

}  // namespace
