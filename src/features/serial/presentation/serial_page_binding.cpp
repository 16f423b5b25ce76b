#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"

namespace {

// The serial look-up page makes its own state (SerialPageController) over the registry's serial
// repository.
const PageBindingRegistration serialPage(QStringLiteral("serial"),
                                         PageBinding{
                                             AppUrls::url(AppUrls::SerialPage), {}, {}, {}, {}});

}  // namespace
