#pragma once

#include "core/errors/feature_failure.h"
#include "core/errors/saved_for_later.h"

// Why an outbound call failed. Constants without data.
class OutboundFailure : public FeatureFailure {
 protected:
  using FeatureFailure::FeatureFailure;
};

class OutboundUnauthorizedFailure : public OutboundFailure {
 public:
  OutboundUnauthorizedFailure()
      : OutboundFailure("OutboundUnauthorizedFailure", FailureKind::transient) {}
};

// The server refused with 404: no such picking.
class OutboundNotFoundFailure : public OutboundFailure {
 public:
  OutboundNotFoundFailure() : OutboundFailure("OutboundNotFoundFailure", FailureKind::rejection) {}
};

// The server refused the request on its merits (stock, state).
class OutboundRejectedFailure : public OutboundFailure {
 public:
  OutboundRejectedFailure() : OutboundFailure("OutboundRejectedFailure", FailureKind::rejection) {}
};

// No answer, or a server fault, on a read or a picture operation.
class OutboundNetworkFailure : public OutboundFailure {
 public:
  OutboundNetworkFailure() : OutboundFailure("OutboundNetworkFailure", FailureKind::transient) {}
};

// An action could not get through and now waits in the offline queue.
class OutboundQueuedOfflineFailure : public OutboundFailure, public SavedForLater {
 public:
  OutboundQueuedOfflineFailure()
      : OutboundFailure("OutboundQueuedOfflineFailure", FailureKind::transient) {}
};

// The same action for this picking already waits in the offline queue: nothing was sent or
// stored.
class OutboundAlreadyWaitingFailure : public OutboundFailure {
 public:
  OutboundAlreadyWaitingFailure()
      : OutboundFailure("OutboundAlreadyWaitingFailure", FailureKind::transient) {}
};

class OutboundUnknownFailure : public OutboundFailure {
 public:
  OutboundUnknownFailure() : OutboundFailure("OutboundUnknownFailure", FailureKind::transient) {}
};
