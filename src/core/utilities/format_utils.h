#pragma once

#include <QString>

// The date part of a date-time text ("2024-05-01T08:00:00Z" -> "2024-05-01"); shorter texts are
// returned as they are.
inline QString shortDate(const QString& text) {
  return text.size() >= 10 ? text.left(10) : text;
}
