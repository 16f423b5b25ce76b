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
};

// Classifies whatever a handler threw: a feature failure by its kind, an error of a server call
// by its category (business is a rejection), anything else as transient.
ReplayFailure classifyReplayFailure(const std::exception_ptr& error);
