#pragma once

#include <QList>
#include <QString>
#include <chrono>
#include <optional>

#include "core/themes/status_palette.h"
#include "features/rma/domain/rma_models.h"

// The returns screens' decisions: filters, wording, colours, sections and restock targets.
namespace rma_rules {

// A status filter chip: the status's wire text (empty for all) and its label.
struct FilterChoice {
  QString statusWire;
  QString label;
};
// All, Approved, Receiving, Closed (drafts and cancelled returns show only under All).
QList<FilterChoice> filterChoices();

// Whether a return passes the chosen status (empty: any) and the number filter (the trimmed
// text as a case-insensitive part of the number; blank: any).
bool passes(const RmaInfo& rma, const QString& statusWire, const QString& numberText);
QList<RmaInfo> filtered(const QList<RmaInfo>& rmas, const QString& statusWire,
                        const QString& numberText);

struct StatusLook {
  QString label;
  StatusPalette::Color color;
};
// The wide table's pill: a known status in its colour, any other in red (a cancelled return
// named, an unknown status with its wire text), none as a red dash.
StatusLook tableStatus(const std::optional<QString>& statusWire);
// The narrow card's pill: the same, but grey for an unknown status and for none.
StatusLook cardStatus(const std::optional<QString>& statusWire);
// The wide table's action: receive an approved return, continue one being received; none else.
QString tableAction(const std::optional<QString>& statusWire);

// The table's partner cell: the partner code, with " · " and the customer's name when it has one.
QString partnerCell(const RmaInfo& rma);
// The card's second line: the warehouse and the customer's name (the partner code without one).
QString cardSubtitle(const RmaInfo& rma);
// The detail header's line: warehouse · partner, and · customer when the name is present.
QString headerSubtitle(const RmaInfo& rma);

// Which sections the detail offers for a status.
bool offersReceive(const std::optional<QString>& statusWire);
bool offersSettle(const std::optional<QString>& statusWire);

// A receive row's progress: received/expected, then the lot after two spaces (when it has one).
QString receiveProgress(const RmaLineInfo& line);
// A settle row's summary of what was received and disposed of so far.
QString settleSummary(const RmaLineInfo& line);

// The dispositions in the order the page offers them (restock first, the default).
QList<RmaDisposition> dispositions();
QString dispositionLabel(RmaDisposition disposition);

// How long the list waits before loading again after `failures` failed loads in a row (1 for
// the first): 2 s, doubled each time, at most 30 s.
std::chrono::milliseconds retryDelay(int failures);

}  // namespace rma_rules
