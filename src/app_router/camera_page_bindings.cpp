#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "core/camera/camera_facility.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/widgets/scan/barcode_scan_page_controller.h"
#include "core/widgets/scan/camera_capture_page.h"
#include "core/widgets/scan/camera_capture_page_controller.h"

namespace {

// The camera scan page: a BarcodeScanPageController over the registry's cameras for each
// visit; the page starts it once its preview is there, and it releases the camera when the page
// leaves.
const PageBindingRegistration scanPage(QStringLiteral("scan"),
                                       PageBinding{
                                           AppUrls::url(AppUrls::BarcodeScanPage),
                                           [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                                             return std::make_unique<BarcodeScanPageController>(
                                                 ServiceRegistry::current().find<CameraFacility>(),
                                                 &entry);
                                           },
                                           {},
                                           {},
                                           {}});

// The capture page has no route: it is pushed by its document (camera_capture_page::open) and
// bound under the document's name.
const PageBindingRegistration capturePage(
    camera_capture_page::document().fileName().section(QLatin1Char('.'), 0, 0),
    PageBinding{camera_capture_page::document(),
                [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                  return std::make_unique<CameraCapturePageController>(
                      ServiceRegistry::current().find<CameraFacility>(), &entry);
                },
                {},
                {},
                {}});

}  // namespace
