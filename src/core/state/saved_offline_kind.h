#pragma once

#include "core/state/state_holder.h"

// "Saved offline" (an operation stored in the offline queue, sent once the network is back) is
// told in this one colour on every page: the work is safe, which is no failure.
inline constexpr StateHolder::MessageKind kSavedOfflineKind = StateHolder::MessageKind::Info;
