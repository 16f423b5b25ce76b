#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QAbstractListModel>
#include <QImage>
#include <QUrl>
#include <memory>
#include <variant>

#include "features/outbound/domain/outbound_models.h"

class OutboundRepository;
class PhotoImageStore;

// What one downloaded photo is shown from.
namespace picking_photo_source {

struct Failed {};
// An address is loaded by the image view through the raster-only picture provider (without the
// sign-in token); bytes are decoded here, raster formats only, and shown from memory.
using Source = std::variant<QUrl, QImage, Failed>;

// The address wins when both are given. The address comes from the server and may point
// anywhere: only web addresses are loaded, anything else counts as no address. Bytes that are
// not Base64 of a raster picture (an SVG, which could draw local files) fail.
Source of(const PickingPhotoBytes& bytes);

}  // namespace picking_photo_source

// The photos of the gallery sheet, in the order the server listed them. Each row downloads its
// picture once, when its view first asks (`load`); a row that fails shows the broken-image icon
// and leaves the others alone. Pictures given as bytes live in the image store until the
// gallery goes.
class PickingPhotoGallery : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the outbound page's photo flows")
  Q_PROPERTY(int count READ count CONSTANT)

 public:
  enum Role { PhotoIdRole = Qt::UserRole + 1, SourceRole, FailedRole };

  PickingPhotoGallery(QList<PickingPhoto> photos, OutboundRepository& repository,
                      std::shared_ptr<PhotoImageStore> images, QObject* parent = nullptr);
  ~PickingPhotoGallery() override;

  int count() const { return int(rows_.size()); }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Starts the row's download unless it has started already.
  Q_INVOKABLE void load(int row);
  QCoro::Task<void> loadTask(int row);

 private:
  struct Row {
    PickingPhoto photo;
    bool started = false;
    QUrl source;
    bool failed = false;
    QString imageKey;
  };
  void settle(int row, const picking_photo_source::Source& source);

  QList<Row> rows_;
  OutboundRepository& repository_;
  std::shared_ptr<PhotoImageStore> images_;
};
