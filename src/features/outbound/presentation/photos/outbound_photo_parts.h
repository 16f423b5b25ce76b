#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/camera/camera_description.h"
#include "core/widgets/in_flight.h"

class CameraFacility;
class OutboundRepository;
class PhotoImageStore;
class UiSteps;

// What the photo flows of the outbound page work with: its binding's, through the page's
// controller, which says the flows' messages as its own; tests hand in fakes.
struct OutboundPhotoParts {
  // The camera page for one camera: the picture's file, or nothing when it was left without one.
  using CaptureStep = std::function<QCoro::Task<std::optional<QString>>(CameraDescription)>;

  OutboundRepository* repository = nullptr;
  CameraFacility* cameras = nullptr;
  CaptureStep capture;
  UiSteps* ui = nullptr;
  // Shows the text of a catalog key as the page's message.
  std::function<void(const QString& key)> toast;
  // Hides the toast on screen.
  std::function<void()> hideToast;
  // Where photos given as bytes are kept for display; unset: the page's engine's.
  std::shared_ptr<PhotoImageStore> images;

  // The first camera the machine lists. Without one, says `outboundPhotoFailed` and answers
  // nothing.
  std::optional<CameraDescription> firstCamera() const;
  void say(const QString& key) const {
    if (toast) toast(key);
  }
};

// A picture from the first camera through the camera page; nothing without a camera (said as
// `outboundPhotoFailed`), while another page of `pages` is open, or when the page was left
// without one. The parts are copied: their owner may go while the page is open.
QCoro::Task<std::optional<QString>> takeFirstCameraPicture(OutboundPhotoParts parts,
                                                           InFlight& pages);
