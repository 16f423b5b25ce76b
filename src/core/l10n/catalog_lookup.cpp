/*
 * Keeps a registry from locale names to the program's built-in catalogs, plus a cached pointer to
 * the catalog that answers for the current locale, so each text request is one null check and one
 * lookup. Names are matched loosely through verifiedLocale: as given, in canonical form, then by
 * language alone. load registers a catalog before switching, so the signal fires with the new
 * catalog already in place.
 */
#include "core/l10n/catalog_lookup.h"

#include <QLocale>
#include <QRegularExpression>

#include "core/l10n/message_lookup.h"

CatalogLookup::CatalogLookup(QObject* parent) : QObject(parent) {}

CatalogLookup& CatalogLookup::shared() {
  static CatalogLookup instance;
  return instance;
}

void CatalogLookup::setCurrentLocale(const QString& localeName) {
  // An unchanged name emits nothing and keeps the cached catalog.
  if (current_ == localeName) return;
  current_ = localeName;
  currentCatalog_ = catalogFor(current_);
  Q_EMIT currentLocaleChanged();
}

bool CatalogLookup::initializeMessages(const QString& localeName) {
  const auto verified = verifiedLocale(localeName, messagesExistFor);
  if (!verified) return false;
  // A name keeps the catalog it was first registered with.
  if (!catalogs_.contains(*verified)) catalogs_.insert(*verified, findExact(*verified));
  // Resolved again, because the new entry may give the current name a catalog it lacked.
  currentCatalog_ = catalogFor(current_);
  return true;
}

QString CatalogLookup::load(const QString& localeName) {
  const QString name = canonicalLocaleName(localeName);
  // The result is ignored: a name with no catalog still becomes current, and text() then answers
  // nothing for it.
  initializeMessages(name);
  setCurrentLocale(name);
  return name;
}

const MessageLookup* CatalogLookup::catalogFor(const QString& localeName) const {
  const auto registered =
      verifiedLocale(localeName, [this](const QString& name) { return catalogs_.contains(name); });
  return registered ? catalogs_.value(*registered) : nullptr;
}

std::optional<QString> CatalogLookup::text(const QString& key, const QVariantList& args) const {
  if (!currentCatalog_) return std::nullopt;
  return currentCatalog_->text(key, args);
}

QString CatalogLookup::message(const QString& defaultText, const QString& key,
                               const QVariantList& args) const {
  return text(key, args).value_or(defaultText);
}

QString CatalogLookup::canonicalLocaleName(const QString& name) {
  // Only a two- or three-letter language followed by a separator is rewritten; "zh" or "C" pass
  // unchanged.
  static const QRegularExpression parts(QStringLiteral("^([A-Za-z]{2,3})[-_](.+)$"));
  const auto m = parts.match(name);
  if (!m.hasMatch()) return name;
  QString rest = m.captured(2);
  rest.replace(QLatin1Char('-'), QLatin1Char('_'));
  static const QRegularExpression lowerCountry(QStringLiteral("^[a-z]{1,3}$"));
  const qsizetype lastSep = rest.lastIndexOf(QLatin1Char('_'));
  const QString country = rest.mid(lastSep + 1);
  // Only the last part is upper-cased: zh-hans-cn gives zh_hans_CN.
  if (lowerCountry.match(country).hasMatch()) rest = rest.left(lastSep + 1) + country.toUpper();
  return m.captured(1) + QLatin1Char('_') + rest;
}

std::optional<QString> CatalogLookup::verifiedLocale(
    const QString& name, const std::function<bool(const QString&)>& isAvailable) {
  if (isAvailable(name)) return name;
  const QString canonical = canonicalLocaleName(name);
  if (isAvailable(canonical)) return canonical;
  // With only en_US registered, en_GB finds nothing here, because the language step looks for "en"
  // alone.
  const QString language = canonical.section(QLatin1Char('_'), 0, 0);
  if (isAvailable(language)) return language;
  return std::nullopt;
}

const MessageLookup* CatalogLookup::findExact(const QString& localeName) {
  if (localeName == QLatin1String("en_US")) return &MessageLookup::enUS();
  if (localeName == QLatin1String("zh_CN")) return &MessageLookup::zhCN();
  return nullptr;
}

QString CatalogLookup::localeNameOf(const QLocale& locale) {
  // QLocale::name() is language_COUNTRY ("zh_CN", "en_US") and never carries a script.
  return locale.name();
}
