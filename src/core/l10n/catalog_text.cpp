#include "core/l10n/catalog_text.h"

#include <QHash>

#include "core/l10n/catalog_data.h"
#include "core/l10n/catalog_lookup.h"

QString catalogText(int row, const QVariantList& args) {
  const CatalogRow& r = catalogRows()[std::size_t(row)];
  const QString defaultText = r.zhFn ? r.zhFn(args) : QString::fromUtf16(r.zh);
  return CatalogLookup::shared().message(defaultText, QString::fromUtf16(r.key), args);
}

int catalogRowOf(const QString& key) {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    const auto rows = catalogRows();
    for (std::size_t i = 0; i < rows.size(); ++i) h.insert(QString::fromUtf16(rows[i].key), int(i));
    return h;
  }();
  return index.value(key, -1);
}
