#pragma once

#include <QString>
#include <QVariantList>

// The text of the catalog row at index for the current locale of the shared lookup, with args
// in place; the row's Simplified Chinese text is the default.
QString catalogText(int row, const QVariantList& args);

// The row index of a key, or -1 when the catalog has no such key.
int catalogRowOf(const QString& key);
