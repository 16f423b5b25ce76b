#pragma once

#include <QString>
#include <exception>

// The failure of an operation that did not get through and now waits in the offline queue: each
// feature's queued failure is one. It is thrown with the call's own failure nested in it
// (throwSavedForLater), so a page can tell why it did not get through: no answer is the network's,
// told in the feature's own words; a server that answered with a fault of its own (status 500 and
// above, such as 503 while it is down) is told as the server being unavailable, in one wording
// for every feature.
class SavedForLater {
 public:
  virtual ~SavedForLater() = default;

  // The catalog key of an operation saved after a server fault.
  static QString serverUnavailableKey() { return QStringLiteral("queuedServerUnavailable"); }
};

// Throws `Queued`, a SavedForLater, with `cause` (the call's failure) nested in it.
template <class Queued>
[[noreturn]] void throwSavedForLater(const std::exception_ptr& cause) {
  try {
    std::rethrow_exception(cause);
  } catch (...) {
    std::throw_with_nested(Queued());
  }
}

// Whether `error` is an operation saved for later because the server answered with a fault of
// its own, not because no answer came.
bool savedAfterServerFault(const std::exception_ptr& error);
