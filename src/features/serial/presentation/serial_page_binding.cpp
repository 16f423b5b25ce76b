/*
 * Registers the page named "serial" at the serial page's address, with a factory that makes a new
 * SerialPageController on each visit. The controller gets the registry's serial repository and a
 * session function drawn from the registered UserAuthCache.
 */
#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/serial/domain/serial_repository.h"
#include "features/serial/presentation/serial_page_controller.h"

namespace {

// The serial look-up page: a SerialPageController over the registry's serial repository for
// each visit.
const PageBindingRegistration serialPage(
    QStringLiteral("serial"),
    PageBinding{
        AppUrls::url(AppUrls::SerialPage),
        [](PageEntry&) -> std::unique_ptr<StateHolder> {
          // Each visit builds its own controller, so the field, the shown record and the history
          // start empty every time.
          return std::make_unique<SerialPageController>(
              locate<SerialRepository>(),
              RequestGenerations::sessionOf(ServiceRegistry::current().find<UserAuthCache>()));
        },
        {},
        {},
        {}});

}  // namespace
