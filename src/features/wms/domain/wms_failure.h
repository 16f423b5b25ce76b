#pragma once

#include "core/errors/feature_failure.h"
#include "core/errors/saved_for_later.h"

// Why a workbench call failed. Constants without data; the kind lets a state keep the failure as
// a plain value.
class WmsFailure : public FeatureFailure {
 public:
  enum class Kind { unauthorized, invalidInput, network, unknown, queuedOffline };
  virtual Kind failureKind() const = 0;

 protected:
  using FeatureFailure::FeatureFailure;
};

class WmsUnauthorizedFailure : public WmsFailure {
 public:
  WmsUnauthorizedFailure() : WmsFailure("WmsUnauthorizedFailure", FailureKind::transient) {}
  Kind failureKind() const override { return Kind::unauthorized; }
};

// The server refused the request (any 4xx but an authentication failure), or a transfer named a
// warehouse whose receiving location is not known.
class WmsInvalidInputFailure : public WmsFailure {
 public:
  WmsInvalidInputFailure() : WmsFailure("WmsInvalidInputFailure", FailureKind::rejection) {}
  Kind failureKind() const override { return Kind::invalidInput; }
};

// No answer, or a server fault.
class WmsNetworkFailure : public WmsFailure {
 public:
  WmsNetworkFailure() : WmsFailure("WmsNetworkFailure", FailureKind::transient) {}
  Kind failureKind() const override { return Kind::network; }
};

class WmsUnknownFailure : public WmsFailure {
 public:
  WmsUnknownFailure() : WmsFailure("WmsUnknownFailure", FailureKind::transient) {}
  Kind failureKind() const override { return Kind::unknown; }
};

// A stocktake or transfer could not get through and now waits in the offline queue.
class WmsQueuedOfflineFailure : public WmsFailure, public SavedForLater {
 public:
  WmsQueuedOfflineFailure() : WmsFailure("WmsQueuedOfflineFailure", FailureKind::transient) {}
  Kind failureKind() const override { return Kind::queuedOffline; }
};
