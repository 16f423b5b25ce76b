#pragma once

#include <QString>
#include <exception>

#include "core/errors/feature_failure.h"

// What a failed replay means for the queued operation.
struct ReplayFailure {
  // The server refused it on its merits: a later attempt cannot succeed, so it is dropped.
  // Otherwise (no network, server error, expired session, anything unclassified) it is kept.
  bool rejection = false;
  // The error's text form, for the console line.
  QString text;
  // The server's own words for a refusal ("message" of its answer); empty when none is known.
  QString reason;
  // The warning the feature words itself for the user (WordedRefusal); empty: the queue's own.
  QString warning = {};
};

// A refusal that the feature tells the user in its own words, in place of the queue's "not
// applied" warning: an operation that followed another one (the serial numbers of a receipt that
// went through) is no operation of its own to the user. Throw it with std::throw_with_nested over
// the server call's ApiException, so the server's reason is still recorded.
class WordedRefusal : public FeatureFailure {
 public:
  explicit WordedRefusal(QString warning)
      : FeatureFailure("WordedRefusal", FailureKind::rejection), warning_(std::move(warning)) {}
  const QString& warning() const { return warning_; }

 private:
  QString warning_;
};

// Classifies whatever a handler threw: a feature failure by its kind, an error of a server call
// by its category (business is a rejection), anything else as transient. A feature failure
// thrown with std::throw_with_nested over the server call's ApiException gives that call's
// message as the reason.
ReplayFailure classifyReplayFailure(const std::exception_ptr& error);
