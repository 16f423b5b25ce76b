/*
 * Serves pictures from web addresses to QML through an asynchronous image provider. viewSource
 * packs an http or https address into an image URL under the provider id, and requestImageResponse
 * unpacks it, checks it with webAddress and hands it to a per-request response. That response
 * downloads with a byte cap, decodes only raster formats told from the content, and scales when a
 * size is asked. install must run on an engine before its views use these URLs, and it registers
 * the provider only once.
 */
#include "core/widgets/remote_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <algorithm>

const QString RemoteImageProvider::kProviderId = QStringLiteral("remote");

namespace remote_image {

namespace {
// The raster formats, as Qt's readers name them.
bool isRaster(const QByteArray& format) {
  // Compared in lower case, so a reader that reports "PNG" also counts.
  static const QByteArrayList formats = {"png", "jpeg", "jpg", "webp", "gif"};
  return formats.contains(format.toLower());
}
}  // namespace

std::optional<QUrl> webAddress(const QString& text) {
  // StrictMode rejects text with characters a URL may not hold, and a relative address has no
  // host, so it is refused too.
  const QUrl address(text.trimmed(), QUrl::StrictMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || address.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return std::nullopt;
  return address;
}

std::optional<QImage> decodeRaster(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // The format is told by the content alone, never by a name the server chose.
  const QByteArray format = QImageReader::imageFormat(&buffer);
  if (!isRaster(format)) return std::nullopt;
  // Rewound so that the reader starts at the first byte, whatever position the format probe left.
  buffer.seek(0);
  QImageReader reader(&buffer, format);
  // Pinned to the probed format, so the reader cannot switch to another decoder.
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return image;
}

QUrl viewSource(const QUrl& address, const QString& tag) {
  // The address travels as Base64 (URL alphabet), so no character of it is read as part of the
  // image address.
  const QByteArray encoded =
      address.toEncoded().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  // An empty tag becomes "-" so that the id always has a tag segment before the address, which the
  // provider skips.
  return QUrl(QStringLiteral("image://%1/%2/%3")
                  .arg(RemoteImageProvider::kProviderId, tag.isEmpty() ? QStringLiteral("-") : tag,
                       QString::fromLatin1(encoded)));
}

void install(QQmlEngine& engine) {
  // A second call on the same engine keeps the provider already there.
  if (!engine.imageProvider(RemoteImageProvider::kProviderId))
    engine.addImageProvider(RemoteImageProvider::kProviderId, new RemoteImageProvider);
}

}  // namespace remote_image

namespace {

// One fetch; lives on the thread that asked for it, which runs an event loop.
class RemoteImageResponse : public QQuickImageResponse {
 public:
  RemoteImageResponse(const std::optional<QUrl>& address, QSize requestedSize)
      : requestedSize_(requestedSize) {
    if (!address) {
      fail(QStringLiteral("not a web address"));
      return;
    }
    network_ = new QNetworkAccessManager(this);
    network_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkRequest request(*address);
    reply_ = network_->get(request);
    // Qt's own buffer is capped, so unread data waits in the socket until take reads it.
    reply_->setReadBufferSize(64 * 1024);
    connect(reply_, &QNetworkReply::readyRead, this, &RemoteImageResponse::take);
    connect(reply_, &QNetworkReply::finished, this, &RemoteImageResponse::done);
  }

  QQuickTextureFactory* textureFactory() const override {
    return QQuickTextureFactory::textureFactoryForImage(image_);
  }
  QString errorString() const override { return error_; }
  void cancel() override {
    if (reply_) reply_->abort();
  }

 private:
  void take() {
    if (!reply_ || finished_) return;
    // At most one byte past kMaxBytes is read, which is enough to tell that the picture is too
    // large. With 10 bytes left under the cap and 50 available, 11 are read, and the size then
    // passes the cap.
    const qint64 wanted =
        std::min(remote_image::kMaxBytes - bytes_.size() + 1, reply_->bytesAvailable());
    if (wanted > 0) bytes_ += reply_->read(wanted);
    if (bytes_.size() > remote_image::kMaxBytes) {
      bytes_.clear();
      // Disconnected first, so the finished signal that the abort raises never reaches done.
      reply_->disconnect(this);
      reply_->abort();
      fail(QStringLiteral("the picture is too large"));
    }
  }
  void done() {
    if (finished_) return;
    // Reads what arrived after the last readyRead, and this may still fail the response for its
    // size.
    take();
    if (finished_) return;
    if (reply_->error() != QNetworkReply::NoError) {
      fail(reply_->errorString());
      return;
    }
    std::optional<QImage> image = remote_image::decodeRaster(bytes_);
    if (!image) {
      fail(QStringLiteral("not a picture in a raster format"));
      return;
    }
    // Expanding fills the whole requested size, so one side may be larger: a 100x50 picture asked
    // at 40x40 comes out 80x40.
    if (requestedSize_.isValid() && !requestedSize_.isEmpty())
      *image =
          image->scaled(requestedSize_, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    image_ = *image;
    finished_ = true;
    Q_EMIT finished();
  }
  void fail(const QString& why) {
    error_ = why;
    finished_ = true;
    // Announced from the event loop: the view may not be listening yet while this is made.
    QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
  }

  QSize requestedSize_;
  QNetworkAccessManager* network_ = nullptr;
  QNetworkReply* reply_ = nullptr;
  QByteArray bytes_;
  QImage image_;
  QString error_;
  bool finished_ = false;
};

}  // namespace

QQuickImageResponse* RemoteImageProvider::requestImageResponse(const QString& id,
                                                               const QSize& requestedSize) {
  // "<tag>/<address in Base64>"
  const QString encoded = id.section(QLatin1Char('/'), 1);
  const auto decoded = QByteArray::fromBase64Encoding(
      encoded.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  std::optional<QUrl> address;
  if (decoded) address = remote_image::webAddress(QString::fromUtf8(decoded.decoded));
  // Bad Base64 or a rejected address leaves address empty, and the response then fails without
  // fetching anything.
  return new RemoteImageResponse(address, requestedSize);
}
