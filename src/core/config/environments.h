#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <stdexcept>

// A configuration problem: a missing or unreadable file, a missing key, a bad value. The message
// names the file or the key.
class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// The configuration loaded once from the asset folder's .env file. Every key is required; each
// accessor reads its key at every call and throws ConfigError naming a missing key.
class Environments {
 public:
  // Loads <asset folder>/.env and checks AES_KEY. Throws ConfigError.
  static void init();
  static void initFrom(const QString& assetDir);

  static QString apiBaseUrl();
  static QString sseUrl();
  static QString aesKey();
  static QString sentryDSN();
  static std::chrono::seconds connectionTimeout();
  static std::chrono::seconds receiveTimeout();

  // data/app_assets beside the program, or TARVOLT_ASSET_DIR when set (tests).
  static QString assetDir();

  // Parses .env text: one key=value a line; blank lines and '#' comments allowed; CRLF
  // tolerated; surrounding quotes of a value dropped. Throws ConfigError on a malformed line.
  static QHash<QString, QString> parse(const QString& text, const QString& fileName);

  // The message shown when AES_KEY does not have 16 characters.
  static QString aesKeyLengthMessage(qsizetype length);

  // Replaces the loaded table (tests).
  static void setValuesForTesting(const QHash<QString, QString>& values);

 private:
  static QString value(const QString& key);
};
