#pragma once

#include <QString>
#include <QVariant>

// The text form of an argument inside a catalog text: a text unchanged; a whole number in plain
// decimal digits with a minus sign when negative and never grouped (whatever the locale); any
// other value its ordinary text form. Nothing is quoted, escaped or trimmed.
QString catalogArgText(const QVariant& value);
