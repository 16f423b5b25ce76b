#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/widgets/sheet_bindings.h"
#include "features/notifications/presentation/inbox_cubit.h"

namespace {

// The notifications page shows the application's one inbox; leaving the page leaves it open.
const PageBindingRegistration notificationsPage(
    QStringLiteral("notifications"), PageBinding{AppUrls::url(AppUrls::NotificationsPage),
                                                 {},
                                                 {},
                                                 []() -> QObject* { return &locate<InboxCubit>(); },
                                                 {}});

const SheetRegistration notificationSheet(QStringLiteral("notifications.detail"),
                                          AppUrls::url(AppUrls::NotificationSheet));

}  // namespace
