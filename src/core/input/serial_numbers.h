#pragma once

#include <QStringList>

namespace input {

// The serial numbers in one typed or scanned field, in order and as often as they occur. The
// text is split at every run of white space (the full-width U+3000 a Chinese keyboard types
// included), ASCII or full-width commas and semicolons; each piece is trimmed and empty pieces
// are dropped, so a text of separators only holds none.
QStringList splitSerialNumbers(const QString& text);

// `text`, a field of several codes, with `code` added after what it holds, one blank between
// (surrounding blanks dropped); `text` as it is when `code` is empty.
QString appendCode(const QString& text, const QString& code);

}  // namespace input
