#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <memory>

class QQmlEngine;

// Photos that arrived as bytes, held in memory and shown through "image://outboundphotos/<key>"
// addresses, so that nothing is written to disk. Whoever adds a picture removes it when its view
// goes.
class PhotoImageStore {
 public:
  static const QString kProviderId;

  // The key of the stored picture.
  QString add(QImage image);
  void remove(const QString& key);
  // A null image for a key that is not (or no longer) held.
  QImage image(const QString& key) const;
  int size() const;
  static QUrl urlOf(const QString& key);

  // The store that `engine` shows pictures from; the engine gets its provider the first time.
  static std::shared_ptr<PhotoImageStore> of(QQmlEngine& engine);

 private:
  mutable QMutex mutex_;
  QHash<QString, QImage> images_;
  quint64 lastKey_ = 0;
};

// Hands the store's pictures to the engine's image views.
class PhotoImageProvider : public QQuickImageProvider {
 public:
  explicit PhotoImageProvider(std::shared_ptr<PhotoImageStore> store);

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
  const std::shared_ptr<PhotoImageStore>& store() const { return store_; }

 private:
  std::shared_ptr<PhotoImageStore> store_;
};
