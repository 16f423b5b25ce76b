#pragma once

#include <QString>
#include <stdexcept>

// A camera step that did not succeed.
class CameraError : public std::runtime_error {
 public:
  enum class Kind {
    // No such camera, or it could not be started.
    Unavailable,
    // The camera runs but the picture could not be taken or stored.
    CaptureFailed,
    // The torch could not be switched.
    TorchFailed,
    // The controller was released while the step waited.
    Released,
  };

  CameraError(Kind kind, const QString& message)
      : std::runtime_error(message.toStdString()), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};
