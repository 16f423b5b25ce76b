#pragma once

#include <QString>
#include <optional>

namespace input {

// The whole number in a typed quantity field. The text is trimmed; then an optional "+" or "-"
// and either decimal digits or "0x"/"0X" and hexadecimal digits. Leading zeros are decimal
// ("010" is ten, never octal). Anything else — empty text, letters, a decimal point, blanks
// inside, a value beyond 64 bits — gives none.
std::optional<qint64> wholeNumber(const QString& text);

}  // namespace input
