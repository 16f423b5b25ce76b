#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"

namespace {

// The camera scan page; it makes its own state (BarcodeScanPageController) and releases the
// camera when it leaves.
const PageBindingRegistration scanPage(QStringLiteral("scan"),
                                       PageBinding{
                                           AppUrls::url(AppUrls::BarcodeScanPage), {}, {}, {}, {}});

}  // namespace
