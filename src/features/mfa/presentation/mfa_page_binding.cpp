#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/widgets/app_window.h"
#include "core/widgets/ui_steps.h"
#include "features/mfa/data/mfa_repository_impl.h"
#include "features/mfa/presentation/mfa_page_controller.h"

namespace {

std::unique_ptr<StateHolder> makeController(PageEntry&) {
  ServiceRegistry& registry = ServiceRegistry::current();
  AppWindow* app = registry.find<AppWindow>();
  // The page keeps a repository of its own, made at its first call.
  MfaPageController::Parts parts{[&registry] { return createMfaRepositoryImpl(registry); },
                                 app ? app->uiSteps() : nullptr};
  return std::make_unique<MfaPageController>(std::move(parts));
}

// The multi-factor settings page: reads the status as soon as it opens.
const PageBindingRegistration mfaPage(QStringLiteral("mfa"),
                                      PageBinding{
                                          AppUrls::url(AppUrls::MfaPage),
                                          makeController,
                                          [](QObject& holder, PageEntry&) {
                                            static_cast<MfaPageController&>(holder).reload();
                                          },
                                          {},
                                          {}});

}  // namespace
