#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <optional>

#include "features/outbound/presentation/photos/outbound_photo_parts.h"

class ConsumableRepository;
class OutboundRepository;
class SerialRepository;
class ServiceRegistry;
class UiSteps;

// What the outbound page's sheets, photo flows and serial capture work with, handed to its
// controller by the page's binding. Their messages go out through the controller, like the
// page's own.
struct OutboundPageParts {
  // The unit weight of a product code in grams; none when unknown.
  using UnitWeight = std::function<QCoro::Task<std::optional<qint64>>(QString code)>;

  // The window's steps: sheets, questions and pages that answer.
  UiSteps* steps = nullptr;
  ConsumableRepository* consumables = nullptr;
  UnitWeight unitWeight;
  SerialRepository* serials = nullptr;
  // The photo flows' camera, repository and steps; their messages are filled in by the
  // controller.
  OutboundPhotoParts photos;
};

// The parts the page's binding hands over: the window's steps and camera page, the product
// names' unit weights and the registry's repositories beside `outbound`.
OutboundPageParts outboundPagePartsFrom(ServiceRegistry& registry, OutboundRepository& outbound);
