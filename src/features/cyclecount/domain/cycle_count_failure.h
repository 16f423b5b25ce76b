#pragma once

#include <QString>

#include "core/errors/feature_failure.h"
#include "core/errors/saved_for_later.h"

// Why a cycle-count call failed. Constants without data; each names the catalog key of the
// message the count screen shows for it.
class CycleCountFailure : public FeatureFailure {
 public:
  virtual QString messageKey() const = 0;

 protected:
  using FeatureFailure::FeatureFailure;
};

class CycleCountUnauthorizedFailure : public CycleCountFailure {
 public:
  CycleCountUnauthorizedFailure()
      : CycleCountFailure("CycleCountUnauthorizedFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("countUnauthorized"); }
};

// The server refused on the merits (the task is no longer pending, no such task, ...).
class CycleCountRejectedFailure : public CycleCountFailure {
 public:
  CycleCountRejectedFailure()
      : CycleCountFailure("CycleCountRejectedFailure", FailureKind::rejection) {}
  QString messageKey() const override { return QStringLiteral("countRejected"); }
};

// No answer, or a server fault.
class CycleCountNetworkFailure : public CycleCountFailure {
 public:
  CycleCountNetworkFailure()
      : CycleCountFailure("CycleCountNetworkFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("countNetwork"); }
};

class CycleCountUnknownFailure : public CycleCountFailure {
 public:
  CycleCountUnknownFailure()
      : CycleCountFailure("CycleCountUnknownFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("countUnknown"); }
};

// The count could not get through and now waits in the offline queue.
class CycleCountQueuedOfflineFailure : public CycleCountFailure, public SavedForLater {
 public:
  CycleCountQueuedOfflineFailure()
      : CycleCountFailure("CycleCountQueuedOfflineFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("countQueuedOffline"); }
};

// An earlier count of the same task still waits in the offline queue: this one was queued
// behind it without being sent, so that the two reach the server in the order they were made.
class CycleCountQueuedBehindFailure : public CycleCountFailure {
 public:
  CycleCountQueuedBehindFailure()
      : CycleCountFailure("CycleCountQueuedBehindFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("countQueuedBehind"); }
};
