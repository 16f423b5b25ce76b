#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>

#include "core/camera/camera_error.h"

// The outcome of one camera step (start, picture, torch) that a coroutine waits for. The waiting
// coroutine shares it, so it outlives the controller that settles it: a wait never hangs on a
// camera object that has gone.
class CameraStep : public QObject {
  Q_OBJECT

 public:
  // The first outcome counts; later ones are ignored.
  void succeed(const QVariant& value = {});
  void fail(CameraError::Kind kind, const QString& message);
  bool isSettled() const { return settled_; }

  // Waits for the step's outcome: its value, or the CameraError it failed with.
  static QCoro::Task<QVariant> wait(std::shared_ptr<CameraStep> step);

 Q_SIGNALS:
  void settled();

 private:
  bool settled_ = false;
  QVariant value_;
  std::optional<CameraError> error_;
};

// The steps a controller has open. Releasing them (the controller goes) fails every open one as
// released, from the event loop, so the waiting coroutines resume after the controller is gone.
class CameraSteps {
 public:
  CameraSteps() = default;
  CameraSteps(const CameraSteps&) = delete;
  CameraSteps& operator=(const CameraSteps&) = delete;
  ~CameraSteps() { releaseAll(); }

  std::shared_ptr<CameraStep> open();
  void releaseAll();

 private:
  QList<std::weak_ptr<CameraStep>> steps_;
};
