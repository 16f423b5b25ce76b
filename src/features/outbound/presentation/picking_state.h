#pragma once

#include <QString>
#include <optional>

#include "core/themes/status_palette.h"

// How a picking's state reads wherever a page shows one: the outbound card and table, a wave's
// members and the workbench's recent movements all read it here, so a state has one name in
// each language.
namespace picking_state {

// The catalog key of the state's name (none for a state the client does not know) and its
// colour on the outbound page.
struct Look {
  std::optional<QString> textKey;
  StatusPalette::Color colour = StatusPalette::Grey;
};

Look look(const QString& state);

// The state's name in the UI's language; a state the client does not know shows its wire value.
QString text(const QString& state);

}  // namespace picking_state
