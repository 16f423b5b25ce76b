#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "features/asn/domain/asn_models.h"

// The notice pages' pure decisions: wording of cells, which actions a notice offers, where a
// located line scrolls to.
namespace asn_rules {

// One status chip of the list: the status it filters by (empty: all) and its label.
struct FilterChoice {
  QString status;
  QString label;
};
// All, Announced, Receiving, Completed (drafts and cancelled notices show only under All).
QList<FilterChoice> filterChoices();

// The expected date up to its first "." (the whole text without one); "—" when there is none.
QString etaText(const std::optional<QString>& expectedDate);
// "Σexpected 件 / n SKU" (the sum saturates).
QString expectedText(const AsnInfo& asn);
// "warehouse · partner".
QString subtitle(const AsnInfo& asn);
// The table row's action: Receive while announced, Continue while receiving, else none (empty).
QString tableAction(const std::optional<QString>& status);

// Which of the detail's actions a notice in `status` offers.
struct Actions {
  bool receive = false;
  bool putaway = false;
  bool declare = false;
  bool operator==(const Actions&) const = default;
};
Actions actionsFor(const std::optional<QString>& status);

// Whether a line carries the red "QC Fail" chip: any verdict but a pass, also none.
bool showsQcFail(const AsnLineInfo& line);
// "Expected 10 · Received 8 · Putaway 0"; with what of the line waits in the offline queue
// after the quantity it will add to ("Received 8 · 2 waiting to send").
QString quantitiesText(const AsnLineInfo& line, qint64 waitingReceived = 0,
                       qint64 waitingPutaway = 0);

// The height of one line in the detail's list, by which a located line is scrolled to.
inline constexpr int kLineExtent = 64;
// Where the list scrolls to show line `index`: index × 64, within 0..maxScroll.
double locateOffset(int index, double maxScroll);

// The list page's text of a failure key: not found, invalid input, unauthorized and network
// have their own; anything else reads as the unknown failure.
QString listFailureText(const QString& key);

}  // namespace asn_rules
