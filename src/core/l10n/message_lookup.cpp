/*
 * Builds, for one language, a hash from each catalog key to its entry plus the keys in catalog
 * order, then answers lookups from that hash. Each static accessor constructs its instance once,
 * at its first call, and returns that same const object afterwards.
 */
#include "core/l10n/message_lookup.h"

MessageLookup::MessageLookup(QString localeName, Language language)
    : localeName_(std::move(localeName)) {
  const auto rows = catalogRows();
  keys_.reserve(qsizetype(rows.size()));
  messages_.reserve(qsizetype(rows.size()));
  for (const CatalogRow& row : rows) {
    const QString key = QString::fromUtf16(row.key);
    Entry entry;
    // A row with a message function for the language keeps only the function; otherwise its fixed
    // text is copied, so text() needs to test only fn.
    entry.fn = language == Language::Zh ? row.zhFn : row.enFn;
    if (!entry.fn) entry.fixed = QString::fromUtf16(language == Language::Zh ? row.zh : row.en);
    keys_.append(key);
    // A key that appears in two rows is listed twice in keys_, while the hash keeps the later
    // row's entry.
    messages_.insert(key, std::move(entry));
  }
}

const MessageLookup::Entry* MessageLookup::find(const QString& key) const {
  auto it = messages_.constFind(key);
  return it == messages_.cend() ? nullptr : &it.value();
}

std::optional<QString> MessageLookup::text(const QString& key, const QVariantList& args) const {
  const Entry* entry = find(key);
  if (!entry) return std::nullopt;
  return entry->fn ? entry->fn(args) : entry->fixed;
}

const MessageLookup& MessageLookup::zhCN() {
  static const MessageLookup instance(QStringLiteral("zh_CN"), Language::Zh);
  return instance;
}

const MessageLookup& MessageLookup::enUS() {
  static const MessageLookup instance(QStringLiteral("en_US"), Language::En);
  return instance;
}
