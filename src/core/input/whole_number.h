#pragma once

#include <QString>
#include <optional>

namespace input {

// The whole number in a typed quantity field. The text is trimmed; then an optional "+" or "-"
// and either decimal digits or "0x"/"0X" and hexadecimal digits. Leading zeros are decimal
// ("010" is ten, never octal). Anything else — empty text, letters, a decimal point, blanks
// inside, a value beyond 64 bits — gives none.
std::optional<qint64> wholeNumber(const QString& text);

// The largest amount a typed quantity, count, difference or weight may have: nine digits. It is
// far above what one location, line, carton or count of a warehouse holds, it fits every number
// field the server takes (its 32-bit ones too), and a product's barcode (12 digits and more)
// keyed or scanned into a number field passes it, so it is refused instead of being posted as a
// stock change of trillions.
inline constexpr qint64 kAmountLimit = 999'999'999;
constexpr bool withinAmountLimit(qint64 value) {
  return value >= -kAmountLimit && value <= kAmountLimit;
}

// A typed amount: the whole number when it is one and its amount (its size, whatever its sign)
// is at most kAmountLimit. `tooLarge` says that the text is a whole number in the grammar above
// but beyond that limit (64 bits or not); `value` is then none, as it is for text that is no
// whole number at all.
struct TypedAmount {
  std::optional<qint64> value;
  bool tooLarge = false;
};
TypedAmount typedAmount(const QString& text);

}  // namespace input
