#pragma once

#include <QString>

#include "core/errors/feature_failure.h"

// A call that did not get through and that the offline queue could not keep either (its file
// cannot be written now): the operation was neither sent nor kept, and the user must do it
// again. It is worded the same on every page (`describeFailure` knows it), never as work that
// goes on by itself.
class NotKeptFailure : public FeatureFailure {
 public:
  NotKeptFailure() : FeatureFailure("NotKeptFailure", FailureKind::transient) {}
  // Its text in the catalog.
  static QString messageKey() { return QStringLiteral("outboxNotKept"); }
};
