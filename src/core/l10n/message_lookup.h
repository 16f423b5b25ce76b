#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "core/l10n/catalog_data.h"

// The catalog of one locale: its name and the map from key to entry (a fixed text or a message
// function). Built once from the catalog rows at its first use and never changed afterwards.
class MessageLookup {
 public:
  struct Entry {
    QString fixed;
    MessageFn fn = nullptr;
  };

  const QString& localeName() const { return localeName_; }
  QString toString() const { return localeName_; }
  // The keys in catalog order.
  const QStringList& keys() const { return keys_; }
  const Entry* find(const QString& key) const;
  // The entry's text for the arguments, or nothing when the key has no entry.
  std::optional<QString> text(const QString& key, const QVariantList& args) const;

  // The two catalogs of the program, each made at its first use.
  static const MessageLookup& zhCN();
  static const MessageLookup& enUS();

 private:
  enum class Language { Zh, En };
  MessageLookup(QString localeName, Language language);

  QString localeName_;
  QStringList keys_;
  QHash<QString, Entry> messages_;
};
