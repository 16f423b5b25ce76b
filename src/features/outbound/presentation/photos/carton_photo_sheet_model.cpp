/*
 * Backs the carton photo sheet: a fixed list of cartons, a camera action on each row and one
 * shared busy marker. takePhoto starts takePhotoTask detached. The task opens the camera page
 * through takeFirstCameraPicture, marks the carton busy, and uploads and binds the picture through
 * the free archiveCartonPhoto. It then clears the marker and toasts the outcome. Every change of
 * the marker goes through setBusyCarton, which refreshes the busy and can-shoot roles of all rows
 * at once.
 */
#include "features/outbound/presentation/photos/carton_photo_sheet_model.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/camera/captured_file.h"
#include "core/state/posting.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/outbound_messages.h"

namespace {

// Uploads the picture and binds it to the carton. Free of the sheet, so it runs to its end when
// the sheet has gone. A missing file id is a failure: there would be nothing to bind.
QCoro::Task<bool> archiveCartonPhoto(OutboundRepository& repository, qint64 cartonId,
                                     QString file) {
  // The file is held in a CapturedFile for the whole upload and bind, across both awaits.
  const CapturedFile picture(std::move(file));
  try {
    QCoro::Task<qint64> upload = repository.uploadPhoto(picture.path());
    const qint64 fileId = co_await std::move(upload);
    // A non-positive file id counts as no file. For example, an id of 0 returns false before any
    // bind is tried.
    if (fileId <= 0) co_return false;
    co_await repository.bindCartonPhoto(cartonId, fileId);
    co_return true;
  } catch (...) {
    // An exception from either the upload or the bind is reported and ends as false, so the caller
    // still clears its busy marker and toasts the failure.
    outbound_messages::reportUnexpected(std::current_exception(), QStringLiteral("A carton photo"));
  }
  co_return false;
}

}  // namespace

CartonPhotoSheetModel::CartonPhotoSheetModel(QList<StockCartonInfo> cartons,
                                             OutboundPhotoParts parts, QObject* parent)
    : QAbstractListModel(parent), cartons_(std::move(cartons)), parts_(std::move(parts)) {}

QString CartonPhotoSheetModel::subtitle(const StockCartonInfo& carton) {
  QString text = QString::number(carton.lineCount) + QStringLiteral(" 行");
  // Weights under 1 gram, including 0, are left out. For example, 3 lines at 0 g read "3 行", and
  // at 1250 g they read "3 行 · 1250g".
  if (carton.grossWeightG >= 1)
    text += QStringLiteral(" · ") + QString::number(carton.grossWeightG) + QLatin1Char('g');
  return text;
}

int CartonPhotoSheetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(cartons_.size());
}

QVariant CartonPhotoSheetModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const StockCartonInfo& carton = cartons_.at(index.row());
  switch (role) {
    case BoxNoRole:
      return carton.boxNo;
    case SubtitleRole:
      return subtitle(carton);
    case BusyRole:
      // Only the row whose carton id equals the busy one shows progress.
      return busyCarton_ == carton.id;
    case CanShootRole:
      // Every row's camera button is off while any carton uploads.
      return !busyCarton_.has_value();
  }
  return {};
}

QHash<int, QByteArray> CartonPhotoSheetModel::roleNames() const {
  return {{BoxNoRole, "boxNo"},
          {SubtitleRole, "subtitle"},
          {BusyRole, "busy"},
          {CanShootRole, "canShoot"}};
}

void CartonPhotoSheetModel::takePhoto(int row) {
  detached(takePhotoTask(row), QStringLiteral("carton photo"));
}

QCoro::Task<void> CartonPhotoSheetModel::takePhotoTask(int row) {
  // An out-of-range row, an upload already running, or missing capture or repository parts end the
  // task before any camera page opens.
  if (row < 0 || row >= rowCount() || busyCarton_ || !parts_.capture || !parts_.repository)
    co_return;
  const qint64 cartonId = cartons_.at(row).id;
  CoGuard guard(this);
  QCoro::Task<std::optional<QString>> picture = takeFirstCameraPicture(parts_, camera_);
  const std::optional<QString> file = co_await std::move(picture);
  if (!file) co_return;
  // The sheet may have gone, or another carton may have become busy, while the camera page was
  // open. In either case the picture is taken into a CapturedFile and dropped without an upload.
  if (!guard || busyCarton_) {
    const CapturedFile unused(*file);
    co_return;
  }
  setBusyCarton(cartonId);
  const Posting posting = Posting::begin();
  // Copied out: the sheet may go while the upload runs.
  OutboundRepository& repository = *parts_.repository;
  const std::function<void(const QString&)> toast = parts_.toast;
  const QString path = *file;
  QCoro::Task<bool> archive = archiveCartonPhoto(repository, cartonId, path);
  const bool archived = co_await std::move(archive);
  // When the sheet has gone, the task ends before touching busyCarton_ or its rows, so the copied
  // toast is skipped as well.
  if (!guard) co_return;
  setBusyCarton(std::nullopt);
  if (toast)
    toast(archived ? QStringLiteral("outboundCartonPhotoSaved")
                   : QStringLiteral("outboundCartonPhotoFailed"));
}

void CartonPhotoSheetModel::setBusyCarton(std::optional<qint64> carton) {
  busyCarton_ = carton;
  // An empty list has no index range to report, so only the marker changes.
  if (cartons_.isEmpty()) return;
  Q_EMIT dataChanged(index(0), index(int(cartons_.size()) - 1), {BusyRole, CanShootRole});
}
