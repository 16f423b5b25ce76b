#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "features/outbound/domain/outbound_models.h"

// Before the first answer.
struct OutboundLoading {
  bool operator==(const OutboundLoading&) const = default;
};

// The recent pickings, the one being worked on and what runs. `message` is a one-shot key.
struct OutboundReady {
  QList<OutboundPicking> recent;
  std::optional<OutboundPicking> working;
  bool notFound = false;
  // A look-up, an action or a cancellation runs.
  bool busy = false;
  // A photo upload runs.
  bool photoBusy = false;
  // The action that runs ("confirm", "pick", "check", "pack", "validate", "cancel"), for the
  // progress on its button; empty while none does.
  QString running;
  std::optional<QString> message;

  bool operator==(const OutboundReady&) const = default;
};

using OutboundState = std::variant<OutboundLoading, OutboundReady>;
