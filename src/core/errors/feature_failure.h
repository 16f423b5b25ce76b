#pragma once

#include <exception>

// Whether sending an operation again could ever succeed.
enum class FailureKind {
  // The server refused it on its merits (rejected, invalid input, not found, forbidden): the same
  // request will be refused again.
  rejection,
  // It did not get through (no network, server error, expired session, unclassified): a later
  // attempt may succeed.
  transient,
};

// The base of every feature's failure family. Failures are constants without data; each says
// whether it is a rejection, so that the offline queue drops a replay that can never succeed and
// keeps one that may. A failure mapped from the business category is a rejection; every other
// one is transient.
class FeatureFailure : public std::exception {
 public:
  FeatureFailure(const char* name, FailureKind kind) : name_(name), kind_(kind) {}

  // The failure's class name, e.g. "OutboundRejectedFailure".
  const char* what() const noexcept override { return name_; }
  FailureKind kind() const { return kind_; }
  bool isRejection() const { return kind_ == FailureKind::rejection; }

 private:
  const char* name_;
  FailureKind kind_;
};
