/*
 * Reads a signed decimal or hexadecimal whole number digit by digit, so that overflow is caught
 * exactly and leading zeros stay decimal. typedAmount builds on it to tell a number beyond the
 * amount limit apart from text that is no number at all.
 */
#include "core/input/whole_number.h"

#include <limits>

namespace input {

namespace {

int digitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int value = -1;
  if (u >= u'0' && u <= u'9')
    value = u - u'0';
  else if (u >= u'a' && u <= u'f')
    value = u - u'a' + 10;
  else if (u >= u'A' && u <= u'F')
    value = u - u'A' + 10;
  // A hex letter in a decimal field gives 10..15, which is not below 10, so it is refused.
  return value < base ? value : -1;
}

}  // namespace

std::optional<qint64> wholeNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype at = 0;
  bool negative = false;
  if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-')) {
    negative = trimmed[at] == u'-';
    ++at;
  }
  int base = 10;
  // More than two characters must remain, so "0x" alone is read as decimal and then refused at the
  // "x".
  if (trimmed.size() - at > 2 && trimmed[at] == u'0' &&
      (trimmed[at + 1] == u'x' || trimmed[at + 1] == u'X')) {
    base = 16;
    at += 2;
  }
  if (at == trimmed.size()) return std::nullopt;

  // Accumulated as a magnitude so that the most negative value still fits.
  const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                 : quint64(std::numeric_limits<qint64>::max());
  quint64 magnitude = 0;
  for (; at < trimmed.size(); ++at) {
    const int digit = digitValue(trimmed[at], base);
    if (digit < 0) return std::nullopt;
    // Checked before multiplying: magnitude*base+digit stays within limit exactly when magnitude
    // <= (limit-digit)/base, so nothing wraps.
    if (magnitude > (limit - quint64(digit)) / quint64(base)) return std::nullopt;
    magnitude = magnitude * quint64(base) + quint64(digit);
  }
  if (!negative) return qint64(magnitude);
  // -2^63 has no positive counterpart in qint64, so it is returned as it is instead of being
  // negated.
  return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
}

TypedAmount typedAmount(const QString& text) {
  if (const std::optional<qint64> value = wholeNumber(text)) {
    // Within 64 bits, the limit alone decides between a value and tooLarge.
    return withinAmountLimit(*value) ? TypedAmount{value, false} : TypedAmount{std::nullopt, true};
  }
  // No number in 64 bits: still a whole number when every character after the sign and the
  // base prefix is a digit of that base.
  const QString trimmed = text.trimmed();
  qsizetype at = 0;
  if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-')) ++at;
  int base = 10;
  if (trimmed.size() - at > 2 && trimmed[at] == u'0' &&
      (trimmed[at + 1] == u'x' || trimmed[at + 1] == u'X')) {
    base = 16;
    at += 2;
  }
  // A sign or prefix with no digits is neither a value nor too large.
  if (at == trimmed.size()) return {};
  for (; at < trimmed.size(); ++at)
    if (digitValue(trimmed[at], base) < 0) return {};
  return {std::nullopt, true};
}

}  // namespace input
