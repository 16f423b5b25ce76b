#pragma once

#include <QString>

#include "core/errors/feature_failure.h"
#include "core/errors/saved_for_later.h"

// Why a wave call failed. Constants without data.
class WaveFailure : public FeatureFailure {
 public:
  // The catalog key of the message the wave screens show for this failure.
  virtual QString messageKey() const = 0;

 protected:
  using FeatureFailure::FeatureFailure;
};

class WaveUnauthorizedFailure : public WaveFailure {
 public:
  WaveUnauthorizedFailure() : WaveFailure("WaveUnauthorizedFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("waveUnauthorized"); }
};

// The server refused with 404: no such wave.
class WaveNotFoundFailure : public WaveFailure {
 public:
  WaveNotFoundFailure() : WaveFailure("WaveNotFoundFailure", FailureKind::rejection) {}
  QString messageKey() const override { return QStringLiteral("waveNotFound"); }
};

// The server refused the request on its merits (the wave's status does not allow it).
class WaveRejectedFailure : public WaveFailure {
 public:
  WaveRejectedFailure() : WaveFailure("WaveRejectedFailure", FailureKind::rejection) {}
  QString messageKey() const override { return QStringLiteral("waveRejected"); }
};

// No answer, or a server fault.
class WaveNetworkFailure : public WaveFailure {
 public:
  WaveNetworkFailure() : WaveFailure("WaveNetworkFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("waveNetwork"); }
};

class WaveUnknownFailure : public WaveFailure {
 public:
  WaveUnknownFailure() : WaveFailure("WaveUnknownFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("waveUnknown"); }
};

// A run or cancel could not get through and now waits in the offline queue.
class WaveQueuedOfflineFailure : public WaveFailure, public SavedForLater {
 public:
  WaveQueuedOfflineFailure() : WaveFailure("WaveQueuedOfflineFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("waveQueuedOffline"); }
};

// The same run or cancel of this wave already waits in the offline queue: nothing was sent or
// stored.
class WaveAlreadyWaitingFailure : public WaveFailure {
 public:
  WaveAlreadyWaitingFailure() : WaveFailure("WaveAlreadyWaitingFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("waveAlreadyWaiting"); }
};
