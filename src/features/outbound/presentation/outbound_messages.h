#pragma once

#include <QString>
#include <exception>

#include "core/state/state_holder.h"
#include "features/outbound/domain/outbound_models.h"

namespace outbound_messages {

// The message key for a failed operation (the one being handled by `error`); an error outside the
// outbound family counts as the unknown failure. A photo upload's unknown failure has its own key.
QString failureKey(const std::exception_ptr& error, bool photoUpload = false);
// Logs `error` as unexpected (with its type, at warning level) unless it is an outbound failure,
// which the caller says in its own way; `what` names the work that failed.
void reportUnexpected(const std::exception_ptr& error, const QString& what);
// The key shown when `action` went through.
QString successKey(OutboundAction action);
// The action's name, as the card's buttons are named ("confirm", "pick", ...).
QString actionName(OutboundAction action);
// The key shown when the same action for the picking already waits in the offline queue.
QString alreadyWaitingKey(OutboundAction action);
// How the message of `key` is told: a failure as every page tells one (in the error colour),
// "saved offline" as every page tells it, the rest (outcomes, look-up answers) plainly.
StateHolder::MessageKind messageKind(const QString& key);

}  // namespace outbound_messages
