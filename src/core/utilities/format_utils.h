#pragma once

#include <QString>
#include <QStringView>

// The dash that detail texts show for a missing value; lists and tables show "-".
inline constexpr QStringView kEmDash = u"\u2014";

// A value, or the dash standing for none: "-" by default, `dash` where the page shows another
// glyph (kEmDash).
inline QString valueOrDash(const QString& value, QStringView dash = u"-") {
  return value.isEmpty() ? dash.toString() : value;
}

// The date part of a date-time text ("2024-05-01T08:00:00Z" -> "2024-05-01"); shorter texts are
// returned as they are.
inline QString shortDate(const QString& text) {
  return text.size() >= 10 ? text.left(10) : text;
}
