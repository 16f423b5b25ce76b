#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "core/camera/camera_description.h"
#include "core/camera/camera_facility.h"
#include "core/navigation/page_handle.h"
#include "core/state/state_holder.h"

class CameraController;

// What a camera page shows.
struct CameraPageState {
  enum class Status { Starting, Ready, Unavailable };
  Status status = Status::Starting;
  // The text shown over the preview area (a catalog key), empty for none.
  QString messageKey;
  // A picture or torch step runs.
  bool busy = false;
  bool torchOn = false;
  // A camera was found and is being opened or is open: from here on a preview is worth making.
  bool cameraFound = false;

  friend bool operator==(const CameraPageState&, const CameraPageState&) = default;
};

// What the camera pages share: the camera is opened through the CameraFacility it is given when
// the page starts, its pictures go to the page's preview, and it is released as soon as the page
// leaves its stack (the controller follows its page and closes with it). Made by the page's
// binding. Without a camera,
// or when it cannot start, the page says so and can be left with `leave` (or the window's back).
class CameraPageController : public StateHolder {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(PageHandle* entry READ entry CONSTANT)
  // The preview's QVideoSink (VideoOutput.videoSink).
  Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
  Q_PROPERTY(bool starting READ starting NOTIFY stateChanged)
  Q_PROPERTY(bool cameraFound READ cameraFound NOTIFY stateChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
  Q_PROPERTY(bool unavailable READ unavailable NOTIFY stateChanged)
  Q_PROPERTY(QString messageKey READ messageKey NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)

 public:
  ~CameraPageController() override;

  const CameraPageState& state() const { return state_.get(); }
  bool starting() const { return state().status == CameraPageState::Status::Starting; }
  bool ready() const { return state().status == CameraPageState::Status::Ready; }
  bool cameraFound() const { return state().cameraFound; }
  bool unavailable() const { return state().status == CameraPageState::Status::Unavailable; }
  QString messageKey() const { return state().messageKey; }
  bool busy() const { return state().busy; }

  PageHandle* entry() const { return entry_; }
  QObject* videoSink() const { return sink_; }
  void setVideoSink(QObject* sink);

  // Opens the camera; only the first call counts.
  Q_INVOKABLE void start();
  // Leaves the page without a result.
  Q_INVOKABLE void leave();
  // Releases the camera; nothing is published any more.
  void close() override;

 Q_SIGNALS:
  void videoSinkChanged();

 protected:
  // `cameras` may be null (a machine without the camera service: the page says so).
  CameraPageController(CameraFacility* cameras, PageHandle* entry, ResolutionPreset preset,
                       QObject* parent = nullptr);

  // The camera to open, or none (the page then says there is no camera).
  virtual std::optional<CameraDescription> chooseCamera(CameraFacility& facility) = 0;
  // The sink changed or the camera started: where frames come from now (either may be null).
  virtual void framesFrom(QObject* /*videoSink*/) {}

  CameraFacility* cameras() const { return cameras_; }
  CameraController* camera() const { return camera_.get(); }
  QObject* sink() const { return sink_.data(); }
  void publish(CameraPageState next) { state_.publish(std::move(next)); }
  // Leaves the page with `result` once: later calls, and calls while another page lies on top
  // of this one, do nothing. True when the page was popped.
  bool finish(const QVariant& result);
  bool finished() const { return finished_; }

 private:
  QCoro::Task<void> openCamera();

  CameraFacility* cameras_;
  ResolutionPreset preset_;
  QPointer<PageHandle> entry_;
  QPointer<QObject> sink_;
  std::unique_ptr<CameraController> camera_;
  bool started_ = false;
  bool finished_ = false;
  StateCell<CameraPageState> state_{*this, {}};
};
