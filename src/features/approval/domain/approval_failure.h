#pragma once

#include "core/errors/feature_failure.h"

// Why an approval call failed. Constants without data; the pages show one text for all of them.
class ApprovalFailure : public FeatureFailure {
 protected:
  using FeatureFailure::FeatureFailure;
};

class ApprovalUnauthorizedFailure : public ApprovalFailure {
 public:
  ApprovalUnauthorizedFailure()
      : ApprovalFailure("ApprovalUnauthorizedFailure", FailureKind::transient) {}
};

// The server refused the decision: the request changed meanwhile or the user may not decide it.
class ApprovalForbiddenFailure : public ApprovalFailure {
 public:
  ApprovalForbiddenFailure()
      : ApprovalFailure("ApprovalForbiddenFailure", FailureKind::rejection) {}
};

class ApprovalNetworkFailure : public ApprovalFailure {
 public:
  ApprovalNetworkFailure() : ApprovalFailure("ApprovalNetworkFailure", FailureKind::transient) {}
};

class ApprovalUnknownFailure : public ApprovalFailure {
 public:
  ApprovalUnknownFailure() : ApprovalFailure("ApprovalUnknownFailure", FailureKind::transient) {}
};
