/*
 * Maps a picking's wire state to its catalog key and status colour by scanning a fixed table, then
 * turns that key into the name in the UI's language. A state outside the table keeps its wire
 * value as its text and shows grey.
 */
#include "features/outbound/presentation/picking_state.h"

#include "l10n/s.h"

namespace picking_state {

Look look(const QString& state) {
  struct Row {
    const char* state;
    const char* key;
    StatusPalette::Color colour;
  };
  static const Row rows[] = {{"DRAFT", "outboundStateDraft", StatusPalette::Grey},
                             {"CONFIRMED", "outboundStateConfirmed", StatusPalette::Orange},
                             {"PICKED", "outboundStatePicked", StatusPalette::Blue},
                             {"CHECKED", "outboundStateChecked", StatusPalette::Indigo},
                             {"PACKED", "outboundStatePacked", StatusPalette::Purple},
                             {"DONE", "outboundStateDone", StatusPalette::Green},
                             {"CANCELLED", "outboundStateCancelled", StatusPalette::Red}};
  // Matching is exact and case-sensitive, so "done" finds no row and falls through to the grey
  // default.
  for (const Row& row : rows) {
    if (state == QLatin1String(row.state)) return {QString::fromLatin1(row.key), row.colour};
  }
  return {std::nullopt, StatusPalette::Grey};
}

QString text(const QString& state) {
  const Look found = look(state);
  return found.textKey ? S::of().byKey(*found.textKey) : state;
}

}  // namespace picking_state
