#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>

#include "core/widgets/in_flight.h"
#include "features/outbound/domain/outbound_models.h"
#include "features/outbound/presentation/photos/outbound_photo_parts.h"

class OutboundPageController;

// The photo flows of the outbound page's picking card: a photo of the picking being worked on,
// the gallery of its archived photos and the carton photo sheet. Made by the page and given the
// page's controller, whose parts it works with and through which it speaks (tests hand in parts
// of their own, which a controller then leaves as they are). Every step after a wait first checks
// that the page is still shown.
class OutboundPhotoFlows : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(OutboundPageController* controller READ controller WRITE setController NOTIFY
                 controllerChanged)

 public:
  static const QString kGallerySheet;
  static const QString kCartonSheet;

  explicit OutboundPhotoFlows(QObject* parent = nullptr);
  OutboundPhotoFlows(OutboundPhotoParts parts, QObject* parent = nullptr);

  OutboundPageController* controller() const { return controller_; }
  void setController(OutboundPageController* controller);

  Q_INVOKABLE void takePhoto();
  Q_INVOKABLE void showPhotos();
  Q_INVOKABLE void showCartonPhotos();

  QCoro::Task<void> takePhotoTask();
  QCoro::Task<void> showPhotosTask();
  QCoro::Task<void> showCartonPhotosTask();

 Q_SIGNALS:
  void controllerChanged();

 private:
  bool shown() const;
  std::optional<OutboundPicking> working() const;
  std::shared_ptr<PhotoImageStore> images();

  OutboundPhotoParts parts_;
  // Made without parts: they are the controller's.
  bool partsOfController_ = false;
  QPointer<OutboundPageController> controller_;
  // One camera page at a time.
  InFlight camera_;
};
