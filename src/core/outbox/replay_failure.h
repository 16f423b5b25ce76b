#pragma once

#include <QString>
#include <exception>

// What a failed replay means for the queued operation.
struct ReplayFailure {
  // The server refused it on its merits: a later attempt cannot succeed, so it is dropped.
  // Otherwise (no network, server error, expired session, anything unclassified) it is kept.
  bool rejection = false;
  // The error's text form, for the console line.
  QString text;
  // The server's own words for a refusal ("message" of its answer); empty when none is known.
  QString reason;
};

// Classifies whatever a handler threw: a feature failure by its kind, an error of a server call
// by its category (business is a rejection), anything else as transient. A feature failure
// thrown with std::throw_with_nested over the server call's ApiException gives that call's
// message as the reason.
ReplayFailure classifyReplayFailure(const std::exception_ptr& error);
