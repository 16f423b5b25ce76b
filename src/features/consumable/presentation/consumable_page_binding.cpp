#include "app_router/app_urls.h"
#include "app_router/page_binding.h"

namespace {

// The consumables page makes its own state (ConsumablePageController) over the registry's
// consumable repository.
const PageBindingRegistration consumablePage(
    QStringLiteral("consumable"),
    PageBinding{AppUrls::url(AppUrls::ConsumablePage), {}, {}, {}, {}});

}  // namespace
