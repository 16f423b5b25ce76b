#include "core/l10n/catalog_text.h"

#include <QHash>

#include "core/l10n/catalog_lookup.h"
#include "core/l10n/message_lookup.h"

namespace {

// The row index of every key, made once. The Simplified Chinese catalog holds every key in row
// order.
const QHash<QString, int>& rowIndex() {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> result;
    const QStringList& keys = MessageLookup::zhCN().keys();
    for (int row = 0; row < keys.size(); ++row) result.insert(keys.at(row), row);
    return result;
  }();
  return index;
}

}  // namespace

QString catalogText(int row, const QVariantList& args) {
  const MessageLookup& fallback = MessageLookup::zhCN();
  const QString& key = fallback.keys().at(row);
  if (std::optional<QString> text = CatalogLookup::shared().text(key, args))
    return *std::move(text);
  // No catalog answers for the current locale: the Simplified Chinese text stands in. It is
  // built only here, so a text read in another language costs one lookup, not two.
  return *fallback.text(key, args);
}

int catalogRowOf(const QString& key) {
  return rowIndex().value(key, -1);
}
