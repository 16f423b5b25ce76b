#pragma once

#include <QString>
#include <exception>

#include "features/outbound/domain/outbound_models.h"

namespace outbound_messages {

// The message key for a failed operation (the one being handled by `error`); an error outside the
// outbound family counts as the unknown failure. A photo upload's unknown failure has its own key.
QString failureKey(const std::exception_ptr& error, bool photoUpload = false);
// The key shown when `action` went through.
QString successKey(OutboundAction action);

}  // namespace outbound_messages
