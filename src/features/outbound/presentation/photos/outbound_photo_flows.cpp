/*
 * Runs the photo flows of the outbound page's picking card: a picture of the working picking, the
 * gallery of its archived photos and its carton photo sheet. Each Q_INVOKABLE starts its task
 * detached. Each task first copies the working picking from the controller's cubit state and keeps
 * that copy, so a later switch of picking does not redirect it. After each await, a CoGuard and
 * shown() decide whether the task goes on. An object made without parts takes them from its
 * controller, again whenever the controller changes.
 */
#include "features/outbound/presentation/photos/outbound_photo_flows.h"

#include <QQmlEngine>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/camera/captured_file.h"
#include "core/navigation/app_urls.h"
#include "core/widgets/sheet_bindings.h"
#include "core/widgets/ui_steps.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/outbound_messages.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/outbound/presentation/photos/carton_photo_sheet_model.h"
#include "features/outbound/presentation/photos/photo_image_store.h"
#include "features/outbound/presentation/photos/picking_photo_gallery.h"
#include "l10n/s.h"

const QString OutboundPhotoFlows::kGallerySheet = QStringLiteral("outbound.photos");
const QString OutboundPhotoFlows::kCartonSheet = QStringLiteral("outbound.cartonPhotos");

namespace {

// These pair each sheet name with its page URL at static initialisation, before any sheet call
// uses the name.
const SheetRegistration gallerySheet(OutboundPhotoFlows::kGallerySheet,
                                     AppUrls::url(AppUrls::OutboundPhotoGallerySheet));
const SheetRegistration cartonSheet(OutboundPhotoFlows::kCartonSheet,
                                    AppUrls::url(AppUrls::OutboundCartonPhotoSheet));

}  // namespace

OutboundPhotoFlows::OutboundPhotoFlows(QObject* parent)
    : QObject(parent), partsOfController_(true) {}

OutboundPhotoFlows::OutboundPhotoFlows(OutboundPhotoParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

void OutboundPhotoFlows::setController(OutboundPageController* controller) {
  if (controller_ == controller) return;
  controller_ = controller;
  // Only an object made without parts follows the controller. Clearing the controller empties the
  // parts, and working() then gives nothing, so every flow stops at its first check.
  if (partsOfController_) parts_ = controller ? controller->photoParts() : OutboundPhotoParts();
  Q_EMIT controllerChanged();
}

bool OutboundPhotoFlows::shown() const {
  // A closed controller counts as gone, just like a deleted one, which the QPointer turns to null.
  return controller_ && !controller_->isClosed();
}

std::optional<OutboundPicking> OutboundPhotoFlows::working() const {
  if (!shown()) return std::nullopt;
  const auto* ready = std::get_if<OutboundReady>(&controller_->cubit().state());
  // While the state is still loading this answers nothing, because only the ready state holds a
  // working picking.
  return ready ? ready->working : std::nullopt;
}

std::shared_ptr<PhotoImageStore> OutboundPhotoFlows::images() {
  // The store is fetched lazily from the QML engine this object lives in. Without an engine it
  // stays unset, and a photo that arrives as bytes then shows as failed in the gallery.
  if (!parts_.images) {
    if (QQmlEngine* engine = qmlEngine(this)) parts_.images = PhotoImageStore::of(*engine);
  }
  return parts_.images;
}

void OutboundPhotoFlows::takePhoto() {
  detached(takePhotoTask(), QStringLiteral("picking photo"));
}

QCoro::Task<void> OutboundPhotoFlows::takePhotoTask() {
  // The photo belongs to the picking it was taken for, whatever the page works on afterwards.
  std::optional<OutboundPicking> picking = working();
  if (!picking) co_return;
  CoGuard guard(this);
  // Calls are made before they are awaited: GCC 12 destroys some class-type temporaries of a
  // co_await expression twice.
  QCoro::Task<std::optional<QString>> taking = takeFirstCameraPicture(parts_, camera_);
  const std::optional<QString> file = co_await std::move(taking);
  if (!file) co_return;
  // The file goes into a CapturedFile before the guard check, so it is held whether or not the
  // flow goes on.
  const CapturedFile picture(*file);
  if (!guard || !shown()) co_return;
  // The holder uploads, archives and says how it went through the page's message.
  QPointer<OutboundCubit> cubit = &controller_->cubit();
  const QString path = picture.path();
  QCoro::Task<void> upload = cubit->capturePhoto(path, std::move(picking));
  co_await std::move(upload);
}

void OutboundPhotoFlows::showPhotos() {
  detached(showPhotosTask(), QStringLiteral("picking photo gallery"));
}

QCoro::Task<void> OutboundPhotoFlows::showPhotosTask() {
  const std::optional<OutboundPicking> picking = working();
  if (!picking || !parts_.repository || !parts_.ui) co_return;
  // Any toast on screen is hidden before the photos are read.
  if (parts_.hideToast) parts_.hideToast();
  CoGuard guard(this);
  QList<PickingPhoto> photos;
  try {
    QCoro::Task<QList<PickingPhoto>> listing = controller_->cubit().photosOf(*picking);
    photos = co_await std::move(listing);
  } catch (...) {
    outbound_messages::reportUnexpected(std::current_exception(),
                                        QStringLiteral("Reading the picking's photos"));
    // The failure is said only while this object and its page both remain.
    if (guard && shown()) parts_.say(QStringLiteral("outboundPhotoFailed"));
    co_return;
  }
  if (!guard || !shown()) co_return;
  // An empty list opens no sheet; only the outboundPhotoEmpty message is shown.
  if (photos.isEmpty()) {
    parts_.say(QStringLiteral("outboundPhotoEmpty"));
    co_return;
  }
  // The gallery lives in this coroutine frame until the awaited sheet call returns. Its destructor
  // then removes the images it stored.
  PickingPhotoGallery gallery(photos, *parts_.repository, images());
  QString name = kGallerySheet;
  QString title = S::of().outboundPhotoGalleryTitle(picking->pickingNumber, int(photos.size()));
  QCoro::Task<QVariant> shown = parts_.ui->sheet(std::move(name), std::move(title), &gallery);
  co_await std::move(shown);
}

void OutboundPhotoFlows::showCartonPhotos() {
  detached(showCartonPhotosTask(), QStringLiteral("carton photo sheet"));
}

QCoro::Task<void> OutboundPhotoFlows::showCartonPhotosTask() {
  const std::optional<OutboundPicking> picking = working();
  if (!picking || !parts_.repository || !parts_.ui) co_return;
  CoGuard guard(this);
  QList<StockCartonInfo> cartons;
  try {
    cartons = co_await parts_.repository->listCartons(picking->id);
  } catch (...) {
    outbound_messages::reportUnexpected(std::current_exception(),
                                        QStringLiteral("Reading the picking's cartons"));
    if (guard && shown()) parts_.say(QStringLiteral("outboundCartonPhotoFailed"));
    co_return;
  }
  if (!guard || !shown()) co_return;
  // The sheet gets its own copy of the parts, and it keeps running uploads alive after the sheet
  // closes.
  CartonPhotoSheetModel sheet(cartons, parts_);
  QString name = kCartonSheet;
  QString title = S::of().outboundCartonPhotosTitle(picking->pickingNumber);
  QCoro::Task<QVariant> shown = parts_.ui->sheet(std::move(name), std::move(title), &sheet);
  co_await std::move(shown);
}
