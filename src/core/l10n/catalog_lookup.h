#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class MessageLookup;
class QLocale;

// The message-catalog lookup: the current locale name and the registry of per-locale catalogs
// that every text request goes through. The application uses one for the whole process
// (shared()); tests may make their own. Catalogs are only ever added, never removed.
//
// Before the first catalog is registered the registry is uninitialised and every request answers
// its default text (the Simplified Chinese one), so no text is ever missing.
class CatalogLookup : public QObject {
  Q_OBJECT

 public:
  explicit CatalogLookup(QObject* parent = nullptr);

  static CatalogLookup& shared();

  const QString& currentLocale() const { return current_; }
  // Emits currentLocaleChanged when the name differs from the current one.
  void setCurrentLocale(const QString& localeName);

  // Registers the program's catalog for a locale name with this lookup. True when a catalog for
  // the name is registered afterwards, false (and nothing changes) when the program has none.
  bool initializeMessages(const QString& localeName);
  // Loads a locale: registers its catalog where there is one and makes its canonical name the
  // current locale either way. Answers that name.
  QString load(const QString& localeName);

  // True once a catalog is registered.
  bool isInitialized() const { return !catalogs_.isEmpty(); }
  bool isRegistered(const QString& localeName) const { return catalogs_.contains(localeName); }
  qsizetype registeredCount() const { return catalogs_.size(); }

  // The text of key for the current locale with args in place, or nothing when no registered
  // catalog answers for the current locale or the catalog has no such key.
  std::optional<QString> text(const QString& key, const QVariantList& args) const;
  // text(), or defaultText when it gives nothing.
  QString message(const QString& defaultText, const QString& key, const QVariantList& args) const;

  // "zh_CN" and "en_US" stay as they are; "-" between the parts becomes "_" and a lower-case
  // country code of at most three letters is upper-cased, so en-us becomes en_US.
  static QString canonicalLocaleName(const QString& name);
  // The name itself when available, else an available name derived from it (its canonical form,
  // then its language alone), else nothing.
  static std::optional<QString> verifiedLocale(
      const QString& name, const std::function<bool(const QString&)>& isAvailable);
  // The program's catalog for exactly "zh_CN" or "en_US"; nothing for any other name (zh, zh_cn
  // and zh_TW included).
  static const MessageLookup* findExact(const QString& localeName);
  static bool messagesExistFor(const QString& localeName) { return findExact(localeName); }

  // The name of a QLocale as catalogs know it: language and country joined by "_".
  static QString localeNameOf(const QLocale& locale);

 Q_SIGNALS:
  void currentLocaleChanged();

 private:
  const MessageLookup* catalogFor(const QString& localeName) const;

  QString current_;
  QHash<QString, const MessageLookup*> catalogs_;
  // The catalog that answers for current_; setCurrentLocale and initializeMessages keep it current.
  const MessageLookup* currentCatalog_ = nullptr;
};
