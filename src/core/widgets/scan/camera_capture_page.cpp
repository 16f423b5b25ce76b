/*
 * Pushes the capture page with the camera as its extra argument and reads the page's result as a
 * file path.
 */
#include "core/widgets/scan/camera_capture_page.h"

#include "core/navigation/app_urls.h"
#include "core/navigation/page_navigator.h"

namespace camera_capture_page {

QUrl document() {
  return AppUrls::url(AppUrls::CameraCapturePage);
}

QCoro::Task<std::optional<QString>> open(PageNavigator& pages, CameraDescription camera) {
  const QVariant result = co_await pages.pushPage(document(), QVariant::fromValue(camera));
  const QString file = result.toString();
  // An empty result, as leave gives, means no picture.
  if (file.isEmpty()) co_return std::nullopt;
  co_return file;
}

}  // namespace camera_capture_page
