#include "core/l10n/catalog_text.h"

#include <QHash>
#include <QStringList>

#include "core/l10n/catalog_data.h"
#include "core/l10n/catalog_lookup.h"

namespace {

// The keys and the Simplified Chinese fixed texts as QStrings, made once, so that reading a
// text copies shared strings instead of converting the tables on every call.
struct RowStrings {
  QStringList keys;
  QStringList defaults;
  QHash<QString, int> index;
};

const RowStrings& rowStrings() {
  static const RowStrings strings = [] {
    RowStrings s;
    const auto rows = catalogRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      s.keys.append(QString::fromUtf16(rows[i].key));
      s.defaults.append(rows[i].zhFn ? QString() : QString::fromUtf16(rows[i].zh));
      s.index.insert(s.keys.last(), int(i));
    }
    return s;
  }();
  return strings;
}

}  // namespace

QString catalogText(int row, const QVariantList& args) {
  const RowStrings& strings = rowStrings();
  if (std::optional<QString> text = CatalogLookup::shared().text(strings.keys.at(row), args))
    return *std::move(text);
  // No catalog answers for the current locale: the Simplified Chinese text stands in. It is
  // built only here, so a text read in another language costs one lookup, not two.
  const MessageFn zhFn = catalogRows()[std::size_t(row)].zhFn;
  return zhFn ? zhFn(args) : strings.defaults.at(row);
}

int catalogRowOf(const QString& key) {
  return rowStrings().index.value(key, -1);
}
