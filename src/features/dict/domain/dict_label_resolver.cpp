/*
 * Finds an entry's label by its exact value, under the locale name with its underscores turned
 * into hyphens.
 */
#include "features/dict/domain/dict_label_resolver.h"

QString DictLabelResolver::_normalizeLocale(const QString& localeName) {
  QString key = localeName;
  return key.replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString DictLabelResolver::labelByValue(const QString& value, const DictEntries& entries,
                                        const QString& localeName) {
  // An empty value matches nothing, even an entry whose value is empty.
  if (value.isEmpty()) return {};
  for (const DictEntryInfo& entry : entries) {
    if (entry.value == value) return entry.labels.value(_normalizeLocale(localeName));
  }
  return {};
}
