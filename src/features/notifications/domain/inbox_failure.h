#pragma once

#include "core/errors/feature_failure.h"

// Why an inbox call failed. The inbox shows no failure: a failed call only ends silently.
class InboxFailure : public FeatureFailure {
 protected:
  using FeatureFailure::FeatureFailure;
};

// The server was unreachable or failed.
class InboxNetworkFailure : public InboxFailure {
 public:
  InboxNetworkFailure() : InboxFailure("InboxNetworkFailure", FailureKind::transient) {}
};

// Everything else: refused, or an answer that could not be used. The inbox queues nothing, so
// whether a later attempt could succeed decides nothing here.
class InboxUnknownFailure : public InboxFailure {
 public:
  InboxUnknownFailure() : InboxFailure("InboxUnknownFailure", FailureKind::transient) {}
};
