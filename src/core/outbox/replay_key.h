#pragma once

#include <QString>

namespace outbox_staging {

// The key a repository's queueable call is made with: empty for the user's own call (a new key
// is issued before its first attempt), the queued record's key when the queue replays it (the
// outbox hands it to the handler). A replay is never queued again.
struct ReplayKey {
  QString value;
  bool isReplay() const { return !value.isEmpty(); }
};

}  // namespace outbox_staging
