/*
 * Loads the .env file into one process-wide table and answers configuration keys from it. initFrom
 * reads the file, parses it, rejects an empty result, replaces the table, and then checks that
 * AES_KEY has 16 characters. Every accessor goes through value, which throws ConfigError for a key
 * that is not in the table, so an accessor called before init fails in that way. Timeout keys are
 * converted with secondStringToDuration and capped at a day.
 */
#include "core/config/environments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/utilities/convert.h"

namespace {

const QString kFileName = QStringLiteral(".env");

// The table is a function-local static, built on first use, so it exists whenever any code first
// asks for a key.
QHash<QString, QString>& table() {
  static QHash<QString, QString> values;
  return values;
}

// No call waits longer than a day; a larger value is a mistake, and would overflow the timers.
constexpr std::chrono::seconds kLongestTimeout = std::chrono::hours(24);

std::chrono::seconds durationOf(const QString& key, const QString& text) {
  std::chrono::seconds duration{0};
  try {
    duration = secondStringToDuration(text);
  } catch (const FormatError&) {
    throw ConfigError(QStringLiteral("%1 in %2 must be a whole number of seconds, not \"%3\"")
                          .arg(key, kFileName, text));
  }
  // For example, 86400 passes and 86401 is refused; the message quotes the text as written.
  if (duration > kLongestTimeout) {
    throw ConfigError(QStringLiteral("%1 in %2 must be at most %3 seconds (a day), not %4")
                          .arg(key, kFileName)
                          .arg(kLongestTimeout.count())
                          .arg(text));
  }
  return duration;
}

}  // namespace

QString Environments::assetDir() {
  // An empty variable counts as unset.
  const QString fromEnv = qEnvironmentVariable("TARVOLT_ASSET_DIR");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app_assets"));
}

QString Environments::aesKeyLengthMessage(qsizetype length) {
  return QStringLiteral("AES_KEY 未正确配置(当前长度 ") + QString::number(length) +
         QStringLiteral(",须为 16 字节,且与后端 crypto.DefaultAESKey 一致);请检查 ") + kFileName +
         QStringLiteral(" 中 AES_KEY 是否已填写。");
}

QHash<QString, QString> Environments::parse(const QString& text, const QString& fileName) {
  QHash<QString, QString> values;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
    // The '=' must sit at a position above 0 in the trimmed line. A line with no '=' (-1) or one
    // that begins with '=' (0) has no key and throws.
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    QString key = eq > 0 ? trimmed.left(eq).trimmed() : QString();
    if (key.startsWith(QStringLiteral("export "))) key = key.mid(7).trimmed();
    if (key.isEmpty()) {
      // Line numbers count from 1 and include blank and comment lines.
      throw ConfigError(QStringLiteral("%1 line %2 is not KEY=VALUE").arg(fileName).arg(i + 1));
    }
    // The value is everything after the first '=', so any later '=' stays in it: "A=b=c" gives
    // "b=c".
    QString v = trimmed.mid(eq + 1).trimmed();
    // Only a matching pair of quotes is dropped: "x" becomes x, while a mixed pair or a lone quote
    // (size below 2) stays as written.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front()) {
      v = v.mid(1, v.size() - 2);
    }
    // A repeated key keeps its last value.
    values.insert(key, v);
  }
  return values;
}

void Environments::init() {
  initFrom(assetDir());
}

void Environments::initFrom(const QString& dir) {
  const QString path = QDir(dir).filePath(kFileName);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ConfigError(QStringLiteral("configuration file %1 cannot be read: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
  }
  const QString text = QString::fromUtf8(file.readAll());
  auto values = parse(text, kFileName);
  // A file that holds only blank and comment lines counts as empty.
  if (values.isEmpty()) {
    throw ConfigError(
        QStringLiteral("configuration file %1 is empty").arg(QDir::toNativeSeparators(path)));
  }
  // The table is replaced before the AES_KEY check, so a wrong key leaves the new table loaded
  // while initFrom throws. A missing AES_KEY throws the missing-key error rather than the length
  // message.
  table() = std::move(values);
  const QString key = aesKey();
  if (key.size() != 16) throw ConfigError(aesKeyLengthMessage(key.size()));
}

void Environments::setValuesForTesting(const QHash<QString, QString>& values) {
  table() = values;
}

QString Environments::value(const QString& key) {
  auto it = table().constFind(key);
  if (it == table().constEnd()) {
    throw ConfigError(
        QStringLiteral("configuration key %1 is missing from %2").arg(key, kFileName));
  }
  return *it;
}

QString Environments::apiBaseUrl() {
  return value(QStringLiteral("API_BASE_URL"));
}
QString Environments::sseUrl() {
  return value(QStringLiteral("SSE_URL"));
}
QString Environments::aesKey() {
  return value(QStringLiteral("AES_KEY"));
}
QString Environments::sentryDSN() {
  return value(QStringLiteral("SENTRY_DSN"));
}

std::chrono::seconds Environments::connectionTimeout() {
  const QString key = QStringLiteral("CONNECTION_TIMEOUT");
  return durationOf(key, value(key));
}

std::chrono::seconds Environments::receiveTimeout() {
  const QString key = QStringLiteral("RECEIVE_TIMEOUT");
  return durationOf(key, value(key));
}
