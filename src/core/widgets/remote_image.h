#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>
#include <optional>

class QQmlEngine;

// Pictures whose address or bytes come from the server (avatars, photos). They are loaded only
// from web addresses and decoded only as raster formats (PNG, JPEG, WebP, GIF): a vector format
// such as SVG can draw other files (a local path in an <image> element), so it is refused like
// anything else, and the view shows its broken-image state.
namespace remote_image {

// The address when it is http or https with a host; none for anything else (file:, qrc:, data:).
std::optional<QUrl> webAddress(const QString& text);

// The picture in `bytes` when they hold one of the raster formats; none otherwise.
std::optional<QImage> decodeRaster(const QByteArray& bytes);

// The address an image view loads the picture at `address` from: fetched and decoded by the
// provider below, raster formats only. `tag` tells apart loads of one address that must not come
// from the view's cache.
QUrl viewSource(const QUrl& address, const QString& tag = QString());

// Makes `engine` serve viewSource addresses.
void install(QQmlEngine& engine);

// The largest picture fetched; a larger answer fails.
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

}  // namespace remote_image

// Serves viewSource addresses: fetches the web address (redirects within its origin only, at
// most kMaxBytes) and decodes it as a raster picture.
class RemoteImageProvider : public QQuickAsyncImageProvider {
 public:
  static const QString kProviderId;
  QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};
