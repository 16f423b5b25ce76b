#pragma once

#include <QString>

#include "core/errors/feature_failure.h"

// Why a profile call failed. The four kinds are constants without data; each has the text the
// page shows for it.
class ProfileFailure : public FeatureFailure {
 public:
  enum class Kind { unauthorized, rejected, network, unknown };

  // The catalog key of the text the page shows for this kind.
  QString messageKey() const { return messageKeyOf(kind_); }
  static QString messageKeyOf(Kind kind);

 protected:
  ProfileFailure(const char* name, Kind kind)
      : FeatureFailure(name,
                       kind == Kind::rejected ? FailureKind::rejection : FailureKind::transient),
        kind_(kind) {}

 private:
  Kind kind_;
};

class ProfileUnauthorizedFailure : public ProfileFailure {
 public:
  ProfileUnauthorizedFailure() : ProfileFailure("ProfileUnauthorizedFailure", Kind::unauthorized) {}
};

class ProfileRejectedFailure : public ProfileFailure {
 public:
  ProfileRejectedFailure() : ProfileFailure("ProfileRejectedFailure", Kind::rejected) {}
};

class ProfileNetworkFailure : public ProfileFailure {
 public:
  ProfileNetworkFailure() : ProfileFailure("ProfileNetworkFailure", Kind::network) {}
};

class ProfileUnknownFailure : public ProfileFailure {
 public:
  ProfileUnknownFailure() : ProfileFailure("ProfileUnknownFailure", Kind::unknown) {}
};
