/*
 * Maps a notice's wire status to its chip text and colour through a fixed table checked in order.
 * The label is fetched from the catalog at call time, so it follows the current language.
 */
#include "features/asn/presentation/asn_presentation.h"

#include "core/themes/status_palette.h"
#include "core/utilities/format_utils.h"
#include "features/asn/domain/asn_models.h"
#include "l10n/s.h"

namespace asn_presentation {

namespace {

struct StatusRow {
  // This refers to the asn_status constant instead of holding a copy.
  const QString& wire;
  // A pointer to an S getter, called on S::of() at lookup time.
  QString (S::*label)() const;
  StatusPalette::Color colour;
};

const StatusRow kStatuses[] = {
    {asn_status::kDraft, &S::asnStatusDraft, StatusPalette::Grey},
    {asn_status::kAnnounced, &S::asnStatusAnnounced, StatusPalette::Blue},
    {asn_status::kReceiving, &S::asnStatusReceiving, StatusPalette::Orange},
    {asn_status::kCompleted, &S::asnStatusCompleted, StatusPalette::Green},
    {asn_status::kCancelled, &S::asnStatusCancelled, StatusPalette::Red},
};

}  // namespace

StatusLook statusLook(const std::optional<QString>& status) {
  const QColor grey = StatusPalette::of(StatusPalette::Grey);
  if (!status) return {kEmDash.toString(), grey};
  for (const StatusRow& row : kStatuses)
    if (row.wire == *status) return {(S::of().*(row.label))(), StatusPalette::of(row.colour)};
  return {*status, grey};
}

}  // namespace asn_presentation
