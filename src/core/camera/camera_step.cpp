/*
 * Settles a camera step once, with a value or a CameraError, and lets a coroutine wait on it.
 * CameraSteps keeps weak handles to a controller's open steps and, on release, fails each one
 * still alive from the event loop.
 */
#include "core/camera/camera_step.h"

#include <qcoro/qcorosignal.h>

void CameraStep::succeed(const QVariant& value) {
  if (settled_) return;
  settled_ = true;
  value_ = value;
  Q_EMIT settled();
}

void CameraStep::fail(CameraError::Kind kind, const QString& message) {
  if (settled_) return;
  settled_ = true;
  error_.emplace(kind, message);
  Q_EMIT settled();
}

QCoro::Task<QVariant> CameraStep::wait(std::shared_ptr<CameraStep> step) {
  // When the step has already settled, `settled` was already emitted, and waiting for it would
  // never return.
  if (!step->settled_) co_await qCoro(step.get(), &CameraStep::settled);
  if (step->error_) throw *step->error_;
  co_return step->value_;
}

std::shared_ptr<CameraStep> CameraSteps::open() {
  // Dropping steps whose owners are gone keeps the list from growing with every step.
  steps_.removeIf([](const std::weak_ptr<CameraStep>& s) { return s.expired(); });
  auto step = std::make_shared<CameraStep>();
  steps_.push_back(step);
  return step;
}

void CameraSteps::releaseAll() {
  for (const std::weak_ptr<CameraStep>& weak : steps_) {
    if (std::shared_ptr<CameraStep> step = weak.lock()) {
      // The lambda holds a shared pointer, so the step outlives the controller until the queued
      // failure has run.
      QMetaObject::invokeMethod(
          step.get(),
          [step] {
            step->fail(CameraError::Kind::Released, QStringLiteral("the camera was released"));
          },
          Qt::QueuedConnection);
    }
  }
  steps_.clear();
}
