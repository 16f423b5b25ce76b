/*
 * Keeps photos in memory under counting keys and serves them to QML image views through a provider
 * that is added once per engine. The map is only touched while the mutex is held, because
 * requestImage may be called from another thread than add and remove.
 */
#include "features/outbound/presentation/photos/photo_image_store.h"

#include <QMutexLocker>
#include <QQmlEngine>

const QString PhotoImageStore::kProviderId = QStringLiteral("outboundphotos");

QString PhotoImageStore::add(QImage image) {
  const QMutexLocker lock(&mutex_);
  // Keys count up from 1 and are not reused within a store, so a removed key never shows a later
  // picture.
  const QString key = QString::number(++lastKey_);
  images_.insert(key, std::move(image));
  return key;
}

void PhotoImageStore::remove(const QString& key) {
  const QMutexLocker lock(&mutex_);
  images_.remove(key);
}

QImage PhotoImageStore::image(const QString& key) const {
  const QMutexLocker lock(&mutex_);
  return images_.value(key);
}

int PhotoImageStore::size() const {
  const QMutexLocker lock(&mutex_);
  return int(images_.size());
}

QUrl PhotoImageStore::urlOf(const QString& key) {
  return QUrl(QStringLiteral("image://%1/%2").arg(kProviderId, key));
}

std::shared_ptr<PhotoImageStore> PhotoImageStore::of(QQmlEngine& engine) {
  // A provider already added under the id is reused, so all flows on one engine share one store.
  // The engine takes ownership of a new provider.
  if (auto* provider = dynamic_cast<PhotoImageProvider*>(engine.imageProvider(kProviderId)))
    return provider->store();
  auto store = std::make_shared<PhotoImageStore>();
  engine.addImageProvider(kProviderId, new PhotoImageProvider(store));
  return store;
}

PhotoImageProvider::PhotoImageProvider(std::shared_ptr<PhotoImageStore> store)
    : QQuickImageProvider(QQuickImageProvider::Image), store_(std::move(store)) {}

// The view scales the picture itself: the size it asks for is not used.
QImage PhotoImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
  const QImage image = store_->image(id);
  // An unknown key gives a null image, and the size reported is then a null size.
  if (size) *size = image.size();
  return image;
}
