/*
 * Raises the quiet-read failure text through raiseMessage, coloured as an error.
 */
#include "core/state/state_holder.h"

#include "l10n/s.h"

void StateHolder::tellQuietReadFailed() {
  raiseMessage(S::of().quietReadFailed(), MessageKind::Error);
}
