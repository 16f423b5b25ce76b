#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"

namespace {

// The consumables page makes its own state (ConsumablePageController) over the registry's
// consumable repository.
const PageBindingRegistration consumablePage(
    QStringLiteral("consumable"),
    PageBinding{AppUrls::url(AppUrls::ConsumablePage), {}, {}, {}, {}});

}  // namespace
