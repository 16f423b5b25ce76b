#include "app_router/page_binding.h"

namespace {

// The camera scan page; it makes its own state (BarcodeScanPageController) and releases the
// camera when it leaves.
const PageBindingRegistration scanPage(
    QStringLiteral("scan"),
    PageBinding{QUrl(QStringLiteral("qrc:/Tarvolt/core/widgets/scan/BarcodeScanPage.qml")),
                {},
                {},
                {},
                {}});

}  // namespace
