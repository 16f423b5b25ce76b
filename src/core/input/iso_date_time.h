#pragma once

#include <QString>
#include <optional>

namespace input {

// The date or date-time typed into a date field, as the one text that is sent to the server,
// stored in the outbox and replayed from there unchanged.
//
// Accepted (after trimming): an optional sign and a year of four to six digits, a two-digit month
// and a two-digit day, each optionally after "-" (2025-03-31, 20250331); optionally "T" or a space
// and a time: two-digit hours, then optionally minutes, then optionally seconds with a fraction
// after "." or ",", each optionally after ":"; the time may end in a zone, optionally after a
// space: "Z" or "z", or a sign, two-digit hours and optional two-digit minutes (+08:00, +0800,
// -05). A month, day, hour, minute, second or zone out of its range is refused, not carried over
// (month 13, 30 February, 24:00).
//
// The text produced: 2025-03-31T14:05:00.000 — four-digit year (a sign and six digits outside
// 0..9999), milliseconds always, three more digits when the microseconds are not zero (digits
// beyond are dropped). Without a zone the value is local wall time and carries no zone, so a plain
// date is local midnight (2025-03-31T00:00:00.000); with a zone it is converted to UTC and ends in
// "Z". The produced text is itself accepted and gives back the same text.
std::optional<QString> isoDateTimeText(const QString& typed);

}  // namespace input
