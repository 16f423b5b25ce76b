#include "core/widgets/scan/camera_capture_page.h"

#include "app_router/app_router.h"
#include "app_router/app_urls.h"

namespace camera_capture_page {

QUrl document() {
  return AppUrls::url(AppUrls::CameraCapturePage);
}

QCoro::Task<std::optional<QString>> open(AppRouter& router, CameraDescription camera) {
  const QVariant result = co_await router.pushPage(document(), QVariant::fromValue(camera));
  const QString file = result.toString();
  if (file.isEmpty()) co_return std::nullopt;
  co_return file;
}

}  // namespace camera_capture_page
