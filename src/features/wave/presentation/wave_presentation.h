#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "core/state/state_holder.h"
#include "features/wave/domain/wave_models.h"

// How waves are worded and coloured on the pages, and the decisions both pages share. Texts come
// from the catalog in the current language; the colours are fixed.
namespace wave_presentation {

// The status label: the status's text (the status itself for one this client does not know) and
// its colour: draft grey, running orange, completed green, cancelled red, any other grey.
QString statusLabel(const QString& status);
QColor statusColor(const QString& status);

// The list's action label: "Link pickings" without members, "Run wave" for a draft, "Retry run"
// for a running wave, else none (empty). It only opens the detail page, like the row itself.
QString actionLabel(const WaveInfo& wave);

// The status filter's chips, in order: all (empty value), draft, running, completed. Cancelled
// waves show only under all.
struct FilterChoice {
  QString status;
  QString label;
};
QList<FilterChoice> filterChoices();
// Whether a wave passes the status filter (empty: any) and the search (trimmed, lower-cased;
// empty: any) on its number.
bool matches(const WaveInfo& wave, const QString& status, const QString& query);
// A typed search as it is matched: trimmed and lower-cased.
QString normalizedQuery(const QString& typed);

// "Members: n · Pending: p · Completed: n − p" of a list card.
QString countsLine(const WaveInfo& wave);
// "Members: n · Pending: p" of the detail header.
QString headerLine(const WaveInfo& wave);
// "Run result: Succeeded s · Failed f".
QString resultText(const WaveRunResult& result);
// The result box is green without failures, orange with.
QColor resultColor(const WaveRunResult& result);
// A member's state in the UI's language (a picking's state); one the client does not know as
// the server gives it.
QString memberStateText(const QString& state);
// A member's state: green when done, orange otherwise.
QColor memberStateColor(const QString& state);
QColor pendingColor();
QColor completedColor();

// The detail's controls: run is labelled "Retry run" for a running wave, else "Run wave"; it is
// enabled when nothing runs and the wave can run. Cancel is enabled for a draft when nothing runs.
QString runLabel(const QString& status);
bool runEnabled(const WaveInfo& wave, bool busy);
bool cancelEnabled(const WaveInfo& wave, bool busy);

// The localized text of a message key of the wave pages; "waveUnknown"'s for any other key.
QString messageText(const QString& key);
// The colour it is told in: a run or cancel that went through is a success, one saved offline
// has the colour of every page's "saved offline", anything else is an error.
StateHolder::MessageKind messageKind(const QString& key);

// Where a member's number leads: the outbound page looking that picking up.
QString outboundLocation(const QString& pickingNumber);
// The detail page of a wave.
QString detailLocation(qint64 waveId);

}  // namespace wave_presentation
