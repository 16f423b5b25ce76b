#pragma once

#include "core/errors/feature_failure.h"

// Why reading the dictionary failed. Constants without data; a page shows no labels for any of
// them.
class DictFailure : public FeatureFailure {
 protected:
  using FeatureFailure::FeatureFailure;
};

class DictUnauthorizedFailure : public DictFailure {
 public:
  DictUnauthorizedFailure() : DictFailure("DictUnauthorizedFailure", FailureKind::transient) {}
};

class DictInvalidInputFailure : public DictFailure {
 public:
  DictInvalidInputFailure() : DictFailure("DictInvalidInputFailure", FailureKind::rejection) {}
};

class DictNetworkFailure : public DictFailure {
 public:
  DictNetworkFailure() : DictFailure("DictNetworkFailure", FailureKind::transient) {}
};

class DictUnknownFailure : public DictFailure {
 public:
  DictUnknownFailure() : DictFailure("DictUnknownFailure", FailureKind::transient) {}
};
