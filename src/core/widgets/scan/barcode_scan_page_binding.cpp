#include "app_router/app_urls.h"
#include "app_router/page_binding.h"

namespace {

// The camera scan page; it makes its own state (BarcodeScanPageController) and releases the
// camera when it leaves.
const PageBindingRegistration scanPage(QStringLiteral("scan"),
                                       PageBinding{
                                           AppUrls::url(AppUrls::BarcodeScanPage), {}, {}, {}, {}});

}  // namespace
