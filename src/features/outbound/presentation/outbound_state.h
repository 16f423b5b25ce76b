#pragma once

#include <QList>
#include <QMap>
#include <QSet>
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
  // A look-up runs: the card may change under the worker's hand.
  bool busy = false;
  // What runs is kept by the picking it was made for, so that another picking scanned meanwhile
  // shows its own buttons, on and without progress.
  // The actions and cancellations that run, by picking id: the action's name ("confirm", "pick",
  // "check", "pack", "validate", "cancel"), for the progress on its button.
  QMap<qint64, QString> running;
  // The pickings whose photo upload runs.
  QSet<qint64> photoBusy;
  std::optional<QString> message;

  // Whether the card of picking `id` is off: a look-up, or an action or upload of that picking,
  // runs.
  bool busyFor(qint64 id) const { return busy || running.contains(id) || photoBusy.contains(id); }
  // The action that runs for picking `id`; empty while none does.
  QString runningFor(qint64 id) const { return running.value(id); }

  bool operator==(const OutboundReady&) const = default;
};

using OutboundState = std::variant<OutboundLoading, OutboundReady>;
