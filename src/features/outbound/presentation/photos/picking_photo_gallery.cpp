/*
 * Backs the gallery of a picking's archived photos, with one row per photo, each downloaded only
 * when the view calls load for it. loadTask downloads the photo, and picking_photo_source::of
 * turns the reply into a web address, a decoded image or a failure. settle then stores that
 * outcome on the row and tells the view. Images that arrive as bytes go into the shared
 * PhotoImageStore, and the destructor removes them from it.
 */
#include "features/outbound/presentation/photos/picking_photo_gallery.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/widgets/remote_image.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/outbound_messages.h"
#include "features/outbound/presentation/photos/photo_image_store.h"

namespace picking_photo_source {

Source of(const PickingPhotoBytes& bytes) {
  // A usable download URL wins over any bytes in the reply.
  if (bytes.downloadUrl) {
    if (const std::optional<QUrl> address = remote_image::webAddress(*bytes.downloadUrl))
      return *address;
  }
  if (!bytes.fileBase64) return Failed{};
  // Decoding stops at any invalid base64 input, so damaged data ends as Failed and not as a
  // partial image.
  const auto decoded = QByteArray::fromBase64Encoding(bytes.fileBase64->toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return Failed{};
  std::optional<QImage> image = remote_image::decodeRaster(decoded.decoded);
  if (!image) return Failed{};
  return *image;
}

}  // namespace picking_photo_source

PickingPhotoGallery::PickingPhotoGallery(QList<PickingPhoto> photos, OutboundRepository& repository,
                                         std::shared_ptr<PhotoImageStore> images, QObject* parent)
    : QAbstractListModel(parent), repository_(repository), images_(std::move(images)) {
  for (const PickingPhoto& photo : photos) rows_.append(Row{photo, false, {}, false, {}});
}

PickingPhotoGallery::~PickingPhotoGallery() {
  // Without a store no image was ever added, because settle only adds when one is present.
  if (!images_) return;
  for (const Row& row : rows_)
    if (!row.imageKey.isEmpty()) images_->remove(row.imageKey);
}

int PickingPhotoGallery::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant PickingPhotoGallery::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_.at(index.row());
  switch (role) {
    case PhotoIdRole:
      // The file id is handed to the view as text.
      return QString::number(row.photo.fileId);
    case SourceRole:
      return row.source;
    case FailedRole:
      return row.failed;
  }
  return {};
}

QHash<int, QByteArray> PickingPhotoGallery::roleNames() const {
  return {{PhotoIdRole, "photoId"}, {SourceRole, "photoSource"}, {FailedRole, "failed"}};
}

void PickingPhotoGallery::load(int row) {
  detached(loadTask(row), QStringLiteral("picking photo download"));
}

QCoro::Task<void> PickingPhotoGallery::loadTask(int row) {
  // Each row loads at most once. started is set before the first await, so a repeated call during
  // a download returns at once, and a failed row is not retried.
  if (row < 0 || row >= count() || rows_.at(row).started) co_return;
  rows_[row].started = true;
  CoGuard guard(this);
  picking_photo_source::Source source = picking_photo_source::Failed{};
  try {
    const PickingPhotoBytes bytes = co_await repository_.downloadPhoto(rows_.at(row).photo.fileId);
    // If the gallery goes during the download, the task stops before touching rows_.
    if (!guard) co_return;
    source = picking_photo_source::of(bytes);
  } catch (...) {
    // A thrown download leaves source as Failed, so the row still settles and shows as failed.
    outbound_messages::reportUnexpected(std::current_exception(),
                                        QStringLiteral("A photo download"));
  }
  if (!guard) co_return;
  settle(row, source);
}

void PickingPhotoGallery::settle(int row, const picking_photo_source::Source& source) {
  Row& r = rows_[row];
  // A web address is shown through the view source that remote_image makes for it.
  if (const auto* address = std::get_if<QUrl>(&source)) {
    r.source = remote_image::viewSource(*address);
  } else if (const auto* image = std::get_if<QImage>(&source); image && images_) {
    r.imageKey = images_->add(*image);
    r.source = PhotoImageStore::urlOf(r.imageKey);
  } else {
    r.failed = true;
  }
  const QModelIndex at = index(row);
  // Only this row's source and failed roles are refreshed.
  Q_EMIT dataChanged(at, at, {SourceRole, FailedRole});
}
