/*
 * Defines the dashboard's failures: a base that records a Kind and derives the shared FailureKind
 * from it, and four subclasses, each fixing one kind and one name.
 */
#pragma once

#include "core/errors/feature_failure.h"

// Why a dashboard call failed. The four kinds are constants without data.
class DashboardFailure : public FeatureFailure {
 public:
  enum class Kind { unauthorized, invalidInput, network, unknown };

  Kind dashboardKind() const { return kind_; }

 protected:
  // Only invalidInput is classed as a rejection; unauthorized, network and unknown are all passed
  // to FeatureFailure as transient.
  DashboardFailure(const char* name, Kind kind)
      : FeatureFailure(
            name, kind == Kind::invalidInput ? FailureKind::rejection : FailureKind::transient),
        kind_(kind) {}

 private:
  Kind kind_;
};

class DashboardUnauthorizedFailure : public DashboardFailure {
 public:
  DashboardUnauthorizedFailure()
      : DashboardFailure("DashboardUnauthorizedFailure", Kind::unauthorized) {}
};

class DashboardInvalidInputFailure : public DashboardFailure {
 public:
  DashboardInvalidInputFailure()
      : DashboardFailure("DashboardInvalidInputFailure", Kind::invalidInput) {}
};

class DashboardNetworkFailure : public DashboardFailure {
 public:
  DashboardNetworkFailure() : DashboardFailure("DashboardNetworkFailure", Kind::network) {}
};

class DashboardUnknownFailure : public DashboardFailure {
 public:
  DashboardUnknownFailure() : DashboardFailure("DashboardUnknownFailure", Kind::unknown) {}
};
