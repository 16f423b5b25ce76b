#pragma once

#include <QString>

#include "core/errors/feature_failure.h"
#include "core/errors/saved_for_later.h"

// Why a call on advance shipping notices failed. Constants without data; each names the catalog
// key the notice screens show for it.
class AsnFailure : public FeatureFailure {
 public:
  virtual QString messageKey() const = 0;

 protected:
  using FeatureFailure::FeatureFailure;
};

class AsnUnauthorizedFailure : public AsnFailure {
 public:
  AsnUnauthorizedFailure() : AsnFailure("AsnUnauthorizedFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("asnUnauthorized"); }
};

// The server answered 404: no such notice.
class AsnNotFoundFailure : public AsnFailure {
 public:
  AsnNotFoundFailure() : AsnFailure("AsnNotFoundFailure", FailureKind::rejection) {}
  QString messageKey() const override { return QStringLiteral("asnNotFound"); }
};

// The server refused the request on its merits (quantities, QC, the notice's status).
class AsnInvalidInputFailure : public AsnFailure {
 public:
  AsnInvalidInputFailure() : AsnFailure("AsnInvalidInputFailure", FailureKind::rejection) {}
  QString messageKey() const override { return QStringLiteral("asnInvalidInput"); }
};

// No answer, or a server fault.
class AsnNetworkFailure : public AsnFailure {
 public:
  AsnNetworkFailure() : AsnFailure("AsnNetworkFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("asnNetwork"); }
};

// A receipt or putaway could not get through and now waits in the offline queue.
class AsnQueuedOfflineFailure : public AsnFailure, public SavedForLater {
 public:
  AsnQueuedOfflineFailure() : AsnFailure("AsnQueuedOfflineFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("asnQueuedOffline"); }
};

class AsnUnknownFailure : public AsnFailure {
 public:
  AsnUnknownFailure() : AsnFailure("AsnUnknownFailure", FailureKind::transient) {}
  QString messageKey() const override { return QStringLiteral("asnUnknown"); }
};
